// The SDK's only calls into the platform's screen and window tree.
#pragma once

#include "platform/wintypes.h"

namespace Veko::Utility {

// The screen DC's LOGPIXELSX/LOGPIXELSY; false when there is no screen DC.
bool ReadPlatformScreenDpi(int& dpiX, int& dpiY);
// Invalidates, with erase, every descendant of `window`, depth-first.
void InvalidatePlatformDescendants(HWND window);

}  // namespace Veko::Utility
