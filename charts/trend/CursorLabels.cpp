#include "charts/trend/CursorLabels.h"

#include "charts/component/UIPropertyMgr.h"
#include "platform/winuser.h"

void CTrendVerticalAxisValue::PlaceLabel(int, int y, const RECT& area, SIZE size)
{
    m_labelRect.left = area.right;
    m_labelRect.right = area.right + sideMargin;
    if (y - size.cy - 5 < area.top) {
        m_labelRect.top = y;
        m_labelRect.bottom = y + size.cy + 4;
    } else {
        m_labelRect.top = y - size.cy - 4;
        m_labelRect.bottom = m_labelRect.top + size.cy + 5;
    }
}

void CHorizontalAxisValue::PlaceLabel(int x, int, const RECT& area, SIZE size)
{
    m_labelRect.top = area.bottom;
    m_labelRect.bottom = m_labelRect.top + labelHeight - 1;
    m_labelRect.left = x;
    m_labelRect.right = x + size.cx + 6;
    if (m_labelRect.right > area.right) {
        m_labelRect.left = area.right - size.cx - 6;
        m_labelRect.right = area.right;
    }
}

bool CHorizontalAxisValue::Draw(HDC target, const RECT& area)
{
    if (!m_font || !m_window || !target || m_label.empty()) return false;
    const POINT point = CurrentPoint();
    if (!::PtInRect(&area, point)) return false;
    m_lastPoint = point;

    const HGDIOBJ oldFont = ::SelectObject(target, m_font);
    const int oldMode = ::SetBkMode(target, TRANSPARENT);
    SIZE size {};
    ::GetTextExtentPoint32W(target, m_label.c_str(), static_cast<int>(m_label.size()), &size);
    PlaceLabel(point.x, point.y, area, size);
    if (!::IsRectEmpty(&m_labelRect)) {
        ::FillRect(target, &m_labelRect, m_fillBrush);
        ::FrameRect(target, &m_labelRect, m_frameBrush);
    }
    m_drawnArea = area;
    const COLORREF oldColor = ::SetTextColor(target, GetUIPropertyMgr()->colors.text);
    RECT textRect = m_labelRect;
    ::DrawTextW(target, m_label.c_str(), static_cast<int>(m_label.size()), &textRect,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(target, oldColor);
    ::SetBkMode(target, oldMode);
    ::SelectObject(target, oldFont);
    return true;
}
