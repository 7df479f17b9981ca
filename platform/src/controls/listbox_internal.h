// Between a combo box and its pop-up list.
#pragma once

#include "platform/winuser.h"

namespace platform::controls {
// Sent by the pop-up list to its combo box when the user has chosen (wParam 1) or left (0).
// In the range Windows keeps for itself, so no application message collides with it.
constexpr UINT kComboListDone = 0x0390;
}  // namespace platform::controls
