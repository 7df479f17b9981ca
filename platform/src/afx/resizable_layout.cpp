// Anchored children: each corner keeps its distance to a point at fixed percentages of the
// window's client size.
#include <algorithm>

#include "platform/afx/afxresizable.h"

namespace {

POINT AnchorPoint(ANCHOR anchor, const RECT& client)
{
    // The client area starts at 0,0, so right and bottom are its size. In 400 by 300, an anchor of
    // 100,50 gives the point 400,150; fractions are dropped.
    return POINT { client.right * anchor.cx / 100, client.bottom * anchor.cy / 100 };
}

RECT ChildRect(HWND child, HWND parent)
{
    RECT r;
    GetWindowRect(child, &r);
    // The rectangle is mapped as two points, from the screen to the parent's client area.
    MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

void CResizableLayout::AddAnchor(HWND hWnd, ANCHOR anchorTopLeft, ANCHOR anchorBottomRight)
{
    CWnd* owner = GetResizableWnd();
    HWND parent = owner ? owner->GetSafeHwnd() : HWND();
    if (!parent || !IsWindow(hWnd) || !IsChild(parent, hWnd)) return;
    // With one anchor for both corners the child moves but keeps its size.
    if (anchorBottomRight == NOANCHOR) anchorBottomRight = anchorTopLeft;
    RECT client;
    GetClientRect(parent, &client);
    const RECT r = ChildRect(hWnd, parent);
    const POINT tl = AnchorPoint(anchorTopLeft, client), br = AnchorPoint(anchorBottomRight, client);
    // Anchoring a child again replaces its entry, so it is never listed twice.
    RemoveAnchor(hWnd);
    // Margins are signed distances from the anchor points. In a client 400 wide, a right edge at
    // 390 anchored at 100 percent stores -10; at width 600 ArrangeLayout puts it at 590.
    m_anchors.push_back({ hWnd, anchorTopLeft, anchorBottomRight, SIZE { r.left - tl.x, r.top - tl.y },
                          SIZE { r.right - br.x, r.bottom - br.y } });
}

void CResizableLayout::AddAnchor(UINT nID, ANCHOR anchorTopLeft, ANCHOR anchorBottomRight)
{
    CWnd* owner = GetResizableWnd();
    if (!owner || !owner->GetSafeHwnd()) return;
    // An id with no control gives a null handle, which the other overload ignores.
    AddAnchor(::GetDlgItem(owner->GetSafeHwnd(), static_cast<int>(nID)), anchorTopLeft, anchorBottomRight);
}

BOOL CResizableLayout::RemoveAnchor(HWND hWnd)
{
    return std::erase_if(m_anchors, [&](const Anchored& a) { return a.hwnd == hWnd; }) ? TRUE : FALSE;
}

void CResizableLayout::RemoveAllAnchors() { m_anchors.clear(); }

void CResizableLayout::ArrangeLayout() const
{
    CWnd* owner = GetResizableWnd();
    HWND parent = owner ? owner->GetSafeHwnd() : HWND();
    if (!parent) return;
    RECT client;
    GetClientRect(parent, &client);
    // Moves are collected and carried out together at the end; the count is only a starting size.
    HDWP moves = BeginDeferWindowPos(static_cast<int>(m_anchors.size()));
    for (const Anchored& a : m_anchors) {
        // A control destroyed since it was anchored is passed over.
        if (!IsWindow(a.hwnd) || GetParent(a.hwnd) != parent) continue;
        const POINT tl = AnchorPoint(a.topLeft, client), br = AnchorPoint(a.bottomRight, client);
        const RECT want { tl.x + a.marginTopLeft.cx, tl.y + a.marginTopLeft.cy, br.x + a.marginBottomRight.cx,
                          br.y + a.marginBottomRight.cy };
        // Children already in place are left out, which spares them a needless move.
        if (ChildRect(a.hwnd, parent) == want) continue;
        // The returned handle can differ from the one passed in, so it must be kept. When the
        // window gets so small that the edges cross, the size becomes 0 instead of negative.
        moves = DeferWindowPos(moves, a.hwnd, HWND(), want.left, want.top, std::max(0, static_cast<int>(want.right - want.left)),
                               std::max(0, static_cast<int>(want.bottom - want.top)), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    EndDeferWindowPos(moves);
}

void CResizableLayout::ClipChildren(CDC* pDC, BOOL bUndo) const
{
    CWnd* owner = GetResizableWnd();
    HWND parent = owner ? owner->GetSafeHwnd() : HWND();
    if (!pDC || !pDC->GetSafeHdc() || !parent) return;
    // Undoing removes the clip region altogether, not just the exclusions made below.
    if (bUndo) {
        ::SelectClipRgn(pDC->GetSafeHdc(), HRGN());
        return;
    }
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Every visible child is cut out, anchored or not; the area of a hidden one must still be
        // painted by the parent.
        if (!IsWindowVisible(child)) continue;
        const RECT r = ChildRect(child, parent);
        ::ExcludeClipRect(pDC->GetSafeHdc(), r.left, r.top, r.right, r.bottom);
    }
}
