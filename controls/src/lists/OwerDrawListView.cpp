#include "lists/OwerDrawListView.h"

#include <algorithm>
#include <cwchar>

#include "common/ControlWindow.h"
#include "common/SdkNames.h"
#include "controls/CustomScrollBar.h"
#include "lists/ListViewCore.h"
#include "lists/OwerDrawListEdit.h"
#include "lists/OwnerDrawClicks.h"
#include "lists/OwnerDrawDefaults.h"
#include "lists/OwnerDrawRows.h"
#include "platform/clock.h"
#include "platform/commctrl.h"

namespace {

constexpr int WheelStep = 22;
constexpr int WheelOvershoot = 10;
constexpr UINT TitleFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 37

POINT AsPoint(const OwnerDrawListGeometry::Hit& hit) { return { hit.column, hit.row }; }

bool Valid(POINT cell) { return cell.x >= 0 && cell.y >= 0; }

LPARAM CellParam(POINT cell)
{
    return static_cast<LPARAM>((static_cast<DWORD>(cell.y) << 16) | (static_cast<DWORD>(cell.x) & 0xFFFF));
}

}  // namespace

COwerDrawListView::COwerDrawListView()
    : m_rows(std::make_unique<OwnerDrawRows>()), m_editor(std::make_unique<COwerDrawListEdit>([this] { EndCellEdit(); }))
{
    zrctrls::RegisterControlClass(L"OWERLISTVIEW", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, HBRUSH(COLOR_BTNFACE + 1));
}

COwerDrawListView::~COwerDrawListView()
{
    if (m_vBar && m_vBar->m_hWnd) m_vBar->DestroyWindow();
    if (m_hBar && m_hBar->m_hWnd) m_hBar->DestroyWindow();
    if (m_hWnd) DestroyWindow();
}

BOOL COwerDrawListView::Create(RECT& rect, CWnd* parent, UINT id)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    m_id = id;
    m_owner = parent;
    return CreateEx(0, L"OWERLISTVIEW", L"", WS_CHILD, rect, parent, id);
}

BOOL COwerDrawListView::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

