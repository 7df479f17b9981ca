// A 6019 answer of 10,000 orders of 30 fields, delivered to the trade-API stand-in in its
// scripted mode and read by position in the callback, as the terminal reads every answer:
// within 2x of a plain loop over the same JSON that copies each name and value out (the
// limit of any reader), and under 100 ms.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include "step_answer.h"
#include "steptrade/step_api.h"
#include "steptrade/step_script.h"

namespace {

constexpr int kRecords = 10000;
constexpr int kFields = 30;

std::string Answer() { return StepOrdersAnswer(kRecords, kFields); }

// What the callback read, for the waiting bench to see.
struct Reading {
    std::mutex lock;
    std::condition_variable done;
    bool read { false };
    long fields { 0 };
};
Reading gReading;

int ReadAll(int, int response)
{
    static char name[32], value[65536];
    long fields = 0;
    for (int pos = 0; StepApi_VKSTEP_GetBaseRecFieldByPos(response, pos, name, 32, value, 65536) > 0; ++pos)
        ++fields;
    for (int ok = StepApi_VKSTEP_GotoFirst(response); ok; ok = StepApi_VKSTEP_GotoNext(response))
        for (int pos = 0; StepApi_VKSTEP_GetFieldByPos(response, pos, name, 32, value, 65536) > 0; ++pos)
            ++fields;
    {
        std::lock_guard guard(gReading.lock);
        gReading.read = true;
        gReading.fields = fields;
    }
    gReading.done.notify_all();
    return 0;
}

void BM_ScriptedAnswerReadByPosition(benchmark::State& state)
{
    const std::string json = Answer();
    StepApi_Init();
    const StepApiCallbackFunc table[1] = { &ReadAll };
    StepApi_SetCallBackFunc(table, int(sizeof table));
    const int user = StepApi_CreateUser();
    StepApi_SetAddr(user, "script:");
    for (auto _ : state) {
        {
            std::lock_guard guard(gReading.lock);
            gReading.read = false;
        }
        StepScript_Deliver(user, json.c_str());
        std::unique_lock guard(gReading.lock);
        gReading.done.wait(guard, [] { return gReading.read; });
    }
    state.counters["fields"] = double(gReading.fields);
    state.counters["MB"] = double(json.size()) / 1e6;
    state.SetLabel("target < 100 ms, within 2x of the plain loop");
    StepApi_CloseUser(user);
    StepApi_Release();
}
BENCHMARK(BM_ScriptedAnswerReadByPosition)->Unit(benchmark::kMillisecond);

// The limit: one pass over the text, each name and value copied out, escapes left as they are.
void BM_PlainLoopOverTheJson(benchmark::State& state)
{
    const std::string json = Answer();
    static char name[32], value[65536];
    for (auto _ : state) {
        long fields = 0;
        bool isName = true;
        const char* p = json.data();
        const char* end = p + json.size();
        while (p < end) {
            if (*p != '"') {
                if (*p == ',' || *p == '{')
                    isName = true;
                ++p;
                continue;
            }
            const char* start = ++p;
            while (p < end && *p != '"')
                p += *p == '\\' ? 2 : 1;
            const std::size_t n = std::size_t(p - start);
            char* into = isName ? name : value;
            const std::size_t room = isName ? sizeof name - 1 : sizeof value - 1;
            std::memcpy(into, start, n < room ? n : room);
            into[n < room ? n : room] = '\0';
            fields += !isName;
            isName = !isName;
            ++p;
        }
        benchmark::DoNotOptimize(fields);
        benchmark::DoNotOptimize(name);
        state.counters["fields"] = double(fields);
    }
}
BENCHMARK(BM_PlainLoopOverTheJson)->Unit(benchmark::kMillisecond);

}  // namespace
