// An entity-account manager that knows only which accounts exist now (the trade log reads back
// the lines of those alone). Shared by the trade log's tests and its benchmark.
#pragma once

#include <set>
#include <string>

#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceInterface.h"

namespace tradelogtest {

using Veko::Utility::Handle;

// The accounts that exist now, by id.
class Accounts : public Veko::Kernel::ServiceInterface, public Veko::Interface::EntityAccountMgrI {
public:
    Accounts() : ServiceInterface(L"Veko.Platform.Service.EntityAccountMgr", 1) {}

    std::set<Json::Value> ids;

    bool RebindEntityAccount(Handle<Veko::Interface::EntityAccountI>) override { return false; }
    void DestroyEntityAccount(const Json::Value&) override {}
    Handle<Veko::Interface::EntityAccountI> FindEntityAccount(const std::wstring&, const std::wstring&,
                                                              const std::wstring&) override
    {
        return {};
    }
    Handle<Veko::Interface::EntityAccountI> GetEntityAccount(const Json::Value&) override { return {}; }
    std::set<Json::Value> GetEntityAccountIDs() override { return ids; }
    std::set<std::wstring> GetExchangeList(std::int32_t) override { return {}; }
    Handle<Veko::Interface::EntityAccountI> CreateEntityAccount(const Json::Value&, const Json::Value&) override
    {
        return {};
    }
    bool HasEntityAccount(const std::wstring&, const std::wstring&, const std::wstring&) override { return false; }
};

}  // namespace tradelogtest
