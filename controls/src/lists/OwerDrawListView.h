// COwerDrawListView: the owner-drawn list window inside the order ladder's fast mouse order
// list, of the class "OWERLISTVIEW" as the report list. Its core (ListViewCore) has fixed fonts
// and colours, coloured column bands and a hover marker; vertical positions snap to whole first
// rows; there is no foot, no check-box column and no chooser. It tells its parent with
// ListViewNotifyMsg (1027): wParam a code, lParam the view, except codes 2 and 6 (an edit
// closed), whose lParam is row << 16 | column. Not exported: the order ladder drives it. UI
// thread only.
#pragma once

#include <memory>
#include <vector>

#include "controls/VkOwnerDrawList.h"
#include "platform/afx/afxctrls.h"

class CCustomScrollBar;
class COwerDrawListEdit;
class ListViewCore;
class OwnerDrawRows;

constexpr UINT ListViewNotifyMsg = WM_USER + 3;

class COwerDrawListView : public CWnd {
public:
    using DrawHeadFn = CVkOwnerDrawList::DrawHeadFn;
    using DrawCellFn = void (*)(HDC, int row, int column, RECT* rect, HFONT contentFont, CWnd* owner, void* userData,
                                COwerDrawListView* view);
    using CellMouseFn = CVkOwnerDrawList::CellMouseFn;
    using DrawRowBkFn = CVkOwnerDrawList::DrawRowBkFn;
    // Receives the row index plus 1.
    using DrawRowHeadFn = int (*)(HDC, int row, int column, RECT* rect, HFONT contentFont, CWnd* owner,
                                  void* userData, COwerDrawListView* view);
    using ShowTipFn = CVkOwnerDrawList::ShowTipFn;

    static constexpr UINT VBarId = 74565;
    static constexpr UINT HBarId = 74566;
    static constexpr UINT DropListId = 1;
    static constexpr int BarWidth = 16;
    static constexpr COLORREF EraseFrame = 0xB2B2B2;

    COwerDrawListView();
    ~COwerDrawListView() override;

