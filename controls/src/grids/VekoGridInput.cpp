// The Veko grid's mouse handling: hit tests, selection by click and drag, column resizing,
// typed cell clicks, the bottom row, the drop-down choice and the scroll bars' messages.
#include <algorithm>
#include <cmath>

#include "controls/VekoGrid.h"
#include "grids/BorrowedDc.h"
#include "platform/commctrl_listview.h"

namespace {

constexpr int ResizeGrip = 2;
constexpr int MinColumnWidth = 10;
constexpr int DropListDepth = 300;
constexpr int SpinButtonWidth = 20;
constexpr UINT SpinEditId = 100;
constexpr UINT TextEditId = 101;
constexpr LRESULT HitObject = 19;  // HTOBJECT: the point lies on an open editor

bool VekoGridInputInside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// ---- Hit tests ----

LPARAM CVekoGrid::CellParam(int row, int col)
{
    // Notifications keep the 16-bit packing the parents read.
    return static_cast<LPARAM>((static_cast<DWORD>(row) << 16) | (static_cast<DWORD>(col) & 0xFFFF));
}

int CVekoGrid::HitTest(tagLVHITTESTINFO* info)
{
    if (!info) return -1;
    info->iItem = -1;
    info->iSubItem = -1;
    const POINT p = info->pt;
    if (m_nRowHeight <= 0 || p.y < m_rcData.top) return -1;
    int row = (p.y - m_rcData.top) / m_nRowHeight + GetTop();
    if (row >= GetRowCount()) row = -1;
    int col = -1;
    int x = m_rcData.left;
    for (int c = 0; c < m_nFixCols; ++c) {
        if (p.x >= x && p.x < x + m_cols[c].nWidth) col = c;
        x += m_cols[c].nWidth;
    }
    const int fixedRight = x;
    if (col < 0 && p.x >= fixedRight) {
        x = fixedRight - m_nHOffset;
        for (int c = m_nFixCols; c < GetColCount(); ++c) {
            if (p.x >= x && p.x < x + m_cols[c].nWidth) {
                col = c;
                break;
            }
            x += m_cols[c].nWidth;
        }
    }
    if (col < 0) row = -1;
    info->iItem = row;
    info->iSubItem = col;
    return row;
}

int CVekoGrid::HeaderHitTest(const CPoint& point, int& part) const
{
    part = 0;
    if (!m_bHeaderVisible || !VekoGridInputInside(m_rcHeader, point)) return -1;
    const int mid = m_rcHeader.top + m_nHeaderHeight / 2;
    auto test = [&](int col, int x) {
        const int right = x + m_cols[col].nWidth;
        if (std::abs(point.x - right) <= ResizeGrip) {
            part = 2;
            return true;
        }
        if (point.x < x || point.x >= right) return false;
        if (m_cols[col].nGroup >= 0 && point.y < mid) return false;  // the group cell
        part = 1;
        return true;
    };
    int x = m_rcHeader.left;
    for (int c = 0; c < m_nFixCols; ++c) {
        if (test(c, x)) return c;
        if (point.x >= x && point.x < x + m_cols[c].nWidth) return -1;
        x += m_cols[c].nWidth;
    }
    const int fixedRight = x;
    if (point.x <= fixedRight) return -1;
    x = fixedRight - m_nHOffset;
    for (int c = m_nFixCols; c < GetColCount() && x < m_rcHeader.right; ++c) {
        if (test(c, x)) return c;
        if (point.x >= x && point.x < x + m_cols[c].nWidth) return -1;
        x += m_cols[c].nWidth;
    }
    return -1;
}

int CVekoGrid::BottomHitTest(const CPoint& point) const
{
    int x = m_rcBottom.left;
    for (int c = 0; c < m_nFixCols; ++c) {
        if (point.x >= x && point.x < x + m_cols[c].nWidth) return c;
        x += m_cols[c].nWidth;
    }
    x -= m_nHOffset;
    for (int c = m_nFixCols; c < GetColCount(); ++c) {
        if (point.x >= x && point.x < x + m_cols[c].nWidth) return c;
        x += m_cols[c].nWidth;
    }
    return -1;
}

void CVekoGrid::Screen2Mem(POINT& point) const { ::ScreenToClient(m_hWnd, &point); }

// ---- Drawing straight into the picture ----

void CVekoGrid::DrawCellsNow(const std::vector<CellKey>& cells)
{
    if (cells.empty()) return;
    const HDC mem = BeginMemDraw();
    if (!mem) return;
    {
        BorrowedDc dc(mem);
        for (const CellKey& key : cells) {
            RECT cell {};
            RECT visible {};
            if (GetCellRect2(key.first, key.second, cell, visible)) DrawCell(&dc, cell, visible, key.first, key.second, 0);
        }
    }
    const RECT scrolling { m_rcData.left + m_nFixWidth, m_rcData.top, m_rcData.right, m_rcData.bottom };
    EndMemDraw(mem, scrolling, true);
}

void CVekoGrid::DrawPressedButton(int row, int col, int state)
{
    RECT cell {};
    RECT visible {};
    if (!GetCellRect2(row, col, cell, visible)) return;
    const HDC mem = BeginMemDraw();
    if (!mem) return;
    {
        BorrowedDc dc(mem);
        DrawCell(&dc, cell, visible, row, col, state);
    }
    EndMemDraw(mem, visible, true);
    ::UpdateWindow(m_hWnd);
}

void CVekoGrid::RedrawBottomNow()
{
    if (!m_bBottomVisible) return;
    const HDC mem = BeginMemDraw();
    if (!mem) return;
    {
        BorrowedDc dc(mem);
        DrawBottom(&dc, m_rcBottom);
    }
    EndMemDraw(mem, m_rcBottom, true);
}

// ---- Left button ----

void CVekoGrid::OnLButtonDown(UINT nFlags, CPoint point)
{
    OnLBD(nFlags, point);
    Default();
}

void CVekoGrid::OnLBD(UINT, CPoint point)
{
    int part = 0;
    if (m_bHeaderVisible && VekoGridInputInside(m_rcHeader, point)) {
        const int col = HeaderHitTest(point, part);
        if (col >= 0) OnLBD_Header(col, part);
        return;
    }
    if (m_bBottomVisible && VekoGridInputInside(m_rcBottom, point)) {
        const int col = BottomHitTest(point);
        if (col < 0) return;
        m_nPressRow = BottomRow;
        m_nPressCol = col;
        OnClickBottom(col);
        return;
    }
    if (!VekoGridInputInside(m_rcData, point)) return;

    LVHITTESTINFO hit {};
    hit.pt = point;
    const int row = HitTest(&hit);
    const int col = hit.iSubItem;
    if (m_nPressRow >= 0 && GetCol(m_nPressCol) && ColType(m_nPressCol) == TypeButton &&
        !CellIsNull(m_nPressRow, m_nPressCol)) {
        ::KillTimer(m_hWnd, ButtonTimer);
        DrawPressedButton(m_nPressRow, m_nPressCol, 0);
    }
    m_nPressRow = row;
    m_nPressCol = col;
    if (row < 0) return;
    if (CellIsNull(row, col)) return;
    OnClickCell(row, col);
    if (ColType(col) != TypeText || (m_cols[col].dwType & FlagKeepSelection)) return;

    const DWORD mode = m_dwSelMode & 0xFF;
    if (mode == 0) {
        if (row == m_nSelRow) return;
        const int old = m_nSelRow;
        m_nSelRow = row;
        if (m_nSelDrawMode != SEL_DRAW_NONE) {
            std::vector<CellKey> cells;
            for (int r : { old, row }) {
                if (r < 0 || r >= GetRowCount()) continue;
                if (m_dwSelMode & 0x200)
                    for (int c = 0; c < GetColCount(); ++c) cells.push_back({ r, c });
                else
                    cells.push_back({ r, 0 });
            }
            DrawCellsNow(cells);
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        Notify(4, static_cast<LPARAM>(static_cast<DWORD>(row) << 16));
        return;
    }
    if (col < m_nFixCols) return;
    const DWORD drag = m_dwSelMode & 0x300;
    if (mode == 2 && drag) {
        if (!CellCanSel(row, col)) return;
        m_bDragSelecting = true;
    }
    const CellKey key { row, col };
    if (!m_selCells.erase(key)) m_selCells.insert(key);
    DrawCellsNow({ key });
    if (m_bDragSelecting) {
        // Confined without taking the capture; the release, focus loss or destruction lifts it.
        RECT area { m_rcData.left + m_nFixWidth, m_rcData.top, m_rcData.right, m_rcData.bottom };
        if (drag == 0x200) {
            RECT cell {};
            RECT visible {};
            GetCellRect(row, col, cell, visible);
            area.left = visible.left;
            area.right = visible.right;
        }
        if (drag == 0x100 || drag == 0x200) {
            ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&area.left));
            ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&area.right));
            ::ClipCursor(&area);
        }
    }
    Notify(4, CellParam(row, col));
}

