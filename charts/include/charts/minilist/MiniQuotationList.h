// The compact quote list of the combined content window's left column: a selector strip, a
// column header and a fixed pool of rows sized to the height, showing a window of the
// instruments of one source ("ALL_Market" or a block). Everything is drawn into one off-screen
// bitmap; a price change redraws and copies a single row. Owned by its wrapper, which gives it
// the window, the DC and the scroll bar. User-interface thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "charts/minilist/QLRow.h"
#include "charts/minilist/QLSelector.h"

// The ordering of the list's instrument set: market id, then code ignoring case.
// "ST_CODE" 0, "ST_NOWPRICE" 1, "ST_RISEFALLRATE" 2, anything else 3 (no sort).
int SortKeyToColumn(const std::wstring& key);

struct QLStockLess {
    bool operator()(const Veko::STKPTR& a, const Veko::STKPTR& b) const;
};

class CMiniQuotationList : public CBaseUI {
public:
    CMiniQuotationList(QLHost* host, CBaseUI* wrap);
    ~CMiniQuotationList() override;

    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int SendMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetPos(int x, int y, int width, int height) override;

    virtual bool PaintAll();
    virtual void OnClickAt(POINT point, bool& handled);
    virtual void OnDblClickAt(POINT point, bool& handled);
    virtual void OnHoverAt(POINT point, bool& handled);

    void Layout(int x, int y, int width, int height, bool force);
    void SetSource(const std::wstring& sourceId);
    int SetSourceIfChanged(const std::wstring& sourceId);
    void ReloadCustomList();
    void OnSelectorChoice(int menuId);
    void LoadFuturesMarkets();
    // Fills every row; false when an instrument has no item record (its row still shows it).
    bool FillRows();
    void SetFirstVisible(int index);
    int FindStock(const Veko::STKPTR& stock) const;
    int FindRow(const Veko::STKPTR& stock) const;
    void ScrollToStock(const Veko::STKPTR& stock);
    void SelectStock(const Veko::STKPTR& stock);
    void SelectNext();
    void SelectPrevious();
    Veko::STKPTR GetSelectedStock() const;
    int GetSelectedRowIndex() const;
    void RepaintRow(QLRow* row);
    void RepaintStockRow(const Veko::STKPTR& stock);
    void ExpireFlashes();
    void MeasureMarker();
    // Toggles the direction and orders by the names' ANSI (GBK) bytes; unnamed ones last.
    void SortByName();
    // Orders by the last price (column 1) or the change rate (column 2); other columns only
    // take the direction. Instruments without a value stay last both ways.
    void Sort(int ascending);

    const std::vector<QLRow*>& Rows() const { return m_rows; }
    const std::vector<Veko::STKPTR>& Stocks() const { return m_stocks; }
    const std::wstring& SourceId() const { return m_sourceId; }
    HDC MemDC() const { return m_memDC; }

    CQLSelector m_selector;
    CQLTitle m_title;
    HDC m_memDC {};
    HBITMAP m_memBitmap {};
    std::int32_t m_rowHeight;
    std::int32_t m_visibleRows { 0 };
    std::vector<QLRow*> m_rows;
    std::int32_t m_firstVisible { 0 };
    std::int32_t m_ascending { 0 };
    std::int32_t m_sortColumn { 0 };
    std::int32_t m_headerHeight;
    std::int32_t m_rightMargin { 1 };
    SIZE m_markerSize {};
    std::vector<Veko::STKPTR> m_stocks;
    std::set<Veko::STKPTR, QLStockLess> m_stockSet;
    std::wstring m_sourceId;
    bool m_sortPending { false };

private:
    QLHost* QLHostOf() const { return static_cast<QLHost*>(m_host); }
    void DropMemDC();
    void DeleteRows();
    // Scroll bar and first row after the instruments changed (the source switch's last steps).
    void AfterSourceChange();
    HGDIOBJ m_oldBitmap {};
};
