// StrategyOrderExecutor: an executor that also keeps strategy data, reported by
// GetStrategyOrderDetail (null here; the strategy executors report their own).
//
// Threads: any thread; m_strategyLock guards m_strategyData, apart from the record's lock.
#pragma once

#include <mutex>
#include <utility>

#include "executors/TradeActionExecutor.h"

namespace Veko::Account {

class StrategyOrderExecutor : public virtual TradeActionExecutor {
public:
    StrategyOrderExecutor(Json::Value accountId, Json::Value record)
        : TradeActionExecutor(std::move(accountId), std::move(record))
    {
    }

    virtual Json::Value GetStrategyOrderDetail() { return {}; }

    Json::Value GetStrategyData()
    {
        std::lock_guard guard(m_strategyLock);
        return m_strategyData;
    }

protected:
    void SetStrategyData(Json::Value data)
    {
        std::lock_guard guard(m_strategyLock);
        m_strategyData = std::move(data);
    }

private:
    Utility::RecMutex m_strategyLock;
    Json::Value m_strategyData;
};

}  // namespace Veko::Account
