// CCustomTab: the first-generation owner-drawn tab strip, a child window of the class
// "MFCCustomTabCtrl". It shows a row of named sheets and, in the layered tab type, a row of
// sub-sheets above them, with an add button, ellipsis buttons listing clipped sheets, scroll
// arrows (vertical strips), a type label, an owner-painted extension area and an insertion line
// while a sheet is dragged. It reports to its owner through WM_NOTIFY records, plain messages
// to its parent and callbacks, all synchronous. Plain setters only store: follow them with
// ReDraw or a resize. Fonts are the owner's and must outlive their use. UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class CImage;
class CCustomScrollBar;
namespace zrctrls {
class TabCanvas;
}

// One sheet or sub-sheet, kept by value in display order.
struct ZRCTRLS_API TabSheetInfo {
    std::wstring name;
    std::wstring data;  // the owner's
    int width { 0 };    // extent along the strip, set by layout
    RECT rect {};       // client coordinates, set by layout
    std::map<std::wstring, std::wstring> attributes;
};

// What a strip with a sub-row needs of the window that scrolls with it (the cell grid): its
// horizontal bar, whose x range the strip's own sub-row bar copies, and the bar's handlers.
class ZRCTRLS_API CustomTabHost {
public:
    virtual ~CustomTabHost() = default;
    virtual bool ShowsHorizontalBar() const = 0;
    // In the client coordinates of the strip's parent.
    virtual RECT HorizontalBarRect() const = 0;
    virtual int ScrollBarWidth() const = 0;
    virtual void ScrollBarBlockPosChanged(CCustomScrollBar* bar, int vertical, int position) = 0;
    virtual void ScrollBarClicked(CCustomScrollBar* bar, int vertical, int phase) = 0;
};

class ZRCTRLS_API CCustomTab : public CWnd {
public:
    // WM_NOTIFY codes (records below) and plain messages; see the class comment.
    static constexpr UINT CTN_SHEETMOVED = 3039;
    static constexpr UINT CTN_SHEETSELECTED = 3040;
    static constexpr UINT CTN_SHEETRCLICK = 3041;
    static constexpr UINT CTN_ADDSHEET = 3042;
    static constexpr UINT CTN_MOUSEMOVE = 3043;
    static constexpr UINT CTN_BEGINCHANGED = 3044;
    // To the message callback, else sent to the parent's parent: wParam the sheet's name,
    // lParam an int the answerer sets to 1 when the sheet has sub-sheets.
    static constexpr UINT CTN_HASSUBTAB = 3045;
    static constexpr UINT CTN_MOUSEHOVER = 3046;
    // Sent to the parent when a press moved beyond 10 pixels comes up: wParam the drag source.
    static constexpr UINT CTN_DRAGEND = 3047;
    // To the message callback only, with wParam and lParam 0.
    static constexpr UINT CTN_TYPECHANGED = 3048;
    // Sent to the parent: the tab type changed, wParam the sub-row height setting.
    static constexpr UINT TypeChangedMsg = 9988;
    // Sent to the parent: a layered-type sheet became active, wParam the height to give the strip.
    static constexpr UINT LayerHeightMsg = 9989;
    static constexpr UINT SubRowBarId = 1991;

    struct NMSheetMoved {
        NMHDR hdr;
        std::int32_t source;
        std::int32_t drop;
    };
    struct NMSheetSelected {
        NMHDR hdr;
        std::int32_t index;  // -1 for a sub-sheet
        std::int32_t type;
        std::int32_t sub;
    };
    struct NMSheetRClick {
        NMHDR hdr;
        std::int32_t index;  // -1 between sheets, with the point left 0
        std::int32_t x;
        std::int32_t y;
    };
    struct NMAddSheet {
        NMHDR hdr;
        std::int32_t x;
        std::int32_t y;
    };
    // CTN_MOUSEMOVE (screen point) and CTN_MOUSEHOVER (client point).
    struct NMMouse {
        NMHDR hdr;
        std::uint32_t flags;
        std::int32_t x;
        std::int32_t y;
    };
    struct NMBeginChanged {
        NMHDR hdr;
    };

