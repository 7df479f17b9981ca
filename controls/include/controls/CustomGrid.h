// CCustomGrid: the first-generation owner-drawn cell grid, a child window of the class
// "MFCCustomGridCtrl". It keeps rows and columns with float row heights, frozen leading rows and
// columns, one active row plus (in the quote report's grid, id 900) a set of selected rows, two
// scroll bars (ids 1111, 1112) and a tab strip (id 1113) along the bottom edge. Cells are kept as
// records and drawn by the grid, or (owner-draw mode) handed to the owner's cell callback. The
// owner hears of clicks, keys and changes through its GridOwnerCallback (message 78) or, without
// one, through WM_NOTIFY records sent to the parent. Fonts given by pointer are the caller's.
// UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/CustomTab.h"
#include "platform/afx/afxstr.h"
#include "platform/afx/afxwin.h"

// The scroll bar appears in this header only as a pointer or a pointer parameter, so its
// declaration is enough here and users of the grid need not include its header.
class CCustomScrollBar;
// The cell record stays incomplete in this header, although m_cells holds vectors of it. That
// works only while nothing inline here touches the elements: code that creates, resizes or reads
// m_cells needs the full definition first, which is one reason why the constructor and destructor
// must stay out of line.
struct CustomGridCell;
class CCustomGrid;

using GridDrawCellCallback = void (*)(void* user, CCustomGrid* grid, HDC dc, int row, int col, int left, int top,
                                      int right, int bottom);
using GridOwnerCallback = void (*)(void* user, UINT id, UINT message, WPARAM wParam, LPARAM lParam);

// Notification codes; records start with NMHDR, then 32-bit fields.
constexpr UINT CGN_ACTIVECELLCHANGED = 3004;
// Travels as NMHDR::code of a WM_NOTIFY (message number 78), not as a window message of its own.
// The system's common codes count down from zero as unsigned values, so this small positive range
// does not meet them.
constexpr UINT CGN_BEGINROWCHANGED = 3005;
constexpr UINT CGN_SCROLLBARCLICKED = 3006;
constexpr UINT CGN_MOUSEWHEEL = 3007;
constexpr UINT CGN_KEYDOWN = 3008;
constexpr UINT CGN_KEYUP = 3009;
constexpr UINT CGN_CELLCLICK = 3010;
constexpr UINT CGN_CELLLBUTTONUP = 3011;
constexpr UINT CGN_COLRESIZED = 3012;
constexpr UINT CGN_COLMOVED = 3013;
constexpr UINT CGN_TABSHEETMOVED = 3014;
constexpr UINT CGN_TABSHEETSELECTED = 3015;
constexpr UINT CGN_TABSHEETRCLICK = 3016;
constexpr UINT CGN_TABADDSHEET = 3017;
constexpr UINT CGN_MOUSEHOVER = 3018;
constexpr UINT CGN_MOUSEMOVE = 3019;
constexpr UINT CGN_ROWMOVED = 3020;

