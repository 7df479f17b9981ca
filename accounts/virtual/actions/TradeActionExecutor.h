// TradeActionExecutor: what every executor of a trade action shares: the action record
// {"TradePlanID", "ActionData", "ActionStatus", "ActionID"} and the owning virtual account's id.
// StrategyOrderExecutor adds the strategy detail that GetStrategyOrderDetail reports.
//
// Threads: any thread; m_lock guards m_record. Start, CanStart and Cancel run on the caller's
// thread with no lock of the virtual account held.
#pragma once

#include <cstdint>
#include <utility>

#include "sdk/core/RecMutex.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Account {

// {"AccountID", "TradePlanID", "TradeActionID"}: an action's Cancel is done.
inline constexpr std::uint32_t TradeActionCancelDoneMsg = 58007143;

class TradeActionExecutor : public virtual Utility::Shared {
public:
    TradeActionExecutor(Json::Value accountId, Json::Value record)
        : m_accountId(std::move(accountId)), m_record(std::move(record))
    {
    }
    ~TradeActionExecutor() override = default;

    virtual void Start() = 0;
    virtual bool CanStart() { return true; }
    // Posts the cancel-done message; the option is not read here.
    virtual void Cancel(const Json::Value& option);

    Json::Value GetActionData();
    Json::Value GetActionID();
    const Json::Value& GetAccountID() const { return m_accountId; }

private:
    const Json::Value m_accountId;
    Utility::RecMutex m_lock;
    Json::Value m_record;
};

class StrategyOrderExecutor : public virtual TradeActionExecutor {
public:
    StrategyOrderExecutor(Json::Value accountId, Json::Value record)
        : TradeActionExecutor(std::move(accountId), std::move(record))
    {
    }
    // Null here; the strategy executors report their own.
    virtual Json::Value GetStrategyOrderDetail() { return {}; }
};

}  // namespace Veko::Account
