// The second owner-drawn list's side that reacts to the user: presses and releases, column
// resizing, the rest tip, keys, the wheel, its two scroll bars, the in-place editor and
// chooser, and the drop list under a title cell.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "controls/CustomScrollBar2.h"
#include "controls/EListView2.h"
#include "controls/VkOwnerDrawList2.h"
#include "platform/clock.h"
#include "platform/commctrl_listview.h"
#include "sdk/util/DpiScale.h"

namespace {

int VkOwnerDrawList2InputScaled(double value) { return static_cast<int>(std::lround(value * GetDpiScaleX())); }

// The rest tip is asked this long after the last move.
constexpr DWORD RestMs = 300;

// The editor's or chooser's text into an editable cell.
void StoreText(OwnerDrawCell2* cell, const CWnd& from)
{
    if (!cell || !cell->editable) return;
    CString text;
    from.GetWindowText(text);
    const int n = std::min(text.GetLength(), CVkOwnerDrawList2::MaxText);
    std::wmemcpy(cell->text, text.GetString(), n);
    cell->text[n] = L'\0';
}

}  // namespace

LRESULT CVkOwnerDrawList2::Notify(int event)
{
    const HWND parent = ::GetParent(m_hWnd);
    return parent ? ::SendMessageW(parent, OwnerListNotifyMsg, static_cast<WPARAM>(event), reinterpret_cast<LPARAM>(this)) : 0;
}

void CVkOwnerDrawList2::NotifyParent(UINT code)
{
    NMHDR header {};
    header.hwndFrom = m_hWnd;
    header.idFrom = m_nCtrlId;
    header.code = code;
    if (const HWND parent = ::GetParent(m_hWnd)) ::SendMessageW(parent, WM_NOTIFY, m_nCtrlId, reinterpret_cast<LPARAM>(&header));
}

void CVkOwnerDrawList2::ClickAtCursor()
{
    ::mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    ::mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
}

// ---- Mouse ----

