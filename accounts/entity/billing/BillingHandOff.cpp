#include "entity/billing/BillingHandOff.h"

#include <mutex>
#include <utility>

namespace Veko::Account {

namespace {

std::mutex& ModuleLock()
{
    static std::mutex lock;
    return lock;
}

Utility::Handle<BillingSinkI>& Module()
{
    static Utility::Handle<BillingSinkI> module;
    return module;
}

}  // namespace

void SetBillingModule(Utility::Handle<BillingSinkI> module)
{
    // The old module is let go after the lock: its end may join its worker.
    Utility::Handle<BillingSinkI> previous;
    std::lock_guard guard(ModuleLock());
    previous = std::exchange(Module(), std::move(module));
}

Utility::Handle<BillingSinkI> GetBillingModule()
{
    std::lock_guard guard(ModuleLock());
    return Module();
}

bool HandToBilling(const Json::Value& record, Interface::EntityAccountI& account)
{
    const Utility::Handle<BillingSinkI> module = GetBillingModule();
    if (!module) return false;
    module->AddRecord(record, Utility::Handle<Interface::EntityAccountI>(&account));
    return true;
}

}  // namespace Veko::Account
