/*
 * Paints with GDI+ into a 32-bit bitmap with alpha, which PaintTo then lays over a device context.
 * Callers give canvas coordinates; m_transform turns them into image coordinates, and a figure is
 * dropped whole when a point is not finite or lies beyond DrawableLimit, except that line segments
 * are clipped to it. A non-null m_graphics is the mark of a usable bitmap, so SetSize must have
 * succeeded and a transform must be set before anything appears. Radii are image pixels and do not
 * pass through the transform.
 */
#include "drawing/engine/CanvasImpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/geometry/Geometry.h"
#include "drawing/geometry/LabelGeometry.h"
#include "platform/gdiplus.h"

namespace Veko::LineKit {

namespace {

constexpr double Degrees = 180.0 / 3.14159265358979323846;
// The ray's construction point lies this far from its start; the line then runs on.
constexpr double RayLength = 100.0;
// A line style packs two things: the low byte is the extension mode and the two bits above it ask
// for arrowheads, so 0x300 plus a mode gives an extended line with both arrows.
constexpr int ExtensionMask = 0xFF;
constexpr int ArrowAtStart = 0x100;
constexpr int ArrowAtEnd = 0x200;

bool IsFinite(const gePoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool WithinLimit(double v)
{
    return std::isfinite(v) && std::fabs(v) <= DrawableLimit;
}

// The part of the segment inside the square of DrawableLimit (Liang-Barsky); false when none is.
bool ClipToLimit(gePoint& a, gePoint& b)
{
    // t0 and t1 bound the part kept, as fractions of the way from a to b. With limit L, a at (0,
    // 0) and b at (4L, 0), the right side gives t = L / 4L = 0.25, so t1 drops to 0.25 and b
    // becomes (L, 0).
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { a.x + DrawableLimit, DrawableLimit - a.x, a.y + DrawableLimit, DrawableLimit - a.y };
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is either wholly outside or not limited by
        // it, and dividing by zero is avoided.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this side and can only raise t0; a positive
        // one means it leaves and can only lower t1.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both new ends are measured from the old start, which the next line overwrites.
    const gePoint from = a;
    a = { from.x + t0 * dx, from.y + t0 * dy };
    b = { from.x + t1 * dx, from.y + t1 * dy };
    return true;
}

std::vector<Gdiplus::PointF> AsPoints(const std::vector<float>& xy)
{
    std::vector<Gdiplus::PointF> points(xy.size() / 2);
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = { xy[2 * i], xy[2 * i + 1] };
    return points;
}

// A sweep beyond a full turn draws the whole ellipse, as GDI+ does.
float SweepDegrees(double sweep)
{
    // GDI+ counts positive sweeps clockwise, so the sign is turned: a sweep of π/2 becomes -90
    // degrees.
    return static_cast<float>(std::clamp(-sweep * Degrees, -360.0, 360.0));
}

}  // namespace

CanvasImpl::CanvasImpl() = default;

CanvasImpl::~CanvasImpl() = default;

Gdiplus::Bitmap* CanvasImpl::GetImage() const
{
    // Borrowed: the next SetSize destroys the bitmap. Null when the last SetSize gave no usable
    // one.
    return m_graphics ? m_image.get() : nullptr;
}

void CanvasImpl::Clear(DWORD argb)
{
    if (m_graphics) m_graphics->Clear(Gdiplus::Color(argb));
}

void CanvasImpl::SetSize(int width, int height)
{
    // The graphics object draws into the bitmap, so it has to go first.
    m_graphics.reset();
    m_image.reset();
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    auto image = std::make_unique<Gdiplus::Bitmap>(m_width, m_height, PixelFormat32bppARGB);
    // On failure, as for a width or height of zero, the size is still kept for GetSize but all
    // drawing is skipped.
    if (image->GetLastStatus() != Gdiplus::Ok) return;
    m_image = std::move(image);
    m_graphics = std::make_unique<Gdiplus::Graphics>(m_image.get());
    m_graphics->SetSmoothingMode(Gdiplus::SmoothingModeDefault);
    // Zero is fully transparent, so that PaintTo leaves untouched places as they were.
    Clear(0);
}

void CanvasImpl::GetSize(int& width, int& height)
{
    width = m_width;
    height = m_height;
}

void CanvasImpl::MeasureText(Gdiplus::SizeF& size, const FontHandle& font, const std::wstring& text)
{
    MeasureLabelText(font, text, size.Width, size.Height);
}

bool CanvasImpl::ToImage(const gePoint& canvasPoint, gePoint& imagePoint) const
{
    if (!m_transform || !IsFinite(canvasPoint)) return false;
    // The result is tested as well, since a transform can turn finite input into infinity or NaN.
    m_transform->Cvs2Scs(canvasPoint, imagePoint);
    return IsFinite(imagePoint);
}

bool CanvasImpl::ToImagePoints(const gePoint* points, int count, std::vector<float>& xy) const
{
    if (!m_graphics || !points || count <= 0) return false;
    xy.resize(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        gePoint p;
        // One unusable point refuses the whole list; xy may then be partly filled and must not be
        // used.
        if (!ToImage(points[i], p) || !WithinLimit(p.x) || !WithinLimit(p.y)) return false;
        // x goes to the even places and y to the odd ones, the order AsPoints reads them in.
        xy[2 * i] = static_cast<float>(p.x);
        xy[2 * i + 1] = static_cast<float>(p.y);
    }
    return true;
}

bool CanvasImpl::EllipseBox(const gePoint& centre, double rx, double ry, double box[4]) const
{
    gePoint c;
    if (!m_graphics || !ToImage(centre, c) || !WithinLimit(c.x) || !WithinLimit(c.y)) return false;
    if (!WithinLimit(rx) || !WithinLimit(ry)) return false;
    // Left, top, width, height: centre (100, 50) with radii 20 and 10 gives 80, 40, 40, 20.
    box[0] = c.x - rx;
    box[1] = c.y - ry;
    box[2] = 2 * rx;
    box[3] = 2 * ry;
    return true;
}

void CanvasImpl::StrokeSegment(const Gdiplus::Pen& pen, const gePoint& from, const gePoint& to)
{
    m_graphics->DrawLine(&pen, static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(to.x),
                         static_cast<float>(to.y));
}

void CanvasImpl::DrawSegment(const Gdiplus::Pen& pen, const gePoint& from, const gePoint& to)
{
    gePoint a, b;
    // Relies on the caller having tested m_graphics. Clipping keeps the visible part of a line
    // whose other end is far away, where the other figures would be dropped.
    if (!ToImage(from, a) || !ToImage(to, b) || !ClipToLimit(a, b)) return;
    StrokeSegment(pen, a, b);
}

void CanvasImpl::DrawLine(const PenHandle& pen, const gePoint& p1, const gePoint& p2, int style)
{
    if (!pen || !m_graphics || !IsFinite(p1) || !IsFinite(p2)) return;
    const int mode = style & ExtensionMask;
    gePoint start = p1, end = p2;
    // Any other mode leaves the ends as given.
    if (mode >= SegmentExtendStart && mode <= SegmentExtendBoth) {
        const geSegment segment { p1, p2 };
        std::vector<gePoint> crossings;
        // The crossings are sought with the canvas rectangle in canvas coordinates, before the
        // transform. Without any, the given ends stay.
        LineRectCrossings(segment, { { 0, 0 }, double(m_width), double(m_height) }, crossings);
        // Extended both ways, the line simply runs from one crossing to the other; their order
        // does not matter.
        if (mode == SegmentExtendBoth && crossings.size() == 2) {
            start = crossings[0];
            end = crossings[1];
        } else if (mode != SegmentExtendBoth || crossings.size() == 1) {
            for (const gePoint& crossing : crossings) {
                // Each crossing moves the end on its own side, if the mode extends that side. On a
                // canvas 200 wide, (50, 10) to (60, 10) with SegmentExtendEnd ignores the crossing
                // at x = 0, behind the start, and takes x = 200 as its end.
                const int where = ClassifyOnSegment(segment, crossing);
                if (where == BehindStart && mode != SegmentExtendEnd) start = crossing;
                if (where == AheadOfStart && mode != SegmentExtendStart) end = crossing;
            }
        }
    }
    DrawSegment(*pen, start, end);
    // Drawn at the given ends, never at the extended ones.
    const double angle = Angle(p1, p2);
    // Two wings leave the tip at 15 degrees (TwoPi / 24) either side of the direction, which must
    // point from the tip back along the line.
    const auto arrow = [&](const gePoint& tip, double direction) {
        DrawSegment(*pen, tip, GetPointByPal(tip, direction + TwoPi / 24, ArrowWingLength));
        DrawSegment(*pen, tip, GetPointByPal(tip, direction - TwoPi / 24, ArrowWingLength));
    };
    if (style & ArrowAtStart) arrow(p1, angle);
    // The half turn makes the direction at p2 point back towards p1.
    if (style & ArrowAtEnd) arrow(p2, angle + TwoPi / 2);
}

void CanvasImpl::DrawRay(const PenHandle& pen, const gePoint& point, double angle)
{
    // The second point only gives the direction; extending past it while the start stays put makes
    // the ray.
    DrawLine(pen, point, GetPointByPal(point, angle, RayLength), SegmentExtendEnd);
}

void CanvasImpl::DrawArc(const PenHandle& pen, const gePoint& centre, double rx, double ry, double start,
                         double sweep)
{
    double box[4];
    if (!pen || !std::isfinite(start) || !std::isfinite(sweep) || !EllipseBox(centre, rx, ry, box)) return;
    // The start is cut to less than a turn before it becomes a float, which would lose precision
    // on a large angle: 900 degrees becomes 180.
    m_graphics->DrawArc(pen.get(), float(box[0]), float(box[1]), float(box[2]), float(box[3]),
                        static_cast<float>(std::fmod(start * Degrees, 360.0)), SweepDegrees(sweep));
}

void CanvasImpl::DrawCircle(const PenHandle& pen, const gePoint& centre, double radius)
{
    DrawEllipse(pen, centre, radius, radius);
}

void CanvasImpl::DrawEllipse(const PenHandle& pen, const gePoint& centre, double rx, double ry)
{
    double box[4];
    if (!pen || !EllipseBox(centre, rx, ry, box)) return;
    m_graphics->DrawEllipse(pen.get(), float(box[0]), float(box[1]), float(box[2]), float(box[3]));
}

void CanvasImpl::DrawRect(const PenHandle& pen, const gePoint& p1, const gePoint& p2)
{
    std::vector<float> xy;
    const gePoint corners[2] = { p1, p2 };
    if (!pen || !ToImagePoints(corners, 2, xy)) return;
    // GDI+ draws no rectangle of negative size, so the corners may come in any order: (30, 40) and
    // (10, 15) give left 10, top 15, width 20, height 25.
    m_graphics->DrawRectangle(pen.get(), std::min(xy[0], xy[2]), std::min(xy[1], xy[3]), std::fabs(xy[2] - xy[0]),
                              std::fabs(xy[3] - xy[1]));
}

void CanvasImpl::FillRect(const BrushHandle& brush, const gePoint& p1, const gePoint& p2)
{
    std::vector<float> xy;
    const gePoint corners[2] = { p1, p2 };
    if (!brush || !ToImagePoints(corners, 2, xy)) return;
    m_graphics->FillRectangle(brush.get(), std::min(xy[0], xy[2]), std::min(xy[1], xy[3]), std::fabs(xy[2] - xy[0]),
                              std::fabs(xy[3] - xy[1]));
}

void CanvasImpl::DrawText(const BrushHandle& brush, const FontHandle& font, const std::wstring& text,
                          const gePoint& point)
{
    gePoint at;
    if (!brush || !font || !m_graphics || !ToImage(point, at) || !WithinLimit(at.x) || !WithinLimit(at.y)) return;
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    m_graphics->DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(),
                           Gdiplus::PointF(float(at.x), float(at.y)), &format, brush.get());
}

void CanvasImpl::DrawLabelText(const BrushHandle& brush, const FontHandle& font, const std::wstring& text,
                               const gePoint& point)
{
    gePoint at;
    if (!brush || !font || !m_graphics || !ToImage(point, at) || !WithinLimit(at.x) || !WithinLimit(at.y)) return;
    Gdiplus::GraphicsPath path;
    // The letters are filled as a path, not drawn as a string, so their edges follow the smoothing
    // mode set below.
    const Gdiplus::FontFamily family(font->Family().c_str());
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    path.AddString(text.c_str(), static_cast<INT>(text.size()), &family, font->GetStyle(), font->GetSize(),
                   Gdiplus::PointF(float(at.x), float(at.y)), &format);
    const Gdiplus::SmoothingMode previous = m_graphics->GetSmoothingMode();
    m_graphics->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    m_graphics->FillPath(brush.get(), &path);
    // Put back so that lines drawn afterwards keep their usual look.
    m_graphics->SetSmoothingMode(previous);
}

void CanvasImpl::DrawAngleText(const BrushHandle& brush, const FontHandle& font, const std::wstring& text,
                               const gePoint& point, int raw)
{
    // Only raw zero adds the words and the degree sign: "30" becomes "基线角度30°".
    DrawText(brush, font, raw == 0 ? L"基线角度" + text + L"°" : text, point);
}

void CanvasImpl::DrawPolygon(const PenHandle& pen, const gePoint* points, int count)
{
    std::vector<float> xy;
    if (!pen || !ToImagePoints(points, count, xy)) return;
    // The temporary vector lives until the call has returned, so its data pointer stays valid for
    // it.
    m_graphics->DrawPolygon(pen.get(), AsPoints(xy).data(), count);
}

void CanvasImpl::DrawPLine(const PenHandle& pen, const gePoint* points, int count)
{
    std::vector<float> xy;
    // A line through points needs at least two; a single one draws nothing.
    if (!pen || count < 2 || !ToImagePoints(points, count, xy)) return;
    m_graphics->DrawLines(pen.get(), AsPoints(xy).data(), count);
}

void CanvasImpl::FillPolygon(const BrushHandle& brush, const gePoint* points, int count)
{
    std::vector<float> xy;
    if (!brush || !ToImagePoints(points, count, xy)) return;
    // Alternate: the even-odd rule.
    m_graphics->FillPolygon(brush.get(), AsPoints(xy).data(), count);
}

void CanvasImpl::FillEllipse(const BrushHandle& brush, const gePoint& centre, double rx, double ry)
{
    double box[4];
    if (!brush || !EllipseBox(centre, rx, ry, box)) return;
    m_graphics->FillEllipse(brush.get(), float(box[0]), float(box[1]), float(box[2]), float(box[3]));
}

void CanvasImpl::FillPie(const BrushHandle& brush, const gePoint& centre, double rx, double ry, double start,
                         double sweep)
{
    double box[4];
    if (!brush || !std::isfinite(start) || !std::isfinite(sweep) || !EllipseBox(centre, rx, ry, box)) return;
    m_graphics->FillPie(brush.get(), float(box[0]), float(box[1]), float(box[2]), float(box[3]),
                        static_cast<float>(std::fmod(start * Degrees, 360.0)), SweepDegrees(sweep));
}

void CanvasImpl::PaintTo(HDC dc, int x, int y)
{
    if (!m_graphics) return;
    Gdiplus::Graphics target(dc);
    // Source and target have the same size, so nothing is scaled, and the alpha blends the
    // drawings over what the device context already shows.
    target.DrawImage(m_image.get(), Gdiplus::Rect(x, y, m_width, m_height), 0, 0, m_width, m_height,
                     Gdiplus::UnitPixel);
}

void CanvasImpl::DrawAnchor(const PenHandle& pen, const gePoint& point, double radius)
{
    // Being in pixels, the radius keeps anchors equally large whatever the transform does.
    DrawEllipse(pen, point, radius, radius);
}

void CanvasImpl::DrawImage(const gePoint& point, const ImageHandle& image)
{
    gePoint at;
    if (!image || !m_graphics || !ToImage(point, at) || !WithinLimit(at.x) || !WithinLimit(at.y)) return;
    // Without a size GDI+ uses the picture's physical one, so a picture whose resolution differs
    // from the bitmap's is scaled.
    m_graphics->DrawImage(image.get(), float(at.x), float(at.y));
}

}  // namespace Veko::LineKit