void CVkOwnerDrawList2::MouseDown(char button, int x, int y)
{
    if (!m_pView) return;
    if (m_dropList.m_hWnd) m_dropList.ShowWindow(SW_HIDE);
    SetFocus();
    SetCapture();
    m_ptMouse = POINT { x, y };
    m_pView->MouseDownAt(x, y);
    if (m_bOwnerDrawData) {
        Notify(0);
        const POINT cell = m_pView->CellFromPoint(x, y);
        if (button == 'L' && cell.x >= 0 && cell.y >= 0 && m_pfnCellMouse) {
            m_nMouseState = 2;
            RECT r = m_pView->CellRect(cell.x, cell.y);
            m_pfnCellMouse(m_pView->m_hBodyDC, x, y, cell.x, cell.y, &r, &m_nMouseState, m_pUserData);
            m_ptPressed = cell;
            m_rcPressed = r;
        }
        m_ptNowDown = cell;
        Notify(1);
    }
    Invalidate();
    if (m_bOwnerDrawData) {
        EndCombox();
        EndEdit(0);
        return;
    }
    const POINT cell = m_pView->CellFromPoint(x, y);
    OwnerDrawCell2* record = CellAt(cell.y, cell.x);
    if (record && record->editable) {
        EndCombox();
        EndEdit(0);
        RECT r = record->lastRect;
        ::OffsetRect(&r, 0, m_pView->RowHeight(cell.y));
        m_edit.SetWindowPos(CWnd::FromHandle(HWND_TOP), r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
        m_edit.m_ptCell = cell;
        m_edit.SetWindowText(record->text);
        m_edit.SetFocus();
        const int end = static_cast<int>(std::wcslen(record->text));
        m_edit.SetSel(end, end);
        m_edit.SendMessage(EM_SCROLLCARET, 0, 0);
        ClickAtCursor();
        Notify(7);
        return;
    }
    Notify(7);
    EndCombox();
    EndEdit(0);
}

void CVkOwnerDrawList2::MouseUp(char button, int x, int y)
{
    if (!m_pView) return;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_ptMouse = POINT { -1, -1 };
    const int head = m_pView->TitleColumnAt(x, y);
    if (head >= 0) {
        if (button == 'L' && !m_pView->m_bResizing) {
            m_nLastHeadClick = head;
            if (head < GetColumnCount() && m_vecColumns[head].dropList) {
                NMHEADERW header {};
                header.hdr.hwndFrom = m_hWnd;
                header.hdr.idFrom = m_nCtrlId;
                header.hdr.code = HDN_ITEMCLICKW;
                header.iItem = head;
                header.iButton = 0;
                const HWND owner = m_pOwnerWnd ? m_pOwnerWnd->m_hWnd : ::GetParent(m_hWnd);
                ::SendMessageW(owner, WM_NOTIFY, m_nCtrlId, reinterpret_cast<LPARAM>(&header));
            } else {
                Notify(3);
            }
            if (m_nMouseState == 2) {
                m_nMouseState = 3;
                ForgetPress();
            } else {
                SettleMouseState();
            }
        }
    } else {
        const POINT cell = m_pView->CellFromPoint(x, y);
        m_ptNowDown = cell;
        if (m_nMouseState == 2 && m_pfnCellMouse && cell.x >= 0 && cell.y >= 0) {
            m_nMouseState = 3;
            RECT r = m_pView->CellRect(cell.x, cell.y);
            m_pfnCellMouse(m_pView->m_hBodyDC, x, y, cell.x, cell.y, &r, &m_nMouseState, m_pUserData);
            if (cell.x == m_ptPressed.x && cell.y == m_ptPressed.y && m_nMouseState == 3) Notify(4);
            ForgetPress();
        } else {
            SettleMouseState();
        }
    }
    m_pView->m_bResizing = false;
    m_pView->m_nResizeColumn = -1;
}

void CVkOwnerDrawList2::ForgetPress()
{
    m_ptPressed = POINT { -1, -1 };
    m_rcPressed = RECT {};
    Invalidate();
}

void CVkOwnerDrawList2::SettleMouseState()
{
    if (m_nMouseState == 4) return;
    m_nMouseState = 4;
    Invalidate();
}

void CVkOwnerDrawList2::OnLButtonDown(UINT, CPoint point) { MouseDown('L', point.x, point.y); }
void CVkOwnerDrawList2::OnLButtonUp(UINT, CPoint point) { MouseUp('L', point.x, point.y); }

void CVkOwnerDrawList2::OnRButtonDown(UINT, CPoint point)
{
    if (m_bRButtonSel) MouseDown('R', point.x, point.y);
}

void CVkOwnerDrawList2::OnRButtonUp(UINT, CPoint point)
{
    if (m_bRButtonSel) MouseUp('R', point.x, point.y);
    NotifyParent(NM_RCLICK);
    Notify(8);
}

void CVkOwnerDrawList2::OnLButtonDblClk(UINT, CPoint point)
{
    if (!m_pView || m_pView->MouseDownAt(point.x, point.y) < 0) return;
    NotifyParent(NM_DBLCLK);
}

void CVkOwnerDrawList2::OnMouseMove(UINT, CPoint point)
{
    if (!m_pView) return;
    if (m_pView->MouseMoveAt(point.x, point.y, m_hWnd)) ScrollBar();
    // Only a move in both directions restarts the rest timer.
    if (point.x != m_ptLastMove.x && point.y != m_ptLastMove.y) {
        m_ptLastMove = POINT { point.x, point.y };
        m_dwLastMoveTick = ::GetTickCount();
        m_bTipAsked = 0;
    }
    const POINT cell = m_pView->CellFromPoint(point.x, point.y);
    if (cell.x != m_ptLastCell.x || cell.y != m_ptLastCell.y) {
        m_ptLastCell = cell;
        Notify(5);
    }
}

void CVkOwnerDrawList2::OnTimer(UINT_PTR id)
{
    if (id != RestTimer || !m_pView) return;
    if (::GetTickCount() - m_dwLastMoveTick < RestMs || m_bTipAsked || !m_pfnShowTip) return;
    m_bTipAsked = 1;
    POINT at {};
    ::GetCursorPos(&at);
    ::ScreenToClient(m_hWnd, &at);
    const POINT cell = m_pView->CellFromPoint(at.x, at.y);
    wchar_t buffer[260] {};
    m_pfnShowTip(cell.y, cell.x, at.x, at.y, m_pOwnerWnd, buffer);
}

void CVkOwnerDrawList2::OnNcLButtonDown(UINT, CPoint)
{
    EndEdit(0);
    EndCombox();
    Default();
}

void CVkOwnerDrawList2::OnKillFocus(CWnd*)
{
    Default();
    Invalidate();
}

// ---- Keys, wheel and scrolling ----

void CVkOwnerDrawList2::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_PRIOR) GoToNextPage(false);
    else if (key == VK_NEXT) GoToNextPage(true);
    else if (key == VK_END) GoToLastPage();
    else if (key == VK_HOME) GoToHomePage();
    Default();
}

