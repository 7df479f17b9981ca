// CVekoGrid: the editable owner-drawn grid of the Veko controls. Typed columns (text, button,
// drop-down lists, check box, blank, spin number, text and password edits), an optional
// two-level header with column groups, fixed leading columns, an optional bottom row and
// per-cell colours, data and check states. Both family scroll bars are on; the vertical one
// counts rows, the horizontal one pixels of the scrolling columns. Model operations work without
// a window; only the cell setters with a redraw argument repaint by themselves. UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "controls/VekoControl.h"
#include "controls/VekoGridEdit.h"
#include "controls/VekoPopList.h"

struct LVHITTESTINFO;
using tagLVHITTESTINFO = LVHITTESTINFO;

// The grid asks itself to take a corrected height; wParam the width, lParam the height. Kept
// apart from ParentBkPaintMsg, which a Veko child of the grid sends up for its background.
constexpr UINT AdjustWndPosMsg = 0x0810;

enum SORT_STATE { SORT_NONE = 0, SORT_ASC = 1, SORT_DESC = -1 };
enum SEL_DRAWMODE { SEL_DRAW_NONE = 0, SEL_DRAW_COLOR = 1, SEL_DRAW_FRAME = 2 };

struct tagTextData {
    wchar_t szText[64];
};

struct tagCellPos {
    int nRow;
    int nCol;
};

struct tagSpecCellData {
    int n1;
    int n2;
    int n3;
    int n4;
    int64_t n64;
};

struct tagVekoGridCol {
    wchar_t szTitle[64];
    DWORD dwHeaderFormat;
    DWORD dwDataFormat;
    DWORD dwType;
    int nWidth;
    DWORD dwColData;
    int nGroup;
    bool bSelectable;
    DWORD dwBottomFormat;
    int nBottomType;
    wchar_t szBottomText[64];
    int nDecimals;
    double dStep;
    double dMin;
    double dMax;
    bool bWidthAdjustable;
    bool bCheckAll;
    COLORREF clrTitle;
    COLORREF clrTitleBk;
    int nSort;
};

struct tagVekoGridGroup {
    wchar_t szTitle[64];
    int nWidth;
    COLORREF clrText;
    COLORREF clrBk;
    int nFlags;
};

struct tagVekoGridCell {
    DWORD dwCheck;
    DWORD dwData;
    tagSpecCellData special;
    wchar_t szText[64];
    int nListSel;
    COLORREF clrBk;
    COLORREF clrText;
    DWORD dwExtra;
    double dValue;
    bool bNull;
    bool bUseSysClr;
};

// What DrawCellData gets for one cell; the size field carries the record's declared size.
struct tagCellDispInfo {
    static constexpr int DeclaredSize = 208;
    int nSize;
    int nType;
    int nRow;  // -1 for the bottom row
    int nCol;
    HFONT hFont;
    HDC hDC;
    RECT rc;
    COLORREF clrText;
    COLORREF clrBk;
    wchar_t szText[64];
    DWORD dwFormat;
    DWORD dwCheck;
    double dValue;
    int nState;  // 4: a button drawn pressed
    DWORD dwReserved[3];
};

// The parent fills the next item of a parent-supplied drop-down (notification code 12, sent);
// an empty text ends the list. The size field carries the record's declared size.
struct tagVekoListRequest {
    static constexpr int DeclaredSize = 144;
    int nSize;
    int nRow;
    int nCol;
    int nIndex;  // items received so far
    wchar_t szText[64];
};

struct tagVekoGridRow {
    DWORD dwData;
    std::vector<tagVekoGridCell> cells;
};

class ZRCTRLS_API CVekoGrid : public CVekoControl {
    DECLARE_DYNAMIC(CVekoGrid)
public:
    // Column types, the low byte of the type word.
    enum ColType { TypeText = 0, TypeButton, TypeDropList, TypeCheck, TypeBlank, TypeParentList, TypeSpin,
                   TypeEdit, TypePassword };
    static constexpr DWORD FlagNoSeparator = 0x100;
    static constexpr DWORD FlagKeepSelection = 0x1000000;
    static constexpr DWORD FlagSortable = 0x2000000;
    static constexpr int GroupNoLines = 1;
    static constexpr int GroupFullHeight = 2;
    static constexpr int BottomRow = -100;  // the pressed row when the bottom row was pressed
    static constexpr int SpinWidth = 20;
    static constexpr int TextLimit = 63;

