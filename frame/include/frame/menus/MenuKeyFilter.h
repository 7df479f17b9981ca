// The keyboard filter of the frame's owner-drawn menus: while a menu is open, only the menu's
// own window gets key messages, so that the open menu handles the keyboard itself.
#pragma once

#include "platform/wintypes.h"

// True when the menu's keyboard hook swallows the call: an action (code 0 or above) for a key
// message (0x100 to 0x109) addressed to another window than the open menu's. With no menu
// open (null), and for every other call, the hook passes it on unchanged.
bool MenuKeyFilterSwallows(HWND openMenu, int code, UINT message, HWND target);

struct MSG;

// The frame's menus close on Escape, as the system's menus do.
bool MenuClosesOnKey(const MSG* message);
