// The frame library's own cursors, drawn in code and registered in its resources: the drag
// cursor of a list item (2000) and the splitter cursors over vertical (2002) and horizontal
// (2003) bars.
#pragma once

#include "platform/wintypes.h"

inline constexpr UINT DragItemCursorId = 2000;
inline constexpr UINT VerticalBarCursorId = 2002;
inline constexpr UINT HorizontalBarCursorId = 2003;

// Registers the pictures once per process.
void RegisterFrameCursors();
// The frame's cursor of that id; null for another id.
HCURSOR LoadFrameCursor(UINT id);
