// The dialog templates the library's own dialogs are made from, registered in the library's
// resources: 9005 (trade-password re-check), 9006 (on-screen keyboard), 9007 (notice dialog),
// 9008 (message box), 9009 (function pop-up), 9010 (function host), 9011 and 9061 (trade lock
// windows), 9012 (fading notice), 9013 (second-generation function host) and 9014 (limit
// dialog).
#pragma once

#include "platform/windlg.h"

namespace zrctrls {

// Once per process; later calls do nothing.
void RegisterDialogResources();

// The library's template of that identifier (registering them first), null for any other.
// Dialogs of the library point at it, so that they find it from any caller's module.
const platform::DialogTemplate* LibraryDialogTemplate(UINT id);

// 9008's size and controls in a frameless pop-up: the second-generation box draws its own
// title strip, and a system caption would stand above it.
const platform::DialogTemplate* FramelessMessageBoxTemplate();

}  // namespace zrctrls
