// What the option strategy view's two graphs share: the graph's place in its host (the CRect),
// the memory bitmap that lives between paints and is made anew only when the size changes, the
// layout of grid and plot, the price and value read-outs, the number format of the price-format
// instrument, the cross-hair state and the host's size, paint and mouse-move messages.
//
// Distances S(d) are scaled by the DPI factor of their direction and truncated; positions that
// come out of floating-point expressions are truncated at the end. UI thread only.
#pragma once

#include <functional>
#include <string>

#include "options/strategy/engine/EArray.h"
#include "platform/afx/afxwin.h"
#include "sdk/quote/STKPTR.h"

namespace zrfunc::stgy {

class CStrategyGraph : public CRect {
public:
    static constexpr UINT SizeMessage = 5;
    static constexpr UINT PaintMessage = 15;
    static constexpr UINT MouseMoveMessage = 512;
    // A size of 65535 in either direction stands for this.
    static constexpr int SmallestSide = 19;

    CStrategyGraph(CWnd* owner, float initialLargest, int initialMargin);
    virtual ~CStrategyGraph();
    CStrategyGraph(const CStrategyGraph&) = delete;
    CStrategyGraph& operator=(const CStrategyGraph&) = delete;

    void SetStock(const Veko::STKPTR& stock);
    int GetPlotWidth() const;
    int HandleMessage(UINT message, WPARAM first, LPARAM second);
    // Grid, labels, axes and curve into the bitmap; the host fills the ground first.
    virtual void Draw() = 0;
    // The ground, Draw and the copy to the target.
    void Repaint();
    void FillGround();
    void CopyToTarget() const;
    // A price or profit as the graph shows it, in the price-format instrument's decimals.
    std::wstring FormatNumber(double value) const;

    float currentPrice { 0 };
    // The host's paint DC while it paints; none outside it.
    HDC targetDC {};
    HDC memoryDC {};
    RECT bitmapRect {};
    EArray<float> prices;
    EArray<float> profits;
    EArray<POINT> points;
    bool crosshairShown { false };
    int lastX { -1 };
    int lastY { -1 };
    bool repaintNeeded { false };
    int currentX { -1 };

protected:
    struct Layout {
        int w, h, m, R, H, yb, yt, y0, W, C, x0;
    };
    Layout GetLayout() const;
    // The price at a bitmap x and the value at a y, as the labels and the cross-hair read them.
    double PriceAt(int x) const;
    double ValueAt(int y) const;
    bool InPlotBox(int x, int y) const;
    // The width of the margin's widest label in the memory DC's own font.
    int LabelMargin(int extra) const;
    int CurrentPriceX() const;
    SIZE TextSize(const std::wstring& text) const;
    void PutText(const std::wstring& text, RECT box, UINT align, COLORREF colour) const;
    // A read-out box of the text centred on x between top and bottom: ground, frame, text.
    void PriceBox(const std::wstring& text, int x, int top, int bottom) const;
    void Line(int x1, int y1, int x2, int y2) const;
    // The current price's line from y `from` up to `to`, with its x worked out anew, while
    // there are samples and a price.
    void DrawCurrentPriceLine(int from, int to);
    // The polygons between the points and the line at y `line`, each closed at a point on the
    // line and filled with the brush `brushOf` gives for that point's index.
    void FillToLine(int line, const std::function<HBRUSH(int)>& brushOf) const;
    // A theme tool selected into the memory DC while it lives; a missing tool leaves the DC.
    class Selected {
    public:
        Selected(HDC dc, platform::AnyGdiObject tool) : m_dc(dc), m_tool(tool)
        {
            if (m_tool.value) m_old = ::SelectObject(m_dc, m_tool);
        }
        ~Selected()
        {
            if (m_tool.value) ::SelectObject(m_dc, m_old);
        }
        Selected(const Selected&) = delete;
        Selected& operator=(const Selected&) = delete;

    private:
        HDC m_dc;
        platform::AnyGdiObject m_tool;
        platform::AnyGdiObject m_old {};
    };
    void XorLine(int x1, int y1, int x2, int y2, HPEN pen) const;

    // The label column and band as the last paint drew them, so that a cross-hair move can wipe
    // its read-outs by a copy instead of drawing every label again; forgotten with the scale.
    void KeepLabels();
    bool RestoreLabels() const;
    void ForgetLabels() { m_labelsKept = false; }

    virtual void BuildPoints() = 0;
    virtual void DrawCrosshair(bool erasePrevious, int x, int y) = 0;
    virtual bool CrosshairAllowed() const { return true; }

    CWnd* m_owner;
    float m_largest;
    float m_lowest { 0.0f };
    float m_highest { 100.0f };
    float m_valueStep { 50.0f };
    float m_priceStep { 5.0f };
    int m_margin;
    Veko::STKPTR m_stock;

private:
    void Resize(int x, int y, int width, int height);
    void MouseMove(int x, int y);
    void ReleaseBitmap();

    RECT LabelColumn() const;
    RECT LabelBand() const;

    HBITMAP m_bitmap {};
    platform::AnyGdiObject m_oldBitmap {};
    HDC m_labelsDC {};
    HBITMAP m_labelsBitmap {};
    platform::AnyGdiObject m_oldLabelsBitmap {};
    bool m_labelsKept { false };
};

// S(d) across and down.
int GraphSX(int d);
int GraphSY(int d);

}  // namespace zrfunc::stgy
