// Reading and storing the screen list (ScreenList.h) in the global options: reads go through
// the option service's locked reference; every store takes a copy of the working tree
// (GetOptions), changes "子窗口" in it (making it, and the tree, an object when it is none) and
// hands it back (SetOptions). A missing option service reads as an empty list and stores
// nothing. User-interface thread only.
#pragma once

#include <optional>
#include <string>

#include "sdk/json/value.h"

// A copy of "子窗口"/"子窗口列表"; null when either is absent or the list is no array.
Json::Value LoadScreenList();
// Replaces "子窗口"/"子窗口列表"; with an id, "LastCreatedPageID" becomes it. False without
// the option service.
bool StoreScreenList(const Json::Value& screens, std::optional<int> lastCreatedId = std::nullopt);
// Appends the record to "子窗口"/"子窗口列表" of a fresh copy of the working options; with an
// id, "LastCreatedPageID" becomes it. The list as stored; null without the option service.
Json::Value AppendScreenRecord(const Json::Value& record, std::optional<int> lastCreatedId = std::nullopt);
// NextScreenPageId of the working options' "子窗口".
std::optional<int> NextScreenPageIdOfOptions();

// Compact one-line JSON text without the writer's final line feed.
std::wstring CompactJsonText(const Json::Value& value);
// The decimal integer a text starts with, as the C library reads it; 0 when it holds none.
int PageIdOfText(const std::wstring& text);
