/*
 * Shows a scrolling grid of cells in a window of its own class and lets the user select, tick and
 * edit them. The grid owns its rows, each row owns one cell object per column, and painting hands
 * each cell its rectangle and background so that the cell draws itself. Mouse and key handlers
 * turn input into a focus cell, a click on the cell or an in-place editor, of which there is at
 * most one. Vertical position is a whole top row, m_topRow, and changes of rows, size or scroll
 * position go through ScrollTo, which keeps it in range. Changes to rows or columns first end any
 * editing, because the editor remembers its cell by index.
 */
#include "gridctrl/GridCtrl.h"

#include <algorithm>

#include "platform/afx/afxgdi.h"
#include "platform/winuser_controls.h"

// The base can be tested for at run time but not created by class; the two cell classes below it
// can, which SetCellType depends on.
IMPLEMENT_DYNAMIC(CGridCellBase, CObject)
IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)
IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCell)
IMPLEMENT_DYNAMIC(CGridCtrl, CWnd)

namespace {

constexpr COLORREF GridLine = RGB(192, 192, 192);
constexpr COLORREF BoxFrame = RGB(112, 112, 112);
constexpr COLORREF Tick = RGB(40, 40, 40);
constexpr int TextMargin = 2;
// Identifies the editor's WM_COMMAND notices, which the grid's WindowProc swallows.
constexpr UINT EditorId = 1001;

// The in-place editor: Enter keeps the text, Escape drops it, and losing the focus keeps it.
class InPlaceEdit : public CWnd {
public:
    // Keeps a plain reference, so the grid must outlive its editor.
    explicit InPlaceEdit(CGridCtrl& grid) : m_grid(grid) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Without this a dialog would take Enter and Escape for its own buttons before the editor
        // saw them.
        if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | CWnd::WindowProc(message, wParam, lParam);
        if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            // EndEditing destroys this very object, so nothing may touch a member after it.
            m_grid.EndEditing(wParam == VK_RETURN);
            return 0;
        }
        // The characters that follow the two keys are swallowed as well; a single-line edit
        // control would beep at them.
        if (message == WM_CHAR && (wParam == L'\r' || wParam == 0x1B)) return 0;
        if (message == WM_KILLFOCUS) {
            // The edit control handles the loss first, because EndEditing may delete this object.
            // When EndEditing is itself the cause of the loss, the grid no longer holds the editor
            // and the call returns at once.
            const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
            m_grid.EndEditing(true);
            return result;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CGridCtrl& m_grid;
};

}  // namespace

// Cells.

bool CGridCellBase::OnClick(const RECT&, POINT) { return false; }

void CGridCellBase::Draw(CDC& dc, const RECT& cell, COLORREF back)
{
    dc.FillSolidRect(&cell, back);
    if (m_text.empty()) return;
    RECT place { cell.left + TextMargin, cell.top, cell.right - TextMargin, cell.bottom };
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_textColor);
    // DT_NOPREFIX draws an ampersand as itself instead of underlining the next letter.
    dc.DrawText(m_text.c_str(), static_cast<int>(m_text.size()), &place, m_format | DT_NOPREFIX);
}

// Returns the state before the change, not the new one.
BOOL CGridCellCheck::SetCheck(BOOL check)
{
    const BOOL before = GetCheck();
    m_checked = check != FALSE;
    return before;
}

RECT CGridCellCheck::BoxRect(const RECT& cell) const
{
    const UINT format = GetFormat();
    int left = cell.left + TextMargin;
    // The box follows the cell's horizontal alignment; DT_LEFT is zero and cannot be tested, so
    // left is what remains when neither other flag is set. Vertically the box is always centred.
    if (format & DT_CENTER) left = (cell.left + cell.right - BoxSize) / 2;
    else if (format & DT_RIGHT) left = cell.right - TextMargin - BoxSize;
    const int top = (cell.top + cell.bottom - BoxSize) / 2;
    return RECT { left, top, left + BoxSize, top + BoxSize };
}

// Anywhere in the cell: the rows are narrow and the box small.
bool CGridCellCheck::OnClick(const RECT& cell, POINT point)
{
    if (!::PtInRect(&cell, point)) return false;
    m_checked = !m_checked;
    return true;
}

