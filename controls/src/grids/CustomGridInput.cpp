// CCustomGrid's active row, selection, scrolling, paging, mouse and keys, and its notifications.
#include <algorithm>
#include <cstring>

#include "common/ControlWindow.h"
#include "common/CustomGridCell.h"
#include "controls/CustomGrid.h"
#include "controls/CustomScrollBar.h"
#include "sdk/kernel/JPath.h"

namespace {

constexpr UINT OwnerNotifyMessage = 78;  // WM_NOTIFY, as the owner callback hears it
constexpr int ResizeGrip = 2;
constexpr int MoveStartDistance = 20;
constexpr DWORD HoverTime = 500;

bool KeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

LPARAM PackScreenPoint(HWND hwnd, POINT client)
{
    ::ClientToScreen(hwnd, &client);
    return static_cast<LPARAM>((static_cast<DWORD>(client.y & 0xFFFF) << 16) | static_cast<DWORD>(client.x & 0xFFFF));
}

}  // namespace

// ---- Owner link ----

void CCustomGrid::SetCallBack(void* user, GridOwnerCallback fun)
{
    m_callbackUser = user;
    m_callbackFun = fun;
    if (m_tab) m_tab->SetCallBack(user, fun);
}

void CCustomGrid::Notify(UINT code, void* record, std::size_t)
{
    if (!m_hWnd) return;
    auto* header = static_cast<NMHDR*>(record);
    const int id = ::GetDlgCtrlID(m_hWnd);
    header->hwndFrom = m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(id);
    header->code = code;
    if (m_callbackFun) {
        m_callbackFun(m_callbackUser, m_creationId, OwnerNotifyMessage, static_cast<WPARAM>(id),
                      reinterpret_cast<LPARAM>(record));
        return;
    }
    if (const HWND parent = ::GetParent(m_hWnd))
        ::SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(record));
}

void CCustomGrid::ForwardButton(UINT message, UINT flags, POINT client)
{
    const LPARAM packed = PackScreenPoint(m_hWnd, client);
    if (m_callbackFun) {
        m_callbackFun(m_callbackUser, m_creationId, message, flags, packed);
        return;
    }
    if (const HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, message, flags, packed);
}

void CCustomGrid::SendClick(UINT code, int button, int dbl, int row, int col, POINT client, bool withCell)
{
    NMCGCLICK record {};
    record.button = button;
    record.doubleClick = dbl;
    record.row = row;
    record.col = col;
    POINT screen = client;
    ::ClientToScreen(m_hWnd, &screen);
    record.x = screen.x;
    record.y = screen.y;
    if (withCell && row >= 0 && col >= 0) ScreenCellRect(row, col, record.left, record.top, record.width, record.height);
    Notify(code, &record, sizeof(record));
}

void CCustomGrid::ScreenCellRect(int row, int col, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                                 std::int32_t& height) const
{
    const CRect cell = GetCellRect(row, col);
    POINT origin { cell.left, cell.top };
    ::ClientToScreen(m_hWnd, &origin);
    left = origin.x;
    top = origin.y;
    width = cell.Width();
    height = cell.Height();
}

void CCustomGrid::SendBeginRowChangedMsg(int oldBegin, int newBegin, int up, int byKey)
{
    if (oldBegin == newBegin) return;
    Redraw(1);
    NMCGQUAD record {};
    record.first = oldBegin;
    record.second = newBegin;
    record.third = up;
    record.fourth = byKey;
    Notify(CGN_BEGINROWCHANGED, &record, sizeof(record));
}

// ---- Active row and selection ----