    CVekoGrid();
    ~CVekoGrid() override;

    void AfterSubclassWindow() override;
    void DoPaint(CDC& dc) override;
    void DrawBG(CDC* dc, RECT* r) override;
    void DrawFG(CDC* dc, RECT* r) override;
    void DrawBorder(CDC* dc, RECT* r) override;
    void CalcLayout() override;

    // The virtual operations in the order subclasses override them by position.
    virtual void EnableColWidthAdjust(int col, int enable);
    virtual int InsertCol(int index, const wchar_t* title, int width, int typeWord, DWORD dataFormat,
                          DWORD headerFormat, DWORD columnData, bool selectable);
    virtual int InsertCol_spin(int index, const wchar_t* title, int width, int decimals, double step, double minimum,
                               double maximum, DWORD headerFormat, DWORD columnData, bool selectable);
    virtual void EnableCheckAll(int col, bool enable);
    virtual void DeleteCol(int col);
    virtual int GetColCount() const { return static_cast<int>(m_cols.size()); }
    virtual void DeleteAllCol();
    virtual void SetFixColCount(int n);
    virtual void SetHeadTxtClr(int col, COLORREF color);
    virtual void SetHeadColBkClr(int col, COLORREF color);
    virtual int SetDropListData(int col, const tagTextData* items, int count);
    virtual void SetBottomRowText(int col, const wchar_t* text);
    virtual void SetBottomRowText(int col, const wchar_t* text, DWORD format);
    virtual void SetBottomRow(int col, const wchar_t* text, int type, DWORD format);
    virtual int AddGroup(const wchar_t* title, int firstCol, int colCount, int flags);
    virtual void ClearGroup();
    virtual void SetGroupBkColor(int group, COLORREF color);
    virtual void SetGroupTxtColor(int group, COLORREF color);
    virtual void SetGroupTxt(int group, const wchar_t* text);
    virtual void SetColText(int col, const wchar_t* text);
    virtual void SetColSort(int col, SORT_STATE state);
    virtual int GetColSort(int col) const;
    virtual void SetColData(int col, DWORD data);
    virtual DWORD GetColData(int col) const;
    virtual void ScrollColTo(int col);
    virtual void ScrollToHCenter();
    virtual int InsertRow(int index, const wchar_t* text, DWORD rowData);
    virtual int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    virtual void DeleteRow(int row, bool redraw);
    virtual void DeleteAll();
    virtual DWORD GetRowData(int row) const;
    virtual void SetRowData(int row, DWORD data);
    virtual void SetCellTextEx(int row, int col, const wchar_t* text, DWORD extra, bool redraw);
    virtual void SetCellTextEx(int row, int col, const wchar_t* text, DWORD extra, COLORREF textColor, bool redraw);
    virtual void SetCellTextEx(int row, int col, const wchar_t* text, DWORD extra, COLORREF textColor,
                               COLORREF background, bool redraw);
    virtual void CellUseSysClr(int row, int col, bool use);
    virtual void SetCellText(int row, int col, const wchar_t* text, bool redraw);
    virtual void SetCellText(int row, int col, const wchar_t* text, COLORREF textColor, bool redraw);
    virtual void SetCellText(int row, int col, const wchar_t* text, COLORREF textColor, COLORREF background,
                             bool redraw);
    virtual const wchar_t* GetCellText(int row, int col) const;
    virtual int GetCellSel(int row, int col) const;
    virtual void SetCellSel(int row, int col, int index, bool redraw);
    virtual int GetCellCheck(int row, int col) const;
    virtual void SetCellCheck(int row, int col, int check, bool redraw);
    virtual void EnableCellCheck(int row, int col, int enable, bool redraw);
    virtual void SetCellNull(int row, int col);
    virtual double GetCellValue(int row, int col) const;
    virtual void SetCellValue(int row, int col, double value, bool redraw);
    virtual bool IsSelRow(int row) const;
    virtual bool IsSelCell(int row, int col) const;
    virtual bool IsHoverRowCell(int row, int col) const;
    virtual void ClearSel();
    virtual DWORD GetCellData(int row, int col) const;
    virtual void SetCellData(int row, int col, DWORD data);
    virtual tagSpecCellData GetSpecCellData(int row, int col) const;
    virtual void SetSpecCellData(int row, int col, const tagSpecCellData& data);
    virtual bool GetCellRect(int row, int col, RECT& cell, RECT& visible) const;
    virtual bool GetRowRect(int row, RECT& full, RECT& visible) const;
    virtual int GetCurSelCells(std::vector<tagCellPos>& cells) const;
    virtual void SetCurSelRow(int row, bool redraw);
    virtual int GetCurSelRow() const { return m_nSelRow; }
    virtual void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
    virtual void MoveWindow(const RECT* r, BOOL repaint = TRUE);
    virtual int HitTest(tagLVHITTESTINFO* info);
    virtual int GetHeaderHeight() const { return m_nHeaderHeight; }
    virtual int GetItemHeight() const { return m_nRowHeight; }
    virtual void RedrawCell(int row, int col, bool invalidate);
    virtual void OnLBD(UINT flags, CPoint point);
    virtual void OnMM(UINT flags, CPoint point);
    virtual void DrawHeader(CDC* dc, const RECT& r);
    virtual void DrawDataArea(CDC* dc, const RECT& r);
    virtual void DrawBottom(CDC* dc, const RECT& r);
    virtual void DrawItem(CDC* dc, const RECT& row, const RECT& visible, int nRow);
    virtual void DrawCell(CDC* dc, const RECT& cell, const RECT& visible, int row, int col, int state);
    virtual void DrawHoverRowCell(CDC* dc, const RECT& cell, const RECT& visible, int row, int col, int state);
    virtual void DrawCellData(const tagCellDispInfo& info);
    virtual void DrawBottemCell(CDC* dc, const RECT& r, int col);
    virtual bool ColCanSel(int col) const;
    virtual bool CellCanSel(int row, int col) const;
    virtual void OnLBD_Header(int col, int part);
    virtual void OnClickCell(int row, int col);
    virtual void OnClickBottom(int col);
    virtual void OnLBD_Header_OnItem(int col);
    virtual void OnLBD_Header_OnGridline(int col);
    virtual void OnCheckAll(int col, bool check);
    virtual bool AdjustWndPos();
    virtual bool AdjustWndSize(int& cx, int& cy);
    virtual COLORREF GetCellTextClr(int row, int col) const;
    virtual COLORREF GetCellBkClr(int row, int col) const;
    virtual bool GetHeaderItemCellRect(int col, RECT& r) const;
    virtual bool GetCellRect2(int row, int col, RECT& cell, RECT& visible) const;
    virtual void ScrollLine_H(int columns);
    virtual void ScrollView_H(int pixels);
    virtual int GetAllCheckState(int col) const;
    virtual DWORD GetCellCheckState(int row, int col) const;
    virtual void DrawHGridLine(CDC* dc, const RECT& r, int row, COLORREF color);
    virtual bool CellIsNull(int row, int col) const;

