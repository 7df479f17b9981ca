// CVkTabCtrl: the skinned tab row of the trade panels. A child of a dialog that shows captions
// on the theme store's three-part tab pictures (top or bottom style) and tells the dialog about
// a click with WM_NOTIFY: TCN_SELCHANGE for another tab, TCN_SELCHANGING for the current one.
// UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "controls/EArray.h"
#include "platform/afx/afxwin.h"

class CDialog;
class CFont;

// One tab: its caption (at most 31 characters) and its width, 0 until measured.
struct tab_string {
    wchar_t text[32];
    int width;
};

template <>
inline constexpr int EArrayFirstStep<tab_string> = 8;

class ZRCTRLS_API CVkTabCtrl : public CWnd {
public:
    // itemWidth 0 measures the tabs; margin is the start margin and the gap between tabs.
    CVkTabCtrl(int itemWidth, int rightAligned, int margin, int tabHeight);
    ~CVkTabCtrl() override;

    using CWnd::Create;
    // A visible child named "VkTabCtrl" with an empty rectangle; `parent` gets the notifications.
    BOOL Create(int id, CDialog* parent);
    // Takes the font out of the caller's object, which is left empty; the control keeps it.
    void SetTabFont(CFont* font);

    int Add(const wchar_t* caption);
    void SetString(int index, const wchar_t* caption);
    // Null for a bad index.
    const wchar_t* GetString(int index) const;
    void Delete(int index);
    void RemoveAll();
    int Count() const { return m_items.GetSize(); }

    // 0 for a bad index.
    int GetItemWidth(int index);
    // 0, nothing written, for a bad index.
    int GetItemRect(int index, RECT* rect);
    // The tab under the point, or -1; *distance (when asked) is the tab's right edge minus x.
    int ItemAtPosI(int x, int y, int* distance);
    int GetProperWidth();
    // The page beside the tab row, inside its frame.
    using CWnd::GetClientRect;
    void GetClientRect(CRect& rect) const;

    // Selects the tab and tells the dialog unless quiet.
    void TabIndex(int index, int quiet);
    int TabIndex() const { return m_nCurrent; }
    void HotIndex(int index);
    int HotIndex() const { return m_nHot; }
    void StartMargin(int margin) { m_nMargin = margin; }
    int StartMargin() const { return m_nMargin; }
    void SetTabHeight(int height) { m_nTabHeight = height; }
    // 1 top style, 0 bottom style.
    void SetTabPositionTop(int top) { m_nTabsOnTop = top; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    void OnSize(int cx, int cy);
    void OnMouseMove(POINT point);
    void OnMouseLeave();
    void DrawTabs(HDC dc, const RECT& item);
    void DrawTopStyle(HDC dc, const RECT& item);
    void DrawBottomStyle(HDC dc, const RECT& item);
    void DrawPage(HDC dc, const RECT& item, COLORREF fill, int top);
    void DrawTabsInOrder(HDC dc, const RECT& item, bool topStyle);
    void DrawOneTab(HDC dc, int index, bool topStyle);
    void InvalidateTab(int index);
    int MeasureCharWidth();

    int m_nWidth { 0 };
    int m_nHeight { 0 };
    int m_nTabHeight;
    int m_nControlId { 0 };
    CDialog* m_pDialog { nullptr };
    bool m_bTracking { false };
    int m_nHot { -1 };
    int m_nCurrent { 0 };
    int m_nItemWidth;
    int m_nMargin;
    int m_nRightAligned;
    EArray<tab_string> m_items;
    COLORREF m_clrFrame { 0xBBBBBB };
    RECT m_rcPage {};
    int m_nTabsOnTop { 1 };
    bool m_bRepaintTabsOnly { false };
    HFONT m_hFont {};
    int m_nMeasured { 0 };  // width of "试" + 30, once measured
};
