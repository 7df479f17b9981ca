// Canvas: the canvas of a chart view as drawings and scripts use it. It resolves style names
// through the drawing manager's tables (a name found neither itself nor as "default" draws
// nothing) and hands the styles and points on to its backend. A non-empty name becomes the
// canvas's current name of its kind (pen for outlines, brush for fills, font for texts); the text
// operations take their brush by the name argument itself, the label its font, the image its
// image.
//
// User-interface thread only; the list forms with the interpreter's lock held.
#pragma once

#include <memory>
#include <string>

#include "drawing/engine/CanvasI.h"
#include "drawing/engine/CanvasImplI.h"

namespace Veko::LineKit {

class Canvas : public CanvasI {
public:
    // A new image of that size, cleared to transparent.
    Canvas(int width, int height);
    explicit Canvas(std::shared_ptr<CanvasImplI> impl);

    std::shared_ptr<CanvasImplI> GetImpl() override { return m_impl; }
    unsigned GetWidth() override;
    unsigned GetHeigh() override;
    void DrawLine(const gePoint& p1, const gePoint& p2, int style, const std::wstring& pen) override;
    void DrawRay(const gePoint& point, double angle, const std::wstring& pen) override;
    void DrawHeroLine(const gePoint& point, const std::wstring& pen) override;
    void DrawVertLine(const gePoint& point, const std::wstring& pen) override;
    void DrawArc(const gePoint& centre, double rx, double ry, double start, double sweep,
                 const std::wstring& pen) override;
    void DrawCircle(const gePoint& centre, double radius, const std::wstring& pen) override;
    void DrawEllipse(const gePoint& centre, double rx, double ry, const std::wstring& pen) override;
    void DrawRect(const gePoint& p1, const gePoint& p2, const std::wstring& pen) override;
    void DrawText(const std::wstring& text, const gePoint& point, const std::wstring& font) override;
    void DrawLabelText(const std::wstring& text, const gePoint& point, const std::wstring& font) override;
    void DrawAngleText(const std::wstring& text, const gePoint& point, const std::wstring& font, int raw) override;
    void DrawNumber(double value, unsigned char decimals, const gePoint& point, const std::wstring& font) override;
    void FillRect(const gePoint& p1, const gePoint& p2, const std::wstring& brush) override;
    void FillEllipse(const gePoint& centre, double rx, double ry, const std::wstring& brush) override;
    void FillPie(const gePoint& centre, double rx, double ry, double start, double sweep,
                 const std::wstring& brush) override;
    void DrawPLine(const gePoint* points, int count, const std::wstring& pen) override;
    void DrawPolygon(const gePoint* points, int count, const std::wstring& pen) override;
    void FillPolygon(const gePoint* points, int count, const std::wstring& brush) override;
    void DrawPLine(PyObject* points, const std::wstring& pen) override;
    void PyDrawPolygon(PyObject* points, const std::wstring& pen) override;
    void PyFillPolygon(PyObject* points, const std::wstring& brush) override;
    void DrawAnchor(const gePoint& point, const std::wstring& pen) override;
    void DrawLabel(const gePoint& p1, const gePoint& p2, const std::wstring& text, const std::wstring& font,
                   const std::wstring& pen, const std::wstring& brush, int shape) override;
    void DrawImage(const gePoint& point, const std::wstring& image) override;
    int GetDPILen(int length) override;

    // At most this many decimals in DrawNumber.
    static constexpr int MaxNumberDecimals = 15;

private:
    // The style of the name rule: the current name of its kind after a non-empty one replaced it.
    PenHandle CurrentPen(const std::wstring& name);
    BrushHandle CurrentBrush(const std::wstring& name);
    FontHandle CurrentFont(const std::wstring& name);
    // The text brush of DrawText: by the name, or the colour of the horizontal line's pen.
    BrushHandle TextBrush(const std::wstring& name) const;

    std::shared_ptr<CanvasImplI> m_impl;
    std::wstring m_pen { L"default" };
    std::wstring m_brush { L"default" };
    std::wstring m_font { L"default" };
};

}  // namespace Veko::LineKit
