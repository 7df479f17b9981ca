// A strategy plug-in without "ReleaseModule", which the platform refuses.
#include "PluginExport.h"
#include "sdk/component/StrategyI.h"

STRATEGY_PLUGIN_EXPORT std::int32_t InitModule(const wchar_t*, Veko::Interface::ContainerI*) { return 0; }

STRATEGY_PLUGIN_EXPORT void GetStrategyFactory(const wchar_t*, std::shared_ptr<Veko::Strategy::StrategyFactoryI>&) {}
