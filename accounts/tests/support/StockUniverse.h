// The simulators' universe for the foreign-futures and stock kinds: the information panels'
// instruments (NYMEX CL among them) and a stock market SZSE (1100) with 000651 and 300750, traded
// in units of 100 (the panels have an index 000001 of their own). As JSON, for --universe.
#pragma once

#include <algorithm>
#include <string>

#include "market/universe.h"
#include "market/universe_file.h"

namespace accounttest {

inline constexpr int StockUniverseSzse = 1100;

inline std::string PanelsWithStocksUniverse()
{
    sim::market::Universe universe = sim::market::PanelUniverse();
    int group = 0;
    for (const sim::market::Variety& v : universe.varieties) group = std::max(group, v.group.id);
    universe.markets.push_back({ StockUniverseSzse, "SZSE", "深圳证券交易所" });
    sim::market::Variety stock;
    stock.code = "szstock";
    stock.name = "深市股票";
    stock.market = StockUniverseSzse;
    stock.tick = 0.01;
    stock.multiplier = 1;
    stock.deci = 2;
    stock.limitPercent = 10;
    stock.volumeUnit = 100;
    stock.basePrice = 12;
    stock.group = { group + 1, 1, 5, { { 930, 1130 }, { 1300, 1500 } } };
    stock.contracts = { "000651", "300750" };
    universe.varieties.push_back(stock);
    return sim::market::UniverseToJson(universe);
}

}  // namespace accounttest