void CGridCellCheck::Draw(CDC& dc, const RECT& cell, COLORREF back)
{
    dc.FillSolidRect(&cell, back);
    const RECT box = BoxRect(cell);
    dc.FillSolidRect(&box, RGB(255, 255, 255));
    dc.Draw3dRect(&box, BoxFrame, BoxFrame);
    if (m_checked) {
        CPen pen(PS_SOLID, 2, Tick);
        // The old pen must go back before this one is destroyed, since GDI does not delete an
        // object that is still selected.
        CPen* const old = dc.SelectObject(&pen);
        dc.MoveTo(box.left + 3, box.top + 6);
        dc.LineTo(box.left + 5, box.top + 9);
        dc.LineTo(box.left + 10, box.top + 3);
        dc.SelectObject(old);
    }
    const std::wstring& text = GetText();
    // A centred box stands alone: its cell's text is kept but not drawn.
    if (text.empty() || (GetFormat() & DT_CENTER)) return;
    RECT place { box.right + TextMargin, cell.top, cell.right - TextMargin, cell.bottom };
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetTextClr());
    dc.DrawText(text.c_str(), static_cast<int>(text.size()), &place,
                (GetFormat() & ~(DT_CENTER | DT_RIGHT)) | DT_LEFT | DT_NOPREFIX);
}

// The grid.

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_GETDLGCODE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CGridCtrl::RegisterWindowClass()
{
    const HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSEXW existing {};
    // Each grid's constructor comes here, and registering a class name twice fails, so a class
    // already present counts as success.
    if (::GetClassInfoExW(instance, GRIDCTRL_CLASSNAME, &existing)) return TRUE;
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and a double click could not
    // open the editor.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = GRIDCTRL_CLASSNAME;
    return ::RegisterClassExW(&wc) ? TRUE : FALSE;
}

// Registering here means that a dialog whose template names the class can be created once a grid
// object exists. The white default background is what BackOf gives for cells without a colour of
// their own.
CGridCtrl::CGridCtrl()
{
    RegisterWindowClass();
    m_defaultCell.SetBackClr(RGB(255, 255, 255));
}

CGridCtrl::~CGridCtrl()
{
    // The editor refers to this grid and is its child window, so it goes first.
    m_editor.reset();
    if (m_hWnd) DestroyWindow();
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style)
{
    return CWnd::Create(GRIDCTRL_CLASSNAME, L"", style, rect, parent, id);
}

void CGridCtrl::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // A grid of a dialog template missed the dialog's font while it had the default procedure.
    if (const HWND parent = ::GetParent(m_hWnd); parent && !m_font)
        m_font = HFONT(static_cast<std::uint32_t>(::SendMessageW(parent, WM_GETFONT, 0, 0)));
    // Rows may have been added before there was a window, when UpdateScrollBar did nothing.
    UpdateScrollBar();
}

LRESULT CGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The editor's own notices are not the grid parent's business.
    if (message == WM_COMMAND && LOWORD(wParam) == EditorId) return 0;
    // The dialog's font, for the cells and the editor.
    if (message == WM_SETFONT) {
        // Only the handle is kept, so the font must live as long as the grid uses it. The low word
        // of lParam says whether to redraw now.
        m_font = HFONT(static_cast<std::uint32_t>(wParam));
        if (LOWORD(lParam)) Refresh();
        return 0;
    }
    if (message == WM_GETFONT) return static_cast<LRESULT>(m_font.value);
    return CWnd::WindowProc(message, wParam, lParam);
}

// Takes over the default cell's format only; its background is looked up later, at painting, by
// BackOf.
CGridCtrl::CellPtr CGridCtrl::NewCell() const
{
    auto cell = std::make_unique<CGridCell>();
    cell->SetFormat(m_defaultCell.GetFormat());
    return cell;
}

