// The pending-cancel registry of the order-operation controller: 1,000 outstanding cancels over
// 100 groups registered, then resolved by one order push each, beside the same run's walk of
// the same items through a plain std::map of JSON arrays.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "controls/OrderUniformControl.h"

namespace {

// 100 groups of 10 give the 1,000 cancels; both benchmarks report their items per second on this
// product.
constexpr int RegistryGroups = 100;
constexpr int RegistryItemsPerGroup = 10;

// The using lines make the inherited members callable from the benchmark, which runs the
// controller's own code and adds none.
class RegistryBenchControl : public COrderUniformControl {
public:
    RegistryBenchControl() : COrderUniformControl(Json::Value()) {}
    using COrderUniformControl::AddCancelItems;
    using COrderUniformControl::UpdateCancelItems;
    using COrderUniformControl::m_mapCancelItems;
};

// keys[g] belongs to items[g], so the two vectors must stay the same length and in the same order.
struct RegistryBenchData {
    std::vector<Json::Value> keys;
    std::vector<Json::Value> items;   // one array per group
    std::vector<Json::Value> pushes;  // one per cancel, groups interleaved
    Json::Value header;
};

// Built once, on the first call, and then shared read-only by both benchmarks. They call it before
// their loops, so building the JSON is never timed.
const RegistryBenchData& BenchData()
{
    static const RegistryBenchData data = [] {
        RegistryBenchData d;
        d.header = Json::Value(Json::objectValue);
        d.header[L"1"] = L"0";
        d.header[L"3"] = L"56005";
        for (int g = 0; g < RegistryGroups; ++g) {
            Json::Value key(Json::objectValue);
            key[L"Identity"] = L"G" + std::to_wstring(g);
            d.keys.push_back(key);
            Json::Value list(Json::arrayValue);
            for (int i = 0; i < RegistryItemsPerGroup; ++i) {
                Json::Value item(Json::objectValue);
                // Numbers are unique over all groups: group 0 holds 1 to 10, group 99 holds 991 to
                // 1000. A push therefore matches exactly one item.
                item[L"65"] = std::to_wstring(g * RegistryItemsPerGroup + i + 1);
                item[L"5"] = L"R" + std::to_wstring(g * RegistryItemsPerGroup + i + 1);
                list.append(item);
            }
            d.items.push_back(list);
        }
        // The group is the inner loop here, so the order is 1, 11, 21 to 991, then 2, 12 and so
        // on. Each group keeps an item until the tenth round, and the last 100 pushes empty one
        // group each.
        for (int i = 0; i < RegistryItemsPerGroup; ++i)
            for (int g = 0; g < RegistryGroups; ++g) {
                Json::Value push(Json::objectValue);
                // Must use the same formula as the items above, or the pushes would resolve
                // nothing.
                push[L"65"] = std::to_wstring(g * RegistryItemsPerGroup + i + 1);
                push[L"156"] = L"5";
                d.pushes.push_back(push);
            }
        return d;
    }();
    return data;
}

void BM_RegistryRegisterAndResolve(benchmark::State& state)
{
    const RegistryBenchData& data = BenchData();
    // One controller serves all iterations, so each must leave its map empty; the check at the end
    // of the loop body reports leftovers that would burden the next one.
    RegistryBenchControl control;
    for (auto _ : state) {
        for (int g = 0; g < RegistryGroups; ++g) control.AddCancelItems(data.items[g], data.keys[g], 0);
        for (const Json::Value& push : data.pushes) control.UpdateCancelItems(HWND(), Json::Value(), data.header, push, false);
        if (!control.m_mapCancelItems.empty()) state.SkipWithError("the registry kept items");
    }
    state.SetItemsProcessed(state.iterations() * RegistryGroups * RegistryItemsPerGroup);
}
BENCHMARK(BM_RegistryRegisterAndResolve)->Unit(benchmark::kMicrosecond);

// The same items in a plain map: inserted, then each push walks the groups for its order number.
void BM_PlainMapWalk(benchmark::State& state)
{
    const RegistryBenchData& data = BenchData();
    for (auto _ : state) {
        // A new map per iteration, because the pushes consume it. Copying the keys and arrays in
        // is timed, as registering is in the other benchmark.
        std::map<Json::Value, Json::Value> groups;
        for (int g = 0; g < RegistryGroups; ++g) groups.emplace(data.keys[g], data.items[g]);
        for (const Json::Value& push : data.pushes) {
            const Json::Value& number = push[L"65"];
            // The walk goes on after a hit, so each push visits every group left. The first push
            // finds number 1 at once in its group and compares all ten items of the other 99: 991
            // comparisons.
            for (auto entry = groups.begin(); entry != groups.end();) {
                Json::Value& items = entry->second;
                bool removed = false;
                // Stops at the removal, since the items behind it have moved down by one index.
                for (Json::ArrayIndex i = 0; i < items.size() && !removed; ++i)
                    if (items[i][L"65"] == number) removed = items.removeIndex(i, nullptr);
                // erase returns the following entry, which is why the loop header does not
                // advance. Emptied groups go, so the map ends empty like the registry.
                if (removed && items.size() == 0) entry = groups.erase(entry);
                else ++entry;
            }
        }
        benchmark::DoNotOptimize(groups);
    }
    state.SetItemsProcessed(state.iterations() * RegistryGroups * RegistryItemsPerGroup);
}
BENCHMARK(BM_PlainMapWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
