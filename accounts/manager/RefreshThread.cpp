#include "manager/RefreshThread.h"

#include <utility>

#include "common/AccountMessages.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/core/Lock.h"

namespace Veko::Account {

void RefreshThread::SetAccount(Utility::Handle<FiledEntityAccountI> account)
{
    // Declared first, so the old account is released after the lock: its end may stop threads.
    Utility::Handle<FiledEntityAccountI> previous;
    Utility::LockT<Utility::RecMutex> guard(m_lock);
    previous = std::exchange(m_account, std::move(account));
}

Utility::Handle<FiledEntityAccountI> RefreshThread::GetAccount()
{
    Utility::LockT<Utility::RecMutex> guard(m_lock);
    return m_account;
}

void RefreshThread::run()
{
    const Utility::Handle<FiledEntityAccountI> account = GetAccount();
    if (!account) return;
    account->RefreshAll(Utility::Handle<RefreshThread>(this));
    Json::Value payload(Json::objectValue);
    payload[L"AccountID"] = account->GetAccountID();
    PostJsonMsgMove(EAccountRefreshedMsg, std::move(payload));
    SetAccount({});
}

}  // namespace Veko::Account