// The two fields carry no meaning of their own; what they hold depends on hdr.code. A receiver
// therefore has to look at the code before it casts the NMHDR pointer to this type, since the
// other records start with the same header but differ in length.
struct NMCGPAIR {  // 3004, 3006, 3012, 3013, 3014, 3017, 3020
    NMHDR hdr;
    std::int32_t first;
    std::int32_t second;
};
struct NMCGTRIPLE {  // 3008, 3015, 3016
    NMHDR hdr;
    std::int32_t first;
    std::int32_t second;
    std::int32_t third;
};
// For 3005 the fields follow the argument order of SendBeginRowChangedMsg. A key that moves the
// first row from 0 down to 10 gives first 0, second 10, third 0 (not up) and fourth 1. For 3007
// the wheel delta is signed, so a notch towards the user stays -120 in its 32-bit field.
struct NMCGQUAD {  // 3005 (old, new, up, by key), 3007 (keys, delta, x, y), 3009 (key, repeat, flags, moved)
    NMHDR hdr;
    std::int32_t first;
    std::int32_t second;
    std::int32_t third;
    std::int32_t fourth;
};
// One layout serves both press and release, so hdr.code is what tells 3010 from 3011. The cell is
// given as origin and size, not as two corners: its right edge is left + width.
struct NMCGCLICK {  // 3010, 3011
    NMHDR hdr;
    std::int32_t button;
    std::int32_t doubleClick;
    std::int32_t row;
    std::int32_t col;
    std::int32_t x;
    std::int32_t y;
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};
struct NMCGHOVER {  // 3018
    NMHDR hdr;
    std::int32_t row;
    std::int32_t col;
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};
// Differs from the hover record by the leading x and y, which push row from the first field to the
// third. The two are not interchangeable, although both describe a cell under the mouse.
struct NMCGMOVE {  // 3019
    NMHDR hdr;
    std::int32_t x;
    std::int32_t y;
    std::int32_t row;
    std::int32_t col;
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};
// The asserts pin the layout that receivers rely on when they cast lParam: fields follow the
// header at once, four bytes apart, with no padding. In a 64-bit build NMHDR takes 24 bytes, so
// first lies at 24 and second at 28. Adding, widening or reordering a field has to be matched by
// each receiver.
static_assert(offsetof(NMCGPAIR, second) == sizeof(NMHDR) + 4);
static_assert(offsetof(NMCGTRIPLE, third) == sizeof(NMHDR) + 8);
static_assert(offsetof(NMCGQUAD, fourth) == sizeof(NMHDR) + 12);
// Height is the tenth field, so nine 32-bit fields precede it: 9 * 4 = 36 bytes after the header.
// The same count gives 5 * 4 = 20 for the hover record and 7 * 4 = 28 for the move record.
static_assert(offsetof(NMCGCLICK, height) == sizeof(NMHDR) + 36);
static_assert(offsetof(NMCGHOVER, height) == sizeof(NMHDR) + 20);
static_assert(offsetof(NMCGMOVE, height) == sizeof(NMHDR) + 28);

// CWnd has to stay the first base, because MFC's message maps cast handler pointers on that
// assumption. The second base is the interface through which the tab strip and the scroll bars
// reach the grid, so they need not know this class.
class ZRCTRLS_API CCustomGrid : public CWnd, public CustomTabHost {
public:
    using stu_CustomCell = CustomGridCell;

    // Child window ids, by which the grid's message map tells its children apart. They have to
    // differ from one another, and the tab strip's notifications arrive under 1113.
    static constexpr UINT IDC_GRID_VSCROLL = 1111;
    static constexpr UINT IDC_GRID_HSCROLL = 1112;
    static constexpr UINT IDC_GRID_TAB = 1113;
    static constexpr UINT MultiSelectId = 900;
    // These two are real window messages, handled by On9988 and On9989. They lie between WM_USER
    // (1024) and WM_APP (32768), the range private to a window class, so they mean something only
    // when sent to a grid.
    static constexpr UINT TabTypeChangedMsg = 9988;
    static constexpr UINT TabBandHeightMsg = 9989;

    CCustomGrid();
    ~CCustomGrid() override;

