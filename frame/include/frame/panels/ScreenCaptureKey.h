// The frame's screen-capture key: the key of the user's last shortcut that runs "ScreenCapture",
// and the callback that runs that instruction. The title bar's content window sets them up once;
// the frame's owner-drawn pop-up menus let that key through their keyboard hook and call the
// callback when it is released, so a screen capture can be taken with a menu open.
// User-interface thread only.
#pragma once

#include <cstdint>

using ScreenCaptureCallback = void (*)();

// Nothing without the shortcut service, or when no shortcut runs "ScreenCapture".
void SetUpScreenCaptureKey();
// 0 and null while unset.
std::int32_t GetScreenCaptureKey();
ScreenCaptureCallback GetScreenCaptureCallback();
void ResetScreenCaptureKeyForTesting();