bool CVekoGrid::AddDragCells(int row, int col)
{
    const int r0 = std::min(row, m_nPressRow);
    const int r1 = std::max(row, m_nPressRow);
    const int c0 = std::min(col, m_nPressCol);
    const int c1 = std::max(col, m_nPressCol);
    std::vector<CellKey> added;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (CellCanSel(r, c) && m_selCells.insert({ r, c }).second) added.push_back({ r, c });
    DrawCellsNow(added);
    return !added.empty();
}

void CVekoGrid::OnMouseMove(UINT nFlags, CPoint point)
{
    OnMM(nFlags, point);
    CVekoControl::OnMouseMove(nFlags, point);
}

void CVekoGrid::OnMM(UINT, CPoint point)
{
    if (m_bResizing) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return;
    }
    const DWORD drag = m_dwSelMode & 0x300;
    if (m_bDragSelecting && (m_dwSelMode & 0xFF) == 2 && drag) {
        LVHITTESTINFO hit {};
        hit.pt = point;
        const int row = HitTest(&hit);
        if (row < 0) return;
        const int col = hit.iSubItem;
        const bool counts = drag == 0x100 || (drag == 0x200 && col == m_nPressCol) ||
                            (drag == 0x300 && row == m_nPressRow);
        if (counts && AddDragCells(row, col)) Notify(4, CellParam(row, col));
        return;
    }
    int part = 0;
    const int col = HeaderHitTest(point, part);
    if (col >= 0 && part == 2 && m_nColResize && m_cols[col].bWidthAdjustable && m_hResizeCursor)
        ::SetCursor(m_hResizeCursor);
}

