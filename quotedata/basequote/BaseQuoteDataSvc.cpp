#include "basequote/BaseQuoteDataSvc.h"

#include "basequote/ExtDataAccess.h"
#include "basequote/MarketMarks.h"
#include "basequote/SeriesAccess.h"
#include "blocks/BlockMgr.h"
#include "futures/FuturesInfo.h"
#include "platform/sync.h"
#include "quotetables/ItemOps.h"
#include "reinit/ReinitEnv.h"
#include "quotetables/MarketOps.h"
#include "quotetables/blocks/MarketSessions.h"
#include "quotetables/blocks/QuoteBlocks.h"
#include "quotetables/lookup/StockLookup.h"
#include "series/HisDataCache.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko::BaseQuote {
namespace {

using QuoteTables::ItemOps;
using QuoteTables::MarketOps;
using QuoteTables::MarketSessions;
using QuoteTables::QuoteBlocks;
using QuoteTables::StockLookup;

}  // namespace

BaseQuoteDataSvc::BaseQuoteDataSvc() : ServiceInterface(FullName, 1), m_subscriber(new ScriptQuoteSubscriber) {}

BaseQuoteDataSvc::~BaseQuoteDataSvc()
{
    m_subscriber = {};
    // Manual reset: every waiter wakes, not just one.
    if (HANDLE gone = CreateEventW(nullptr, TRUE, FALSE, FullName)) {
        SetEvent(gone);
        CloseHandle(gone);
    }
}

std::map<std::wstring, std::wstring> BaseQuoteDataSvc::MakeProperties()
{
    return { { L"Name", L"基础数据服务" },
             { L"Description", L"提供获取市场代码表、实时行情、历史数据等内容的API访问接口。" } };
}

std::int32_t BaseQuoteDataSvc::AddMarket(std::int32_t marketId) { return MarketOps().AddMarket(marketId); }

bool BaseQuoteDataSvc::SetMarketData(const BaseMarketData& data) { return MarketOps().SetMarketData(data); }

void BaseQuoteDataSvc::SetMarketTime(std::int32_t marketId, const DateTime& time)
{
    MarketSessions().SetMarketTime(marketId, time);
}

std::shared_ptr<BaseMarketData> BaseQuoteDataSvc::FindMarketByCode(const std::wstring& code)
{
    return MarketOps().FindMarketByCode(code);
}

std::shared_ptr<BaseMarketData> BaseQuoteDataSvc::GetMarketData(std::int32_t marketId)
{
    return MarketOps().GetMarketData(marketId);
}

bool BaseQuoteDataSvc::RemoveMarket(std::int32_t marketId) { return MarketOps().RemoveMarket(marketId); }

void BaseQuoteDataSvc::ReserveMarkets(std::uint32_t count) { MarketOps().ReserveMarkets(count); }

std::int32_t BaseQuoteDataSvc::GetMarketCount() { return MarketOps().GetMarketCount(); }

std::vector<std::int32_t> BaseQuoteDataSvc::GetMarketIDs() { return MarketOps().GetMarketIDs(); }

void BaseQuoteDataSvc::ClearMarkets() { MarketOps().ClearMarkets(); }

bool BaseQuoteDataSvc::ClearMarketQuotes(std::int32_t marketId) { return MarketOps().ClearMarketQuotes(marketId); }

bool BaseQuoteDataSvc::AssignGroup(std::int32_t marketId, std::int32_t groupId, const MarketGroup& group)
{
    return MarketOps().AssignGroup(marketId, groupId, group);
}

bool BaseQuoteDataSvc::SetGroup(std::int32_t marketId, std::int32_t groupId, const MarketGroup& group)
{
    return MarketOps().SetGroup(marketId, groupId, group);
}

MarketGroup BaseQuoteDataSvc::GetGroup(std::int32_t marketId, std::int32_t groupId)
{
    return MarketOps().GetGroup(marketId, groupId);
}

void BaseQuoteDataSvc::ClearGroups(std::int32_t marketId) { MarketOps().ClearGroups(marketId); }

std::vector<std::int32_t> BaseQuoteDataSvc::GetGroupIDs(std::int32_t marketId) { return MarketOps().GetGroupIDs(marketId); }

bool BaseQuoteDataSvc::Reserved1(std::int32_t, std::int32_t) { return MarketOps::InertFlag(); }

BaseQuoteDataSvc::ReservedList BaseQuoteDataSvc::Reserved2(std::int32_t) { return MarketOps::InertList(); }

BaseQuoteDataSvc::ReservedList BaseQuoteDataSvc::Reserved3(std::int32_t) { return MarketOps::InertList(); }

bool BaseQuoteDataSvc::Reserved4() { return MarketOps::InertFlag(); }

