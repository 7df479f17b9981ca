// The virtual account's local data on its hot paths.
// - Order and trade pushes: 10,000 order pushes and 10,000 trade pushes over 2,000 opening
//   orders on 200 position details, through UpdateOrder and AddTrade under a mutex, with a
//   broker account behind the manager and a normal centre that counts what is posted; against
//   the same updates applied to a plain std::map of the order and detail records in the same
//   run. Targets: over 20,000 pushes/s, within 10x the plain map.
// - GetOrdersByTradePlan over 5,000 orders of 50 plans. Target: under 5 ms a call.
#include <benchmark/benchmark.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../accounts/tests/support/LocalDataStage.h"
#include "common/TradePlanID.h"
#include "platform/crt.h"
#include "sdk/util/JsonGetters.h"
#include "virtual/localdata/LocalAccount.h"

namespace {

using Veko::Account::LocalAccount;
using Veko::Utility::Handle;

constexpr int Orders = 2000;
constexpr int Details = 200;
constexpr int PushesPerOrder = 5;
constexpr int FillVolume = 2;

class CountingCentre : public componenttest::RecordingCentreBase<Veko::Interface::MsgCenterI> {
public:
    void Post(std::uint32_t, Json::Value&& payload, Veko::Interface::MsgHandlerI*) override
    {
        payload = Json::Value();
        ++posted;
    }
    void Post(std::uint32_t, const Json::Value&, Veko::Interface::MsgHandlerI*) override { ++posted; }
    void Send(std::uint32_t, const Json::Value&, Veko::Interface::MsgHandlerI*) override { ++posted; }
    std::atomic<long> posted { 0 };
};

struct Stage {
    // A running container, as in the terminal: the getters keep what they found.
    Stage()
    {
        stage.container->RegisterService(NormalMsgCenterName, centre);
        stage.container->running = true;
    }
    accounttest::LocalDataStage stage;
    Handle<CountingCentre> centre { new CountingCentre };
};

Json::Value Text(int value) { return Json::Value(std::to_wstring(value)); }

Json::Value OrderData()
{
    Json::Value data(Json::objectValue);
    data[L"48"] = L"IF2601";
    data[L"112"] = L"0";
    data[L"117"] = L"0";
    data[L"130"] = Text(PushesPerOrder * FillVolume);
    data[L"113"] = L"0";
    return data;
}

// One push of the run: an order push (total traded) or a trade push (one fill).
struct Push {
    Json::Value orderId;
    bool trade;
    Json::Value record;
};

std::vector<Push> MakePushes()
{
    std::vector<Push> pushes;
    pushes.reserve(Orders * PushesPerOrder * 2);
    for (int round = 1; round <= PushesPerOrder; ++round) {
        for (int o = 0; o < Orders; ++o) {
            const Json::Value id(L"O" + std::to_wstring(o));
            Json::Value order(Json::objectValue);
            order[L"113"] = Text(round * FillVolume);
            order[L"117"] = L"0";
            order[L"112"] = L"0";
            order[L"156"] = round == PushesPerOrder ? L"3" : L"2";
            pushes.push_back({ id, false, order });
            Json::Value trade(Json::objectValue);
            trade[L"66"] = L"T" + std::to_wstring(o) + L"-" + std::to_wstring(round);
            trade[L"112"] = L"0";
            trade[L"117"] = L"0";
            trade[L"113"] = Text(FillVolume);
            trade[L"114"] = Text(3000 + round);
            pushes.push_back({ id, true, trade });
        }
    }
    return pushes;
}

void FillAccount(LocalAccount& account, const Json::Value& ea, std::vector<Json::Value>& details)
{
    const Json::Value plan = Veko::Account::NewTradePlanID();
    details.clear();
    for (int d = 0; d < Details; ++d) details.push_back(account.AddPositionDetail(plan, ea, 0, OrderData(), {}));
    for (int o = 0; o < Orders; ++o) {
        account.AddPreOrder(ea, o, OrderData(), plan, details[o % Details], {});
        account.AcceptOrder(ea, o, Json::Value(L"O" + std::to_wstring(o)));
    }
}

void BM_LocalAccountPushes(benchmark::State& state)
{
    Stage stage;
    const Json::Value ea = stage.stage.account->id;
    const std::vector<Push> pushes = MakePushes();
    std::mutex lock;
    std::vector<Json::Value> details;
    long total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto account = std::make_unique<LocalAccount>();
        FillAccount(*account, ea, details);
        state.ResumeTiming();
        for (const Push& push : pushes) {
            std::lock_guard guard(lock);
            if (push.trade)
                account->AddTrade(ea, push.orderId, push.record);
            else
                account->UpdateOrder(ea, push.orderId, push.record);
        }
        state.PauseTiming();
        const int volume = JsonGetInt(account->GetPositionDetail(details[0]), L"VolumeCalculated", 0);
        if (volume != Orders / Details * PushesPerOrder * FillVolume) state.SkipWithError("fills lost or doubled");
        account.reset();
        state.ResumeTiming();
        total += static_cast<long>(pushes.size());
    }
    state.counters["pushes_per_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}

// The same updates on a plain map of the records: the order's traded volume and the detail's
// volume, booked fill and average cost.
void BM_PlainMapPushes(benchmark::State& state)
{
    const std::vector<Push> pushes = MakePushes();
    std::mutex lock;
    long total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::map<Json::Value, Json::Value> orders;
        std::map<Json::Value, Json::Value> details;
        for (int o = 0; o < Orders; ++o) {
            Json::Value record(Json::objectValue);
            record[L"OrderData"] = OrderData();
            record[L"VolumeTraded"] = 0;
            record[L"PositionDetailID"] = o % Details;
            orders[Json::Value(L"O" + std::to_wstring(o))] = record;
        }
        for (int d = 0; d < Details; ++d) {
            Json::Value detail(Json::objectValue);
            detail[L"Volume"] = 0;
            detail[L"VolumeCalculated"] = 0;
            detail[L"OpenCost"] = 0.0;
            details[Json::Value(d)] = detail;
        }
        state.ResumeTiming();
        for (const Push& push : pushes) {
            std::lock_guard guard(lock);
            Json::Value& order = orders[push.orderId];
            Json::Value& detail = details[order[L"PositionDetailID"]];
            if (push.trade) {
                const int v = _wtoi(push.record[L"113"].asCString());
                const double price = _wtof(push.record[L"114"].asCString());
                const int vc = JsonGetInt(detail, L"VolumeCalculated", 0);
                detail[L"OpenCost"] = (vc * JsonGetDouble(detail, L"OpenCost", 0.0) + v * price) / (vc + v);
                detail[L"VolumeCalculated"] = vc + v;
            } else {
                const int traded = _wtoi(push.record[L"113"].asCString());
                const int delta = traded - JsonGetInt(order, L"VolumeTraded", 0);
                if (delta > 0) {
                    order[L"VolumeTraded"] = traded;
                    detail[L"Volume"] = JsonGetInt(detail, L"Volume", 0) + delta;
                }
            }
        }
        total += static_cast<long>(pushes.size());
    }
    state.counters["pushes_per_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}

void BM_GetOrdersByTradePlan(benchmark::State& state)
{
    Stage stage;
    const Json::Value ea = stage.stage.account->id;
    LocalAccount account;
    std::vector<Json::Value> plans;
    for (int p = 0; p < 50; ++p) plans.push_back(Veko::Account::NewTradePlanID());
    for (int o = 0; o < 5000; ++o) {
        account.AddPreOrder(ea, o, OrderData(), plans[o % 50], {}, {});
        account.AcceptOrder(ea, o, Json::Value(L"O" + std::to_wstring(o)));
    }
    std::size_t found = 0;
    int p = 0;
    for (auto _ : state) {
        found += account.GetOrdersByTradePlan(plans[p++ % 50]).size();
        benchmark::DoNotOptimize(found);
    }
    if (found != 100 * static_cast<std::size_t>(state.iterations())) state.SkipWithError("orders missed");
}

BENCHMARK(BM_LocalAccountPushes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainMapPushes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GetOrdersByTradePlan)->Unit(benchmark::kMillisecond);

}  // namespace