void CCustomGrid::ActiveRow(int row)
{
    if (row < 0 || row == m_activeRow || row >= m_rows) return;
    const std::set<int> before = m_selectedRows;
    const int previous = m_activeRow;
    ApplyActiveRowHeight(previous, row);
    CalcShowRows();
    m_activeRow = row;
    if (m_hWnd && ::GetDlgCtrlID(m_hWnd) == static_cast<int>(MultiSelectId)) {
        if (m_clickActivation && KeyDown(VK_CONTROL)) {
            if (!m_selectedRows.erase(row)) m_selectedRows.insert(row);
        } else if (m_clickActivation && KeyDown(VK_SHIFT)) {
            if (m_selectedRows.empty()) {
                m_selectedRows.insert(row);
            } else {
                const int low = std::min(*m_selectedRows.begin(), row);
                const int high = std::max(*m_selectedRows.begin(), row);
                m_selectedRows.clear();
                for (int r = low; r <= high; ++r) m_selectedRows.insert(r);
            }
        } else if (m_clickActivation || !m_selectedRows.count(row)) {
            m_selectedRows = { row };
        }
    } else {
        m_selectedRows = { row };
    }
    m_clickActivation = 0;
    RefreshRowCellColor(previous);
    RefreshRowCellColor(row);
    if (m_showGrid) {
        Redraw(0);
        return;
    }
    std::set<int> rows = before;
    rows.insert(m_selectedRows.begin(), m_selectedRows.end());
    rows.insert(previous);
    rows.insert(row);
    for (int r : rows) ReDrawRow(r);
}

void CCustomGrid::SetActiveCell(int row, int col)
{
    if (row < 0 || row >= m_rows || (row == m_activeRow && col == m_activeCol)) return;
    const int previous = m_activeRow;
    ActiveRow(row);
    m_activeCol = col;
    NMCGPAIR record {};
    record.first = previous;
    record.second = row;
    Notify(CGN_ACTIVECELLCHANGED, &record, sizeof(record));
}