// Keeps the rule that each row has exactly m_columns cells, on which GetCell's indexing rests.
// Going from 2 rows to 5 fills rows 2, 3 and 4; shrinking destroys the cells cut off. A focus in a
// removed row is cleared.
BOOL CGridCtrl::SetRowCount(int rows)
{
    if (rows < 0) return FALSE;
    EndEditing(false);
    const int before = GetRowCount();
    m_rows.resize(static_cast<std::size_t>(rows));
    for (int r = before; r < rows; ++r) {
        auto& cells = m_rows[static_cast<std::size_t>(r)].cells;
        for (int c = 0; c < m_columns; ++c) cells.push_back(NewCell());
    }
    if (m_focusRow >= rows) ResetSelectedRange();
    // Not a move but a clamp: with fewer rows the old top row may lie too far down. It also
    // updates the scroll bar and repaints.
    ScrollTo(m_topRow);
    return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int columns)
{
    if (columns < 0) return FALSE;
    EndEditing(false);
    for (Row& row : m_rows) {
        // Growing leaves null cells at the end of each row, which the loop below fills; existing
        // cells stay as they are.
        row.cells.resize(static_cast<std::size_t>(columns));
        for (CellPtr& cell : row.cells)
            if (!cell) cell = NewCell();
    }
    // Widths run parallel to the columns. Those already set are kept, and new columns get the
    // default.
    m_widths.resize(static_cast<std::size_t>(columns), DefaultColumnWidth);
    m_columns = columns;
    if (m_focusColumn >= columns) ResetSelectedRange();
    Refresh();
    return TRUE;
}

BOOL CGridCtrl::DeleteRow(int row)
{
    if (row < 0 || row >= GetRowCount()) return FALSE;
    EndEditing(false);
    m_rows.erase(m_rows.begin() + row);
    if (m_focusRow == row) ResetSelectedRange();
    else if (m_focusRow > row) --m_focusRow;
    ScrollTo(m_topRow);
    return TRUE;
}

// Column widths go too, so columns added afterwards start at the default width.
BOOL CGridCtrl::DeleteAllItems()
{
    SetRowCount(0);
    SetColumnCount(0);
    return TRUE;
}

// A width of 0 is allowed and hides the column: CellFromPoint then finds no point inside it.
BOOL CGridCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_columns || width < 0) return FALSE;
    m_widths[static_cast<std::size_t>(column)] = width;
    Refresh();
    return TRUE;
}

int CGridCtrl::GetColumnWidth(int column) const
{
    return column < 0 || column >= m_columns ? 0 : m_widths[static_cast<std::size_t>(column)];
}

BOOL CGridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= GetRowCount() || height < 0) return FALSE;
    m_rows[static_cast<std::size_t>(row)].height = height;
    // The scroll bar's page size is reckoned from the height of row 0.
    UpdateScrollBar();
    Refresh();
    return TRUE;
}

int CGridCtrl::GetRowHeight(int row) const
{
    return row < 0 || row >= GetRowCount() ? 0 : m_rows[static_cast<std::size_t>(row)].height;
}

// The bounds check for the whole class: the item getters and setters pass their indexes straight
// here and take null as "no such cell". The grid keeps ownership, and the pointer dies when the
// row or column is removed or SetCellType replaces the cell.
CGridCellBase* CGridCtrl::GetCell(int row, int column) const
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= m_columns) return nullptr;
    return m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)].get();
}

BOOL CGridCtrl::SetCellType(int row, int column, CRuntimeClass* cellClass)
{
    CGridCellBase* const old = GetCell(row, column);
    // The derivation check is what makes the static_cast below valid.
    if (!old || !cellClass || !cellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
    CellPtr cell(static_cast<CGridCellBase*>(cellClass->CreateObject()));
    // CreateObject gives null for a class that cannot be created dynamically; the old cell then
    // stays.
    if (!cell) return FALSE;
    // An open editor was made for the old cell, and its text is dropped.
    if (m_editRow == row && m_editColumn == column) EndEditing(false);
    // Text, format and colours move to the new cell; anything else, such as a tick, starts afresh.
    // The old cell is destroyed by the assignment below and must not be read after it.
    cell->SetText(old->GetText());
    cell->SetFormat(old->GetFormat());
    cell->SetBackClr(old->GetBackClr());
    cell->SetTextClr(old->GetTextClr());
    m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)] = std::move(cell);
    return TRUE;
}

// Does not repaint, nor do the format and colour setters; EndEditing calls Refresh itself after
// using it.
BOOL CGridCtrl::SetItemText(int row, int column, const std::wstring& text)
{
    CGridCellBase* const cell = GetCell(row, column);
    if (!cell) return FALSE;
    cell->SetText(text);
    return TRUE;
}

