// The plug-in's two strategies and their factories: "SmartOrder" (AutoOrderStgy, the smart-order
// engine) and "Reorder" (StgyReorder, the chase engine). Each hands every delivered message of
// its table to one operation of its engine; numbers outside the table are ignored.
#pragma once

#include <memory>

#include "smartorder/reorder/ReorderAlgorithmI.h"
#include "smartorder/smartorder/SmartOrderAlgorithmI.h"
#include "smartorder/strategy/StrategyBase.h"

namespace Veko::AutoOrder {

class ReorderAlgoImpl;
class SmartOrderAlgoImpl;
class StgyQuoteProxy;

class AutoOrderStgy : public StrategyBase, public SmartOrderOwnerI {
public:
    AutoOrderStgy();
    ~AutoOrderStgy() override;

    std::int32_t OnInitialize(const Json::Value& param) override;
    std::int32_t OnDestroy(const Json::Value& param) override;
    // -1 without the message proxy (after OnDestroy), or while another instance runs.
    std::int32_t OnStart(const Json::Value& param) override;
    std::int32_t OnMsg(const Strategy::TMsgParam& message) override;
    TimerSet* GetTimerSet() override { return Timers(); }

private:
    std::unique_ptr<SmartOrderAlgoImpl> m_engine;
};

class StgyReorder : public StrategyBase, public ReorderOwnerI {
public:
    StgyReorder();
    ~StgyReorder() override;

    std::int32_t OnInitialize(const Json::Value& param) override;
    std::int32_t OnDestroy(const Json::Value& param) override;
    // 0 without the message proxy (nothing subscribed); -1 while another instance runs.
    std::int32_t OnStart(const Json::Value& param) override;
    std::int32_t OnMsg(const Strategy::TMsgParam& message) override;
    StgyQuoteProxy* GetQuoteProxy() override { return m_quoteProxy.get(); }
    TimerSet* GetTimerSet() override { return Timers(); }

private:
    std::unique_ptr<ReorderAlgoImpl> m_engine;
    std::unique_ptr<StgyQuoteProxy> m_quoteProxy;
};

class AutoOrderStgyFactory : public Strategy::StrategyFactoryI {
public:
    std::shared_ptr<Strategy::StrategyI> Create(const Json::Value& param) override;
};

class StgyReorderFactory : public Strategy::StrategyFactoryI {
public:
    std::shared_ptr<Strategy::StrategyI> Create(const Json::Value& param) override;
};

}  // namespace Veko::AutoOrder
