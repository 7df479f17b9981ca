// The three exports the strategy platform binds by name.
#include <memory>
#include <string>

#include "sdk/component/StrategyI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "smartorder/strategy/AutoOrderStgy.h"
#include "smartorder/strategy/ModuleState.h"

// C linkage keeps the names unmangled so they can be bound by name, and default visibility exports
// them even from a build that hides symbols.
#define AUTOORDER_EXPORT extern "C" __attribute__((visibility("default")))

AUTOORDER_EXPORT std::int32_t InitModule(const wchar_t*, Veko::Interface::ContainerI* container)
{
    // Init is true only when a container is taken over, so repeated loads do not exchange it
    // again.
    if (Veko::AutoOrder::TheModule().Init(container)) Veko::Kernel::ExchangeContainer(container);
    return 0;
}

AUTOORDER_EXPORT std::int32_t ReleaseModule(const wchar_t*)
{
    Veko::AutoOrder::TheModule().Release();
    return 0;
}

// Leaves the factory untouched for a null or unknown name.
AUTOORDER_EXPORT void GetStrategyFactory(const wchar_t* name, std::shared_ptr<Veko::Strategy::StrategyFactoryI>& factory)
{
    if (!name) return;
    const std::wstring wanted(name);
    if (wanted == L"SmartOrder") factory = std::make_shared<Veko::AutoOrder::AutoOrderStgyFactory>();
    else if (wanted == L"Reorder") factory = std::make_shared<Veko::AutoOrder::StgyReorderFactory>();
}