    // How SetActiveTabSheet picks the reported sub-index of a regular-type sheet.
    enum ActiveType : int {
        ActiveByCursor = 0,  // 1 when the cursor is at or right of the sheet's sub-sheet arrow
        ActiveSubArrow = 1,  // 1 when the sheet has an arrow
        ActiveKeepSub = 2,   // the active sub-sheet
    };

    using MsgCallback = void (*)(void* data, UINT id, UINT code, WPARAM wparam, LPARAM lparam);
    using DrawArrowCallback = void (*)(HDC dc, RECT area, bool vertical, void* state);
    using DrawSheetCallback = void (*)(void* owner, void* tab, void* dc, int index, int left, int top, int right,
                                       int bottom);
    using SelChangedCallback = void (*)(void* data, int index);
    using ExtendDrawCallback = void (*)(void* owner, void* dc, RECT area);
    using DrawBKCallback = void (*)(void* owner, void* tab, void* dc, int left, int top, int right, int bottom);
    using TabMsgCallback = std::function<void(HWND tab, UINT code, UINT id, LPARAM record)>;

    explicit CCustomTab(bool vertical = false);
    ~CCustomTab() override;

    static BOOL RegisterWindowClass();

    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr) override;
    virtual BOOL Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The window whose horizontal bar the sub-row bar follows; without one the bar stays hidden.
    void SetHost(CustomTabHost* host);
    // The sub-row's height now (0 while no sub-row shows) and the sub-row's own scroll bar.
    int GetCurrentSubRowHeight() const { return m_subRow; }
    CCustomScrollBar* GetSubRowBar() const { return m_subRowBar.get(); }

    // ---- Sheets (indexes outside the sheets do nothing) ----
    void AddTabSheet(std::wstring name, std::wstring data, const std::map<std::wstring, std::wstring>& attributes);
    // Missing data entries read as empty text.
    void AddSubTabSheets(const std::vector<std::wstring>& names, const std::vector<std::wstring>& data,
                         const std::map<std::wstring, std::wstring>& attributes);
    void DelTab(int index);
    void ClearTab();
    int GetTabSheetName(int index, std::wstring& name) const;
    int SetTabSheetName(int index, const std::wstring& name);
    int GetTabSheetData(int index, std::wstring& data) const;
    int GetTabSheetCount() const;
    int GetSubTabSheetCount() const;
    bool GetItemRect(int index, RECT& rect) const;
    RECT GetTabSheetRect(int index) const;  // on the screen; all -1 outside the sheets
    bool HasSubTab(std::wstring name) const;  // a sheet has exactly this name
    void ReDraw(int erase);
    void ReDrawSheet(int index, int erase);
    // The new index of the moved sheet, or -1 when nothing moved.
    int MoveTabSheet(int from, int to);

    // ---- Selection, types and keyboard cursor ----
    void SetActiveTabSheet(int index, bool byCursor);
    void SetActiveTabSheet(int index, ActiveType type);
    void SetActiveTabSheet2(int sub);
    int GetActiveTabSheet() const;
    int GetActiveTabSheet2() const;
    int GetHoverIndex() const;
    int GetBeginTab() const;
    void SetTabType(const std::vector<std::wstring>& names, const std::vector<int>& numbers);
    void ChangeTabType(const std::wstring& name);
    void ChangeTabType(int type);
    void SetSheetType(int type);
    int GetSheetType() const;
    void MoveFocusTabSheet(int delta);
    void SwitchFocusLevel();
    void ClearFocusTabSheet();
    bool IsFocus() const;
    int GetFocusTabSheet() const;
    int GetFocusLevel() const;
    int GetTotalWidth();
    int GetWidthFromTab(int start, bool withArrows);

    // ---- Callbacks and images ----
    void SetCallBack(void* data, MsgCallback fn);
    void SetDrawBKCallbackFun(CWnd* owner, DrawBKCallback fn);
    void SetDrawTabSheetCallbackFun(CWnd* owner, DrawSheetCallback fn);
    void SetCustomTabSelChangedCallbackFun(void* data, SelChangedCallback fn);
    void SetTabMsgCallBack(TabMsgCallback fn);
    void SetDrawArrowCallbackFun(DrawArrowCallback fn);
    void SetExtendFuncDrawCallBack(ExtendDrawCallback fn);
    // Kinds 0 to 3: the regular type's marker switch, the marker after its captions, the image
    // after the type label, the ellipsis image. A file that fails to load draws nothing.
    void SetMenuImage(LPCWSTR path, int kind);
    void DrawMenuImage(CDC* dc, int x, int y, int kind);
    void SetRenderingHint(bool gdiPlusText);
    void SetDragCursor(HICON icon);  // keeps a copy

    // The built-in painters, for the owner's callbacks too.
    void DrawBK(CDC* dc, int left, int top, int right, int bottom);
    void DrawTabSheet(CDC* dc, int index, int left, int top, int right, int bottom);
    void DrawTabSheetTrapezium(CDC* dc, int index, int left, int top, int right, int bottom);
    void DrawTabSheetNormal(CDC* dc, int index, int left, int top, int right, int bottom);
    void DrawTabSheetNormal2(CDC* dc, int index, int left, int top, int right, int bottom);

    // ---- Plain settings: stored only ----
    void SetBKColor(COLORREF color);
    void SetActiveColor(COLORREF color);
    void SetFreeColor(COLORREF color);
    void SetMouseHoverColor(COLORREF color);
    void SetActiveTextColor(COLORREF color);
    void SetMouseHoverTextColor(COLORREF color);
    void SetFreeTextColor(COLORREF color);
    void SetLeftTextColor(COLORREF color);
    void SetLayerTextColor(COLORREF color);
    void SetBorder(COLORREF color);
    void SetSplitColor(COLORREF color);
    void SetPartitionColor(COLORREF color);
    void SetAnotherPartitionBrushColor(COLORREF color);
    void SetDrawAnotherPartition(bool split);
    void SetAddButtonClr(COLORREF background, COLORREF sign);
    void SetArrowLowColor(COLORREF color);
    void SetArrowHighColor(COLORREF color);
    void SetArrowUnableColor(COLORREF color);
    void SetFocusBKColor(COLORREF color);
    void SetFocusTextColor(COLORREF color);
    void SetActiveTextFont(CFont* font);
    void SetMouseHoverTextFont(CFont* font);
    // One setting: the idle sheets' font, which also paints the type label.
    void SetFreeTextFont(CFont* font);
    void SetLeftTextFont(CFont* font);
    void SetUDDelta(int slant);
    void SetPadding(int padding);
    void SetTabSheetPartition(int width);
    void SetTabSheetPartitionBottomMargin(int margin);
    void SetTabSheetPartitionTopMargin(int margin);
    void EnableLastTabUDDelta(int enable);
    void SetDockDown(int dockDown);
    void SetBottomHeight(int height);
    void SetArrowSize(RECT size);
    void ShowAddButton(int show);
    void EnableMoveTabSheet(int enable);
    int IsMoveTabSheetEnabled() const;
    void EnableOverLapped(bool enable);
    void SetOverLappedShift(int shift);
    int GetOverLappedShift() const;
    void SetOverLappedDir(int dir);
    void EnableExtendFunc(bool enable);
    void SetExtendFuncAreaSize(SIZE size);
    // Re-lays out, unlike the plain settings.
    void SetTabSheetWidth(int width);

    // Owners read and write these directly.
    std::vector<TabSheetInfo> m_SubTabSheets;
    int m_ActiveTabSheet2 { 0 };
    std::map<int, std::wstring> m_SheetCaptions;  // regular and layered types: shown for a sheet index
    int m_SubRowHeight { 0 };                     // set before the window is created

