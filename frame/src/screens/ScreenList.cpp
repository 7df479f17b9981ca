/*
 * Reads one screen record from JSON and works out the next free screen page id.
 */
#include "frame/screens/ScreenList.h"

#include <algorithm>
#include <climits>

#include "platform/crt.h"
#include "sdk/util/JsonGetters.h"

ScreenRecordFields ReadScreenRecord(const Json::Value& record)
{
    ScreenRecordFields fields;
    fields.name = JsonGetWString(record, L"Name", L"");
    fields.spell = JsonGetWString(record, L"Spell", L"");
    fields.system = JsonGetBool(record, L"System", false);
    fields.pageIdText = JsonGetWString(record, L"PageID", L"");
    // Text that does not start with a number gives 0; pageIdText keeps the original.
    fields.pageId = _wtoi(fields.pageIdText.c_str());
    return fields;
}

const wchar_t* ScreenKindText(bool system) { return system ? L"系统" : L"用户"; }

std::optional<int> NextScreenPageId(const Json::Value& screenList)
{
    // Counted in double first: a value at or beyond the last int has no id after it.
    if (JsonGetDouble(screenList, L"LastCreatedPageID", 0) >= static_cast<double>(INT_MAX)) return std::nullopt;
    // A missing or smaller stored id is raised to LastReservedScreenId, so reserved ids are not
    // handed out. The check above keeps the + 1 from overflowing.
    return std::max(JsonGetInt(screenList, L"LastCreatedPageID", LastReservedScreenId), LastReservedScreenId) + 1;
}
