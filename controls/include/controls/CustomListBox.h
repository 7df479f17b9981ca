// CCustomListBox: the owner-drawn tile list box of the class "MFCCustomListBox": text tiles laid
// out row by row, a fixed number a row, with a vertical CCustomScrollBar when the rows do not
// fit. A tile is made active by a click; the active tile may show a round delete button; tiles
// may be deleted by a double click and reordered by dragging. The parent hears of deletions
// (3058) and moves (3059) through WM_NOTIFY. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class CCustomScrollBar;

class ZRCTRLS_API CCustomListBox : public CWnd {
public:
    static constexpr UINT NotifyDeleted = 3058;
    static constexpr UINT NotifyMoved = 3059;

    struct stu_CustomCell {
        int active { 0 };
        COLORREF outer { 0xFFFFFF };
        COLORREF face { 0xB9B9B9 };
        COLORREF text { 0x000000 };
        LOGFONTW font {};  // its height in tenths of a point
        UINT format { 0x25 };
        std::wstring caption;
        int data { 0 };
    };

    CCustomListBox();
    ~CCustomListBox() override;

    // Registers "MFCCustomListBox" for this library unless it exists.
    static BOOL RegisterWindowClass();
    virtual BOOL Create(LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void AddCell(const std::wstring& text, int data);
    void DelCell(int index);
    void ClearCells();
    void SetActiveCell(int index);
    void Redraw(BOOL erase);
    void SetShowDelButton(int on) { m_showDelete = on; }
    void EnableDbClickDel(int on) { m_dblClickDelete = on; }
    void EnableMoveCell(int on) { m_moveCells = on; }

    // State, for the owner and tests.
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    const stu_CustomCell& GetCell(int index) const { return m_cells[index]; }
    int GetActiveCell() const { return m_active; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetVisibleRows() const { return m_visibleRows; }
    bool IsBarShown() const { return m_barShown != 0; }
    int GetScrollRange() const { return m_scrollRange; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;

    void DrawView(HDC dc);
    bool DrawCell(HDC dc, int index);
    void DrawCell(HDC dc, const RECT& rect, const stu_CustomCell& cell);
    void DrawMovingCell(HDC dc);
    RECT GetCellRect(int index) const;
    RECT GetCellInsideRect(int index) const;
    RECT GetCellDelRect(int index) const;
    void GetPartRect();
    void GetScrollBarParam();
    void ScrollGraph(int rows);
    void AutoResizeCellWidth();
    void Init();
    static void ScrollBarBlockPosChanged(void* owner, CCustomScrollBar* bar, int vertical, int position);
    static void ScrollBarClicked(void* owner, CCustomScrollBar* bar, int vertical, int phase);

private:
    void NotifyParent(UINT code, int first, int second);
    void OnLeftDown(POINT point);
    void OnMove(POINT point);
    void OnLeftUp();
    void OnDoubleClick(POINT point);

    std::vector<stu_CustomCell> m_cells;
    RECT m_client {};
    RECT m_area {};
    RECT m_barRect {};
    COLORREF m_back { 0xFFFFFF };
    int m_showDelete { 0 };
    int m_dblClickDelete { 0 };
    int m_autoWidth { 1 };
    int m_moveCells { 0 };
    int m_active { -1 };
    int m_dropTarget { -1 };
    int m_cellWidth { 100 };
    int m_cellHeight { 30 };
    int m_gap { 5 };
    int m_perRow { 5 };
    COLORREF m_deleteColor { 0xFFFFFF };
    COLORREF m_frameColor { 0x00FFFF };
    std::unique_ptr<CCustomScrollBar> m_bar;
    int m_barShown { 0 };
    int m_barWidth { 12 };
    int m_first { -1 };
    int m_scrollRange { 0 };
    int m_scrollPos { 0 };
    int m_visibleRows { 0 };
    BYTE m_dragging { 0 };
    POINT m_lastDrag {};
    int m_createdByCreate { 0 };
};
