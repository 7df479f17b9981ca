#include "controls/VkScrollBar.h"

#include <algorithm>

#include "controls/VKTCtrlConfig.h"
#include "controls/VkListCtrl.h"
#include "platform/afx/afxwin.h"
#include "platform/clock.h"
#include "platform/winmenu.h"
#include "statics/DrawHelpers.h"

namespace {

enum BarPart { BarFirstArrow, BarTrackBefore, BarThumb, BarTrackAfter, BarSecondArrow };

// The command a press on each part posts; the thumb posts none.
constexpr int PartCommands[5] = { SB_LINEUP, SB_PAGEUP, -1, SB_PAGEDOWN, SB_LINEDOWN };
// The context menu's ids 1 to 6 in order.
constexpr int MenuCommands[7] = { -1, SB_TOP, SB_BOTTOM, SB_PAGEUP, SB_PAGEDOWN, SB_LINEUP, SB_LINEDOWN };

bool SameInfo(const SCROLLINFO& a, const SCROLLINFO& b)
{
    return a.cbSize == b.cbSize && a.fMask == b.fMask && a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage &&
           a.nPos == b.nPos && a.nTrackPos == b.nTrackPos;
}

bool ContentFits(const SCROLLINFO& info)
{
    return static_cast<long long>(info.nPage) >= static_cast<long long>(info.nMax) - info.nMin;
}

int RowHeightOf(CListCtrl* list)
{
    if (auto* skinned = dynamic_cast<CVkListCtrl*>(list)) return skinned->GetRowHeight();
    CRect row;
    return list->GetItemRect(list->GetTopIndex(), &row, LVIR_BOUNDS) ? row.Height() : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVkScrollBar, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_CONTEXTMENU()
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CVkScrollBar::CVkScrollBar(CListCtrl* list, int orientation) : m_pList(list), m_nOrientation(orientation)
{
    m_info.cbSize = 0;  // all seven fields start at zero
}

CVkScrollBar::~CVkScrollBar()
{
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

BOOL CVkScrollBar::Create(CWnd* parent)
{
    const LPCWSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(HINSTANCE(), IDC_ARROW));
    return CWnd::Create(cls, L"KvsScroll", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, 0);
}

BOOL CVkScrollBar::IsVisible() const { return ContentFits(m_info) ? FALSE : TRUE; }

BOOL CVkScrollBar::SetScrollInfo(SCROLLINFO* info)
{
    if (!info || SameInfo(*info, m_info)) return FALSE;
    const BOOL wasVisible = IsVisible();
    m_info = *info;
    Relayout();
    if (m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    return IsVisible() != wasVisible ? TRUE : FALSE;
}

CVkScrollBar::Parts CVkScrollBar::Layout(int length, int thickness, const SCROLLINFO& info)
{
    Parts parts {};
    if (ContentFits(info) || length <= 0) return parts;
    if (length < 2 * thickness) {
        parts[BarFirstArrow] = length / 2;
        parts[BarSecondArrow] = length - length / 2;
        return parts;
    }
    parts[BarFirstArrow] = parts[BarSecondArrow] = thickness;
    const int track = length - 2 * thickness;
    if (length < 2 * thickness + MinThumb) {
        parts[BarTrackBefore] = track;
        return parts;
    }
    const double range = static_cast<double>(info.nMax) - info.nMin + 1;
    parts[BarTrackBefore] = static_cast<int>(track * (static_cast<double>(info.nPos) - info.nMin) / range);
    parts[BarTrackAfter] = static_cast<int>(track * (static_cast<double>(info.nMax) - info.nPos - info.nPage + 1) / range);
    parts[BarThumb] = track - parts[BarTrackBefore] - parts[BarTrackAfter];
    if (parts[BarThumb] < MinThumb) {
        parts[BarThumb] = MinThumb;
        parts[BarTrackAfter] = track - parts[BarTrackBefore] - MinThumb;
        if (parts[BarTrackAfter] < 0) {
            parts[BarTrackAfter] = 0;
            parts[BarTrackBefore] = track - MinThumb;
        }
    }
    return parts;
}

void CVkScrollBar::Relayout()
{
    m_parts = IsBar() ? Layout(Length(), CVKTCtrlConfig::m_siScrollSize, m_info) : Parts {};
}

void CVkScrollBar::OnSize(UINT, int cx, int cy)
{
    m_nWidth = cx;
    m_nHeight = cy;
    Relayout();
}

BOOL CVkScrollBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CVkScrollBar::OnPaint()
{
    CPaintDC dc(this);
    PaintBar(dc.GetSafeHdc());
}

void CVkScrollBar::PaintBar(HDC dc) const
{
    const RECT all { 0, 0, m_nWidth, m_nHeight };
    if (!IsBar()) {
        DrawBitmapStretched(dc, &all, CVKTCtrlConfig::m_shScrollCorner);
        return;
    }
    const int dir = m_nOrientation;  // 0 along x, 1 along y
    const int S = CVKTCtrlConfig::m_siScrollSize;
    const int L = Length();
    // A span along the bar as a rectangle across its whole thickness.
    auto span = [&](int from, int to) {
        return dir ? RECT { 0, from, m_nWidth, to } : RECT { from, 0, to, m_nHeight };
    };
    if (m_parts[BarFirstArrow] <= 0) {
        TileBitmap(dc, &all, CVKTCtrlConfig::m_shScroll[dir], dir);
        return;
    }
    const RECT first = span(0, std::min(S, m_parts[BarFirstArrow]));
    const RECT second = span(L - std::min(S, m_parts[BarSecondArrow]), L);
    DrawBitmapStretched(dc, &first, CVKTCtrlConfig::m_shScrollArrow[dir ? 2 : 0][0]);
    DrawBitmapStretched(dc, &second, CVKTCtrlConfig::m_shScrollArrow[dir ? 3 : 1][0]);
    const int thumbStart = m_parts[BarFirstArrow] + m_parts[BarTrackBefore];
    const int thumbEnd = thumbStart + m_parts[BarThumb];
    const RECT before = span(S, thumbStart);
    const RECT after = span(thumbEnd, L - S);
    TileBitmap(dc, &before, CVKTCtrlConfig::m_shScroll[dir], dir);
    TileBitmap(dc, &after, CVKTCtrlConfig::m_shScroll[dir], dir);
    if (m_parts[BarThumb] <= 0) return;
    const RECT thumb = span(thumbStart, thumbEnd);
    TileBitmap(dc, &thumb, CVKTCtrlConfig::m_shScrollBarMid[dir][0], dir);
    SIZE cap;
    if (GetBitmapSize(CVKTCtrlConfig::m_shScrollBarLeft[dir][0], &cap)) {
        const RECT head = span(thumbStart, thumbStart + (dir ? cap.cy : cap.cx));
        DrawBitmapStretched(dc, &head, CVKTCtrlConfig::m_shScrollBarLeft[dir][0]);
    }
    if (GetBitmapSize(CVKTCtrlConfig::m_shScrollBarRight[dir][0], &cap)) {
        const RECT tail = span(thumbEnd - (dir ? cap.cy : cap.cx), thumbEnd);
        DrawBitmapStretched(dc, &tail, CVKTCtrlConfig::m_shScrollBarRight[dir][0]);
    }
    SIZE grip;
    if (m_parts[BarThumb] > 15 && GetBitmapSize(CVKTCtrlConfig::m_shScrollGripe[dir][0], &grip)) {
        const int along = dir ? grip.cy : grip.cx;
        const int across = dir ? grip.cx : grip.cy;
        const int at = thumbStart + (m_parts[BarThumb] - along) / 2;
        const int side = ((dir ? m_nWidth : m_nHeight) - across) / 2;
        const RECT mark = dir ? RECT { side, at, side + across, at + along } : RECT { at, side, at + along, side + across };
        DrawBitmapStretched(dc, &mark, CVKTCtrlConfig::m_shScrollGripe[dir][0]);
    }
}

void CVkScrollBar::PostCommand(int part) const
{
    if (!m_pList || part < 0 || part > BarSecondArrow || PartCommands[part] < 0) return;
    m_pList->PostMessage(m_nOrientation ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(PartCommands[part]), 0);
}

void CVkScrollBar::OnLButtonDown(UINT, CPoint point)
{
    if (!IsBar()) {
        Default();
        return;
    }
    SetCapture();
    const int coord = m_nOrientation ? point.y : point.x;
    int part = -1;
    for (int i = 0, end = 0; i < 5; ++i) {
        end += m_parts[static_cast<size_t>(i)];
        if (coord < end) {
            part = i;
            break;
        }
    }
    m_nPressed = part;
    m_nPressCoord = coord;
    m_nPressPos = m_info.nPos;
    m_nApplied = 0;
    PostCommand(part);
    m_dwPressTime = ::GetTickCount();
    if (part >= 0 && part != BarThumb && !m_nTimer) m_nTimer = SetTimer(RepeatTimer, RepeatMs);
    Default();
}

void CVkScrollBar::OnTimer(UINT_PTR id)
{
    if (id != RepeatTimer) {
        Default();
        return;
    }
    if (::GetTickCount() - m_dwPressTime >= RepeatDelayMs) PostCommand(m_nPressed);
}

void CVkScrollBar::OnMouseMove(UINT, CPoint point)
{
    Default();
    if (m_nPressed != BarThumb || !m_pList) return;
    const int tracks = m_parts[BarTrackBefore] + m_parts[BarThumb] + m_parts[BarTrackAfter];
    if (tracks <= 0) return;
    const int coord = m_nOrientation ? point.y : point.x;
    const double range = static_cast<double>(m_info.nMax) - m_info.nMin + 1;
    long long g = static_cast<long long>(range / tracks * (coord - m_nPressCoord));
    const long long page = static_cast<long long>(m_info.nPage);
    g = std::min(g, static_cast<long long>(m_info.nMax) + 1 - page - m_nPressPos);
    g = std::max(g, static_cast<long long>(m_info.nMin) - m_nPressPos);
    if (g == m_nApplied) return;
    const int step = static_cast<int>(g - m_nApplied);
    if (m_nOrientation) m_pList->Scroll(CSize(0, step * RowHeightOf(m_pList)));
    else m_pList->Scroll(CSize(step, 0));
    m_nApplied = static_cast<int>(g);
}

void CVkScrollBar::StopRepeat()
{
    if (m_nTimer && m_hWnd) KillTimer(RepeatTimer);
    m_nTimer = 0;
}

void CVkScrollBar::OnLButtonUp(UINT, CPoint)
{
    StopRepeat();
    m_nPressed = -1;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Default();
}

void CVkScrollBar::OnContextMenu(CWnd*, CPoint point)
{
    if (!IsBar()) return;
    static const wchar_t* const horizontal[6] = { L"左边缘", L"右边缘", L"向左翻页", L"向右翻页", L"向左滚动", L"向右滚动" };
    static const wchar_t* const vertical[6] = { L"顶部", L"底部", L"向上翻页", L"向下翻页", L"向上滚动", L"向下滚动" };
    const wchar_t* const* texts = m_nOrientation ? vertical : horizontal;
    HMENU menu = ::CreatePopupMenu();
    for (UINT id = 1; id <= 6; ++id) {
        if (id == 3 || id == 5) ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING, id, texts[id - 1]);
    }
    const int chosen = ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, point.x, point.y, m_hWnd, nullptr);
    ::DestroyMenu(menu);
    if (chosen >= 1 && chosen <= 6 && m_pList)
        m_pList->PostMessage(m_nOrientation ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(MenuCommands[chosen]), 0);
}

void CVkScrollBar::OnDestroy()
{
    StopRepeat();
    Default();
}