bool BaseQuoteDataSvc::Reserved5(std::int32_t, std::int32_t) { return MarketOps::InertFlag(); }

BaseQuoteDataSvc::ReservedList BaseQuoteDataSvc::Reserved6(std::int32_t) { return MarketOps::InertList(); }

bool BaseQuoteDataSvc::Reserved7() { return MarketOps::InertFlag(); }

STKPTR BaseQuoteDataSvc::AddItem(BaseItemData item) { return ItemOps().AddItem(item); }

bool BaseQuoteDataSvc::SetItemData(STKPTR& key, const BaseItemData& item) { return ItemOps().SetItemData(key, item); }

bool BaseQuoteDataSvc::SetItemDataByCode(std::int32_t marketId, std::wstring code, BaseItemData item)
{
    return ItemOps().SetItemDataByCode(marketId, code, item);
}

bool BaseQuoteDataSvc::RemoveItem(const STKPTR& key) { return ItemOps().RemoveItem(key); }

bool BaseQuoteDataSvc::RemoveItemByCode(std::int32_t marketId, std::wstring code)
{
    return ItemOps().RemoveItemByCode(marketId, code);
}

bool BaseQuoteDataSvc::ClearItems(std::int32_t marketId) { return ItemOps().ClearItems(marketId); }

void BaseQuoteDataSvc::ReserveItems(std::int32_t marketId, std::int32_t count) { ItemOps().ReserveItems(marketId, count); }

std::int32_t BaseQuoteDataSvc::GetItemCount(std::int32_t marketId) { return ItemOps().GetItemCount(marketId); }

std::shared_ptr<BaseQuoteDataSvc::StockList> BaseQuoteDataSvc::GetMarketStocks(std::int32_t marketId)
{
    return ItemOps().GetMarketStocks(marketId);
}

std::vector<BaseItemData> BaseQuoteDataSvc::GetMarketItems(std::int32_t marketId)
{
    return ItemOps().GetMarketItems(marketId);
}

std::shared_ptr<STKPTR> BaseQuoteDataSvc::FindStockAnyMarket(const std::wstring& code, const Json::Value& options)
{
    return StockLookup().FindStockAnyMarket(code, options);
}

std::shared_ptr<STKPTR> BaseQuoteDataSvc::FindStock(std::int32_t marketId, const std::wstring& code,
                                                   const Json::Value& options)
{
    return StockLookup().FindStock(marketId, code, options);
}

STKPTR BaseQuoteDataSvc::ValidStockOrFirst(const STKPTR& key) { return StockLookup().ValidStockOrFirst(key); }

bool BaseQuoteDataSvc::ResolveStock(STKPTR& key) { return StockLookup().ResolveStock(key); }

bool BaseQuoteDataSvc::GetItemDataTo(const STKPTR& key, BaseItemData& out) { return StockLookup().GetItemDataTo(key, out); }

std::shared_ptr<BaseItemData> BaseQuoteDataSvc::GetItemData(const STKPTR& key) { return StockLookup().GetItemData(key); }

bool BaseQuoteDataSvc::IsLeadingIndexStock(const STKPTR& key) { return BaseQuote::IsLeadingIndexStock(key); }

std::shared_ptr<STKPTR> BaseQuoteDataSvc::GetMarketFirstStock(std::int32_t marketId)
{
    return ItemOps().GetMarketFirstStock(marketId);
}

DynItemData* BaseQuoteDataSvc::LockQuote(const STKPTR& key) { return QuoteBlocks().LockQuote(key); }

void BaseQuoteDataSvc::UnlockQuote(const STKPTR& key) { QuoteBlocks().UnlockQuote(key); }

std::int32_t BaseQuoteDataSvc::CopyQuote(const STKPTR& key, void* dst, std::uint32_t len)
{
    return QuoteBlocks().CopyQuote(key, dst, len);
}

bool BaseQuoteDataSvc::SetSeriesInfo(const DataKey& key, const std::wstring& info)
{
    return BaseQuote::SetSeriesInfo(key, info);
}

std::wstring BaseQuoteDataSvc::GetSeriesInfo(const DataKey& key) { return BaseQuote::GetSeriesInfo(key); }

void BaseQuoteDataSvc::MergeSeriesData(const DataKey& key, const void* data, std::int32_t bytes, std::int32_t count,
                                       std::int32_t mode)
{
    BaseQuote::MergeSeriesData(key, data, bytes, count, mode);
}

std::int32_t BaseQuoteDataSvc::GetSeriesData(const DataKey& key, void* buf, std::int32_t len, std::int32_t* count)
{
    return BaseQuote::GetSeriesData(key, buf, len, count);
}

