// The list of one hot-ranking pane: three owner-drawn columns (name, price, the category's
// value) over the styled list, no header and no scroll bars. Each row is painted into a
// memory DC; the selected row takes one of four styles ("内容窗口.报价.选中行选择") and only
// the list whose row was selected last paints it. While "系统.报价列表开启点价下单" is on,
// the price under the mouse is underlined and marked price-hot for a click to trade. A row's
// item data is the index of its entry in the shown entries.
//
// What a user does with a row (HotListActions.cpp): a click selects it and links the page's
// group to it, a click on a hot price opens a trade add-in's order window at that price, a
// double click opens the instrument's time-sharing chart, a right click opens the list's own
// menu (加入自选, 加入板块, 加入预警, 刷新). The actions reach the display through HotSortHost.
//
// Threads: the user-interface thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/StyleListCtrl.h"
#include "rankings/HotRankEntry.h"
#include "sdk/core/Handle.h"

namespace Veko::Interface {
class ContentWindowI;
}
namespace Veko::Utility {
class JsonDataUnit;
}

namespace zrfunc {

class CHotSortList;

// The list's window commands, the items of its pop-up menu.
inline constexpr UINT HotListAddToOwnStocks = 201;
inline constexpr UINT HotListAddToBlock = 202;
inline constexpr UINT HotListAddToAlerts = 203;
inline constexpr UINT HotListRefresh = 204;
// Sent to the list's parent with wParam the text "MAX" when a compact pane opens a chart.
inline constexpr UINT HotListMaximizeMsg = 30111;

// What a list's actions need of the display that owns its pane.
class HotSortHost {
public:
    virtual ~HotSortHost() = default;
    // The lists of every pane of the display, this one among them.
    virtual std::vector<CHotSortList*> HotLists() = 0;
    virtual void SetCurrentStock(const Veko::STKPTR& stock) = 0;
    // The source of the activities; empty once the content window is gone.
    virtual Veko::Utility::Handle<Veko::Interface::ContentWindowI> ActionWindow() = 0;
    // The content window's data units, obtained on first use and kept.
    virtual Veko::Utility::Handle<Veko::Utility::JsonDataUnit> ActionPersistentUnit() = 0;
    virtual Veko::Utility::Handle<Veko::Utility::JsonDataUnit> ActionTransientUnit() = 0;
    // The kind-13 request of every listed instrument.
    virtual void RefreshAllRankings() = 0;
};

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

    ~CHotSortList() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // Creates the list view alone: the list has no header to style.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    void DrawFocusBK(CDC* dc, DRAWITEMSTRUCT* item) override;
    BOOL DrawFocusItemRect(CDC* dc, DRAWITEMSTRUCT* item) override;
    COLORREF GetItemColor(UINT row, UINT column, const wchar_t* text) override;

    // The entry a row shows; null for a row outside the shown entries.
    const HotRankEntry* EntryOfRow(int row) const;
    bool IsPriceHot(int row) const;

    // ---- Actions ----
    // Makes the selected row the page's instrument and this list the selection owner.
    void SelectHotRow();
    void OpenHotRowInstrument(int row, int column);
    // Opens the trade add-in's order window for the selected row at `priceText`.
    void PointPriceOrder(const std::wstring& priceText);
    // Its order window, once the user can trade the instrument.
    void OpenPointOrder(const Veko::STKPTR& stock, const std::wstring& priceText);
    void AddRowsToOwnStocks();
    void AddRowsToBlock();
    void AddRowToAlerts();
    // The selected rows that show an entry, in row order.
    std::vector<const HotRankEntry*> SelectedEntries() const;

    HotSortHost* host { nullptr };
    // The add-in windows opened from this list: window number to add-in name.
    std::map<std::int32_t, std::wstring> addinWindows;
    std::int32_t lastAddinWindow { 0 };
    // Held while the list lives: a point order that waits for the trade login goes on only
    // while it does.
    std::shared_ptr<int> pointOrderLife { std::make_shared<int>(0) };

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
    afx_msg void OnClickRow(NMHDR* header, LRESULT* result);
    afx_msg void OnDoubleClickRow(NMHDR* header, LRESULT* result);
    afx_msg void OnRightClickRow(NMHDR* header, LRESULT* result);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    // The row's rectangle over the full client width; the last row reaches the bottom.
    CRect RowRect(const DRAWITEMSTRUCT& item) const;
    // The box of the price text at the right of its cell.
    CRect PriceBox(CDC& dc, const CRect& cell, const CString& text) const;
    bool MouseOverPrice(CDC& dc, int row, const CRect& cell, const CString& text) const;
    // Whether `point` lies on the price text of its row.
    bool PointOnPriceText(const CPoint& point);
    void ShowListMenu(const CPoint& screenPoint);
    // The memory picture a row is painted into: kept, and made anew only for a larger row.
    HDC RowMemory(HDC target, int width, int height);
    void ReleaseRowMemory();

    HDC m_rowDC {};
    HBITMAP m_rowBitmap {};
    HGDIOBJ m_rowOld {};
    SIZE m_rowSize {};
};

}  // namespace zrfunc
