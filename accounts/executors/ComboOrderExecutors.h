// The combination orders: one trade action standing for several smart orders of one trade plan.
// ComboOrder2Executor prepares every leg as a second-generation smart order is prepared and hands
// the whole combination to the smart-order plug-in with 58007177; its detail reads the
// combination's status and each leg's detail from the records the plug-in keeps.
// ComboOrderExecutor turns each of its "Orders" into an "InsertSmartOrder" action of the same
// virtual account, on its own thread, and ends.
//
// Threads: as SmartOrder2Executor for the second generation (each completed leg is stored under
// the executor lock); ComboOrderExecutor runs RunAction on its thread and reads no run flag, so a
// Cancel waits until every order was requested.
#pragma once

#include <cstdint>
#include <memory>

#include "executors/SmartOrder2Executor.h"
#include "executors/ThreadActionExecutor.h"

namespace Veko::Account {

inline constexpr std::uint32_t ComboOrderItemMsg = 58007177;

class ComboOrder2Executor : public SmartOrder2Executor {
public:
    ComboOrder2Executor(Json::Value accountId, Json::Value record);
    ~ComboOrder2Executor() override;

    void Start() override;
    bool Prepare() override;
    void Cancel(const Json::Value& option) override;
    Json::Value GetStrategyOrderDetail() override;

private:
    std::unique_ptr<ComboOrderItemSet> m_combos;
};

class ComboOrderExecutor : public ThreadActionExecutor {
public:
    ComboOrderExecutor(Json::Value accountId, Json::Value record);

protected:
    void RunAction() override;
};

// The factory's makers for "InsertComboOrder2" and "InsertComboOrder".
TradeActionMgr::ExecutorHandle MakeComboOrder2Executor(Json::Value&& accountId, Json::Value&& record);
TradeActionMgr::ExecutorHandle MakeComboOrderExecutor(Json::Value&& accountId, Json::Value&& record);

}  // namespace Veko::Account
