// The entity-account manager, "Veko.Platform.Service.EntityAccountMgr": the broker accounts the
// terminal drives, filed by their id and by the trade-API user handle of their connection.
//
// The slot order is shared by every library: later operations are appended, never reordered.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "sdk/component/EntityAccountI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class EntityAccountMgrI : public virtual ServiceInterfaceI {
public:
    // Files the account again under its current trade-API user handle; false for an account
    // the manager did not make.
    virtual bool RebindEntityAccount(Utility::Handle<EntityAccountI> account) = 0;
    // Logs the account out and forgets it under every id.
    virtual void DestroyEntityAccount(const Json::Value& id) = 0;
    // The account whose id members "67", "249" and "879" are these texts; empty when none.
    virtual Utility::Handle<EntityAccountI> FindEntityAccount(const std::wstring& field67, const std::wstring& field249,
                                                              const std::wstring& field879) = 0;
    // The account filed under exactly this id; empty when none.
    virtual Utility::Handle<EntityAccountI> GetEntityAccount(const Json::Value& id) = 0;
    // The ids that the filed accounts report (each a JSON record of numbered fields, "67" the
    // account kind); equal ids collapse.
    virtual std::set<Json::Value> GetEntityAccountIDs() = 0;
    // The login types of the exchanges that hold the market identifier.
    virtual std::set<std::wstring> GetExchangeList(std::int32_t market) = 0;
    // The broker account of a login record ("67" the kind, "795" the trading platform, "796" the
    // configuration folder), filed under `id` (a new id when `id` is none); the account already
    // filed under `id` when there is one. Empty when nothing was made.
    virtual Utility::Handle<EntityAccountI> CreateEntityAccount(const Json::Value& login, const Json::Value& id) = 0;
    // Whether FindEntityAccount would find one.
    virtual bool HasEntityAccount(const std::wstring& field67, const std::wstring& field249,
                                  const std::wstring& field879) = 0;
};

}  // namespace Veko::Interface