std::wstring CGridCtrl::GetItemText(int row, int column) const
{
    const CGridCellBase* const cell = GetCell(row, column);
    return cell ? cell->GetText() : std::wstring();
}

BOOL CGridCtrl::SetItemFormat(int row, int column, UINT format)
{
    CGridCellBase* const cell = GetCell(row, column);
    if (!cell) return FALSE;
    cell->SetFormat(format);
    return TRUE;
}

UINT CGridCtrl::GetItemFormat(int row, int column) const
{
    const CGridCellBase* const cell = GetCell(row, column);
    return cell ? cell->GetFormat() : 0;
}

BOOL CGridCtrl::SetItemBkColour(int row, int column, COLORREF color)
{
    CGridCellBase* const cell = GetCell(row, column);
    if (!cell) return FALSE;
    cell->SetBackClr(color);
    return TRUE;
}

COLORREF CGridCtrl::GetItemBkColour(int row, int column) const
{
    const CGridCellBase* const cell = GetCell(row, column);
    return cell ? cell->GetBackClr() : CLR_DEFAULT_CELL;
}

COLORREF CGridCtrl::BackOf(const CGridCellBase& cell) const
{
    return cell.GetBackClr() == CLR_DEFAULT_CELL ? m_defaultCell.GetBackClr() : cell.GetBackClr();
}

void CGridCtrl::SetFocusCell(int row, int column)
{
    // Row and column become -1 together, so the key handlers need to test only the row.
    if (!GetCell(row, column)) row = column = -1;
    if (row == m_focusRow && column == m_focusColumn) return;
    m_focusRow = row;
    m_focusColumn = column;
    Refresh();
}

// Client coordinates, counted from the top row: with top row 2 and rows 20 high, row 4 starts at
// 40. Rows above the top row have no rectangle, while rows below the window's edge still get one.
// On false the rectangle is untouched.
bool CGridCtrl::GetCellRect(int row, int column, RECT& rect) const
{
    if (!GetCell(row, column) || row < m_topRow) return false;
    int top = 0;
    for (int r = m_topRow; r < row; ++r) top += GetRowHeight(r);
    int left = 0;
    for (int c = 0; c < column; ++c) left += GetColumnWidth(c);
    rect = RECT { left, top, left + GetColumnWidth(column), top + GetRowHeight(row) };
    return true;
}

// The inverse of GetCellRect. With top row 3 and rows 20 high, y = 45 passes rows 3 and 4 and
// falls in row 5, which spans 40 to 59. The indexes mean something only when the result is true,
// since a point beside the last column still sets the row.
bool CGridCtrl::CellFromPoint(POINT point, int& row, int& column) const
{
    if (point.x < 0 || point.y < 0) return false;
    row = column = -1;
    int top = 0;
    for (int r = m_topRow; r < GetRowCount(); ++r) {
        const int bottom = top + GetRowHeight(r);
        if (point.y < bottom) {
            row = r;
            break;
        }
        top = bottom;
    }
    int left = 0;
    for (int c = 0; c < m_columns; ++c) {
        const int right = left + GetColumnWidth(c);
        if (point.x < right) {
            column = c;
            break;
        }
        left = right;
    }
    return row >= 0 && column >= 0;
}

// Counts rows that fit whole from the top row: 70 pixels hold three rows of 20. With a window the
// result is at least 1, so that paging still moves when even one row does not fit.
int CGridCtrl::VisibleRows() const
{
    if (!m_hWnd) return GetRowCount();
    CRect client;
    GetClientRect(&client);
    int shown = 0, used = 0;
    for (int r = m_topRow; r < GetRowCount(); ++r) {
        used += GetRowHeight(r);
        if (used > client.Height()) break;
        ++shown;
    }
    return std::max(shown, 1);
}

