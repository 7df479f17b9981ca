// The simulators' universe for the foreign-futures and stock kinds: the information panels'
// instruments (NYMEX CL among them) and a stock market SZSE (1100) with 000651 and 300750, traded
// in units of 100 (the panels have an index 000001 of their own). As JSON, for --universe.
#pragma once

#include <utility>
#include <string>

#include "market/universe.h"
#include "market/universe_file.h"
#include "../../../simulators/tests/trade/stock_universe.h"

namespace accounttest {

inline constexpr int StockUniverseSzse = 1100;

inline std::string PanelsWithStocksUniverse()
{
    sim::market::Universe universe = sim::market::PanelUniverse();
    universe = sim::trade::testing::StockUniverse(std::move(universe), { "000651", "300750" });
    return sim::market::UniverseToJson(universe);
}

}  // namespace accounttest
