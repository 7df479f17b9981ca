// CCustomTab2: the second-generation owner-drawn sheet-tab strip, a child window of the class
// "MFCCustomTabCtrl" showing a row (or column) of named sheets, one active, with optional
// slanted outlines, partition strips, an add button, scroll arrows, per-sheet expand buttons,
// drag-and-drop reordering and a caller-drawn extension area. It reports to its parent with
// synchronous WM_NOTIFY records (below) and a selection callback. Setters only store: follow
// them with a resize or ReDraw. UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"
#include "sdk/json/value.h"

namespace Gdiplus {
class Image;
}

// One sheet, kept by value in display order.
struct ZRCTRLS_API CustomTabSheet {
    std::wstring name;
    std::wstring data;  // the caller's, returned by GetTabSheetData
    int width { 0 };    // laid-out extent along the strip
    int textWidth { 0 };
    int textHeight { 0 };
    RECT rect {};  // client coordinates
    // The caller's object; "ShowExpandBtn" (true) and "ExpandBtnImg" (the address of a live
    // Gdiplus::Image with three frames side by side) are read from it.
    Json::Value value;
    RECT expandRect {};
    Gdiplus::Image* image { nullptr };  // never freed here
};

// WM_NOTIFY codes to the parent; records start with NMHDR, then 32-bit fields, points on the
// screen.
constexpr UINT CTN_SHEETMOVE = 40265;
constexpr UINT CTN_SHEETSELECTED = 40266;
constexpr UINT CTN_SHEETRBUTTONCLICK = 40267;
constexpr UINT CTN_ADDSHEET = 40268;
constexpr UINT CTN_MOUSEMOVE = 40269;
constexpr UINT CTN_BEGINCHANGED = 40270;
constexpr UINT CTN_EXBTNCLICK = 40271;

struct NMCTSHEETMOVE {
    NMHDR hdr;
    std::int32_t source;
    std::int32_t target;  // the insertion point before the move
};
struct NMCTSHEETSELECTED {
    NMHDR hdr;
    std::int32_t index;
};
struct NMCTSHEETRBUTTONCLICK {
    NMHDR hdr;
    std::int32_t index;  // -1 when no sheet is under the point
    std::int32_t x;
    std::int32_t y;
};
struct NMCTADDSHEET {
    NMHDR hdr;
    std::int32_t x;
    std::int32_t y;
};
struct NMCTMOUSEMOVE {
    NMHDR hdr;
    std::int32_t flags;
    std::int32_t x;
    std::int32_t y;
};
struct NMCTBEGINCHANGED {
    NMHDR hdr;
};
struct NMCTEXBTNCLICK {
    NMHDR hdr;
    std::int32_t x;
    std::int32_t y;
    std::int32_t index;
};
static_assert(offsetof(NMCTSHEETMOVE, source) == sizeof(NMHDR) && sizeof(NMCTSHEETMOVE) == sizeof(NMHDR) + 8);
static_assert(offsetof(NMCTSHEETSELECTED, index) == sizeof(NMHDR));
static_assert(offsetof(NMCTSHEETRBUTTONCLICK, index) == sizeof(NMHDR) &&
              sizeof(NMCTSHEETRBUTTONCLICK) == sizeof(NMHDR) + 16);
static_assert(offsetof(NMCTADDSHEET, x) == sizeof(NMHDR) && sizeof(NMCTADDSHEET) == sizeof(NMHDR) + 8);
static_assert(offsetof(NMCTMOUSEMOVE, flags) == sizeof(NMHDR) && sizeof(NMCTMOUSEMOVE) == sizeof(NMHDR) + 16);
static_assert(sizeof(NMCTBEGINCHANGED) == sizeof(NMHDR));
static_assert(offsetof(NMCTEXBTNCLICK, x) == sizeof(NMHDR) && sizeof(NMCTEXBTNCLICK) == sizeof(NMHDR) + 16);

class CCustomTab2;

using CustomTabDrawBKFun = void (*)(CWnd* owner, CCustomTab2* tab, HDC dc, int left, int top, int right, int bottom);
using CustomTabDrawSheetFun = void (*)(CWnd* owner, CCustomTab2* tab, HDC dc, int index, int left, int top, int right,
                                       int bottom);
using CustomTabSelChangedFun = void (*)(void* context, int index);
// state: 0 at the first sheet, 1 when more sheets follow, 2 at the end.
using CustomTabDrawArrowFun = void (*)(HDC dc, RECT& arrowSize, bool vertical, int* state);
using CustomTabExtendDrawFun = void (*)(CWnd* owner, HDC dc, RECT area);

