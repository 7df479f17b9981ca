// The screen list: the object "子窗口" of the global options, with the screens in
// "子窗口列表" and the last id handed out in "LastCreatedPageID". Reads go through the option
// service's locked reference; every store takes a copy of the working tree (GetOptions),
// changes it and hands it back (SetOptions). A missing option service reads as an empty list
// and stores nothing. User-interface thread only.
#pragma once

#include <optional>
#include <string>

#include "sdk/json/value.h"

// A copy of "子窗口"/"子窗口列表"; null when either is absent or the list is no array.
Json::Value LoadScreenList();
// Replaces "子窗口"/"子窗口列表" (making both when absent or of another kind); with an id,
// "LastCreatedPageID" becomes it. False without the option service.
bool StoreScreenList(const Json::Value& screens, std::optional<int> lastCreatedId = std::nullopt);
// The id of a new screen from the working options: max("LastCreatedPageID", 2000) + 1, where a
// missing or unreadable key counts as 2000, so that no screen takes a page id of a system or
// user page; none when the last id there is was handed out.
std::optional<int> NextScreenPageId();
// The same from a "子窗口" object.
std::optional<int> NextScreenPageId(const Json::Value& screenOptions);

// Compact one-line JSON text without the writer's final line feed.
std::wstring CompactJsonText(const Json::Value& value);
// The decimal integer a text starts with, as the C library reads it; 0 when it holds none.
int PageIdOfText(const std::wstring& text);

// Appends the record to "子窗口"/"子窗口列表" of a fresh copy of the working options (making
// both when absent or of another kind); with an id, "LastCreatedPageID" becomes it; then
// stores the tree. The list as stored; null without the option service.
Json::Value AppendScreenRecord(const Json::Value& record, std::optional<int> lastCreatedId = std::nullopt);

// Posted on the normal centre when a screen got another name: {"NaviPageID", "Name"}.
inline constexpr unsigned ScreenNameChangedMsg = 10000568;
