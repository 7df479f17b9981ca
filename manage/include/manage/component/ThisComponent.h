// ThisComponent: the management component. Start registers, in this order, what the library
// offers: its instruction providers with the instruction service (and the messages that drive
// the automatic update check), then the strategy manager, search, shortcut and user-behaviour
// services with the service registry. Stop withdraws the messages, shuts the strategy manager
// down, and withdraws the search and shortcut services and the common and update providers;
// the strategy instructions and the strategy manager and user-behaviour services stay
// registered, and the strategy provider and the shortcut service objects live as long as the
// component.
//
// Threads: Start, Stop and the destructor on the container's thread; OnHPMsg and OnVekoNotify on
// the centres' workers, possibly at once. The members are written only by Start, Stop and the
// destructor; m_providerLock guards the update provider's handle, which the workers copy while
// Stop may release it.
#pragma once

#include <cstdint>
#include <mutex>

#include "sdk/component/Component.h"
#include "sdk/core/Handle.h"

namespace Veko::Service {
class ShortcutSvc;
}

namespace Veko::Strategy {
class StrategyMgrInstruct;
}

namespace zrmanage {

class CommonInstructProvider;
class UpdateMgrInstruct;

class ThisComponent : public Veko::Kernel::Component {
public:
    explicit ThisComponent(Veko::Utility::Handle<Veko::Interface::ContainerI> container);
    ~ThisComponent() override;

    bool Start() override;
    bool Stop() override;

    // 20001 announcing the time service: the update check's timer can be armed.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    // 10000003 (a timer fired) and 10000704 (the global options changed) for the update check.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

private:
    void StartInstructions();
    void StopInstructions();
    Veko::Utility::Handle<UpdateMgrInstruct> UpdateProvider() const;

    Veko::Utility::Handle<CommonInstructProvider> m_commonProvider;
    Veko::Utility::Handle<UpdateMgrInstruct> m_updateProvider;
    mutable std::mutex m_providerLock;
    // The timer is armed once, by Start or by the first notice of the time service that finds
    // it still registered: a second notice can be on its way before the handler withdraws.
    std::mutex m_armLock;
    bool m_timerArmed { false };
    Veko::Utility::Handle<Veko::Service::ShortcutSvc> m_shortcutService;
    Veko::Utility::Handle<Veko::Strategy::StrategyMgrInstruct> m_strategyProvider;
};

}  // namespace zrmanage
