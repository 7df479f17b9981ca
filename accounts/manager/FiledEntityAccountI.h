// What the entity-account manager needs of an account it files: the trade-API user handle its
// answers arrive under, the answer entry, the extra ids it answers to, the full refresh its
// refresh thread runs, and the log-out. Only accounts of this component implement it; an
// EntityAccountI that is not one is never filed.
//
// Threads: OnStepResponse comes on the library's callback thread; the rest from any thread.
// The manager calls GetUserHandle and GetAccountID while it holds its own locks, so neither may
// call back into the manager.
#pragma once

#include <cstdint>

#include "sdk/component/EntityAccountI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Account {

class RefreshThread;

class FiledEntityAccountI : public virtual Interface::EntityAccountI {
public:
    // The user handle of the account's trade-API connection; 0 while it has none.
    virtual std::int32_t GetUserHandle() = 0;
    // One answer or push of the library: the account's result, or -1 when it read nothing.
    virtual int OnStepResponse(int response) = 0;
    // Another id under which the account answers messages addressed to it.
    virtual void AddAccountID(const Json::Value& id) = 0;
    // Queries orders, trades, positions and fund in turn; a non-empty thread that was asked to
    // stop ends it before the next query.
    virtual void RefreshAll(Utility::Handle<RefreshThread> thread) = 0;
    // The account's own log-out (it closes the trade-API user), which every filed account must
    // give a body; the argument is not used. A JSON boolean.
    Json::Value Logout(const Json::Value& unused) override = 0;
};

}  // namespace Veko::Account
