// CVkOwnerDrawList2: the second-generation owner-drawn report list, a child window of the class
// "OWERLISTVIEW" with a title row, a scrollable body and an optional foot row, all painted by
// the list through its engine _EListView2. In the stored-data way it keeps every row and cell;
// in the owner-drawn-data way (m_bOwnerDrawData) the caller keeps the data, gives only the row
// count and draws the cells through the callbacks. UI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/VkOwerDrawListEdit2.h"
#include "platform/afx/afxwin.h"

class _EListView2;
class CCustomScrollBar2;
class CVkOwnerDrawList2;
namespace Gdiplus {
class Image;
}

// Event message to the parent: wParam the event code, lParam the list.
inline constexpr UINT OwnerListNotifyMsg = 40121;
// Posted to the parent on each wheel turn the list takes: wParam the delta, lParam the list.
inline constexpr UINT OwnerListWheelMsg = 40122;

struct OwnerDrawColumn2 {
    wchar_t title[256] {};
    int width { 0 };
    UINT cellFormat { 0 };
    UINT titleFormat { 0 };
    bool dropList { false };
};

// Colours of 0x1000000 and above mean none.
struct OwnerDrawCell2 {
    wchar_t text[256] {};
    DWORD data { 0 };
    COLORREF background { 0 };
    bool editable { false };
    RECT lastRect {};
    unsigned char reserved[16] {};
    unsigned char buttonState { 0 };
    COLORREF textColor { 0 };
    wchar_t tip[256] {};
};

class ZRCTRLS_API CVkOwnerDrawList2 : public CWnd {
public:
    static constexpr COLORREF NoColour = 0x1000000;
    static constexpr int MaxText = 255;

    CVkOwnerDrawList2();
    ~CVkOwnerDrawList2() override;

    // Callbacks, set by the caller; null ones are skipped.
    bool (*m_pfnIsHeadChecked)(CWnd* owner, CVkOwnerDrawList2* list) { nullptr };
    bool (*m_pfnIsRowChecked)(int row, CWnd* owner, CVkOwnerDrawList2* list) { nullptr };
    bool (*m_pfnHasRowCheck)(int row, CWnd* owner, CVkOwnerDrawList2* list) { nullptr };
    void (*m_pfnDrawHead)(HDC dc, int column, RECT& rect, const wchar_t* text, UINT format, CWnd* owner) { nullptr };
    void (*m_pfnDrawCell)(HDC dc, int row, int column, RECT* rect, HFONT contentFont, CWnd* owner, void* userData,
                          CVkOwnerDrawList2* list) { nullptr };
    void (*m_pfnCellMouse)(HDC dc, int x, int y, int column, int row, RECT* cellRect, int* state, void* userData) { nullptr };
    void (*m_pfnDrawRowBk)(HDC dc, int row, RECT* rowRect, CWnd* owner, CVkOwnerDrawList2* list) { nullptr };
    int (*m_pfnDrawRowHead)(HDC dc, int row, int column, RECT* rect, HFONT contentFont, CWnd* owner, void* userData,
                            CVkOwnerDrawList2* list) { nullptr };
    int (*m_pfnShowTip)(int row, int column, int x, int y, CWnd* owner, wchar_t* buffer) { nullptr };
    void (*m_pfnDrawFoot)(HDC dc, int column, RECT& rect, const OwnerDrawColumn2* record, UINT titleFormat,
                          CWnd* owner) { nullptr };

    int m_bOwnerDrawData { 0 };
    void* m_pUserData { nullptr };
    // Filled by InitListView for callers; the list never reads it.
    static std::map<std::string, int> m_mapStars;
    static void InitListView();

    static BOOL RegisterWindowClass();
    BOOL Create(RECT& rect, CWnd* parent, UINT id);
    BOOL PreTranslateMessage(MSG* msg) override { return CWnd::PreTranslateMessage(msg); }
    virtual int GetGestureStatus(CPoint) { return 0; }