// Drag selection and resizing confine the pointer; anything that ends them frees it again.
void CVekoGrid::EndTracking()
{
    if (!m_bResizing && !m_bDragSelecting) return;
    ::ClipCursor(nullptr);
    m_bResizing = false;
    m_bDragSelecting = false;
}

void CVekoGrid::OnKillFocus(CWnd* pNewWnd)
{
    (void)pNewWnd;
    EndTracking();
    Default();
}

void CVekoGrid::OnCaptureChanged(CWnd* pWnd)
{
    (void)pWnd;
    EndTracking();
    Default();
}

void CVekoGrid::OnLButtonUp(UINT, CPoint)
{
    ::ClipCursor(nullptr);
    if (m_bResizing) {
        m_bResizing = false;
        RECT header {};
        if (GetHeaderItemCellRect(m_nResizeCol, header)) {
            POINT cursor {};
            ::GetCursorPos(&cursor);
            Screen2Mem(cursor);
            tagVekoGridCol& col = m_cols[m_nResizeCol];
            const int delta = std::max(cursor.x, static_cast<int>(header.left) + MinColumnWidth) - header.right;
            col.nWidth += delta;
            if (GetGroup(col.nGroup)) m_groups[col.nGroup].nWidth += delta;
            ResetScrollBar_H();
            Redraw();
            Notify(14, static_cast<LPARAM>((static_cast<DWORD>(col.nWidth) << 16) | m_nResizeCol));
        }
    } else {
        m_bDragSelecting = false;
        if (m_nPressRow == BottomRow) RedrawBottomNow();
    }
    Default();
}

