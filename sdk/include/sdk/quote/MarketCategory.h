// The category of a contract by the kind of its market group, as the report and the info
// panels name it: "证券", "期货", "个股期权", "外盘", "黄金" for market 3000 otherwise, else empty.
#pragma once

#include <string>

namespace Veko {

class STKPTR;

// Through the base quote data service; without it or the contract's record only the gold
// market has a name.
std::wstring GetMarketCategoryName(const STKPTR& contract);
// The same for a group kind and a market, without the quote tables.
std::wstring MarketCategoryOfGroupKind(int groupKind, int marketId);

}  // namespace Veko