int CVkOwnerDrawList2::LastStartRow() const
{
    return m_pVScroll ? std::max(m_pVScroll->GetTotal() - m_pVScroll->GetOnePageCount(), 0) : 0;
}

void CVkOwnerDrawList2::MoveToRow(int row)
{
    if (m_pVScroll) m_pVScroll->SetScrollPos(row);
    if (m_pView) m_pView->m_nFirstRow = row;
}

BOOL CVkOwnerDrawList2::OnMouseWheel(UINT, short delta, CPoint)
{
    if (!m_pVScroll || !m_pVScroll->m_hWnd || !m_pVScroll->IsWindowVisible()) return FALSE;
    EndCombox();
    EndEdit(0);
    if (const HWND parent = ::GetParent(m_hWnd))
        ::PostMessageW(parent, OwnerListWheelMsg, static_cast<WPARAM>(static_cast<int>(delta)), reinterpret_cast<LPARAM>(this));
    // One row per message, whatever the delta.
    int pos = m_pVScroll->GetPos();
    if (delta < 0) pos = std::min(pos + 1, m_pVScroll->GetTotal() - m_pVScroll->GetOnePageCount());
    else if (delta > 0 && pos > 0) --pos;
    MoveToRow(std::max(pos, 0));
    if (m_pView) m_pView->Draw();
    return TRUE;
}

void CVkOwnerDrawList2::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (bar && bar->m_hWnd && ::GetDlgCtrlID(bar->m_hWnd) == static_cast<int>(CVkOwerDrawListEdit2::SpinId)) return;
    int p = m_pVScroll ? m_pVScroll->GetPos() : 0;
    const int top = m_pVScroll ? m_pVScroll->GetTotal() : 0;
    // The page and thumb come from the bar object: a custom bar window keeps no scroll info.
    const int page = m_pVScroll ? m_pVScroll->GetOnePageCount() : 0;
    switch (code) {
    case SB_LINEUP: p = std::max(p - 1, 0); break;
    case SB_LINEDOWN: p = std::min(p + 1, top); break;
    case SB_PAGEUP: p = std::clamp(p - page, 0, std::max(top, 0)); break;
    case SB_PAGEDOWN: p = std::clamp(p + page, 0, std::max(top, 0)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = m_bOwnerDrawScroll ? static_cast<int>(static_cast<short>(pos)) : p; break;
    case SB_TOP: p = 0; break;
    case SB_BOTTOM: p = top; break;
    default: break;
    }
    MoveToRow(p);
    if (m_pView) m_pView->Draw();
    if (!m_bOwnerDrawScroll) Default();
}

void CVkOwnerDrawList2::GoToHomePage()
{
    MoveToRow(0);
    Invalidate();
}

void CVkOwnerDrawList2::GoToLastPage()
{
    MoveToRow(LastStartRow());
    Invalidate();
}

void CVkOwnerDrawList2::GoToNextPage(bool down)
{
    const int pos = m_pVScroll ? m_pVScroll->GetPos() : GetRowStart();
    const int page = m_pVScroll ? m_pVScroll->GetOnePageCount() : 0;
    MoveToRow(std::clamp(down ? pos + page : pos - page, 0, LastStartRow()));
    Invalidate();
}

void CVkOwnerDrawList2::CustomScrollBarCallback(CWnd* list, CCustomScrollBar2* bar, int vertical, int pos)
{
    if (auto* self = static_cast<CVkOwnerDrawList2*>(list)) self->ScrollBarBlockPosChanged(bar, vertical, pos);
}

