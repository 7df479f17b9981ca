// The screen list of the global options: the object "子窗口" with the records of its
// "子窗口列表" and the last id handed out, "LastCreatedPageID". Readers take each member of a
// record with its default, whatever type it was stored with.
#pragma once

#include <optional>
#include <string>

#include "sdk/json/value.h"

inline constexpr const wchar_t* ScreenListKey = L"子窗口";
inline constexpr const wchar_t* ScreenRecordsKey = L"子窗口列表";
// User screens have ids above this one.
inline constexpr int LastReservedScreenId = 2000;

// One screen record as the lists show it.
struct ScreenRecordFields {
    std::wstring name;        // "Name", default empty
    std::wstring spell;       // "Spell", default empty
    bool system { false };    // "System", true only when present and boolean true
    std::wstring pageIdText;  // "PageID", default empty
    int pageId { 0 };         // its integer value, 0 when it is not a number
};

ScreenRecordFields ReadScreenRecord(const Json::Value& record);
// "系统" or "用户".
const wchar_t* ScreenKindText(bool system);

// The id of a new screen: max("LastCreatedPageID", 2000) + 1 of the "子窗口" object, where a
// missing or non-integer value counts as 2000; none when the stored value leaves no id after it.
// A stored value below 2000 would give ids of system pages (never saved) or of user pages
// (whose files a screen would share).
std::optional<int> NextScreenPageId(const Json::Value& screenList);
