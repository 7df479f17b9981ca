// The alarm dialogs' slots of ToolsMakers: the one-contract editor and the spread editor, run
// modally with what the instructions hand them, and the fired-alarm list the application
// object keeps.
#pragma once

#include "tools/shell/ToolsMakers.h"

namespace zrtools {

void FillAlarmDialogSlots(ToolsMakers& makers);

}  // namespace zrtools