void CGridCtrl::UpdateScrollBar()
{
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // Whole rows fit from the top: the page is what fits of a row height.
    const int height = GetRowCount() ? std::max(GetRowHeight(0), 1) : DefaultRowHeight;
    SCROLLINFO info {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The bar's highest position is nMax - nPage + 1. With 100 rows of 20 in 210 pixels that is 99
    // - 10 + 1 = 90, the same limit ScrollTo finds.
    info.nMax = std::max(GetRowCount() - 1, 0);
    info.nPage = static_cast<UINT>(std::max(client.Height() / height, 1));
    info.nPos = m_topRow;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

// Any value may be passed, as it is clamped here. Without a window or rows the top row becomes 0.
void CGridCtrl::ScrollTo(int topRow)
{
    const int rows = GetRowCount();
    int last = 0;
    if (m_hWnd && rows) {
        // The highest top row that still fills the window.
        CRect client;
        GetClientRect(&client);
        // Walks up from the last row while whole rows still fit: of 100 rows of 20 in 210 pixels
        // it takes ten and stops at 90.
        int used = 0;
        last = rows;
        while (last > 0 && used + GetRowHeight(last - 1) <= client.Height()) used += GetRowHeight(--last);
    }
    const int top = std::clamp(topRow, 0, std::max(last, 0));
    // The editor sits at a fixed place and would end up over another row, so its text is kept and
    // it closes before the scroll.
    if (top != m_topRow) EndEditing(true);
    m_topRow = top;
    UpdateScrollBar();
    Refresh();
}

void CGridCtrl::EnsureVisible(int row)
{
    if (row < 0 || row >= GetRowCount()) return;
    // A row above the view becomes the top row; one below becomes the last whole row. With top row
    // 0 and ten visible, row 12 gives top row 3, showing 3 to 12.
    if (row < m_topRow) ScrollTo(row);
    else if (row >= m_topRow + VisibleRows()) ScrollTo(row - VisibleRows() + 1);
}

// A nonzero firstChar replaces the cell's text, as when typing starts the edit; zero opens the
// existing text. Nothing happens if the grid or cell is not editable or there is no window.
void CGridCtrl::EditCell(int row, int column, wchar_t firstChar)
{
    CGridCellBase* const cell = GetCell(row, column);
    if (!m_editable || !cell || !cell->IsEditable() || !m_hWnd) return;
    EndEditing(true);
    // Must come before GetCellRect, as scrolling changes the rectangle.
    EnsureVisible(row);
    RECT rect {};
    if (!GetCellRect(row, column, rect)) return;
    auto editor = std::make_unique<InPlaceEdit>(*this);
    if (!editor->Create(L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rect, this, EditorId)) return;
    // A cell holds any length of text; the editor takes it all.
    editor->SendMessage(EM_LIMITTEXT, 0, 0);
    const std::wstring text = firstChar ? std::wstring(1, firstChar) : cell->GetText();
    editor->SetWindowText(text.c_str());
    // Puts the caret at the end, so that further typing follows the first character.
    editor->SendMessage(EM_SETSEL, text.size(), text.size());
    editor->SetFont(GetFont(), FALSE);
    m_editRow = row;
    m_editColumn = column;
    // Stored before it takes the focus, because EndEditing works through m_editor and does nothing
    // while that is empty.
    m_editor = std::move(editor);
    m_editor->SetFocus();
}

void CGridCtrl::EndEditing(bool keep)
{
    if (!m_editor) return;
    // The editor's own focus loss calls back here while it goes.
    std::unique_ptr<CWnd> editor = std::move(m_editor);
    if (keep) {
        CString text;
        editor->GetWindowText(text);
        SetItemText(m_editRow, m_editColumn, std::wstring(text.GetString()));
    }
    // Cleared before the window is destroyed, so that no cell counts as being edited during the
    // messages this sends.
    m_editRow = m_editColumn = -1;
    if (editor->GetSafeHwnd()) editor->DestroyWindow();
    Refresh();
}

void CGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Covers the area beyond the cells too, which OnEraseBkgnd leaves unpainted to avoid flicker.
    dc.FillSolidRect(&client, m_gridBack);
    CFont* const font = GetFont();
    CFont* const oldFont = font ? dc.SelectObject(font) : nullptr;
    CPen line(PS_SOLID, 1, GridLine);
    CPen* const oldPen = dc.SelectObject(&line);
    int top = 0;
    // A row cut off by the lower edge is still drawn, although VisibleRows does not count it.
    for (int r = m_topRow; r < GetRowCount() && top < client.bottom; ++r) {
        const int height = GetRowHeight(r);
        int left = 0;
        for (int c = 0; c < m_columns && left < client.right; ++c) {
            const int width = GetColumnWidth(c);
            CGridCellBase& cell = *GetCell(r, c);
            // Leaves the last pixel column and row for the grid lines: a cell at 0 with width 80
            // has its vertical line at x = 79.
            const RECT rect { left, top, left + width - 1, top + height - 1 };
            cell.Draw(dc, rect, IsCellSelected(r, c) ? ::GetSysColor(COLOR_HIGHLIGHT) : BackOf(cell));
            dc.MoveTo(rect.right, rect.top);
            dc.LineTo(rect.right, rect.bottom);
            // LineTo leaves out its end point, so going to left - 1 paints the pixel at left.
            dc.LineTo(rect.left - 1, rect.bottom);
            left += width;
        }
        top += height;
    }
    dc.SelectObject(oldPen);
    if (oldFont) dc.SelectObject(oldFont);
}

BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridCtrl::OnLButtonDown(UINT, CPoint point)
{
    // Taking the focus first makes an open editor store its text before the click acts on a cell.
    SetFocus();
    int row = -1, column = -1;
    if (!CellFromPoint(point, row, column)) {
        ResetSelectedRange();
        return;
    }
    SetFocusCell(row, column);
    RECT rect {};
    GetCellRect(row, column, rect);
    if (GetCell(row, column)->OnClick(rect, point)) Refresh();
}

void CGridCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    int row = -1, column = -1;
    if (!CellFromPoint(point, row, column)) return;
    CGridCellBase* const cell = GetCell(row, column);
    // The second click of a check cell's double click is a click too.
    if (!cell->IsEditable()) {
        OnLButtonDown(flags, point);
        return;
    }
    EditCell(row, column);
}

