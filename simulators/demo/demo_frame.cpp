// DemoFrame: a stand-in for the main frame, for scripts/demo only (never staged). The host runs
// its login dialog only when a frame service exists, and the frame component does not exist
// yet; this one says how the login ended and returns, so the host then shuts down.
#include <cstdio>

#include "sdk/component/APIMgrI.h"
#include "sdk/component/Component.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"

namespace {

using Veko::Utility::Handle;

class DemoFrame final : public Veko::Kernel::ServiceInterface, public Veko::Interface::UIFrameI {
public:
    DemoFrame() : ServiceInterface(L"Veko.Platform.Service.UIFrame", 1) {}

    void RunMainFrame(const std::map<std::wstring, std::wstring>&) override
    {
        std::printf("DemoFrame: the login dialog ended with a login (or offline start); there is no main "
                    "frame yet, so the host ends\n");
        std::fflush(stdout);
    }
    void PostDeferredCall(std::uint32_t) override {}
};

class DemoFrameComponent final : public Veko::Kernel::Component {
public:
    using Component::Component;

    bool Start() override
    {
        if (const auto registry = GetAPIMgr()) registry->RegisterAPI(m_frame);
        return true;
    }
    bool Stop() override
    {
        if (const auto registry = GetAPIMgr()) registry->UnregisterAPI(m_frame);
        return true;
    }

private:
    Handle<DemoFrame> m_frame { new DemoFrame };
};

}  // namespace

VEKO_EXPORT_COMPONENT(DemoFrameComponent)
