// The dialog templates of the frame's own dialogs, described in code and registered in the
// library's resources: 6005 (cycle manager), 2008 (popped-out content window), 20021 (user
// information), 9007 (notice window), 3003 (product selection), 20018 (switcher), 102
// (naming dialog), the panels' (PanelTemplates.h) and the screens' (ScreenTemplates.h). The
// dialogs point at their template directly, so they find it from any caller's module.
#pragma once

#include "platform/wintypes.h"

namespace platform {
class DialogTemplate;
}

// Once per process; later calls do nothing.
void RegisterFrameDialogTemplates();
// The frame's template of that identifier (registering them first), null for any other.
const platform::DialogTemplate* FrameDialogTemplate(UINT id);

// The host program's icon resource, shown by the user information and naming dialogs.
inline constexpr UINT ProgramIconId = 137;
