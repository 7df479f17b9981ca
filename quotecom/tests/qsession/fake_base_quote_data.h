// A base quote data service that answers its resumes and market records from maps and
// nothing else; every other operation answers an empty value.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceInterface.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace qsessiontest {

using namespace Veko;
using namespace Veko::Interface;

class FakeBaseQuoteData : public Veko::Kernel::ServiceInterface, public Veko::Interface::BaseQuoteDataSvcI {
public:
    FakeBaseQuoteData() : ServiceInterface(L"Veko.Platform.Service.BaseQuoteDataSvc", 1) { }

    Json::Value infoResume;
    std::map<std::int32_t, Json::Value> resumes;
    std::map<std::int32_t, BaseMarketData> markets;

    Json::Value GetMarketInfoResume() override { return infoResume; }
    Json::Value GetMarketResume(std::int32_t id) override
    {
        const auto found = resumes.find(id);
        return found == resumes.end() ? Json::Value() : found->second;
    }
    std::shared_ptr<BaseMarketData> GetMarketData(std::int32_t id) override
    {
        const auto found = markets.find(id);
        return found == markets.end() ? nullptr : std::make_shared<BaseMarketData>(found->second);
    }
    bool SetMarketData(const BaseMarketData& data) override
    {
        markets[data.MarketID] = data;
        return true;
    }

