/*
 * Keeps the process's virtual accounts in one map from account id to a counted handle. Creation
 * looks the id up first and only then builds, files, names and opens an account, so asking twice
 * for one id yields the same object. Deletion and stop close accounts before dropping their
 * entries. The operations on the map run under one recursive lock, which lets them call each other
 * and lets an account call back in on the same thread.
 */
#include "virtual/account/VirtualAccountMgr.h"

#include <mutex>

#include "common/UuidID.h"
#include "executors/ActionThreads.h"
#include "virtual/account/FullVirtualAccount.h"
#include "virtual/localdata/LocalDataServices.h"
#include "virtual/localdata/StepFields.h"

namespace Veko::Account {

VirtualAccountMgr::VirtualAccountMgr() : ServiceInterface(ServiceName, ServiceVersion) {}

VirtualAccountMgr::~VirtualAccountMgr()
{
    // Only lets go of the handles. Closing the accounts is the work of OnStop.
    std::lock_guard guard(m_lock);
    m_accounts.clear();
}

Json::Value VirtualAccountMgr::NewVirtualAccountID() { return NewUuidID(L"VAccountID"); }

bool VirtualAccountMgr::IsVirtualAccountID(const Json::Value& id)
{
    const Json::Value type = MemberOf(id, L"Type");
    return type.isString() && type.asString() == L"VAccountID";
}

// A bare account id carries no "VAccountType" and so gives the full kind. When memory runs out the
// handle is empty, which the caller has to check before filing it.
VirtualAccountMgr::AccountHandle VirtualAccountMgr::MakeAccount(const Json::Value& record)
{
    // "Full" is also the default; any other type gives the plain base.
    const Json::Value type = record.isObject() && record.isMember(L"VAccountType") ? record[L"VAccountType"]
                                                                                 : Json::Value(L"Full");
    try {
        if (type == Json::Value(L"Full")) return AccountHandle(new FullVirtualAccount);
        return AccountHandle(new BaseVirtualAccount);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void VirtualAccountMgr::PrepareTradeAction() { ActionThreads::Instance().WakeAhead(); }

Utility::Handle<Interface::VirtualAccountI> VirtualAccountMgr::CreateVirtualAccount(const Json::Value& idOrRecord)
{
    std::lock_guard guard(m_lock);
    // Only an argument that is itself an id is used as the key; a record gets a new id.
    const Json::Value id = IsVirtualAccountID(idOrRecord) ? idOrRecord : NewVirtualAccountID();
    // Takes m_lock a second time on this thread, which works because the mutex is recursive. A
    // filed account is returned as it is, without a second Open.
    if (auto filed = GetVirtualAccount(id)) return filed;
    const AccountHandle account = MakeAccount(idOrRecord);
    if (!account) return {};
    // Filed and given its id before Open, so that a call back into the manager from Open already
    // finds the account.
    m_accounts[id] = account;
    account->SetAccountID(id);
    account->Open(true);
    return Utility::Handle<Interface::VirtualAccountI>(account.get());
}

Utility::Handle<Interface::VirtualAccountI> VirtualAccountMgr::GetVirtualAccount(const Json::Value& id)
{
    std::lock_guard guard(m_lock);
    const auto found = m_accounts.find(id);
    if (found == m_accounts.end()) return {};
    return Utility::Handle<Interface::VirtualAccountI>(found->second.get());
}

std::set<Json::Value> VirtualAccountMgr::GetVirtualAccountIDs()
{
    std::lock_guard guard(m_lock);
    std::set<Json::Value> ids;
    // Reports the id each account gives for itself, not the key it is filed under.
    for (const auto& [id, account] : m_accounts) ids.insert(account->GetAccountID());
    return ids;
}

void VirtualAccountMgr::DeleteVirtualAccount(const Json::Value& id)
{
    std::lock_guard guard(m_lock);
    const auto found = m_accounts.find(id);
    if (found == m_accounts.end()) return;
    // This handle keeps the account alive while its entries go, and is what the entries are
    // compared with.
    const AccountHandle account = found->second;
    account->Close();
    // Walks the whole map because the same account may be filed under more than one key. The
    // iterator found above is not used again, since Close may have called back and changed the
    // map.
    for (auto entry = m_accounts.begin(); entry != m_accounts.end();) {
        if (entry->second != account) {
            ++entry;
            continue;
        }
        entry = m_accounts.erase(entry);
        WriteVAccountLine(40, L"虚拟账号删除成功，ID[" + id.toFastString() + L"]");
    }
}

void VirtualAccountMgr::OnStop()
{
    std::lock_guard guard(m_lock);
    for (const auto& [id, account] : m_accounts) account->Close();
    m_accounts.clear();
}

}  // namespace Veko::Account