void CCustomGrid::SetActiveCellEx(int row, int col)
{
    if (row < 0) row = m_activeRow;
    if (row >= m_rows || row < 0) return;
    ActiveRow(row);
    m_activeCol = col;
    RefreshRowCellColor(row);
    if (m_pageRows <= 0) GetScrollBarParam(1);
    if (m_pageRows > 0) {
        int begin;
        if (m_pageRows >= m_rows || m_activeRow - m_fixedRows < m_pageRows / 2)
            begin = m_fixedRows;
        else
            begin = std::max(m_fixedRows, std::min(std::max(m_rows - m_pageRows, 0), m_activeRow - m_pageRows / 2));
        SetBeginRow(begin);
    }
    CalcShowRows();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

int CCustomGrid::GetActiveCell(int& row, int& col) const
{
    row = m_activeRow;
    col = m_activeCol;
    return 1;
}

int CCustomGrid::GetSelectRow(std::set<int>& rows) const
{
    rows = m_selectedRows;
    return 1;
}

void CCustomGrid::CancelActiveRow()
{
    const int previous = m_activeRow;
    const std::set<int> before = m_selectedRows;
    m_activeRow = -1;
    m_selectedRows.clear();
    RefreshRowCellColor(previous);
    ReDrawRow(previous);
    for (int r : before) ReDrawRow(r);
}

// ---- Scrolling ----

void CCustomGrid::MoveThumb(bool vertical)
{
    CCustomScrollBar* bar = vertical ? m_vBar : m_hBar;
    if (bar && bar->m_hWnd) bar->SetScrollPos(vertical ? m_vScrollPos : m_hScrollPos);
    if (!vertical && m_showTab && TabExists() && m_tab->GetSubRowBar()) m_tab->GetSubRowBar()->SetScrollPos(m_hScrollPos);
}

void CCustomGrid::SetBeginRow(int row)
{
    if (row < 0 || row >= m_rows || row < m_fixedRows) return;
    const int old = m_beginRow;
    m_beginRow = row;
    SendBeginRowChangedMsg(old, row, 0, 0);
    GetRowsTop();
    m_vScrollPos = row - m_fixedRows;
    MoveThumb(true);
    CalcShowRows();
}

void CCustomGrid::SetBeginCol(int col)
{
    if (col < 0 || col >= m_cols || col < m_fixedCols) return;
    m_beginCol = col;
    GetColsLeft();
    m_hScrollPos = col - m_fixedCols;
    MoveThumb(false);
    CalcShowCols();
}

void CCustomGrid::ChangeActiveRowOneRow(int up)
{
    if (m_rows <= 0 || m_rows - m_fixedRows <= 0) return;
    const int old = m_beginRow;
    int target;
    bool moved = false;
    if (up) {
        if (m_activeRow - 1 >= m_beginRow) {
            target = m_activeRow - 1;
        } else if (m_beginRow > m_fixedRows) {
            --m_beginRow;
            target = m_beginRow;
            moved = true;
        } else {
            target = m_beginRow;
        }
    } else {
        if (m_activeRow + 1 < m_beginRow + m_showRows) {
            target = m_activeRow + 1;
        } else if (m_beginRow + m_showRows < m_rows) {
            ++m_beginRow;
            target = m_activeRow + 1;
            moved = true;
        } else {
            target = m_activeRow;
        }
    }
    m_selectedRows = { target };
    if (moved) {
        GetRowsTop();
        CalcShowRows();
    }
    SetActiveCell(target, m_activeCol);
    if (!moved) return;
    m_keyMoved = true;
    m_vScrollPos = m_beginRow - m_fixedRows;
    MoveThumb(true);
    SendBeginRowChangedMsg(old, m_beginRow, up ? 1 : 0, 1);
}

void CCustomGrid::ApplyPage(int b, int c)
{
    const int a = m_beginRow;
    const int r = m_activeRow;
    m_beginRow = b;
    RefreshRowCellColor(r);
    RefreshRowCellColor(c);
    m_vScrollPos = b - m_fixedRows;
    MoveThumb(true);
    GetRowsTop();
    CalcShowRows();
    Redraw(0);
    SendBeginRowChangedMsg(a, b, 0, 0);
    SetActiveCell(c, m_activeCol);
}

void CCustomGrid::ChangePage(int up, bool wrap)
{
    const int a = m_beginRow;
    const int r = m_activeRow;
    int b;
    int c;
    if (up) {
        if (a == m_fixedRows && wrap) {
            if (m_rows >= m_pageRows) {
                b = m_rows - m_pageRows;
                c = r + b - a;
            } else {
                b = a;
                c = r;
            }
        } else if (a - m_fixedRows < m_pageRows) {
            b = m_fixedRows;
            c = r + b - a;
        } else {
            b = a - m_pageRows;
            c = r - m_pageRows;
        }
    } else {
        const int e = m_rows - m_pageRows;
        if (a == e && wrap) {
            b = m_fixedRows;
            c = r + b - a;
        } else if (a > m_rows - 2 * m_pageRows - 1) {
            b = e;
            c = r + b - a;
        } else {
            b = a + m_pageRows;
            c = r + m_pageRows;
        }
    }
    ApplyPage(b, c);
}

void CCustomGrid::WheelUpDown(int up)
{
    const int a = m_beginRow;
    const int r = m_activeRow;
    int b;
    int c;
    if (up) {
        if (a > m_fixedRows) {
            b = a - 1;
            c = r - 1;
        } else {
            b = m_fixedRows;
            c = r + b - a;
        }
    } else {
        const int e = m_rows - m_pageRows;
        if (a > e - 1) {
            b = e;
            c = r + b - a;
        } else {
            b = a + 1;
            c = r + 1;
        }
    }
    ApplyPage(b, c);
}

void CCustomGrid::ToFirstPage()
{
    const int a = m_beginRow;
    if (a != m_fixedRows) {
        m_beginRow = m_fixedRows;
        const int r = m_activeRow;
        ActiveRow(m_fixedRows);
        RefreshRowCellColor(r);
        m_vScrollPos = 0;
        MoveThumb(true);
        GetRowsTop();
        CalcShowRows();
        Redraw(0);
        SendBeginRowChangedMsg(a, m_beginRow, 0, 0);
    }
    SetActiveCell(m_activeRow, m_activeCol);
}

void CCustomGrid::ToLastPage()
{
    const int a = m_beginRow;
    const int b = m_rows - m_pageRows;
    if (a != b && b >= m_fixedRows && b < m_rows) {
        m_beginRow = b;
        const int r = m_activeRow;
        ActiveRow(b);
        RefreshRowCellColor(r);
        m_vScrollPos = b - m_fixedRows;
        MoveThumb(true);
        GetRowsTop();
        CalcShowRows();
        Redraw(0);
        SendBeginRowChangedMsg(a, b, 0, 0);
    }
    SetActiveCell(m_activeRow, m_activeCol);
}

void CCustomGrid::CheckMouseWheelChangeActiveRow(UINT, short delta, CPoint) { ChangeActiveRowOneRow(delta > 0); }

void CCustomGrid::ScrollBarBlockPosChanged(CCustomScrollBar*, int vertical, int position)
{
    if (vertical) {
        m_vScrollPos = position;
        m_beginRow = m_fixedRows + position;
        GetRowsTop();
        CalcShowRows();
    } else {
        m_hScrollPos = position;
        m_beginCol = m_fixedCols + position;
        GetColsLeft();
        CalcShowCols();
    }
    if (m_windowDC) DrawView(m_windowDC);
}

void CCustomGrid::ScrollBarClicked(CCustomScrollBar*, int vertical, int phase)
{
    if (vertical)
        CalcShowRows();
    else
        CalcShowCols();
    NMCGPAIR record {};
    record.first = vertical ? 0 : 1;
    record.second = phase;
    Notify(CGN_SCROLLBARCLICKED, &record, sizeof(record));
}

// ---- Keyboard ----

BOOL CCustomGrid::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd != m_hWnd) return CWnd::PreTranslateMessage(pMsg);
    if (KeyDown(VK_MENU) || KeyDown(VK_CONTROL) || KeyDown(VK_SHIFT)) return FALSE;
    const UINT key = static_cast<UINT>(pMsg->wParam);
    const bool paging = key >= 33 && key <= 40;
    if ((pMsg->message == WM_KEYDOWN && (key == VK_TAB || key == VK_RETURN || paging)) ||
        (pMsg->message == WM_KEYUP && (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || paging))) {
        ::SendMessageW(m_hWnd, pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    if (pMsg->message == WM_MOUSEWHEEL) {
        ::SendMessageW(m_hWnd, pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CCustomGrid::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_keyMsgDisposeFlag) {
        switch (nChar) {
        case VK_PRIOR: ChangePage(1, false); break;
        case VK_NEXT: ChangePage(0, false); break;
        case VK_END: ToLastPage(); break;
        case VK_HOME: ToFirstPage(); break;
        case VK_UP: ChangeActiveRowOneRow(1); break;
        case VK_DOWN: ChangeActiveRowOneRow(0); break;
        default: break;
        }
    }
    if (TabExists()) {
        switch (nChar) {
        case VK_TAB: m_tab->SwitchFocusLevel(); break;
        case VK_RETURN: {
            const int focus = m_tab->GetFocusTabSheet();
            if (focus != -1) {
                const bool sub = m_tab->GetFocusLevel() != 0;
                const int active = sub ? m_tab->GetActiveTabSheet2() : m_tab->GetActiveTabSheet();
                if (focus != active) {
                    if (sub)
                        m_tab->SetActiveTabSheet2(focus);
                    else
                        m_tab->SetActiveTabSheet(focus, CCustomTab::ActiveSubArrow);
                    return;
                }
            }
            break;
        }
        case VK_ESCAPE: m_tab->ClearFocusTabSheet(); break;
        case VK_LEFT: m_tab->MoveFocusTabSheet(-1); break;
        case VK_RIGHT: m_tab->MoveFocusTabSheet(1); break;
        default: break;
        }
    }
    NMCGTRIPLE record {};
    record.first = static_cast<std::int32_t>(nChar);
    record.second = static_cast<std::int32_t>(nRepCnt);
    record.third = static_cast<std::int32_t>(nFlags);
    Notify(CGN_KEYDOWN, &record, sizeof(record));
    Default();
}

void CCustomGrid::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    NMCGQUAD record {};
    record.first = static_cast<std::int32_t>(nChar);
    record.second = static_cast<std::int32_t>(nRepCnt);
    record.third = static_cast<std::int32_t>(nFlags);
    record.fourth = m_keyMoved ? 1 : 0;
    m_keyMoved = false;
    Notify(CGN_KEYUP, &record, sizeof(record));
    Default();
}

BOOL CCustomGrid::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (m_mouseWheelChangesActiveRow) ChangeActiveRowOneRow(zDelta > 0);
    NMCGQUAD record {};
    record.first = static_cast<std::int32_t>(nFlags);
    record.second = zDelta;
    record.third = pt.x;
    record.fourth = pt.y;
    Notify(CGN_MOUSEWHEEL, &record, sizeof(record));
    return TRUE;
}

