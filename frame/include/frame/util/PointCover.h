// Whether a point of a window is hidden by another window of this program (the platform's own
// z-order; other programs' windows are not seen). UI thread only.
#pragma once

#include "platform/wintypes.h"

// True when a visible window above it (or above one of its parents, for child windows) that
// overlaps its rectangle, edges touching included, holds the point (client coordinates).
bool IsPointCovered(HWND window, POINT point);