protected:
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

    // ---- Layout ----
    void Prepare();  // creation-time set-up, from WM_CREATE or subclassing
    void GetPartRect();
    void GetPartRect_Horizon();
    void GetPartRect_Vertical();
    void GetDetailRect_Horizon();
    void GetDetailRect_Vertical();
    void PlaceSubRowBar();
    int SheetWidth(int index, HDC measure);
    int SubSheetWidth(const TabSheetInfo& sheet, HDC measure) const;
    SIZE GetTextPixel(const std::wstring& text) const;
    SIZE GetTextPixel_Vertical(const std::wstring& text) const;
    void ChangeBeginTabSheet(bool forward);
    void StepBack();
    void BeginChanged();  // detail layout, 3044, repaint
    int ClientWidth() const { return m_client.right - m_client.left; }
    int ClientHeight() const { return m_client.bottom - m_client.top; }
    SIZE ImageSize(int kind) const;
    bool HasImage(int kind) const;

    // ---- Painting ----
    void DrawView(CDC* dc);
    void DrawBK(CDC* dc);
    void DrawTabSheet(CDC* dc, int index);
    void DrawTypeArea(CDC* dc);
    void DrawAddButton(CDC* dc);
    void DrawEllipsisButton(CDC* dc);
    void DrawSubTabEllipsisButton(CDC* dc);
    void DrawArrow(CDC* dc, bool first, bool vertical);
    void DrawMoveTabSheetLine(CDC* dc);
    void DrawExtendFuncArea(CDC* dc);
    int ArrowState() const;
    enum class FlatState { Focus, Active, Hover, Free };
    void DrawFlat(HDC hdc, const RECT& box, const std::wstring& caption, FlatState state);
    std::wstring ShownCaption(int index) const;
    static void BuiltInBK(void* owner, void* tab, void* dc, int left, int top, int right, int bottom);
    static void BuiltInSheet(void* owner, void* tab, void* dc, int index, int left, int top, int right, int bottom);

    // ---- Interaction ----
    bool HitSheet(int index, POINT point) const;
    int FindPointInSheet(POINT point) const;
    void CheckMoveTabSheet(POINT point);
    bool HasSubTab(int index) const;
    int TrackMenu(HMENU menu, POINT screen);
    int PickClipped(const std::vector<TabSheetInfo>& items, int clipLeft, POINT point);
    void ShowSheetMenu(POINT point);
    void ShowSubSheetMenu(POINT point);
    void ShowTypeMenu();
    void PressSheet(int index);
    void HoverAt(POINT point);
    void ClearHover();
    void SignalTypeChange();
    void adjustFocusLevel();
    void Notify(UINT code, NMHDR* record, bool viaTabCallback);
    void NotifyBeginChanged();
    LRESULT SendToParent(UINT message, WPARAM wParam) const;
    void RedrawSubRowBar(BOOL erase);
    bool IsValid(int index) const;

    int m_fixedWidth { -1 };
    bool m_vertical;
    RECT m_arrowSize {};
    MsgCallback m_msgFn { nullptr };
    void* m_msgData { nullptr };
    DrawArrowCallback m_drawArrowFn { nullptr };
    DrawSheetCallback m_drawSheetFn { nullptr };
    SelChangedCallback m_selFn { nullptr };
    void* m_selData { nullptr };
    ExtendDrawCallback m_extendFn { nullptr };
    RECT m_extendRect {};
    SIZE m_extendSize {};
    bool m_extendEnabled { false };
    CWnd* m_drawOwner { nullptr };
    DrawBKCallback m_drawBKFn { nullptr };
    CWnd* m_bkOwner { nullptr };
    int m_dockDown { 1 };
    bool m_pressed { false };
    bool m_tracking { false };
    RECT m_client {};
    RECT m_tabArea {};
    RECT m_addButton {};
    RECT m_ellipsis {};
    RECT m_subEllipsis {};
    RECT m_firstArrow {};
    RECT m_secondArrow {};
    int m_bottomHeight { 0 };
    COLORREF m_bkColor { RGB(232, 232, 236) };
    COLORREF m_activeColor { 0 };
    COLORREF m_freeColor { RGB(208, 209, 215) };
    COLORREF m_hoverColor { RGB(134, 137, 153) };
    COLORREF m_activeTextColor { RGB(255, 255, 255) };
    COLORREF m_borderColor { 0 };
    CFont* m_activeFont { nullptr };
    CFont* m_hoverFont { nullptr };
    CFont* m_freeFont { nullptr };
    UINT m_activeFormat { DT_CENTER | DT_VCENTER | DT_SINGLELINE };
    COLORREF m_hoverTextColor { 0 };
    UINT m_hoverFormat { DT_CENTER | DT_VCENTER | DT_SINGLELINE };
    COLORREF m_freeTextColor { 0 };
    COLORREF m_labelTextColor { 0 };
    COLORREF m_layerTextColor { 0 };
    UINT m_freeFormat { DT_CENTER | DT_VCENTER | DT_SINGLELINE };
    HICON m_dragCursor {};
    COLORREF m_arrowLowColor { RGB(134, 137, 153) };
    COLORREF m_arrowHighColor { RGB(28, 151, 234) };
    COLORREF m_arrowUnableColor { RGB(202, 203, 211) };
    int m_begin { 0 };
    int m_active { 0 };
    int m_hover { -1 };
    int m_hoverSub { -1 };
    bool m_arrowsShown { false };
    int m_showAdd { 0 };
    int m_lastSlant { 1 };
    COLORREF m_lineColor { RGB(0, 0, 255) };
    int m_lineStyle { PS_SOLID };
    int m_lineWidth { 3 };
    bool m_dragging { false };
    int m_dragSource { -1 };
    int m_drop { -1 };
    int m_moveEnabled { 0 };
    int m_plusThickness { 2 };
    bool m_createdByCreate { false };
    UINT m_controlId { 0 };
    int m_slant { 0 };
    int m_partition { 0 };
    int m_partitionBottomMargin { 0 };
    int m_partitionTopMargin { 0 };
    int m_padding;
    bool m_splitPartition { false };
    COLORREF m_partitionColor { 0 };
    COLORREF m_secondHalfColor { 0 };
    COLORREF m_addBackColor { 0 };
    COLORREF m_addSignColor { 0 };
    COLORREF m_splitColor { 0 };
    bool m_overlapped { false };
    int m_overlapShift { 0 };
    int m_overlapDir { 0 };
    int m_type { 0 };
    int m_typeLabelWidth { 0 };
    int m_subRow { 0 };  // current sub-row height: 0 or m_SubRowHeight
    std::vector<TabSheetInfo> m_sheets;
    std::unique_ptr<CImage> m_images[4];
    std::vector<std::wstring> m_typeNames;
    std::vector<int> m_typeNumbers;
    std::map<int, int> m_arrowPositions;  // regular type: x of a sheet's sub-sheet marker
    bool m_gdiPlusText { false };
    POINT m_pressPoint {};
    bool m_dragStarted { false };
    TabMsgCallback m_tabMsgFn;
    std::unique_ptr<CCustomScrollBar> m_subRowBar;
    COLORREF m_focusBkColor { 0 };
    COLORREF m_focusTextColor { 0 };
    int m_focusLevel { -1 };
    int m_focusSheet { -1 };
    CustomTabHost* m_host { nullptr };
    // The sheets' and the arrows' memory bitmaps, redrawn whole at every paint.
    std::unique_ptr<zrctrls::TabCanvas> m_canvases[2];
};

static_assert(offsetof(CCustomTab::NMSheetMoved, source) == sizeof(NMHDR) &&
              sizeof(CCustomTab::NMSheetMoved) == sizeof(NMHDR) + 8);
static_assert(offsetof(CCustomTab::NMSheetSelected, index) == sizeof(NMHDR) &&
              sizeof(CCustomTab::NMSheetSelected) == sizeof(NMHDR) + 16);
static_assert(offsetof(CCustomTab::NMSheetRClick, index) == sizeof(NMHDR) &&
              sizeof(CCustomTab::NMSheetRClick) == sizeof(NMHDR) + 16);
static_assert(offsetof(CCustomTab::NMAddSheet, x) == sizeof(NMHDR) && sizeof(CCustomTab::NMAddSheet) == sizeof(NMHDR) + 8);
static_assert(offsetof(CCustomTab::NMMouse, flags) == sizeof(NMHDR) && sizeof(CCustomTab::NMMouse) == sizeof(NMHDR) + 16);
static_assert(sizeof(CCustomTab::NMBeginChanged) == sizeof(NMHDR));
