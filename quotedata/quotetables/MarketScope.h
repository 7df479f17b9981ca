// The locks one operation on a market holds: the table lock, then the market's items lock.
// Both are released in reverse order when the scope ends.
#pragma once

#include <mutex>

#include "tables/MarketTable.h"

namespace Veko::QuoteTables {

// The market of a key: its cached position when that still holds the key's MarketID, else the
// id index. Callers hold the table lock.
MarketRecord* FindKeyMarket(const MarketTable& table, const STKPTR& key);

class MarketScope {
public:
    MarketScope(MarketTable& table, int marketId) : m_table(table.TableLock) { Enter(table.FindMarket(marketId)); }
    MarketScope(MarketTable& table, const STKPTR& key) : m_table(table.TableLock) { Enter(FindKeyMarket(table, key)); }

    explicit operator bool() const { return m_market != nullptr; }
    MarketRecord* operator->() const { return m_market; }
    MarketRecord& operator*() const { return *m_market; }

private:
    void Enter(MarketRecord* market)
    {
        m_market = market;
        if (m_market) m_items = std::unique_lock(m_market->ItemsLock);
    }

    std::unique_lock<Utility::RecMutex> m_table;
    std::unique_lock<Utility::RecMutex> m_items;
    MarketRecord* m_market { nullptr };
};

// The position of the item a key names in its market, or -1. The key's cached positions are
// trusted when they still name an item with the key's MarketID and exactly its code; else the
// upper-cased quote-code index decides. Callers hold the table lock and the market's items lock.
int ResolveSerial(const MarketRecord& market, const STKPTR& key);

// The same, refilling the key's Market and Serial; false when the item is absent.
bool ResolveKey(const MarketRecord& market, STKPTR& key);

// The key of the item at a position, read under the item's lock.
STKPTR ItemKey(const MarketRecord& market, int serial);

}  // namespace Veko::QuoteTables