// ---- Header ----

void CVekoGrid::OnLBD_Header(int col, int part)
{
    if (part == 1) OnLBD_Header_OnItem(col);
    if (part == 2) OnLBD_Header_OnGridline(col);
}

void CVekoGrid::OnLBD_Header_OnItem(int col)
{
    if (ColType(col) == TypeCheck && m_cols[col].bCheckAll) {
        const int state = GetAllCheckState(col);
        if (state & 2) return;
        OnCheckAll(col, !(state & 1));
        RECT header {};
        if (!GetHeaderItemCellRect(col, header)) return;
        const HDC mem = BeginMemDraw();
        if (!mem) return;
        {
            BorrowedDc dc(mem);
            DrawHeader(&dc, m_rcHeader);
        }
        EndMemDraw(mem, header, true);
        return;
    }
    Notify(18, col);
}

void CVekoGrid::OnLBD_Header_OnGridline(int col)
{
    RECT header {};
    if (!GetHeaderItemCellRect(col, header) || !m_nColResize || !m_cols[col].bWidthAdjustable) return;
    RECT area { header.left + MinColumnWidth, header.top, m_rcHeader.right, header.bottom };
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&area.left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&area.right));
    ::ClipCursor(&area);
    m_bResizing = true;
    m_nResizeCol = col;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CVekoGrid::OnCheckAll(int col, bool check)
{
    for (int r = 0; r < GetRowCount(); ++r) {
        tagVekoGridCell& cell = m_rows[r].cells[col];
        const DWORD next = check ? (cell.dwCheck | 1) : (cell.dwCheck & ~1u);
        if (next == cell.dwCheck) continue;
        cell.dwCheck = next;
        RedrawCell(r, col, true);
    }
    Notify(20, static_cast<LPARAM>((static_cast<DWORD>(col) << 16) | (check ? 1 : 0)));
}