    // Columns.
    void AddColumn(const wchar_t* title, int width, UINT titleFormat, UINT cellFormat);
    void SetColumnWidth(int column, int width);
    void ResetColumn();
    int GetColumnCount() const { return static_cast<int>(m_vecColumns.size()); }
    const wchar_t* GetColumnString(UINT column) const;
    // The stored width of a column, 0 past the end.
    int GetColumnWidthRecord(int column) const
    {
        return column >= 0 && column < GetColumnCount() ? m_vecColumns[column].width : 0;
    }
    int GetFieldNum() const;
    DWORD GetFieldWidth(int first, int last) const;

    // Rows and cells.
    int InsertItem(const wchar_t* text);
    int InsertItemDraw(const wchar_t* text, bool update);
    void SetItemTxt(int row, int column, const wchar_t* text);
    wchar_t* GetItemTxt(int row, int column);
    void SetItemData(int row, int column, DWORD data);
    DWORD GetItemData(int row, int column);
    void SetCellColor(int row, int column, COLORREF colour);
    void SetCellTxtColor(int row, int column, COLORREF colour);
    void SetCellEdit(int row, int column, int editable);
    void SetCellBmpButton(int row, int column, unsigned char state);
    unsigned char GetCellBmpButtonStatus(int row, int column);
    void SetTipMsg(int row, int column, const wchar_t* text);
    OwnerDrawCell2* GetCellRecord(int row, int column);
    void RemoveAt(UINT row);
    void RemoveAll();
    void ResetContent();
    int GetItemCount() const { return static_cast<int>(m_vecRows.size()); }
    void SetItemCount(int count, int redraw);
    void SetItemCountNoScroll(int count, int redraw);
    int GetItemCountS() const;
    void ManualScrollbar();
    void SetCurSel(int row);
    int GetCurSel() const;
    void SetStartRow(int row);
    int GetRowStart() const;

    // Heights and colours of the view.
    int GetItemHeight(int row) const;
    void SetItemHeight(int height);
    void SetItemsHeight(int* heights, int count);
    void SetTitleHeight(int height);
    void SetFootHeight(int height);
    int GetTitleHight() const;
    void SetBackColor(COLORREF colour);
    void SetHeadBackColor(COLORREF colour);
    void SetHeadSplitColor(COLORREF colour);
    void SetSelColor(COLORREF colour);
    void SetCellFrameColor(COLORREF colour);
    COLORREF GetHeadTextColor() const;
    COLORREF GetRowTextColor() const;
    COLORREF GetCellFrameColor() const;
    COLORREF GetFixedColor() const { return m_clrFixed; }
    void SetFixedColor(COLORREF colour) { m_clrFixed = colour; }
    void SetFont(const wchar_t* headFace, int headHeight, int headWeight, const wchar_t* contentFace, int contentHeight,
                 int contentWeight);
    void SetColorScheme(int scheme);
    void SetSortFlag(int column, int direction);
    DWORD GetSortFlag() const { return m_dwSortFlag; }
    void SetFrameType(int type);
    int GetFrameType() const { return m_nFrameType; }
    void ShowOutFrame(bool show);
    void ShowRowFrame(bool show);
    void ShowHeaderFrame(bool show);
    void DrawBKDefault();
    void SetAlternateDrawBk();
    void SetCustomBkCol(int column);
    void SetShowTipStr(const std::wstring& text);
    void SetShowTip(bool show);
    void SetFirstColumCheckBoxType(bool on);
    bool IsFirstColumCheckBoxType() const { return m_bCheckBoxColumn; }
    void SetRButtonSel(bool on) { m_bRButtonSel = on; }
    void SetOwerdrawScroll() { m_bOwnerDrawScroll = true; }
    void SetEvent(void (*rowBk)(HDC, int, RECT*, CWnd*, CVkOwnerDrawList2*)) { m_pfnDrawRowBk = rowBk; }
    void SetvoidPoint(void* data) { m_pUserData = data; }
    void SetArrayPoint(void* data) { m_pArray = data; }
    void* GetArrayPoint() const { return m_pArray; }
    void OwerDrawData() { m_bOwnerDrawData = 1; }

