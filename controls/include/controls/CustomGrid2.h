// CCustomGrid2: the second-generation owner-drawn cell grid, a child window of the class
// "MFCCustomGridCtrl". It shows rows and columns of text cells with frozen leading rows and
// columns, an optional right-to-left column order, its own scroll bars (ids 1111 and 1112) and
// an optional sheet-tab strip (id 1113) on the line of the horizontal bar. Cells are either
// kept as records and drawn by the grid, or handed to the owner's cell callback. The owner
// learns of clicks, keys and changes through WM_NOTIFY records (below) sent to the parent.
//
// The grid takes nothing from the theme: its look is its defaults plus the owner's setters.
// UI thread; the cell store and the geometry are guarded by one re-entrant lock, so that the
// full paint, the row moves and the table builders may be entered from a notification.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxstr.h"
#include "platform/afx/afxtypes.h"
#include "platform/afx/afxwin.h"

class CCustomScrollBar2;
class CCustomTab2;
namespace Json {
class Value;
}

// WM_NOTIFY codes to the parent; records start with NMHDR, then 32-bit fields.
constexpr UINT CGN2_ACTIVEROW = 40274;       // NMGRID2ACTIVEROW
constexpr UINT CGN2_BEGINROW = 40275;        // NMGRID2PAIR (old, new begin row)
constexpr UINT CGN2_SCROLLCLICK = 40276;     // NMGRID2PAIR (1 horizontal bar, 0 press / 1 release)
constexpr UINT CGN2_WHEEL = 40277;           // NMGRID2WHEEL
constexpr UINT CGN2_KEYDOWN = 40278;         // NMGRID2KEY
constexpr UINT CGN2_KEYUP = 40279;           // NMGRID2KEYUP
constexpr UINT CGN2_CLICK = 40280;           // NMGRID2CLICK
constexpr UINT CGN2_COLRESIZED = 40281;      // NMGRID2PAIR (column, new width)
constexpr UINT CGN2_COLMOVED = 40282;        // NMGRID2PAIR (source, target)
constexpr UINT CGN2_TABSHEETMOVE = 40283;    // NMGRID2PAIR (the tab strip's source, target)
constexpr UINT CGN2_TABSHEETSELECTED = 40284;  // NMGRID2ONE (sheet)
constexpr UINT CGN2_TABSHEETRCLICK = 40285;  // NMGRID2TRIPLE (sheet, x, y)
constexpr UINT CGN2_TABADDSHEET = 40286;     // NMGRID2PAIR (x, y)
constexpr UINT CGN2_HOVER = 40287;           // NMGRID2HOVER
constexpr UINT CGN2_MOUSEMOVE = 40288;       // NMGRID2PAIR (x, y in the client)
constexpr UINT CGN2_TABEXBTNCLICK = 40289;   // NMGRID2TRIPLE (x, y, sheet)
constexpr UINT CGN2_ROWMOVED = 40291;        // NMGRID2PAIR (source, target), sent before the move
constexpr UINT CGN2_SCROLLPARAM = 40320;     // NMGRID2SCROLLPARAM

// Messages the grid answers: lParam's low and high words recorded, then a relayout; and
// wParam as the show-category flag, then a relayout.
constexpr UINT CGM2_DEFLATESIZE = 40290;
constexpr UINT CGM2_SHOWCATEGORY = 40292;

