// The floating value label that follows the cursor on a chart's value axis (the trend chart's
// price label, the K-line window's labels), the time label built on it, and the trend chart's
// two colour rules. User-interface thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/quote/VirDate.h"

class CVerticalAxisValue {
public:
    using EraseCallback = std::function<void(RECT*)>;
    using DrawFilter = std::function<bool(RECT*)>;

    // `font` and the brushes are read at each draw, so that a theme reload reaches the label.
    CVerticalAxisValue(HWND window, const HFONT& font, const HBRUSH& fillBrush, const HBRUSH& frameBrush);
    virtual ~CVerticalAxisValue() = default;

    // Draws the value at the cursor (follow mode 1) or the fixed point inside `area` on
    // `target`. False, drawing nothing, without a font, when disabled, for a NaN value or a
    // point outside the area.
    virtual bool Draw(HDC target, const RECT& area);
    // Sets the label rectangle for text of `size` at (x, y): left of the point's y, at the
    // area's right edge, or at its left edge when the point is within the label's width of the
    // right edge; below the point when there is no room above it.
    virtual void PlaceLabel(int x, int y, const RECT& area, SIZE size);

    // Copies the picture under the label back from the background DC onto `target`, tells the
    // erase callback, and forgets the label. Nothing when no label is shown.
    void Erase(HDC target);
    // Each keeps a copy; an empty function clears it.
    void SetEraseCallback(const EraseCallback& callback) { m_eraseCallback = callback; }
    void SetDrawFilter(const DrawFilter& filter) { m_drawFilter = filter; }

    const RECT& LabelRect() const { return m_labelRect; }
    // The label and the axis labels it hid: what Erase gives back.
    RECT CoverRect() const;
    const RECT& DrawnArea() const { return m_drawnArea; }
    POINT LastPoint() const { return m_lastPoint; }

    POINT fixedPoint { -1, -1 };
    HDC backgroundDC {};
    // Where the background picture lies relative to the drawing target.
    POINT backgroundOffset { 0, 0 };
    // Digits after the point; held to 0..10 when written.
    int decimals { 0 };
    double value { 0 };
    bool enabled { true };
    // 1: the label follows the cursor; otherwise it stands at the fixed point.
    int followMode { 1 };
    // The boxes of the axis's own labels, in the coordinates in which the area they stand by is
    // `axisLabelArea`: an axis label the label would cut is hidden whole under the fill.
    std::vector<RECT> axisLabels;
    RECT axisLabelArea {};

protected:
    // The cursor in the window's client coordinates, or the fixed point.
    POINT CurrentPoint() const;
    // The label grown over the axis labels it touches, for a label drawn in `area`.
    RECT CoverOfAxisLabels(const RECT& area) const;

    HWND m_window;
    RECT m_labelRect {};
    RECT m_coverRect {};
    RECT m_drawnArea {};
    POINT m_lastPoint { -1, -1 };
    const HFONT& m_font;
    const HBRUSH& m_fillBrush;
    const HBRUSH& m_frameBrush;

private:
    EraseCallback m_eraseCallback;
    DrawFilter m_drawFilter;
};

// The time label under the time axis: its own text in a box below the clip rectangle, starting
// at the cursor and pushed back left at the right edge. Drawn in CursorLabels.cpp.
class CHorizontalAxisValue : public CVerticalAxisValue {
public:
    using CVerticalAxisValue::CVerticalAxisValue;

    // The cursor in the window's client coordinates in follow mode 1, else the fixed point.
    void GetLabelPoint(POINT* point) const;

    void SetLabel(const std::wstring& text) { m_label = text; }
    void SetDateTime(const Veko::Utility::VirDate& time) { m_dateTime = time; }
    const std::wstring& Label() const { return m_label; }
    const Veko::Utility::VirDate& DateTime() const { return m_dateTime; }

    // False, drawing nothing, without a font, without a target, with an empty text or with the
    // cursor outside `area`.
    bool Draw(HDC target, const RECT& area) override;
    void PlaceLabel(int x, int y, const RECT& area, SIZE size) override;

    // The box's height: the chart's bottom-axis height.
    int labelHeight { 0 };

private:
    std::wstring m_label;
    Veko::Utility::VirDate m_dateTime;
};

// The theme colour of a price against a reference (both stored integers, cleaned of the
// no-value marker first): "价格平颜色" when equal or 0, "价格涨颜色" above, else "价格跌颜色".
COLORREF PriceColor(int price, int reference);
// The theme colour "K线线条颜色1" to "K线线条颜色9" of the n-th extra line, in turn (a negative
// n counts by its magnitude); 0 when the theme has none.
COLORREF LineColorOfIndex(int n);
