#include "kernel/KernelEvents.h"

#include <mutex>
#include <utility>

#include "sdk/component/MsgCenterAccess.h"

namespace Veko::Kernel {

using Interface::HPMsgCenterI;
using Utility::Handle;

std::atomic<Interface::ContainerI*> g_kernel { nullptr };

namespace {

// The centre kept for one container; another container (tests make many) never sees it.
struct KernelCentre {
    std::mutex lock;
    Interface::ContainerI* owner { nullptr };
    Handle<HPMsgCenterI> centre;

    Handle<HPMsgCenterI> Get(Interface::ContainerI* container)
    {
        std::lock_guard guard(lock);
        return owner == container ? centre : Handle<HPMsgCenterI>();
    }
    Handle<HPMsgCenterI> Fill(Interface::ContainerI* container, const Handle<HPMsgCenterI>& found)
    {
        Handle<HPMsgCenterI> dropped;
        std::lock_guard guard(lock);
        if (owner != container || !centre) {
            dropped = std::exchange(centre, found);
            owner = container;
        }
        return centre;
    }
    void Forget(Interface::ContainerI* container)
    {
        Handle<HPMsgCenterI> dropped;
        std::lock_guard guard(lock);
        if (container && owner != container) return;
        dropped = std::exchange(centre, Handle<HPMsgCenterI>());
        owner = nullptr;
    }
};

KernelCentre& Kept()
{
    static KernelCentre kept;
    return kept;
}

}  // namespace

Handle<HPMsgCenterI> GetKernelHPMsgCenter()
{
    const Handle<Interface::ContainerI> container(g_kernel.load());
    if (!container) return {};
    auto lookUp = [&] { return Handle<HPMsgCenterI>::DynamicCast(container->GetServiceAlias(HPMsgCenterName)); };
    if (!container->IsRunning()) {
        Kept().Forget(nullptr);
        return lookUp();
    }
    if (auto kept = Kept().Get(container.get())) return kept;
    return Kept().Fill(container.get(), lookUp());
}

void NotifyKernelEvent(std::uint32_t msgId, void* payload, Handle<Interface::MsgRecycleI> recycler,
                       Interface::MsgHandlerI* sender)
{
    if (const auto centre = GetKernelHPMsgCenter()) centre->Send(msgId, payload, std::move(recycler), sender);
}

void ForgetKernelHPMsgCenter(Interface::ContainerI* container) { Kept().Forget(container); }

}  // namespace Veko::Kernel

namespace Veko::Kernel::Testing {

namespace {

std::atomic<KernelStartHook> g_startHook { nullptr };

}  // namespace

void SetKernelStartHook(KernelStartHook hook) { g_startHook = hook; }

KernelStartHook GetKernelStartHook() { return g_startHook.load(); }

}  // namespace Veko::Kernel::Testing
