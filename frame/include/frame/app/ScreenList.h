// The screen list in the global options: section "子窗口" with "LastCreatedPageID" (the last
// screen id handed out, 2000 when absent) and "子窗口列表", one entry per screen {"PageID",
// "Name", "Spell", "System", "Show", "Rect" ("%d,%d,%d,%d": left, top, right, bottom), "Ext"}.
// User-interface thread only.
#pragma once

#include <optional>
#include <string>

#include "frame/main/FrameRegistry.h"
#include "sdk/json/value.h"

inline constexpr const wchar_t* ScreenSection = L"子窗口";
inline constexpr const wchar_t* ScreenListKey = L"子窗口列表";
inline constexpr int LastSystemScreenId = 2000;

// The id of a new screen: max("LastCreatedPageID", 2000) + 1, so that a stored value below 2000
// never hands out the id of a system or own page; none when the last id there is was handed out.
std::optional<int> NextScreenId(const Json::Value& section);
// The window's rectangle on the screen as "%d,%d,%d,%d".
std::wstring WindowRectText(HWND window);
// The stored "Rect" of the screen's entry; empty without the option service, the section, the
// list or the entry.
std::wstring GetScreenWindowRect(const std::wstring& screenId);
// The frame registry's screen-state saver: the frame application's SaveAllScreenStates.
void SaveScreenStatesOfFrameApp(const ScreenWindows& screens);