BOOL CVekoGrid::OnSetCursor(CWnd*, UINT, UINT)
{
    POINT cursor {};
    ::GetCursorPos(&cursor);
    Screen2Mem(cursor);
    int part = 0;
    const int col = HeaderHitTest(CPoint(cursor.x, cursor.y), part);
    const bool overLine = col >= 0 && part == 2 && m_nColResize && m_cols[col].bWidthAdjustable;
    if ((m_bResizing || overLine) && m_hResizeCursor) {
        ::SetCursor(m_hResizeCursor);
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

// ---- Cells ----

void CVekoGrid::OpenDropList(int row, int col, const RECT& cell)
{
    if (!m_popList.m_hWnd) {
        const RECT area { cell.left, cell.bottom, cell.right, cell.bottom + DropListDepth };
        if (!m_popList.Create(WS_POPUP, area, this)) return;
    } else {
        m_popList.Hide();
        m_popList.ResetContent();
    }
    m_popList.SetCellPos(row, col, cell);
    if (ColType(col) == TypeDropList) {
        const auto list = m_dropLists.find(col);
        if (list != m_dropLists.end())
            for (const auto& item : list->second) m_popList.AddString(item.c_str());
        m_popList.SetCurSel(m_rows[row].cells[col].nListSel);
    } else {
        const HWND parent = ::GetParent(m_hWnd);
        const WPARAM wParam = (static_cast<WPARAM>(12) << 16) | (static_cast<UINT>(::GetDlgCtrlID(m_hWnd)) & 0xFFFF);
        for (int i = 0; parent && i < ListRequestLimit; ++i) {
            tagVekoListRequest request {};
            request.nSize = tagVekoListRequest::DeclaredSize;
            request.nRow = row;
            request.nCol = col;
            request.nIndex = i;
            ::SendMessageW(parent, GridNotifyMsg, wParam, reinterpret_cast<LPARAM>(&request));
            request.szText[63] = 0;  // a parent that wrote no end
            if (!request.szText[0]) break;
            m_popList.AddString(request.szText);
        }
    }
    m_popList.Show();
}

void CVekoGrid::OnClickCell(int row, int col)
{
    RECT cell {};
    RECT visible {};
    const bool shown = GetCellRect(row, col, cell, visible);
    tagVekoGridCell& data = m_rows[row].cells[col];
    switch (ColType(col)) {
    case TypeButton:
        if (shown) {
            DrawPressedButton(row, col, 4);
            ::SetTimer(m_hWnd, ButtonTimer, ButtonTimerMs, nullptr);
        }
        Notify(1, CellParam(row, col));
        return;
    case TypeDropList:
    case TypeParentList:
        if (shown) OpenDropList(row, col, cell);
        return;
    case TypeCheck:
        if (data.dwCheck & 2) return;
        data.dwCheck = (data.dwCheck & 1) ^ 1;
        RedrawCell(row, col, true);
        Notify(3, CellParam(row, col));
        return;
    case TypeSpin: {
        POINT cursor {};
        ::GetCursorPos(&cursor);
        Screen2Mem(cursor);
        const int mid = (cell.top + cell.bottom) / 2;
        if (VekoGridInputInside(RECT { cell.right - SpinButtonWidth, cell.top, cell.right, mid }, cursor))
            StepSpin(row, col, true);
        else if (VekoGridInputInside(RECT { cell.right - SpinButtonWidth, mid, cell.right, cell.bottom }, cursor))
            StepSpin(row, col, false);
        else
            OpenEditor(row, col, cell);
        return;
    }
    case TypeEdit:
    case TypePassword: OpenEditor(row, col, cell); return;
    default: Notify(7, CellParam(row, col)); return;
    }
}

void CVekoGrid::OnClickBottom(int col)
{
    switch (m_cols[col].nBottomType) {
    case TypeButton:
        m_nPressRow = BottomRow;
        m_nPressCol = col;
        RedrawBottomNow();
        Notify(9, col);
        return;
    case TypeDropList:
    case TypeCheck:
    case TypeParentList: return;
    default: Notify(11, col); return;
    }
}

void CVekoGrid::OnLButtonDblClk(UINT, CPoint point)
{
    int part = 0;
    if (m_bHeaderVisible && VekoGridInputInside(m_rcHeader, point)) {
        const int col = HeaderHitTest(point, part);
        if (col >= 0) Notify(19, col);
    } else if (m_bBottomVisible && VekoGridInputInside(m_rcBottom, point)) {
        const int col = BottomHitTest(point);
        if (col >= 0 && col == m_nPressCol && m_nPressRow == BottomRow) Notify(10, col);
    } else if (VekoGridInputInside(m_rcData, point)) {
        LVHITTESTINFO hit {};
        hit.pt = point;
        const int row = HitTest(&hit);
        if (row >= 0) {
            const int type = ColType(hit.iSubItem);
            if (type == TypeSpin || type == TypeEdit || type == TypePassword) OnClickCell(row, hit.iSubItem);
            if (row == m_nPressRow && hit.iSubItem == m_nPressCol) Notify(5, CellParam(row, hit.iSubItem));
        }
    }
    Default();
}

void CVekoGrid::OnRButtonDown(UINT, CPoint point)
{
    if (m_bHeaderVisible && VekoGridInputInside(m_rcHeader, point)) {
        int part = 0;
        Notify(17, HeaderHitTest(point, part));
    } else if (VekoGridInputInside(m_rcData, point)) {
        POINT screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        Notify(15, static_cast<LPARAM>((static_cast<DWORD>(screen.y) << 16) | (static_cast<DWORD>(screen.x) & 0xFFFF)));
    }
    Default();
}

BOOL CVekoGrid::OnMouseWheel(UINT, short, CPoint) { return TRUE; }

void CVekoGrid::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == ButtonTimer) {
        ::KillTimer(m_hWnd, ButtonTimer);
        if (GetCell(m_nPressRow, m_nPressCol)) DrawPressedButton(m_nPressRow, m_nPressCol, 0);
    }
    CVekoControl::OnTimer(nIDEvent);
}

