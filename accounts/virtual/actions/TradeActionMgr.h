// TradeActionMgr: one virtual account's registry of its trade-action executors, filed under
// their ActionID. A finished or cancelled executor stays filed until the account ends.
//
// Threads: the account's callers and the executors' threads; m_lock guards m_actions. Listing
// copies the handles out, so callers work on executors without the registry's lock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <set>
#include <unordered_map>

#include "sdk/component/VirtualAccountI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "executors/TradeActionExecutor.h"

namespace Veko::Account {

class TradeActionMgr {
public:
    using ExecutorHandle = Utility::Handle<TradeActionExecutor>;
    // Makes one kind of executor for the account id and the record (which carries its ActionID).
    using ExecutorMaker = ExecutorHandle (*)(Json::Value&& accountId, Json::Value&& record);
    // The four action types, in the order they are compared; a row without a maker makes nothing.
    struct ExecutorKind {
        const wchar_t* name;
        std::atomic<ExecutorMaker> make;
    };
    static constexpr std::size_t ExecutorKindCount = 4;
    // Filled once by the executor families before any account runs an action (tests fill one for
    // their own kind and put the old maker back).
    static std::array<ExecutorKind, ExecutorKindCount>& ExecutorKinds();
    // A new {"Type": "ActionID", "Generator": "UUID", "Identity": a new GUID text}.
    static Json::Value NewActionID();

    TradeActionMgr();
    virtual ~TradeActionMgr();
    TradeActionMgr(const TradeActionMgr&) = delete;
    TradeActionMgr& operator=(const TradeActionMgr&) = delete;

    void SetOwner(Interface::VirtualAccountI* owner) { m_owner = owner; }
    Interface::VirtualAccountI* GetOwner() const { return m_owner; }

    // The executor of the type (compared exactly with the kinds' names), made with the owner's
    // account id and a copy of the record under a new ActionID, and filed before anyone starts
    // it; empty, and nothing filed, for a type no filled kind answers.
    ExecutorHandle CreateTradeAction(const Json::Value& type, Json::Value record);
    // Files the executor under its ActionID, replacing an executor filed under an equal id.
    void Register(ExecutorHandle executor);
    ExecutorHandle FindTradeAction(const Json::Value& actionId);
    std::set<ExecutorHandle> ListTradeActions();

private:
    // An id with the hash of its "Identity" (of null unless a text) beside it. Keys are filed
    // by that hash, held in the key itself, so that a look-up reads the texts of nearly no other
    // key (a day's actions stay filed, and were cold on every new order's road); equal keys are
    // exactly the JSON-equal ids. The registry's order is no one's: it is listed as a set of
    // executors.
    struct ActionKey {
        explicit ActionKey(Json::Value actionId);
        Json::Value id;
        std::uint64_t rank;
        bool operator==(const ActionKey& other) const;
    };
    struct ActionKeyHash {
        std::size_t operator()(const ActionKey& key) const { return static_cast<std::size_t>(key.rank); }
    };
    void File(ActionKey key, ExecutorHandle executor);

    Utility::RecMutex m_lock;
    Interface::VirtualAccountI* m_owner { nullptr };
    std::unordered_map<ActionKey, ExecutorHandle, ActionKeyHash> m_actions;
};

}  // namespace Veko::Account
