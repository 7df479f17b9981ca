// CanvasImpl: the drawing backend of a canvas, a 32-bit ARGB image with its graphics object and
// the chart's transform. Points arrive as canvas points and go through the transform's Cvs2Scs;
// without a transform nothing is drawn. A primitive with a coordinate, size or angle that is not
// finite draws nothing, and so does a shape that reaches further than DrawableLimit pixels from
// the image; a straight segment that does is cut at that distance, keeping its direction.
//
// User-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "drawing/engine/CanvasImplI.h"

namespace Gdiplus {
class Graphics;
}

namespace Veko::LineKit {

// Beyond this many pixels from the image's origin nothing is drawn.
inline constexpr double DrawableLimit = 1e6;
// The arrow heads' wings, in canvas pixels, at π/12 either side of the line.
inline constexpr double ArrowWingLength = 12.0;
inline constexpr double AnchorRadius = 5.0;

class CanvasImpl : public CanvasImplI {
public:
    CanvasImpl();
    ~CanvasImpl() override;

    void Clear(DWORD argb) override;
    void SetSize(int width, int height) override;
    void GetSize(int& width, int& height) override;
    Utility::Handle<CoordTransI> GetCoordTrans() override { return m_transform; }
    void MeasureText(Gdiplus::SizeF& size, const FontHandle& font, const std::wstring& text) override;
    void SetCoordTrans(Utility::Handle<CoordTransI> transform) override { m_transform = std::move(transform); }
    void DrawLine(const PenHandle& pen, const gePoint& p1, const gePoint& p2, int style) override;
    void DrawRay(const PenHandle& pen, const gePoint& point, double angle) override;
    void DrawArc(const PenHandle& pen, const gePoint& centre, double rx, double ry, double start, double sweep) override;
    void DrawCircle(const PenHandle& pen, const gePoint& centre, double radius) override;
    void DrawEllipse(const PenHandle& pen, const gePoint& centre, double rx, double ry) override;
    void DrawRect(const PenHandle& pen, const gePoint& p1, const gePoint& p2) override;
    void DrawText(const BrushHandle& brush, const FontHandle& font, const std::wstring& text,
                  const gePoint& point) override;
    void DrawLabelText(const BrushHandle& brush, const FontHandle& font, const std::wstring& text,
                       const gePoint& point) override;
    void DrawAngleText(const BrushHandle& brush, const FontHandle& font, const std::wstring& text, const gePoint& point,
                       int raw) override;
    void DrawPolygon(const PenHandle& pen, const gePoint* points, int count) override;
    void DrawPLine(const PenHandle& pen, const gePoint* points, int count) override;
    void FillRect(const BrushHandle& brush, const gePoint& p1, const gePoint& p2) override;
    void FillPolygon(const BrushHandle& brush, const gePoint* points, int count) override;
    void FillEllipse(const BrushHandle& brush, const gePoint& centre, double rx, double ry) override;
    void FillPie(const BrushHandle& brush, const gePoint& centre, double rx, double ry, double start,
                 double sweep) override;
    void PaintTo(HDC dc, int x, int y) override;
    void DrawAnchor(const PenHandle& pen, const gePoint& point, double radius) override;
    void DrawImage(const gePoint& point, const ImageHandle& image) override;

    // The image as drawn; null for a canvas of no pixels.
    Gdiplus::Bitmap* GetImage() const;

protected:
    // Every straight segment of DrawLine reaches the image here, in image pixels.
    virtual void StrokeSegment(const Gdiplus::Pen& pen, const gePoint& from, const gePoint& to);

private:
    // The point in image pixels; false without a transform or when it is not finite or too far.
    bool ToImage(const gePoint& canvasPoint, gePoint& imagePoint) const;
    void DrawSegment(const Gdiplus::Pen& pen, const gePoint& from, const gePoint& to);
    // The box of an ellipse about the centre; false when it cannot be drawn.
    bool EllipseBox(const gePoint& centre, double rx, double ry, double box[4]) const;
    bool ToImagePoints(const gePoint* points, int count, std::vector<float>& xy) const;

    int m_width { 0 };
    int m_height { 0 };
    std::unique_ptr<Gdiplus::Bitmap> m_image;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;
    Utility::Handle<CoordTransI> m_transform;
};

}  // namespace Veko::LineKit
