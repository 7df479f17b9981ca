// The K-line chart's own cursors, drawn in code and registered in the chart library's
// resources: the open hand over the chart (4119) and the closed hand while dragging it (4120),
// the drawing cross (3120), and the trade-line erasers (4005 over a condition line, 4006 over
// the others), which the charts also show while a draw-line order picks its price (4005) and
// places it (4006).
#pragma once

#include "platform/wintypes.h"

inline constexpr UINT KLineOpenHandCursorId = 4119;
inline constexpr UINT KLineClosedHandCursorId = 4120;
inline constexpr UINT KLineDrawCursorId = 3120;
inline constexpr UINT KLineOrderPriceCursorId = 4005;
inline constexpr UINT KLineOrderPlaceCursorId = 4006;

// Registers the pictures once per process.
void RegisterKLineCursors();
// The chart's cursor of that id; null for another id.
HCURSOR LoadKLineCursor(UINT id);