void CVkOwnerDrawList2::ScrollBarBlockPosChanged(CCustomScrollBar2*, int vertical, int pos)
{
    if (!m_pView) return;
    if (vertical) m_pView->m_nFirstRow = pos;
    else m_pView->m_nXOffset = pos;
    Invalidate();
    if (const HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, OwnerListNotifyMsg, 9, reinterpret_cast<LPARAM>(this));
}

void CVkOwnerDrawList2::InitScrollBar()
{
    SCROLLBARCALLBACK2 callbacks;
    callbacks.pfnScroll = &CVkOwnerDrawList2::CustomScrollBarCallback;
    callbacks.pfnClick = &CVkOwnerDrawList2::CustomScrollBarClickCallback;
    callbacks.pOwner = this;
    CCustomScrollBar2::RegisterWindowClass();
    const auto make = [&](int vertical, UINT id) {
        auto* bar = new CCustomScrollBar2(vertical);
        bar->Create(L"", WS_CHILD | WS_VISIBLE, RECT {}, this, id);
        bar->ShowWindow(SW_HIDE);
        bar->SetCallbackFun(callbacks);
        bar->SetScrollSpeed(12);
        return bar;
    };
    m_pVScroll = make(1, VBarId);
    m_pHScroll = make(0, HBarId);
}

void CVkOwnerDrawList2::ScrollBar()
{
    EndCombox();
    EndEdit(1);
    if (!m_pView || !m_hWnd) return;
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    const int t = VkOwnerDrawList2InputScaled(14);
    const int width = m_pView->TotalWidth();
    const int cw = client.right;
    const int ch = client.bottom;
    if (m_pHScroll && m_pHScroll->m_hWnd) {
        m_pHScroll->SetScrollInfo(width, cw - t);
        m_bHShown = static_cast<unsigned>(cw - t) < static_cast<unsigned>(width);
        m_pHScroll->ShowWindow(m_bHShown ? SW_SHOW : SW_HIDE);
        if (width <= cw) {
            m_pHScroll->SetScrollPos(0);
            m_pHScroll->Invalidate();
            m_pView->m_nXOffset = 0;
            Invalidate();
        }
    }
    const int body = ch - m_pView->m_nTitleHeight;
    if (body > 0 && m_pVScroll && m_pVScroll->m_hWnd) {
        const int content = m_pView->RowBottom(-1);
        int unit = m_pView->m_arrHeights.GetSize() > 0 ? m_pView->m_arrHeights[0].height : m_pView->m_nRowHeight;
        if (unit <= 0) unit = 1;  // a row unit of 0 divides by 1
        const int page = (body - (m_bHShown ? t : 0)) / unit;
        const int rows = m_pView->m_nRowCount;
        m_pVScroll->SetScrollInfo(rows, page);
        m_bVShown = static_cast<unsigned>(page) < static_cast<unsigned>(rows);
        m_pVScroll->ShowWindow(m_bVShown ? SW_SHOW : SW_HIDE);
        int first = m_pView->m_nFirstRow;
        if (first != 0) {
            if (first < 0 || content - (first >= 1 ? m_pView->RowBottom(first - 1) : 0) < body) first = 0;
            MoveToRow(first);
            Invalidate();
        }
    }
    if (m_bVShown && m_pVScroll)
        m_pVScroll->MoveWindow(client.right - t, 0, t, ch - (m_bHShown ? t : 0));
    if (m_bHShown && m_pHScroll)
        m_pHScroll->MoveWindow(0, client.bottom - t, cw - (m_bVShown ? t : 0), t);
    m_pView->Resize(cw - (m_bVShown ? t : 0), ch - (m_bHShown ? t : 0));
}

BOOL CVkOwnerDrawList2::ListViewSetScrollInfo(int bar, SCROLLINFO* info, BOOL)
{
    CCustomScrollBar2* b = bar == 1 ? m_pVScroll : m_pHScroll;
    if (!b || !info) return FALSE;
    b->SetScrollInfo(info->nMax, static_cast<int>(info->nPage));
    return TRUE;
}

BOOL CVkOwnerDrawList2::ListViewGetScrollInfo(int bar, SCROLLINFO* info, UINT mask)
{
    CCustomScrollBar2* b = bar == 1 ? m_pVScroll : m_pHScroll;
    if (!b || !info) return FALSE;
    // The bar keeps its values in the object, not in window scroll info.
    info->fMask = mask;
    info->nMin = 0;
    info->nMax = b->GetTotal();
    info->nPage = static_cast<UINT>(b->GetOnePageCount());
    info->nPos = b->GetPos();
    info->nTrackPos = b->GetPos();
    return TRUE;
}

