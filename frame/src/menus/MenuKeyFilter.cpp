#include "frame/menus/MenuKeyFilter.h"

#include "platform/winuser.h"

bool MenuKeyFilterSwallows(HWND openMenu, int code, UINT message, HWND target)
{
    if (!openMenu || code < HC_ACTION) return false;
    if (message < WM_KEYFIRST || message > WM_KEYLAST) return false;
    return target != openMenu;
}

bool MenuClosesOnKey(const MSG* message) { return message && message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE; }
