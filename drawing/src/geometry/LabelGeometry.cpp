/*
 * Builds the outline of a text label and the point where its text starts. LabelOutline measures
 * the text, adds a margin, asks LabelPlacement on which side of the anchor the box should stand,
 * and then lists the corners relative to p2. The outline starts with p1 and p2, so the box and its
 * pointer form one closed shape.
 */
#include "drawing/geometry/LabelGeometry.h"

#include <cmath>

#include "platform/gdiplus.h"

namespace Veko::LineKit {

// Measures the glyph shapes through a path, which needs no device context. Without a font both
// sizes are 0.
void MeasureLabelText(const FontHandle& font, const std::wstring& text, float& width, float& height)
{
    width = height = 0;
    if (!font) return;
    Gdiplus::GraphicsPath path;
    const Gdiplus::FontFamily family(font->Family().c_str());
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    path.AddString(text.c_str(), static_cast<INT>(text.size()), &family, font->GetStyle(), font->GetSize(),
                   Gdiplus::PointF(0, 0), &format);
    Gdiplus::RectF bounds;
    path.GetBounds(&bounds);
    width = bounds.Width;
    height = bounds.Height;
}

// Chooses one of the box positions in LabelOutline from the offset p2 - p1. The tests overlap, so
// their order matters. With half sizes 40 and 16, (50,10) gives 0, (30,5) gives 1, (30,-20) gives
// 2, (-30,-5) gives 3, (-50,5) gives 4 and (0,20) gives 7.
int LabelPlacement(double x, double y, int halfWidth, int halfHeight)
{
    if (x > halfWidth && y > 0) return 0;
    if (x > 0 && y < halfHeight) return y <= -halfHeight ? 2 : 1;
    if (std::fabs(x) < halfWidth && y < 0) return 3;
    if (x < 0 && y != halfHeight) return y < halfHeight ? 4 : (std::fabs(y) < halfHeight ? 5 : 6);
    if (std::fabs(x) >= halfWidth) return 0;
    return y > 0 ? 7 : 0;
}

void LabelOutline(const gePoint& p1, const gePoint& p2, const std::wstring& text, int kind, const FontHandle& font,
                  std::vector<gePoint>& outline, gePoint& textOrigin)
{
    outline.clear();
    // The outline is left empty here and textOrigin keeps its former value, so callers have to
    // look at the outline first.
    if (!font || kind < 0 || kind > 2) return;
    float w = 0, h = 0;
    MeasureLabelText(font, text, w, h);
    const int textWidth = static_cast<int>(w), textHeight = static_cast<int>(h);
    // A text of 60 by 12 gives W = 80, H = 28 and Z = 68, and below that b = 8 and z2 = 34. In
    // case 0 the box then spans p2 to p2 + (80,28).
    const double W = textWidth + 20, H = textHeight + 16, Z = W - 12;
    const double b = (textHeight + 4) / 2;
    const gePoint inset { 8, -8 };
    // This kind is a plain box standing on p1, with no pointer; p2 is not used.
    if (kind == LabelOnPoint) {
        outline = { p1, p1 + gePoint(W, 0), p1 + gePoint(W, -H), p1 + gePoint(0, -H) };
        textOrigin = p1 + inset;
        return;
    }
    // Integer division drops the half, so Z = 67 gives 33 and the corners stay on whole offsets
    // from p2.
    const double z2 = static_cast<int>(Z) / 2;
    std::vector<gePoint> further;
    gePoint corner;
    switch (LabelPlacement(p2.x - p1.x, p2.y - p1.y, static_cast<int>(W) / 2, static_cast<int>(H) / 2)) {
    case 0:
        further = { { 0, H }, { W, H }, { W, 0 }, { 12, 0 } };
        corner = { 0, H };
        break;
    case 1:
        further = { { 0, b }, { W, b }, { W, b - H }, { 0, b - H }, { 0, 2 * b - H } };
        corner = { 0, b };
        break;
    case 2:
        further = { { Z, 0 }, { Z, -H }, { Z - W, -H }, { Z - W, 0 } };
        corner = { Z - W, 0 };
        break;
    case 3:
        further = { { z2, 0 }, { z2, -H }, { z2 - W, -H }, { z2 - W, 0 }, { 2 * z2 - W, 0 } };
        corner = { z2 - W, 0 };
        break;
    case 4:
        further = { { 0, 12 - H }, { -W, 12 - H }, { -W, 12 }, { 0, 12 } };
        corner = { -W, 12 };
        break;
    case 5:
        further = { { 0, -b }, { -W, -b }, { -W, H - b }, { 0, H - b }, { 0, H - 2 * b } };
        corner = { -W, H - b };
        break;
    case 6:
        further = { { 12 - W, 0 }, { 12 - W, H }, { 12, H }, { 12, 0 } };
        corner = { 12 - W, H };
        break;
    default:
        further = { { -z2, 0 }, { -z2, H }, { W - z2, H }, { W - z2, 0 }, { W - 2 * z2, 0 } };
        corner = { -z2, H };
        break;
    }
    outline = { p1, p2 };
    for (const gePoint& offset : further) outline.push_back(p2 + offset);
    // corner is the box corner with the smallest x and largest y, and inset moves the text 8 units
    // inwards from both sides.
    textOrigin = p2 + corner + inset;
}

}  // namespace Veko::LineKit