class ZRCTRLS_API CCustomTab2 : public CWnd {
public:
    explicit CCustomTab2(bool vertical = false);
    ~CCustomTab2() override;

    // Registers "MFCCustomTabCtrl" for this library unless it exists.
    static BOOL RegisterWindowClass();

    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    using CWnd::CreateEx;
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr) override;
    virtual BOOL Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- Sheets (invalid indices do nothing) ----
    void AddTabSheet(const std::wstring& name, const std::wstring& data, const Json::Value& value);
    void InsertTabSheet(int index, const std::wstring& name, const std::wstring& data, const Json::Value& value);
    void DelTab(int index);
    void ClearTab();
    int GetTabSheetName(int index, std::wstring& name) const;
    int GetTabSheetData(int index, std::wstring& data) const;
    int SetTabSheetName(int index, const std::wstring& name);
    // The new index of the moved sheet, or -1 when nothing moved.
    int MoveTabSheet(int from, int to);
    int GetTabSheetCount() const;
    int GetActiveTabSheet() const;
    int GetHoverTabSheet() const;
    int GetHoverIndex() const;
    int GetBeginTab() const;
    // Not range-checked: the index is stored and sent as given.
    void SetActiveTabSheet(int index);
    void SetHoverTabSheet(int index);
    void ReDraw(BOOL erase = TRUE);
    void ReDrawSheet(int index, BOOL erase = TRUE);
    bool GetItemRect(int index, RECT& rect) const;
    RECT GetTabSheetRect(int index) const;  // on the screen; all -1 for an invalid index
    int GetTotalWidth();
    int GetWidthFromTab(int tab, bool withArrows);
    void SetTabSheetWidth(int width);

    // ---- Looks (stored only) ----
    void SetBKColor(COLORREF color);
    void SetFreeColor(COLORREF color);
    void SetActiveColor(COLORREF color);
    void SetMouseHoverColor(COLORREF color);
    void SetFreeTextColor(COLORREF color);
    void SetActiveTextColor(COLORREF color);
    void SetMouseHoverTextColor(COLORREF color);
    void SetPartitionColor(COLORREF color);
    void SetArrowHighColor(COLORREF color);
    void SetArrowLowColor(COLORREF color);
    void SetArrowUnableColor(COLORREF color);
    void SetAddButtonClr(COLORREF background, COLORREF sign);
    void SetFreeTextFont(const LOGFONTW& font);
    void SetActiveTextFont(const LOGFONTW& font);
    void SetMouseHoverTextFont(const LOGFONTW& font);
    void SetPadding(int padding);
    void SetUDDelta(int slant);
    void EnableLastTabUDDelta(int enable);
    void SetTabSheetPartition(int width);
    void SetBottomHeight(int height);
    void SetDockDown(int dockDown);
    void SetArrowSize(const RECT& size);
    void EnableOverLapped(BOOL enable);
    void SetOverLappedDir(int dir);
    void SetOverLappedShift(int shift);
    int GetOverLappedShift() const;
    void ShowAddButton(int show);
    void EnableMoveTabSheet(int enable);
    int IsMoveTabSheetEnabled() const;
    void EnableExtendFunc(bool enable);
    void SetExtendFuncAreaSize(SIZE size);

    // ---- Hooks ----
    void SetDrawBKCallbackFun(CWnd* owner, CustomTabDrawBKFun fun);
    void SetDrawTabSheetCallbackFun(CWnd* owner, CustomTabDrawSheetFun fun);
    void SetCustomTabSelChangedCallbackFun(void* context, CustomTabSelChangedFun fun);
    void SetDrawArrowCallbackFun(CustomTabDrawArrowFun fun);
    void SetExtendFuncDrawCallBack(CustomTabExtendDrawFun fun);

    // The default painters, for custom callbacks too.
    void DrawBK(HDC dc, int left, int top, int right, int bottom);
    void DrawTabSheet(HDC dc, int index, int left, int top, int right, int bottom);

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

    // A memory DC with a client-sized bitmap, kept between paints.
    struct Canvas {
        HDC dc;
        HBITMAP bitmap;
        HGDIOBJ old;
        SIZE size;
    };

    struct Outline {
        POINT corner[4];
        POINT strip[4];  // the partition strip after the sheet
        bool hasStrip;
    };

    void Prepare();  // the OnCreate work after default processing
    void Relayout();  // client rect, part step, detail step
    void LayoutParts();
    void LayoutPartsHorizontal();
    void LayoutPartsVertical();
    void LayoutDetail();
    void ChangeBeginTabSheet(int forward);
    void CheckMoveTabSheet(POINT point);
    int HitSheet(POINT point, bool lastWins) const;
    int HoverSheet(POINT point) const;
    int ExpandHit(POINT point) const;
    bool InAddButton(POINT point) const;
    bool ShowsExpand(const CustomTabSheet& sheet) const;
    bool IsValid(int index) const;
    Outline SheetOutline(int index) const;
    Outline HitOutline(int index) const;
    POINT Map(int along, int across) const;
    SIZE MeasureName(HDC dc, const std::wstring& text) const;
    int SheetWidth(const CustomTabSheet& sheet) const;
    void DrawView(HDC dc);
    void PrepareCanvas(Canvas& canvas, HDC like);
    static void FreeCanvas(Canvas& canvas);
    void DrawArrows(HDC dc);
    void DrawAddButton(HDC dc);
    void DrawDragMarker(HDC dc);
    LRESULT Notify(UINT code, void* record, std::size_t size);
    void NotifyBeginChanged();
    CustomTabSheet MakeSheet(const std::wstring& name, const std::wstring& data, const Json::Value& value) const;

    static void DefaultDrawBK(CWnd* owner, CCustomTab2* tab, HDC dc, int left, int top, int right, int bottom);
    static void DefaultDrawSheet(CWnd* owner, CCustomTab2* tab, HDC dc, int index, int left, int top, int right,
                                 int bottom);

    bool m_vertical;
    std::vector<CustomTabSheet> m_sheets;
    int m_active { 0 };
    int m_hover { -1 };
    int m_begin { 0 };
    RECT m_client {};
    RECT m_sheetArea {};
    RECT m_prevArrow {};
    RECT m_nextArrow {};
    RECT m_arrowArea {};
    RECT m_addButton {};
    RECT m_extendRect {};
    SIZE m_glyph {};
    bool m_arrowsShown { false };
    bool m_createdByCreate { false };
    bool m_pressed { false };
    bool m_dragging { false };
    int m_dragSource { -1 };
    int m_dragTarget { -1 };
    bool m_tracking { false };
    COLORREF m_bkColor;
    COLORREF m_freeColor;
    COLORREF m_activeColor;
    COLORREF m_hoverColor;
    COLORREF m_freeTextColor;
    COLORREF m_activeTextColor;
    COLORREF m_hoverTextColor;
    COLORREF m_partitionColor;
    COLORREF m_arrowHighColor;
    COLORREF m_arrowLowColor;
    COLORREF m_arrowUnableColor;
    COLORREF m_addBackColor;
    COLORREF m_addSignColor;
    LOGFONTW m_freeFont;
    LOGFONTW m_activeFont;
    LOGFONTW m_hoverFont;
    UINT m_freeFormat;
    UINT m_activeFormat;
    UINT m_hoverFormat;
    int m_padding { 10 };
    int m_slant { 0 };
    int m_lastSlant { 1 };
    int m_partition { 0 };
    int m_bottomHeight { 0 };
    int m_dockDown { 1 };
    int m_fixedWidth { -1 };
    RECT m_arrowSize {};
    BOOL m_overlapped { FALSE };
    int m_overlapDir { 0 };
    int m_overlapShift { 0 };
    int m_showAdd { 0 };
    int m_moveEnabled { 0 };
    int m_markerStyle { PS_SOLID };
    int m_markerWidth { 3 };
    int m_signThickness { 2 };
    bool m_extendEnabled { false };
    SIZE m_extendSize {};
    bool m_prevArrowHover { false };
    bool m_prevArrowDisabled { false };
    bool m_nextArrowHover { false };
    bool m_nextArrowDisabled { false };
    CWnd* m_bkOwner { nullptr };
    CustomTabDrawBKFun m_bkFun { nullptr };
    CWnd* m_sheetOwner { nullptr };
    CustomTabDrawSheetFun m_sheetFun { nullptr };
    void* m_selContext { nullptr };
    CustomTabSelChangedFun m_selFun { nullptr };
    CustomTabDrawArrowFun m_drawArrowFun { nullptr };
    CustomTabExtendDrawFun m_extendDrawFun { nullptr };
    Canvas m_sheetCanvas {};  // sheets
    Canvas m_arrowCanvas {};  // arrows
    HFONT m_paintFonts[3] {};  // normal, hover, active while a paint runs
};
