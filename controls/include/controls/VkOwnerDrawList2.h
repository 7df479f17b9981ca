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

    // Recomputes the view size (the scroll bars come with the interaction code).
    void ScrollBar();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()

    using Row = std::vector<OwnerDrawCell2>;
    Row* RowAt(int row);
    OwnerDrawCell2* CellAt(int row, int column);
    // Grows a short row to the column count; `blank` cells get no colours.
    OwnerDrawCell2* GrownCellAt(int row, int column, bool blank);
    void DrawCheckPart(HDC dc, int x, const RECT& rect, bool ticked);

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
    std::vector<Row*> m_vecRows;
    std::vector<OwnerDrawColumn2> m_vecColumns;
};