LRESULT CVekoGrid::OnNotify_Poplist(WPARAM, LPARAM lParam)
{
    POINT cell {};
    m_popList.GetCellPos(cell);
    const int index = static_cast<int>(lParam);
    const int row = cell.y;
    const int col = cell.x;
    if (row == -1) {
        if (index >= 0 && GetCol(col)) Notify(2, static_cast<LPARAM>((static_cast<DWORD>(index) << 16) | col));
        return 0;
    }
    tagVekoGridCell* data = CellAt(row, col);
    if (!data || index == data->nListSel) return 0;
    data->nListSel = index;
    CString text;
    m_popList.GetSelString(text);
    std::wstring chosen(static_cast<const wchar_t*>(text));
    wchar_t* to = data->szText;
    const size_t n = std::min<size_t>(chosen.size(), TextLimit);
    std::copy_n(chosen.data(), n, to);
    to[n] = 0;
    RedrawCell(row, col, true);
    Notify(2, CellParam(row, col));
    return 0;
}

// ---- Editors ----

bool CVekoGrid::MakeEditor(CVekoGridEdit& editor, UINT id, DWORD style)
{
    if (editor.m_hWnd) return true;
    if (!editor.Create(WS_CHILD | style, RECT { 0, 0, 0, 0 }, this, id)) return false;
    editor.SendMessage(WM_SETFONT, static_cast<WPARAM>(m_hDataFont.value), 0);
    return true;
}

void CVekoGrid::OpenEditor(int row, int col, const RECT& cell)
{
    POINT cursor {};
    ::GetCursorPos(&cursor);
    POINT local = cursor;
    Screen2Mem(local);
    const tagVekoGridCell& data = m_rows[row].cells[col];
    if (ColType(col) == TypeSpin) {
        const RECT zone { cell.left + 1, cell.top + 2, cell.right - 24, cell.bottom - 1 };
        if (!VekoGridInputInside(zone, local) || !MakeEditor(m_spinEdit, SpinEditId, ES_RIGHT)) return;
        m_spinEdit.Show(zone, data.dValue, row, col, cursor, m_cols[col].nDecimals);
        return;
    }
    const bool password = ColType(col) == TypePassword;
    CVekoGridEdit& editor = password ? m_passEdit : m_textEdit;
    const RECT zone { cell.left + 3, cell.top + 2, cell.right - 3, cell.bottom - 2 };
    if (!VekoGridInputInside(zone, local) || !MakeEditor(editor, TextEditId, password ? ES_PASSWORD : ES_AUTOHSCROLL)) return;
    editor.SetSecret(password);
    editor.Show(zone, data.szText, row, col, cursor);
}

void CVekoGrid::StepSpin(int row, int col, bool up)
{
    tagVekoGridCell& data = m_rows[row].cells[col];
    const tagVekoGridCol& c = m_cols[col];
    const double value = up ? std::min(data.dValue + c.dStep, c.dMax) : std::max(data.dValue - c.dStep, c.dMin);
    if (std::fabs(value - data.dValue) < 1e-10) return;
    data.dValue = value;
    if (m_spinEdit.m_hWnd) m_spinEdit.SetValue(value);
    RedrawCell(row, col, true);
    Notify(13, CellParam(row, col));
}

LRESULT CVekoGrid::OnNotify_Edit(WPARAM wParam, LPARAM lParam)
{
    const int col = static_cast<int>((static_cast<DWORD>(lParam) >> 16) & 0xFFFF);
    const int row = static_cast<int>(static_cast<DWORD>(lParam) & 0xFFFF);
    tagVekoGridCell* data = CellAt(row, col);
    if (!data) return 0;
    const DWORD kind = static_cast<DWORD>(wParam) & 0xFFFF0000;
    const int type = ColType(col);
    if (kind == CVekoGridEdit::KindTextChanged && type == TypeSpin) {
        if (!m_spinEdit.m_hWnd || !m_spinEdit.IsWindowVisible()) return 0;
        const tagVekoGridCol& c = m_cols[col];
        double value = m_spinEdit.GetValue();
        if (std::fabs(data->dValue - value) < c.dStep) return 0;
        data->dValue = std::clamp(value, c.dMin, c.dMax);
        RedrawCell(row, col, true);
        Notify(13, CellParam(row, col));
    } else if (kind == CVekoGridEdit::KindTextChanged && (type == TypeEdit || type == TypePassword)) {
        CVekoGridEdit& editor = type == TypePassword ? m_passEdit : m_textEdit;
        std::wstring text = editor.CVekoGridEdit::GetText();
        if (text.compare(0, TextLimit, data->szText) != 0) {
            const size_t n = std::min<size_t>(text.size(), TextLimit);
            std::copy_n(text.data(), n, data->szText);
            data->szText[n] = 0;
            RedrawCell(row, col, true);
        }
        std::fill(text.begin(), text.end(), L'\0');
    } else if ((kind == CVekoGridEdit::KindWheelUp || kind == CVekoGridEdit::KindWheelDown) && type == TypeSpin) {
        StepSpin(row, col, kind == CVekoGridEdit::KindWheelUp);
    }
    return 0;
}

