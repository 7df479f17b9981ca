// The drawn steps of a screen capture and the geometry they are painted with.
#pragma once

#include <array>

#include "platform/wintypes.h"

namespace zrtools {

enum CaptureTool : int {
    CaptureNoTool = 0,
    CaptureRectangle = 1,
    CaptureEllipse = 2,
    CaptureArrow = 3,
    CaptureText = 4,
    CaptureCurve = 5,
};

// One press inside the selection with a tool chosen, in the capture window's client points.
// Text and curve records only mark the step for undo.
struct CaptureShape {
    int tool { CaptureNoTool };
    BYTE width { 1 };
    COLORREF colour { 0 };
    int startX { 0 };
    int startY { 0 };
    int endX { 0 };
    int endY { 0 };
};

// The point moved onto the rectangle's edges where it lies beyond them (right and bottom
// edges included, as the shapes end on them).
POINT ClampInto(POINT point, const RECT& rect);

// The filled arrow from `start` to its tip: the shaft's start, the barbs 15 pixels long at 30°
// from the shaft and the shaft's waist between them. Only for start != tip.
std::array<POINT, 6> ArrowPolygon(POINT start, POINT tip);

}  // namespace zrtools
