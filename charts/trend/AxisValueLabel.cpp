#include "charts/trend/AxisValueLabel.h"

#include <cmath>
#include <cstdlib>
#include <string>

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
    if (!::PtInRect(&area, point)) return false;

    m_lastPoint = point;
    const std::wstring text = FormatPrice(value, decimals);
    const HGDIOBJ oldFont = ::SelectObject(target, m_font);
    const int oldMode = ::SetBkMode(target, TRANSPARENT);
    SIZE size {};
    ::GetTextExtentPoint32W(target, text.c_str(), static_cast<int>(text.size()), &size);
    PlaceLabel(point.x, point.y, area, size);

    if (!m_drawFilter || m_drawFilter(&m_labelRect)) {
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
    if (x >= m_labelRect.left) {
        m_labelRect.left = area.left;
        m_labelRect.right = area.left + size.cx + 6;
    }
    m_labelRect.top = y - size.cy - 4;
    m_labelRect.bottom = m_labelRect.top + size.cy + 4;
    if (m_labelRect.top < area.top) {
        m_labelRect.top = y;
        m_labelRect.bottom = y + size.cy + 4;
    }
}

void CVerticalAxisValue::Erase(HDC target)
{
    if (::IsRectEmpty(&m_labelRect)) return;
    if (target && backgroundDC) {
        ::BitBlt(target, m_labelRect.left, m_labelRect.top, m_labelRect.right - m_labelRect.left,
                 m_labelRect.bottom - m_labelRect.top, backgroundDC, m_labelRect.left - backgroundOffset.x,
                 m_labelRect.top - backgroundOffset.y, SRCCOPY);
    }
    if (m_eraseCallback) m_eraseCallback(&m_labelRect);
    ::SetRectEmpty(&m_labelRect);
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
    const long long magnitude = std::llabs(static_cast<long long>(n));
    COLORREF color = 0;
    GetThemeColor(color, L"K线线条颜色" + std::to_wstring(magnitude % 9 + 1));
    return color;
}
