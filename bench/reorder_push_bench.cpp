// One order push of a working order through the chase engine (the re-order found by its order id,
// the step announced on the normal centre, the attempt refreshed from the account's order cache),
// pushes coming at 5,000 a second, against a copy of the same record plus a normal-centre post of
// the same payload. Limits: 3x the peer and 200 us a push.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "../accounts/tests/support/TableKindAccount.h"
#include "../sdk/tests/component/ComponentFakes.h"
#include "../services/tests/shellkit/ShellTestKit.h"
#include "database/DatabaseService.h"
#include "manager/EntityAccountMgr.h"
#include "sdk/component/MsgCenterAccess.h"
#include "smartorder/reorder/ReorderAlgoImpl.h"
#include "smartorder/reorder/ReorderItemList.h"
#include "smartorder/reorder/ReorderNotices.h"

namespace {

using Veko::Utility::Handle;
using namespace Veko::AutoOrder;

constexpr auto PushGap = std::chrono::microseconds(200);
// Posts the loopback centre keeps before the bench hands them out.
constexpr int DeliverEvery = 256;
// Ten seconds of pushes a run: the wait between pushes is not timed, so a run is counted in pushes.
constexpr int PushesARun = 50000;

class NoOwner : public ReorderOwnerI {
public:
    StgyQuoteProxy* GetQuoteProxy() override { return nullptr; }
    TimerSet* GetTimerSet() override { return nullptr; }
};

struct Stage {
    Stage()
    {
        scope.container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        database->OnStart();
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(database.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(accounts.get()));
        Json::Value row(Json::objectValue);
        row[L"65"] = L"801";
        row[L"54"] = L"SHFE";
        row[L"63"] = L"AG2406";
        row[L"156"] = L"1";
        row[L"130"] = L"10";
        row[L"113"] = L"4";
        Json::Value rows(Json::arrayValue);
        rows.append(row);
        account->Fill(accounttest::TableKindAccount::Cache::Order, rows);
        accounts->AddEntityAccount(account, accountId);

        engine = std::make_unique<ReorderAlgoImpl>(&owner);
        Json::Value record(Json::objectValue);
        record[L"ReorderId"] = id;
        record[L"SmartOrderId"] = L"S-1";
        record[L"VAccountInfo"][L"VAccountID"] = L"VA-1";
        record[L"Order"][L"EAccountId"] = accountId;
        record[L"Order"][L"Volume"] = 10;
        record[L"Reorder"][L"RepeatTotal"] = 3;
        record[L"Reorder"][L"TimeOut"] = 3000;
        record[L"Status"][L"State"] = 1;
        Json::Value attempt(Json::objectValue);
        attempt[L"RequestNo"].append(L"31");
        attempt[L"OrderId"] = L"801";
        record[L"Status"][L"Records"].append(attempt);
        engine->Records().PutRecord(id, record);
        engine->Records().AddOrder(accountId, L"801", id);
        push[L"AccountID"] = accountId;
        Json::Value header(Json::objectValue);
        header[L"3"] = L"56005";
        push[L"RawContent"].append(header);
        push[L"RawContent"].append(row);
    }
    ~Stage()
    {
        scope.normal->Deliver();
        engine.reset();
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(accounts.get()));
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(database.get()));
        database->OnStop();
    }

    shellkit::ContainerScope scope;
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*scope.container) };
    Handle<Veko::Platform::DatabaseService> database {
        new Veko::Platform::DatabaseService([] { return std::wstring(L"/nonexistent-reorder-push-bench"); })
    };
    Handle<Veko::Account::EntityAccountMgr> accounts { new Veko::Account::EntityAccountMgr };
    Handle<accounttest::TableKindAccount> account { new accounttest::TableKindAccount };
    const Json::Value accountId { L"EA-bench" };
    const std::wstring id { L"R-bench" };
    NoOwner owner;
    std::unique_ptr<ReorderAlgoImpl> engine;
    Json::Value push;
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

// Runs `one` once an iteration, no sooner than PushGap after the previous one began; the wait and
// the centre's delivery are not timed.
template <class One>
void Paced(benchmark::State& state, One one)
{
    Stage& stage = TheStage();
    auto next = std::chrono::steady_clock::now();
    int sinceDelivery = 0;
    for (auto _ : state) {
        one(stage);
        state.PauseTiming();
        if (++sinceDelivery == DeliverEvery) {
            stage.scope.normal->Deliver();
            sinceDelivery = 0;
        }
        next += PushGap;
        while (std::chrono::steady_clock::now() < next) {
        }
        state.ResumeTiming();
    }
}

void BM_OrderPushOfAWorkingOrder(benchmark::State& state)
{
    Paced(state, [](Stage& stage) { stage.engine->OnOrderPush(stage.push); });
    if (TheStage().engine->Records().GetState(TheStage().id) != 1) state.SkipWithError("the re-order moved on");
}
BENCHMARK(BM_OrderPushOfAWorkingOrder)->Unit(benchmark::kMicrosecond)->Iterations(PushesARun);

void BM_PeerRecordCopyAndPost(benchmark::State& state)
{
    Paced(state, [](Stage& stage) {
        Json::Value record = stage.engine->Records().GetRecord(stage.id);
        benchmark::DoNotOptimize(record);
        PostJsonMsg(StgyReorderNotifyMsg, stage.push);
    });
}
BENCHMARK(BM_PeerRecordCopyAndPost)->Unit(benchmark::kMicrosecond)->Iterations(PushesARun);

}  // namespace
