// A full virtual account's broker pushes: order and trade pushes (message 58007020) handed to
// OnVekoNotify of a full virtual account that holds 2,000 orders, against LocalAccount's
// UpdateOrder and AddTrade called directly on local data holding the same orders, in the same run.
// Both sides build the pushed record each round; the account's side also wraps it in the
// message body the broker account posts. Both local data belong to an account of the same id
// (their messages carry it); posts go to a centre that drops them.
// Targets: the account within 2x the direct calls, and over 20,000 pushes a second.
#include <benchmark/benchmark.h>

#include <string>

#include "../accounts/tests/support/LocalDataStage.h"
#include "common/AccountMessages.h"
#include "common/TradePlanID.h"
#include "virtual/account/FullVirtualAccount.h"
#include "virtual/localdata/LocalAccount.h"

namespace {

using Veko::Account::FullVirtualAccount;
using Veko::Account::LocalAccount;

constexpr int Orders = 2000;
constexpr int Details = 200;

class DroppingCentre : public Veko::Interface::MsgCenterI {
public:
    void Start() override {}
    void Stop() override {}
    void Register(std::uint32_t, Veko::Utility::Handle<Veko::Interface::MsgHandlerI>) override {}
    void Unregister(std::uint32_t, Veko::Utility::Handle<Veko::Interface::MsgHandlerI>) override {}
    void Post(std::uint32_t, Json::Value&&, Veko::Interface::MsgHandlerI*) override {}
    void Post(std::uint32_t, const Json::Value&, Veko::Interface::MsgHandlerI*) override {}
    void Send(std::uint32_t, const Json::Value&, Veko::Interface::MsgHandlerI*) override {}
};

class RoutingStage : public accounttest::LocalDataStage {
public:
    RoutingStage() { container->RegisterService(NormalMsgCenterName, dropping); }

    Veko::Utility::Handle<DroppingCentre> dropping { new DroppingCentre };
};

class BenchVAccount : public FullVirtualAccount {
public:
    using BaseVirtualAccount::DataLock;
    using BaseVirtualAccount::Store;
};

Json::Value BenchEA() { return accounttest::LocalDataStage::EntityID(L"EA1"); }

// The virtual account's id, which the local data writes into every message it posts.
Json::Value BenchVAID()
{
    Json::Value id(Json::objectValue);
    id[L"Type"] = L"VAccountID";
    id[L"Generator"] = L"UUID";
    id[L"Identity"] = L"0f8e2d9c-1b7a-4c3e-9d25-6a4b3c2d1e0f";
    return id;
}

std::wstring BenchOrderNo(long n) { return L"O" + std::to_wstring(n % Orders); }

Json::Value BenchOrderData()
{
    Json::Value order(Json::objectValue);
    order[L"48"] = L"IF2601";
    order[L"112"] = L"0";
    order[L"117"] = L"0";
    order[L"130"] = L"1000000";
    return order;
}

// 2,000 opening orders spread over 200 details of one plan, each accepted under its number.
void FillOrders(LocalAccount& data)
{
    const Json::Value ea = BenchEA();
    const Json::Value plan = Veko::Account::NewTradePlanID();
    const Json::Value order = BenchOrderData();
    Json::Value details[Details];
    for (auto& detail : details) detail = data.AddPositionDetail(plan, ea, 0, order, order);
    for (int i = 0; i < Orders; ++i) {
        data.AddPreOrder(ea, Json::Value(i), order, plan, details[i % Details], Json::Value());
        data.AcceptOrder(ea, i, Json::Value(BenchOrderNo(i)));
    }
}

Json::Value BenchOrderPush(long n)
{
    Json::Value record(Json::objectValue);
    record[L"65"] = BenchOrderNo(n);
    record[L"112"] = L"0";
    record[L"117"] = L"0";
    record[L"113"] = std::to_wstring(n / Orders + 1);
    record[L"130"] = L"1000000";
    record[L"156"] = L"2";
    return record;
}

Json::Value BenchTradePush(long n)
{
    Json::Value record(Json::objectValue);
    record[L"65"] = BenchOrderNo(n);
    record[L"66"] = L"N" + std::to_wstring(n);
    record[L"112"] = L"0";
    record[L"117"] = L"0";
    record[L"113"] = L"1";
    record[L"114"] = L"3501";
    return record;
}

// The broker account writes the order's request number into the pushes that follow its answer.
Json::Value BenchBody(const wchar_t* function, long n, Json::Value record)
{
    Json::Value head(Json::objectValue);
    head[L"1"] = L"0";
    head[L"3"] = function;
    head[L"5"] = std::to_wstring(n % Orders);
    Json::Value content(Json::arrayValue);
    content.append(std::move(head));
    content.append(std::move(record));
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = BenchEA();
    body[L"RawContent"] = std::move(content);
    return body;
}

template <class MakeRecord>
void RunThroughAccount(benchmark::State& state, const wchar_t* function, MakeRecord make)
{
    RoutingStage stage;
    Veko::Utility::Handle<BenchVAccount> account(new BenchVAccount);
    account->SetAccountID(BenchVAID());
    Json::Value options(Json::objectValue);
    options[L"EnablePersistent"] = false;
    account->SetOptions(options);
    account->AttachEntityAccount(BenchEA());
    {
        std::lock_guard guard(account->DataLock());
        FillOrders(account->Store());
    }
    long n = 0;
    for (auto _ : state) {
        account->OnVekoNotify(Veko::Account::EAccountRawAnswerMsg, BenchBody(function, n, make(n)), Json::Value());
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
    if (account->ParkedPushCount(BenchEA()) != 0) state.SkipWithError("a push was parked");
}

template <class Apply>
void RunDirect(benchmark::State& state, Apply apply)
{
    RoutingStage stage;
    Veko::Utility::Handle<accounttest::LocalDataOwner> owner(new accounttest::LocalDataOwner(BenchVAID()));
    LocalAccount data;
    data.SetOwner(owner.get());
    FillOrders(data);
    const Json::Value ea = BenchEA();
    long n = 0;
    for (auto _ : state) {
        apply(data, ea, n);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_OrderPushThroughAccount(benchmark::State& state) { RunThroughAccount(state, L"56005", BenchOrderPush); }

void BM_OrderPushDirect(benchmark::State& state)
{
    RunDirect(state, [](LocalAccount& data, const Json::Value& ea, long n) {
        const Json::Value record = BenchOrderPush(n);
        data.UpdateOrder(ea, record[L"65"], record);
    });
}

void BM_TradePushThroughAccount(benchmark::State& state) { RunThroughAccount(state, L"56006", BenchTradePush); }

void BM_TradePushDirect(benchmark::State& state)
{
    RunDirect(state, [](LocalAccount& data, const Json::Value& ea, long n) {
        const Json::Value record = BenchTradePush(n);
        data.AddTrade(ea, record[L"65"], record);
    });
}

}  // namespace

BENCHMARK(BM_OrderPushThroughAccount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderPushDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TradePushThroughAccount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TradePushDirect)->Unit(benchmark::kMicrosecond);
