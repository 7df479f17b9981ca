/*
 * Draws a cross of one horizontal and one vertical line at the mouse or at a set point, and
 * removes it again by copying the covered pixels from a back buffer. Place computes and stores
 * both lines, and the drawing and erasing methods work from those stored lines. An old cross must
 * therefore be erased before Place runs again.
 */
#include "charts/element/CrossCursor.h"

#include "charts/element/BaseUI.h"

void CrossCursor::GetPoint(POINT* point) const
{
    if (!point) return;
    if (m_mode == 1) {
        GetCursorPos(point);
        ScreenToClient(m_hwnd, point);
    } else {
        *point = m_set;
    }
}

void CrossCursor::Show(bool shown)
{
    if (!m_enabled) return;
    const bool was = m_shown;
    m_shown = shown;
    if (m_showCallback) m_showCallback(shown, was);
}

void CrossCursor::SetMode(int mode)
{
    m_mode = mode;
    if (m_modeCallback) m_modeCallback(mode);
}

bool CrossCursor::Place(const RECT* rect)
{
    if (!m_enabled || !m_shown || !rect || !m_pen) return false;
    POINT point;
    GetPoint(&point);
    // A point outside rect keeps the last position. PtInRect counts the left and top edges as
    // inside, the right and bottom edges as outside.
    if (PtInRect(rect, point)) m_last = point;
    m_horizontal = { rect->left, m_last.y, rect->right, m_last.y };
    m_vertical = { m_last.x, rect->top, m_last.x, rect->bottom };
    m_rect = *rect;
    return true;
}

void CrossCursor::DrawLines(HDC dc, RECT vertical, RECT horizontal)
{
    // This mix mode makes a second drawing of the same line restore the pixels. Callers check
    // m_pen first, as it is dereferenced here unchecked.
    const int oldMix = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ oldPen = SelectObject(dc, *m_pen);
    MoveToEx(dc, horizontal.left, horizontal.top, nullptr);
    LineTo(dc, horizontal.right, horizontal.bottom);
    MoveToEx(dc, vertical.left, vertical.top, nullptr);
    LineTo(dc, vertical.right, vertical.bottom);
    SelectObject(dc, oldPen);
    SetROP2(dc, oldMix);
}

namespace {

RECT CrossLineToLocal(RECT line, CBaseUI* element)
{
    POINT from { line.left, line.top }, to { line.right, line.bottom };
    element->PointToLocal(&from);
    element->PointToLocal(&to);
    return { from.x, from.y, to.x, to.y };
}

}  // namespace

void CrossCursor::Update(HDC dc, const RECT* rect)
{
    if (Place(rect)) DrawLines(dc, m_vertical, m_horizontal);
}

void CrossCursor::MoveTo(HDC dc, const RECT* rect, CBaseUI* element)
{
    if (!element || !Place(rect)) return;
    DrawLines(dc, CrossLineToLocal(m_vertical, element), CrossLineToLocal(m_horizontal, element));
}

void CrossCursor::DrawOnElement(HDC dc, CBaseUI* element)
{
    if (!m_enabled || !m_shown || !m_pen || !element) return;
    // Reuses the lines from the last Place. The conversion works on copies, so Erase still finds
    // the original coordinates.
    DrawLines(dc, CrossLineToLocal(m_vertical, element), CrossLineToLocal(m_horizontal, element));
}

void CrossCursor::Erase(HDC dc)
{
    if (!PtInRect(&m_rect, m_last)) return;
    const RECT& h = m_horizontal;
    const RECT& v = m_vertical;
    // One pixel row is copied. With m_backOrigin (10, 20), a line starting at (10, 50) is read
    // from (0, 30) in the buffer.
    BitBlt(dc, h.left, h.top, h.right - h.left, 1, m_backBuffer, h.left - m_backOrigin.x, h.top - m_backOrigin.y,
           SRCCOPY);
    BitBlt(dc, v.left, v.top, 1, v.bottom - v.top, m_backBuffer, v.left - m_backOrigin.x, v.top - m_backOrigin.y,
           SRCCOPY);
    m_last = { -1, -1 };
}

void CrossCursor::Redraw(HDC dc, const RECT* rect)
{
    if (!m_enabled) return;
    // Erase comes first because Update overwrites the stored lines. For a hidden cursor only the
    // erasing happens.
    Erase(dc);
    Update(dc, rect);
}

void CrossCursor::Refresh()
{
    HDC dc = GetDC(m_hwnd);
    if (!dc) return;
    const RECT rect = m_rect;
    Redraw(dc, &rect);
    ReleaseDC(m_hwnd, dc);
}

void CrossCursor::ReleaseCallbacks()
{
    m_showCallback = nullptr;
    m_modeCallback = nullptr;
}