std::int32_t BaseQuoteDataSvc::GetCachedSeriesData(const DataKey& key, void* buf, std::uint32_t len,
                                                   std::int32_t* count)
{
    return BaseQuote::GetCachedSeriesData(key, buf, len, count);
}

void BaseQuoteDataSvc::DropSeries(const DataKey& key) { BaseQuote::DropSeries(key); }

void BaseQuoteDataSvc::ClearSeriesCache(const DataKey& key) { HisDataCache::Instance().DropSeries(key, true); }

void BaseQuoteDataSvc::ClearSeriesCacheOf(std::int32_t marketId) { HisDataCache::Instance().ClearMarket(marketId); }

void BaseQuoteDataSvc::SetExtDataRecord(const DataKey& key, Json::Value data, bool save)
{
    BaseQuote::SetExtDataRecord(key, data, save);
}

bool BaseQuoteDataSvc::GetExtDataValue(const DataKey& key, Json::Value& out, bool load)
{
    return BaseQuote::GetExtDataValue(key, out, load);
}

Json::Value BaseQuoteDataSvc::GetExtData(const DataKey& key, bool load) { return BaseQuote::GetExtData(key, load); }

void BaseQuoteDataSvc::RemoveExtData(const DataKey& key) { BaseQuote::RemoveExtData(key); }

void BaseQuoteDataSvc::QueueExtDataTask(std::wstring text) { BaseQuote::QueueExtDataTask(text); }

void BaseQuoteDataSvc::KLinesToJson(const KLineBar& bar, Json::Value& out) { out = bar.ToJson(); }

void BaseQuoteDataSvc::TicksToJson(const TickRecord& tick, Json::Value& out) { out = TickToJson(tick); }

void BaseQuoteDataSvc::TrendToJson(const TrendPoint& point, Json::Value& out) { out = TrendPointToJson(point); }

bool BaseQuoteDataSvc::SetMarketAttachment(std::int32_t marketId, SessionHandle session)
{
    return MarketSessions().SetMarketAttachment(marketId, session);
}

void BaseQuoteDataSvc::GetMarketAttachmentOf(SessionHandle& out, const std::int32_t& marketId)
{
    MarketSessions().GetMarketAttachmentOf(out, marketId);
}

BaseQuoteDataSvc::SessionHandle BaseQuoteDataSvc::GetMarketAttachment(std::int32_t marketId)
{
    return MarketSessions().GetMarketAttachment(marketId);
}

std::map<BaseQuoteDataSvc::SessionHandle, BaseQuoteDataSvc::StockSet> BaseQuoteDataSvc::CopyStockSet(const StockSet& stocks)
{
    return MarketSessions().CopyStockSet(stocks);
}

std::map<BaseQuoteDataSvc::SessionHandle, BaseQuoteDataSvc::StockSet> BaseQuoteDataSvc::CopyStockSet2(const StockSet& stocks)
{
    return MarketSessions().CopyStockSet(stocks);
}

void* BaseQuoteDataSvc::LockItemBlock(std::int32_t kind, const STKPTR& key) { return QuoteBlocks().LockItemBlock(kind, key); }

void BaseQuoteDataSvc::UnlockItemBlock(std::int32_t kind, const STKPTR& key) { QuoteBlocks().UnlockItemBlock(kind, key); }

std::int32_t BaseQuoteDataSvc::CopyItemDataByKind(std::int32_t kind, const STKPTR& key, void* dst, std::uint32_t len)
{
    return QuoteBlocks().CopyItemDataByKind(kind, key, dst, len);
}

void BaseQuoteDataSvc::Reserved10(std::wstring) {}

void BaseQuoteDataSvc::LoadShortNames() { BaseQuote::LoadShortNames(); }

Json::Value BaseQuoteDataSvc::GetFuturesInfo(std::wstring file, std::wstring key)
{
    return FuturesInfo::Instance().GetFuturesInfo(file, key);
}

std::int32_t BaseQuoteDataSvc::BuildMainContractsBlock()
{
    BaseQuote::BuildMainContractsBlock(BlockMgr::Instance(), [this](const STKPTR& stock) {
        DataKey key;
        key.Stock = stock;
        key.DataType = FuturesBaseDataKind;
        return GetExtData(key, true);
    });
    return 0;
}

void BaseQuoteDataSvc::ClearMainContractMarks() { BaseQuote::ClearMainContractMarks(); }

void BaseQuoteDataSvc::ResetMarkets(std::int32_t) { BaseQuote::ResetMarkets(); }

std::wstring BaseQuoteDataSvc::GetExchangeName(std::int32_t marketId) { return MarketOps().GetExchangeName(marketId); }

void BaseQuoteDataSvc::BuildFuturesVarieties()
{
    if (const auto& build = ServiceReinitEnv::Hooks().buildFuturesVarieties) build();
}

}  // namespace Veko::BaseQuote