    // Static because the class must be known to Windows before the first window of it can be
    // created. A dialog template that names the class needs this call before the dialog itself is
    // created.
    static BOOL RegisterWindowClass();
    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    // Declaring one CreateEx hides every base overload of that name, so both forms are declared
    // here. Only the one with separate coordinates overrides a virtual; a call of this form
    // through a CWnd pointer does not reach the grid's version.
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr) override;
    // The framework calls this before a queued message is translated and dispatched. Returning
    // TRUE ends its handling there, so the key and mouse handlers below would never see it.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual BOOL Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- Table shape and sizes (1 done, 0 refused) ----
    int SetRows(int count, int rebuild);
    int SetCols(int count, int rebuild);
    // The count comes first and the position second, unlike the cell methods, which take row and
    // column. AddRows(2, 5) asks for two rows at 5, and swapped arguments compile without a
    // warning.
    int AddRows(int count, int before);
    int AddCols(int count, int before);
    int DeleteRows(int count, int at);
    int DeleteCols(int count, int at);
    int GetRows() const { return m_rows; }
    int GetCols() const { return m_cols; }
    void SetFixedRows(int n);
    void SetFixedCols(int n);
    int GetFixedRows() const { return m_fixedRows; }
    int GetFixedCols() const { return m_fixedCols; }
    void SetReverseFixedRows(int n);
    void SetReverseFixedCols(int n);
    int GetReverseFixedRows() const { return m_reverseFixedRows; }
    int GetReverseFixedCols() const { return m_reverseFixedCols; }
    void SetRowHeight(int row, int height);
    // Takes no row, unlike the overload above, and accepts fractions. An integer argument converts
    // to float and lands here too, so the number of arguments alone picks the overload.
    void SetRowHeight(float height);
    // Heights are stored as floats, so the int returned here cannot carry a fraction. Summing
    // these values over many rows can drift from the real tops, so use GetCellRect for positions.
    int GetRowHeight(int row) const;
    void SetColWidth(int col, int width);
    void SetColWidth(int width);
    void AutoSize();
    void EnableActiveRowHeight(bool on);
    void SetActiveRowHeight(int height);
    CRect GetCellRect(int row, int col) const;
    int GetShowRows() const { return m_showRows; }
    int GetShowCols() const { return m_showCols; }
    int GetBeginRow() const { return m_beginRow; }
    int GetBeginCol() const { return m_beginCol; }
    // Only stores the flag, as the next setter does: neither lays the grid out again nor repaints,
    // so set them before the calls that do.
    void SetRightBegin(int on) { m_rightBegin = on; }
    void OnlyShowWholeCell(int on) { m_onlyShowWholeCell = on; }

    // ---- Layout parts and scroll bars ----
    void ShowVScrollBar(int show);
    void ShowHScrollBar(int show);
    void AutoScrollBar(int on);
    void SetVerScrollBarDockStyle(int bits);
    void SetHorScrollBarDockStyle(int bits);
    void SetVerScrollBarFixedLength(int n);
    void SetHorScrollBarFixedLength(int n);
    // Changes the stored width alone. ScrollBarWidth() reports the new value to the tab strip at
    // once, while m_hBarRect and the other part rectangles keep the old layout until they are
    // computed again.
    void SetScrollBarWidth(int n) { m_scrollBarWidth = n; }
    void SetScrollBar(int vertical, CCustomScrollBar* bar);
    // Any nonzero argument selects the vertical bar. The result is null until a bar has been made
    // or handed in.
    CCustomScrollBar* GetScrollBar(int vertical) const { return vertical ? m_vBar : m_hBar; }
    void UseScrollBarOutside(int vertical, int outside);
    void GetScrollBarParam(int vertical);
    int IsScrollBarNeeded(int vertical, int extent) const;
    void SetScrollBarBKColor(COLORREF color);
    void SetScrollBarBlockLowColor(COLORREF color);
    void SetScrollBarBlockHighColor(COLORREF color);
    void SetScrollBarArrowLowColor(COLORREF color);
    void SetScrollBarArrowHighColor(COLORREF color);
    void SetScrollBarArrowUnableColor(COLORREF color);
    void ScrollBarBlockPosChanged(CCustomScrollBar* bar, int vertical, int position) override;
    void ScrollBarClicked(CCustomScrollBar* bar, int vertical, int phase) override;

    // ---- Appearance ----
    void SetBackColor(COLORREF color);
    // Like the other inline setters of this group it stores the value and invalidates nothing, so
    // the change shows with the next paint. Several can be set in a row and followed by a single
    // Redraw.
    void SetGridColor(COLORREF color) { m_gridColor = color; }
    void ShowGrid(int on) { m_showGrid = on; }
    void SetOnlyShowOutsideGridLine(int on) { m_onlyShowOutsideGridLine = on; }
    int GetOnlyShowOutsideGridLine() const { return m_onlyShowOutsideGridLine; }
    void SetCellTextShowAll(int on) { m_cellTextShowAll = on; }
    int GetCellTextShowAll() const { return m_cellTextShowAll; }
    void Set宽度不够是否显示成星(int on) { m_starsWhenTooNarrow = on; }
    void SetActiveRowSelfBK(int on) { m_activeRowSelfBK = on; }
    void SetActiveRowSelfGrid(int on) { m_activeRowSelfGrid = on; }
    void SetActiveRowSelfUnderLine(int on) { m_activeRowSelfUnderLine = on; }
    void SetActiveRowSelfTextColor(int on) { m_activeRowSelfTextColor = on; }
    void SetActiveRowSelfTextFont(int on) { m_activeRowSelfTextFont = on; }
    void SetActiveRowSelfTextFormat(int on) { m_activeRowSelfTextFormat = on; }
    int GetActiveRowSelfBK() const { return m_activeRowSelfBK; }
    int GetActiveRowSelfGrid() const { return m_activeRowSelfGrid; }
    int GetActiveRowSelfUnderLine() const { return m_activeRowSelfUnderLine; }
    int GetActiveRowSelfTextColor() const { return m_activeRowSelfTextColor; }
    int GetActiveRowSelfTextFont() const { return m_activeRowSelfTextFont; }
    int GetActiveRowSelfTextFormat() const { return m_activeRowSelfTextFormat; }
    void SetActiveRowBKColor(COLORREF color) { m_activeRowBKColor = color; }
    void SetActiveRowGridColor(COLORREF color) { m_activeRowGridColor = color; }
    void SetActiveRowTextColor(COLORREF color) { m_activeRowTextColor = color; }
    // Keeps the pointer, not a copy of the font. The CFont has to outlive its use by the grid, or
    // be replaced here before it is destroyed.
    void SetActiveRowTextFont(CFont* font) { m_activeRowTextFont = font; }
    void SetActiveRowTextFormat(int format) { m_activeRowTextFormat = format; }
    COLORREF GetActiveRowBKColor() const { return m_activeRowBKColor; }
    COLORREF GetActiveRowGridColor() const { return m_activeRowGridColor; }
    COLORREF GetActiveRowTextColor() const { return m_activeRowTextColor; }
    CFont* GetActiveRowTextFont() const { return m_activeRowTextFont; }
    int GetActiveRowTextFormat() const { return m_activeRowTextFormat; }
    void SetDrawActiveRowBKEx(int on) { m_drawActiveRowBKEx = on; }
    void SetDrawActiveRowGridLeft(int on) { m_drawActiveRowGridLeft = on; }
    void SetDrawActiveRowGridRight(int on) { m_drawActiveRowGridRight = on; }

    // ---- Cells (cell-record mode; outside the stored cells setters do nothing, getters 0) ----
    void SetCellText(int row, int col, const CString& text);
    void SetCellBKColor(int row, int col, COLORREF color);
    void SetCellTextColor(int row, int col, COLORREF color);
    void SetCellTextFont(int row, int col, CFont* font);
    void SetCellFont(int row, int col, HFONT font);
    // DrawText flags. DT_VCENTER takes effect only together with DT_SINGLELINE, so a format that
    // is to centre text vertically has to carry both, as the default does.
    void SetCellTextFormat(int row, int col, UINT format);
    void SetCellLock(int row, int col, int lock);
    int GetCellText(int row, int col, std::wstring& text) const;
    int GetCellBKColor(int row, int col, COLORREF& color) const;
    int GetCellTextColor(int row, int col, COLORREF& color) const;
    int GetCellTextFormat(int row, int col, UINT& format) const;
    int GetCellLock(int row, int col, int& lock) const;
    // Filled from the cell's font; all zero without one.
    int GetCellTextFont(int row, int col, LOGFONTW& font) const;
    void SetCellDefaultBKColor(COLORREF color);
    void SetCellDefaultTextColor(COLORREF color);
    void SetCellDefaultTextFont(CFont* font);
    void SetCellDefaultTextFormat(UINT format);
    void GetCellDefaultBKColor(COLORREF& color) const { color = m_cellDefaultBKColor; }
    void GetCellDefaultTextColor(COLORREF& color) const { color = m_cellDefaultTextColor; }
    void GetCellDefaultTextFormat(UINT& format) const { format = m_cellDefaultTextFormat; }
    void GetCellDefaultTextFont(LOGFONTW& font) const;

    // ---- Owner drawing and owner link ----
    void SetDrawCellCallback(int on) { m_drawCellCallback = on; }
    int IsDrawCellCallback() const { return m_drawCellCallback; }
    // The callback is a plain function pointer and cannot carry state, so `user` is handed back as
    // its first argument. The object behind it has to stay alive for as long as the grid may
    // paint.
    void SetDrawCellCallbackFun(void* user, GridDrawCellCallback fun);
    void SetCallBack(void* user, GridOwnerCallback fun);
    void SetKeyMsgDisposeFlag(int on) { m_keyMsgDisposeFlag = on; }
    int GetKeyMsgDisposeFlag() const { return m_keyMsgDisposeFlag; }
    void EnableMouseWheelChangeActiveRow(int on) { m_mouseWheelChangesActiveRow = on; }
    void SetMoveColEnable(int on) { m_moveColEnable = on; }
    void SetMoveRowEnable(int on) { m_moveRowEnable = on; }
    void SetResizeColEnable(int on) { m_resizeColEnable = on; }
    void SetDragCursor(HICON icon);

    // ---- Selection, scrolling and paging ----
    void SetActiveCell(int row, int col);
    void SetActiveCellEx(int row, int col);
    int GetActiveCell(int& row, int& col) const;
    int GetSelectRow(std::set<int>& rows) const;
    // Empties the set and does nothing else: the active row stays as it is, and rows drawn as
    // selected keep that look until they are painted again.
    void CancelMultiRowSelect() { m_selectedRows.clear(); }
    void CancelActiveRow();
    void SetBeginRow(int row);
    void SetBeginCol(int col);
    void ChangeActiveRowOneRow(int up);
    void ChangePage(int up, bool wrap);
    void ToFirstPage();
    void ToLastPage();
    void WheelUpDown(int up);
    // The point is in screen coordinates, as WM_MOUSEWHEEL delivers it, whereas the other mouse
    // messages handled here use client coordinates. It has to be converted before it is compared
    // with any cell rectangle.
    void CheckMouseWheelChangeActiveRow(UINT keys, short delta, CPoint screen);

    // ---- Repainting ----
    void Redraw(int erase);
    void RedrawCell(int row, int col, int erase);
    // Paints the given cells of one shown row at once, through the row buffer, with the pixels
    // a paint of their invalidated rectangles would give; without the buffers it invalidates them.
    void RepaintRowCells(int row, const std::vector<int>& cols);
    void RedrawCells(int firstRow, int lastRow, int firstCol, int lastCol, int erase);
    void ReDrawRow(int row);
    void ReDrawRows(int first, int last);

    // ---- Tab strip (forwarders do nothing, or give 0 / -1, before its window exists) ----
    CCustomTab* GetTab() const { return m_tab; }
    void ShowTabCtrl(int show);
    // The argument is the height of the band along the bottom edge, although the name speaks of
    // width.
    void SetTabCtrlWidth(int height);
    void TabCtrlAddTabSheet(const std::wstring& name, const std::wstring& data);
    // The two lists run in parallel, a name and its data sharing one index, so they should have
    // the same length.
    void TabCtrlSubAddTabSheet(const std::vector<std::wstring>& names, const std::vector<std::wstring>& data);
    void TabCtrlDelTab(int index);
    void TabCtrlClearTab();
    void TabCtrlReDraw(int erase);
    void TabCtrlReDrawSheet(int index, int erase);
    int TabCtrlGetTabSheetData(int index, std::wstring& data) const;
    int TabCtrlGetTabSheetName(int index, std::wstring& name) const;
    int TabCtrlSetTabSheetName(int index, const std::wstring& name);
    void TabCtrlSetActiveTabSheet(int index);
    int TabCtrlGetActiveTabSheet() const;
    void TabCtrlEnableMoveTabSheet(int enable);
    int TabCtrlIsMoveTabSheetEnabled() const;
    void TabCtrlShowAddButton(int show);
    void TabCtrlAddButtonClr(COLORREF background, COLORREF sign);
    void TabCtrlSetDockDown(int dockDown);
    void TabCtrlSetBottomHeight(int height);
    // As the forwarders do nothing before the strip's window exists, colours and fonts set too
    // early are lost, not remembered. Style the strip after the grid has been created.
    void TabCtrlSetBKColor(COLORREF color);
    void TabCtrlSetActiveColor(COLORREF color);
    void TabCtrlSetFreeColor(COLORREF color);
    void TabCtrlSetMouseHoverColor(COLORREF color);
    void TabCtrlSetFreeTextColor(COLORREF color);
    void TabCtrlSetActiveTextColor(COLORREF color);
    void TabCtrlSetBorder(COLORREF color);
    void TabCtrlSetSplitColor(COLORREF color);
    void TabCtrlSetLeftTextColor(COLORREF color);
    void TabCtrlSetLayerTextColor(COLORREF color);
    void TabCtrlSetFocusBKColor(COLORREF color);
    void TabCtrlSetFocusTextColor(COLORREF color);
    void TabCtrlSetMouseHoverTextColor(COLORREF color);
    void TabCtrlSetArrowLowColor(COLORREF color);
    void TabCtrlSetArrowHighColor(COLORREF color);
    void TabCtrlSetArrowUnableColor(COLORREF color);
    void TabCtrlSetPartitionColor(COLORREF color);
    void TabCtrlSetActiveTextFont(CFont* font);
    void TabCtrlSetFreeTextFont(CFont* font);
    void TabCtrlSetMouseHoverTextFont(CFont* font);
    void TabCtrlSetUDDelta(int slant);
    void TabCtrlSetTabSheetPartition(int width);

    // CustomTabHost: what the strip's sub-row bar follows.
    bool ShowsHorizontalBar() const override { return m_showHBar != 0; }
    // Hands out the rectangle of the last layout, so the strip sees a moved bar only after the
    // part rectangles have been computed again.
    RECT HorizontalBarRect() const override { return m_hBarRect; }
    int ScrollBarWidth() const override { return m_scrollBarWidth; }