struct NMGRID2ONE {
    NMHDR hdr;
    std::int32_t value;
};
struct NMGRID2PAIR {
    NMHDR hdr;
    std::int32_t first;
    std::int32_t second;
};
struct NMGRID2TRIPLE {
    NMHDR hdr;
    std::int32_t first;
    std::int32_t second;
    std::int32_t third;
};
struct NMGRID2ACTIVEROW {
    NMHDR hdr;
    std::int32_t first;  // the first row of the band repainted (or the old active row)
    std::int32_t row;
    std::int32_t value;  // the caller's, -1 unless given
};
struct NMGRID2WHEEL {
    NMHDR hdr;
    std::int32_t keys;
    std::int32_t delta;
    std::int32_t x;
    std::int32_t y;
};
struct NMGRID2KEY {
    NMHDR hdr;
    std::int32_t key;
    std::int32_t repeat;
    std::int32_t flags;
};
struct NMGRID2KEYUP {
    NMHDR hdr;
    std::int32_t key;
    std::int32_t repeat;
    std::int32_t flags;
    std::int32_t scrolled;  // 1 when the last one-row step scrolled the view
};
struct NMGRID2CLICK {
    NMHDR hdr;
    std::int32_t button;  // 0 left, 1 right
    std::int32_t doubleClick;
    std::int32_t row;  // -1 over no cell
    std::int32_t col;
    std::int32_t x;  // on the screen
    std::int32_t y;
    std::int32_t left;  // the cell on the screen; a left press only, else 0
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};
struct NMGRID2HOVER {
    NMHDR hdr;
    std::int32_t row;  // -1 over no cell, with an all-zero rectangle
    std::int32_t col;
    std::int32_t left;  // client
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};
struct NMGRID2SCROLLPARAM {
    NMHDR hdr;
    std::int32_t horizontal;  // 1: the horizontal bar's visibility did not change
    std::int32_t vertical;    // 1: the vertical bar's visibility did not change
    std::int32_t reserved1;
    std::int32_t reserved2;
};
static_assert(offsetof(NMGRID2ONE, value) == sizeof(NMHDR));
static_assert(offsetof(NMGRID2PAIR, first) == sizeof(NMHDR) && offsetof(NMGRID2PAIR, second) == sizeof(NMHDR) + 4);
static_assert(offsetof(NMGRID2TRIPLE, third) == sizeof(NMHDR) + 8);
static_assert(offsetof(NMGRID2ACTIVEROW, first) == sizeof(NMHDR) && offsetof(NMGRID2ACTIVEROW, value) ==
                                                                        sizeof(NMHDR) + 8);
static_assert(offsetof(NMGRID2WHEEL, keys) == sizeof(NMHDR) && offsetof(NMGRID2WHEEL, y) == sizeof(NMHDR) + 12);
static_assert(offsetof(NMGRID2KEY, key) == sizeof(NMHDR) && offsetof(NMGRID2KEY, flags) == sizeof(NMHDR) + 8);
static_assert(offsetof(NMGRID2KEYUP, scrolled) == sizeof(NMHDR) + 12);
static_assert(offsetof(NMGRID2CLICK, button) == sizeof(NMHDR) && offsetof(NMGRID2CLICK, height) ==
                                                                     sizeof(NMHDR) + 36);
static_assert(offsetof(NMGRID2HOVER, row) == sizeof(NMHDR) && offsetof(NMGRID2HOVER, height) == sizeof(NMHDR) + 20);
static_assert(offsetof(NMGRID2SCROLLPARAM, horizontal) == sizeof(NMHDR) &&
              offsetof(NMGRID2SCROLLPARAM, reserved2) == sizeof(NMHDR) + 12);

class ZRCTRLS_API CCustomGrid2 : public CWnd {
public:
    // One per cell, kept by value; the values are those of a new record, before the grid fills
    // in its own cell defaults.
    struct stu_CustomCell {
        stu_CustomCell();

        int lock { 0 };  // non-zero: the active-row restyling leaves colours, font and format alone
        int backOnly { 0 };  // non-zero: only the background is drawn (the grid never sets it)
        int reserved { 0 };
        COLORREF bkColor { RGB(0, 0, 0) };
        COLORREF textColor { RGB(255, 255, 255) };
        LOGFONTW textFont {};
        UINT format { DT_CENTER | DT_VCENTER | DT_SINGLELINE };
        std::wstring text;
        COLORREF baseTextColor { RGB(0, 0, 0) };  // copied back into textColor off the active row
        HFONT fontHandle;                         // drawn with instead of textFont when set
    };

