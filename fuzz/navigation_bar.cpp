// The navigation bar's and the function tree's file "UICfg/NavigationBarCfg.json", the input,
// in an installation of this run: loaded, then every entry of its "功能列表" and of each
// "Menus" tab's "Menu" turned into what its instruction would receive (the page number, each
// parameter as text, the string members, a named template as compact JSON, the news list).
// Web entries are only recognised, never opened.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/bars/NavigationEntries.h"
#include "platform/crt.h"
#include "saved_state.h"
#include "scratch_folder.h"
#include "sdk/json/json_helpers.h"
#include "sdk/util/JsonConvert.h"

namespace {

void CheckEntry(const Json::Value& config, const Json::Value& entry)
{
    const Json::Value& params = JsonGetMember(entry, L"Param");
    const Json::Value& id = JsonGetMember(params, L"NaviPageID");
    const int number = NaviPageNumber(entry);
    if (number != (id.isNull() ? 0 : _wtoi(NavigationValueText(id).c_str()))) std::abort();
    for (const Json::Value& value : { JsonGetMember(params, L"PageID"), JsonGetMember(params, L"TemplateCfg"),
                                      JsonGetMember(entry, L"NewsListData") }) {
        const std::wstring text = NavigationValueText(value);
        if (value.isString() && text != value.asString()) std::abort();
        if ((value.isArray() || value.isObject()) && !fuzzsupport::HasNameWithZero(value) &&
            ParseJsonText(text).isNull())
            std::abort();
        CompactJsonText(JsonGetMember(config, text));
    }
    if (StringMembers(params).size() > (params.isObject() ? params.size() : 0)) std::abort();
    const Json::Value& call = JsonGetMember(entry, L"Call");
    if (!call.isString() || call.asString() != L"ExecuteShellWWW")
        if (RunWebEntry(entry)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzsupport::ScratchInstallation installation("navigation-bar");
    fuzzsupport::WriteFile(installation / "Cfg" / "UICfg" / "NavigationBarCfg.json",
                           std::string_view(reinterpret_cast<const char*>(data), size));
    const Json::Value config = LoadNavigationBarCfg();
    if (!config.isNull() && !config.isObject()) std::abort();
    ForEachMember(JsonGetMember(config, L"功能列表"), [&](const Json::Value& entry) { CheckEntry(config, entry); });
    ForEachMember(JsonGetMember(config, L"Menus"), [&](const Json::Value& tab) {
        ForEachMember(JsonGetMember(tab, L"Menu"), [&](const Json::Value& entry) { CheckEntry(config, entry); });
    });
    JsonGetMember(config, L"NewsGroupItems");
    return 0;
}
