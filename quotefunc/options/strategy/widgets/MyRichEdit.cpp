/*
 * Keeps a scroll position counted in lines for a rich edit and mirrors it in an attached custom
 * bar. UpdateScrollBar derives range, page and position from the line count and client height, and
 * ScrollTo moves text, position and bar together for the bar's messages and the page keys.
 * InitScrollBar has to run first, because a line height of zero makes UpdateScrollBar return at
 * once.
 */
#include "options/strategy/widgets/MyRichEdit.h"

#include <algorithm>

#include "options/strategy/widgets/CoolScrollBar.h"

namespace zrfunc::stgy {

BEGIN_MESSAGE_MAP(CMyRichEdit, CRichEditCtrl)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_ERASEBKGND()
    ON_WM_RBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CMyRichEdit::InitScrollBar()
{
    SendMessage(WM_SETREDRAW, FALSE, 0);
    CoolSB_InitializeApp(m_hWnd);
    const HDC dc = ::GetDC(m_hWnd);
    SIZE size {};
    ::GetTextExtentPoint32W(dc, L"试", 1, &size);
    ::ReleaseDC(m_hWnd, dc);
    lineHeight = size.cy;
    SendMessage(WM_SETREDRAW, TRUE, 0);
    Invalidate(FALSE);
}

void CMyRichEdit::UpdateScrollBar()
{
    if (lineHeight == 0) return;
    const int lines = static_cast<int>(SendMessage(EM_GETLINECOUNT, 0, 0));
    CRect client;
    GetClientRect(&client);
    const int page = client.Height() / lineHeight;
    // The extra 1 keeps the largest position from going negative with short text: 5 lines in a
    // 20-line window give 6 visible, and 5 - 6 + 1 = 0.
    visibleLines = std::min(page, lines + 1);
    lineCount = std::max(lines, 0);
    firstVisibleLine = std::min(firstVisibleLine, lineCount - visibleLines + 1);
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = lineCount;
    info.nPage = static_cast<UINT>(std::max(page, 0));
    info.nPos = firstVisibleLine;
    CoolSB_SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

void CMyRichEdit::SetText(const std::wstring& text)
{
    SetWindowText(L"");
    SetWindowText(text.c_str());
    firstVisibleLine = 0;
    UpdateScrollBar();
}

void CMyRichEdit::OnSize(UINT, int, int)
{
    Default();
    Invalidate(TRUE);
    UpdateScrollBar();
}

void CMyRichEdit::ScrollTo(int position, int lines)
{
    if (lines != 0) LineScroll(lines);
    // With 100 lines and 20 visible, the position runs from 0 to 81.
    position = std::min(std::max(position, 0), lineCount - visibleLines + 1);
    firstVisibleLine = position;
    CoolSB_SetScrollPos(m_hWnd, SB_VERT, position, TRUE);
}

void CMyRichEdit::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    const int p = firstVisibleLine, v = visibleLines;
    switch (code) {
    case SB_LINEUP: ScrollTo(p - 1, -1); break;
    case SB_LINEDOWN: ScrollTo(p + 1, 1); break;
    case SB_PAGEUP: ScrollTo(p - v, -v); break;
    case SB_PAGEDOWN: ScrollTo(p + v, v); break;
    // The bar gives an absolute line but LineScroll wants a difference: dragging from 10 to 25
    // scrolls by 15.
    case SB_THUMBTRACK: ScrollTo(static_cast<int>(position), static_cast<int>(position) - p); break;
    case SB_TOP: ScrollTo(0, -p); break;
    case SB_BOTTOM: ScrollTo(lineCount - 1, lineCount - p); break;
    default: break;
    }
}

BOOL CMyRichEdit::PreTranslateMessage(MSG* pMsg)
{
    // The page keys are taken before the control sees them; otherwise it would scroll the text
    // itself and the bar would not follow.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
        const int step = pMsg->wParam == VK_PRIOR ? -visibleLines : visibleLines;
        ScrollTo(firstVisibleLine + step, step);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CMyRichEdit::OnEraseBkgnd(CDC*) { return TRUE; }

void CMyRichEdit::OnRButtonUp(UINT, CPoint) { Default(); }

void CMyRichEdit::OnDestroy()
{
    CoolSB_UninitializeApp(m_hWnd);
    Default();
}

}  // namespace zrfunc::stgy