int CVkOwnerDrawList2::ListViewGetScrollPosition(int bar)
{
    CCustomScrollBar2* b = bar == 1 ? m_pVScroll : m_pHScroll;
    return b ? b->GetPos() : 0;
}

int CVkOwnerDrawList2::ListViewSetScrollPosition(int bar, int pos)
{
    if (CCustomScrollBar2* b = bar == 1 ? m_pVScroll : m_pHScroll) b->SetScrollPos(pos);
    return 0;
}

void CVkOwnerDrawList2::ListviewGetScrollRange(int bar, int* min, int* max)
{
    CCustomScrollBar2* b = bar == 1 ? m_pVScroll : m_pHScroll;
    if (!b) return;
    if (min) *min = 0;
    if (max) *max = b->GetTotal();
}

#define FOR_EACH_BAR(call)                                    \
    for (CCustomScrollBar2* bar : { m_pVScroll, m_pHScroll }) \
        if (bar) bar->call;

void CVkOwnerDrawList2::SetScrollBarBKColor(COLORREF c) { FOR_EACH_BAR(SetScrollBarBKColor(c)) }
void CVkOwnerDrawList2::SetScrollBarBlockLowColor(COLORREF c) { FOR_EACH_BAR(SetScrollBarBlockLowColor(c)) }
void CVkOwnerDrawList2::SetScrollBarBlockHighColor(COLORREF c) { FOR_EACH_BAR(SetScrollBarBlockHighColor(c)) }
void CVkOwnerDrawList2::SetScrollBarArrowLowColor(COLORREF c) { FOR_EACH_BAR(SetScrollBarArrowLowColor(c)) }
void CVkOwnerDrawList2::SetScrollBarArrowHighColor(COLORREF c) { FOR_EACH_BAR(SetScrollBarArrowHighColor(c)) }
void CVkOwnerDrawList2::SetScrollBarArrowUnableColor(COLORREF c) { FOR_EACH_BAR(SetScrollBarArrowUnableColor(c)) }

#undef FOR_EACH_BAR

// ---- Editor and chooser ----

bool CVkOwnerDrawList2::IsEditing() const { return m_edit.m_hWnd && m_edit.IsWindowVisible(); }

void CVkOwnerDrawList2::EndEdit(int discard)
{
    if (!IsEditing() || m_bClosingEdit) return;
    m_bClosingEdit = true;
    if (m_bOwnerDrawData) {
        if (discard) m_edit.SetWindowText(L"");
        else Notify(2);
        m_edit.ShowWindow(SW_HIDE);
        m_edit.MoveWindow(0, 0, 0, 0);
    } else {
        StoreText(CellAt(m_edit.m_ptCell.y, m_edit.m_ptCell.x), m_edit);
        Notify(6);
        m_edit.ShowWindow(SW_HIDE);
    }
    m_bClosingEdit = false;
}

void CVkOwnerDrawList2::EndCombox()
{
    if (!m_combo.m_hWnd || !m_combo.IsWindowVisible() || m_bClosingCombo) return;
    m_bClosingCombo = true;
    if (m_bOwnerDrawData) {
        Notify(20);
        m_combo.ShowWindow(SW_HIDE);
        m_combo.MoveWindow(0, 0, 0, 0);
    } else {
        StoreText(CellAt(m_ptCombo.y, m_ptCombo.x), m_combo);
        Notify(60);
        m_combo.ShowWindow(SW_HIDE);
    }
    m_bClosingCombo = false;
}

BOOL CVkOwnerDrawList2::EnableWindow(BOOL enable)
{
    EndEdit(!enable);
    EndCombox();
    return CWnd::EnableWindow(enable);
}

