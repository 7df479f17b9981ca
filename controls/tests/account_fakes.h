// Fakes of the entity-account manager and its accounts for the control tests: accounts found by
// their exact id, with options and trading accounts the test sets; the manager counts its
// look-ups and each account records the filters it was asked with.
#pragma once

#include <utility>
#include <vector>

#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceInterface.h"

namespace accounttest {

using Veko::Utility::Handle;

class FakeAccount : public Veko::Interface::EntityAccountI {
public:
    FakeAccount(Json::Value id, Json::Value options) : id(std::move(id)), options(std::move(options)) {}
    Json::Value GetAccountID() override { return id; }
    Json::Value GetLoginInfo() override { return {}; }
    Json::Value GetStatus() override { return {}; }
    Json::Value GetOption(const std::wstring& key) override
    {
        if (key.empty()) return options;
        return options.isObject() && options.isMember(key) ? options[key] : Json::Value();
    }
    Json::Value GetTradeAccounts(const Json::Value& filter) override
    {
        filters.push_back(filter);
        return tradeAccounts;
    }

    Json::Value id;
    Json::Value options;
    Json::Value tradeAccounts;
    std::vector<Json::Value> filters;
};

class FakeAccountMgr : public Veko::Kernel::ServiceInterface, public Veko::Interface::EntityAccountMgrI {
public:
    FakeAccountMgr() : ServiceInterface(L"Veko.Platform.Service.EntityAccountMgr", 1) {}
    bool RebindEntityAccount(Handle<Veko::Interface::EntityAccountI>) override { return false; }
    void DestroyEntityAccount(const Json::Value&) override {}
    Handle<Veko::Interface::EntityAccountI> FindEntityAccount(const std::wstring&, const std::wstring&,
                                                              const std::wstring&) override
    {
        return {};
    }
    Handle<Veko::Interface::EntityAccountI> GetEntityAccount(const Json::Value& id) override
    {
        ++lookups;
        for (const auto& account : accounts)
            if (account->id == id) return account;
        return {};
    }
    std::set<Json::Value> GetEntityAccountIDs() override { return {}; }
    std::set<std::wstring> GetExchangeList(std::int32_t) override { return {}; }
    Handle<Veko::Interface::EntityAccountI> CreateEntityAccount(const Json::Value&, const Json::Value&) override
    {
        return {};
    }
    bool HasEntityAccount(const std::wstring&, const std::wstring&, const std::wstring&) override { return false; }

    std::vector<Handle<FakeAccount>> accounts;
    int lookups { 0 };
};

// An account with working orders: GetOrders matches every member of the filter by value and,
// asked for {"CanBeCancelled": true}, keeps orders still working ("156" not "3", "4", "5");
// CancelOrder records its parameters and answers request numbers "C1", "C2", ... ("5").
class OrderingAccount : public FakeAccount {
public:
    using FakeAccount::FakeAccount;
    Json::Value GetOrders(const Json::Value& filter, const Json::Value& selection) override
    {
        orderFilters.push_back(filter);
        const bool cancellable = selection.isObject() && selection[L"CanBeCancelled"] == Json::Value(true);
        Json::Value found(Json::arrayValue);
        for (const Json::Value& order : orders) {
            bool matches = true;
            if (filter.isObject())
                for (const auto& name : filter.getMemberNames()) matches = matches && order[name] == filter[name];
            const Json::Value& status = order[L"156"];
            if (cancellable && (status == Json::Value(L"3") || status == Json::Value(L"4") || status == Json::Value(L"5")))
                matches = false;
            if (matches) found.append(order);
        }
        return found;
    }
    Json::Value CancelOrder(const Json::Value& parameters, const Json::Value& options) override
    {
        cancels.push_back(parameters);
        cancelOptions.push_back(options);
        Json::Value answer(Json::objectValue);
        answer[L"5"] = L"C" + std::to_wstring(cancels.size());
        return answer;
    }

    Json::Value orders { Json::arrayValue };
    std::vector<Json::Value> orderFilters;
    std::vector<Json::Value> cancels;
    std::vector<Json::Value> cancelOptions;
};

}  // namespace accounttest
