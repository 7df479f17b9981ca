// Pictures the theme would give the gallery's controls, drawn in code since the gallery runs
// without a theme: the faces of the trade buttons, the check box marks and a drop arrow.
#pragma once

#include <memory>

#include "platform/wingdi.h"

namespace Gdiplus {
class Bitmap;
}

namespace gallery {

// Four faces side by side, each width x height: normal, hover, pressed and disabled, shaded
// from a lighter top to `base` at the bottom inside a darker rim.
std::unique_ptr<Gdiplus::Bitmap> TradeFaces(COLORREF base, int width, int height);
// Eight marks of size x size: clear normal, hover, pressed, ticked normal, hover, pressed,
// clear disabled, ticked disabled.
std::unique_ptr<Gdiplus::Bitmap> CheckMarks(int size);
// A small dark triangle pointing down on a light square.
std::unique_ptr<Gdiplus::Bitmap> DropArrow(int size);

}  // namespace gallery
