// ThisComponent: the account component ZRAccount, which has no window. Initialize makes the
// billing worker and publishes the library's version; Start loads the exchange maps, makes the
// utility functions and the order sets, starts the billing worker and registers the
// entity-account manager, the virtual-account manager and the instruction provider; Stop takes
// them down in the reverse order, shutting each manager down after it left the registry, and
// joins the billing worker; Uninitialize deletes the exchange maps.
//
// The component keeps no handle to the two managers: the registry holds them, and Stop finds
// them again by name.
//
// Threads: the exports and the four life-cycle calls on the container's thread, one at a time.
#pragma once

#include "entity/billing/BillingModule.h"
#include "sdk/component/Component.h"
#include "sdk/component/InstructProviderI.h"
#include "sdk/core/Handle.h"

namespace Veko::Account {

class ThisComponent : public Kernel::Component {
public:
    static constexpr const wchar_t* VersionPath = L"jpath://KRLT/Veko/System/Components/ZRAccount/Version";

    explicit ThisComponent(Utility::Handle<Interface::ContainerI> container);
    ~ThisComponent() override;

    bool Initialize() override;
    bool Uninitialize() override;
    bool Start() override;
    bool Stop() override;

private:
    // A billing thread that cannot start (a second start, a failed system call) costs a log
    // line, not the services.
    void StartBilling();
    void RegisterManagers();
    void UnregisterManagers();

    Utility::Handle<BillingModule> m_billing;
    Utility::Handle<Interface::InstructProviderI> m_instructProvider;
};

}  // namespace Veko::Account
