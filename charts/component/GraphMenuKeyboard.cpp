/*
 * Installs a menu keyboard policy that lets a key pass when there is no menu window or the menu
 * has the focus, and tells when Escape closes the menu.
 */
#include "charts/component/GraphMenuKeyboard.h"

#include "charts/menu/MenuKeyboard.h"

namespace {

bool GraphMenuKeyPasses(HWND menuWindow, UINT, const KBDLLHOOKSTRUCT&)
{
    return !menuWindow || ::GetFocus() == menuWindow;
}

}  // namespace

void InstallGraphMenuKeyboard()
{
    MenuKeyboardPolicy policy;
    policy.passes = &GraphMenuKeyPasses;
    SetMenuKeyboardPolicy(policy);
}

bool GraphMenuClosesOnKey(const MSG* message) { return message && message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE; }
