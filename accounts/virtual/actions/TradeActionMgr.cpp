#include "virtual/actions/TradeActionMgr.h"

#include <mutex>

namespace Veko::Account {

TradeActionMgr::~TradeActionMgr()
{
    std::lock_guard guard(m_lock);
    m_actions.clear();
}

TradeActionMgr::ExecutorHandle TradeActionMgr::CreateTradeAction(const Json::Value& type, const Json::Value& record)
{
    (void)type, (void)record;
    return {};
}

void TradeActionMgr::Register(ExecutorHandle executor)
{
    if (!executor) return;
    const Json::Value actionId = executor->GetActionID();
    std::lock_guard guard(m_lock);
    m_actions[actionId] = executor;
}

TradeActionMgr::ExecutorHandle TradeActionMgr::FindTradeAction(const Json::Value& actionId)
{
    std::lock_guard guard(m_lock);
    const auto found = m_actions.find(actionId);
    return found == m_actions.end() ? ExecutorHandle() : found->second;
}

std::set<TradeActionMgr::ExecutorHandle> TradeActionMgr::ListTradeActions()
{
    std::lock_guard guard(m_lock);
    std::set<ExecutorHandle> executors;
    for (const auto& [id, executor] : m_actions) executors.insert(executor);
    return executors;
}

}  // namespace Veko::Account