LRESULT COwerDrawListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        return result == -1 ? -1 : OnCreateView();
    }
    case WM_DESTROY:
        OnDestroyView();
        break;
    case WM_SIZE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        OnSizeView(LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        ::BeginPaint(m_hWnd, &ps);
        ::EndPaint(m_hWnd, &ps);
        Paint();
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH frame = CreateSolidBrush(EraseFrame);
        FrameInParent(m_hWnd, frame, static_cast<int>(2 * DpiFactorX()));
        DeleteObject(frame);
        return TRUE;
    }
    case WM_NCPAINT: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (m_core) FillBarCorner(m_hWnd, m_dc, m_core->ContentHeight() + m_core->titleHeight, m_core->TotalColumnWidth());
        return result;
    }
    case WM_LBUTTONDOWN: Press('L', x, y); break;
    case WM_LBUTTONUP:
        NoteHover(x, y);
        Release('L', x, y);
        PostCode(1003);
        break;
    case WM_RBUTTONDOWN:
        if (m_rButtonSel) Press('R', x, y);
        break;
    case WM_RBUTTONUP:
        if (m_rButtonSel) Release('R', x, y);
        Notify(NM_RCLICK);
        PostCode(8);
        break;
    case WM_LBUTTONDBLCLK:
        if (m_core && m_core->SelectRowAt(x, y) >= 0) {
            NotePress(x, y);
            Notify(NM_DBLCLK);
            PostCode(1004);
        }
        break;
    case WM_MOUSEMOVE: Move(x, y); break;
    case WM_MOUSELEAVE: Leave(); break;
    case WM_TIMER:
        if (wParam == 1) RestCheck();
        break;
    case WM_MOUSEWHEEL: Wheel(GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_VSCROLL:
        Scroll(true, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        if (m_ownBars) return 0;
        break;
    case WM_HSCROLL:
        Scroll(false, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        if (m_ownBars) return 0;
        break;
    case WM_NCLBUTTONDOWN: EndCellEdit(); break;
    case WM_COMMAND:
        if (TakeDropListPick(*this, wParam, DropListId, m_id, m_owner, m_dropList)) return 0;
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- Creation, size and paint ----

int COwerDrawListView::OnCreateView()
{
    m_dc = ::GetDC(m_hWnd);
    m_core = std::make_unique<ListViewCore>(m_dc, this);
    m_core->headHook = &COwerDrawListView::DrawTitleHook;
    m_core->cellHook = &COwerDrawListView::DrawCellHook;
    m_core->rowHook = &COwerDrawListView::DrawRowBkHook;
    m_editor->CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD, RECT {}, this, 0);
    if (m_ownBars) {
        SCROLLBARCALLBACK record;
        record.pOwner = this;
        record.pfnScroll = &COwerDrawListView::ScrollCallback;
        record.pfnClick = &COwerDrawListView::ClickCallback;
        MakeListBars(this, VBarId, HBarId, record, m_vBar, m_hBar);
    }
    m_dropList.Create(WS_CHILD | WS_DLGFRAME | LBS_NOTIFY, RECT {}, this, DropListId);
    if (m_pfnShowTip) SetTimer(1, 100, nullptr);
    return 0;
}

void COwerDrawListView::OnDestroyView()
{
    if (m_pfnShowTip) KillTimer(1);
    if (m_dc) ::ReleaseDC(m_hWnd, m_dc);
    m_dc = nullptr;
    if (m_editor->m_hWnd) m_editor->DestroyWindow();
    if (m_dropList.m_hWnd) m_dropList.DestroyWindow();
    m_core.reset();
}

// The core always leaves the bar's width; the horizontal bar lies just below the client area.
void COwerDrawListView::OnSizeView(int cx, int cy)
{
    if (!m_core) return;
    m_core->Resize(cx - BarWidth, cy);
    Relayout();
    if (m_vBar && m_vBar->m_hWnd) m_vBar->MoveWindow(cx - BarWidth, 0, BarWidth, cy);
    if (m_hBar && m_hBar->m_hWnd) m_hBar->MoveWindow(0, cy, cx, 1);
}

void COwerDrawListView::Paint()
{
    if (!m_core) return;
    // A painter of the caller's may show anything in the titles.
    if (m_pfnDrawHead) m_core->TitlesChanged();
    m_core->Paint();
    RECT client;
    GetClientRect(&client);
    m_core->brushes.Frame(m_dc, client, m_borderColor);
}

// ---- Columns and rows ----

void COwerDrawListView::AppendColumn(const wchar_t* title, int width)
{
    if (!m_core) return;
    OwnerDrawColumn column;
    CopyOwnerDrawText(column.title, title);
    column.width = width;
    column.titleFormat = TitleFormat;
    m_columns.push_back(column);
    m_core->widths.Add(width);
    m_core->TitlesChanged();
    Relayout();
}

void COwerDrawListView::SetColumnTitle(int index, const wchar_t* text)
{
    if (index < 0 || index >= GetColumnCount()) return;
    CopyOwnerDrawText(m_columns[static_cast<size_t>(index)].title, text);
    if (m_core) m_core->TitlesChanged();
}

void COwerDrawListView::SetItemCount(int count, BOOL redraw)
{
    if (!m_core) return;
    m_core->rowCount = std::max(count, 0);
    Relayout();
    if (redraw) Invalidate(TRUE);
}

void COwerDrawListView::SetItemsHeight(const int* heights, int n)
{
    if (m_core) m_core->SetRowHeights(heights, n);
}

int COwerDrawListView::InsertItem(const wchar_t* text)
{
    if (m_bOwnerDrawData) return -1;
    const int index = m_rows->Append(text, m_columns.size());
    if (index >= 0 && m_core) {
        m_core->rowCount = m_rows->Count();
        Relayout();
    }
    return index;
}

OwnerDrawCell* COwerDrawListView::StoredCell(UINT row, UINT column)
{
    return m_bOwnerDrawData ? nullptr : m_rows->Cell(row, column);
}

void COwerDrawListView::SetItemTxt(UINT row, UINT column, const wchar_t* text)
{
    if (m_bOwnerDrawData) return;
    if (OwnerDrawCell* cell = m_rows->GrownCell(row, column, m_columns.size())) CopyOwnerDrawText(cell->text, text);
}

const wchar_t* COwerDrawListView::GetItemTxt(UINT row, UINT column) const
{
    const OwnerDrawCell* cell = const_cast<COwerDrawListView*>(this)->StoredCell(row, column);
    return cell ? cell->text : nullptr;
}

void COwerDrawListView::SetCellEdit(UINT row, UINT column, int editable)
{
    if (OwnerDrawCell* cell = StoredCell(row, column)) cell->editable = editable != 0;
}

int COwerDrawListView::GetCurSel() const { return m_core ? m_core->CurrentSelection() : -1; }

void COwerDrawListView::SetCurSel(int row)
{
    if (m_core) m_core->Select(row);
}

void COwerDrawListView::SetColouredColumn(int set, int column, COLORREF colour)
{
    if (m_core && set >= 0 && set < 3) m_core->coloured[set].columns[column] = colour;
}

void COwerDrawListView::ResetFonts()
{
    if (m_core) m_core->ResetFonts();
}

// ---- Geometry ----

RECT COwerDrawListView::CellRect(int column, int row) const { return m_core ? m_core->CellRect(column, row) : RECT {}; }

POINT COwerDrawListView::CellFromPoint(POINT point)
{
    return m_core ? AsPoint(m_core->CellFromPoint(point.x, point.y)) : POINT { -1, -1 };
}

int COwerDrawListView::SelectRowAt(int x, int y) { return m_core ? m_core->SelectRowAt(x, y) : -1; }

int COwerDrawListView::RowHeight(int row) const { return m_core ? m_core->RowHeight(row) : 0; }

int COwerDrawListView::TotalColumnWidth() const { return m_core ? m_core->TotalColumnWidth() : 0; }

bool COwerDrawListView::NeedsHorizontalBar() const { return m_core && m_core->NeedsHorizontalBar(); }

POINT COwerDrawListView::GetXOffsetCell() const { return m_core ? m_core->hitOffset : POINT {}; }

int COwerDrawListView::FirstRowHeight() const { return m_core ? m_core->FirstRowHeight() : 0; }

int COwerDrawListView::GetRowStart() const { return m_core ? m_core->vOffset : 0; }

// Down to a whole first row; rows of no height leave the position as it is.
int COwerDrawListView::Snapped(int position) const
{
    const int unit = FirstRowHeight();
    return unit > 0 ? position / unit * unit : position;
}

// ---- Scrolling ----

void COwerDrawListView::Relayout()
{
    if (!m_core || !m_hWnd) return;
    RECT rc;
    GetClientRect(&rc);
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    if (width <= 0 || height <= 0) return;
    const int total = m_core->TotalColumnWidth();
    m_hBarShown = width < total;
    if (m_hBar && m_hBar->m_hWnd) {
        m_hBar->SetScrollInfo(total, width);
        m_hBar->ShowWindow(m_hBarShown ? SW_SHOW : SW_HIDE);
    }
    if (width >= total) {
        m_core->hOffset = 0;
        if (m_hBar && m_hBar->m_hWnd) m_hBar->SetScrollPos(0);
        Invalidate(TRUE);
    }
    const int body = height - m_core->titleHeight;
    if (body <= 0) return;
    const int content = m_core->ContentHeight();
    m_vBarShown = body < content;
    if (m_vBar && m_vBar->m_hWnd) {
        m_vBar->SetScrollInfo(content, body);
        m_vBar->ShowWindow(m_vBarShown ? SW_SHOW : SW_HIDE);
    }
    m_core->vOffset = content > body ? Snapped(std::max(0, m_core->vOffset)) : 0;
    if (m_vBar && m_vBar->m_hWnd) m_vBar->SetScrollPos(m_core->vOffset);
    Invalidate(TRUE);
}

void COwerDrawListView::SetScrollPosition(bool vertical, int position)
{
    CCustomScrollBar* bar = vertical ? m_vBar.get() : m_hBar.get();
    if (bar && bar->m_hWnd) bar->SetScrollPos(vertical ? Snapped(position) : position);
}

void COwerDrawListView::ScrollCallback(void* owner, CCustomScrollBar*, int vertical, int position)
{
    auto* view = static_cast<COwerDrawListView*>(owner);
    if (!view->m_core) return;
    if (vertical)
        view->m_core->vOffset = view->Snapped(position);
    else
        view->m_core->hOffset = position;
    view->Invalidate(TRUE);
}

void COwerDrawListView::ClickCallback(void* owner, CCustomScrollBar*, int vertical, int phase)
{
    if (vertical && (phase == 0 || phase == 1)) static_cast<COwerDrawListView*>(owner)->PostCode(1400 + phase);
}

// The codes of both bars are alike (line, page, thumb, the ends). The vertical position snaps
// to whole first rows; the thumb's position is the message's only when the view has its bars.
void COwerDrawListView::Scroll(bool vertical, int code, int position)
{
    if (!m_core) return;
    CCustomScrollBar* bar = vertical ? m_vBar.get() : m_hBar.get();
    const bool shown = bar && bar->m_hWnd;
    const int max = shown ? bar->GetTotal() : 0;
    const int page = shown ? bar->GetOnePageCount() : 0;
    int now = shown ? bar->GetPos() : 0;
    switch (code) {
    case SB_LINEUP: now = std::max(0, now - 1); break;
    case SB_LINEDOWN: now = std::min(max, now + 1); break;
    case SB_PAGEUP: now = std::max(0, now - page); break;
    case SB_PAGEDOWN: now = std::min(max, now + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: now = (m_ownBars || !vertical) ? position : 0; break;
    case SB_TOP: now = 0; break;
    case SB_BOTTOM: now = max; break;
    default: return;
    }
    if (vertical) now = Snapped(now);
    if (shown) bar->SetScrollPos(now);
    (vertical ? m_core->vOffset : m_core->hOffset) = now;
    Paint();
}

// 22 pixels a turn; at the end the last whole rows of the client height show, with ten pixels
// more when no horizontal bar takes the bottom.
void COwerDrawListView::Wheel(int delta)
{
    if (!m_core || !m_vBar || !m_vBar->m_hWnd || !m_vBar->IsWindowVisible()) return;
    const int total = m_vBar->GetTotal();
    int position = m_vBar->GetPos();
    if (delta < 0 && position < total) position += WheelStep;
    if (delta > 0 && position > 0) position -= WheelStep;
    const int clientHeight = m_core->client.bottom - m_core->client.top;
    const int largest = total - clientHeight / WheelStep * WheelStep;
    if (position > largest) position = m_hBarShown ? largest : largest + WheelOvershoot;
    position = std::max(0, position);
    m_core->vOffset = position;
    m_vBar->SetScrollPos(Snapped(position));
    Paint();
    PostCode(1005);
}

// ---- Notifications ----

void COwerDrawListView::PostCode(WPARAM code, LPARAM lParam)
{
    if (CWnd* parent = GetParent()) parent->PostMessage(ListViewNotifyMsg, code, lParam);
}

void COwerDrawListView::PostCode(WPARAM code) { PostCode(code, reinterpret_cast<LPARAM>(this)); }

void COwerDrawListView::SendCode(WPARAM code, LPARAM lParam)
{
    if (CWnd* parent = GetParent()) parent->SendMessage(ListViewNotifyMsg, code, lParam);
}

void COwerDrawListView::Notify(UINT code)
{
    CWnd* parent = GetParent();
    if (!parent) return;
    NMHDR header { m_hWnd, m_id, code };
    parent->SendMessage(WM_NOTIFY, m_id, reinterpret_cast<LPARAM>(&header));
}

// ---- Mouse ----

void COwerDrawListView::Press(char button, int x, int y)
{
    if (m_dropList.m_hWnd) m_dropList.ShowWindow(SW_HIDE);
    SetFocus();
    SetCapture();
    m_mouse = { x, y };
    if (!m_core) return;
    if (m_core->SelectRowAt(x, y) < 0) {
        EndCellEdit();
        return;
    }
    const POINT cell = AsPoint(m_core->CellFromPoint(x, y));
    if (m_bOwnerDrawData) {
        PostCode(0);
        if (button == 'L' && Valid(cell)) {
            NotePress(x, y);
            PressInteractiveCell(m_click, m_pfnCellMouse, m_core->body.dc, x, y, cell, m_core->CellRect(cell.x, cell.y),
                                 m_pUserData);
            m_nowDown = cell;
            PostCode(1);
        }
        Invalidate(TRUE);
    } else {
        OwnerDrawCell* stored = Valid(cell) ? StoredCell(cell.y, cell.x) : nullptr;
        if (stored && stored->editable) {
            EndCellEdit();
            m_editCell = cell;
            OpenStoredCellEditor(*m_editor, *stored, m_core->titleHeight);
            PostCode(7);
            return;
        }
        PostCode(7);
    }
    EndCellEdit();
}

void COwerDrawListView::Release(char button, int x, int y)
{
    ReleaseCapture();
    m_mouse = { -1, -1 };
    if (!m_core) return;
    const int column = m_core->HeadColumnFromPoint(x, y);
    if (column >= 0) {
        if (button != 'L') return;
        m_lastHead = column;
        if (column < GetColumnCount() && m_columns[static_cast<size_t>(column)].dropList == 1)
            SendTitleItemClick(m_hWnd, m_id, column, m_owner);
        else
            PostCode(3);
        if (ReleaseOverTitle(m_click)) Invalidate(TRUE);
        return;
    }
    const POINT cell = AsPoint(m_core->CellFromPoint(x, y));
    m_nowDown = cell;
    bool clicked = false;
    const RECT r = Valid(cell) ? m_core->CellRect(cell.x, cell.y) : RECT {};
    if (ReleaseOverCell(m_click, m_pfnCellMouse, m_core->body.dc, x, y, cell, r, m_pUserData, clicked)) {
        if (clicked) SendCode(4, reinterpret_cast<LPARAM>(this));
        Invalidate(TRUE);
    }
}

void COwerDrawListView::Move(int x, int y)
{
    if (!m_tracking) {
        TRACKMOUSEEVENT track { sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0 };
        m_tracking = ::TrackMouseEvent(&track) != FALSE;
    }
    if (!m_core) return;
    NoteMove(m_rest, x, y);
    const POINT was = m_lastCell;
    NoteHover(x, y);
    if (m_lastCell.x != was.x || m_lastCell.y != was.y) PostCode(5);
}

void COwerDrawListView::NoteHover(int x, int y)
{
    if (!m_core) return;
    m_lastCell = AsPoint(m_core->CellFromPoint(x, y));
    m_hoverOffset = m_core->hitOffset;
}

void COwerDrawListView::NotePress(int x, int y)
{
    m_pressedCell = AsPoint(m_core->CellFromPoint(x, y));
    m_pressedOffset = m_core->hitOffset;
}

void COwerDrawListView::Leave()
{
    m_tracking = false;
    if (m_core) {
        const POINT none[ListViewCore::MarkerPoints] {};
        m_core->SetHighlightPolygon(none, 0);
    }
    Invalidate(TRUE);
}

void COwerDrawListView::RestCheck() { AskRestTip(m_rest, m_pfnShowTip, m_hWnd, m_owner, m_core.get()); }

// ---- Editing ----

void COwerDrawListView::ShowCellEditor(const wchar_t* text, int dLeft, int dRight, int column, int row)
{
    if (!m_core || !m_editor->m_hWnd) return;
    EndCellEdit();
    const RECT r = m_core->CellRect(column, row);
    const int left = r.left + dLeft;
    m_editor->MoveWindow(left, r.top, (r.right + dRight) - left, r.bottom - r.top);
    m_editCell = { column, row };
    m_editor->SetWindowText(text ? text : L"");
    m_editor->ShowWindow(SW_SHOW);
    m_editor->SetFocus();
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
}

void COwerDrawListView::EndCellEdit()
{
    if (!m_editor->m_hWnd || !m_editor->IsWindowVisible()) return;
    if (m_bOwnerDrawData) {
        SendCode(2, CellParam(m_editCell));
        m_editor->ShowWindow(SW_HIDE);
        return;
    }
    wchar_t text[256] {};
    m_editor->GetWindowText(text, 256);
    if (Valid(m_editCell)) {
        OwnerDrawCell* cell = StoredCell(m_editCell.y, m_editCell.x);
        if (cell && cell->editable) CopyOwnerDrawText(cell->text, text);
    }
    SendCode(6, CellParam(m_editCell));
    m_editor->ShowWindow(SW_HIDE);
}

BOOL COwerDrawListView::IsEditing() const { return m_editor->m_hWnd && m_editor->IsWindowVisible(); }

// ---- Default drawing ----

void COwerDrawListView::DrawTitleHook(HDC titleDC, HDC, UINT column, RECT& rect, void* owner)
{
    auto* view = static_cast<COwerDrawListView*>(owner);
    if (column >= view->m_columns.size()) return;
    const OwnerDrawColumn& record = view->m_columns[column];
    if (view->m_pfnDrawHead) {
        view->m_pfnDrawHead(titleDC, column, rect, &record, record.titleFormat, view->m_owner);
        return;
    }
    DrawOwnerDrawTitle(titleDC, record, column, view->m_sortFlag, rect, OwnerDrawArrowRoom { 12, 15, 1, 7, 3, 7 });
}

void COwerDrawListView::DrawCellHook(HDC bodyDC, bool, UINT row, UINT column, RECT& rect, void* owner)
{
    auto* view = static_cast<COwerDrawListView*>(owner);
    if (view->m_bOwnerDrawData) {
        view->DrawOwnerCell(bodyDC, row, column, rect);
        return;
    }
    if (column >= view->m_columns.size()) return;
    if (OwnerDrawCell* cell = view->StoredCell(row, column))
        DrawOwnerDrawStoredCell(bodyDC, *cell, rect, view->m_columns[column].cellFormat, 3);
}

void COwerDrawListView::DrawOwnerCell(HDC dc, UINT row, UINT column, const RECT& rect)
{
    RECT r = rect;
    r.left += 2;
    if (m_pfnDrawRowHead) {
        r.right = r.left + 21;
        const int used = m_pfnDrawRowHead(dc, static_cast<int>(row) + 1, static_cast<int>(column), &r,
                                          m_core->contentFont, m_owner, m_pUserData, this);
        r.right = rect.right;
        r.left += used + 5;
        if (used > 0) FrameWith(dc, { rect.left, rect.top - 1, r.left, rect.bottom }, m_core->prefixFrame);
    }
    if (m_pfnDrawCell)
        m_pfnDrawCell(dc, static_cast<int>(row), static_cast<int>(column), &r, m_core->contentFont, m_owner, m_pUserData,
                      this);
    if (m_pfnCellMouse) {
        int state = CellMouseState(m_click, column, row);
        m_pfnCellMouse(dc, m_mouse.x, m_mouse.y - m_core->titleHeight, static_cast<int>(column), static_cast<int>(row),
                       &r, &state, m_pUserData);
    }
}

void COwerDrawListView::DrawRowBkHook(UINT row, HDC bodyDC, RECT* rect, void* owner)
{
    auto* view = static_cast<COwerDrawListView*>(owner);
    if (view->m_pfnDrawRowBk) view->m_pfnDrawRowBk(row, bodyDC, rect, view->m_owner);
}
