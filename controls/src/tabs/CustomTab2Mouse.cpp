// The tab strip's mouse handling.
#include "common/ControlWindow.h"
#include "controls/CustomTab2.h"

namespace {

constexpr DWORD HoverMs = 10;

POINT OnScreen(HWND hwnd, POINT point)
{
    ::ClientToScreen(hwnd, &point);
    return point;
}

}  // namespace

void CCustomTab2::OnLButtonDown(UINT, CPoint point)
{
    if (m_arrowsShown && ::PtInRect(&m_arrowArea, point)) {
        if (::PtInRect(&m_prevArrow, point)) {
            ChangeBeginTabSheet(0);
        } else if (::PtInRect(&m_nextArrow, point)) {
            ChangeBeginTabSheet(1);
        }
        return;
    }
    if (m_showAdd && InAddButton(point)) {
        const POINT at = OnScreen(m_hWnd, point);
        NMCTADDSHEET record {};
        record.x = at.x;
        record.y = at.y;
        Notify(CTN_ADDSHEET, &record, sizeof(record));
        return;
    }
    // The expand button acts on release.
    if (ExpandHit(point) >= 0) {
        Default();
        return;
    }
    const int hit = HitSheet(point, false);
    if (hit < 0) {
        Default();
        return;
    }
    m_pressed = true;
    if (hit != m_active) SetActiveTabSheet(hit);
    // The parent may have changed the sheets while it was told.
    if (!IsValid(hit) || ::PtInRect(&m_sheets[hit].expandRect, point)) return;
    ::SetCapture(m_hWnd);
    if (m_moveEnabled) {
        m_dragging = true;
        m_dragSource = hit;
    }
    if (m_selContext && m_selFun) m_selFun(m_selContext, m_active);
    ReDraw(FALSE);
}

void CCustomTab2::OnLButtonUp(UINT, CPoint point)
{
    if (!(m_arrowsShown && ::PtInRect(&m_arrowArea, point))) {
        const int expand = ExpandHit(point);
        if (expand >= 0) {
            const POINT at = OnScreen(m_hWnd, point);
            NMCTEXBTNCLICK record {};
            record.x = at.x;
            record.y = at.y;
            record.index = expand;
            if (Notify(CTN_EXBTNCLICK, &record, sizeof(record))) return;
        }
    }
    if (m_pressed) {
        m_pressed = false;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        if (m_moveEnabled && m_dragging) {
            CheckMoveTabSheet(point);
            m_dragging = false;
            const int source = m_dragSource;
            const int target = m_dragTarget;
            const int moved = MoveTabSheet(source, target);
            if (moved != -1) {
                m_active = moved;
                Relayout();
                NMCTSHEETMOVE record {};
                record.source = source;
                record.target = target;
                Notify(CTN_SHEETMOVE, &record, sizeof(record));
            }
        }
        m_dragging = false;
        m_dragSource = m_dragTarget = -1;
        ReDraw(FALSE);
    }
    Default();
}

void CCustomTab2::OnRButtonDown(UINT, CPoint point)
{
    const POINT at = OnScreen(m_hWnd, point);
    NMCTSHEETRBUTTONCLICK record {};
    record.index = HitSheet(point, true);
    record.x = at.x;
    record.y = at.y;
    Notify(CTN_SHEETRBUTTONCLICK, &record, sizeof(record));
}

void CCustomTab2::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_tracking) m_tracking = zrctrls::TrackLeave(m_hWnd, HoverMs);
    if (m_pressed && m_dragging) {
        const int along = m_vertical ? point.y : point.x;
        if (along < (m_vertical ? m_sheetArea.top : m_sheetArea.left))
            ChangeBeginTabSheet(0);
        else if (along > (m_vertical ? m_sheetArea.bottom : m_sheetArea.right))
            ChangeBeginTabSheet(1);
        CheckMoveTabSheet(point);
    } else {
        int hover = ::PtInRect(&m_sheetArea, point) ? HoverSheet(point) : -1;
        if (hover == m_active) hover = -1;  // the active sheet never shows as hovered
        if (hover != m_hover) {
            m_hover = hover;
            ReDraw(FALSE);
        }
    }
    const POINT at = OnScreen(m_hWnd, point);
    NMCTMOUSEMOVE record {};
    record.flags = static_cast<std::int32_t>(nFlags);
    record.x = at.x;
    record.y = at.y;
    Notify(CTN_MOUSEMOVE, &record, sizeof(record));
    Default();
}

void CCustomTab2::OnMouseHover(UINT, CPoint)
{
    m_tracking = false;
}

void CCustomTab2::OnMouseLeave()
{
    m_tracking = false;
    if (m_hover == -1) return;
    m_hover = -1;
    ReDraw(FALSE);
}
