// The order panels the stand-in shows inside pages and charts:
// - CDlgTradeNormal ("传统下单"): the order window (AddinOrderWindow) as a child panel, with
//   平仓 (the contract's available position), 撤单 (its cancellable orders) and its working
//   orders. The book's price click and the item panel's "SyncPrice" fill the price. The
//   broker's refusal of the order it sent last shows in one box ("提示").
// - CFastMousePanelDlg ("快鼠下单"): the price ladder over the contract's book and working
//   orders. The ladder's requests place, cancel and move orders through the order logic with
//   its questions, so an unattended run sends nothing.
// - CHideOrderDlg ("委托线拖动改单"): a hidden window; the order lines' drag modifies through
//   it, and the chart's direct draw-line order is placed through it.
// UI thread only, except the panels' message filters (StepFuncIdFilter), which touch no member.
#pragma once

#include <memory>
#include <string>

#include "AddinOrderWindow.h"
#include "controls/FastMouseOrderList2.h"
#include "controls/OrderUniformControl.h"

namespace Veko::TradeStandIn {

class CDlgTradeNormal : public AddinOrderWindow {
public:
    CDlgTradeNormal();

    // Makes the panel, hidden, as a child of `parent`.
    bool MakePanel(HWND parent);
    // The item panel's {"OrderPrice"} (a text) goes to the price field.
    void SyncPrice(const Json::Value& activity);
    // The working orders' lines as the panel lists them.
    std::vector<std::wstring> OrderLines() const;
    void RefreshOrders();

protected:
    void ProcessVekoMsg(long id, const Json::Value& payload, const Json::Value& payload2) override;
    // The new account's working orders at once, not only at its next trade answer.
    void OnAccountChanged(const Json::Value& account) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Resize(UINT type, int cx, int cy) override;

private:
    Json::Value ContractFilter() const;
    // Narrower than its table (the item panel's "委" sheet), the panel stacks its fields and
    // puts its four buttons in one row, without its own book: the sheet shows the book above.
    void ArrangeCompact(int cx, int cy);
    // Shows the broker's refusal of the order this panel sent last, once.
    void FollowAnswer(const Json::Value& payload);

    bool m_awaitingAnswer { false };
    bool m_compact { false };
};

class CFastMousePanelDlg : public CVkDlgOrderPanelBase {
public:
    static constexpr int LadderId = 2501;
    static constexpr int BookId = 2502;

    CFastMousePanelDlg();
    ~CFastMousePanelDlg() override;

    bool MakePanel(HWND parent);
    void LoadStock(const STKPTR& stock);
    CFastMouseOrderList2* Ladder() const { return m_ladder.get(); }
    void SetLots(int lots) { m_lots = lots > 0 ? lots : 1; }
    // One ladder request, as its FastOrderRequestMsg carries it; true when it reached the
    // order logic.
    bool HandleRequest(WPARAM code, const Json::Value& request);

protected:
    BOOL OnInitDialog() override;
    void OnDynData() override;
    void Resize(UINT type, int cx, int cy) override;
    void ProcessVekoMsg(long id, const Json::Value& payload, const Json::Value& payload2) override;
    bool OnChangeStock(const STKPTR& stock, const Json::Value& params, bool force) override;
    // A panel made before the login loads its instrument again with the account, and once more
    // when the account's contract list comes only after it.
    void OnAccountChanged(const Json::Value& account) override;
    bool StepFuncIdFilter(long msgId, const Json::Value& payload) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void RefreshOrders();
    int PriceRate() const;
    Json::Value LadderContract() const;
    // The working orders of a side ("0" buy, "1" sell), at a raw ladder price when not 0.
    Json::Value WorkingOrders(const std::wstring& side, std::int64_t rawPrice) const;

    std::unique_ptr<CFastMouseOrderList2> m_ladder;
    CVkCustomFiveRangeInfo2 m_book;
    std::shared_ptr<BaseItemData> m_item;
    STKPTR m_stock { -1, L"", -1, -1 };
    int m_lots { 1 };
    bool m_ownChange { false };
};

// A window that is never shown, so that the order logic gets the trade answers and pushes:
// a modification's replacement is placed once its cancels are through.
class CHideOrderDlg : public CVkDlgOrderPanelBase {
public:
    CHideOrderDlg();
    ~CHideOrderDlg() override;
    bool Make();
    // Cancels `withdraw` and places `replace` once the cancels are through, after the question
    // of the order logic; false when nothing was sent.
    bool Modify(const Json::Value& withdraw, const Json::Value& replace, HWND owner);
    // One opening order through the insertion with its checks and confirmation.
    bool Insert(const Json::Value& order, HWND owner);
};

}  // namespace Veko::TradeStandIn
