// What every settings page does with the options: the working tree and its quote section
// "行情配置" through the global option service, the shipped defaults file that "恢复默认" reads,
// and the writes that mark the settings as changed.
//
// The section's members are flat names with dots ("内容窗口.K线.空心柱"); a missing member or
// one of another JSON type reads as the page's default (the SDK's JsonGet readers).
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {
class GlobalOptionSvcI;
}

namespace zrconfig {

inline constexpr const wchar_t* QuoteSectionName = L"行情配置";

Veko::Utility::Handle<Veko::Interface::GlobalOptionSvcI> OptionService();

// A copy of "行情配置" of the tree, null when absent.
Json::Value QuoteSection(const Json::Value& tree);
// False when the tree or its section is there but no object: such a tree is not written to.
bool SectionWritable(const Json::Value& tree);
// Puts the section back as "行情配置" (the tree becomes an object when it was null).
void PutQuoteSection(Json::Value& tree, Json::Value section);

// The working options, a copy; null without the service.
Json::Value WorkingOptions();
// The shipped "UICfg/GlobalOptions.json" of the installation, read as plain JSON; null when it
// is missing or no JSON.
Json::Value DefaultOptionsFile();
// Its "行情配置" when that is an object, else null ("恢复默认" then changes nothing).
Json::Value DefaultQuoteSection();

// A JSON array's elements in index order, an object's member values in key order; nothing for
// any other value.
template <class Visit>
void ForEachJsonElement(const Json::Value& value, Visit visit)
{
    if (!value.isArray() && !value.isObject()) return;
    for (const Json::Value& element : value) visit(element);
}

// Stores the tree through the service and marks the settings as changed.
void StoreChangedOptions(const Json::Value& tree);

}  // namespace zrconfig
