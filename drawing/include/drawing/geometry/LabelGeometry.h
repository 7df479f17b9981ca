// The outline of a drawing's label, a text box with a pointer, which the canvas draws and the
// label hit test tests: both measure the text the same way, as the bounds of its outline path.
#pragma once

#include <string>
#include <vector>

#include "drawing/engine/CanvasImplI.h"
#include "sdk/component/CoordTransI.h"

namespace Veko::LineKit {

// Label kinds: a box standing on p1, and a box at p2 with a pointer from p1 (two kinds).
inline constexpr int LabelOnPoint = 0;

// The bounds of the text's outline at (0, 0) in the font's family, style and size; 0 × 0 without
// a font.
void MeasureLabelText(const FontHandle& font, const std::wstring& text, float& width, float& height);
// Where the box lies against the anchor (x, y = p2 − p1; halves of the box): 0..7.
int LabelPlacement(double x, double y, int halfWidth, int halfHeight);
// The closed outline (first point not repeated) and the text's origin; an empty outline without a
// font or for a kind other than 0, 1 and 2, the origin then left as it is.
void LabelOutline(const gePoint& p1, const gePoint& p2, const std::wstring& text, int kind, const FontHandle& font,
                  std::vector<gePoint>& outline, gePoint& textOrigin);

}  // namespace Veko::LineKit
