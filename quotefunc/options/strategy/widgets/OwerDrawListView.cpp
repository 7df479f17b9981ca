/*
 * Ties a list window to its painter, two custom scroll bars and the draw callbacks of its user.
 * OnCreate builds the painter and the bars, and handlers that need the geometry return early while
 * there is no painter. The scroll offsets live in the painter: the bars, the wheel and WM_VSCROLL
 * write them there and then ask for a repaint. Mouse handlers turn points into cells through the
 * painter's hit tests, keep the press and hover state in public fields, and tell the parent by
 * message, so that it can read those fields.
 */
#include "options/strategy/widgets/OwerDrawListView.h"

#include <algorithm>

#include "options/strategy/engine/OptionStrategyApp.h"
#include "platform/commctrl.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {
namespace {

// The scroll bars' thickness.
int BarWidth() { return ScaleX(14); }
int BarHeight() { return ScaleY(14); }

}  // namespace

BEGIN_MESSAGE_MAP(COwerDrawListView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_MOUSEWHEEL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

COwerDrawListView::COwerDrawListView()
{
    CCustomScrollBar::RegisterWindowClass();
    // Classes are kept per module: the component's, whoever makes the view.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSEXW existing;
    // The class outlives the view that registered it, so later views find it here and return.
    if (::GetClassInfoExW(instance, ClassName, &existing)) return;
    WNDCLASSEXW wc {};
    // Without CS_DBLCLKS Windows sends no double-click messages, and OnLButtonDblClk would not
    // run.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    // MFC puts its own window procedure in place during CreateEx, so the class needs only the
    // default one.
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = ClassName;
    if (!::RegisterClassExW(&wc)) AfxThrowResourceException();
}

COwerDrawListView::~COwerDrawListView()
{
    // The window has to go while the object is still a COwerDrawListView: once the base destructor
    // runs, the message map is the base's and OnDestroy would not be reached.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL COwerDrawListView::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    controlId = static_cast<int>(id);
    return CreateEx(0, ClassName, L"", style, rect, parent, id);
}

int COwerDrawListView::OnCreate(LPCREATESTRUCT)
{
    if (static_cast<int>(Default()) == -1) return -1;
    // Keeps the list's painting out of the area of the child scroll bars.
    ModifyStyle(0, WS_CLIPCHILDREN);
    // Held until OnDestroy, because CellClickProc is also called with it from the mouse handlers,
    // outside any WM_PAINT.
    m_hdc = ::GetDC(m_hWnd);
    painter = std::make_unique<CListViewPainter>(m_hdc, this);
    painter->headerDrawer = &DrawHeaderCell;
    painter->bodyDrawer = &DrawBodyCell;
    SCROLLBARCALLBACK callback;
    callback.pfnScroll = &ScrollCallback;
    // The callback is static, so the view travels with it as the owner and is cast back in
    // ScrollCallback.
    callback.pOwner = this;
    // The bars start empty and hidden; OnSize places them and UpdateScrollBars decides whether
    // they show.
    const RECT none {};
    vScroll.Create(L"", WS_CHILD, none, this, VerticalBarId);
    hScroll.Create(L"", WS_CHILD, none, this, HorizontalBarId);
    vScroll.SetCallbackFun(callback);
    hScroll.SetCallbackFun(callback);
    ApplyScrollBarColours();
    return 0;
}

void COwerDrawListView::OnDestroy()
{
    if (m_hdc) ::ReleaseDC(m_hWnd, m_hdc);
    m_hdc = {};
    // From here on, messages that still arrive are stopped by the handlers' painter tests.
    painter.reset();
    Default();
}

void COwerDrawListView::AddColumn(const wchar_t* title, int widthPixels)
{
    if (!GetSafeHwnd() || !painter) return;
    // The two arrays are filled in step, since DrawHeaderCell uses the painter's column number as
    // an index into columns. A null title becomes an empty one.
    columns.push_back({ std::wstring(title ? title : L"").substr(0, 255), widthPixels, 0, ColumnFormat });
    painter->columnWidths.Add(widthPixels);
    UpdateScrollBars();
}

// Looks at the bar's own style instead of IsWindowVisible, so the answer does not depend on
// whether a parent window is hidden.
bool COwerDrawListView::Shown(const CWnd& bar) const { return bar.GetSafeHwnd() && (bar.GetStyle() & WS_VISIBLE); }

void COwerDrawListView::UpdateScrollBars()
{
    if (!GetSafeHwnd() || !painter) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    const int total = painter->GetTotalColumnWidth();
    // The horizontal bar is settled first, with the vertical bar's visibility as it stands on
    // entry; the vertical bar is then measured against the horizontal one's new state.
    const int visibleWidth = client.Width() - (Shown(vScroll) ? BarWidth() : 0);
    hScroll.SetScrollInfo(total, visibleWidth);
    hScroll.ShowWindow(visibleWidth < total ? SW_SHOW : SW_HIDE);
    if (client.Width() >= total) {
        painter->horizontalOffset = 0;
    } else if (centreWhenWide) {
        // Centres the columns in the part left free by the bar: a total of 400 in a client of 300
        // with a 14-pixel bar shown leaves 286 visible and an offset of (400 - 286) / 2 = 57.
        painter->horizontalOffset = (total - visibleWidth) / 2;
        hScroll.SetScrollPos(painter->horizontalOffset);
    }
    const int content = painter->GetContentHeight();
    const int visibleHeight = client.Height() - painter->headerHeight - (Shown(hScroll) ? BarHeight() : 0);
    vScroll.SetScrollInfo(content, visibleHeight);
    vScroll.ShowWindow(visibleHeight < content ? SW_SHOW : SW_HIDE);
    if (visibleHeight >= content) painter->verticalOffset = 0;
    else painter->verticalOffset = std::max(painter->verticalOffset, 0);
    // Worked out again from the visibility just set, so the painter's area leaves out exactly the
    // bars now shown.
    painter->SetClientSize(client.Width() - (Shown(vScroll) ? BarWidth() : 0), client.Height() - (Shown(hScroll) ? BarHeight() : 0));
}

void COwerDrawListView::OnSize(UINT, int cx, int cy)
{
    Default();
    if (!painter) return;
    painter->SetClientSize(cx, cy);
    UpdateScrollBars();
    // Read after UpdateScrollBars, which may have shown or hidden the bar. The vertical bar stops
    // above the horizontal one when that is shown and otherwise runs the full height.
    const bool horizontal = Shown(hScroll);
    vScroll.MoveWindow(cx - BarWidth(), 0, BarWidth(), cy - (horizontal ? BarHeight() : 0));
    hScroll.MoveWindow(0, cy - BarHeight(), cx, BarHeight());
}

void COwerDrawListView::Redraw()
{
    if (vScroll.GetSafeHwnd()) vScroll.Invalidate();
    if (hScroll.GetSafeHwnd()) hScroll.Invalidate();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void COwerDrawListView::ApplyScrollBarColours()
{
    for (CCustomScrollBar* bar : { &vScroll, &hScroll }) {
        bar->SetScrollBarBKColor(QuoteTheme.background);
        bar->SetScrollBarBlockLowColor(QuoteTheme.scrollThumb);
        bar->SetScrollBarBlockHighColor(QuoteTheme.scrollThumbHighlight);
        bar->SetScrollBarArrowLowColor(QuoteTheme.scrollThumb);
        bar->SetScrollBarArrowHighColor(QuoteTheme.scrollThumbHighlight);
        bar->SetScrollBarArrowUnableColor(QuoteTheme.scrollThumbDisabled);
    }
}

// ---- Painting ----

void COwerDrawListView::OnPaint()
{
    // The painter is not handed this DC, but the object is still needed: its BeginPaint validates
    // the update region, and without that Windows would go on sending WM_PAINT.
    CPaintDC dc(this);
    if (painter) painter->Paint();
    if (vScroll.GetSafeHwnd()) vScroll.Invalidate();
    if (hScroll.GetSafeHwnd()) hScroll.Invalidate();
}

// Reports the ground as erased, so the class brush does not flash up before the painter draws.
BOOL COwerDrawListView::OnEraseBkgnd(CDC*) { return TRUE; }

void COwerDrawListView::OnNcPaint()
{
    Default();
    if (!painter) return;
    // Where both bars would meet.
    if (painter->body.bottom < painter->GetContentHeight() + painter->headerHeight &&
        painter->GetTotalColumnWidth() > painter->body.right) {
        CRect window;
        GetWindowRect(&window);
        // A window DC has its origin at the window's own top left corner, so the rectangle below
        // is built from width and height, not from screen coordinates.
        const HDC dc = ::GetWindowDC(m_hWnd);
        const RECT corner { window.Width() - ::GetSystemMetrics(SM_CXHSCROLL), window.Height() - ::GetSystemMetrics(SM_CXVSCROLL),
                            window.Width(), window.Height() };
        ::FillRect(dc, &corner, HBRUSH(::GetStockObject(WHITE_BRUSH)));
        ::ReleaseDC(m_hWnd, dc);
    }
}

void COwerDrawListView::DrawHeaderCell(void* view, HDC dc, int column, RECT* rect)
{
    auto* self = static_cast<COwerDrawListView*>(view);
    if (!IsOptionStrategyApp() || !self->HeaderDrawProc || column < 0 || column >= static_cast<int>(self->columns.size())) return;
    const Column& c = self->columns[static_cast<std::size_t>(column)];
    self->HeaderDrawProc(dc, column, rect, c.title.c_str(), c.format, self->owner);
}

void COwerDrawListView::DrawBodyCell(void* view, HDC dc, int row, int column, RECT* rect)
{
    auto* self = static_cast<COwerDrawListView*>(view);
    // A copy, so the 2-unit inset for the text does not change the painter's rectangle.
    RECT text = *rect;
    text.left += ScaleX(2);
    if (self->DrawItemProc) self->DrawItemProc(dc, row, column, &text, self->painter->boldFont, self->owner, self->userData, self);
    if (!self->CellClickProc) return;
    // CellClickProc runs during painting too. Only the pressed cell gets the real pressState and
    // may change it; the others get this throwaway Idle value, so that drawing them cannot disturb
    // a press in progress.
    int idle = Idle;
    const bool pressed = self->pressedCell == CellPosition { column, row };
    self->CellClickProc(dc, self->pressPoint.x, self->pressPoint.y, column, row, &text, pressed ? &self->pressState : &idle,
                        self->userData);
}

void COwerDrawListView::ForwardRowBack(void* view, int row, HDC dc, RECT* rect)
{
    auto* self = static_cast<COwerDrawListView*>(view);
    if (self->RowBackProc) self->RowBackProc(row, dc, rect, self->userData);
}

// ---- Mouse ----

void COwerDrawListView::Post(WPARAM notice)
{
    // Posted, so the parent handles it after the current mouse handler is done. RowPressed is
    // issued before lastClicked is set in OnLButtonDown, yet the parent finds the new cell there.
    if (CWnd* parent = GetParent()) ::PostMessageW(parent->GetSafeHwnd(), WM_USER, notice, reinterpret_cast<LPARAM>(this));
}

void COwerDrawListView::NotifyParent(int code)
{
    CWnd* parent = GetParent();
    if (!parent) return;
    // The header can live on the stack because WM_NOTIFY is sent, and the call returns only after
    // the parent has handled it.
    NMHDR header {};
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(controlId);
    header.code = static_cast<UINT>(code);
    ::SendMessageW(parent->GetSafeHwnd(), WM_NOTIFY, static_cast<WPARAM>(controlId), reinterpret_cast<LPARAM>(&header));
}

void COwerDrawListView::OnLButtonDown(UINT, CPoint point)
{
    // With the capture, the button's release reaches this window even when the pointer has left
    // it.
    SetCapture();
    SetFocus();
    pressPoint = point;
    if (!painter) return;
    if (painter->HitTestRow(point.x, point.y) >= 0) Post(RowPressed);
    const CellPosition cell = painter->HitTestCell(point.x, point.y);
    if (cell.row >= 0) {
        // Only with a CellClickProc does a press enter the Pressed state, so without one
        // OnLButtonUp sends no CellClicked. The callback gets a pointer to the state and can
        // change it here.
        if (CellClickProc) {
            pressState = Pressed;
            RECT rect = painter->GetCellRect(cell.column, cell.row);
            CellClickProc(m_hdc, point.x, point.y, cell.column, cell.row, &rect, &pressState, userData);
            pressedCell = cell;
            pressedRect = rect;
        }
        lastClicked = cell;
        Post(CellPressed);
    }
    Invalidate(FALSE);
}

void COwerDrawListView::OnLButtonUp(UINT, CPoint point)
{
    ReleaseCapture();
    pressPoint = { -1, -1 };
    if (!painter) return;
    // Remembered before the flag is cleared: a release that ends a column resize over the header
    // must not count as a header click.
    const bool dragging = painter->resizing;
    painter->resizing = false;
    painter->resizeColumn = -1;
    if (point.y < painter->headerHeight) {
        const int column = dragging ? -1 : painter->HitTestHeader(point.x, point.y);
        if (column >= 0) {
            clickedHeaderColumn = column;
            Post(HeaderClicked);
        }
        // A cell press that ends on the header is dropped: pressedCell is emptied and no
        // CellClicked is sent.
        if (pressState == Pressed) {
            pressState = Released;
            pressedCell = {};
        } else if (pressState != Idle) {
            pressState = Idle;
        }
        Invalidate(FALSE);
        return;
    }
    const CellPosition cell = painter->HitTestCell(point.x, point.y);
    lastClicked = cell;
    if (pressState == Pressed && CellClickProc && cell.row >= 0) {
        pressState = Released;
        RECT rect = painter->GetCellRect(cell.column, cell.row);
        CellClickProc(m_hdc, point.x, point.y, cell.column, cell.row, &rect, &pressState, userData);
        // The click counts only if the button was released on the cell where it went down and the
        // callback left the state at Released. A callback that sets another state thereby holds
        // the message back.
        if (cell == pressedCell && pressState == Released && GetParent())
            ::SendMessageW(GetParent()->GetSafeHwnd(), WM_USER, CellClicked, reinterpret_cast<LPARAM>(this));
        pressedCell = {};
    } else if (pressState != Idle) {
        pressState = Idle;
    }
    Invalidate(FALSE);
}

void COwerDrawListView::OnLButtonDblClk(UINT, CPoint point)
{
    if (painter && painter->HitTestRow(point.x, point.y) >= 0) NotifyParent(static_cast<int>(NM_DBLCLK));
}

void COwerDrawListView::OnRButtonDown(UINT, CPoint point)
{
    if (!rightButtonSelects || !painter) return;
    SetCapture();
    SetFocus();
    pressPoint = point;
    if (painter->HitTestRow(point.x, point.y) >= 0) Post(RowPressed);
    Invalidate(FALSE);
}

void COwerDrawListView::OnRButtonUp(UINT, CPoint point)
{
    if (rightButtonSelects && painter) {
        ReleaseCapture();
        pressPoint = { -1, -1 };
        // Set before the parent is notified below, so its right-click handler can already read the
        // cell under the pointer.
        lastClicked = painter->HitTestCell(point.x, point.y);
        if (pressState != Idle) pressState = Idle;
        Invalidate(FALSE);
    }
    // Both notices go out whatever rightButtonSelects says; the flag governs only the capture, the
    // focus and the selection fields.
    NotifyParent(static_cast<int>(NM_RCLICK));
    Post(RightReleased);
}

void COwerDrawListView::OnMouseMove(UINT, CPoint point)
{
    if (!painter) return;
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        m_trackingLeave = ::TrackMouseEvent(&track) != FALSE;
    }
    painter->TrackColumnResize(point.x, point.y, m_hWnd);
    const CellPosition cell = painter->HitTestCell(point.x, point.y);
    // The parent hears of a change of cell, not of each move within one.
    if (cell == hover) return;
    hover = cell;
    Post(HoverChanged);
}

LRESULT COwerDrawListView::OnMouseLeave(WPARAM, LPARAM)
{
    // Windows drops a leave request once it has sent the message, so the next move has to ask
    // again.
    m_trackingLeave = false;
    if (hover == CellPosition {}) return 0;
    hover = {};
    Post(HoverChanged);
    return 0;
}

void COwerDrawListView::Wheel(int delta)
{
    if (!painter || delta == 0) return;
    const int content = painter->GetContentHeight();
    const int visible = std::max<int>(painter->body.bottom - painter->headerHeight, 0);
    // Only the sign of delta counts; each message moves by WheelStep. With a content of 500 and
    // 300 visible, a turn down from 190 gives min(212, 200) = 200.
    int position = painter->verticalOffset;
    // Never past either end: the last row stays at the bottom, the first at the top.
    if (delta < 0 && position + visible < content) position = std::min(position + WheelStep, content - visible);
    else if (delta > 0 && position > 0) position = std::max(position - WheelStep, 0);
    ScrollVerticallyTo(position);
}

void COwerDrawListView::ScrollVerticallyTo(int position)
{
    // A wheel turn at either end arrives here with the position unchanged and causes no repaint.
    if (position == painter->verticalOffset) return;
    painter->verticalOffset = position;
    vScroll.SetScrollPos(position);
    Invalidate(FALSE);
}

BOOL COwerDrawListView::OnMouseWheel(UINT, short delta, CPoint)
{
    Wheel(delta);
    return TRUE;
}

BOOL COwerDrawListView::PreTranslateMessage(MSG* pMsg)
{
    // MFC offers a message to the target window and then to its parents, so a wheel message aimed
    // at a child bar can be caught here as well.
    if (pMsg->message == WM_MOUSEWHEEL) {
        Wheel(GET_WHEEL_DELTA_WPARAM(pMsg->wParam));
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void COwerDrawListView::ScrollCallback(void* view, CCustomScrollBar* bar, int vertical, int position)
{
    auto* self = static_cast<COwerDrawListView*>(view);
    // The position comes from the bar itself, so only the painter's offset is written and nothing
    // is set back on the bar.
    if (!self->painter || !bar) return;
    (vertical ? self->painter->verticalOffset : self->painter->horizontalOffset) = position;
    self->Invalidate(FALSE);
}

void COwerDrawListView::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    if (!painter) return;
    // The largest offset: a total of 500 with a page of 300 gives 200. The floor of 0 also keeps
    // the bounds of std::clamp below in order when the content is shorter than a page.
    const int last = std::max(vScroll.GetTotal() - vScroll.GetOnePageCount(), 0);
    int target = painter->verticalOffset;
    switch (code) {
    case SB_LINEUP: target -= 1; break;
    case SB_LINEDOWN: target += 1; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = last; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = scrollUsesMessagePos ? static_cast<int>(position) : vScroll.GetPos(); break;
    default: return;
    }
    ScrollVerticallyTo(std::clamp(target, 0, last));
}

}  // namespace zrfunc::stgy
