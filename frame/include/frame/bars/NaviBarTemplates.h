// The dialog templates of the navigation bar (2002) and the function tree (2000), described
// in code and kept here, where the two dialogs find them.
#pragma once

#include "platform/wintypes.h"

namespace platform {
class DialogTemplate;
}

inline constexpr UINT NaviBarTemplate = 2002;
inline constexpr UINT FunctionTreeTemplate = 2000;

// The template of that identifier; null for any other. The first call also enters both in
// the library's resources.
const platform::DialogTemplate* NaviBarDialogTemplate(UINT id);
