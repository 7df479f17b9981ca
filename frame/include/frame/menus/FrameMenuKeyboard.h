// The keyboard of the frame library's owner-drawn menus: while a menu is open, only the menu's
// own window gets keys, but the screen-capture key always passes, and its release in a menu
// window runs the screen-capture callback. The frame's application object installs it when the
// library loads. User-interface thread only.
#pragma once

void InstallFrameMenuKeyboard();
