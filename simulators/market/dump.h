// A text dump of the model: the universe, then per contract and trading day the day's
// values and a digest of its ticks, trend and bars. Two equal dumps mean equal data.
#pragma once

#include <string>
#include <vector>

#include "market/model.h"

namespace sim::market {

std::string DumpUniverse(const Universe& universe);
// One line for a contract on a trading day; empty when the model has no data for it.
std::string DumpDay(MarketModel& model, const std::string& code, int tradingDay);
std::string FormatTime(std::int64_t ms);

}  // namespace sim::market
