#include "entity/billing/BillingComponent.h"

#include "entity/billing/BillingSecret.h"
#include "sdk/core/Exception.h"

namespace Veko::Account {

namespace {

Utility::Handle<BillingModule> CurrentModule()
{
    return Utility::Handle<BillingModule>::DynamicCast(GetBillingModule());
}

}  // namespace

Utility::Handle<BillingModule> InitBillingModule()
{
    if (const auto module = CurrentModule()) return module;
    Utility::Handle<BillingModule> module(new BillingModule(BillingLocalSecret()));
    SetBillingModule(module);
    return module;
}

void StartBillingModule()
{
    if (const auto module = CurrentModule()) module->Start();
}

void StopBillingModule()
{
    const auto module = CurrentModule();
    if (!module) return;
    module->Stop();
    try {
        module->GetThreadControl().Join();
    } catch (const Utility::Exception&) {
        // A module that was never started has no worker to wait for.
    }
    SetBillingModule({});
}

}  // namespace Veko::Account
