// SmartOrderAlgoImpl: the smart-order engine of one strategy instance. It stores the smart and
// combination orders the account side hands over, cuts each smart order into children with its
// split rule, posts one re-order request per child for the chase engine, follows the re-orders'
// ends and reports every step back. A combination runs its members one after the other, or on a
// timer.
//
// A smart order whose parameters would cut children of nothing (or never end) is refused when it
// is run: nothing is sent and it ends in state 5 with result 1009, naming the parameter.
//
// Threads: the strategy platform's workers. Each slot holds the engine's turn lock (recursive)
// for its whole run, so two messages never interleave their steps on one order; the rule map
// has its own lock, and records are edited under their unit's lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/json/value.h"
#include "smartorder/DbProxy.h"
#include "smartorder/LockedMap.h"
#include "smartorder/smartorder/SmartOrderAlgorithmI.h"

namespace Veko::AutoOrder {

class ComboOrderItemList;
class SmartOrderItemList;
class SplitOrderAlgorithmI;

// Result code of a smart order refused before anything was sent.
inline constexpr std::int32_t SmartOrderRefused = 1009;

class SmartOrderAlgoImpl : public SmartOrderAlgorithmI {
public:
    // The owner is borrowed and may be null.
    explicit SmartOrderAlgoImpl(SmartOrderOwnerI* owner);
    ~SmartOrderAlgoImpl() override;
    SmartOrderAlgoImpl(const SmartOrderAlgoImpl&) = delete;
    SmartOrderAlgoImpl& operator=(const SmartOrderAlgoImpl&) = delete;

    std::int32_t OnTimer(const Json::Value& payload) override;
    std::int32_t OnComboOrderItem(const Json::Value& payload) override;
    std::int32_t OnSmartOrderItem(const Json::Value& payload) override;
    std::int32_t OnReorderState(const Json::Value& payload) override;
    std::int32_t OnCancel(const Json::Value& payload) override;
    std::int32_t OnQuery(const Json::Value& payload) override;
    std::int32_t OnPositionWaiting(const Json::Value& payload) override;
    std::int32_t OnContinue(const Json::Value& payload) override;

    SmartOrderItemList& SmartOrders() { return *m_smartOrders; }
    ComboOrderItemList& ComboOrders() { return *m_comboOrders; }
    bool HasRule(const std::wstring& id) const { return static_cast<bool>(m_rules.Get(id)); }

    void AddComboOrder(const Json::Value& payload);
    // 1 when the combination is aborted or over, else 0.
    std::int32_t LaunchNextSmartOrder(const std::wstring& comboId, bool rebuild);
    // 1 when the smart order is over (or refused), else 0.
    std::int32_t RunSmartOrder(const std::wstring& id, bool first);
    void PreparePositionDetail(const std::wstring& id, std::int32_t volume);
    void CreateSplitRule(const std::wstring& id, std::int32_t volume, const std::wstring& offsetFlag);
    std::int32_t SendChildOrder(const std::wstring& id, const std::wstring& reorderId, std::int32_t volume,
                                std::int32_t todayFlag);
    void StartSplitTimer(const std::wstring& id, std::int32_t timeSpan);
    void StartComboTimer(const std::wstring& comboId, std::int32_t timeSpan);
    bool IsSplitDone(const std::wstring& id);
    bool IsSmartOrderComplete(const std::wstring& id);
    std::int32_t OnReorderEnded(const std::wstring& id, const std::wstring& reorderId, const Json::Value& payload);
    void OnReorderPlaced(const std::wstring& id, const std::wstring& reorderId);
    std::int32_t FinishSmartOrder(const std::wstring& id);
    void FinishComboOrder(const std::wstring& comboId);
    std::int32_t Abort(std::int32_t type, const std::wstring& id, bool cancelOrder);
    void Report(std::int32_t type, const std::wstring& id);
    void PostSmartOrderState(const std::wstring& id, std::int32_t state, std::int32_t code, const std::wstring& text);

    // The parameter that makes the stored smart order unsound to run; empty when it may run.
    std::wstring RefusalOf(const std::wstring& id);

private:
    // Ends a smart order that was never sent: state 5, result 1009 naming the parameter.
    void Refuse(const std::wstring& id, const std::wstring& parameter);
    // What a combination does once one of its members finished.
    void SettleMember(const std::wstring& id);
    // SmartOrderStateMsg's and SmartOrderReportMsg's body.
    Json::Value StateBody(const std::wstring& id, std::int32_t state, std::int32_t code, const std::wstring& text);
    // A one-shot timer of `timeSpan` ms in place of `old`; `made` false without a timer set.
    std::wstring RestartTimer(const std::wstring& old, std::int32_t timeSpan, bool& made);

    std::recursive_mutex m_turn;
    SmartOrderOwnerI* m_owner { nullptr };
    std::unique_ptr<SmartOrderItemList> m_smartOrders;
    std::unique_ptr<ComboOrderItemList> m_comboOrders;
    // ScopeDbLock's view of the smart-order table.
    DbProxy m_smartOrderDb;
    LockedMap<std::shared_ptr<SplitOrderAlgorithmI>, std::wstring> m_rules;
};

// Whether a broker's text says the market is not trading (closed, suspended, not in session).
bool IsTradingStateText(const std::wstring& text);

}  // namespace Veko::AutoOrder