// ---- Hit tests ----

BOOL CCustomGrid::FindClickCell(POINT point, int& row, int& col) const
{
    row = col = -1;
    const int nRows = static_cast<int>(m_rowTop.size());
    const int nCols = static_cast<int>(m_colLeft.size());
    const auto hit = [&](int r, int c) {
        if (r < 0 || c < 0 || r >= nRows || c >= nCols) return false;
        const CRect cell = GetCellRect(r, c);
        if (!zrctrls::InsideInclusive(cell, point)) return false;
        row = r;
        col = c;
        return true;
    };
    for (int r = 0; r < std::min(m_fixedRows, nRows); ++r) {
        for (int c = 0; c < std::min(m_fixedCols, nCols); ++c)
            if (hit(r, c)) return TRUE;
        for (int c = std::max(m_beginCol, 0); c < nCols; ++c)
            if (hit(r, c)) return TRUE;
    }
    const int last = std::min(m_beginRow + m_showRows, nRows - 1);
    for (int r = std::max(m_beginRow, 0); r <= last; ++r)
        for (int c = 0; c < std::min(m_fixedCols, nCols); ++c)
            if (hit(r, c)) return TRUE;
    for (int r = std::max(m_beginRow, 0); r <= last; ++r)
        for (int c = std::max(m_beginCol, 0); c < nCols; ++c)
            if (hit(r, c)) return TRUE;
    return FALSE;
}

