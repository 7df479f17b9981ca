// The canvas of a chart view as drawing implementations and scripts see it. Points are canvas
// points (y up). The last text argument of an operation names a pen (outlines), brush (fills) or
// font (texts) of the drawing manager's style tables: a non-empty name becomes the canvas's
// current one of that kind, an empty name takes the current one, and a name the tables lack
// falls back to "default". The list forms take a Python list of points (the caller holds the
// interpreter's lock). The slot order is fixed.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/CoordTransI.h"

namespace Veko::LineKit {

class CanvasImplI;

class CanvasI {
public:
    virtual std::shared_ptr<CanvasImplI> GetImpl() = 0;
    virtual unsigned GetWidth() = 0;
    virtual unsigned GetHeigh() = 0;
    virtual void DrawLine(const gePoint& p1, const gePoint& p2, int style, const std::wstring& pen) = 0;
    virtual void DrawRay(const gePoint& point, double angle, const std::wstring& pen) = 0;
    virtual void DrawHeroLine(const gePoint& point, const std::wstring& pen) = 0;
    virtual void DrawVertLine(const gePoint& point, const std::wstring& pen) = 0;
    virtual void DrawArc(const gePoint& centre, double rx, double ry, double start, double sweep,
                         const std::wstring& pen) = 0;
    virtual void DrawCircle(const gePoint& centre, double radius, const std::wstring& pen) = 0;
    virtual void DrawEllipse(const gePoint& centre, double rx, double ry, const std::wstring& pen) = 0;
    virtual void DrawRect(const gePoint& p1, const gePoint& p2, const std::wstring& pen) = 0;
    virtual void DrawText(const std::wstring& text, const gePoint& point, const std::wstring& font) = 0;
    virtual void DrawLabelText(const std::wstring& text, const gePoint& point, const std::wstring& font) = 0;
    virtual void DrawAngleText(const std::wstring& text, const gePoint& point, const std::wstring& font, int raw) = 0;
    virtual void DrawNumber(double value, unsigned char decimals, const gePoint& point, const std::wstring& font) = 0;
    virtual void FillRect(const gePoint& p1, const gePoint& p2, const std::wstring& brush) = 0;
    virtual void FillEllipse(const gePoint& centre, double rx, double ry, const std::wstring& brush) = 0;
    virtual void FillPie(const gePoint& centre, double rx, double ry, double start, double sweep,
                         const std::wstring& brush) = 0;
    virtual void DrawPLine(const gePoint* points, int count, const std::wstring& pen) = 0;
    virtual void DrawPolygon(const gePoint* points, int count, const std::wstring& pen) = 0;
    virtual void FillPolygon(const gePoint* points, int count, const std::wstring& brush) = 0;
    virtual void DrawPLine(PyObject* points, const std::wstring& pen) = 0;
    virtual void PyDrawPolygon(PyObject* points, const std::wstring& pen) = 0;
    virtual void PyFillPolygon(PyObject* points, const std::wstring& brush) = 0;
    virtual void DrawAnchor(const gePoint& point, const std::wstring& pen) = 0;
    virtual void DrawLabel(const gePoint& p1, const gePoint& p2, const std::wstring& text, const std::wstring& font,
                           const std::wstring& pen, const std::wstring& brush, int shape) = 0;
    virtual void DrawImage(const gePoint& point, const std::wstring& image) = 0;
    virtual int GetDPILen(int length) = 0;
    virtual ~CanvasI() = default;
};

}  // namespace Veko::LineKit
