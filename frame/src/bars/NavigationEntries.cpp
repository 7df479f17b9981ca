/*
 * Loads the navigation bar's settings and reads single values out of its entries, which stay JSON
 * throughout. Settings that cannot be read come back as a null value, not as an exception.
 */
#include "frame/web/SignedWebLink.h"
#include "frame/bars/NavigationEntries.h"

#include <cwctype>
#include <exception>

#include "platform/crt.h"
#include "platform/process.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/writer.h"
#include "sdk/kernel/ContainerAccess.h"

Json::Value LoadNavigationBarCfg()
{
    const std::wstring folder = GetCfgFolder();
    if (folder.empty()) return Json::Value();
    Json::Value cfg;
    try {
        cfg = Veko::Utility::ReadJsonFile(folder + L"/UICfg/NavigationBarCfg.json", {});
    } catch (const std::exception&) {
        // Nesting beyond the reader's depth limit: the file counts as unreadable.
        return Json::Value();
    }
    // A file that parses but has no object at its top counts as no settings.
    return cfg.isObject() ? cfg : Json::Value();
}

std::wstring NavigationValueText(const Json::Value& value)
{
    // Arrays and objects have no plain string form, so they are written as compact JSON.
    if (value.isArray() || value.isObject()) return CompactJsonText(value);
    return value.asString();
}

Veko::Interface::InstructParams StringMembers(const Json::Value& object)
{
    Veko::Interface::InstructParams params;
    JsonObjectToStringMap(object, params);
    return params;
}

// Accepts the id as number or text: 101 and "101" both give 101. A missing id gives 0, and so does
// text without leading digits.
int NaviPageNumber(const Json::Value& entry)
{
    const Json::Value& id = JsonGetMember(JsonGetMember(entry, L"Param"), L"NaviPageID");
    if (id.isNull()) return 0;
    return _wtoi(NavigationValueText(id).c_str());
}

// True means the entry was a web entry, even if its URL was no string and nothing was opened.
bool RunWebEntry(const Json::Value& entry)
{
    const Json::Value& call = JsonGetMember(entry, L"Call");
    if (!call.isString() || call.asString() != L"ExecuteShellWWW") return false;
    const Json::Value& url = JsonGetMember(JsonGetMember(entry, L"Param"), L"URL");
    if (url.isString()) OpenWebAddress(url.asString());
    return true;
}