int CCustomGrid::FindPointInCol(POINT point) const
{
    const int nCols = static_cast<int>(m_colLeft.size());
    const auto spans = [&](int c) { return point.x >= m_colLeft[c] && point.x <= m_colLeft[c] + m_colWidth[c]; };
    for (int c = 0; c < std::min(m_fixedCols, nCols); ++c)
        if (spans(c)) return c;
    for (int c = std::max(m_beginCol, 0); c < nCols; ++c)
        if (spans(c)) return c;
    if (nCols > 0 && point.x > m_colLeft[nCols - 1] + m_colWidth[nCols - 1]) return m_cols;
    const int lastShown = m_beginCol + m_showCols - 1;
    if (lastShown >= 0 && lastShown < nCols && point.x > m_colLeft[lastShown] + m_colWidth[lastShown])
        return m_beginCol + m_showCols;
    return -1;
}

int CCustomGrid::FindPointInRow(POINT point) const
{
    for (int r = 0; r < static_cast<int>(m_rowTop.size()); ++r)
        if (point.y >= m_rowTop[r] && point.y <= m_rowTop[r] + m_rowHeight[r]) return r;
    return -1;
}

bool CCustomGrid::CheckClickHead(POINT point, int& col) const
{
    const int nCols = static_cast<int>(m_colLeft.size());
    const int nRows = static_cast<int>(m_rowTop.size());
    bool inFixedRow = false;
    for (int r = 0; r < std::min(m_fixedRows, nRows); ++r)
        if (point.y >= m_rowTop[r] && point.y <= m_rowTop[r] + m_rowHeight[r]) inFixedRow = true;
    if (!inFixedRow) return false;
    const auto near = [&](int c) { return std::abs(point.x - (m_colLeft[c] + m_colWidth[c])) <= ResizeGrip; };
    for (int c = 0; c < std::min(m_fixedCols, nCols); ++c)
        if (near(c)) {
            col = c;
            return true;
        }
    for (int c = std::max(m_beginCol, 0); c < nCols; ++c)
        if (near(c)) {
            col = c;
            return true;
        }
    return false;
}

void CCustomGrid::ScrollCol(bool right)
{
    if (!m_hBar || !m_hBar->m_hWnd) return;
    if (right) {
        if (m_beginCol >= 0 && m_beginCol < m_hBar->GetTotal() - m_hBar->GetOnePageCount()) ++m_beginCol;
    } else if (m_beginCol > m_fixedCols) {
        --m_beginCol;
    }
    m_hScrollPos = m_beginCol - m_fixedCols;
    MoveThumb(false);
    GetColsLeft();
    CalcShowCols();
    Redraw(0);
}

