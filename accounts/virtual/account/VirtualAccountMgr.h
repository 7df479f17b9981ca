// VirtualAccountMgr, "Veko.Platform.Service.VirtualAccountMgr" version 1: creates virtual
// accounts, files them by id, hands them out, deletes them and closes them all at stop.
// "VAccountType" "Full" (the default) makes a FullVirtualAccount; any other type a
// BaseVirtualAccount.
//
// Threads: any thread. m_lock is held for the whole of every operation, calls into the
// accounts included; an account may call back into the manager on the same thread.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/core/RecMutex.h"
#include "virtual/account/BaseVirtualAccount.h"

namespace Veko::Account {

class VirtualAccountMgr : public Kernel::ServiceInterface, public Interface::VirtualAccountMgrI {
public:
    static constexpr const wchar_t* ServiceName = L"Veko.Platform.Service.VirtualAccountMgr";
    static constexpr std::int32_t ServiceVersion = 1;

    VirtualAccountMgr();
    ~VirtualAccountMgr() override;

    // Closes the account and drops every entry that holds it, one line per entry.
    void DeleteVirtualAccount(const Json::Value& id) override;
    Utility::Handle<Interface::VirtualAccountI> GetVirtualAccount(const Json::Value& id) override;
    std::set<Json::Value> GetVirtualAccountIDs() override;
    // The account filed under a valid id in the argument, else a new one (under a new id when
    // the argument holds none), opened once.
    Utility::Handle<Interface::VirtualAccountI> CreateVirtualAccount(const Json::Value& idOrRecord) override;
    // Wakes an idle kept action thread ahead: its way back onto a core overlaps the caller's
    // work until the action starts.
    void PrepareTradeAction() override;

    // Closes every account and forgets them all.
    void OnStop() override;

    // {"Type": "VAccountID", "Generator": "UUID", "Identity": a new UUID text}.
    static Json::Value NewVirtualAccountID();
    // An object whose "Type" is exactly the text "VAccountID".
    static bool IsVirtualAccountID(const Json::Value& id);

private:
    using AccountHandle = Utility::Handle<BaseVirtualAccount>;

    AccountHandle MakeAccount(const Json::Value& record);

    Utility::RecMutex m_lock;
    std::map<Json::Value, AccountHandle> m_accounts;
};

}  // namespace Veko::Account