// Every shown editor counts, not only the first one made: once the spin editor existed, a
// click into an open text editor would otherwise take the focus from it and close it.
bool CVekoGrid::OverOpenEditor(POINT screenPoint) const
{
    for (const CVekoGridEdit* editor : { static_cast<const CVekoGridEdit*>(&m_spinEdit), &m_textEdit, &m_passEdit }) {
        if (!editor->m_hWnd || !::IsWindowVisible(editor->m_hWnd)) continue;
        RECT r {};
        ::GetWindowRect(editor->m_hWnd, &r);
        if (VekoGridInputInside(r, screenPoint)) return true;
    }
    return false;
}

LRESULT CVekoGrid::OnNcHitTest(CPoint point)
{
    if (OverOpenEditor(point)) return HitObject;
    return Default();
}

int CVekoGrid::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    POINT cursor {};
    ::GetCursorPos(&cursor);
    if (OverOpenEditor(cursor)) return MA_ACTIVATE;
    return CVekoControl::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

// ---- Scroll bars ----

// The bar has already moved when it tells us. A line step whose position moved by exactly one
// row shifts the picture; anything else (the same position, a jump) draws the data area anew.
void CVekoGrid::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    const int moved = GetTop() - m_nComposedTop;
    if ((nSBCode == SB_LINEUP && moved == -1) || (nSBCode == SB_LINEDOWN && moved == 1))
        ShiftRows(moved);
    else if (nSBCode <= SB_ENDSCROLL && (moved != 0 || nSBCode > SB_LINEDOWN))
        RedrawDataNow();
    Default();
}

void CVekoGrid::RedrawDataNow()
{
    const HDC mem = BeginMemDraw();
    if (!mem) return;
    {
        BorrowedDc dc(mem);
        DrawDataArea(&dc, m_rcData);
    }
    EndMemDraw(mem, m_rcData, true);
}

void CVekoGrid::DrawRowsIn(CDC* dc, int first, int last, const RECT& band)
{
    HBRUSH brush = ::CreateSolidBrush(m_clrBk);
    ::FillRect(dc->m_hDC, &band, brush);
    ::DeleteObject(brush);
    for (int row = std::max(first, 0); row <= last && row < GetRowCount(); ++row) {
        RECT full {};
        RECT visible {};
        if (GetRowRect(row, full, visible)) DrawItem(dc, full, visible, row);
    }
}

void CVekoGrid::ShiftRows(int rows)
{
    const int height = DataHeight();
    if (height <= m_nRowHeight) {
        RedrawDataNow();
        return;
    }
    const HDC mem = BeginMemDraw();
    if (!mem) return;
    const int top = GetTop();
    const int left = m_rcData.left;
    const int width = DataWidth();
    const int kept = height - m_nRowHeight;
    {
        BorrowedDc dc(mem);
        if (rows < 0) {
            ::BitBlt(mem, left, m_rcData.top + m_nRowHeight, width, kept, mem, left, m_rcData.top, SRCCOPY);
            DrawRowsIn(&dc, top, top,
                       RECT { left, m_rcData.top, m_rcData.right, m_rcData.top + m_nRowHeight });
        } else {
            ::BitBlt(mem, left, m_rcData.top, width, kept, mem, left, m_rcData.top + m_nRowHeight, SRCCOPY);
            // The last whole row slot and the cut one below it.
            const int page = GetRowCountPerPage();
            const int bandTop = m_rcData.top + (page - 1) * m_nRowHeight;
            DrawRowsIn(&dc, top + page - 1, top + page, RECT { left, bandTop, m_rcData.right, m_rcData.bottom });
        }
    }
    m_nComposedTop = top;
    EndMemDraw(mem, m_rcData, true);
}

