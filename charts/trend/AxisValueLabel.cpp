/*
 * Places, paints and erases a value label at the edge of a chart area, and picks colours for
 * prices and lines. Draw takes the point, places the label's rectangle, asks the filter, works out
 * a cover from the axis labels and paints cover, box and text. Both rectangles stay in the object,
 * so a later Erase knows which pixels to restore before it empties them.
 */
#include "charts/trend/AxisValueLabel.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "charts/common/DrawHelpers.h"
#include "charts/common/InstrumentTests.h"
#include "charts/common/PriceFormat.h"
#include "charts/component/UIPropertyMgr.h"
#include "platform/winuser.h"
#include "sdk/ui/ThemeValues.h"

CVerticalAxisValue::CVerticalAxisValue(HWND window, const HFONT& font, const HBRUSH& fillBrush,
                                       const HBRUSH& frameBrush)
    : m_window(window), m_font(font), m_fillBrush(fillBrush), m_frameBrush(frameBrush)
{
}

POINT CVerticalAxisValue::CurrentPoint() const
{
    if (followMode != 1) return fixedPoint;
    POINT point {};
    ::GetCursorPos(&point);
    ::ScreenToClient(m_window, &point);
    return point;
}

bool CVerticalAxisValue::Draw(HDC target, const RECT& area)
{
    if (!m_font || !enabled || !target || !std::isfinite(value)) return false;
    const POINT point = CurrentPoint();
    // PtInRect leaves out the right and bottom edges, so a point on area.right draws nothing.
    // Returning here keeps the previous rectangles, which Erase still needs.
    if (!::PtInRect(&area, point)) return false;

    m_lastPoint = point;
    const std::wstring text = FormatPrice(value, decimals);
    const HGDIOBJ oldFont = ::SelectObject(target, m_font);
    const int oldMode = ::SetBkMode(target, TRANSPARENT);
    SIZE size {};
    ::GetTextExtentPoint32W(target, text.c_str(), static_cast<int>(text.size()), &size);
    PlaceLabel(point.x, point.y, area, size);

    ::SetRectEmpty(&m_coverRect);
    if (!m_drawFilter || m_drawFilter(&m_labelRect)) {
        // The cover is filled first, so that the label's own fill, frame and text lie on top.
        m_coverRect = CoverOfAxisLabels(area);
        if (!::EqualRect(&m_coverRect, &m_labelRect)) ::FillRect(target, &m_coverRect, m_fillBrush);
        if (!::IsRectEmpty(&m_labelRect)) {
            ::FillRect(target, &m_labelRect, m_fillBrush);
            ::FrameRect(target, &m_labelRect, m_frameBrush);
        }
        ::SetTextColor(target, GetUIPropertyMgr()->colors.text);
        RECT textRect = m_labelRect;
        ::DrawTextW(target, text.c_str(), static_cast<int>(text.size()), &textRect,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    ::SelectObject(target, oldFont);
    ::SetBkMode(target, oldMode);
    m_drawnArea = area;
    return true;
}

void CVerticalAxisValue::PlaceLabel(int x, int y, const RECT& area, SIZE size)
{
    m_labelRect.left = area.right - size.cx - 6;
    m_labelRect.right = area.right;
    // With area 0 to 500 and text 40 wide the box spans 454 to 500; a point at 454 or beyond moves
    // it to 0 to 46.
    if (x >= m_labelRect.left) {
        m_labelRect.left = area.left;
        m_labelRect.right = area.left + size.cx + 6;
    }
    m_labelRect.top = y - size.cy - 4;
    m_labelRect.bottom = m_labelRect.top + size.cy + 4;
    // The box normally ends at the point: y 100 and text height 12 give 84 to 100. At y 10 it
    // would start at -6, so under an area top of 0 it hangs below, 10 to 26.
    if (m_labelRect.top < area.top) {
        m_labelRect.top = y;
        m_labelRect.bottom = y + size.cy + 4;
    }
}

RECT CVerticalAxisValue::CoverOfAxisLabels(const RECT& area) const
{
    if (axisLabels.empty()) return m_labelRect;
    // The boxes where `area` stands.
    std::vector<RECT> boxes = axisLabels;
    for (RECT& box : boxes) ::OffsetRect(&box, area.left - axisLabelArea.left, area.top - axisLabelArea.top);
    return CoverOfLabel(m_labelRect, boxes);
}

RECT CVerticalAxisValue::CoverRect() const
{
    // A label filtered out, or one whose kind hides no axis label, covers its own rectangle.
    RECT cover = m_coverRect;
    ::UnionRect(&cover, &cover, &m_labelRect);
    return cover;
}

void CVerticalAxisValue::Erase(HDC target)
{
    if (::IsRectEmpty(&m_labelRect)) return;
    RECT cover = CoverRect();
    // The offset turns target coordinates into background ones: cover.left 120 with offset 100
    // reads from column 20.
    if (target && backgroundDC) {
        ::BitBlt(target, cover.left, cover.top, cover.right - cover.left, cover.bottom - cover.top, backgroundDC,
                 cover.left - backgroundOffset.x, cover.top - backgroundOffset.y, SRCCOPY);
    }
    if (m_eraseCallback) m_eraseCallback(&cover);
    ::SetRectEmpty(&m_labelRect);
    ::SetRectEmpty(&m_coverRect);
}

void CHorizontalAxisValue::GetLabelPoint(POINT* point) const
{
    if (point) *point = CurrentPoint();
}

COLORREF PriceColor(int price, int reference)
{
    ValidateValueInPlace(&price);
    ValidateValueInPlace(&reference);
    const ChartColors& colors = GetUIPropertyMgr()->colors;
    if (price == reference || price == 0) return colors.priceFlat;
    return price > reference ? colors.priceUp : colors.priceDown;
}

COLORREF LineColorOfIndex(int n)
{
    // Widened first, because the magnitude of the smallest int does not fit an int. The names
    // cycle through 1 to 9: 0 gives 1, 8 gives 9, and 9 or -9 gives 1 again.
    const long long magnitude = std::llabs(static_cast<long long>(n));
    COLORREF color = 0;
    GetThemeColor(color, L"K线线条颜色" + std::to_wstring(magnitude % 9 + 1));
    return color;
}
