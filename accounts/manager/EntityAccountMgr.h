// EntityAccountMgr, "Veko.Platform.Service.EntityAccountMgr" version 1: the broker accounts of
// the terminal, filed under each of their ids and under the trade-API user handle of their
// connection. Callers find accounts by id or by the id members "67", "249" and "879"; the
// trade-API callback finds by user handle the account an answer belongs to. The manager follows
// the accounts' renames (58007122) and removals (58007121) and logs every account out at stop.
//
// Only accounts that implement FiledEntityAccountI are filed.
//
// Threads: every operation may come from any thread; answers arrive on the libraries' threads,
// messages on the normal centre's workers. m_idLock guards m_byId and m_platforms, m_userLock guards
// m_byUser; both are recursive, and where both are held the id lock is taken first. No account
// is called back while a lock is held, except GetAccountID and GetUserHandle, and the new
// account that CreateEntityAccount makes under the id lock (so that two creations under one id
// make one account), which nothing else holds yet. Every call into an
// account holds a handle to it, so a concurrent destroy never frees it under the call.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <string>

#include "entity/billing/Config.h"
#include "gateway/StepResponseSinkI.h"
#include "manager/FiledEntityAccountI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/RecMutex.h"

namespace Veko::Account {

class EntityAccountMgr : public Kernel::ServiceInterface,
                         public Kernel::MsgHandler,
                         public Interface::EntityAccountMgrI,
                         public StepResponseSinkI {
public:
    static constexpr const wchar_t* ServiceName = L"Veko.Platform.Service.EntityAccountMgr";
    static constexpr std::int32_t ServiceVersion = 1;

    EntityAccountMgr();

    // Files the account under its current user handle, dropping the first entry that held it.
    bool RebindEntityAccount(Utility::Handle<Interface::EntityAccountI> account) override;
    // Logs the account filed under `id` out and forgets it under every id; also drops the first
    // user entry whose account reports `id`.
    void DestroyEntityAccount(const Json::Value& id) override;
    Utility::Handle<Interface::EntityAccountI> FindEntityAccount(const std::wstring& field67,
                                                                 const std::wstring& field249,
                                                                 const std::wstring& field879) override;
    Utility::Handle<Interface::EntityAccountI> GetEntityAccount(const Json::Value& id) override;
    std::set<Json::Value> GetEntityAccountIDs() override;
    std::set<std::wstring> GetExchangeList(std::int32_t market) override;
    // The account of the kind login "67" selects, bound to the library of its platform ("795"
    // in the trade-middleware table under "796", else the built-in table, else the default),
    // given its log target, key record, options and platform information (sent as 10100), and
    // filed under `id`, or under a new id when `id` is none. The account already filed under
    // `id` when there is one; empty for a login without "67".
    Utility::Handle<Interface::EntityAccountI> CreateEntityAccount(const Json::Value& login,
                                                                   const Json::Value& id) override;
    bool HasEntityAccount(const std::wstring& field67, const std::wstring& field249,
                          const std::wstring& field879) override;

    // Files the account under `id` and under its user handle, and gives it the id as an alias;
    // nothing unless `id` is an entity-account id and the account a FiledEntityAccountI.
    void AddEntityAccount(Utility::Handle<Interface::EntityAccountI> account, const Json::Value& id);
    // The answer to the account that holds the user handle: its result, or -1 when none does.
    int DispatchStepResponse(int user, int response) override;

    // Listens to 58007122 and 58007121.
    void OnStart() override;
    // Stops listening and logs out every account once per id it is filed under; the maps stay.
    void OnStop() override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

private:
    using AccountHandle = Utility::Handle<FiledEntityAccountI>;

    AccountHandle FindFiled(const Json::Value& id);
    // The first id (in key order) whose "67", "249" and "879" are exactly these texts.
    AccountHandle FindByKeyFields(const std::wstring& field67, const std::wstring& field249,
                                  const std::wstring& field879);
    void OnRenamed(const Json::Value& payload);
    void OnRemoved(const Json::Value& payload);

    // The trade-API library of a platform type: the table's entry, else the built-in one.
    std::wstring ChooseTradeApiDll(const std::wstring& platformType);

    using ById = std::map<Json::Value, AccountHandle>;
    // Made again from m_byId after each change of it, under m_idLock.
    void IndexIds();

    Utility::RecMutex m_idLock;
    ById m_byId;
    // m_byId's entries by a hash of their id: an order asks for its account several times on its
    // way, and the map's search compares whole ids, text by text, at every node it passes.
    std::unordered_multimap<std::uint64_t, ById::const_iterator> m_idIndex;
    // Read again from "796" on every creation, under m_idLock.
    Config m_platforms;
    Utility::RecMutex m_userLock;
    std::map<std::int32_t, AccountHandle> m_byUser;
};

}  // namespace Veko::Account
