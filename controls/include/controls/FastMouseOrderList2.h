// CFastMouseOrderList2: the price ladder of the fast mouse order panel. One row per price step
// from one step above the rise limit down to the fall limit, five columns: the user's sell tags,
// the ask volumes, the price, the bid volumes and the user's buy tags. The top visible row is a
// summary row of totals and the ask/bid ratio. The ladder places nothing: a double-click on a
// volume cell, a click on a tag's cancel icon and a tag dragged to another row post
// FastOrderRequestMsg to its parent, whose lParam is a heap Json::Value (an array of one
// request) that the parent frees. An owner-drawn list view (COwerDrawListView) inside draws the
// grid and reports the mouse. UI thread only: notifications, requests and timers are window
// messages of the UI thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"
#include "sdk/json/value.h"
#include "sdk/util/ItemData.h"

class COwerDrawListView;
class CProgressCtrl;

constexpr UINT FastOrderRequestMsg = WM_USER + 4;  // 1028

class ZRCTRLS_API CFastMouseOrderList2 : public CWnd {
public:
    struct DepthCell {
        int price { 0 };
        int volume { 0 };
        int spare { 0 };
    };
    struct OrderTag {
        int price { 0 };
        int volume { 0 };
        int armed { 0 };
        RECT iconRect {};
        RECT tagRect {};
    };

    // Request codes of FastOrderRequestMsg.
    enum RequestCode : WPARAM { CancelAtPrice = 1, CancelSide = 2, MoveOrders = 3, NewOrder = 4 };

    static constexpr UINT ListId = 4608;
    static constexpr UINT ProgressId = 9999;
    static constexpr UINT_PTR CentreTimer = 10000;
    static constexpr UINT_PTR ScrollDownTimer = 10001;
    static constexpr UINT_PTR ScrollUpTimer = 10002;
    static constexpr int CountdownSteps = 50;
    // A last price more rows than this away from the centred row starts the countdown.
    static constexpr int DriftLimitRows = 3;
    // More rows than this come from a tiny tick or a broken quote; the rows round the last price
    // are kept.
    static constexpr int MaxRows = 20000;

    CFastMouseOrderList2();
    ~CFastMouseOrderList2() override;

    // Needs the ladder's window: makes the list view, the countdown bar and the five columns.
    void SetColumn();
    void ModifyColumn(int column, const wchar_t* title);
    void ChangeContract(const Json::Value& contract);
    void UpdataBaseData(const std::shared_ptr<Veko::BaseItemData>& item);
    // Only a quote block of the contract last given to ChangeContract is taken.
    void UpdataDynData(const Json::Value& contract, const Veko::DynItemData& quote);
    // `orders`: an array of order records; the tags of `contract` are built anew.
    void UpdataOrderData(const Json::Value& orders, const Json::Value& contract);
    void UpdataDrawData();
    void SetNewPriceHCentre();
    void SetNowPriceHCentreParam(bool follow) { m_autoCentre = follow; }
    void SetPriceTypeSort(bool compact);
    void SetSweepOrderTypeParam(bool sweep) { m_sweep = sweep; }
    // Mode 0 lots, 1 amount, 2 amount in ten-thousands.
    void SetOrderVolParam(int mode, double buyVolume, double sellVolume);
    void RefreshFrameParam(bool force);
    void GenRectAndPoint();
    void CaculateOrderVol() {}
    void CaculateFivePriceVol();
    void CaculatePricePoint(double tick);

    static HBITMAP GethBitmap(UINT index);
    static void ListViewDrawItem(HDC dc, int row, int column, RECT* cell, HFONT font, CWnd* owner, void* userData,
                                 COwerDrawListView* list);

    // What the ladder shows, for its panel and its tests.
    const std::vector<int>& Prices() const { return m_prices; }
    // The row of a price, -1 when no row holds it.
    int RowOfPrice(std::int64_t price) const;
    const std::map<int, OrderTag>& BuyTags() const { return m_buyOrders; }
    const std::map<int, OrderTag>& SellTags() const { return m_sellOrders; }
    const std::vector<DepthCell>& Bids() const { return m_bids; }
    const std::vector<DepthCell>& Asks() const { return m_asks; }
    int BuyOrderTotal() const { return m_buyOrderTotal; }
    int SellOrderTotal() const { return m_sellOrderTotal; }
    COwerDrawListView* List() const { return m_list.get(); }
    CProgressCtrl* Progress() const { return m_progress.get(); }
    int CentreRow() const { return m_centreRow; }
    int VisibleRows() const { return m_visibleRows; }
    bool CentreIdle() const { return m_centreIdle; }
    RECT HoverRect() const { return m_hoverRect; }
    RECT SweepRect() const { return m_sweepRect; }
    std::int64_t BidSweepTotal() const { return m_bidSweepTotal; }
    std::int64_t AskSweepTotal() const { return m_askSweepTotal; }
    std::int64_t DropPrice() const { return m_dropPrice; }
    bool IsDragging() const { return m_sellDragging || m_buyDragging; }
    // The quantity the hovered row's order preview shows on the sell (ask) or the buy side.
    std::wstring PreviewText(bool sellSide) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id);
    LRESULT OnListViewMsg(WPARAM code, LPARAM lParam);

