// The frame option cache: global options the frame's windows consult often, kept in frame-wide
// values. Only the values the frame's routines read so far are here, with their defaults; the
// cache's loader fills them from the global options when the main frame initialises.
// User-interface thread only.
#pragma once

#include <string>

class FrameOptions {
public:
    // "内容窗口.锁定": whether a content window's lock counts; false until loaded.
    static bool ContentWindowsLocked();
    static void SetContentWindowsLocked(bool locked);
    // "交易快捷键切换开关": the trade-shortcut switch text; "Ctrl+X" until loaded.
    static const std::wstring& TradeHotkeySwitch();
    static void SetTradeHotkeySwitch(const std::wstring& text);
};
