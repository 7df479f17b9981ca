// CGridCtrl: a stand-in of the MFC Grid Control kit's grid (window class "MFCGridCtrl"), as far
// as the terminal uses it: rows and columns without fixed ones, column widths and row heights,
// text cells of any length with their DrawText formats and back colours, check cells, a cell
// selection (a click selects the cell), in-place editing of text cells (a double click or a typed
// character opens an edit over the cell; Enter or leaving it keeps the text, Escape drops it),
// and vertical scrolling by the scroll bar and the wheel.
//
// The grid paints its background in the grid colour and each cell in its own back colour, or the
// default cell's when it has none; a click on a check cell flips its check.
//
// Threads: the user-interface thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxwin.h"
#include "platform/afx/afxmsg.h"

inline constexpr const wchar_t* GRIDCTRL_CLASSNAME = L"MFCGridCtrl";
// A cell's back colour that defers to the default cell's.
inline constexpr COLORREF CLR_DEFAULT_CELL = 0xFF000000;

class CGridCellBase : public CObject {
    DECLARE_DYNAMIC(CGridCellBase)
public:
    void SetText(const std::wstring& text) { m_text = text; }
    const std::wstring& GetText() const { return m_text; }
    void SetFormat(UINT format) { m_format = format; }
    UINT GetFormat() const { return m_format; }
    void SetBackClr(COLORREF color) { m_backColor = color; }
    COLORREF GetBackClr() const { return m_backColor; }
    void SetTextClr(COLORREF color) { m_textColor = color; }
    COLORREF GetTextClr() const { return m_textColor; }
    // Text cells open an editor; a check cell does not.
    virtual bool IsEditable() const { return true; }
    // A click inside the cell's rectangle; true when the cell changed.
    virtual bool OnClick(const RECT& cell, POINT point);
    virtual void Draw(CDC& dc, const RECT& cell, COLORREF back);

private:
    std::wstring m_text;
    UINT m_format { DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS };
    COLORREF m_backColor { CLR_DEFAULT_CELL };
    COLORREF m_textColor { RGB(0, 0, 0) };
};

class CGridCell : public CGridCellBase {
    DECLARE_DYNCREATE(CGridCell)
};

// A check box placed by the cell's format (left, centre or right), with the text beside it.
class CGridCellCheck : public CGridCell {
    DECLARE_DYNCREATE(CGridCellCheck)
public:
    static constexpr int BoxSize = 13;

    BOOL SetCheck(BOOL check = TRUE);
    BOOL GetCheck() const { return m_checked ? TRUE : FALSE; }
    bool IsEditable() const override { return false; }
    bool OnClick(const RECT& cell, POINT point) override;
    void Draw(CDC& dc, const RECT& cell, COLORREF back) override;
    // Where the box sits in the cell.
    RECT BoxRect(const RECT& cell) const;

private:
    bool m_checked { false };
};

class CGridCtrl : public CWnd {
    DECLARE_DYNAMIC(CGridCtrl)
public:
    static constexpr int DefaultColumnWidth = 64;
    static constexpr int DefaultRowHeight = 20;

    CGridCtrl();
    ~CGridCtrl() override;
    static BOOL RegisterWindowClass();

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL);

    // Rows and columns. New cells are text cells with the default cell's format; lowering a count
    // drops the cells past it.
    BOOL SetRowCount(int rows);
    BOOL SetColumnCount(int columns);
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return m_columns; }
    BOOL DeleteRow(int row);
    BOOL DeleteAllItems();

    BOOL SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    BOOL SetRowHeight(int row, int height);
    int GetRowHeight(int row) const;

    // Null outside the grid.
    CGridCellBase* GetCell(int row, int column) const;
    // Replaces the cell by a new one of `cellClass` (derived from CGridCellBase), keeping its
    // text, format and colours.
    BOOL SetCellType(int row, int column, CRuntimeClass* cellClass);
    BOOL SetItemText(int row, int column, const std::wstring& text);
    std::wstring GetItemText(int row, int column) const;
    BOOL SetItemFormat(int row, int column, UINT format);
    UINT GetItemFormat(int row, int column) const;
    BOOL SetItemBkColour(int row, int column, COLORREF color = CLR_DEFAULT_CELL);
    COLORREF GetItemBkColour(int row, int column) const;

    // The cell whose format and back colour new cells and cells without their own take.
    CGridCellBase* GetDefaultCell() { return &m_defaultCell; }
    void SetGridBkColor(COLORREF color) { m_gridBack = color; }
    COLORREF GetGridBkColor() const { return m_gridBack; }
    void SetEditable(BOOL editable = TRUE) { m_editable = editable != FALSE; }
    BOOL IsEditable() const { return m_editable ? TRUE : FALSE; }

    // The selected cell, or none.
    void SetFocusCell(int row, int column);
    bool IsCellSelected(int row, int column) const { return row == m_focusRow && column == m_focusColumn && row >= 0; }
    void ResetSelectedRange() { SetFocusCell(-1, -1); }

    // The cell under a client point; false outside every cell.
    bool CellFromPoint(POINT point, int& row, int& column) const;
    // The cell's rectangle in client coordinates at the present scroll position.
    bool GetCellRect(int row, int column, RECT& rect) const;
    int GetTopRow() const { return m_topRow; }
    void EnsureVisible(int row);
    // The open editor, or null.
    HWND GetEditorWindow() const { return m_editor ? m_editor->GetSafeHwnd() : HWND(); }
    void EditCell(int row, int column, wchar_t firstChar = 0);
    // Keeps (true) or drops the editor's text and closes it.
    void EndEditing(bool keep);

    void Refresh() { Invalidate(FALSE); }

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSize(UINT type, int cx, int cy);

private:
    using CellPtr = std::unique_ptr<CGridCellBase>;
    struct Row {
        int height { DefaultRowHeight };
        std::vector<CellPtr> cells;
    };

    CellPtr NewCell() const;
    COLORREF BackOf(const CGridCellBase& cell) const;
    int VisibleRows() const;
    void UpdateScrollBar();
    void ScrollTo(int topRow);

    std::vector<Row> m_rows;
    int m_columns { 0 };
    std::vector<int> m_widths;
    CGridCell m_defaultCell;
    COLORREF m_gridBack { RGB(255, 255, 255) };
    HFONT m_font {};
    bool m_editable { true };
    int m_focusRow { -1 };
    int m_focusColumn { -1 };
    int m_topRow { 0 };
    std::unique_ptr<CWnd> m_editor;
    int m_editRow { -1 };
    int m_editColumn { -1 };

    DECLARE_MESSAGE_MAP()
};
