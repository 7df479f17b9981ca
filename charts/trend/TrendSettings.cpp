/*
 * Takes the option service's whole tree and picks one named section from it, with a null value as
 * the fallback.
 */
#include "TrendSettings.h"

#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"

Json::Value TrendQuoteSettings()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return Json::Value();
    return JsonGetValue(options->GetOptions(Json::Value(false)), L"行情配置", Json::Value());
}
