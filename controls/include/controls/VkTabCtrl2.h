// CVkTabCtrl2: the flat tab row of the second-generation trade windows. Each tab shows a caption
// and an optional info text in the trade window's theme colours, with coloured gaps between
// tabs; a tab added as not selectable acts as a button. A click tells the dialog with WM_NOTIFY
// (TCN_SELCHANGE or TCN_SELCHANGING; idFrom -1 for a selectable tab, else the tab's index).
// Message 40308 (wParam the index, lParam the text) sets a tab's info. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "controls/EArray.h"
#include "platform/afx/afxwin.h"

class CDialog;
struct tab_item_s2;

class ZRCTRLS_API CVkTabCtrl2 : public CWnd {
public:
    static constexpr UINT SetInfoMessage = 40308;

    // Widths and the margin are scaled to the screen horizontally, the height vertically; the
    // theme's colours are read here.
    CVkTabCtrl2(int itemWidth, int rightAligned, int margin, int tabHeight);
    ~CVkTabCtrl2() override;

    using CWnd::Create;
    BOOL Create(int id, CDialog* parent);
    // Replaces the control's font.
    void SetTabFont(LOGFONTW font);
    void SetTabColor(COLORREF normal, COLORREF hover, COLORREF selected, COLORREF separator);
    void SetTextColor(COLORREF normal, COLORREF hot, COLORREF active);
    void SetBkColor(COLORREF color) { m_clrBack = color; }

    int Add(const wchar_t* text, bool selectable);
    // A bad index is ignored.
    void SetText(int index, const wchar_t* text);
    void SetInfo(int index, const wchar_t* info);
    void Delete(int index);
    void RemoveAll();
    int Count() const { return m_items.GetSize(); }
    // Null, respectively 0, for a bad index.
    const wchar_t* GetTabText(int index) const;
    const wchar_t* GetTabInfo(int index) const;
    int GetTabTextWidth(int index) const;
    int GetTabInfoWidth(int index) const;

    // 0 for a bad index.
    int GetItemWidth(int index);
    // 0, nothing written, for a bad index.
    int GetItemRect(int index, RECT* rect);
    // The margin-wide gap after the tab toward the far end; 0 for the far tab and bad indexes.
    int GetItemGapRect(int index, RECT* rect);
    int ItemAtPosI(int x, int y, int* distance);
    int GetProperWidth();
    using CWnd::GetClientRect;
    void GetClientRect(CRect& rect) const;

    void TabIndex(int index, int quiet);
    int TabIndex() const { return m_nCurrent; }
    void HotIndex(int index);
    int HotIndex() const { return m_nHot; }
    void StartMargin(int margin) { m_nMargin = margin; }
    int StartMargin() const { return m_nMargin; }
    void SetTabHeight(int height) { m_nTabHeight = height; }
    void SetTabPositionTop(int top) { m_nTabsOnTop = top; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCreateFont();
    void OnPaint();
    void OnSize(int cx, int cy);
    void OnMouseMove(POINT point);
    void OnMouseLeave();
    void DrawTabs(HDC dc, RECT item);
    void DrawTab(HDC dc, int index, bool topStyle);
    void DrawItemText(HDC dc, int index, RECT rect);
    void FillSolid(HDC dc, const RECT& rect, COLORREF color);
    void InvalidateTab(int index);
    int MeasureText(const wchar_t* text);

    EArray<tab_item_s2> m_items;
    RECT m_rcPage {};
    HFONT m_hFont {};
    CDialog* m_pDialog { nullptr };
    int m_nWidth { 0 };
    int m_nHeight { 0 };
    int m_nHot { -1 };
    int m_nCurrent { 0 };
    int m_nTabHeight;
    int m_nControlId { 0 };
    int m_nMargin;
    int m_nItemWidth;
    COLORREF m_clrBack { 0 };
    COLORREF m_clrText;
    COLORREF m_clrHotText;
    COLORREF m_clrActiveText;
    COLORREF m_clrHoverTab { 0 };
    COLORREF m_clrNormalTab { 0 };
    COLORREF m_clrSelectedTab { 0 };
    COLORREF m_clrFrame { 0xBBBBBB };
    COLORREF m_clrSeparator { 0 };
    bool m_bRepaintTabsOnly { false };
    bool m_bTracking { false };
    int m_nTabsOnTop { 1 };
    int m_nRightAligned;
};
