// The formula engine's indicators grouped for the indicator tree: group name -> indicator name
// -> indicator title. Only the listed kind-1 groups and their listed sub-graph indicators appear;
// the arbitrage analysis indicator never does.
//
// Threads: the user-interface thread, after the chart component has initialised the engine.
#pragma once

#include <functional>
#include <map>
#include <string>

struct tag_INDEXINFO;

using IndicatorGroupMap = std::map<std::wstring, std::map<std::wstring, std::wstring>>;

// The engine calls the grouping reads; the tests put a table of records in their place.
struct IndicatorCatalogueSource {
    std::function<int(short kind)> groupNum;
    std::function<int(short kind, int position)> groupId;
    std::function<const char*(short kind, int position)> groupName;
    std::function<int()> indexCount;
    std::function<const tag_INDEXINFO*(int number)> indexInfo;
};

// The outside formula engine itself.
IndicatorCatalogueSource EngineIndicatorCatalogue();

IndicatorGroupMap BuildIndicatorGroups();
IndicatorGroupMap BuildIndicatorGroups(const IndicatorCatalogueSource& source);
