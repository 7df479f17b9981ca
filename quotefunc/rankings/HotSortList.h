// The list of one hot-ranking pane: three owner-drawn columns (name, price, the category's
// value) over the styled list, no header and no scroll bars. Each row is painted into a
// memory DC; the selected row takes one of four styles ("内容窗口.报价.选中行选择") and only
// the list whose row was selected last paints it. While "系统.报价列表开启点价下单" is on,
// the price under the mouse is underlined and marked price-hot for a click to trade. A row's
// item data is the index of its entry in the shown entries.
//
// Threads: the user-interface thread only.
#pragma once

#include <map>
#include <vector>

#include "controls/StyleListCtrl.h"
#include "rankings/HotRankEntry.h"

namespace zrfunc {

// The painter of the price column; it leaves every button event to the list.
class CListHotItem : public CListItemEx {
public:
    explicit CListHotItem(CListCtrl* list) : CListItemEx(list) {}

    int OnLButtonDown(int row, int column, const CPoint& point) override;
    int OnLButtonUp(int row, int column, const CPoint& point) override;
    void Release() override { delete this; }
};

class CHotSortList : public CStyleListCtrl {
public:
    // How long the mouse rests over a price before the hover message, in milliseconds.
    static constexpr DWORD HoverTime = 1000;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // Creates the list view alone: the list has no header to style.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    void DrawFocusBK(CDC* dc, DRAWITEMSTRUCT* item) override;
    BOOL DrawFocusItemRect(CDC* dc, DRAWITEMSTRUCT* item) override;
    COLORREF GetItemColor(UINT row, UINT column, const wchar_t* text) override;

    // The entry a row shows; null for a row outside the shown entries.
    const HotRankEntry* EntryOfRow(int row) const;
    bool IsPriceHot(int row) const;

    std::vector<HotRankEntry> shownEntries;
    std::vector<HotRankEntry> fullEntries;
    std::map<int, bool> priceHotRows;
    bool compact { false };
    bool selectionOwner { false };
    bool trackingArmed { false };

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseHover(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    // The row's rectangle over the full client width; the last row reaches the bottom.
    CRect RowRect(const DRAWITEMSTRUCT& item) const;
    // The box of the price text at the right of its cell.
    CRect PriceBox(CDC& dc, const CRect& cell, const CString& text) const;
    bool MouseOverPrice(CDC& dc, int row, const CRect& cell, const CString& text) const;
};

}  // namespace zrfunc