// ---- Mouse ----

void CCustomGrid::StartDrag()
{
    m_dragging = 1;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    ::SetCapture(m_hWnd);
}

void CCustomGrid::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (::PtInRect(&m_clientRect, point)) ::SetFocus(m_hWnd);
    if (::PtInRect(&m_cellArea, point)) {
        int col = -1;
        if (m_resizeColEnable && CheckClickHead(point, col)) {
            StartDrag();
            m_resizing = 1;
            m_resizeCol = col;
            m_resizeLineX = point.x;
            m_resizeLineY = point.y;
            Redraw(0);
        } else {
            int row = -1;
            if (FindClickCell(point, row, col)) {
                if (row < m_fixedRows && m_moveColEnable) {
                    StartDrag();
                    m_pressX = point.x;
                    m_pressY = point.y;
                    m_moveFromCol = m_moveToCol = col;
                } else if (row >= m_fixedRows && m_moveRowEnable) {
                    StartDrag();
                    m_rowMoving = 1;
                    m_moveFromRow = m_moveToRow = row;
                }
                SendClick(CGN_CELLCLICK, 0, 0, row, col, point, true);
                if (row >= m_fixedRows) {
                    m_clickActivation = 1;
                    SetActiveCell(row, col);
                    m_clickActivation = 0;
                }
            }
        }
    }
    ForwardButton(WM_LBUTTONDOWN, nFlags, point);
}

void CCustomGrid::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_dragging) {
        m_dragging = 0;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        if (m_resizing) {
            m_resizing = 0;
            if (m_resizeCol >= 0 && m_resizeCol < static_cast<int>(m_colLeft.size()) && point.x > m_colLeft[m_resizeCol]) {
                m_colWidth[m_resizeCol] = point.x - m_colLeft[m_resizeCol];
                GetColsLeft();
                const int keep = m_hScrollPos;
                GetScrollBarParam(0);
                if (m_hBar && m_hBar->m_hWnd && keep < m_hBar->GetTotal()) {
                    m_hScrollPos = keep;
                    MoveThumb(false);
                }
                Redraw(0);
                NMCGPAIR record {};
                record.first = m_resizeCol;
                record.second = m_colWidth[m_resizeCol];
                Notify(CGN_COLRESIZED, &record, sizeof(record));
            } else {
                Redraw(0);
            }
        } else if (m_colMoving) {
            m_pressX = m_pressY = 0;
            const int target = FindPointInCol(point);
            if (target >= 0) m_moveToCol = target;
            m_colMoving = 0;
            MoveCol(m_moveFromCol, m_moveToCol);
            GetColsLeft();
            Redraw(0);
            NMCGPAIR record {};
            record.first = m_moveFromCol;
            record.second = m_moveToCol;
            Notify(CGN_COLMOVED, &record, sizeof(record));
            m_moveFromCol = m_moveToCol = -1;
        } else if (m_rowMoving) {
            const int target = FindPointInRow(point);
            if (target >= 0) m_moveToRow = target;
            m_rowMoving = 0;
            Redraw(0);
            NMCGPAIR record {};
            record.first = m_moveFromRow;
            record.second = m_moveToRow;
            Notify(CGN_ROWMOVED, &record, sizeof(record));
            m_moveFromRow = m_moveToRow = -1;
        } else {
            m_pressX = m_pressY = 0;
            m_moveFromCol = m_moveToCol = -1;
            int row = -1;
            int col = -1;
            if (FindClickCell(point, row, col)) SendClick(CGN_CELLLBUTTONUP, 0, 0, row, col, point, true);
        }
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    ForwardButton(WM_LBUTTONUP, nFlags, point);
}

void CCustomGrid::OnLButtonDblClk(UINT, CPoint point)
{
    Default();
    int row = -1;
    int col = -1;
    if (FindClickCell(point, row, col)) SendClick(CGN_CELLCLICK, 0, 1, row, col, point, false);
}

