#include "charts/component/ChartMenuKeyboard.h"

#include "charts/menu/MenuKeyboard.h"

namespace {

// The key goes on only while the focus is the open menu's own window.
bool ChartMenuKeyPasses(HWND menuWindow, UINT message, const KBDLLHOOKSTRUCT&)
{
    if (message < WM_KEYFIRST || message > WM_KEYLAST) return true;
    return menuWindow && ::GetFocus() == menuWindow;
}

}  // namespace

void InstallChartMenuKeyboard()
{
    MenuKeyboardPolicy policy;
    policy.passes = &ChartMenuKeyPasses;
    SetMenuKeyboardPolicy(policy);
}

bool ChartMenuClosesOnKey(const MSG* message) { return message && message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE; }
