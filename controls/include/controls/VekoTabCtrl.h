// CVekoTabCtrl: the tab strip of the Veko controls. Skinned tabs from the theme store's tab
// set, all as wide as the widest (the default) or each fitted to its text; when they do not
// fit, two spin buttons at the right scroll the row. A click on another tab selects it and
// sends the parent WM_NOTIFY TCN_SELCHANGE. UI thread only.
#pragma once

#include <vector>

#include "controls/VekoControl.h"
#include "platform/commctrl.h"

struct tagVekoTabItem {
    HICON hIcon;  // nothing here fills it
    wchar_t szText[32];
    DWORD dwData;
    RECT rcItem;  // client coordinates
    int nWidth;
};

class ZRCTRLS_API CVekoTabCtrl : public CVekoControl {
    DECLARE_DYNAMIC(CVekoTabCtrl)
public:
    static constexpr int HoverSpinLeft = -100;
    static constexpr int HoverSpinRight = -200;

    CVekoTabCtrl();
    ~CVekoTabCtrl() override;

    long InsertItem(int index, const wchar_t* text);
    // The standard forms are not offered; they add nothing.
    long InsertItem(int index, TCITEMW* item);
    long InsertItem(int index, const wchar_t* text, int image);
    long InsertItem(UINT mask, int index, const wchar_t* text, int image, LPARAM param);
    int SetItemText(int index, const wchar_t* text);
    int SetItemData(int index, DWORD data);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_vecItems.size()); }
    int GetCurSel() const;
    int SetCurSel(int index);
    void SetItemAequilate(bool equal);
    void SetLeftSpace(int space) { m_nLeftSpace = space; }
    void SetItemSpace(int space) { m_nItemSpace = space; }
    void SetBorderColor(COLORREF color, bool redraw);

    virtual void DrawItem(CDC* dc, int index);
    virtual void DrawSpin(CDC* dc);
    virtual void CalcHoverItem();
    virtual void CalcItemWidth(tagVekoTabItem* item);

    void DrawFG(CDC* dc, RECT* r) override;
    void CalcLayout() override;

protected:
    int HitTest(TCHITTESTINFO* info);
    void Recompose();
    void NotifySelChange();
    bool IsVisible(int index) const { return index >= m_nFirstItem && index < GetItemCount(); }
    int FirstToShow(int selection) const;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

public:
    DWORD m_dwTabFlags { 0 };  // bit 0: fitted widths
    std::vector<tagVekoTabItem> m_vecItems;
    int m_nCurSel { -1 };
    int m_nHoverItem { -1 };
    int m_nLeftSpace { 0 };
    int m_nItemHeight;
    HFONT m_hTabFont;
    int m_nEqualWidth { 0 };
    int m_nCapWidthL;
    int m_nCapWidthR;
    int m_nItemSpace { 0 };
    int m_nSpinWidth;
    int m_nTextMargin { 10 };
    int m_nFirstItem { 0 };
    RECT m_rcSpinL {};
    RECT m_rcSpinR {};
    RECT m_rcItems {};
    bool m_bOverflow { false };
    bool m_bBorder { false };
    COLORREF m_clrBorder;
};
