/*
 * Gives scripts and drawings a surface to draw on by style name. Each call looks its pen, brush,
 * font or image up in the manager and hands the result to the implementation object, which does
 * the painting. Pens, brushes and fonts each have a remembered name that an empty argument falls
 * back on, so the order of calls matters. Without a manager, a style or an implementation the call
 * draws nothing. Point lists from Python are first copied into vectors and then take the same
 * path.
 */
#include "drawing/engine/Canvas.h"

#include <Python.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/engine/CanvasImpl.h"
#include "drawing/geometry/LabelGeometry.h"
#include "drawing/manager/LineKitMgr.h"
#include "platform/format.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"

namespace Veko::LineKit {

namespace {

// The points of a script's list, each an object with the attributes x and y; false when the
// value is no sequence or an element is no point.
bool ListPoints(PyObject* list, std::vector<gePoint>& points)
{
    // The calling thread must hold the Python interpreter lock, as for any use of these objects.
    points.clear();
    if (!list || !PySequence_Check(list)) return false;
    // A new reference, released below; the items taken from it are borrowed and must not be
    // released.
    PyObject* const items = PySequence_Fast(list, "a list of points");
    if (!items) {
        // A pending Python exception left behind would show up in some later, unrelated call.
        PyErr_Clear();
        return false;
    }
    const Py_ssize_t count = PySequence_Fast_GET_SIZE(items);
    bool read = true;
    for (Py_ssize_t i = 0; read && i < count; ++i) {
        PyObject* const item = PySequence_Fast_GET_ITEM(items, i);
        PyObject* const x = PyObject_GetAttrString(item, "x");
        // y is not asked for once x has failed, as Python code should not be entered with an
        // exception pending.
        PyObject* const y = x ? PyObject_GetAttrString(item, "y") : nullptr;
        // PyFloat_AsDouble returns -1 both for an error and for a real -1, so the error indicator
        // decides below, not the value.
        const double px = x ? PyFloat_AsDouble(x) : -1, py = y ? PyFloat_AsDouble(y) : -1;
        read = x && y && !PyErr_Occurred();
        if (read) points.emplace_back(px, py);
        Py_XDECREF(x);
        Py_XDECREF(y);
    }
    Py_DECREF(items);
    if (!read) PyErr_Clear();
    // On false the points before the bad element are still in the vector, so callers must test the
    // result before using it.
    return read;
}

LineKitMgr* Styles()
{
    // Can be null, so each use tests it; drawing then stops for want of a style.
    return LineKitMgr::PeekInstance();
}

}  // namespace

Canvas::Canvas(int width, int height) : m_impl(std::make_shared<CanvasImpl>())
{
    m_impl->SetSize(width, height);
}

// Shares the given implementation. Null is accepted: the size reads as zero and drawing does
// nothing.
Canvas::Canvas(std::shared_ptr<CanvasImplI> impl) : m_impl(std::move(impl)) {}

unsigned Canvas::GetWidth()
{
    int width = 0, height = 0;
    if (m_impl) m_impl->GetSize(width, height);
    // CanvasImpl holds its size at zero or above, so the cast does not turn a negative number into
    // a huge one.
    return static_cast<unsigned>(width);
}

unsigned Canvas::GetHeigh()
{
    int width = 0, height = 0;
    if (m_impl) m_impl->GetSize(width, height);
    return static_cast<unsigned>(height);
}

PenHandle Canvas::CurrentPen(const std::wstring& name)
{
    // The name is kept even when the lookup finds nothing. After a line with pen "A", a rectangle
    // with an empty name is drawn with "A" too; the brush and font versions behave alike.
    if (!name.empty()) m_pen = name;
    return Styles() ? Styles()->GetPen(m_pen) : nullptr;
}

BrushHandle Canvas::CurrentBrush(const std::wstring& name)
{
    if (!name.empty()) m_brush = name;
    return Styles() ? Styles()->GetBrush(m_brush) : nullptr;
}

FontHandle Canvas::CurrentFont(const std::wstring& name)
{
    if (!name.empty()) m_font = name;
    return Styles() ? Styles()->GetFont(m_font) : nullptr;
}

BrushHandle Canvas::TextBrush(const std::wstring& name) const
{
    if (!Styles()) return nullptr;
    // A horizontal line's price label takes the colour of its line.
    const std::size_t text = name.find(L".Text");
    if (name.find(L"水平线_") != std::wstring::npos && text != std::wstring::npos) {
        std::wstring lineName = name;
        // Replaces the five characters of ".Text" and keeps the rest: "水平线_1.Text" becomes
        // "水平线_1.Line". When no such pen exists, the brush of the original name is used after all.
        lineName.replace(text, 5, L".Line");
        if (const PenHandle pen = Styles()->GetPen(lineName)) {
            Gdiplus::Color color(0xFF000000);
            // A pen made from anything but a solid colour has no single colour to give; the text
            // is then black.
            if (pen->GetColor(&color) != Gdiplus::Ok) color = Gdiplus::Color(0xFF000000);
            return std::make_shared<Gdiplus::SolidBrush>(color);
        }
    }
    return Styles()->GetBrush(name);
}

void Canvas::DrawLine(const gePoint& p1, const gePoint& p2, int style, const std::wstring& pen)
{
    const PenHandle resolved = CurrentPen(pen);
    if (m_impl && resolved) m_impl->DrawLine(resolved, p1, p2, style);
}

void Canvas::DrawRay(const gePoint& point, double angle, const std::wstring& pen)
{
    const PenHandle resolved = CurrentPen(pen);
    if (m_impl && resolved) m_impl->DrawRay(resolved, point, angle);
}

void Canvas::DrawHeroLine(const gePoint& point, const std::wstring& pen)
{
    // Only the point's y counts: the line runs over the whole width of the canvas. DrawVertLine
    // does the same with x over the height.
    DrawLine({ 0, point.y }, { double(GetWidth()), point.y }, 0, pen);
}

void Canvas::DrawVertLine(const gePoint& point, const std::wstring& pen)
{
    DrawLine({ point.x, 0 }, { point.x, double(GetHeigh()) }, 0, pen);
}

void Canvas::DrawArc(const gePoint& centre, double rx, double ry, double start, double sweep, const std::wstring& pen)
{
    const PenHandle resolved = CurrentPen(pen);
    if (m_impl && resolved) m_impl->DrawArc(resolved, centre, rx, ry, start, sweep);
}

void Canvas::DrawCircle(const gePoint& centre, double radius, const std::wstring& pen)
{
    const PenHandle resolved = CurrentPen(pen);
    if (m_impl && resolved) m_impl->DrawCircle(resolved, centre, radius);
}

void Canvas::DrawEllipse(const gePoint& centre, double rx, double ry, const std::wstring& pen)
{
    const PenHandle resolved = CurrentPen(pen);
    if (m_impl && resolved) m_impl->DrawEllipse(resolved, centre, rx, ry);
}

void Canvas::DrawRect(const gePoint& p1, const gePoint& p2, const std::wstring& pen)
{
    const PenHandle resolved = CurrentPen(pen);
    if (m_impl && resolved) m_impl->DrawRect(resolved, p1, p2);
}

void Canvas::DrawText(const std::wstring& text, const gePoint& point, const std::wstring& font)
{
    const FontHandle resolved = CurrentFont(font);
    // One name stands for both the font and the text's colour, so the manager must know it as both
    // or no text appears.
    const BrushHandle brush = TextBrush(font);
    if (m_impl && resolved && brush) m_impl->DrawText(brush, resolved, text, point);
}

void Canvas::DrawLabelText(const std::wstring& text, const gePoint& point, const std::wstring& font)
{
    const FontHandle resolved = CurrentFont(font);
    // Asked of the manager directly, so that the label's name does not become the remembered brush
    // of later fills, and without the price label's special colour.
    const BrushHandle brush = Styles() ? Styles()->GetBrush(font) : nullptr;
    if (m_impl && resolved && brush) m_impl->DrawLabelText(brush, resolved, text, point);
}

void Canvas::DrawAngleText(const std::wstring& text, const gePoint& point, const std::wstring& font, int raw)
{
    const FontHandle resolved = CurrentFont(font);
    const BrushHandle brush = Styles() ? Styles()->GetBrush(font) : nullptr;
    if (m_impl && resolved && brush) m_impl->DrawAngleText(brush, resolved, text, point, raw);
}

void Canvas::DrawNumber(double value, unsigned char decimals, const gePoint& point, const std::wstring& font)
{
    // Any number of digits: 1e300 alone needs more than 300.
    const int places = std::min<int>(decimals, MaxNumberDecimals);
    // The star takes the precision from places: 3.14159 with two places is drawn as 3.14.
    DrawText(platform::FormatW(L"%.*f", places, value), point, font);
}

void Canvas::FillRect(const gePoint& p1, const gePoint& p2, const std::wstring& brush)
{
    const BrushHandle resolved = CurrentBrush(brush);
    if (m_impl && resolved) m_impl->FillRect(resolved, p1, p2);
}

void Canvas::FillEllipse(const gePoint& centre, double rx, double ry, const std::wstring& brush)
{
    const BrushHandle resolved = CurrentBrush(brush);
    if (m_impl && resolved) m_impl->FillEllipse(resolved, centre, rx, ry);
}

void Canvas::FillPie(const gePoint& centre, double rx, double ry, double start, double sweep,
                     const std::wstring& brush)
{
    const BrushHandle resolved = CurrentBrush(brush);
    if (m_impl && resolved) m_impl->FillPie(resolved, centre, rx, ry, start, sweep);
}

void Canvas::DrawPLine(const gePoint* points, int count, const std::wstring& pen)
{
    const PenHandle resolved = CurrentPen(pen);
    // The pen's name is remembered even when the count is zero and nothing is drawn.
    if (m_impl && resolved && count > 0) m_impl->DrawPLine(resolved, points, count);
}

void Canvas::DrawPolygon(const gePoint* points, int count, const std::wstring& pen)
{
    const PenHandle resolved = CurrentPen(pen);
    if (m_impl && resolved && count > 0) m_impl->DrawPolygon(resolved, points, count);
}

void Canvas::FillPolygon(const gePoint* points, int count, const std::wstring& brush)
{
    const BrushHandle resolved = CurrentBrush(brush);
    if (m_impl && resolved && count > 0) m_impl->FillPolygon(resolved, points, count);
}

void Canvas::DrawPLine(PyObject* points, const std::wstring& pen)
{
    std::vector<gePoint> read;
    // A list with one bad element draws nothing at all rather than a part of the figure, and its
    // pen name is not remembered.
    if (ListPoints(points, read) && !read.empty()) DrawPLine(read.data(), static_cast<int>(read.size()), pen);
}

void Canvas::PyDrawPolygon(PyObject* points, const std::wstring& pen)
{
    std::vector<gePoint> read;
    if (ListPoints(points, read) && !read.empty()) DrawPolygon(read.data(), static_cast<int>(read.size()), pen);
}

void Canvas::PyFillPolygon(PyObject* points, const std::wstring& brush)
{
    std::vector<gePoint> read;
    if (ListPoints(points, read) && !read.empty()) FillPolygon(read.data(), static_cast<int>(read.size()), brush);
}

void Canvas::DrawAnchor(const gePoint& point, const std::wstring& pen)
{
    const PenHandle resolved = CurrentPen(pen);
    if (m_impl && resolved) m_impl->DrawAnchor(resolved, point, AnchorRadius);
}

void Canvas::DrawLabel(const gePoint& p1, const gePoint& p2, const std::wstring& text, const std::wstring& font,
                       const std::wstring& pen, const std::wstring& brush, int shape)
{
    // The text's place follows from both points, so the label draws with both or not at all.
    if (!std::isfinite(p1.x) || !std::isfinite(p1.y) || !std::isfinite(p2.x) || !std::isfinite(p2.y)) return;
    std::vector<gePoint> outline;
    gePoint origin;
    // Yields the outline and the place of the text together, both depending on the font; an empty
    // outline has count zero and is skipped by the two calls below.
    LabelOutline(p1, p2, text, shape, Styles() ? Styles()->GetFont(font) : nullptr, outline, origin);
    // Fill, outline, text, in this order: each is painted over the one before, so filling later
    // would cover the text.
    FillPolygon(outline.data(), static_cast<int>(outline.size()), brush);
    DrawPolygon(outline.data(), static_cast<int>(outline.size()), pen);
    DrawLabelText(text, origin, font);
}

void Canvas::DrawImage(const gePoint& point, const std::wstring& image)
{
    // Images have no remembered name; each call must give its own.
    const ImageHandle resolved = Styles() ? Styles()->GetImage(image) : nullptr;
    if (m_impl && resolved) m_impl->DrawImage(point, resolved);
}

int Canvas::GetDPILen(int length)
{
    // The horizontal scale is used whatever direction the length is meant for.
    return ScaleX(length);
}

}  // namespace Veko::LineKit