    // Hit tests and rectangles of the view.
    POINT GetCell(POINT point) const;
    RECT GetCellRect(POINT cell) const;
    RECT GetHeadRect(int column) const;
    int IsOnHead(POINT point) const;
    POINT GetXOffsetCell() const { return POINT { 0, 0 }; }
    POINT GetMousePoint() const { return m_ptMouse; }
    POINT GetNowDownCell() const { return m_ptNowDown; }
    POINT GetLastCellMouseOn() const { return m_ptLastCell; }
    void SetLastCellMouseOn(POINT cell) { m_ptLastCell = cell; }
    int GetLastMouseDonwHead() const { return m_nLastHeadClick; }

    void DrawFrame(HBRUSH brush);
    void DrawInnerFrame();
    _EListView2* GetView() const { return m_pView; }
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
    HBRUSH GetInnerFrameBrush() const { return m_hInnerFrameBrush; }

    // The default drawing installed in the view.
    static void OnOwerDrawBK(int row, HDC dc, RECT* rect, void* list);
    static void OnDrawHead(HDC titleDC, HDC spareDC, int column, RECT& rect, void* list);
    static void OnDrawItem(HDC bodyDC, bool firstColumn, int row, int column, RECT& rect, void* list);
    static void OnDrawFoot(HDC footDC, HDC spareDC, int column, RECT& rect, void* list);

    // Editing, the drop list and scrolling.
    static constexpr UINT DropListId = 9005;
    static constexpr UINT VBarId = 9005;
    static constexpr UINT HBarId = 9001;
    static constexpr UINT_PTR RestTimer = 1;
    void EndEdit(int discard);
    void EndCombox();
    BOOL EnableWindow(BOOL enable = TRUE);
    bool IsEditing() const;
    void OwerDrawShowEdit(POINT cell, const wchar_t* text, int dLeft, int dRight, int dTop, int dBottom);
    void OwerDrawShowCombox(POINT cell, const std::vector<std::wstring>& items, int dLeft, int dRight);
    void OwerDrawHideEdit() { EndEdit(0); }
    void OwerDrawHideCombox() { EndCombox(); }
    POINT GetEditTxt(wchar_t* buffer, int max);
    POINT GetComboxText(wchar_t* buffer, int max);
    POINT GetLastModify() const { return m_edit.m_ptCell; }
    void InitLastModefy() { m_edit.m_ptCell = POINT { -1, -1 }; }
    void SetSpinEidt(bool on) { m_edit.SetSpinMode(on); }
    void SetEditTxt(const wchar_t* text, int decimals, double step, bool allowSign)
    {
        m_edit.SetEditTxt(text, decimals, step, allowSign);
    }
    CVkOwerDrawListEdit2& GetEditor() { return m_edit; }
    CVkOwerDrawListComboBox2& GetChooser() { return m_combo; }
    CListBox& GetDropList() { return m_dropList; }
    CCustomScrollBar2* GetVScroll() const { return m_pVScroll; }
    CCustomScrollBar2* GetHScroll() const { return m_pHScroll; }
    int GetMouseState() const { return m_nMouseState; }

    void ListBox_Show(int cmd, int column, int rows, int maxHeight);
    int ListBox_AddString(const wchar_t* text, DWORD data);
    DWORD ListBox_GetItemData(int index);
    int ListBox_GetString(int index, wchar_t* buffer);
    void ListBox_ResetContent();
    int ListBox_GetSelectedItem();
    void ListBox_SetSelectedItem(int index);
    void ListBox_SetColumn(int flag, int column);

