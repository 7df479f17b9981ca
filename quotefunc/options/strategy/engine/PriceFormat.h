// The printf format of an instrument's prices, by the decimals its item record shows.
#pragma once

#include <string>

#include "options/strategy/engine/StrategyRecords.h"

namespace zrfunc::stgy {

// "%.<Deci>lf", "%.4lf" when the base quote data service or the item is missing.
std::wstring PriceFormatOf(const ContractKey& key);

}  // namespace zrfunc::stgy
