// Small routines the chart layers, the formula output, the information panels and the K-line
// chart share. They keep no state; DrawTabShape runs on the user-interface thread (it reads the
// UI property manager's metrics), the others on any thread.
#pragma once

#include <vector>

#include "platform/wingdi.h"

struct AxisStep {
    double step { 1 };
    int decimals { 0 };
};

// A step of 2, 3, 5 or 10 times a power of ten for a value axis over `range` (a maximum minus a
// minimum), and the decimals its labels need. A negative, infinite or NaN range counts as 0.
AxisStep CalcAxisStep(double range);

// Within 3 pixels of the segment a-b (of its line, inside its x range for a slanting one).
bool IsPointNearSegment(POINT point, POINT a, POINT b);

// The chosen numbers that are known, in the chosen order (repeats kept); all known numbers in
// their order when nothing is chosen.
std::vector<int> FilterFieldIds(const int* known, int knownCount, const std::vector<int>& chosen);

// The information panel's tab at `x`: wide at the top, narrow at the bottom, filled with
// `brush`, outlined with `pen` (without its top edge unless `closed`).
void DrawTabShape(HDC dc, HPEN pen, HBRUSH brush, int x, bool closed);
