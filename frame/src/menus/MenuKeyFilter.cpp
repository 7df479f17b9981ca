#include "frame/menus/MenuKeyFilter.h"

#include "platform/winuser.h"

bool MenuKeyFilterSwallows(HWND openMenu, int code, UINT message, HWND target)
{
    if (!openMenu || code < HC_ACTION) return false;
    if (message < WM_KEYFIRST || message > WM_KEYLAST) return false;
    return target != openMenu;
}
