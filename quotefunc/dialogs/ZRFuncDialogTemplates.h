// The dialog templates of the library's own dialogs, registered once in the library's
// resources: 4000 (hidden-contract manager), 4008 (column manager), 4010 (tool tip), 4012
// (tip message), 2004 (news pop-up), 3004 (any cycle) and 4005 (option T-quote).
#pragma once

#include "platform/windlg.h"

namespace zrfunc {

// Once per process; later calls do nothing.
void RegisterZRFuncDialogTemplates();

// The library's template of that identifier (registering them first), null for any other.
// The dialogs point at it, so that an identifier another library also uses cannot mislead them.
const platform::DialogTemplate* ZRFuncDialogTemplate(UINT id);

}  // namespace zrfunc
