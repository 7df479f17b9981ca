// CCustomTreeCtrl2: an owner-painted tree view of the class "MFCCustomTreeCtrl", used as a
// subclassed dialog control. The native tree keeps the items, expansion, selection and
// scrolling; this class paints every visible item in the second-generation look from the
// theme, handles left presses itself so that only its own hit areas select or expand, and on
// request replaces the native vertical bar by a thin CCustomScrollBar2 (id 1001). Two looks:
// the list style (default), flat group and entry lines, and the normal style, a three-level
// tree with plus and minus buttons and connector lines. UI thread only.
#pragma once

#include <map>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

namespace Gdiplus {
class Bitmap;
}
class CCustomScrollBar2;

class ZRCTRLS_API CCustomTreeCtrl2 : public CTreeCtrl {
    DECLARE_DYNAMIC(CCustomTreeCtrl2)
public:
    static constexpr UINT ScrollBarId = 1001;

    CCustomTreeCtrl2();
    ~CCustomTreeCtrl2() override;

    static BOOL RegisterWindowClass();

    // Loads colours, fonts, pens and images from the theme; again after a theme change.
    void OnThemeChanged();
    // Set before the control is subclassed: the theme load picks the root font by them.
    void SetNormalStyle(int normal) { m_bNormalStyle = normal; }
    // 0 roots are group lines; 1 every item an entry with its line; 2 an entry with a marker.
    void SetAllLeaf(int mode) { m_nAllLeaf = mode; }
    void SetItemImage(HTREEITEM item, const wchar_t* group, const wchar_t* name);
    void UseCustomScrollBar();
    CCustomScrollBar2* GetCustomScrollBar() const { return m_pScrollBar; }

    int GetItemLevel(HTREEITEM item) const;
    HTREEITEM HitTest2(CPoint point);
    HTREEITEM HitTest_NormalStyle(CPoint point, int& onText);
    void PaintToMemDC(CDC& dc);
    void DrawItem_NormalStyle(CDC& dc, HTREEITEM item);

    void UpdateExpandedItemLst();
    void UpdateScrollPos();
    void ScrollBarPosChanged(void* bar, int vertical, int position);
    static void CustomScrollBarCallback(CWnd* owner, CCustomScrollBar2* bar, int vertical, int position);
    const std::vector<HTREEITEM>& GetVisibleItems() const { return m_visibleItems; }

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTvnItemexpanded(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    int S(double n) const;  // n times the scale, rounded
    int LevelColumn(int level) const;
    int HighlightStart(HTREEITEM item, int level);
    bool GetVerLinePos(HTREEITEM item, int column, const CRect& row, int& top, int& bottom);
    CRect GetHighlightRect(HTREEITEM item, const CRect& row);
    void DrawItem_ListStyle(CDC& dc, HTREEITEM item);
    void DrawImageFitted(CDC& dc, Gdiplus::Bitmap* image, int centreOrLeft, bool centred, const CRect& row,
                         const CRect& text, int* right);
    void AfterExpansion();
    void FreeLook();

    RECT m_rcClient {};
    CFont m_fontLeaf;
    CFont m_fontRoot;
    HPEN m_penLine;
    HPEN m_penSelLine;
    COLORREF m_clrSelMarker { 0 };
    int m_nAllLeaf { 0 };
    int m_bNormalStyle { 0 };
    Gdiplus::Bitmap* m_pPlus { nullptr };
    Gdiplus::Bitmap* m_pMinus { nullptr };
    COLORREF m_clrRootText { 0 };
    COLORREF m_clrLeafText { 0 };
    COLORREF m_clrRootSelText { 0 };
    COLORREF m_clrLeafSelText { 0 };
    double m_dScale { 1.0 };
    HBRUSH m_brBack;
    HBRUSH m_brBorder;
    HBRUSH m_brSelBack;
    std::vector<HTREEITEM> m_visibleItems;
    CCustomScrollBar2* m_pScrollBar { nullptr };
    std::map<HTREEITEM, Gdiplus::Bitmap*> m_itemImages;
};
