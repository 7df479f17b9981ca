// One timer tick of the chase engine: the re-order whose timer fired, found among 10,000
// finished re-orders kept in the in-memory database (no record is ever removed), against the
// look-up of the same id in a std::map. Limit: 1 ms a tick.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "../sdk/tests/component/ComponentFakes.h"
#include "../services/tests/shellkit/ShellTestKit.h"
#include "database/DatabaseService.h"
#include "sdk/util/ModuleInfo.h"
#include "smartorder/reorder/ReorderItemList.h"

namespace {

using Veko::Utility::Handle;

constexpr int Finished = 10000;

struct Stage {
    Stage()
    {
        scope.container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        database->OnStart();
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(database.get()));
        list = std::make_unique<Veko::AutoOrder::ReorderItemList>();
        for (int i = 0; i < Finished; ++i) {
            const std::wstring id = CreateGuidString(), timer = CreateGuidString();
            Json::Value record(Json::objectValue);
            record[L"ReorderId"] = id;
            record[L"Order"][L"EAccountId"] = L"EA-1";
            record[L"Order"][L"Volume"] = 1;
            record[L"Status"][L"State"] = 5;
            record[L"Status"][L"TimerId"] = timer;
            Json::Value attempt(Json::objectValue);
            attempt[L"RequestNo"].append(std::to_wstring(i));
            attempt[L"OrderId"] = std::to_wstring(100000 + i);
            attempt[L"CurrentVolTraded"] = 1;
            attempt[L"FinishState"] = 17;
            record[L"Status"][L"Records"].append(attempt);
            list->PutRecord(id, record);
            peer[timer] = id;
            if (i == Finished / 2) {
                wanted = timer;
                answer = id;
            }
        }
        scope.normal->Deliver();
    }
    ~Stage()
    {
        list.reset();
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(database.get()));
        database->OnStop();
    }

    shellkit::ContainerScope scope;
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*scope.container) };
    Handle<Veko::Platform::DatabaseService> database {
        new Veko::Platform::DatabaseService([] { return std::wstring(L"/nonexistent-reorder-bench"); })
    };
    std::unique_ptr<Veko::AutoOrder::ReorderItemList> list;
    std::map<std::wstring, std::wstring> peer;
    std::wstring wanted, answer;
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

void BM_TimerTickAmongFinishedReorders(benchmark::State& state)
{
    Stage& stage = TheStage();
    for (auto _ : state) {
        std::wstring found = stage.list->FindReorderIdByTimerId(stage.wanted);
        benchmark::DoNotOptimize(found);
        if (found != stage.answer) state.SkipWithError("a wrong re-order");
    }
}
BENCHMARK(BM_TimerTickAmongFinishedReorders)->Unit(benchmark::kMicrosecond);

// What a tick would cost by reading every record, as for a timer id that no record holds in the
// index (the empty one, which is looked for by the scan).
void BM_ScanOfEveryRecord(benchmark::State& state)
{
    Stage& stage = TheStage();
    for (auto _ : state) {
        std::wstring found = stage.list->FindReorderIdByTimerId(std::wstring());
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ScanOfEveryRecord)->Unit(benchmark::kMicrosecond);

void BM_PeerMapLookUp(benchmark::State& state)
{
    Stage& stage = TheStage();
    for (auto _ : state) {
        auto found = stage.peer.find(stage.wanted);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PeerMapLookUp)->Unit(benchmark::kMicrosecond);

}  // namespace
