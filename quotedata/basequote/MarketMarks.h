// Presentation knowledge laid over the instrument tables: configured leading indices, short
// names, and the main-contract marks of the domestic futures.
//
// Threads: any thread. The table operations take the table lock, then a market's items lock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "tables/MarketTable.h"

namespace Veko {
class BlockMgr;
}

namespace Veko::BaseQuote {

// The container name of the leading-index settings ({Valid, Stocks}).
inline constexpr const wchar_t* LeadingIndexUnitName = L"领先指标设置";

// True when the stock is one of the leading indices listed in the Cfg folder's "spconfig.ini"
// (section "LXIDX"). The list is read once and kept in the container until someone clears
// its `Valid`.
bool IsLeadingIndexStock(const STKPTR& stock);

// Replaces name beginnings by the short names of the Cfg folder's "ShortName.ini".
void LoadShortNames(MarketTable& table = MarketTable::Instance());

// The futures base data of a stock; null when there is none.
using FuturesBaseDataSource = std::function<Json::Value(const STKPTR&)>;
// Marks each listed stock 1 (main contract, "2005" = 77) or 2; stocks without base data keep
// their mark.
void MarkMainContracts(const std::vector<STKPTR>& stocks, const FuturesBaseDataSource& baseData,
                       MarketTable& table = MarketTable::Instance());

// Marks the members of the domestic futures main-contract block ("Special_1000"); nothing
// without that block. Callers clear the marks first.
void BuildMainContractsBlock(const BlockMgr& blocks, const FuturesBaseDataSource& baseData,
                             MarketTable& table = MarketTable::Instance());

// Clears the marks of every domestic futures market.
void ClearMainContractMarks(MarketTable& table = MarketTable::Instance());

// Drops every market; the market-information resume stays.
void ResetMarkets(MarketTable& table = MarketTable::Instance());

}  // namespace Veko::BaseQuote
