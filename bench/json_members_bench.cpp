// Member names, look-ups, copies and text keys of the JSON library as the order road uses
// them, with the caches cold: between two orders the cores idle and lose their caches, so what
// a step costs is mostly the lines it touches.
//
// ColdRecords: each iteration first walks a buffer larger than the caches, then (timed) builds
// a dozen records of 15 members from 200 names (field names, numbers such as "112", Chinese),
// reads members back by name (found and missing ones), copies each record, and finds records
// in maps keyed by their text values, by records and by long ids, as the accounts' indexes do. The process holds 3,000
// other shared names first, made in between the road's, as a running terminal does.
// "median_us" is the median iteration; WarmRecords is the same without the walk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace {

struct Names {
    std::vector<std::wstring> road;
    std::vector<std::wstring> others;
};

const Names& names()
{
    static const Names held = [] {
        Names made;
        static const wchar_t* const kFields[] = {
            L"AccountID", L"BuyOrSell", L"OpenOrClose", L"Contract", L"ExchangeID", L"Price", L"Volume",
            L"VolumeTraded", L"VolumeFrozen", L"PositionKey", L"OrderRef", L"OrderSysID", L"Status",
            L"StatusText", L"InsertTime", L"TradePlanID", L"ActionID", L"Direction", L"HedgeFlag",
            L"PriceType", L"TimeCondition", L"成交量", L"成本价", L"持仓", L"委托价格", L"合约代码",
        };
        for (const wchar_t* field : kFields) made.road.emplace_back(field);
        for (int i = 0; made.road.size() < 200; ++i) {
            made.road.push_back(std::to_wstring(100 + i));
            made.road.push_back(std::wstring(kFields[i % 26]) + L"Of" + std::to_wstring(i));
        }
        made.road.resize(200);
        for (int i = 0; i < 3000; ++i) made.others.push_back(L"Other" + std::to_wstring(i * 7919 % 100000));
        // Shared in an order that mixes the road's names with the others.
        Json::Value warm(Json::objectValue);
        for (std::size_t i = 0; i < made.others.size(); ++i) {
            Json::Value record(Json::objectValue);
            record[made.others[i]] = 1;
            if (i % 15 < made.road.size() / 15 && i < made.road.size() * 15) record[made.road[i / 15]] = 2;
        }
        return made;
    }();
    return held;
}

// Larger than the caches this process shares with the rest of the machine.
void coolCaches()
{
    static std::vector<std::uint64_t> room(48u << 17);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < room.size(); i += 8) sum += room[i] += 1;
    benchmark::DoNotOptimize(sum);
}

double roadOnce(const Names& held)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<Json::Value> records;
    records.reserve(12);
    unsigned seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int r = 0; r < 12; ++r) {
        Json::Value record(Json::objectValue);
        for (int m = 0; m < 15; ++m) record[held.road[next() % held.road.size()].c_str()] = m;
        record[L"Contract"] = L"rb" + std::to_wstring(2401 + r);
        records.push_back(std::move(record));
    }
    int found = 0;
    for (const Json::Value& record : records) {
        for (int m = 0; m < 6; ++m) {
            const std::wstring& name = held.road[next() % held.road.size()];
            found += record.isMember(name.c_str()) ? 1 : 0;
            found += record[name.c_str()].asInt();
        }
        found += record[L"PositionKey"].asInt() + record[L"VolumeTraded"].asInt();
    }
    std::vector<Json::Value> copies(records.begin(), records.end());
    std::map<Json::Value, int> byContract;
    for (int i = 0; i < 40; ++i) byContract.emplace(Json::Value(L"rb" + std::to_wstring(2401 + i * 3 % 40)), i);
    for (const Json::Value& copy : copies) {
        const auto it = byContract.find(copy[L"Contract"]);
        found += it != byContract.end() ? it->second : 0;
    }
    // Records and ids as keys, as the accounts' position and order indexes hold them.
    std::map<Json::Value, int> byPosition;
    std::map<Json::Value, int> byId;
    auto positionKey = [](int i) {
        Json::Value key(Json::objectValue);
        key[L"AccountID"] = L"80001234";
        key[L"Contract"] = L"rb" + std::to_wstring(2401 + i % 20);
        key[L"Direction"] = i % 2;
        key[L"HedgeFlag"] = L"1";
        return key;
    };
    auto id = [](int i) { return Json::Value(L"5f0c2a9e-7d41-4b8e-9c3a-" + std::to_wstring(100000000000 + i)); };
    for (int i = 0; i < 40; ++i) {
        byPosition.emplace(positionKey(i), i);
        byId.emplace(id(i * 17 % 40), i);
    }
    for (int i = 0; i < 12; ++i) {
        const auto position = byPosition.find(positionKey(i * 7 % 40));
        found += position != byPosition.end() ? position->second : 0;
        const auto order = byId.find(id(i * 5 % 40));
        found += order != byId.end() ? order->second : 0;
    }
    benchmark::DoNotOptimize(found);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void runRecords(benchmark::State& state, bool cold)
{
    const Names& held = names();
    std::vector<double> times;
    for (auto _ : state) {
        if (cold) coolCaches();
        const double micros = roadOnce(held);
        state.SetIterationTime(micros / 1e6);
        times.push_back(micros);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) state.counters["median_us"] = times[times.size() / 2];
}

void ColdRecords(benchmark::State& state) { runRecords(state, true); }
void WarmRecords(benchmark::State& state) { runRecords(state, false); }

}  // namespace

BENCHMARK(ColdRecords)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(WarmRecords)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