void CGridCtrl::OnChar(UINT ch, UINT, UINT)
{
    // Control characters such as Backspace, Tab, Enter and Escape do not start an edit.
    if (ch < 0x20 || ch == 0x7F || m_focusRow < 0) return;
    EditCell(m_focusRow, m_focusColumn, static_cast<wchar_t>(ch));
}

void CGridCtrl::OnKeyDown(UINT key, UINT, UINT)
{
    if (m_focusRow < 0) return;
    int row = m_focusRow, column = m_focusColumn;
    switch (key) {
    case VK_UP: row = std::max(row - 1, 0); break;
    // The clamps keep the focus inside the grid; at an edge SetFocusCell sees no change and does
    // not repaint.
    case VK_DOWN: row = std::min(row + 1, GetRowCount() - 1); break;
    case VK_LEFT: column = std::max(column - 1, 0); break;
    case VK_RIGHT: column = std::min(column + 1, m_columns - 1); break;
    case VK_F2: EditCell(row, column); return;
    case VK_SPACE:
        if (CGridCellCheck* const check = dynamic_cast<CGridCellCheck*>(GetCell(row, column))) {
            check->SetCheck(!check->GetCheck());
            Refresh();
        }
        return;
    default: return;
    }
    SetFocusCell(row, column);
    EnsureVisible(row);
}

void CGridCtrl::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    switch (code) {
    case SB_LINEUP: ScrollTo(m_topRow - 1); break;
    case SB_LINEDOWN: ScrollTo(m_topRow + 1); break;
    case SB_PAGEUP: ScrollTo(m_topRow - VisibleRows()); break;
    case SB_PAGEDOWN: ScrollTo(m_topRow + VisibleRows()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(static_cast<int>(position)); break;
    case SB_TOP: ScrollTo(0); break;
    // The row count is one past the last row on purpose; like the -1 a line up can give, it is
    // clamped by ScrollTo.
    case SB_BOTTOM: ScrollTo(GetRowCount()); break;
    default: break;
    }
}

BOOL CGridCtrl::OnMouseWheel(UINT, short delta, CPoint)
{
    // Three rows a notch: a delta of 120 goes up three rows, -240 down six.
    ScrollTo(m_topRow - delta / WHEEL_DELTA * 3);
    return TRUE;
}

// Without these flags a dialog would use the arrow keys to move between its controls.
UINT CGridCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

// A taller window may leave room below the last row: with 100 rows of 20 and top row 90, growing
// from 200 to 400 pixels pulls the top row back to 80.
void CGridCtrl::OnSize(UINT, int, int) { ScrollTo(m_topRow); }
