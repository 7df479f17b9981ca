// What the common dialogs share: the thread's last error and the scripted answers.
#pragma once

#include "dialog_state.h"
#include "platform/commdlg.h"

namespace platform::dialogs {
void SetCommonDialogError(DWORD error);
}  // namespace platform::dialogs