private:
    // Rows and data.
    void StartCountdown();
    void StopCountdown();
    int TopVisibleRow() const;
    int ListRowHeight() const;
    int PriceAt(int row) const { return m_prices[static_cast<size_t>(row)]; }
    bool HasRow(int row) const { return row >= 0 && row < static_cast<int>(m_prices.size()); }
    const DepthCell* BidAt(int price) const;
    const DepthCell* AskAt(int price) const;
    int DriftRows() const;
    void Repaint();

    // Drawing.
    void DrawCell(HDC dc, int row, int column, RECT& cell, HFONT font);
    void DrawSummaryCell(HDC dc, int column, const RECT& cell);
    void DrawPriceCell(HDC dc, int row, int column, RECT& cell, HFONT font);
    void DrawTag(HDC dc, OrderTag& tag, bool sellSide, const RECT& cell);
    bool DrawPreview(HDC dc, int column, const RECT& cell, HFONT font);
    bool DrawDragImage(HDC dc, int row, int column, const RECT& cell);

    // Mouse.
    void OnPress();
    void OnHoverChanged();
    void OnRelease();
    void OnDoubleClick();
    void OnScrolled(WPARAM code);
    void ClickOnPressedCell(int column, int row, POINT at, int width);
    void DisarmAll();
    void StartDrag(bool sellSide, const OrderTag& tag);
    void EndDrag();
    void ScrollStep(bool down);
    void PostRequest(WPARAM code, Json::Value request);
    OrderTag* TagAt(bool sellSide, int price);
    bool OnIcon(POINT at, int width, bool rightSide) const;

    // Prices, book and tags: what the rows show.
    std::vector<int> m_prices;
    int m_rowStep { 0 };
    int m_buyOrderTotal { 0 };
    int m_cancelAllBuyArmed { 0 };
    int m_sellOrderTotal { 0 };
    int m_cancelAllSellArmed { 0 };
    std::vector<DepthCell> m_bids;
    std::vector<DepthCell> m_asks;
    std::int64_t m_bidSum { 0 };
    std::int64_t m_askSum { 0 };
    std::map<int, OrderTag> m_buyOrders;
    std::map<int, OrderTag> m_sellOrders;
    Veko::DynItemData m_dyn;
    std::shared_ptr<Veko::BaseItemData> m_item;
    std::unique_ptr<COwerDrawListView> m_list;
    Json::Value m_contract;
    bool m_recentrePending { false };
    std::unique_ptr<CProgressCtrl> m_progress;
    int m_countdown { 0 };
    bool m_autoCentre { false };
    int m_centreRow { 0 };
    double m_priceTick { 0.01 };
    bool m_centreIdle { true };
    int m_visibleRows { 22 };
    bool m_compactPrices { true };
    RECT m_clientRect {};
    int m_maxBidWidth { 0 };
    bool m_cappedLogged { false };

    // Mouse operations: the hovered cell.
    int m_lastHoverCol { -100 };
    int m_lastHoverRow { -100 };
    RECT m_hoverRect {};
    RECT m_sweepRect {};
    bool m_sweep { false };
    int m_hoverSide { 0 };
    std::int64_t m_dropPrice { 0 };
    std::int64_t m_bidSweepTotal { 0 };
    std::int64_t m_askSweepTotal { 0 };
    std::int64_t m_sellVolume { 0 };
    std::int64_t m_buyVolume { 0 };
    std::int64_t m_volumeMode { 0 };
    HDC m_sellDragDC { nullptr };
    HBITMAP m_sellDragBitmap { nullptr };
    bool m_sellDragging { false };
    bool m_dropAllowed { false };
    HDC m_buyDragDC { nullptr };
    HBITMAP m_buyDragBitmap { nullptr };
    bool m_buyDragging { false };
    SIZE m_dragSize {};
    unsigned char m_scrollDown { 0 };
    unsigned char m_scrollUp { 0 };
    bool m_autoScrolling { false };
    // The pressed tag's price, kept from the press: rows may hold other prices by the release.
    int m_pressedPrice { 0 };
    bool m_pressedOnTag { false };
};
