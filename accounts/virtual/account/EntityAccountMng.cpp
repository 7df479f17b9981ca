/*
 * Keeps a mutex-guarded set of account handles for one virtual account. The calls that take an id
 * first resolve it with FindEntityAccountOf and then go through the call that takes a handle, so
 * an id that resolves to nothing changes nothing and yields false.
 */
#include "virtual/account/EntityAccountMng.h"

#include <mutex>

#include "virtual/localdata/LocalDataServices.h"

namespace Veko::Account {

EntityAccountMng::~EntityAccountMng()
{
    std::lock_guard guard(m_lock);
    m_accounts.clear();
}

void EntityAccountMng::DetachAll()
{
    std::lock_guard guard(m_lock);
    m_accounts.clear();
}

EntityAccountMng::IdSet EntityAccountMng::GetIDs()
{
    std::lock_guard guard(m_lock);
    IdSet ids;
    for (const auto& account : m_accounts) ids.insert(account->GetAccountID());
    return ids;
}

bool EntityAccountMng::Attach(AccountHandle account)
{
    if (!account) return false;
    std::lock_guard guard(m_lock);
    m_accounts.insert(account);
    return true;
}

bool EntityAccountMng::AttachByID(const Json::Value& id)
{
    // The id is resolved before this call takes m_lock, and Attach takes it for the insertion
    // alone.
    const AccountHandle account = FindEntityAccountOf(id);
    return account ? Attach(account) : false;
}

bool EntityAccountMng::Detach(AccountHandle account)
{
    if (!account) return false;
    std::lock_guard guard(m_lock);
    m_accounts.erase(account);
    return true;
}

bool EntityAccountMng::DetachByID(const Json::Value& id)
{
    const AccountHandle account = FindEntityAccountOf(id);
    return account ? Detach(account) : false;
}

void EntityAccountMng::SetIDs(const IdSet& ids)
{
    std::lock_guard guard(m_lock);
    m_accounts.clear();
    // Needs the recursive m_lock, since AttachByID ends in Attach, which locks again. Holding it
    // from clear to the last insertion keeps other threads from seeing a half-filled set.
    for (const Json::Value& id : ids) AttachByID(id);
}

bool EntityAccountMng::IsAttached(const AccountHandle& account)
{
    if (!account) return false;
    std::lock_guard guard(m_lock);
    return m_accounts.count(account) != 0;
}

bool EntityAccountMng::IsAttachedByID(const Json::Value& id)
{
    const AccountHandle account = FindEntityAccountOf(id);
    return account ? IsAttached(account) : false;
}

}  // namespace Veko::Account
