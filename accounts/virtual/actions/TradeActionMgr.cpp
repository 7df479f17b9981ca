/*
 * Turns an action type and a record into an executor and files it under a new ActionID. The type
 * is matched against a fixed table of makers; the maker found gets the owner's account id and the
 * record with its id set. Creation and registration both end in File, which with look-up and
 * listing shares one lock around the map. Starting an executor is left to the caller.
 */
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

// The hash of the id's "Identity", read in place; of null unless the identity is a text.
std::uint64_t IdentityHash(const Json::Value& id)
{
    // Ids without a text identity share this one hash, so they land in one bucket and only the
    // full comparison tells them apart.
    static const std::uint64_t none = Json::hashOf(Json::Value());
    if (!id.isObject()) return none;
    constexpr std::wstring_view name = L"Identity";
    const Json::Value* identity = id.find(name.data(), name.data() + name.size());
    return identity && identity->isString() ? Json::hashOf(*identity) : none;
}

}  // namespace

// The hash is read from the member id after the argument has moved into it, so id has to stay
// declared before rank.
TradeActionMgr::ActionKey::ActionKey(Json::Value actionId) : id(std::move(actionId)), rank(IdentityHash(id)) {}

bool TradeActionMgr::ActionKey::operator==(const ActionKey& other) const
{
    // The number is compared first, so ids with different hashes are told apart without reading
    // their texts. Equal hashes alone prove nothing; the ids decide.
    return rank == other.rank && id == other.id;
}

TradeActionMgr::TradeActionMgr()
{
    // Room for a day's actions from the start: growing the table rehashes every action filed.
    m_actions.reserve(256);
}

TradeActionMgr::~TradeActionMgr()
{
    std::lock_guard guard(m_lock);
    m_actions.clear();
}

std::array<TradeActionMgr::ExecutorKind, TradeActionMgr::ExecutorKindCount>& TradeActionMgr::ExecutorKinds()
{
    // Built at the first call. The maker in a row is atomic, so it can be exchanged while another
    // thread reads it.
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
    // A null record is accepted because setting "ActionID" below turns it into an object. Arrays,
    // texts and numbers cannot take a named member and give an empty handle.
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
        // Read from the table once, so the null check and the call below use the same maker even
        // if the row changes meanwhile.
        make = ExecutorKinds()[i].make;
        break;
    }
    if (!make) return {};
    Json::Value actionId = NewActionID();
    // Keyed by the id it is given, before the record takes it: not read back from the executor.
    ActionKey key(actionId);
    record[L"ActionID"] = std::move(actionId);
    // Runs without m_lock. With no owner set the executor gets a null account id.
    ExecutorHandle executor = make(m_owner ? m_owner->GetAccountID() : Json::Value(), std::move(record));
    if (executor) File(std::move(key), executor);
    return executor;
}

void TradeActionMgr::Register(ExecutorHandle executor)
{
    if (!executor) return;
    // The key is taken in a statement of its own, before the handle is moved away in the next one.
    ActionKey key(executor->GetActionID());
    File(std::move(key), std::move(executor));
}

void TradeActionMgr::File(ActionKey key, ExecutorHandle executor)
{
    std::lock_guard guard(m_lock);
    m_actions.insert_or_assign(std::move(key), std::move(executor));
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
    // A set of handles: an executor filed under two ids is listed once.
    for (const auto& [id, executor] : m_actions) executors.insert(executor);
    return executors;
}

}  // namespace Veko::Account
