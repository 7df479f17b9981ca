#include "sdk/component/MsgCenterAccess.h"

#include <utility>

#include "sdk/component/ServiceCache.h"
#include "sdk/kernel/ContainerAccess.h"

using Veko::Interface::HPMsgCenterI;
using Veko::Interface::MsgCenterI;
using Veko::Interface::MsgHandlerI;
using Veko::Interface::MsgRecycleI;
using Veko::Utility::Handle;

namespace {

// No reference to the container is taken: the host keeps it alive while the library is
// loaded, and a push would pay for the count twice.
template <class Centre>
Handle<Centre> GetCentre(Veko::Kernel::ServiceCache<Centre>& cache, const wchar_t* name)
{
    Veko::Interface::ContainerI* const container = Veko::Kernel::g_container.load(std::memory_order_acquire);
    if (!container) return {};
    return Veko::Kernel::KeepWhileRunning(cache, *container, [&] {
        return Handle<Centre>::DynamicCast(container->GetServiceAlias(name));
    });
}

}  // namespace

Handle<MsgCenterI> GetNormalMsgCenter()
{
    static Veko::Kernel::ServiceCache<MsgCenterI> cache;
    return GetCentre(cache, NormalMsgCenterName);
}

Handle<HPMsgCenterI> GetHPMsgCenter()
{
    static Veko::Kernel::ServiceCache<HPMsgCenterI> cache;
    return GetCentre(cache, HPMsgCenterName);
}

void PostJsonMsg(std::uint32_t msgId, const Json::Value& payload)
{
    if (const auto centre = GetNormalMsgCenter()) centre->Post(msgId, payload, nullptr);
}

void PostJsonMsgMove(std::uint32_t msgId, Json::Value&& payload)
{
    PostJsonMsgMove(msgId, std::move(payload), nullptr);
}

void PostJsonMsgMove(std::uint32_t msgId, Json::Value&& payload, MsgHandlerI* sender)
{
    if (const auto centre = GetNormalMsgCenter()) centre->Post(msgId, std::move(payload), sender);
}

bool IsJsonMsgListened(std::uint32_t msgId)
{
    const auto centre = GetNormalMsgCenter();
    return centre && centre->IsListened(msgId);
}

void SendJsonMsg(std::uint32_t msgId, const Json::Value& payload)
{
    if (const auto centre = GetNormalMsgCenter()) centre->Send(msgId, payload, nullptr);
}

void PostHPMsg(std::uint32_t msgId, void* data, MsgHandlerI* sender, Handle<MsgRecycleI> recycler)
{
    if (const auto centre = GetHPMsgCenter()) centre->PostAsync(msgId, data, std::move(recycler), sender);
}
