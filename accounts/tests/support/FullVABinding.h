// A broker account bound to a full virtual account as the managers bind them: the broker account
// filed also under the id its answers carry (the manager files a created account so), the
// virtual account kept in memory only.
#pragma once

#include <gtest/gtest.h>

#include "manager/EntityAccountMgr.h"
#include "virtual/account/FullVirtualAccount.h"

namespace accounttest {

// The broker account's id; null when the binding did not hold.
inline Json::Value BindToFullVirtualAccount(Veko::Account::EntityAccountMgr& manager,
                                            const Veko::Utility::Handle<Veko::Interface::EntityAccountI>& account,
                                            Veko::Account::FullVirtualAccount& vaccount)
{
    const Json::Value id = account->GetAccountID();
    manager.AddEntityAccount(account, id);
    Json::Value options(Json::objectValue);
    options[L"EnablePersistent"] = false;
    vaccount.SetOptions(options);
    vaccount.AttachEntityAccount(account);
    EXPECT_TRUE(vaccount.IsEntityAccountAttached(id));
    return vaccount.IsEntityAccountAttached(id) ? id : Json::Value();
}

}  // namespace accounttest
