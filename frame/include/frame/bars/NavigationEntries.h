// What the navigation bar and the function tree share about navigation entries
// ({"Name", "Call", "Param", "NewsListData", "Default"}): reading "UICfg/NavigationBarCfg.json",
// turning values into the texts an instruction receives, and opening web entries.
#pragma once

#include <string>

#include "sdk/component/InstructSvcI.h"
#include "frame/screens/ScreenListStore.h"  // CompactJsonText
#include "sdk/json/value.h"

// The file's top-level object; null when it is missing, unreadable or no object.
Json::Value LoadNavigationBarCfg();
// Decimal for numbers, "true"/"false", empty for null, the text itself for a string, compact
// JSON for arrays and objects.
std::wstring NavigationValueText(const Json::Value& value);
// The string members of an object; every other member is dropped.
Veko::Interface::InstructParams StringMembers(const Json::Value& object);
// The integer an entry's "Param"."NaviPageID" reads as (0 when missing or not a number).
int NaviPageNumber(const Json::Value& entry);
// Runs the entry's "ExecuteShellWWW" case; false when the entry has another call.
bool RunWebEntry(const Json::Value& entry);
// A member of an array or object, iterated in the library's order; null for other kinds.
template <class Visit>
void ForEachMember(const Json::Value& container, Visit&& visit)
{
    if (!container.isArray() && !container.isObject()) return;
    for (const Json::Value& member : container) visit(member);
}
