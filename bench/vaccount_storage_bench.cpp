// A virtual account's local storage.
// - LocalAccountStorage::Save of 5,000 orders, 500 position details and 100 trade plans into
//   the units of the real database service, whose file writes are held back (the centre keeps
//   the change announcements), every section written whole (as the first save after a load);
//   against Json::FastWriter of the same seven values. Target: under 50 ms, within 3x the
//   writer. The counter bytes is the size of the writer's texts.
// - The same save with the service's file writes (each announcement delivered at once).
// - The save after one order and its detail changed, as a save after an order's push: it copies
//   and writes only those two records (and the whole save's text, put together from the kept
//   texts of the rest).
// - A burst of 1,000 changes with the save thread running, then its stop. Target: at most 2
//   saves, the stop's last save included (counter saves, of the last burst).
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "../accounts/tests/support/StorageStage.h"
#include "common/TradePlanID.h"
#include "sdk/json/writer.h"
#include "virtual/storage/LocalAccountStorage.h"

namespace {

using Veko::Account::LocalAccountStorage;
using Veko::Utility::Handle;

// Keeps what is posted; hands nothing on until Release, so unit files are not written.
class HeldMsgCenter : public accounttest::DirectMsgCenter {
public:
    void Post(std::uint32_t msgId, Json::Value&& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        if (holding) return;
        DirectMsgCenter::Post(msgId, std::move(payload), sender);
    }
    void Post(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        if (holding) return;
        DirectMsgCenter::Post(msgId, payload, sender);
    }
    std::atomic<bool> holding { true };
};

class CountedStorage : public LocalAccountStorage {
public:
    ~CountedStorage() override { SetPersistent(false); }
    void Save() override
    {
        LocalAccountStorage::Save();
        std::lock_guard guard(lock);
        ++saves;
        changed.notify_all();
    }
    std::mutex lock;
    std::condition_variable changed;
    int saves { 0 };
};

Json::Value Record(int n)
{
    Json::Value record(Json::objectValue);
    for (const wchar_t* field : { L"48", L"63", L"112", L"117", L"130", L"113", L"114", L"156", L"65" })
        record[L"OrderData"][field] = std::to_wstring(n % 977);
    record[L"RequestNo"] = n;
    record[L"TradeDate"] = 20260105;
    record[L"VolumeTraded"] = n % 7;
    record[L"OrderID"] = L"O" + std::to_wstring(n);
    return record;
}

struct Stage {
    Stage()
    {
        stage.container->RegisterService(NormalMsgCenterName, centre);
        stage.StopDatabase();
        stage.StartDatabase();
        storage->SetOwner(owner.get());
        storage->SetDataLock(&dataLock);
        storage->SetPersistent(true);
        std::vector<Json::Value> plans;
        for (int p = 0; p < 100; ++p) {
            plans.push_back(Veko::Account::NewTradePlanID());
            storage->TradePlans[plans.back()] = Record(p);
        }
        std::vector<Json::Value> details;
        for (int d = 0; d < 500; ++d) {
            details.push_back(Json::Value(L"detail-" + std::to_wstring(d)));
            Json::Value record = Record(d);
            record[L"TradePlanID"] = plans[d % 100];
            storage->PositionDetails[details.back()] = record;
            storage->DetailPlanIndex[details.back()] = plans[d % 100];
        }
        for (int o = 0; o < 5000; ++o) {
            const Json::Value account = accounttest::LocalDataStage::EntityID(o % 2 ? L"EA1" : L"EA2");
            storage->Orders.Set(account, Json::Value(L"O" + std::to_wstring(o)), Record(o));
            if (o % 10 == 0) storage->OrderWatchs[details[o % 500]].insert({ account, Json::Value(L"O" + std::to_wstring(o)) });
        }
    }
    ~Stage() { storage.reset(); }

