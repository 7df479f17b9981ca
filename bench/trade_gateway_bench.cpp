// The trade-API gateway's two hot paths.
// - TradeRequestDispatcher::Request on a busy account: 100 refreshes of 10 function numbers
//   wait, and each call is covered by one of them after a walk over the queue; against the
//   same walk over a std::deque<int> (function and contract in one number). Target: under
//   2 µs a call, within 4x the deque.
// - CStepApiWrap::ReadResponse of a 6019 answer of 500 records x 40 fields, delivered by the
//   scripted trade-API stand-in and read in its callback; against the callback reading the
//   same answer by position without JSON. Target: within 3x. The counter read_ms is the
//   reading thread's processor time of the read alone, without the delivery.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "gateway/CStepApiWrap.h"
#include "gateway/ScriptTradeAPI.h"
#include "gateway/TradeRequestDispatcher.h"
#include "platform/module.h"
#include "step_answer.h"
#include "steptrade/step_script.h"

namespace {

using Veko::Account::CStepApiWrap;
using Veko::Account::ScriptTradeAPI;
using Veko::Account::TradeApiOwnerI;
using Veko::Account::TradeRequestDispatcher;

// ---- request pacing ----------------------------------------------------------------------------

constexpr int Functions[10] { 6014, 6072, 6073, 6074, 6109, 6118, 7000, 7001, 9313, 6078 };
constexpr int Contracts = 10;
constexpr int Calls = 1000;

class Owner : public TradeApiOwnerI {
public:
    ScriptTradeAPI& GetTradeApi() override { return api; }
    ScriptTradeAPI api;
};

Json::Value Refresh(int contract)
{
    Json::Value data(Json::arrayValue);
    data.append(Json::Value());
    Json::Value& record = data.append(Json::Value(Json::objectValue));
    record[L"54"] = L"SHFE";
    record[L"63"] = L"C" + std::to_wstring(contract);
    return data;
}

void BM_DispatcherRequestOnABusyAccount(benchmark::State& state)
{
    Owner owner;
    TradeRequestDispatcher dispatcher(owner);
    Json::Value settings(Json::objectValue);
    settings[L"MinQueryInterval"] = 1000000000;
    settings[L"SmartMerge"] = true;
    dispatcher.SetOptions(settings);
    dispatcher.Request(9999, Json::Value());
    for (int contract = 0; contract < Contracts; ++contract)
        for (int function : Functions) dispatcher.Request(function, Refresh(contract));
    std::vector<Json::Value> calls;
    for (int i = 0; i < Calls; ++i) calls.push_back(Refresh((i / 10) % Contracts));
    int i = 0, covered = 0;
    for (auto _ : state) {
        const Json::Value result = dispatcher.Request(Functions[i % 10], calls[std::size_t(i)]);
        covered += result[L"Result"].asInt() == -1;
        i = (i + 1) % Calls;
    }
    state.counters["covered"] = double(covered) / double(state.iterations());
    state.SetLabel("per call; target < 2 us, within 4x of the deque walk");
}
BENCHMARK(BM_DispatcherRequestOnABusyAccount);

void BM_DequeWalkOfTheSameQueue(benchmark::State& state)
{
    std::deque<int> queue;
    for (int contract = 0; contract < Contracts; ++contract)
        for (int function : Functions) queue.push_back(function * 100 + contract);
    int i = 0, covered = 0;
    for (auto _ : state) {
        const int function = Functions[i % 10], contract = (i / 10) % Contracts;
        int result = 0;
        for (const int waiting : queue) {
            if (waiting / 100 != function) continue;
            if (waiting % 100 == contract) {
                result = -1;
                break;
            }
        }
        if (result == 0) queue.push_back(function * 100 + contract);
        benchmark::DoNotOptimize(result);
        covered += result == -1;
        i = (i + 1) % Calls;
    }
    state.counters["covered"] = double(covered) / double(state.iterations());
}
BENCHMARK(BM_DequeWalkOfTheSameQueue);

// ---- answers read in the callback --------------------------------------------------------------

constexpr int Records = 500;
constexpr int Fields = 40;

struct Reading {
    std::mutex lock;
    std::condition_variable done;
    bool read { false };
    bool asJson { true };
    CStepApiWrap* wrap { nullptr };
    long fields { 0 };
    // The answer read, dropped outside the timed part: its destruction is the reader's caller's.
    Json::Value kept;
};
Reading gReading;

// The reading thread's own processor time: the read alone, whatever else the machine runs.
double ThreadSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
double gReadSeconds = 0;
int ReadInCallback(int, int response)
{
    const double start = ThreadSeconds();
    long fields = 0;
    Json::Value answer;
    if (gReading.asJson) {
        gReading.wrap->ReadResponse(response, answer);
        for (Json::ArrayIndex i = 0; i < answer.size(); ++i) fields += long(answer[i].size());
    } else {
        static char name[32], value[65536];
        CStepApiWrap& w = *gReading.wrap;
        for (int pos = 0; w.StepApi_VKSTEP_GetBaseRecFieldByPos(response, pos, name, 32, value, 65536) > 0; ++pos)
            ++fields;
        for (int ok = w.StepApi_VKSTEP_GotoFirst(response); ok; ok = w.StepApi_VKSTEP_GotoNext(response))
            for (int pos = 0; w.StepApi_VKSTEP_GetFieldByPos(response, pos, name, 32, value, 65536) > 0; ++pos)
                ++fields;
    }
    gReadSeconds += ThreadSeconds() - start;
    {
        std::lock_guard guard(gReading.lock);
        gReading.read = true;
        gReading.fields = fields;
        gReading.kept = std::move(answer);
    }
    gReading.done.notify_all();
    return 0;
}

void DeliverAndRead(benchmark::State& state, bool asJson)
{
    const std::string json = StepOrdersAnswer(Records, Fields);
    ScriptTradeAPI api;
    api.Init(L"VKTradeAPI_Sim.dll", L"");
    api.SetAddress(L"TRADEIP", L"script:");
    const auto wrap = api.GetStepApiWrap();
    const auto deliver = reinterpret_cast<decltype(&StepScript_Deliver)>(
        ::GetProcAddress(::GetModuleHandleW(L"VKTradeAPI_Sim.dll"), "StepScript_Deliver"));
    if (!wrap || !wrap->StepApi_SetCallBackFunc || !deliver || api.GetUserHandle() == 0) {
        state.SkipWithError("the staged trade-API stand-in is missing");
        return;
    }
    // The bench's own callback in place of the process's, so that only the reading differs.
    const StepApiCallbackFunc table[1] = { &ReadInCallback };
    wrap->StepApi_SetCallBackFunc(table, int(sizeof table));
    gReading.wrap = wrap.get();
    gReading.asJson = asJson;
    for (auto _ : state) {
        {
            std::lock_guard guard(gReading.lock);
            gReading.read = false;
        }
        deliver(api.GetUserHandle(), json.c_str());
        std::unique_lock guard(gReading.lock);
        gReading.done.wait(guard, [] { return gReading.read; });
        state.PauseTiming();
        gReading.kept = Json::Value();
        state.ResumeTiming();
    }
    state.counters["fields"] = double(gReading.fields);
    state.counters["read_ms"] = gReadSeconds * 1000 / double(state.iterations());
    gReadSeconds = 0;
    api.Close();
}

void BM_ReadResponseOfAScriptedAnswer(benchmark::State& state)
{
    DeliverAndRead(state, true);
    state.SetLabel("target within 3x of the by-position loop");
}
BENCHMARK(BM_ReadResponseOfAScriptedAnswer)->Unit(benchmark::kMillisecond);

void BM_ByPositionLoopOfTheSameAnswer(benchmark::State& state) { DeliverAndRead(state, false); }
BENCHMARK(BM_ByPositionLoopOfTheSameAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