protected:
    // The framework calls this both for windows it creates and for existing ones attached by
    // subclassing. In the second case WM_CREATE is long past and OnCreate does not run, so setup
    // that both cases need cannot live in OnCreate alone.
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // Windows sends hover and leave messages only after a TrackMouseEvent request, and each
    // request ends once its message has been delivered. Tracking therefore has to be requested
    // again for the next one.
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT On9988(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT On9989(WPARAM wParam, LPARAM lParam);
    // The strip is a child of the grid, so its notifications arrive here and not at the grid's
    // owner. The owner learns of them only because they are passed on as the grid's own 3014 to
    // 3017 codes.
    afx_msg void OnTabCtrlTabSheetMove(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabCtrlTabSheetSelected(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabCtrlTabSheetRButtonClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabCtrlAddTabSheet(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabCtrlMouseHover(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // ---- Model and layout ----
    void Init();
    // Returns nothing despite its name, as do GetRowsTop, GetColsLeft and GetScrollBarParam: the
    // results go into members. The cell area has to be known before row tops and column lefts can
    // be placed in it, and those before the shown rows and columns can be counted.
    void GetPartRect();
    void PlaceChildren();
    void GetRowsTop();
    void GetColsLeft();
    void CalcShowRows();
    void CalcShowCols();
    void MakeCells();
    void ClearCells();
    void AddCellsByRow(int count, int before);
    void AddCellsByCol(int count, int before);
    // Const, so it changes the record passed in and never the grid.
    void InitCellParam(stu_CustomCell& cell) const;
    void RefreshRowCellColor(int row);
    void RefreshOneCellColor(stu_CustomCell& cell, bool active) const;
    void MoveCol(int from, int to);
    void ApplyActiveRowHeight(int previous, int row);
    // The pointer leads into the nested vectors of m_cells. Adding, deleting or rebuilding rows or
    // columns can move the records, so do not hold it across such a call.
    stu_CustomCell* CellAt(int row, int col);
    const stu_CustomCell* CellAt(int row, int col) const;
    bool TabExists() const;
    bool TabShowsSubRow() const;
    void MakeBuffers();
    void RelayoutParts(bool vertical, bool horizontal);

    // ---- Drawing ----
    void DrawView(HDC dc);
    void DrawGrid(HDC dc);
    int DrawCell(HDC dc, int row, int col);
    void DrawCell(HDC dc, const RECT& rect, const stu_CustomCell& cell);
    void DrawActiveRowGrid(HDC dc);
    void DrawActiveRowUnderLine(HDC dc);
    void DrawSelectedRowLines(HDC dc, bool frame);
    void DrawActiveRowBKEx(HDC dc);
    void DrawMoveColLine(HDC dc);
    void DrawResizeColLine(HDC dc);
    void DrawScrollBK(HDC dc, int vertical);
    void DrawRowCells(HDC dc, int row);
    bool ShownColumnsSpan(int& left, int& right) const;
    // The whole cells, clipped to `area`, that hold a pixel of the region being painted, joined in
    // runs along their rows, when the shown cells cover `area` wholly; false otherwise.
    bool PaintedCellRects(const RECT& area, std::vector<RECT>& cells) const;
    void RepaintRowBand(int first, int last, int left, int right, bool fill, bool frame);
    bool ActiveRowSpan(int& f, int& g) const;

    // ---- Interaction ----
    void ActiveRow(int row);
    void SendBeginRowChangedMsg(int oldBegin, int newBegin, int up, int byKey);
    void ApplyPage(int b, int c);
    BOOL FindClickCell(POINT point, int& row, int& col) const;
    int FindPointInCol(POINT point) const;
    int FindPointInRow(POINT point) const;
    bool CheckClickHead(POINT point, int& col) const;
    void ScrollCol(bool right);
    void StartDrag();
    // The record is passed without its type, so code, struct and size have to agree, and the
    // struct must start with NMHDR. A code sent with the wrong struct compiles, but its receiver
    // would read the wrong fields.
    void Notify(UINT code, void* record, std::size_t size);
    void ForwardButton(UINT message, UINT flags, POINT client);
    void SendClick(UINT code, int button, int dbl, int row, int col, POINT client, bool withCell);
    // The outputs are 32-bit references so that the fields of a click, hover or move record can be
    // passed directly. They are screen coordinates, while FindClickCell and SendClick take client
    // points.
    void ScreenCellRect(int row, int col, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                        std::int32_t& height) const;
    void RelayTab(NMHDR* from, UINT code, int count);
    void MoveThumb(bool vertical);

    // Model and geometry.
    int m_rows { 0 };
    int m_cols { 0 };
    int m_fixedRows { 0 };
    int m_fixedCols { 0 };
    int m_reverseFixedRows { 0 };
    int m_reverseFixedCols { 0 };
    // Row tops follow from the heights, so a change in m_rowHeight leaves the tops of the rows
    // below stale until they are computed again. With the default height, neighbouring unfrozen
    // rows start 20 apart. Floats let fractional heights add up without a rounding loss in each
    // row; columns use whole pixels.
    std::vector<float> m_rowTop;
    std::vector<float> m_rowHeight;
    std::vector<int> m_colLeft;
    std::vector<int> m_colWidth;
    float m_defaultRowHeight { 20.0f };
    int m_defaultColWidth { 50 };
    int m_beginRow { 0 };
    int m_beginCol { 0 };
    int m_vScrollPos { 0 };
    int m_hScrollPos { 0 };
    int m_vScrollRange { 0 };
    int m_hScrollRange { 0 };
    int m_pageRows { 0 };
    int m_pageCols { 0 };
    int m_showRows { 0 };
    int m_showCols { 0 };
    int m_activeRow { 0 };
    int m_activeCol { 0 };
    // A set keeps each row once and in ascending order, whatever the order of the clicks. It holds
    // row indices, so inserting or deleting rows above shifts what the entries refer to.
    std::set<int> m_selectedRows;
    int m_clickActivation { 0 };
    bool m_keyMoved { false };
    RECT m_clientRect {};
    RECT m_cellArea {};
    RECT m_vBarRect {};
    RECT m_hBarRect {};
    RECT m_tabRect {};
    int m_showVBar { 0 };
    int m_showHBar { 0 };
    int m_showTab { 0 };
    int m_autoScrollBar { 1 };
    int m_scrollBarWidth { 16 };
    int m_vBarDockStyle { 0 };
    int m_hBarDockStyle { 0 };
    int m_vBarFixedLength { 100 };
    int m_hBarFixedLength { 100 };
    int m_tabBandHeight { 24 };
    int m_useOutsideVBar { 0 };
    int m_useOutsideHBar { 0 };
    // Plain pointers that start out null, so code reached before the children exist has to test
    // them. The type does not tell a bar of the grid's own from one handed in from outside, which
    // matters when the grid is destroyed.
    CCustomScrollBar* m_vBar { nullptr };
    CCustomScrollBar* m_hBar { nullptr };
    CCustomTab* m_tab { nullptr };
    std::vector<std::vector<stu_CustomCell>> m_cells;

    // Look.
    COLORREF m_backColor { 0 };
    COLORREF m_gridColor { RGB(255, 255, 255) };
    COLORREF m_cellDefaultBKColor { 0 };
    COLORREF m_cellDefaultTextColor { RGB(255, 255, 255) };
    CFont* m_cellDefaultTextFont { nullptr };
    // DT_CENTER (1), DT_VCENTER (4) and DT_SINGLELINE (32) together give 37.
    UINT m_cellDefaultTextFormat { DT_CENTER | DT_VCENTER | DT_SINGLELINE };
    int m_activeRowSelfBK { 1 };
    int m_activeRowSelfGrid { 1 };
    int m_activeRowSelfUnderLine { 0 };
    int m_activeRowSelfTextColor { 0 };
    int m_activeRowSelfTextFont { 1 };
    int m_activeRowSelfTextFormat { 1 };
    COLORREF m_activeRowBKColor { RGB(75, 75, 75) };
    COLORREF m_activeRowGridColor { RGB(255, 255, 0) };
    COLORREF m_activeRowTextColor { RGB(255, 255, 255) };
    CFont* m_activeRowTextFont { nullptr };
    int m_activeRowTextFormat { DT_CENTER | DT_VCENTER | DT_SINGLELINE };
    // COLORREF literals read blue, green, red from the left, the reverse of RGB(). 0xEA971C below
    // is red 28, green 151, blue 234, a bright blue and not an orange.
    COLORREF m_scrollBKColor { 0xECE8E8 };
    COLORREF m_blockLowColor { 0xD7D1D0 };
    COLORREF m_blockHighColor { 0x888888 };
    COLORREF m_arrowLowColor { 0x998986 };
    COLORREF m_arrowHighColor { 0xEA971C };
    COLORREF m_arrowUnableColor { 0xD3CBCA };
    int m_showGrid { 1 };
    int m_keyMsgDisposeFlag { 1 };
    int m_mouseWheelChangesActiveRow { 0 };
    int m_drawCellCallback { 0 };
    void* m_drawCellUser { nullptr };
    GridDrawCellCallback m_drawCellFun { nullptr };
    int m_rightBegin { 0 };
    int m_drawActiveRowBKEx { 0 };
    int m_drawActiveRowGridLeft { 1 };
    int m_drawActiveRowGridRight { 1 };
    int m_cellTextShowAll { 0 };
    int m_onlyShowWholeCell { 0 };
    int m_onlyShowOutsideGridLine { 0 };
    int m_starsWhenTooNarrow { 1 };
    bool m_enableActiveRowHeight { false };
    // Starts equal to the default row height of 20, so the feature needs a different value here
    // before an active row stands out among default rows.
    int m_activeRowHeight { 20 };

    // Interaction.
    int m_moveColEnable { 0 };
    int m_moveRowEnable { 0 };
    int m_resizeColEnable { 0 };
    int m_dragging { 0 };
    int m_resizing { 0 };
    int m_resizeCol { -1 };
    int m_resizeLineX { 0 };
    int m_resizeLineY { 0 };
    int m_colMoving { 0 };
    // -1 stands for no column, because 0 is a valid index. The same holds for the target, for the
    // row pair below and for m_resizeCol.
    int m_moveFromCol { -1 };
    int m_moveToCol { -1 };
    int m_pressX { 0 };
    int m_pressY { 0 };
    int m_rowMoving { 0 };
    int m_moveFromRow { -1 };
    int m_moveToRow { -1 };
    int m_mouseTracked { 0 };
    void* m_callbackUser { nullptr };
    GridOwnerCallback m_callbackFun { nullptr };
    int m_createdByCreate { 0 };
    UINT m_creationId { 0 };
    HICON m_dragCursorIcon { nullptr };

    // GDI.
    HBITMAP m_viewBitmap { nullptr };
    // While a WM_PAINT draws: its device context, whose clip tells which cells need drawing.
    HDC m_paintDc {};
    RECT m_paintBox {};
    // A brush keeps the colour it was made with, so a change of m_backColor calls for a new brush
    // as well.
    HBRUSH m_backBrush { nullptr };
    HDC m_rowDC { nullptr };
    HBITMAP m_rowBitmap { nullptr };
    HDC m_windowDC { nullptr };
};