    // Not virtual.
    void InitUI();
    void EnableColWidthAdjust(int enable) { m_nColResize = enable; }
    void SetSelMode(int mode) { m_dwSelMode = static_cast<DWORD>(mode); }
    void SetSelDrawMode(SEL_DRAWMODE mode);
    void SetBorder(int border);
    void SetHeaderVisable(bool visible);
    int GetRowCountPerPage() const;
    int GetTop() const;
    void ScrollTo(int row);
    int GetSpinWidth() const { return SpinWidth; }

    // Read-only views of the model and geometry.
    int GetFixColCount() const { return m_nFixCols; }
    const tagVekoGridCol* GetCol(int col) const;
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    const tagVekoGridGroup* GetGroup(int group) const;
    const tagVekoGridCell* GetCell(int row, int col) const;
    const RECT& HeaderRect() const { return m_rcHeader; }
    const RECT& DataRect() const { return m_rcData; }
    const RECT& BottomRect() const { return m_rcBottom; }
    int GetHOffset() const { return m_nHOffset; }
    int GetLastFirstCol() const { return m_nLastFirstCol; }

    static constexpr UINT_PTR ButtonTimer = 101;
    static constexpr UINT ButtonTimerMs = 100;
    static constexpr int ListRequestLimit = 1000;  // a parent that never ends a list

protected:
    int HeaderHitTest(const CPoint& point, int& part) const;
    int BottomHitTest(const CPoint& point) const;
    void Screen2Mem(POINT& point) const;

    using CellKey = std::pair<int, int>;  // (row, column): rows past 65,535 keep their own keys

