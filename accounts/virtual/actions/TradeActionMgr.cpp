#include "virtual/actions/TradeActionMgr.h"

#include <mutex>
#include <string_view>
#include <utility>

#include "common/UuidID.h"
#include "executors/ComboOrderExecutors.h"
#include "executors/SmartOrder2Executor.h"
#include "executors/SmartOrderExecutor.h"
#include "sdk/json/value_hash.h"

namespace Veko::Account {

namespace {

Json::Value IdentityText(const Json::Value& id)
{
    if (!id.isObject()) return {};
    constexpr std::wstring_view name = L"Identity";
    const Json::Value* identity = id.find(name.data(), name.data() + name.size());
    return identity && identity->isString() ? *identity : Json::Value();
}

}  // namespace

TradeActionMgr::ActionKey::ActionKey(Json::Value actionId)
    : identity(IdentityText(actionId)), id(std::move(actionId)), rank(Json::hashOf(identity))
{
}

bool TradeActionMgr::ActionKey::operator<(const ActionKey& other) const
{
    if (rank != other.rank) return rank < other.rank;
    if (identity < other.identity) return true;
    if (other.identity < identity) return false;
    return id < other.id;
}

TradeActionMgr::~TradeActionMgr()
{
    std::lock_guard guard(m_lock);
    m_actions.clear();
}

std::array<TradeActionMgr::ExecutorKind, TradeActionMgr::ExecutorKindCount>& TradeActionMgr::ExecutorKinds()
{
    static std::array<ExecutorKind, ExecutorKindCount> kinds { {
        { L"InsertSmartOrder", &MakeSmartOrderExecutor },
        { L"InsertComboOrder", &MakeComboOrderExecutor },
        { L"InsertSmartOrder2", &MakeSmartOrder2Executor },
        { L"InsertComboOrder2", &MakeComboOrder2Executor },
    } };
    return kinds;
}

Json::Value TradeActionMgr::NewActionID() { return NewUuidID(L"ActionID"); }

TradeActionMgr::ExecutorHandle TradeActionMgr::CreateTradeAction(const Json::Value& type, Json::Value record)
{
    if (!record.isObject() && !record.isNull()) return {};
    // The rows' names are fixed: made into values once.
    static const std::array<Json::Value, ExecutorKindCount> names = [] {
        std::array<Json::Value, ExecutorKindCount> made;
        for (std::size_t i = 0; i < ExecutorKindCount; ++i) made[i] = Json::Value(ExecutorKinds()[i].name);
        return made;
    }();
    ExecutorMaker make = nullptr;
    for (std::size_t i = 0; i < ExecutorKindCount; ++i) {
        if (type != names[i]) continue;
        make = ExecutorKinds()[i].make;
        break;
    }
    if (!make) return {};
    record[L"ActionID"] = NewActionID();
    ExecutorHandle executor = make(m_owner ? m_owner->GetAccountID() : Json::Value(), std::move(record));
    Register(executor);
    return executor;
}

void TradeActionMgr::Register(ExecutorHandle executor)
{
    if (!executor) return;
    ActionKey key(executor->GetActionID());
    std::lock_guard guard(m_lock);
    m_actions[std::move(key)] = executor;
}

TradeActionMgr::ExecutorHandle TradeActionMgr::FindTradeAction(const Json::Value& actionId)
{
    std::lock_guard guard(m_lock);
    const auto found = m_actions.find(ActionKey(actionId));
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