    BOOL Create(RECT& rect, CWnd* parent, UINT id);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Columns: a centred single-line title; nothing before creation.
    void AppendColumn(const wchar_t* title, int width);
    void SetColumnTitle(int index, const wchar_t* text);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }

    // Rows: the count (owner-drawn data) or stored rows, and their heights.
    void OwerDrawData() { m_bOwnerDrawData = 1; }
    void SetItemCount(int count, BOOL redraw);
    void SetItemsHeight(const int* heights, int n);
    int InsertItem(const wchar_t* text);
    void SetItemTxt(UINT row, UINT column, const wchar_t* text);
    const wchar_t* GetItemTxt(UINT row, UINT column) const;
    void SetCellEdit(UINT row, UINT column, int editable);
    int GetCurSel() const;
    void SetCurSel(int row);
    void SetvoidPoint(void* data) { m_pUserData = data; }
    void SetRButtonSel(bool on) { m_rButtonSel = on; }
    void SetOwnScrollBars(bool on) { m_ownBars = on; }  // before Create
    // Marks a column of one of the three coloured-column sets.
    void SetColouredColumn(int set, int column, COLORREF colour);

    void ResetFonts();
    void Relayout();
    void SetScrollPosition(bool vertical, int position);
    void ShowCellEditor(const wchar_t* text, int dLeft, int dRight, int column, int row);
    void EndCellEdit();
    BOOL IsEditing() const;

    RECT CellRect(int column, int row) const;
    POINT CellFromPoint(POINT point);
    int SelectRowAt(int x, int y);
    int RowHeight(int row) const;
    int TotalColumnWidth() const;
    bool NeedsHorizontalBar() const;
    POINT GetXOffsetCell() const;
    int FirstRowHeight() const;
    int GetRowStart() const;

    // The mouse as the order ladder reads it: the cell of the last left press or double-click
    // and the point inside it; the cell under the cursor (column -2 beside the columns, row -1
    // outside the rows) and the point inside it, kept through a release; the mouse over the view.
    POINT PressedCell() const { return m_pressedCell; }
    POINT PressedOffset() const { return m_pressedOffset; }
    POINT HoveredCell() const { return m_lastCell; }
    POINT HoveredOffset() const { return m_hoverOffset; }
    bool IsMouseInside() const { return m_tracking; }

    ListViewCore* Core() const { return m_core.get(); }
    CCustomScrollBar* VerticalBar() const { return m_vBar.get(); }
    CCustomScrollBar* HorizontalBar() const { return m_hBar.get(); }
    COwerDrawListEdit* Editor() const { return m_editor.get(); }

    int m_bOwnerDrawData { 0 };
    DrawHeadFn m_pfnDrawHead { nullptr };
    DrawCellFn m_pfnDrawCell { nullptr };
    CellMouseFn m_pfnCellMouse { nullptr };
    DrawRowBkFn m_pfnDrawRowBk { nullptr };
    DrawRowHeadFn m_pfnDrawRowHead { nullptr };
    ShowTipFn m_pfnShowTip { nullptr };
    void* m_pUserData { nullptr };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int OnCreateView();
    void OnDestroyView();
    void OnSizeView(int cx, int cy);
    void Paint();
    int Snapped(int position) const;
    OwnerDrawCell* StoredCell(UINT row, UINT column);

    static void DrawTitleHook(HDC titleDC, HDC imageDC, UINT column, RECT& rect, void* owner);
    static void DrawCellHook(HDC bodyDC, bool firstColumn, UINT row, UINT column, RECT& rect, void* owner);
    static void DrawRowBkHook(UINT row, HDC bodyDC, RECT* rect, void* owner);
    static void ScrollCallback(void* owner, CCustomScrollBar* bar, int vertical, int position);
    static void ClickCallback(void* owner, CCustomScrollBar* bar, int vertical, int phase);
    void DrawOwnerCell(HDC dc, UINT row, UINT column, const RECT& rect);

    void Press(char button, int x, int y);
    void Release(char button, int x, int y);
    void Move(int x, int y);
    void Leave();
    void NoteHover(int x, int y);
    void NotePress(int x, int y);
    void RestCheck();
    void Wheel(int delta);
    void Scroll(bool vertical, int code, int position);
    void Notify(UINT code);
    void PostCode(WPARAM code, LPARAM lParam);
    void PostCode(WPARAM code);
    void SendCode(WPARAM code, LPARAM lParam);

    bool m_rButtonSel { true };
    std::unique_ptr<OwnerDrawRows> m_rows;
    std::unique_ptr<COwerDrawListEdit> m_editor;
    CListBox m_dropList;
    HDC m_dc { nullptr };
    UINT m_id { 0 };
    CWnd* m_owner { nullptr };
    OwnerDrawCellClick m_click;
    POINT m_mouse { -1, -1 };
    POINT m_nowDown { -1, -1 };
    int m_lastHead { -1 };
    POINT m_lastCell { -1, -1 };
    POINT m_hoverOffset {};
    POINT m_pressedCell { -1, -1 };
    POINT m_pressedOffset {};
    DWORD m_sortFlag { 0xFFFF };
    COLORREF m_fixedColor { 0x555555 };
    OwnerDrawRest m_rest;
    COLORREF m_borderColor { 0xC8C8C8 };
    std::vector<OwnerDrawColumn> m_columns;
    bool m_ownBars { true };
    std::unique_ptr<ListViewCore> m_core;
    std::unique_ptr<CCustomScrollBar> m_vBar;
    std::unique_ptr<CCustomScrollBar> m_hBar;
    bool m_vBarShown { false };
    bool m_hBarShown { false };
    bool m_tracking { false };
    POINT m_editCell { -1, -1 };
};