void CCustomGrid::OnRButtonDown(UINT, CPoint point)
{
    int row = -1;
    int col = -1;
    FindClickCell(point, row, col);
    if (row >= m_fixedRows) SetActiveCell(row, col);
    SendClick(CGN_CELLCLICK, 1, 0, row, col, point, false);
    Default();
}

void CCustomGrid::OnRButtonUp(UINT, CPoint) { Default(); }

void CCustomGrid::OnRButtonDblClk(UINT, CPoint point)
{
    int row = -1;
    int col = -1;
    if (FindClickCell(point, row, col)) SendClick(CGN_CELLCLICK, 1, 1, row, col, point, false);
    Default();
}

void CCustomGrid::OnMouseMove(UINT nFlags, CPoint point)
{
    int row = -1;
    int col = -1;
    FindClickCell(point, row, col);
    if (!m_mouseTracked) m_mouseTracked = zrctrls::TrackLeave(m_hWnd, HoverTime) ? 1 : 0;
    if (m_dragging) {
        if (!m_colMoving && !m_resizing && !m_rowMoving && (m_pressX != 0 || m_pressY != 0) &&
            std::abs(point.x - m_pressX) > MoveStartDistance && row == 0)
            m_colMoving = 1;
        if (m_colMoving) {
            if (point.x < m_cellArea.left) ScrollCol(false);
            if (point.x > m_cellArea.right) ScrollCol(true);
            const int target = FindPointInCol(point);
            if (target >= 0 && target != m_moveToCol) {
                const auto lineX = [this](int c) {
                    const int n = static_cast<int>(m_colLeft.size());
                    if (c < 0 || n == 0) return 0;
                    return c < n ? m_colLeft[c] : m_colLeft[n - 1] + m_colWidth[n - 1];
                };
                for (int x : { lineX(m_moveToCol), lineX(target) }) {
                    const RECT strip { x - 4, m_cellArea.top, x + 4, m_cellArea.bottom };
                    ::InvalidateRect(m_hWnd, &strip, FALSE);
                }
                m_moveToCol = target;
            }
        } else if (m_rowMoving) {
            const int target = FindPointInRow(point);
            if (target >= 0) m_moveToRow = target;
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return;
        } else if (m_resizing) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
            for (int x : { m_resizeLineX, static_cast<int>(point.x) }) {
                const RECT strip { x - 1, m_cellArea.top, x + 2, m_cellArea.bottom };
                ::InvalidateRect(m_hWnd, &strip, FALSE);
            }
            m_resizeLineX = point.x;
            m_resizeLineY = point.y;
        }
    } else {
        int head = -1;
        const int drag = (nFlags & MK_LBUTTON) ? GetJPathInt(L"jpath://KRLP/Veko/System/DragCursor", 0) : 0;
        if (m_resizeColEnable && CheckClickHead(point, head)) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
        } else if (drag) {
            // The tree holds the cursor's 32-bit handle; one that names no cursor sets none.
            const HCURSOR cursor(static_cast<std::uint32_t>(drag));
            ICONINFO info;
            if (::GetIconInfo(cursor, &info)) {
                if (info.hbmMask) ::DeleteObject(info.hbmMask);
                if (info.hbmColor) ::DeleteObject(info.hbmColor);
                ::SetCursor(cursor);
            }
        } else {
            ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        }
    }
    NMCGMOVE record {};
    record.x = point.x;
    record.y = point.y;
    record.row = row;
    record.col = col;
    if (row >= 0) ScreenCellRect(row, col, record.left, record.top, record.width, record.height);
    Notify(CGN_MOUSEMOVE, &record, sizeof(record));
    if (!m_callbackFun) Default();
}

void CCustomGrid::OnMouseHover(UINT, CPoint point)
{
    m_mouseTracked = 0;
    int row = -1;
    int col = -1;
    NMCGHOVER record {};
    if (FindClickCell(point, row, col)) {
        const CRect cell = GetCellRect(row, col);
        record.left = cell.left;
        record.top = cell.top;
        record.width = cell.Width();
        record.height = cell.Height();
    }
    record.row = row;
    record.col = col;
    Notify(CGN_MOUSEHOVER, &record, sizeof(record));
    Default();
}

void CCustomGrid::OnMouseLeave()
{
    m_mouseTracked = 0;
    Default();
}
