// Small routines of the frame application that the frame's handlers and panels share.
// User-interface thread only.
#pragma once

#include <string>

#include "platform/wintypes.h"

// Shows a transient white tip titled "提示" over the window (the main frame window when the
// handle is 0 or negative) through the instruction "FlushMSGBox"; nothing without the
// instruction service or the frame service.
void ShowFlushMsgBox(HWND window, const std::wstring& text);
// The main frame window's caption; `text` stays as it was when no window runs. Raises
// NullHandleException without the frame service.
void GetMainWindowTitle(std::wstring& text);
// Shows the text in the frame's one tool tip at the window's top left for 3 seconds; the tip's
// window, null when it could not be made.
HWND ShowFrameTip(HWND window, const std::wstring& text);
