// The status bar's dialog template, named once for the bar and for its content-window policy.
#pragma once

#include "platform/wintypes.h"

inline constexpr UINT StatusBarTemplateId = 7000;
