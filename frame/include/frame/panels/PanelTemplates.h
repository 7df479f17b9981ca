// The dialog templates of the frame's panels: 12004 (about), 20022 (change password) and 101
// (block tree). The frame's template table registers them with the library's resources.
#pragma once

#include <vector>

#include "platform/wintypes.h"

namespace platform {
class DialogTemplate;
}

inline constexpr UINT AboutTemplateId = 12004;
inline constexpr UINT ChangePwdTemplateId = 20022;
inline constexpr UINT BlockTreeTemplateId = 101;

std::vector<platform::DialogTemplate> PanelDialogTemplates();

// Posted by a panel's message receiver to its window with a centre message in the
// receiver's mailbox (wParam the mailbox, lParam the number).
inline constexpr UINT CentreMessageMsg = 11040;
