// EntityAccountMng: the broker accounts bound to one virtual account, held by handle (each
// account object at most once, ordered by address). Ids are resolved to accounts through
// "Veko.Platform.Service.EntityAccountMgr" when an operation receives one, so an account the
// manager has since dropped stays bound and is found by handle only. It neither logs nor posts:
// the virtual account does that after each call.
//
// Threads: any thread. m_lock guards m_accounts for each whole operation; it is recursive, so
// SetIDs resolves and attaches under it on one thread. No lock of the virtual account is taken.
#pragma once

#include <set>

#include "sdk/component/EntityAccountI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko::Account {

class EntityAccountMng {
public:
    using AccountHandle = Utility::Handle<Interface::EntityAccountI>;
    using IdSet = std::set<Json::Value>;

    EntityAccountMng() = default;
    virtual ~EntityAccountMng();
    EntityAccountMng(const EntityAccountMng&) = delete;
    EntityAccountMng& operator=(const EntityAccountMng&) = delete;

    virtual void DetachAll();
    // The ids the bound accounts report now; equal ids give one entry.
    virtual IdSet GetIDs();
    // True for every non-empty handle, bound before or not.
    virtual bool Attach(AccountHandle account);
    // False without the manager or without an account under the id.
    virtual bool AttachByID(const Json::Value& id);
    // True for every non-empty handle, bound or not.
    virtual bool Detach(AccountHandle account);
    virtual bool DetachByID(const Json::Value& id);
    // Empties the set, then attaches each id that resolves; the others are skipped.
    virtual void SetIDs(const IdSet& ids);
    virtual bool IsAttached(const AccountHandle& account);
    virtual bool IsAttachedByID(const Json::Value& id);

private:
    Utility::RecMutex m_lock;
    std::set<AccountHandle> m_accounts;
};

}  // namespace Veko::Account
