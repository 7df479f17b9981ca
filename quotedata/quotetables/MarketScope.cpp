/*
 * Turns a key, which carries an id, a code and cached positions, into a market and an item. The
 * positions are tried first and the indexes second; ResolveKey then writes the found positions
 * back, so the next lookup can be direct.
 */
#include "quotetables/MarketScope.h"

namespace Veko::QuoteTables {

MarketRecord* FindKeyMarket(const MarketTable& table, const STKPTR& key)
{
    MarketRecord* market = table.GetMarketAt(key.Market);
    if (market && market->Base.MarketID == key.MarketID) return market;
    return table.FindMarket(key.MarketID);
}

int ResolveSerial(const MarketRecord& market, const STKPTR& key)
{
    // A serial has meaning only within the market position it was cached with.
    if (key.Market == market.Base.Market) {
        const ItemRecord* item = market.GetItem(key.Serial);
        if (item && item->Data.MarketID == key.MarketID && item->Data.VKCode == key.VKCode) return key.Serial;
    }
    const int serial = market.FindItemIndex(key.VKCode);
    // GetItem turns a missed lookup into -1.
    return market.GetItem(serial) ? serial : -1;
}

bool ResolveKey(const MarketRecord& market, STKPTR& key)
{
    const int serial = ResolveSerial(market, key);
    if (serial < 0) return false;
    key.Market = market.Base.Market;
    key.Serial = serial;
    return true;
}

STKPTR ItemKey(const MarketRecord& market, int serial)
{
    ItemRecord* item = market.GetItem(serial);
    if (!item) return {};
    std::lock_guard guard(item->Lock);
    return STKPTR(market.Base.MarketID, item->Data.VKCode, market.Base.Market, serial);
}

}  // namespace Veko::QuoteTables
