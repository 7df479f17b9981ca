// The built-in templates of the trade pop-ups: 9000 (price list), 9058 (stop panel),
// 9060 (version-2 number pad) and 3012 (version-1 number pad); the quantity settings 9016
// (of the version-2 pad), 9057 and 9059. Internal.
#pragma once

#include "platform/windlg.h"

namespace zrctrls {

// Null for any other identifier.
const platform::DialogTemplate* TradeDialogTemplate(UINT id);

}  // namespace zrctrls
