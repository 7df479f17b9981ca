/*
 * Connects the request code to the running services, the history cache, the market table and the
 * block store. Services are looked up again on every call and no handle is kept, so a service that
 * appears or goes away is noticed by the next call. Where the base service is missing, the methods
 * answer with an empty value or false.
 */
#include "subscribe/requests/RequestEnv.h"

#include <mutex>

#include "blocks/BlockMgr.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "series/HisDataCache.h"
#include "tables/MarketTable.h"

namespace Veko::QuoteRequests {

namespace {

Utility::Handle<Interface::BaseQuoteDataSvcI> Base()
{
    return Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

}  // namespace

bool ServiceRequestEnv::HasBaseQuoteData() { return static_cast<bool>(Base()); }

SessionHandle ServiceRequestEnv::MarketSession(int marketId)
{
    const auto base = Base();
    return base ? base->GetMarketAttachment(marketId) : SessionHandle();
}

std::map<SessionHandle, StockSet> ServiceRequestEnv::GroupBySession(const StockSet& stocks)
{
    const auto base = Base();
    // An empty map makes the caller's loop over sessions send nothing.
    return base ? base->CopyStockSet(stocks) : std::map<SessionHandle, StockSet>();
}

bool ServiceRequestEnv::ItemGroup(const STKPTR& stock, int& groupId)
{
    const auto base = Base();
    const auto item = base ? base->GetItemData(stock) : nullptr;
    // The caller's groupId is written only when an item record exists.
    if (item) groupId = item->GroupID;
    return static_cast<bool>(item);
}

Bytes ServiceRequestEnv::CachedSeries(const DataKey& key)
{
    // Stays empty when the cache adds nothing, which the request code reads as "nothing cached".
    Bytes records;
    HisDataCache::Instance().GetSeries(key, records);
    return records;
}

// The file goes too: the cache would read a kept file back in on the next copy.
void ServiceRequestEnv::DropSeries(const DataKey& key) { HisDataCache::Instance().DropSeries(key, false); }

bool ServiceRequestEnv::NeedsRequest(const DataKey& key) { return HisDataCache::Instance().IsTrendRequestNeeded(key); }

void ServiceRequestEnv::MarkRequested(const DataKey& key) { HisDataCache::Instance().RecordTrendRequest(key); }

bool ServiceRequestEnv::MarketTime(int marketId, Utility::VirDate& out)
{
    MarketTable& table = MarketTable::Instance();
    // The table lock is taken before the record lock and held to the end, because the record
    // pointer is good only as long as the market stays in the table. The time is copied out under
    // both.
    std::lock_guard<Utility::RecMutex> tableGuard(table.TableLock);
    const MarketRecord* market = table.FindMarket(marketId);
    if (!market) return false;
    std::lock_guard<Utility::RecMutex> recordGuard(market->RecordLock);
    out = market->Base.MarketTime;
    return true;
}

Utility::Handle<Interface::TimeServiceI> ServiceRequestEnv::TimeService()
{
    return Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
}

Utility::Handle<Block> ServiceRequestEnv::FindBlock(const std::wstring& blockId)
{
    return BlockMgr::Instance().FindBlock(blockId);
}

}  // namespace Veko::QuoteRequests
