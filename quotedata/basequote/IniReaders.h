// The data component's INI files read whole: single values, key lists, section names and a
// section as a JSON object. A missing file or section reads as empty; nothing is reported.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::BaseQuote {

// The key's value, or `fallback` when the key is absent.
std::wstring ReadIniString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                           const std::wstring& fallback);
// The section's key names in file order.
std::vector<std::wstring> ReadIniKeys(const std::wstring& file, const std::wstring& section);
// The file's section names, each once.
std::set<std::wstring> ReadIniSectionNames(const std::wstring& file);
// One string member per key with a non-empty value; a later key of the same name replaces the
// earlier member.
Json::Value ReadIniSection(const std::wstring& file, const std::wstring& section);

}  // namespace Veko::BaseQuote
