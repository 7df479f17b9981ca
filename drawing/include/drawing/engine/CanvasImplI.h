// The drawing backend of a canvas: an off-screen 32-bit ARGB image the size of a chart's drawing
// area and the chart's transform. Every point given is a canvas point (y up), converted to the
// image with the transform's Cvs2Scs; the styles arrive resolved. The slot order is fixed.
#pragma once

#include <memory>
#include <string>

#include "platform/wintypes.h"
#include "sdk/component/CoordTransI.h"
#include "sdk/core/Handle.h"

namespace Gdiplus {
class Pen;
class SolidBrush;
class Font;
class Bitmap;
struct SizeF;
}  // namespace Gdiplus

namespace Veko::LineKit {

using PenHandle = std::shared_ptr<Gdiplus::Pen>;
using BrushHandle = std::shared_ptr<Gdiplus::SolidBrush>;
using FontHandle = std::shared_ptr<Gdiplus::Font>;
using ImageHandle = std::shared_ptr<Gdiplus::Bitmap>;

class CanvasImplI {
public:
    virtual void Clear(DWORD argb) = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual void GetSize(int& width, int& height) = 0;
    virtual Utility::Handle<CoordTransI> GetCoordTrans() = 0;
    virtual void MeasureText(Gdiplus::SizeF& size, const FontHandle& font, const std::wstring& text) = 0;
    virtual void SetCoordTrans(Utility::Handle<CoordTransI> transform) = 0;
    // `style`: bits 0-7 the extension mode, bit 8 an arrow at p1, bit 9 one at p2.
    virtual void DrawLine(const PenHandle& pen, const gePoint& p1, const gePoint& p2, int style) = 0;
    virtual void DrawRay(const PenHandle& pen, const gePoint& point, double angle) = 0;
    virtual void DrawArc(const PenHandle& pen, const gePoint& centre, double rx, double ry, double start,
                         double sweep) = 0;
    virtual void DrawCircle(const PenHandle& pen, const gePoint& centre, double radius) = 0;
    virtual void DrawEllipse(const PenHandle& pen, const gePoint& centre, double rx, double ry) = 0;
    virtual void DrawRect(const PenHandle& pen, const gePoint& p1, const gePoint& p2) = 0;
    virtual void DrawText(const BrushHandle& brush, const FontHandle& font, const std::wstring& text,
                          const gePoint& point) = 0;
    virtual void DrawLabelText(const BrushHandle& brush, const FontHandle& font, const std::wstring& text,
                               const gePoint& point) = 0;
    virtual void DrawAngleText(const BrushHandle& brush, const FontHandle& font, const std::wstring& text,
                               const gePoint& point, int raw) = 0;
    virtual void DrawPolygon(const PenHandle& pen, const gePoint* points, int count) = 0;
    virtual void DrawPLine(const PenHandle& pen, const gePoint* points, int count) = 0;
    virtual void FillRect(const BrushHandle& brush, const gePoint& p1, const gePoint& p2) = 0;
    virtual void FillPolygon(const BrushHandle& brush, const gePoint* points, int count) = 0;
    virtual void FillEllipse(const BrushHandle& brush, const gePoint& centre, double rx, double ry) = 0;
    virtual void FillPie(const BrushHandle& brush, const gePoint& centre, double rx, double ry, double start,
                         double sweep) = 0;
    // Lays the image over the DC with its alpha, its top-left corner at (x, y).
    virtual void PaintTo(HDC dc, int x, int y) = 0;
    virtual void DrawAnchor(const PenHandle& pen, const gePoint& point, double radius) = 0;
    virtual void DrawImage(const gePoint& point, const ImageHandle& image) = 0;
    virtual ~CanvasImplI() = default;
};

}  // namespace Veko::LineKit
