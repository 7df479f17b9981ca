// A theme pen's line type as a GDI pen style.
#pragma once

#include "sdk/ui/ThemeValues.h"

// The style named by "线型" ("PS_SOLID" ... "PS_DASHDOTDOT", exact case); PS_SOLID for any
// other text and when the attribute is missing.
int PenStyleFromTheme(const ThemeAttributes& attributes);
