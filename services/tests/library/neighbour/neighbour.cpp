/*
 * Builds a service and a message filter with this library's own copy of the SDK and hands them out
 * through exported C functions, so that a test can cast objects made elsewhere.
 */
#include "Neighbour.h"

#include "sdk/component/ServiceInterface.h"
#include "sdk/window/MsgFilter.h"

namespace {

class NeighbourService : public Veko::Kernel::ServiceInterface {
public:
    NeighbourService() : ServiceInterface(L"Veko.Platform.Service.Neighbour", 1) {}
};

class NeighbourFilter : public Veko::Kernel::MsgFilter {
public:
    std::vector<std::uint32_t> GetFilteredMsgIds() override { return { NeighbourMsgId }; }
    std::int32_t FilterMsg(std::uint32_t msgId, const Json::Value&, const Json::Value&) override
    {
        return msgId == NeighbourMsgId ? 1 : 0;
    }
};

}  // namespace

NEIGHBOUR_EXPORT Veko::Utility::Shared* MakeNeighbourService()
{
    // The cast fixes the interface through which the object becomes a Shared pointer; the caller
    // must put it in a Handle.
    return static_cast<Veko::Interface::ServiceInterfaceI*>(new NeighbourService);
}

NEIGHBOUR_EXPORT Veko::Utility::Shared* MakeNeighbourFilter()
{
    return static_cast<Veko::Interface::MsgFilterI*>(new NeighbourFilter);
}
