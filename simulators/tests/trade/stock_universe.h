// A stock market added to a simulated universe, for the tests of the simulator and of the
// accounts that trade on it.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "market/universe.h"

namespace sim::trade::testing {

// A stock market beside `base`: SZSE with two stocks (000001 and 300750), traded in units of
// 100. The information panels' universe has an index 000001 of its own.
inline sim::market::Universe StockUniverse(sim::market::Universe base, std::vector<std::string> codes = { "000001", "300750" })
{
    int group = 0;
    for (const sim::market::Variety& v : base.varieties)
        group = std::max(group, v.group.id);
    base.markets.push_back({ 1100, "SZSE", "深圳证券交易所" });
    sim::market::Variety stock;
    stock.code = "szstock";
    stock.name = "深市股票";
    stock.market = 1100;
    stock.tick = 0.01;
    stock.multiplier = 1;
    stock.deci = 2;
    stock.limitPercent = 10;
    stock.volumeUnit = 100;
    stock.basePrice = 12;
    stock.group = { group + 1, 1, 5, { { 930, 1130 }, { 1300, 1500 } } };
    stock.contracts = std::move(codes);
    base.varieties.push_back(stock);
    return base;
}

}  // namespace sim::trade::testing