    shellkit::InstallFolder folder { "vstorebench_" };
    accounttest::StorageStage stage { folder.Root() / "user" };
    Handle<HeldMsgCenter> centre { new HeldMsgCenter };
    Handle<accounttest::LocalDataOwner> owner { new accounttest::LocalDataOwner(Json::Value(L"V1")) };
    Veko::Account::LocalAccountStorage::DataMutex dataLock;
    std::unique_ptr<CountedStorage> storage { new CountedStorage };
};

// A thread-local of the benchmarks' thread, made after that thread's JSON block allocator, so it
// is torn down before the allocator at exit (a static one freed its values into freed blocks).
// The thread's writer room is made before it too: the stage's last save writes, and a room torn
// down first would be written after it was freed.
Stage& SharedStage()
{
    thread_local const std::string written = Json::FastWriter().writeUtf8(Json::Value(0));
    thread_local Stage stage;
    return stage;
}

void BM_StorageSaveIntoUnits(benchmark::State& state)
{
    Stage& s = SharedStage();
    s.centre->holding = true;
    std::lock_guard lock(s.dataLock);
    for (auto _ : state) {
        s.storage->RewriteAll();
        s.storage->Save();
    }
}
BENCHMARK(BM_StorageSaveIntoUnits)->Unit(benchmark::kMillisecond);

void BM_StorageSaveOfOneChangedOrder(benchmark::State& state)
{
    Stage& s = SharedStage();
    s.centre->holding = true;
    std::lock_guard lock(s.dataLock);
    const Json::Value account = accounttest::LocalDataStage::EntityID(L"EA1");
    int change = 0;
    for (auto _ : state) {
        ++change;
        (*s.storage->Orders.Find(account, Json::Value(L"O1")))[L"VolumeTraded"] = change;
        (*s.storage->PositionDetails.Edit(Json::Value(L"detail-1")))[L"Volume"] = change;
        s.storage->Save();
    }
}
BENCHMARK(BM_StorageSaveOfOneChangedOrder)->Unit(benchmark::kMillisecond);

void BM_FastWriterOfTheSameValues(benchmark::State& state)
{
    Stage& s = SharedStage();
    s.centre->holding = true;
    std::vector<Json::Value> values;
    {
        std::lock_guard lock(s.dataLock);
        s.storage->Save();
        const auto database = s.stage.database->OpenStorage(s.storage->DatabaseName(), Json::Value());
        for (const wchar_t* name : LocalAccountStorage::SectionNames)
            values.push_back(database->OpenUnit(name, Json::Value())->GetData());
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        Json::FastWriter writer;
        for (const auto& value : values) bytes += writer.write(value).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FastWriterOfTheSameValues)->Unit(benchmark::kMillisecond);

void BM_StorageSaveWithFileWrites(benchmark::State& state)
{
    Stage& s = SharedStage();
    s.centre->holding = false;
    std::lock_guard lock(s.dataLock);
    for (auto _ : state) {
        s.storage->RewriteAll();
        s.storage->Save();
    }
    s.centre->holding = true;
}
BENCHMARK(BM_StorageSaveWithFileWrites)->Unit(benchmark::kMillisecond);

void BM_BurstOfChanges(benchmark::State& state)
{
    Stage& s = SharedStage();
    s.centre->holding = true;
    int saves = 0;
    for (auto _ : state) {
        int before = 0;
        {
            std::lock_guard guard(s.storage->lock);
            before = s.storage->saves;
        }
        for (int change = 0; change < 1000; ++change) {
            std::lock_guard lock(s.dataLock);
            (*s.storage->TradePlans.Edit(s.storage->TradePlans.begin()->first))[L"Changes"] = change;
            s.storage->OnDataChanged();
        }
        // The stop's last save counts too: it writes the burst's end.
        s.storage->SetPersistent(false);
        std::lock_guard guard(s.storage->lock);
        saves = s.storage->saves - before;
        s.storage->SetPersistent(true);
    }
    state.counters["saves"] = saves;
}
BENCHMARK(BM_BurstOfChanges)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
