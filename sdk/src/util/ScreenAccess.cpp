#include "ScreenAccess.h"

// The window core and the drawing layer come in their own libraries' headers; until both are
// there the screen reads as 96 DPI and there are no windows to walk.
#if __has_include("platform/wingdi.h")
#include "platform/wingdi.h"
#define VEKO_HAVE_SCREEN_DC 1
#endif
#if __has_include("platform/winuser.h")
#include "platform/winuser.h"
#define VEKO_HAVE_WINDOW_TREE 1
#endif

namespace Veko::Utility {

bool ReadPlatformScreenDpi(int& dpiX, int& dpiY)
{
#ifdef VEKO_HAVE_SCREEN_DC
    HDC screen = GetDC(HWND());
    if (!screen) return false;
    dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(HWND(), screen);
#else
    dpiX = 96;
    dpiY = 96;
#endif
    return true;
}

void InvalidatePlatformDescendants([[maybe_unused]] HWND window)
{
#ifdef VEKO_HAVE_WINDOW_TREE
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        InvalidateRect(child, nullptr, TRUE);
        InvalidatePlatformDescendants(child);
    }
#endif
}

}  // namespace Veko::Utility
