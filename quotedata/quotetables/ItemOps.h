// The base quote data service's operations on the instruments of a market.
//
// Threads: any thread. Each operation holds the table lock, then the market's items lock, then
// (for one item's record) the item's lock. Keys are resolved by their cached positions when
// these still name an item with the key's MarketID and code, else by the upper-cased code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/MarketTable.h"

namespace Veko::QuoteTables {

class ItemOps {
public:
    explicit ItemOps(MarketTable& table = MarketTable::Instance()) : m_table(table) {}

    // Appends the item to its market; a code already present then looks up the new item.
    // The empty key when the market is absent.
    STKPTR AddItem(const BaseItemData& item);
    // Resolves the key in place and replaces the item's record; the item keeps the MarketID
    // and positions the table keeps for it.
    bool SetItemData(STKPTR& key, const BaseItemData& item);
    bool SetItemDataByCode(int marketId, const std::wstring& code, const BaseItemData& item);
    bool RemoveItem(const STKPTR& key);
    bool RemoveItemByCode(int marketId, const std::wstring& code);
    bool ClearItems(int marketId);
    // Counts beyond what a market can hold are capped.
    void ReserveItems(int marketId, int count);
    int GetItemCount(int marketId);
    // Always a list; empty when the market is absent.
    std::shared_ptr<std::vector<STKPTR>> GetMarketStocks(int marketId);
    std::vector<BaseItemData> GetMarketItems(int marketId);
    // Null when the market is absent or empty.
    std::shared_ptr<STKPTR> GetMarketFirstStock(int marketId);

private:
    MarketTable& m_table;
};

}  // namespace Veko::QuoteTables
