// The docking container's painting, its edge drags with the guide line, and the mouse.
#include "combopanel/dock/DlgDockBar.h"
#include "combopanel/dock/HintText.h"
#include "combopanel/dock/VekoForm.h"
#include "platform/afx/afxgdi.h"

namespace vktframe {

namespace {

constexpr const wchar_t* EmptyContainerHint = L"请点击左侧“我的页面”新建页面！";

bool Vertical(int edge) { return edge == EdgeTop || edge == EdgeBottom; }

void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

HCURSOR EdgeCursor(int edge) { return ::LoadCursorW(HINSTANCE(), Vertical(edge) ? IDC_SIZENS : IDC_SIZEWE); }

}  // namespace

BOOL CDlgDockBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgDockBar::OnPaint()
{
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    PaintPanes(dc);
    ::EndPaint(m_hWnd, &paint);
}

void CDlgDockBar::PaintPanes(HDC dc)
{
    if (!m_tree.root) {
        const HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
        ::FillRect(dc, &m_client, black);
        DrawHint(dc, m_client, EmptyContainerHint, m_hintTextColour, m_hintOutlineColour);
        return;
    }
    ForEachPane(m_tree.root.get(), [&](DockNode& pane) {
        if (!pane.Has(StatePoppedOut) && pane.width != 0 && pane.height != 0) {
            const RECT r { pane.x, pane.y, pane.x + pane.width, pane.y + pane.height };
            const HBRUSH outline = ::CreateSolidBrush(m_outlineColour);
            ::FrameRect(dc, &r, outline);
            ::DeleteObject(outline);
            const auto edge = [&](int bit, const std::wstring& name, int x0, int y0, int x1, int y1) {
                if (!(pane.border & bit)) return;
                const auto found = m_tree.borderColours.find(name);
                const HPEN pen = ::CreatePen(PS_SOLID, 1, found == m_tree.borderColours.end() ? m_outlineColour : found->second);
                const HGDIOBJ old = ::SelectObject(dc, pen);
                Line(dc, x0, y0, x1, y1);
                ::SelectObject(dc, old);
                ::DeleteObject(pen);
            };
            edge(BorderRight, pane.borderRight, r.right - 1, r.top, r.right - 1, r.bottom);
            edge(BorderLeft, pane.borderLeft, r.left, r.top, r.left, r.bottom);
            edge(BorderTop, pane.borderTop, r.left, r.top, r.right, r.top);
            edge(BorderBottom, pane.borderBottom, r.left, r.bottom - 1, r.right, r.bottom - 1);
        }
        if (CVekoForm* frame = FrameOf(&pane)) frame->PaintEmpty();
    });
}

// ---- Edge drags ----

void CDlgDockBar::DrawGuideLine()
{
    if (!m_dragNode || !m_guide.GetSafeHwnd()) return;
    const DockNode& node = *m_dragNode;
    const HDC dc = ::GetDC(m_guide.GetSafeHwnd());
    if (!dc) return;
    const HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const int oldMode = ::SetROP2(dc, R2_XORPEN);
    const int at = m_dragEdge == EdgeTop ? node.y
                   : m_dragEdge == EdgeBottom ? node.y + node.height
                   : m_dragEdge == EdgeLeft  ? node.x
                                             : node.x + node.width;
    for (int offset : { -1, 0, 1 }) {
        if (Vertical(m_dragEdge))
            Line(dc, node.x, at + offset, node.x + node.width, at + offset);
        else
            Line(dc, at + offset, node.y, at + offset, node.y + node.height);
    }
    ::SetROP2(dc, oldMode);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::ReleaseDC(m_guide.GetSafeHwnd(), dc);
}

void CDlgDockBar::EndDrag()
{
    if (!m_dragging) return;
    m_dragging = false;
    m_dragNode = nullptr;
    m_dragEdge = 0;
    if (m_guide.GetSafeHwnd()) m_guide.ShowWindow(SW_HIDE);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CDlgDockBar::OnLButtonDown(UINT, CPoint point)
{
    if (DockLayoutTree::IsPointCovered(m_hWnd, point)) return;
    const LPARAM packed = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    int edge = 0;
    DockNode* const node = m_tree.HitEdge(packed, edge);
    if (node == m_tree.root.get() && node) return;
    if (node) {
        ::SetWindowPos(m_guide.GetSafeHwnd(), HWND_TOP, m_client.left, m_client.top, m_client.right - m_client.left,
                       m_client.bottom - m_client.top, SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW);
        m_dragNode = node;
        m_dragEdge = edge;
        m_dragPoint = point;
        m_dragging = true;
        DrawGuideLine();
        SetCapture();
        ::SetCursor(EdgeCursor(edge));
        return;
    }
    ActivatePane(m_tree.PaneAt(point, [&](const DockNode& pane) { return FrameOf(&pane) != nullptr; }));
    Default();
}

void CDlgDockBar::OnMouseMove(UINT flags, CPoint point)
{
    if (DockLayoutTree::IsPointCovered(m_hWnd, point) && !m_dragging) return;
    if (m_dragging) {
        if (!(flags & MK_LBUTTON)) return;
        DrawGuideLine();
        const bool moved = m_tree.DragEdge(m_dragNode, m_dragEdge, m_dragPoint, point);
        DrawGuideLine();
        if (moved) ::SetCursor(EdgeCursor(m_dragEdge));
        return;
    }
    if (::GetCapture()) return;
    int edge = 0;
    if (m_tree.HitEdge(MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)), edge))
        ::SetCursor(EdgeCursor(edge));
}

BOOL CDlgDockBar::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    // Over a split edge the shape the mouse move set stays; elsewhere the class's.
    if (window == this && hitTest == HTCLIENT) {
        POINT cursor {};
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        int edge = 0;
        if (m_dragging || m_tree.HitEdge(MAKELPARAM(static_cast<WORD>(cursor.x), static_cast<WORD>(cursor.y)), edge)) {
            ::SetCursor(EdgeCursor(m_dragging ? m_dragEdge : edge));
            return TRUE;
        }
    }
    (void)message;
    return static_cast<BOOL>(Default());
}

void CDlgDockBar::OnLButtonUp(UINT, CPoint)
{
    if (!m_dragging) {
        Default();
        return;
    }
    LayOut();
    EndDrag();
    Invalidate(TRUE);
}

LRESULT CDlgDockBar::OnParentNotify(WPARAM wParam, LPARAM lParam)
{
    const UINT event = LOWORD(static_cast<std::uintptr_t>(wParam));
    if (event == WM_LBUTTONDOWN || event == WM_MBUTTONDOWN || event == WM_RBUTTONDOWN) {
        const POINT point { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        ActivatePane(m_tree.PaneAt(point, [&](const DockNode& pane) { return FrameOf(&pane) != nullptr; }));
    }
    return Default();
}

}  // namespace vktframe
