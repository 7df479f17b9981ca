// The keyboard of the chart library's owner-drawn menus: while a menu is open, only the open
// menu's own window gets keys. The library's application object installs it when the library
// loads. User-interface thread only.
#pragma once

struct MSG;

void InstallGraphMenuKeyboard();
// The key filter of a menu that Escape closes (without a choice).
bool GraphMenuClosesOnKey(const MSG* message);
