// The toolbar's dialog template 6000: an empty child dialog of 323 x 208 dialog units, font 11
// "宋体". The frame's template table registers it with the library's resources.
#pragma once

#include "platform/wintypes.h"

namespace platform {
class DialogTemplate;
}

inline constexpr UINT ToolBarTemplate = 6000;

platform::DialogTemplate ToolBarDialogTemplate();
