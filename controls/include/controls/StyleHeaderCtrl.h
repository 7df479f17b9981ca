// The styled headers of the styled list controls: a flat background, column separators, a
// bottom line, titles drawn with DrawText or by a column's drawer, and a height that the list
// view has to respect. A styled list subclasses its list view's header with one and hands it
// a copy of the header part of its style; later changes of the style do not reach it. The
// header releases the drawers it holds when it is destroyed. UI thread only.
#pragma once

#include <vector>

#include "controls/ControlsExport.h"
#include "controls/ListItemEx.h"
#include "platform/afx/afxcmn.h"

class CStyleListCtrl;
class CStyleListCtrl2;

// Copies share the drawer pointers; the header control that takes the record owns them.
struct ZRCTRLS_API HeaderCtrlStyle {
    // The title drawer of a column; false, the drawer released, when the column is refused.
    bool SetListItemClass(UINT column, CListItemEx* drawer);
    CListItemEx* GetListItemClass(UINT column) const;

    COLORREF m_clrBackground { 0xEBEBEB };
    COLORREF m_clrSeparator { 0xE0E0E0 };
    COLORREF m_clrLine { 0xBBBBBB };
    int m_nHeight { 22 };
    std::vector<CListItemEx*> m_drawers;
};

struct ZRCTRLS_API HeaderCtrlStyle2 {
    HeaderCtrlStyle2();
    HeaderCtrlStyle2(const HeaderCtrlStyle2&) = default;
    HeaderCtrlStyle2& operator=(const HeaderCtrlStyle2&) = default;
    virtual ~HeaderCtrlStyle2() = default;

    bool SetListItemClass(UINT column, CListItemEx2* drawer);
    CListItemEx2* GetListItemClass(UINT column) const;

    int m_nHeight;  // 22 display-scaled
    COLORREF m_clrBackground { 0xEBEBEB };
    COLORREF m_clrSeparator { 0xE0E0E0 };
    COLORREF m_clrLine { 0xBBBBBB };
    std::vector<CListItemEx2*> m_drawers;
};

class ZRCTRLS_API CStyleHeaderCtrl : public CHeaderCtrl {
public:
    CStyleHeaderCtrl();
    ~CStyleHeaderCtrl() override;

    // Takes the style's colours, height and drawers and the owning list.
    void TakeStyle(const HeaderCtrlStyle& style, CStyleListCtrl* owner);
    void SetTextFont(HFONT font) { m_font = font; }
    CListItemEx* GetListItemClass(UINT column) const;
    CString GetItemText(int item) const;
    int GetHeaderHeight() const { return m_style.m_nHeight; }

    virtual void DoPaint(CDC* dc);

protected:
    afx_msg LRESULT OnHdmLayout(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

    BOOL m_bHover { FALSE };
    CStyleListCtrl* m_pList { nullptr };
    HFONT m_font;
    HeaderCtrlStyle m_style;
};

class ZRCTRLS_API CStyleHeaderCtrl2 : public CHeaderCtrl {
public:
    CStyleHeaderCtrl2();
    ~CStyleHeaderCtrl2() override;

    void TakeStyle(const HeaderCtrlStyle2& style, CStyleListCtrl2* owner);
    CListItemEx2* GetListItemClass(UINT column) const;
    CString GetItemText(int item) const;
    int GetHeaderHeight() const { return m_style.m_nHeight; }

    void DoPaint(CDC* dc);

protected:
    afx_msg LRESULT OnHdmLayout(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

    HeaderCtrlStyle2 m_style;
    CFont m_font;
    BOOL m_bHover { FALSE };
    CStyleListCtrl2* m_pList { nullptr };
};
