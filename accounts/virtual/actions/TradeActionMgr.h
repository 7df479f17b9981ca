// TradeActionMgr: one virtual account's registry of its trade-action executors, filed under
// their ActionID. A finished or cancelled executor stays filed until the account ends.
//
// Threads: the account's callers and the executors' threads; m_lock guards m_actions. Listing
// copies the handles out, so callers work on executors without the registry's lock.
#pragma once

#include <map>
#include <set>

#include "sdk/component/VirtualAccountI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "virtual/actions/TradeActionExecutor.h"

namespace Veko::Account {

class TradeActionMgr {
public:
    using ExecutorHandle = Utility::Handle<TradeActionExecutor>;

    TradeActionMgr() = default;
    virtual ~TradeActionMgr();
    TradeActionMgr(const TradeActionMgr&) = delete;
    TradeActionMgr& operator=(const TradeActionMgr&) = delete;

    void SetOwner(Interface::VirtualAccountI* owner) { m_owner = owner; }
    Interface::VirtualAccountI* GetOwner() const { return m_owner; }

    // The executor of the type, filed under a new ActionID; empty (and nothing filed) for a type
    // no executor kind answers. No kind is part of the component yet, so every type gives empty.
    ExecutorHandle CreateTradeAction(const Json::Value& type, const Json::Value& record);
    // Files the executor under its ActionID, replacing an executor filed under an equal id.
    void Register(ExecutorHandle executor);
    ExecutorHandle FindTradeAction(const Json::Value& actionId);
    std::set<ExecutorHandle> ListTradeActions();

private:
    Utility::RecMutex m_lock;
    Interface::VirtualAccountI* m_owner { nullptr };
    std::map<Json::Value, ExecutorHandle> m_actions;
};

}  // namespace Veko::Account