    void GoToHomePage();
    void GoToLastPage();
    void GoToNextPage(bool down);
    void InitScrollBar();
    // Recomputes the bars' ranges, visibility and places and the view's size.
    void ScrollBar();
    BOOL ListViewSetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw);
    BOOL ListViewGetScrollInfo(int bar, SCROLLINFO* info, UINT mask);
    int ListViewGetScrollPosition(int bar);
    int ListViewSetScrollPosition(int bar, int pos);
    void ListviewGetScrollRange(int bar, int* min, int* max);
    void SetScrollBarBKColor(COLORREF colour);
    void SetScrollBarBlockLowColor(COLORREF colour);
    void SetScrollBarBlockHighColor(COLORREF colour);
    void SetScrollBarArrowLowColor(COLORREF colour);
    void SetScrollBarArrowHighColor(COLORREF colour);
    void SetScrollBarArrowUnableColor(COLORREF colour);
    static void CustomScrollBarCallback(CWnd* list, CCustomScrollBar2* bar, int vertical, int pos);
    static void CustomScrollBarClickCallback(CWnd*, CCustomScrollBar2*, int, int) {}
    void ScrollBarBlockPosChanged(CCustomScrollBar2* bar, int vertical, int pos);
    void ScrollBarClicked() {}

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnNcPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnHScroll(UINT, UINT, CScrollBar*) {}
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnSelchangeList2();
    DECLARE_MESSAGE_MAP()

    void MouseDown(char button, int x, int y);
    void MouseUp(char button, int x, int y);
    // The pressed cell is forgotten and the list repainted.
    void ForgetPress();
    // A release that ends no cell press leaves the mouse idle.
    void SettleMouseState();
    LRESULT Notify(int event);
    // A WM_NOTIFY of `code` from this list to its parent.
    void NotifyParent(UINT code);
    // The page of the vertical bar in rows and its largest first row.
    int LastStartRow() const;
    void MoveToRow(int row);
    // A release then a press of the left button at the cursor, so a fresh control gets the click.
    static void ClickAtCursor();

    using Row = std::vector<OwnerDrawCell2>;
    Row* RowAt(int row);
    OwnerDrawCell2* CellAt(int row, int column);
    // Grows a short row to the column count; `blank` cells get no colours.
    OwnerDrawCell2* GrownCellAt(int row, int column, bool blank);
    void DrawCheckPart(HDC dc, int x, const RECT& rect, bool ticked);

    CVkOwerDrawListEdit2 m_edit;
    CVkOwerDrawListComboBox2 m_combo;
    POINT m_ptCombo { -1, -1 };
    CListBox m_dropList;
    Gdiplus::Image* m_pCheckImage { nullptr };
    CSize m_sizeCheck { 0, 0 };
    POINT m_ptMouse { -1, -1 };
    POINT m_ptNowDown { -1, -1 };
    POINT m_ptPressed { -1, -1 };
    RECT m_rcPressed {};
    POINT m_ptLastMove { -1, -1 };
    POINT m_ptLastCell { -1, -1 };
    DWORD m_dwSortFlag { 0xFFFF };
    UINT m_nCtrlId { 0 };
    CWnd* m_pOwnerWnd { nullptr };
    int m_nMouseState { 4 };
    DWORD m_dwLastMoveTick { 0 };
    DWORD m_dwCreateTick { 0 };
    COLORREF m_clrFixed { 0x555555 };
    int m_nFrameType { 0 };
    int m_bTipAsked { 1 };
    int m_nLastHeadClick { -1 };
    HDC m_hDC { nullptr };
    void* m_pArray { nullptr };
    _EListView2* m_pView { nullptr };
    CCustomScrollBar2* m_pVScroll { nullptr };
    CCustomScrollBar2* m_pHScroll { nullptr };
    HBRUSH m_hInnerFrameBrush { nullptr };
    bool m_bPlaceholderPending { true };
    bool m_bRButtonSel { true };
    bool m_bRowFrame { false };
    bool m_bOwnerDrawScroll { false };
    bool m_bVShown { false };
    bool m_bHShown { false };
    bool m_bTitleFrame { false };
    bool m_bCheckBoxColumn { false };
    // Closing the editor or chooser moves the focus, which would close them again.
    bool m_bClosingEdit { false };
    bool m_bClosingCombo { false };
    std::vector<Row*> m_vecRows;
    std::vector<OwnerDrawColumn2> m_vecColumns;
};