void CVekoGrid::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    switch (nSBCode) {
    case SB_LINELEFT: ScrollLine_H(-1); break;
    case SB_LINERIGHT: ScrollLine_H(1); break;
    case SB_PAGELEFT: ScrollLine_H(-5); break;
    case SB_PAGERIGHT: ScrollLine_H(5); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        ScrollView_H(static_cast<int>(nPos) - m_nHOffset);
        const HDC window = ::GetDC(m_hWnd);
        m_hScroll.Draw(window);
        ::ReleaseDC(m_hWnd, window);
        break;
    }
    default: break;
    }
    Default();
}

void CVekoGrid::ScrollLine_H(int columns)
{
    int first = m_nFixCols;
    int sum = 0;
    for (int c = m_nFixCols; c < GetColCount(); ++c) {
        sum += m_cols[c].nWidth;
        first = c;
        if (sum > m_nHOffset) break;
    }
    const int target = std::clamp(first + columns, m_nFixCols, std::max(m_nFixCols, m_nLastFirstCol));
    int offset = 0;
    for (int c = m_nFixCols; c < target; ++c) offset += m_cols[c].nWidth;
    if (offset != m_nHOffset) ScrollView_H(offset - m_nHOffset);
}

// The scrolling part of the data area moves inside the bitmap; the header, the cells the
// move uncovered and the bottom row (which would otherwise keep its old columns until the
// next full composition) are drawn, and the lot goes straight to the window.
void CVekoGrid::ScrollView_H(int pixels)
{
    if (pixels == 0) return;
    m_hScroll.SetScrollPos(m_nHOffset + pixels, TRUE);
    m_nHOffset += pixels;
    const HDC mem = BeginMemDraw();
    if (!mem) return;
    const int left = m_rcData.left + m_nFixWidth + 1;
    const int right = static_cast<int>(m_rcData.right);
    const int width = right - left;
    RECT strip { left, m_rcData.top, right, m_rcData.bottom };
    if (width > 0 && std::abs(pixels) < width) {
        const int kept = width - std::abs(pixels);
        if (pixels > 0) {
            ::BitBlt(mem, left, m_rcData.top, kept, DataHeight(), mem, left + pixels, m_rcData.top, SRCCOPY);
            strip.left = right - pixels;
        } else {
            ::BitBlt(mem, left - pixels, m_rcData.top, kept, DataHeight(), mem, left, m_rcData.top, SRCCOPY);
            strip.right = left - pixels;
        }
    }
    {
        BorrowedDc dc(mem);
        if (m_bHeaderVisible) DrawHeader(&dc, m_rcHeader);
        const int top = GetTop();
        const int shown = m_nRowHeight > 0 ? (std::max(0, DataHeight()) + m_nRowHeight - 1) / m_nRowHeight : 0;
        for (int row = top; row < top + shown && row < GetRowCount(); ++row) {
            RECT full {};
            RECT visible {};
            if (!GetRowRect(row, full, visible)) continue;
            visible.left = std::max(visible.left, strip.left);
            visible.right = std::min(visible.right, strip.right);
            if (visible.right > visible.left) DrawItem(&dc, full, visible, row);
        }
        if (m_bBottomVisible) DrawBottom(&dc, m_rcBottom);
    }
    const HDC window = ::GetDC(m_hWnd);
    const RECT none {};
    for (const RECT& r : { m_rcHeader, m_rcData, m_bBottomVisible ? m_rcBottom : none })
        if (r.right > r.left && r.bottom > r.top)
            ::BitBlt(window, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, r.left, r.top, SRCCOPY);
    ::ReleaseDC(m_hWnd, window);
    EndMemDraw(mem, m_rcData, false);
}