void CVkOwnerDrawList2::OwerDrawShowEdit(POINT cell, const wchar_t* text, int dLeft, int dRight, int dTop, int dBottom)
{
    if (!m_pView || !m_edit.m_hWnd) return;
    const RECT r = m_pView->CellRect(cell.x, cell.y);
    const int left = r.left + dLeft;
    const int top = r.top + dTop;
    m_edit.SetWindowPos(CWnd::FromHandle(HWND_TOP), left, top, r.right + dRight - left, r.bottom + dBottom - top, SWP_SHOWWINDOW);
    m_edit.m_ptCell = cell;
    m_edit.SetWindowText(text ? text : L"");
    m_edit.SetFocus();
    m_edit.SetSel(-1, -1);
    m_edit.SendMessage(EM_SCROLLCARET, 0, 0);
}

void CVkOwnerDrawList2::OwerDrawShowCombox(POINT cell, const std::vector<std::wstring>& items, int dLeft, int dRight)
{
    if (!m_pView || !m_combo.m_hWnd) return;
    const RECT r = m_pView->CellRect(cell.x, cell.y);
    m_combo.ResetContent();
    for (const std::wstring& item : items) m_combo.AddString(item.c_str());
    m_combo.SetCurSel(0);
    m_combo.SetWindowPos(CWnd::FromHandle(HWND_TOP), r.left + dLeft, r.top, r.right + dRight - (r.left + dLeft), r.bottom - r.top,
                         SWP_SHOWWINDOW);
    m_ptCombo = cell;
    ClickAtCursor();
}

POINT CVkOwnerDrawList2::GetEditTxt(wchar_t* buffer, int max)
{
    if (buffer && max > 0 && m_edit.m_hWnd) m_edit.GetWindowText(buffer, max);
    return m_edit.m_ptCell;
}

POINT CVkOwnerDrawList2::GetComboxText(wchar_t* buffer, int max)
{
    if (buffer && max > 0 && m_combo.m_hWnd) m_combo.GetWindowText(buffer, max);
    return m_ptCombo;
}

// ---- Drop list ----

void CVkOwnerDrawList2::ListBox_Show(int cmd, int column, int rows, int maxHeight)
{
    if (!m_dropList.m_hWnd || !m_pView) return;
    if (cmd != SW_SHOW) {
        m_dropList.ShowWindow(SW_HIDE);
        return;
    }
    if (column < 0 || column >= GetColumnCount() || !m_vecColumns[column].dropList) return;
    const RECT title = m_pView->TitleRect(column);
    const int unit = m_pView->m_arrHeights.GetSize() > 0 ? m_pView->m_arrHeights[0].height : m_pView->m_nRowHeight;
    m_dropList.MoveWindow(title.left, title.bottom, title.right - title.left, std::min(rows * unit, maxHeight));
    m_dropList.ShowWindow(SW_SHOW);
}

int CVkOwnerDrawList2::ListBox_AddString(const wchar_t* text, DWORD data)
{
    const int index = m_dropList.AddString(text ? text : L"");
    if (index >= 0) m_dropList.SetItemData(index, data);
    return index;
}

DWORD CVkOwnerDrawList2::ListBox_GetItemData(int index) { return static_cast<DWORD>(m_dropList.GetItemData(index)); }

int CVkOwnerDrawList2::ListBox_GetString(int index, wchar_t* buffer)
{
    return buffer ? m_dropList.GetText(index, buffer) : -1;
}

void CVkOwnerDrawList2::ListBox_ResetContent() { m_dropList.ResetContent(); }
int CVkOwnerDrawList2::ListBox_GetSelectedItem() { return m_dropList.GetCurSel(); }
void CVkOwnerDrawList2::ListBox_SetSelectedItem(int index) { m_dropList.SetCurSel(index); }

void CVkOwnerDrawList2::ListBox_SetColumn(int flag, int column)
{
    if (column <= 0) {
        for (OwnerDrawColumn2& c : m_vecColumns) c.dropList = flag != 0;
    } else if (column < GetColumnCount()) {
        m_vecColumns[column].dropList = flag != 0;
    }
    if (m_hWnd) Invalidate();
}

void CVkOwnerDrawList2::OnSelchangeList2()
{
    const HWND target = m_pOwnerWnd ? m_pOwnerWnd->m_hWnd : ::GetParent(m_hWnd);
    ::PostMessageW(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_nCtrlId), 1), static_cast<LPARAM>(m_hWnd.value));
    m_dropList.ShowWindow(SW_HIDE);
}