    // Draws one whole row; the user data is the one given with either callback setter.
    using DrawRowCallback = void (*)(void* user, CCustomGrid2* grid, HDC dc, int row);
    // Draws one cell while the grid keeps no cells; the rectangle is the cell's as drawn.
    using DrawCellCallback = void (*)(void* user, CCustomGrid2* grid, HDC dc, int row, int col, int left, int top,
                                      int right, int bottom);

    static constexpr UINT VerBarId = 1111;
    static constexpr UINT HorBarId = 1112;
    static constexpr UINT TabId = 1113;

    // Dock-style bits of the bars.
    static constexpr int DockPartial = 1;   // a partial length, see the fixed length
    static constexpr int DockNear = 2;      // left (vertical bar) or top (horizontal bar)
    static constexpr int DockStart = 4;     // a partial bar starts at the cells' start
    static constexpr int DockPixels = 8;    // the vertical fixed length is in pixels
    static constexpr int DockFar = 16;      // a partial vertical bar is measured from the far end

    CCustomGrid2();
    ~CCustomGrid2() override;

    // Registers "MFCCustomGridCtrl" for this library unless it exists.
    static BOOL RegisterWindowClass();

    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    using CWnd::CreateEx;
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual DWORD GetGestureStatus(CPoint point);
    // A child of the class "MFCCustomGridCtrl", with WS_CLIPCHILDREN added.
    virtual BOOL Create(const wchar_t* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // ---- Rows, columns and geometry ----
    int GetRows() const { return m_rows; }
    int GetCols() const { return m_cols; }
    BOOL SetRows(int count, int rebuild);
    BOOL SetCols(int count, int rebuild);
    // `at` -1 means the end.
    BOOL AddRows(int count, int at);
    BOOL AddCols(int count, int at);
    BOOL DeleteRows(int count, int at);
    BOOL DeleteCols(int count, int at);
    int GetFixedRows() const { return m_fixedRows; }
    int GetFixedCols() const { return m_fixedCols; }
    void SetFixedRows(int n);
    void SetFixedCols(int n);
    int GetReverseFixedRows() const { return m_reverseFixedRows; }
    int GetReverseFixedCols() const { return m_reverseFixedCols; }
    void SetReverseFixedRows(int n);
    void SetReverseFixedCols(int n);
    int GetBeginRow() const { return m_beginRow; }
    int GetBeginCol() const { return m_beginCol; }
    void SetBeginRow(int row);
    void SetBeginCol(int col);
    int GetShowRows() const { return m_showRows; }
    int GetShowCols() const { return m_showCols; }
    void SetRowHeight(int row, int height);
    void SetRowHeight(float height);
    int GetRowHeight(int row) const;
    void SetColWidth(int col, int width);
    void SetColWidth(int width);
    void AutoSize();
    void EnableActiveRowHeight(bool on);
    void SetActiveRowHeight(int height);
    void SetRightBegin(int on) { m_rightBegin = on; }
    void OnlyShowWholeCell(int on) { m_onlyShowWholeCell = on; }
    RECT GetCellRect(int row, int col) const;
    BOOL IsScrollBarNeeded(int vertical, int length) const;
    void GetScrollBarParam(int vertical);
    void SetShowCategory(int on) { m_showCategory = on; }

    // ---- Cells (nothing, or 0, without a cell store or outside it) ----
    void SetCellText(int row, int col, const CString& text);
    int GetCellText(int row, int col, std::wstring& text) const;
    void SetCellBKColor(int row, int col, COLORREF color);
    int GetCellBKColor(int row, int col, COLORREF& color) const;
    void SetCellTextColor(int row, int col, COLORREF color);
    int GetCellTextColor(int row, int col, COLORREF& color) const;
    void SetCellTextFont(int row, int col, const LOGFONTW& font);
    int GetCellTextFont(int row, int col, LOGFONTW& font) const;
    void SetCellTextFormat(int row, int col, UINT format);
    int GetCellTextFormat(int row, int col, UINT& format) const;
    void SetCellFont(int row, int col, HFONT font);  // not owned
    void SetCellLock(int row, int col, int lock);
    int GetCellLock(int row, int col, int& lock) const;
    void SetCellDefaultBKColor(COLORREF color);
    void SetCellDefaultTextColor(COLORREF color);
    void SetCellDefaultTextFont(const LOGFONTW& font);
    void SetCellDefaultTextFormat(UINT format);
    void GetCellDefaultBKColor(COLORREF& color) const { color = m_defaultBkColor; }
    void GetCellDefaultTextColor(COLORREF& color) const { color = m_defaultTextColor; }
    void GetCellDefaultTextFormat(UINT& format) const { format = m_defaultFormat; }
    // On: the grid keeps no cells and hands each visible cell to the cell callback.
    void SetDrawCellCallback(int on) { m_drawCellCallback = on; }
    int IsDrawCellCallback() const { return m_drawCellCallback; }
    void SetDrawCellCallbackFun(void* user, DrawCellCallback fun);
    void SetDrawRowCallbackFun(void* user, DrawRowCallback fun);
    void SetCellTextShowAll(int on) { m_cellTextShowAll = on; }
    int GetCellTextShowAll() const { return m_cellTextShowAll; }
    void SetbDisplayStar(int on) { m_displayStar = on; }

    // ---- Look ----
    void SetBackColor(COLORREF color);
    void SetGridColor(COLORREF color);
    void ShowGrid(int on) { m_showGrid = on; }
    void SetOnlyShowOutsideGridLine(int on) { m_onlyOutsideGrid = on; }
    int GetOnlyShowOutsideGridLine() const { return m_onlyOutsideGrid; }
    void SetActiveRowSelfBK(int value);
    int GetActiveRowSelfBK() const { return m_activeSelfBk; }
    void SetActiveRowSelfGrid(int on) { m_activeSelfGrid = on; }
    int GetActiveRowSelfGrid() const { return m_activeSelfGrid; }
    void SetActiveRowSelfTextColor(int on) { m_activeSelfTextColor = on; }
    int GetActiveRowSelfTextColor() const { return m_activeSelfTextColor; }
    void SetActiveRowSelfTextFont(int on) { m_activeSelfFont = on; }
    int GetActiveRowSelfTextFont() const { return m_activeSelfFont; }
    void SetActiveRowSelfTextFormat(int on) { m_activeSelfFormat = on; }
    int GetActiveRowSelfTextFormat() const { return m_activeSelfFormat; }
    void SetActiveRowBKColor(COLORREF color) { m_activeBkColor = color; }
    COLORREF GetActiveRowBKColor() const { return m_activeBkColor; }
    void SetActiveRowTextColor(COLORREF color) { m_activeTextColor = color; }
    COLORREF GetActiveRowTextColor() const { return m_activeTextColor; }
    void SetActiveRowGridColor(COLORREF color);
    COLORREF GetActiveRowGridColor() const { return m_activeGridColor; }
    void SetActiveRowTextFont(const LOGFONTW& font) { m_activeFont = font; }
    LOGFONTW GetActiveRowTextFont() const { return m_activeFont; }
    void SetActiveRowTextFormat(int format) { m_activeFormat = format; }
    int GetActiveRowTextFormat() const { return m_activeFormat; }
    void SetDrawActiveRowBKEx(int on) { m_activeBkEx = on; }
    void SetDrawActiveRowGridLeft(int on) { m_activeGridLeft = on; }
    void SetDrawActiveRowGridRight(int on) { m_activeGridRight = on; }
    void SetMovingRowPenInfo(int style, int width, COLORREF color);
    void SetMovingColPenInfo(int style, int width, COLORREF color);
    void Redraw(int erase);
    // Not range-checked: a cell outside the table is ignored.
    void RedrawCell(int row, int col, int erase);
    void RedrawCells(int firstRow, int lastRow, int firstCol, int lastCol, int erase);
    void ReDrawRow(int row);
    void ReDrawRows(int from, int to, int copy);

    // ---- Scroll bars ----
    void ShowVScrollBar(int show);
    void ShowHScrollBar(int show);
    int IsShowVerScrollBar() const { return m_showVBar; }
    int IsShowHorScrollBar() const { return m_showHBar; }
    void AutoScrollBar(int on);
    void SetVerScrollBarDockStyle(int bits);
    void SetHorScrollBarDockStyle(int bits);
    void SetVerScrollBarFixedLength(int n);
    void SetHorScrollBarFixedLength(int n);
    void SetScrollBarWidth(int n) { m_scrollBarWidth = n; }
    void SetScrollBarHeight(int n) { m_scrollBarHeight = n; }
    void UseScrollBarOutside(int vertical, int outside);
    // Takes a CCustomScrollBar2 (not owned) or null to forget the bar; any other window is
    // refused and nothing changes.
    void SetScrollBar(int vertical, CWnd* bar);
    CWnd* GetScrollBar(int vertical) const;
    void SetScrollBarBKColor(COLORREF color);
    void SetScrollBarBlockLowColor(COLORREF color);
    void SetScrollBarBlockHighColor(COLORREF color);
    void SetScrollBarArrowLowColor(COLORREF color);
    void SetScrollBarArrowHighColor(COLORREF color);
    void SetScrollBarArrowUnableColor(COLORREF color);

    // ---- Active row, paging and input ----
    BOOL GetActiveCell(int& row, int& col) const;
    void SetActiveCell(int row, int col, int value);
    void SetActiveCellEx(int row, int col);
    void SetActiveCurrCell();
    void NotifyActiveRow(int first, int row, int value);
    void ChangePage(int up, bool wrap);
    void ChangeXRow(int delta, bool wrap);
    void ChangeActiveRowOneRow(int up);
    void ToFirstPage();
    void ToLastPage();
    void EnableMouseWheelChangeActiveRow(int on) { m_wheelMovesActive = on; }
    void SetKeyMsgDisposeFlag(int on) { m_keyDispose = on; }
    int GetKeyMsgDisposeFlag() const { return m_keyDispose; }
    void SetMoveRowEnable(int on) { m_moveRowEnable = on; }
    void SetMoveColEnable(int on) { m_moveColEnable = on; }
    void SetResizeColEnable(int on) { m_resizeColEnable = on; }
    void ScrollBarBlockPosChanged(void* bar, int vertical, int position);
    void ScrollBarClicked(void* bar, int vertical, int state);

    // ---- Tab strip (nothing, 0 or -1 while it does not exist as a window) ----
    void ShowTabCtrl(int show);
    void SetTabCtrlWidth(int n) { m_tabBandHeight = n; }
    void TabCtrlShowAddButton(int show);
    void TabCtrlAddButtonClr(COLORREF background, COLORREF sign);
    void TabCtrlSetDockDown(int dockDown);
    void TabCtrlSetBottomHeight(int height);
    void TabCtrlAddTabSheet(const std::wstring& name, const std::wstring& text, const Json::Value& data);
    void TabCtrlDelTab(int index);
    void TabCtrlClearTab();
    void TabCtrlReDraw(BOOL erase);
    void TabCtrlReDrawSheet(int index, BOOL erase);
    int TabCtrlGetTabSheetData(int index, std::wstring& data) const;
    int TabCtrlGetTabSheetName(int index, std::wstring& name) const;
    int TabCtrlSetTabSheetName(int index, const std::wstring& name);
    void TabCtrlSetActiveTabSheet(int index);
    int TabCtrlGetActiveTabSheet() const;
    void TabCtrlSetHoverTabSheet(int index);
    int TabCtrlGetHoverTabSheet() const;
    void TabCtrlEnableMoveTabSheet(int enable);
    int TabCtrlIsMoveTabSheetEnabled() const;
    void TabCtrlSetBKColor(COLORREF color);
    void TabCtrlSetActiveColor(COLORREF color);
    void TabCtrlSetFreeColor(COLORREF color);
    void TabCtrlSetMouseHoverColor(COLORREF color);
    void TabCtrlSetFreeTextColor(COLORREF color);
    void TabCtrlSetActiveTextColor(COLORREF color);
    void TabCtrlSetMouseHoverTextColor(COLORREF color);
    void TabCtrlSetArrowLowColor(COLORREF color);
    void TabCtrlSetArrowHighColor(COLORREF color);
    void TabCtrlSetArrowUnableColor(COLORREF color);
    void TabCtrlSetPartitionColor(COLORREF color);
    void TabCtrlSetActiveTextFont(const LOGFONTW& font);
    void TabCtrlSetFreeTextFont(const LOGFONTW& font);
    void TabCtrlSetMouseHoverTextFont(const LOGFONTW& font);
    void TabCtrlSetUDDelta(int slant);
    void TabCtrlSetTabSheetPartition(int width);

protected:
    using Cells = std::vector<std::vector<stu_CustomCell>>;

    struct FontKeyLess {
        bool operator()(const LOGFONTW& a, const LOGFONTW& b) const;
    };

    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnShowCategory(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridDefalteSize(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTabCtrlTabSheetMove(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabCtrlTabSheetSelected(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabCtrlTabSheetRButtonClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabCtrlAddTabSheet(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTabCtrlTabSheetExBtnClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // ---- Model and layout ----
    void Init();
    void Relayout();  // Init, shown rows and columns, both scroll parameters, invalidation
    void GetPartRect();
    void PlaceChildren();
    void GetRowsTop();
    float RowTop(int row) const;
    void FinishRowsTop(int limit) const;
    void GetColsLeft();
    void CalcShowRows();
    void CalcShowCols();
    void MakeCells();
    void ClearCells();
    void AddCellsByRow(int count, int at);
    void AddCellsByCol(int count, int at);
    void DeleteCellsByRow(int count, int at);
    void DeleteCellsByCol(int count, int at);
    void InitCellParam(stu_CustomCell* cell) const;
    bool KeepsCells() const { return !m_drawCellCallback; }
    stu_CustomCell* CellAt(int row, int col);
    const stu_CustomCell* CellAt(int row, int col) const;
    int RowBottom(int row) const;
    int ColRight(int col) const { return m_colLeft[col] + m_colWidth[col]; }
    bool ValidRow(int row) const { return row >= 0 && row < static_cast<int>(m_rowTop.size()); }
    bool ValidCol(int col) const { return col >= 0 && col < static_cast<int>(m_colLeft.size()); }
    CCustomScrollBar2* CreateBar(int vertical);
    void GiveCallbacks(CCustomScrollBar2* bar);
    void DestroyOwnedBar(int vertical);
    void InvalidateBars();
    void PassToBars(void (CCustomScrollBar2::*setter)(COLORREF), COLORREF color);
    void MakeMemoryBitmap();
    bool TabExists() const;

    // ---- Drawing ----
    void DrawView(HDC dc);
    int DrawCell(HDC dc, int row, int col);
    void DrawCell(HDC dc, CRect& rect, const stu_CustomCell* cell);
    HBRUSH CellBrush(COLORREF color);
    void DrawRowRuns(HDC dc, int row, int lastCol);
    void DrawGrid(HDC dc);
    void DrawGrid(HDC dc, int fromY, int toY);
    void DrawActiveRowGrid(HDC dc);
    void DrawActiveRowBKEx(HDC dc);
    void DrawActiveRowBK(HDC dc);
    void DrawScrollBK(HDC dc, int vertical);
    void DrawMoveColLine(HDC dc);
    void DrawMoveRowLine(HDC dc);
    void DrawResizeColLine(HDC dc);
    void RefreshRowCellColor(int row);
    void RefreshOneCellColor(stu_CustomCell& cell, bool active) const;
    bool ActiveRowShown() const;
    void ShownColsSpan(int& x1, int& x2) const;
    HFONT CellFont(const LOGFONTW& font);
    void FreeGdiObjects();
    static void ReplacePen(HPEN& pen, COLORREF color);

    // ---- Interaction ----
    void ActiveRow(int row, bool redraw, int value);
    BOOL FindClickCell(POINT point, int& row, int& col) const;
    BOOL CheckClickHead(POINT point, int& row, int& col) const;
    int FindPointInCol(POINT point) const;
    int FindPointInRow(POINT point) const;
    void CheckMovingCol(POINT point);
    void CheckMovingRow(POINT point);
    void MoveRow(int source, int target);
    void MoveCol(int source, int target);
    void ScrollRow(bool up);
    void ScrollCol(bool right);
    void SendBeginRowChangedMsg(int oldBegin, int newBegin);
    void SetScrollPosAndBar(int vertical);
    void EndDrags();
    LRESULT Notify(UINT code, void* record);
    void RelayTabNotify(const NMHDR* from, UINT code, int count);
    void PostButtonToParent(UINT message, UINT flags, POINT client);
    void SendClick(int button, int doubleClick, int row, int col, POINT client, bool withCell);
    static void OnBarScroll(CWnd* owner, CCustomScrollBar2* bar, int vertical, int position);
    static void OnBarClick(CWnd* owner, CCustomScrollBar2* bar, int vertical, int state);

    double m_scale;  // the screen's horizontal DPI factor, read when constructed
    mutable std::recursive_mutex m_lock;

    // Model and geometry.
    int m_rows { 0 };
    int m_cols { 0 };
    int m_fixedRows { 0 };
    int m_fixedCols { 0 };
    int m_reverseFixedRows { 0 };
    int m_reverseFixedCols { 0 };
    int m_beginRow { 0 };
    int m_beginCol { 0 };
    int m_vScrollPos { 0 };
    int m_hScrollPos { 0 };
    int m_showRows { 0 };
    int m_showCols { 0 };
    int m_pageRows { 0 };
    int m_pageCols { 0 };
    int m_activeRow { 0 };
    int m_activeCol { 0 };
    // Tops are computed when first read: rows from m_rowTopDone on still owe the last
    // GetRowsTop run, whose next top is m_rowTopNext (a step over a long model reads only the
    // rows in view). Heights and the row vectors change only after FinishRowsTop(INT_MAX).
    mutable std::vector<float> m_rowTop;
    mutable int m_rowTopDone { 0 };
    mutable float m_rowTopNext { 0 };
    std::vector<float> m_rowHeight;
    std::vector<int> m_colLeft;
    std::vector<int> m_colWidth;
    float m_defaultRowHeight;
    int m_activeRowHeight;
    bool m_enableActiveRowHeight { false };
    int m_defaultColWidth;
    int m_scrollBarWidth;
    int m_scrollBarHeight;
    int m_tabBandHeight;
    int m_vBarDockStyle { 0 };
    int m_hBarDockStyle { 0 };
    int m_vBarFixedLength { 100 };
    int m_hBarFixedLength { 100 };
    int m_rightBegin { 0 };
    int m_showVBar { 0 };
    int m_showHBar { 0 };
    int m_autoScrollBar { 1 };
    int m_useOutsideVBar { 0 };
    int m_useOutsideHBar { 0 };
    int m_showTab { 0 };
    int m_showCategory { 0 };
    int m_onlyShowWholeCell { 0 };
    int m_drawCellCallback { 0 };
    bool m_createdByCreate { false };
    WORD m_deflateLow { 0 };  // the two words of the last message 40290
    WORD m_deflateHigh { 0 };
    RECT m_clientRect {};
    RECT m_cellArea {};
    RECT m_vBarRect {};
    RECT m_hBarRect {};
    RECT m_tabRect {};
    Cells m_cells;
    CCustomScrollBar2* m_vBar { nullptr };
    CCustomScrollBar2* m_hBar { nullptr };
    bool m_ownVBar { false };
    bool m_ownHBar { false };
    CCustomTab2* m_tab { nullptr };

    // Drawing.
    COLORREF m_backColor { RGB(0, 0, 0) };
    COLORREF m_gridColor { RGB(255, 255, 255) };
    int m_showGrid { 1 };
    int m_onlyOutsideGrid { 0 };
    COLORREF m_defaultBkColor { RGB(0, 0, 0) };
    COLORREF m_defaultTextColor { RGB(255, 255, 255) };
    LOGFONTW m_defaultFont {};
    UINT m_defaultFormat { DT_CENTER | DT_VCENTER | DT_SINGLELINE };
    int m_activeSelfBk { 1 };
    int m_activeSelfTextColor { 0 };
    int m_activeSelfFont { 1 };
    int m_activeSelfFormat { 1 };
    int m_activeSelfGrid { 1 };
    int m_activeBkEx { 0 };
    int m_activeGridLeft { 1 };
    int m_activeGridRight { 1 };
    COLORREF m_activeBkColor { RGB(75, 75, 75) };
    COLORREF m_activeTextColor { RGB(255, 255, 255) };
    LOGFONTW m_activeFont {};
    int m_activeFormat { DT_CENTER | DT_VCENTER | DT_SINGLELINE };
    COLORREF m_activeGridColor { RGB(255, 255, 0) };
    int m_displayStar { 1 };
    int m_cellTextShowAll { 0 };
    COLORREF m_scrollBkColor { RGB(232, 232, 236) };
    COLORREF m_barBlockLowColor { RGB(208, 209, 215) };
    COLORREF m_barBlockHighColor { RGB(136, 136, 136) };
    COLORREF m_barArrowLowColor { RGB(134, 137, 153) };
    COLORREF m_barArrowHighColor { RGB(28, 151, 234) };
    COLORREF m_barArrowUnableColor { RGB(202, 203, 211) };
    LOGPEN m_movingRowPen { PS_SOLID, { 2, 0 }, RGB(255, 255, 255) };
    LOGPEN m_movingColPen { PS_SOLID, { 2, 0 }, RGB(255, 255, 255) };
    LOGPEN m_resizePen { PS_SOLID, { 2, 0 }, RGB(0, 255, 0) };
    DrawRowCallback m_rowCallback { nullptr };
    DrawCellCallback m_cellCallback { nullptr };
    void* m_callbackUser { nullptr };
    HDC m_memDc;
    HBITMAP m_memBitmap;
    HGDIOBJ m_memOld;
    HBRUSH m_backBrush;
    HPEN m_gridPen;
    HPEN m_activeGridPen;
    HBRUSH m_activeBrush;
    HBRUSH m_scrollBkBrush;
    HBRUSH m_cellBrush {};  // the last cell colour's brush, kept while neighbouring cells share it
    COLORREF m_cellBrushColor { 0 };
    std::map<LOGFONTW, HFONT, FontKeyLess> m_fonts;  // made for cells, kept for the grid's life

    // Interaction.
    int m_moveRowEnable { 1 };
    int m_moveColEnable { 0 };
    int m_resizeColEnable { 0 };
    int m_keyDispose { 1 };
    int m_wheelMovesActive { 0 };
    bool m_captured { false };
    bool m_rowDragPending { false };
    bool m_movingRow { false };
    bool m_movingCol { false };
    bool m_resizing { false };
    int m_moveRowSource { -1 };
    int m_moveRowTarget { -1 };
    int m_moveColSource { -1 };
    int m_moveColTarget { -1 };
    int m_resizeCol { -1 };
    CPoint m_pressPoint { 0, 0 };
    CPoint m_resizePoint { 0, 0 };
    bool m_hoverTracking { false };
    bool m_scrolledByKey { false };
};
