/*
 * Adds, replaces, removes and lists the instruments of one market. Methods that touch the table
 * open a MarketScope, whose locks last until they return, and give up early when the market is
 * absent. The variants that take a code build a key from it and join the keyed path, where the
 * cached positions or the code index find the item.
 */
#include "quotetables/ItemOps.h"

#include "quotetables/MarketScope.h"

namespace Veko::QuoteTables {

STKPTR ItemOps::AddItem(const BaseItemData& item)
{
    MarketScope market(m_table, item.MarketID);
    if (!market) return {};
    const int serial = market->AddItem(item, DynItemData());
    // The key carries both positions from the table, not those in the caller's record, so later
    // lookups can take the short path.
    return STKPTR(item.MarketID, item.VKCode, market->Base.Market, serial);
}

bool ItemOps::SetItemData(STKPTR& key, const BaseItemData& item)
{
    MarketScope market(m_table, key);
    if (!market || !ResolveKey(*market, key)) return false;
    ItemRecord* record = market->GetItem(key.Serial);
    // Held over the copy and the restore, so a reader under this lock never sees the caller's
    // positions.
    std::lock_guard guard(record->Lock);
    // The positions are the table's: a record built by the caller carries none.
    const BaseItemData kept = record->Data;
    record->Data = item;
    // An item at serial 3 replaced from a record that says 7 stays at 3.
    record->Data.MarketID = kept.MarketID;
    record->Data.Market = kept.Market;
    record->Data.Serial = kept.Serial;
    return true;
}

bool ItemOps::SetItemDataByCode(int marketId, const std::wstring& code, const BaseItemData& item)
{
    // The refreshed positions go into this local key and are dropped with it.
    STKPTR key(marketId, code);
    return SetItemData(key, item);
}

bool ItemOps::RemoveItem(const STKPTR& key)
{
    MarketScope market(m_table, key);
    if (!market) return false;
    const int serial = ResolveSerial(*market, key);
    return serial >= 0 && market->RemoveItem(serial);
}

bool ItemOps::RemoveItemByCode(int marketId, const std::wstring& code) { return RemoveItem(STKPTR(marketId, code)); }

bool ItemOps::ClearItems(int marketId)
{
    MarketScope market(m_table, marketId);
    if (!market) return false;
    market->ClearItems();
    return true;
}

void ItemOps::ReserveItems(int marketId, int count)
{
    MarketScope market(m_table, marketId);
    if (market) market->ReserveItems(count);
}

int ItemOps::GetItemCount(int marketId)
{
    MarketScope market(m_table, marketId);
    return market ? market->GetItemCount() : 0;
}

std::shared_ptr<std::vector<STKPTR>> ItemOps::GetMarketStocks(int marketId)
{
    MarketScope market(m_table, marketId);
    if (!market) return std::make_shared<std::vector<STKPTR>>();
    return std::make_shared<std::vector<STKPTR>>(market->GetItemKeys());
}

std::vector<BaseItemData> ItemOps::GetMarketItems(int marketId)
{
    MarketScope market(m_table, marketId);
    std::vector<BaseItemData> items;
    if (!market) return items;
    items.reserve(static_cast<std::size_t>(market->GetItemCount()));
    // The items lock keeps the count steady; each record is then copied whole under its own lock.
    for (int i = 0; i < market->GetItemCount(); ++i) {
        ItemRecord* item = market->GetItem(i);
        std::lock_guard guard(item->Lock);
        items.push_back(item->Data);
    }
    return items;
}

std::shared_ptr<STKPTR> ItemOps::GetMarketFirstStock(int marketId)
{
    MarketScope market(m_table, marketId);
    if (!market || market->GetItemCount() == 0) return nullptr;
    return std::make_shared<STKPTR>(ItemKey(*market, 0));
}

}  // namespace Veko::QuoteTables
