// The dialog templates of the screen manager (20019) and the page manager (20016), described in
// code and registered in the library's resources on first use. The managers point at their
// template directly, so they find it from any caller's module.
#pragma once

#include "platform/wintypes.h"

namespace platform {
class DialogTemplate;
}

inline constexpr UINT ScreenManagerTemplateId = 20019;
inline constexpr UINT PageManagerTemplateId = 20016;

// The template of that identifier (registering both first), null for any other.
const platform::DialogTemplate* ManagerDialogTemplate(UINT id);
