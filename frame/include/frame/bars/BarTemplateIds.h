// The dialog templates of the frame's bars, named once for the bars and the panel policies.
#pragma once

#include "platform/wintypes.h"

inline constexpr UINT TitleBarTemplateId = 17001;
inline constexpr UINT ToolBarTemplateId = 6000;
inline constexpr UINT NavigationBarTemplateId = 2002;
inline constexpr UINT FunctionTreeTemplateId = 2000;
