// The dialog templates of the library's own dialogs, registered once in the library's
// resources: 4000 (hidden-contract manager), 4008 (column manager), 4010 (tool tip), 4012
// (tip message), 2004 (news pop-up), 3004 (any cycle), 4005 (option T-quote), 5001 (the option
// strategy view's panels) and 4006 (strategy filter).
#pragma once

#include "platform/windlg.h"

namespace zrfunc {

// Once per process; later calls do nothing.
void RegisterZRFuncDialogTemplates();

// The library's template of that identifier (registering them first), null for any other.
// The dialogs point at it, so that an identifier another library also uses cannot mislead them.
const platform::DialogTemplate* ZRFuncDialogTemplate(UINT id);

}  // namespace zrfunc