    std::int32_t AddMarket(std::int32_t) override { return {}; }
    void SetMarketTime(std::int32_t, const DateTime&) override { }
    std::shared_ptr<BaseMarketData> FindMarketByCode(const std::wstring&) override { return {}; }
    bool RemoveMarket(std::int32_t) override { return {}; }
    void ReserveMarkets(std::uint32_t) override { }
    std::int32_t GetMarketCount() override { return {}; }
    std::vector<std::int32_t> GetMarketIDs() override { return {}; }
    void ClearMarkets() override { }
    bool ClearMarketQuotes(std::int32_t) override { return {}; }
    bool AssignGroup(std::int32_t, std::int32_t, const MarketGroup&) override { return {}; }
    bool SetGroup(std::int32_t, std::int32_t, const MarketGroup&) override { return {}; }
    MarketGroup GetGroup(std::int32_t, std::int32_t) override { return {}; }
    void ClearGroups(std::int32_t) override { }
    std::vector<std::int32_t> GetGroupIDs(std::int32_t) override { return {}; }
    bool Reserved1(std::int32_t, std::int32_t) override { return {}; }
    ReservedList Reserved2(std::int32_t) override { return {}; }
    ReservedList Reserved3(std::int32_t) override { return {}; }
    bool Reserved4() override { return {}; }
    bool Reserved5(std::int32_t, std::int32_t) override { return {}; }
    ReservedList Reserved6(std::int32_t) override { return {}; }
    bool Reserved7() override { return {}; }
    STKPTR AddItem(BaseItemData) override { return {}; }
    bool SetItemData(STKPTR&, const BaseItemData&) override { return {}; }
    bool SetItemDataByCode(std::int32_t, std::wstring, BaseItemData) override { return {}; }
    bool RemoveItem(const STKPTR&) override { return {}; }
    bool RemoveItemByCode(std::int32_t, std::wstring) override { return {}; }
    bool ClearItems(std::int32_t) override { return {}; }
    void ReserveItems(std::int32_t, std::int32_t) override { }
    std::int32_t GetItemCount(std::int32_t) override { return {}; }
    std::shared_ptr<StockList> GetMarketStocks(std::int32_t) override { return {}; }
    std::vector<BaseItemData> GetMarketItems(std::int32_t) override { return {}; }
    std::shared_ptr<STKPTR> FindStockAnyMarket(const std::wstring&, const Json::Value&) override { return {}; }
    std::shared_ptr<STKPTR> FindStock(std::int32_t, const std::wstring&, const Json::Value&) override { return {}; }
    STKPTR ValidStockOrFirst(const STKPTR&) override { return {}; }
    bool ResolveStock(STKPTR&) override { return {}; }
    bool GetItemDataTo(const STKPTR&, BaseItemData&) override { return {}; }
    std::shared_ptr<BaseItemData> GetItemData(const STKPTR&) override { return {}; }
    bool IsLeadingIndexStock(const STKPTR&) override { return {}; }
    std::shared_ptr<STKPTR> GetMarketFirstStock(std::int32_t) override { return {}; }
    DynItemData* LockQuote(const STKPTR&) override { return {}; }
    void UnlockQuote(const STKPTR&) override { }
    std::int32_t CopyQuote(const STKPTR&, void*, std::uint32_t) override { return {}; }
    bool SetSeriesInfo(const DataKey&, const std::wstring&) override { return {}; }
    std::wstring GetSeriesInfo(const DataKey&) override { return {}; }
    void MergeSeriesData(const DataKey&, const void*, std::int32_t, std::int32_t, std::int32_t) override { }
    std::int32_t GetSeriesData(const DataKey&, void*, std::int32_t, std::int32_t*) override { return {}; }
    std::int32_t GetCachedSeriesData(const DataKey&, void*, std::uint32_t, std::int32_t*) override { return {}; }
    void DropSeries(const DataKey&) override { }
    void ClearSeriesCache(const DataKey&) override { }
    void ClearSeriesCacheOf(std::int32_t) override { }
    void SetExtDataRecord(const DataKey&, Json::Value, bool) override { }
    bool GetExtDataValue(const DataKey&, Json::Value&, bool) override { return {}; }
    Json::Value GetExtData(const DataKey&, bool) override { return {}; }
    void RemoveExtData(const DataKey&) override { }
    void QueueExtDataTask(std::wstring) override { }
    void SetMarketInfoResume(Json::Value) override { }
    void SetNameTableResume(std::int32_t, Json::Value) override { }
    void SaveTables() override { }
    void LoadTables(Json::Value) override { }
    void Reserved8() override { }
    void Reserved9() override { }
    BlockHandle GetOrCreateBlock(std::wstring) override { return {}; }
    BlockHandle FindBlock(std::wstring) override { return {}; }
    BlockHandle GetBlockCopy(std::wstring) override { return {}; }
    BlockHandle FindSystemBlockOfStock(const STKPTR&) override { return {}; }
    void RemoveBlock(std::wstring) override { }
    bool SaveCustomBlocks() override { return {}; }
    bool LoadCustomBlocks() override { return {}; }
    bool LoadUserMarket() override { return {}; }
    void ReloadBlocks() override { }
    void SetUserMarketOption(std::int32_t) override { }
    std::vector<std::wstring> FindBlocks(const TextMap&) override { return {}; }
    void SetUserMarketListener(Utility::Handle<Utility::Shared>) override { }
    Json::Value GetUserMarketJson() override { return {}; }
    Json::Value GetBlockTreeJson() override { return {}; }
    void KLinesToJson(const KLineBar&, Json::Value&) override { }
    void TicksToJson(const TickRecord&, Json::Value&) override { }
    void TrendToJson(const TrendPoint&, Json::Value&) override { }
    bool SetMarketAttachment(std::int32_t, SessionHandle) override { return {}; }
    void GetMarketAttachmentOf(SessionHandle&, const std::int32_t&) override { }
    SessionHandle GetMarketAttachment(std::int32_t) override { return {}; }
    std::map<SessionHandle, StockSet> CopyStockSet(const StockSet&) override { return {}; }
    std::map<SessionHandle, StockSet> CopyStockSet2(const StockSet&) override { return {}; }
    void* LockItemBlock(std::int32_t, const STKPTR&) override { return {}; }
    void UnlockItemBlock(std::int32_t, const STKPTR&) override { }
    std::int32_t CopyItemDataByKind(std::int32_t, const STKPTR&, void*, std::uint32_t) override { return {}; }
    std::vector<std::wstring> GetCustomBlockIds() override { return {}; }
    void SaveRecentViewBlock() override { }
    void LoadRecentViewBlock() override { }
    void Reserved10(std::wstring) override { }
    void LoadShortNames() override { }
    BlockHandle GetFavouritesBlock() override { return {}; }
    bool HasFavouritesBlock() override { return {}; }
    Json::Value GetFuturesInfo(std::wstring, std::wstring) override { return {}; }
    std::int32_t BuildMainContractsBlock() override { return {}; }
    void ClearMainContractMarks() override { }
    void ResetMarkets(std::int32_t) override { }
    std::wstring GetExchangeName(std::int32_t) override { return {}; }
    void BuildFuturesVarieties() override {}
};

}  // namespace qsessiontest

#pragma GCC diagnostic pop