    void ResetScrollBar_V();
    void ResetScrollBar_H();
    void ReinitScrollBar_H();
    void SetBottomRowVisible(bool visible) { m_bBottomVisible = visible; }
    void SetAlternateRows(bool on) { m_bAltRows = on; }
    void Notify(int code, LPARAM lParam);
    tagVekoGridCell* CellAt(int row, int col);
    int ColType(int col) const { return static_cast<int>(m_cols[col].dwType & 0xFF); }
    tagVekoGridCell NewCell(int col, bool followsStateColors) const;
    void WipeCell(tagVekoGridCell& cell) const;
    // A DC on the memory bitmap for drawing one part straight into it; null without a window
    // or bitmap. EndMemDraw frees it and invalidates `r` when asked.
    HDC BeginMemDraw();
    void EndMemDraw(HDC mem, const RECT& r, bool invalidate);
    void DrawHeaderColumn(HDC dc, int col, int x, const RECT& header, bool scrolling);
    void DrawGroupCell(HDC dc, int group, int x, int right, const RECT& header);
    COLORREF SeparatorColor(int col, COLORREF background) const;
    int DataWidth() const { return m_rcData.right - m_rcData.left; }
    int DataHeight() const { return m_rcData.bottom - m_rcData.top; }

    // Adds the selectable cells from the pressed cell to (row, col); true when any joined.
    bool AddDragCells(int row, int col);
    void DrawCellsNow(const std::vector<CellKey>& cells);
    void DrawPressedButton(int row, int col, int state);
    void RedrawBottomNow();
    void EndTracking();
    // One row up (-1) or down (+1): the data area's picture moves inside the bitmap and only
    // the rows it uncovered are drawn.
    void ShiftRows(int rows);
    void RedrawDataNow();
    // Rows first..last that exist drawn into `dc` within `band` (client coordinates); the
    // band's rest shows the background.
    void DrawRowsIn(CDC* dc, int first, int last, const RECT& band);
    void OpenDropList(int row, int col, const RECT& cell);
    bool MakeEditor(CVekoGridEdit& editor, UINT id, DWORD style);
    void OpenEditor(int row, int col, const RECT& cell);
    bool OverOpenEditor(POINT screenPoint) const;
    void StepSpin(int row, int col, bool up);
    static LPARAM CellParam(int row, int col);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg LRESULT OnNotify_Poplist(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNotify_Edit(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnAdjustWndPos(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

public:
    int m_nHeaderHeight { 27 };
    int m_nRowHeight { 27 };
    DWORD m_dwSelMode { 0 };
    int m_nSelRow { -1 };  // an int: a 16-bit row would turn negative past 32,767 rows
    bool m_bHeaderVisible { true };
    bool m_bBottomVisible { false };
    bool m_bAltRows { false };
    int m_nColResize { 1 };
    bool m_bResizing { false };
    int m_nResizeCol { -1 };
    SEL_DRAWMODE m_nSelDrawMode { SEL_DRAW_COLOR };
    int m_nBorder { 1 };
    HFONT m_hHeaderFont {};
    HFONT m_hDataFont {};
    HCURSOR m_hResizeCursor {};
    RECT m_rcBottom {};
    RECT m_rcHeader {};
    RECT m_rcData {};
    std::vector<tagVekoGridCol> m_cols;
    std::vector<tagVekoGridGroup> m_groups;
    std::vector<tagVekoGridRow> m_rows;
    std::set<CellKey> m_selCells;
    std::set<CellKey> m_hoverCells;
    int m_nPressCol { -1 };
    int m_nPressRow { -1 };
    bool m_bDragSelecting { false };
    COLORREF m_clrHeaderBk {};
    COLORREF m_clrHeaderLine {};
    COLORREF m_clrHeaderText {};
    COLORREF m_clrGridLine {};
    COLORREF m_clrSelBk {};
    COLORREF m_clrSelText {};
    COLORREF m_clrHoverBk {};
    COLORREF m_clrHoverText {};
    COLORREF m_clrDataBk {};
    COLORREF m_clrDataBk2 {};
    int m_nFixCols { 0 };
    int m_nFixWidth { 0 };
    int m_nLastFirstCol { 0 };
    bool m_bVLines { true };
    bool m_bHLines { true };
    int m_nHOffset { 0 };
    int m_nComposedTop { 0 };  // the first shown row of the data area as it stands in the bitmap
    std::map<int, std::vector<std::wstring>> m_dropLists;
    CVekoGridPopList m_popList;
    CVekoGridSpinEdit m_spinEdit;
    CVekoGridEdit m_textEdit;
    CVekoGridEdit m_passEdit;
};
