// How this library's instance of the menu module treats the keyboard while a menu is shown.
// Unset, the low-level keyboard hook holds back every key message from this program's windows
// and key releases in the menu window do nothing. A library that compiles the module in sets
// its own policy once, before it shows a menu. User-interface thread only.
#pragma once

#include "platform/winuser.h"

struct MenuKeyboardPolicy {
    // True lets the low-level hook pass the key on (`message` WM_KEYDOWN or WM_KEYUP).
    bool (*passes)(HWND menuWindow, UINT message, const KBDLLHOOKSTRUCT& key) { nullptr };
    // A key was released in a menu window (WM_KEYUP or WM_SYSKEYUP).
    void (*released)(HWND menuWindow, UINT virtualKey) { nullptr };
};

void SetMenuKeyboardPolicy(const MenuKeyboardPolicy& policy);
const MenuKeyboardPolicy& GetMenuKeyboardPolicy();
