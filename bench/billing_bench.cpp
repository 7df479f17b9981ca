// The billing module's worker: trade pushes of this terminal's order through run, each billed
// and committed (every unlock writes the unit, which holds 5,000 trade keys, through the real
// database service), in items per second. The peer, in the same run, is a bare OpenUnit, lock
// and unlock of the same unit with no change. Target: within 1.5x the peer, at least 200 items/s.
#include <benchmark/benchmark.h>

#include <string>

#include "../accounts/tests/support/BillingStage.h"
#include "../accounts/tests/support/TableKindAccount.h"
#include "../sdk/tests/files/TempFolder.h"
#include "entity/billing/BillingModule.h"

namespace {

using Veko::Account::BillingModule;
using Veko::Utility::Handle;

constexpr int TradeKeys = 5000;
constexpr int Batch = 100;

struct Stage {
    Stage()
    {
        Json::Value login(Json::objectValue);
        login[L"Name"] = L"U1";
        login[L"249"] = L"ana";
        account->SetLoginRecord(login);
        for (int i = 0; i < TradeKeys; ++i) unit[L"TradeDetails"][L"K" + std::to_wstring(i) + L"_0"] = true;
        ResetUnit();
        module->Start();
    }
    ~Stage()
    {
        module->Stop();
        module->GetThreadControl().Join();
    }
    // Back to its 5,000 trade keys, so that each round bills into a unit of the same size.
    void ResetUnit() { Store()->OpenUnit(L"U1", Json::Value())->SetData(unit); }
    Handle<Veko::Interface::DatabaseI> Store()
    {
        Json::Value options(Json::objectValue);
        options[L"LocalSecret"] = L"Ab3dEf6hIj9kLm2n";
        return stage.database->OpenStorage(L"Kp3TzQ8m", options);
    }
    Json::Value Push(long long n)
    {
        Json::Value push(Json::arrayValue);
        push.append(Json::Value(Json::objectValue))[L"3"] = L"56006";
        Json::Value& trade = push.append(Json::Value(Json::objectValue));
        trade[L"65"] = L"O1";
        trade[L"66"] = L"T" + std::to_wstring(n);
        trade[L"112"] = L"0";
        trade[L"113"] = L"1";
        return push;
    }

    TempFolder folder;
    accounttest::BillingStage stage { folder.Native("") };
    Handle<accounttest::TableKindAccount> account { new accounttest::TableKindAccount };
    Handle<BillingModule> module { new BillingModule(L"Ab3dEf6hIj9kLm2n") };
    Json::Value unit { [] {
        Json::Value value(Json::objectValue);
        value[L"TradeDate"] = L"2027-01-05";
        value[L"Orders"][L"O1"] = true;
        return value;
    }() };
    long long next { 0 };
};

void BM_BillingRun(benchmark::State& state)
{
    Stage s;
    for (auto _ : state) {
        state.PauseTiming();
        s.ResetUnit();
        s.stage.log->ClearWritten();
        state.ResumeTiming();
        for (int i = 0; i < Batch; ++i)
            s.module->AddRecord(s.Push(s.next++), Handle<Veko::Interface::EntityAccountI>(s.account.get()));
        if (!s.stage.log->WaitForWritten(Batch, std::chrono::seconds(60))) state.SkipWithError("not all billed");
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}
BENCHMARK(BM_BillingRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_BareUnitCommit(benchmark::State& state)
{
    Stage s;
    const auto store = s.Store();
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i) {
            const auto unit = store->OpenUnit(L"U1", Json::Value());
            unit->Lock();
            unit->Unlock();
        }
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}
BENCHMARK(BM_BareUnitCommit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
