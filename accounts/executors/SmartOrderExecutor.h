// SmartOrderExecutor: the trade action "InsertSmartOrder". It places one order for one
// instrument on one broker account at a price from the price rule, follows it until it is
// accepted and, when the action's "OrderStrategy" asks for it, cancels it after a time-out and
// places the rest again at a new price (a chase) until it has traded, the chase limits are
// reached or the action is cancelled. An opening order first gets a position detail of its plan
// in the virtual account; every order is registered there ("BeginFollowOrder"), whose answers
// and pushes come back as the numbered order messages that OnOrderMessage reads.
//
// Threads: RunAction on the executor's own thread; OnOrderMessage on the normal centre's
// workers, several at once. The executor lock (TradeActionExecutor) guards the record and
// m_follow; messages are posted with no lock held. The request number is atomic: the thread
// writes it, the workers compare against it. Lock order: the virtual account's data lock, then
// the executor lock (a worker never takes the account's lock while it holds the executor's).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>

#include "executors/ThreadActionExecutor.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/window/QuoteSubscriber.h"
#include "virtual/actions/TradeActionMgr.h"

namespace Veko::Account {

// {"AccountID", "TradePlanID", "TradeActionID", "NewOrderID"}: a chase placed a new order.
inline constexpr std::uint32_t SmartOrderReorderedMsg = 58007144;
// A copy of the action's "ActionData" once the order was accepted.
inline constexpr std::uint32_t SmartOrderAcceptedMsg = 58007148;
// {"SmartOrderId", "ReorderId", "State", "SubState", "Order", "ErrorMsg"}: what the order panels
// follow of the smart orders they sent, a refusal above all.
inline constexpr std::uint32_t SmartOrderNoticeMsg = 58007154;

// The order messages the executor follows (posted by the full virtual account and its local data).
inline constexpr std::uint32_t SmartOrderChangedMsg = 58007130;
inline constexpr std::uint32_t SmartOrderExtendDataMsg = 58007133;
inline constexpr std::uint32_t SmartOrderVAcceptedMsg = 58007134;
inline constexpr std::uint32_t SmartOrderCanceledMsg = 58007135;
inline constexpr std::uint32_t SmartOrderAnsweredMsg = 58007136;

class SmartOrderExecutor : public ThreadActionExecutor, public Kernel::QuoteSubscriber {
public:
    // GetOrderState's answers.
    enum OrderState : int { Working = 0, AllTraded = 1, Canceled = 2, Refused = 3 };

    SmartOrderExecutor(Json::Value accountId, Json::Value record);
    ~SmartOrderExecutor() override;

    bool CanStart() override { return true; }
    // Drops every message registration, then the quote subscription.
    void OnBeforeExit(const std::wstring& status, std::int32_t exitCode, const Json::Value& option) override;

    void RegisterOrderMessages();
    void OnOrderMessage(std::uint32_t msgId, const Json::Value& payload);
    int GetOrderState();
    // The broker's answer to cancelling the order (found by "65" in its orders); {"1": "-1"}
    // without the account or without such an order.
    Json::Value SendCancelRequest(const Utility::Handle<Interface::EntityAccountI>& account, const Json::Value& orderId);

    std::int32_t GetRequestNo() const { return m_requestNo; }
    std::int32_t GetChaseCounter() const { return m_chaseCounter; }

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

protected:
    void RunAction() override;

private:
    // What the workers tell the thread beside the record; under the executor lock.
    struct FollowState {
        std::int32_t acceptedRequest { -1 };
        std::set<std::int32_t> refusedRequests;
        // The volume the action had traded before each of its orders was placed.
        std::map<Json::Value, std::int64_t> tradedBefore;
        std::int64_t nextTradedBefore { 0 };
        // The broker's text of the last refusal, and the request it refused.
        std::int32_t refusalRequest { -1 };
        std::wstring refusalText;
    };

    Json::Value ReloadData();
    void StoreData(const wchar_t* member, const Json::Value& value);
    bool IsOwnAccountMessage(const Json::Value& payload);
    // Books the virtual account's record of the order by the handler's rule; true when
    // nothing of the order is left working.
    bool ApplyOrderRecord(const Json::Value& entityAccountId, const Json::Value& orderId, const Json::Value& cancelReason);
    void OnOrderAccepted(const Json::Value& payload);
    void OnRequestAnswered(const Json::Value& payload);
    // Places the request and registers it with the virtual account (the one given, else the
    // owning account asked for now); the broker's return code.
    int PlaceOrder(Interface::EntityAccountI& account, const Json::Value& request, const Json::Value& tradePlanId,
                   const Json::Value& positionDetailId, Utility::Handle<BaseVirtualAccount> virtualAccount);
    void WaitForAcceptance();
    void WaitForTimeout(int timeout);
    void WaitForCancelResult(std::int32_t cancelRequest);
    void ExitUnlessRunning();
    // The exits of an order that ended: after a cancel request an order still working is one.
    void ExitOnEndedOrder(bool cancelSent);
    // The smart-order notice (58007154) of the action's one re-order: placed (1, 2), ended
    // (4, 3) or failed (4, 4) with the text the order panels show.
    void NotifyReorder(int state, int subState, const std::wstring& error, const Json::Value& order);
    // The broker's text of the refusal of the current request, or `fallback`.
    std::wstring RefusalText(const wchar_t* fallback);

    std::atomic<std::int32_t> m_requestNo { -1 };
    std::atomic<std::int32_t> m_chaseCounter { 0 };
    FollowState m_follow;
};

// The factory's maker for "InsertSmartOrder".
TradeActionMgr::ExecutorHandle MakeSmartOrderExecutor(Json::Value&& accountId, Json::Value&& record);

}  // namespace Veko::Account
