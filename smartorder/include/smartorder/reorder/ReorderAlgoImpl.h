// ReorderAlgoImpl: the chase re-order engine of one strategy instance. It sends a re-order's
// order through the virtual account, follows the trade engine's answers and pushes, cancels a
// still-working order when its re-price timer runs out and sends the unfilled rest at a new
// price, at most Reorder.RepeatTotal times, optionally cancels the last one once more, and
// finishes the re-order with a result code, reporting every step.
//
// Threads: the strategy platform's workers, one slot call at a time per instance. The insert-
// answer, cancel-answer and order-push handlers hold the answer lock for their whole run (it is
// not recursive: the replay of parked pushes releases it around each push); the parked pushes
// and the set of inserts waiting for their answer have locks of their own, taken inside each
// operation only. Records are read and edited under their unit's lock (ReorderItemList).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "sdk/json/value.h"
#include "smartorder/reorder/ParkedPushes.h"
#include "smartorder/reorder/ReorderAlgorithmI.h"
#include "smartorder/reorder/ReorderNotices.h"
#include "smartorder/reorder/ReorderOutcome.h"

namespace Veko::AutoOrder {

class ReorderItemList;
class StgyOrderProxy;

// An order whose contract the account cannot map yet (its code tables still loading) or whose
// price has no quote yet is tried again this often, this many times, before it is refused.
inline constexpr std::int32_t PricingRetryMs = 1000;
inline constexpr int PricingTries = 60;

class ReorderAlgoImpl : public ReorderAlgorithmI {
public:
    // The owner is borrowed and may be null.
    explicit ReorderAlgoImpl(ReorderOwnerI* owner);
    ~ReorderAlgoImpl() override;
    ReorderAlgoImpl(const ReorderAlgoImpl&) = delete;
    ReorderAlgoImpl& operator=(const ReorderAlgoImpl&) = delete;

    std::int32_t OnTimer(const Json::Value& payload) override;
    // -1 without a payload or without rows; else 0.
    std::int32_t OnAccountResponse(const Json::Value& payload) override;
    std::int32_t OnReorderCancel(const Json::Value& payload) override;
    std::int32_t OnAccountConnectError(const Json::Value& payload) override;
    std::int32_t OnReorderRequest(const Json::Value& payload) override;
    std::int32_t OnTradeActionCancel(const Json::Value& payload) override;

    ReorderItemList& Records() { return *m_records; }
    const ResultTexts& Texts() const { return m_texts; }
    std::size_t ParkedCount() const { return m_parked.Size(); }

    // One order of the re-order: the first (from Order) or a chase (from Reorder, the rest).
    void SendChaseOrder(const std::wstring& id, bool first);
    void ChaseStep(const std::wstring& id);
    void FinalCancel(const std::wstring& id, bool stop);
    void OnOrderAccepted(const std::wstring& id);
    void ArmTimer(const std::wstring& id, std::int32_t wait);

    void StopReorder(const std::wstring& id);
    void Finish(const std::wstring& id, std::int32_t code, const std::wstring& text);
    struct Refreshed {
        std::wstring text;
        bool ended { false };
    };
    Refreshed RefreshAttempt(const std::wstring& id, bool stop);
    void OnOrderStatus(const std::wstring& id, const std::wstring& status);
    void OnPushWhileOrdering(const std::wstring& id);
    void OnPushAfterChaseCancel(const std::wstring& id);
    void OnPushAfterFinalCancel(const std::wstring& id);
    Json::Value QueryLastOrder(const std::wstring& id);
    Json::Value CancelLastOrder(const std::wstring& id);
    std::int32_t SubscribeOrderQuote(const Json::Value& record);
    // The stop-loss / take-profit condition order of a filled attempt, once per attempt, through
    // the entity account's cloud requests; nothing without a cloud login or binding.
    void AddPositionStopOrder(const std::wstring& id);

    void OnInsertAnswer(const Json::Value& payload);
    void OnCancelAnswer(const Json::Value& payload);
    void OnOrderPush(const Json::Value& payload);
    void OnQueryAnswer(const Json::Value& payload);

private:
    void HandlePush(const Json::Value& payload);
    StgyQuoteProxy* Quotes() const;
    TimerSet* Timers() const;
    // Inserts sent whose answer has not bound an order id yet, per account: pushes of the account
    // are parked only while there is one.
    void AwaitInsert(const Json::Value& account, const std::wstring& id);
    void InsertAnswered(const Json::Value& account, const std::wstring& id);
    bool InsertPending(const Json::Value& account);
    // Arms the next try of a re-order that cannot be priced yet; false once its tries ran out.
    bool WaitForPricing(const std::wstring& id, bool first);
    // Whether the re-order waits for pricing, and for which order.
    bool PricingWaitOf(const std::wstring& id, bool& first);
    void EndPricingWait(const std::wstring& id);

    std::mutex m_answerLock;
    ParkedPushes m_parked;
    ResultTexts m_texts;
    ReorderOwnerI* m_owner { nullptr };
    std::unique_ptr<StgyOrderProxy> m_orderProxy;
    std::unique_ptr<ReorderItemList> m_records;
    std::unique_ptr<ReorderNotices> m_notices;
    std::mutex m_awaitingLock;
    std::map<Json::Value, std::set<std::wstring>> m_awaiting;
    struct PricingWait {
        int triesLeft;
        bool first;
    };
    std::mutex m_pricingLock;
    std::map<std::wstring, PricingWait> m_pricingWaits;
};

}  // namespace Veko::AutoOrder
