// The styled list controls: owner-drawn report lists over the standard list view, which keeps
// the items, columns, selection and scrolling while these paint each row from a style record,
// hand chosen columns to cell drawers (drawing and mouse), colour texts through per-column
// functions and replace the header with a styled one. Callers create the control with the
// owner-draw-fixed report style and set the style's fields before creating or subclassing it;
// later changes of the style do not reach the header. UI thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/ListItemEx.h"
#include "controls/StyleHeaderCtrl.h"
#include "platform/afx/afxcmn.h"

// A column's text colour for a row.
using ListTextColorFunc = COLORREF (*)(void* list, int row, int column, const wchar_t* text);

// The drawers registered with a style record and its copies: each is released once, when the
// last record that shares them goes.
template <class Drawer>
class SharedListDrawers {
public:
    void Hold(Drawer* drawer)
    {
        if (drawer && !m_bag->Holds(drawer)) m_bag->drawers.push_back(drawer);
    }

private:
    struct Bag {
        Bag() = default;
        Bag(const Bag&) = delete;
        Bag& operator=(const Bag&) = delete;
        ~Bag()
        {
            for (Drawer* d : drawers) d->Release();
        }
        bool Holds(Drawer* drawer) const
        {
            for (Drawer* d : drawers)
                if (d == drawer) return true;
            return false;
        }
        std::vector<Drawer*> drawers;
    };
    std::shared_ptr<Bag> m_bag { std::make_shared<Bag>() };
};

struct ZRCTRLS_API VekoListStyle {
    VekoListStyle();

    // The column's cell drawer, which the style then owns; false, the drawer released, when
    // the column is refused.
    bool SetListItemClass(UINT column, CListItemEx* drawer);
    CListItemEx* GetListItemClass(UINT column) const;
    bool SetItemTextColor(UINT column, ListTextColorFunc func);
    ListTextColorFunc GetItemTextColor(UINT column) const;
    // The cell with its column's drawer or the default one; the row goes in as both row and
    // column, as the drawers of this generation expect.
    void DrawListItem(CDC* dc, CRect* rect, UINT row, UINT column, const wchar_t* text);

    COLORREF m_clrBorder { 230 };
    COLORREF m_clrAltRow { 0xEEEEEE };
    COLORREF m_clrRow { 0xFFFFFF };
    COLORREF m_clrGrid { 0xF3F3F3 };
    COLORREF m_clrSelect;
    COLORREF m_clrSelectText;
    int m_bGrid { 1 };
    int m_nRowHeight { 25 };
    UINT m_uFormat { 36 };
    HeaderCtrlStyle m_headerStyle;
    CListItemEx m_defaultDrawer;
    std::vector<CListItemEx*> m_drawers = std::vector<CListItemEx*>(20);
    std::vector<ListTextColorFunc> m_colorFuncs = std::vector<ListTextColorFunc>(20);

private:
    SharedListDrawers<CListItemEx> m_owned;
};

struct ZRCTRLS_API VekoListStyle2 {
    VekoListStyle2();
    VekoListStyle2(const VekoListStyle2&) = delete;
    VekoListStyle2& operator=(const VekoListStyle2&) = delete;
    virtual ~VekoListStyle2() = default;

    bool SetListItemClass(UINT column, CListItemEx2* drawer);
    CListItemEx2* GetListItemClass(UINT column) const;
    bool SetItemTextColor(UINT column, ListTextColorFunc func);
    ListTextColorFunc GetItemTextColor(UINT column) const;
    // DrawText format of a column that the default drawer draws.
    void SetColumnStyle(int column, int format) { m_columnFormats[column] = format; }
    void DrawListItem(CDC* dc, CRect* rect, UINT row, UINT column, const wchar_t* text);

    CFont m_font;
    int m_nRowHeight;  // 25 display-scaled
    UINT m_uFormat { 36 };
    HeaderCtrlStyle2 m_headerStyle;
    COLORREF m_clrGrid { 0xF3F3F3 };
    COLORREF m_clrAltRow { 0xEEEEEE };
    COLORREF m_clrRow { 0xFFFFFF };
    COLORREF m_clrSelect;
    COLORREF m_clrSelectText;
    COLORREF m_clrBorder { 230 };
    int m_bGrid { 1 };
    int m_bFocusRect { 1 };
    COLORREF m_clrSpecialRow { 0xFFF7F0 };
    CListItemEx2 m_defaultDrawer;
    std::vector<CListItemEx2*> m_drawers = std::vector<CListItemEx2*>(20);
    std::vector<ListTextColorFunc> m_colorFuncs = std::vector<ListTextColorFunc>(20);
    std::map<int, int> m_columnFormats;

private:
    SharedListDrawers<CListItemEx2> m_owned;
};

class ZRCTRLS_API CStyleListCtrl : public CListCtrl {
public:
    CStyleListCtrl();
    ~CStyleListCtrl() override;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual void DrawFocusBK(CDC* dc, DRAWITEMSTRUCT* item);
    virtual BOOL DrawFocusItemRect(CDC* dc, DRAWITEMSTRUCT* item);
    virtual void DrawItemGrid(CDC* dc, RECT& rect);
    virtual void DrawRowBK(CDC* dc, DRAWITEMSTRUCT* item);
    virtual COLORREF GetItemColor(UINT row, UINT column, const wchar_t* text);
    // Scrolls the row to the top and selects it.
    virtual void SetScroll(int row);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measure);
    // Styles the header of a list that was subclassed rather than created.
    void InitHeaderCtrl();
    CListItemEx* GetListItem(UINT row, UINT column) const;
    void ShowHighlightAlways(bool on) { m_bShowHighlightAlways = on; }
    void SetTextFont(HFONT font);

    VekoListStyle m_style;
    CStyleHeaderCtrl m_header;

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()

    HPEN m_gridPen;
    HFONT m_font;
    int m_bTracking { 0 };
    int m_hoverRow { -1 };
    int m_hoverColumn { 1 };
    bool m_bShowHighlightAlways { false };
};

class ZRCTRLS_API CStyleListCtrl2 : public CListCtrl {
public:
    static constexpr UINT_PTR RedrawTimer = 1;

    CStyleListCtrl2();
    ~CStyleListCtrl2() override;

    virtual void SetScroll(int row);
    virtual void DrawItemGrid(CDC* dc, RECT& rect);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measure);
    virtual void DrawRowBK(CDC* dc, DRAWITEMSTRUCT* item);
    virtual void DrawFocusBK(CDC* dc, DRAWITEMSTRUCT* item);
    virtual BOOL DrawFocusItemRect(CDC* dc, DRAWITEMSTRUCT* item);
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual COLORREF GetItemColor(UINT row, UINT column, const wchar_t* text);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void InitHeaderCtrl();
    CListItemEx2* GetListItem(UINT row, UINT column) const;
    void SetSpecialRow(const std::set<int>& rows) { m_specialRows = rows; }
    // The special-row mark at the cell's right edge.
    void DrawBar(CDC* dc, const CRect& rect);

    VekoListStyle2 m_style;
    CStyleHeaderCtrl2 m_header;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

    bool HasSmallImages() const;
    void ApplyFontAndHeader();

    int m_bTracking { 0 };
    HPEN m_gridPen;
    int m_hoverRow { -1 };
    int m_hoverColumn { 1 };
    std::set<int> m_specialRows;
};
