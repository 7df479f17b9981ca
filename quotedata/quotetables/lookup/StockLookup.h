// The base quote data service's look-ups: a code typed by a user, a trade code, an alias or a
// short code with a one-digit year turned into an instrument key; and the item's base record.
//
// Look-up options (a JSON object; anything else means none), each member read on its own:
//   "HardMap"          object of text members: each name and its value name one instrument;
//   "ShortCodeProbably" true: also probe the items' trade codes by the rules of
//   "ShortCodeMapType" an array of rule numbers (see CodeRules.h); anything else: no probe;
//   "MapSvrVStock"     true: the server virtual instrument's real key replaces the found one.
//
// Threads: any thread. Lock order: table lock, the market's items lock, an item's lock. The
// probe holds the first two over all the market's items. The virtual-instrument step runs with
// no table lock held, since the virtual map takes its own lock before the table's.
#pragma once

#include <memory>
#include <string>

#include "sdk/json/value.h"
#include "tables/MarketTable.h"

namespace Veko {
class ServerVirtualStockMap;
}

namespace Veko::QuoteTables {

class StockLookup {
public:
    // Without a map, the process's server virtual instrument map is used.
    explicit StockLookup(MarketTable& table = MarketTable::Instance(), ServerVirtualStockMap* virtualStocks = nullptr)
        : m_table(table), m_virtualStocks(virtualStocks)
    {
    }

    // The first market in table order holding the code (options not used); never null: the
    // empty key when no market holds it.
    std::shared_ptr<STKPTR> FindStockAnyMarket(const std::wstring& code, const Json::Value& options);
    // Null when nothing matches.
    std::shared_ptr<STKPTR> FindStock(int marketId, const std::wstring& code, const Json::Value& options);
    // The key when it resolves, else the first item of the first market, else the empty key.
    STKPTR ValidStockOrFirst(const STKPTR& key);
    // Refreshes Market and Serial; false when the instrument is absent.
    bool ResolveStock(STKPTR& key);
    // False, leaving `out` as it was, when the key does not resolve.
    bool GetItemDataTo(const STKPTR& key, BaseItemData& out);
    std::shared_ptr<BaseItemData> GetItemData(const STKPTR& key);

private:
    STKPTR FindInMarket(int marketId, const std::wstring& code, const Json::Value& options);
    STKPTR MapToServerVirtual(const STKPTR& found);

    MarketTable& m_table;
    ServerVirtualStockMap* m_virtualStocks { nullptr };
};

}  // namespace Veko::QuoteTables
