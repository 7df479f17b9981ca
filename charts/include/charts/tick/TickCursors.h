// The tick chart's cursors over its trade lines: 4000 over a line that can be dragged up or
// down (drawn in code and registered in the library's resources), and the K-line chart's 4005
// and 4006 over a pending draw-line order.
#pragma once

#include "platform/wintypes.h"

inline constexpr UINT TickLineDragCursorId = 4000;
inline constexpr UINT TickOrderPriceCursorId = 4005;
inline constexpr UINT TickOrderPlaceCursorId = 4006;

// The cursor of that id; null for another id.
HCURSOR LoadTickCursor(UINT id);
