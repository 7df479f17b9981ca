// The places of the screen windows in the screen list (frame/screens/ScreenList.h): each
// record's "Rect" ("%d,%d,%d,%d": left, top, right, bottom) and "Show", written when a screen is
// hidden or closed and read when it is shown again. User-interface thread only.
#pragma once

#include <string>

#include "frame/main/FrameRegistry.h"
// The window's rectangle on the screen as "%d,%d,%d,%d".
std::wstring WindowRectText(HWND window);
// The stored "Rect" of the screen's entry; empty without the option service, the section, the
// list or the entry.
std::wstring GetScreenWindowRect(const std::wstring& screenId);
// The frame registry's screen-state saver: the frame application's SaveAllScreenStates.
void SaveScreenStatesOfFrameApp(const ScreenWindows& screens);
