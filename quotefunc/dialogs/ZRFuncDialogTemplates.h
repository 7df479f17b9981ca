// The dialog templates of the library's own dialogs, registered once in the library's
// resources: 4000 (hidden-contract manager), 4008 (column manager), 4010 (tool tip), 4012
// (tip message), 2004 (news pop-up), 3004 (any cycle), 4005 (option T-quote), 4011
// (calendar-spread report), 5001 (the option strategy view's panels), 4006 (strategy filter) and
// 5005 (strategy name).
#pragma once

#include "platform/windlg.h"

class CDialog;

namespace zrfunc {

// Once per process; later calls do nothing.
void RegisterZRFuncDialogTemplates();

// The library's template of that identifier (registering them first), null for any other.
// The dialogs point at it, so that an identifier another library also uses cannot mislead them.
const platform::DialogTemplate* ZRFuncDialogTemplate(UINT id);

// A child dialog of the library's template `id` made under the page window (else the
// application's main window: a child window cannot be made without a parent here; the page
// places it again); false when it could not be made.
bool CreatePageDialog(CDialog& dialog, UINT id, HWND page);

}  // namespace zrfunc
