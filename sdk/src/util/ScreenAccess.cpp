#include "ScreenAccess.h"

#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace Veko::Utility {

bool ReadPlatformScreenDpi(int& dpiX, int& dpiY)
{
    HDC screen = GetDC(HWND());
    if (!screen) return false;
    dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(HWND(), screen);
    return true;
}

void InvalidatePlatformDescendants(HWND window)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        InvalidateRect(child, nullptr, TRUE);
        InvalidatePlatformDescendants(child);
    }
}

}  // namespace Veko::Utility
