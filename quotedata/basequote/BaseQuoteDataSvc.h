// The base quote data service, "Veko.Platform.Service.BaseQuoteDataSvc": the one door through
// which the quote sessions, the other data services and the windows reach the data component's
// tables, series, extended data, table files and blocks.
//
// The service keeps no table, queue, cache or lock of its own: each operation runs on the
// caller's thread, straight on the process-wide store it names, which takes its own locks.
// The member functions live in three files: this area's BaseQuoteDataSvc.cpp (tables, quote
// blocks, series, extended data, marks), BaseQuoteDataSvcTables.cpp (table files and resumes)
// and BaseQuoteDataSvcBlocks.cpp (blocks and the user market tree).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/window/QuoteSubscriber.h"

namespace Veko::BaseQuote {

// The service's own subscriber: registered with the quote subscription service while the
// component runs, with nothing wanted, so its callbacks (the base's) do nothing.
class ScriptQuoteSubscriber final : public Kernel::QuoteSubscriber {};

class BaseQuoteDataSvc final : public Kernel::ServiceInterface, public Interface::BaseQuoteDataSvcI {
public:
    static constexpr const wchar_t* FullName = L"Veko.Platform.Service.BaseQuoteDataSvc";

    BaseQuoteDataSvc();
    // Signals the process's named event of the full name, for whoever waits for the end.
    ~BaseQuoteDataSvc() override;

    // The component adds it to the subscription service at start and removes it at stop.
    Utility::Handle<ScriptQuoteSubscriber> GetScriptSubscriber() const { return m_subscriber; }

    std::map<std::wstring, std::wstring> MakeProperties() override;

    std::int32_t AddMarket(std::int32_t marketId) override;
    bool SetMarketData(const BaseMarketData& data) override;
    void SetMarketTime(std::int32_t marketId, const DateTime& time) override;
    std::shared_ptr<BaseMarketData> FindMarketByCode(const std::wstring& code) override;
    std::shared_ptr<BaseMarketData> GetMarketData(std::int32_t marketId) override;
    bool RemoveMarket(std::int32_t marketId) override;
    void ReserveMarkets(std::uint32_t count) override;
    std::int32_t GetMarketCount() override;
    std::vector<std::int32_t> GetMarketIDs() override;
    void ClearMarkets() override;
    bool ClearMarketQuotes(std::int32_t marketId) override;
    bool AssignGroup(std::int32_t marketId, std::int32_t groupId, const MarketGroup& group) override;
    bool SetGroup(std::int32_t marketId, std::int32_t groupId, const MarketGroup& group) override;
    MarketGroup GetGroup(std::int32_t marketId, std::int32_t groupId) override;
    void ClearGroups(std::int32_t marketId) override;
    std::vector<std::int32_t> GetGroupIDs(std::int32_t marketId) override;

    bool Reserved1(std::int32_t a, std::int32_t b) override;
    ReservedList Reserved2(std::int32_t a) override;
    ReservedList Reserved3(std::int32_t a) override;
    bool Reserved4() override;
    bool Reserved5(std::int32_t a, std::int32_t b) override;
    ReservedList Reserved6(std::int32_t a) override;
    bool Reserved7() override;

    STKPTR AddItem(BaseItemData item) override;
    bool SetItemData(STKPTR& key, const BaseItemData& item) override;
    bool SetItemDataByCode(std::int32_t marketId, std::wstring code, BaseItemData item) override;
    bool RemoveItem(const STKPTR& key) override;
    bool RemoveItemByCode(std::int32_t marketId, std::wstring code) override;
    bool ClearItems(std::int32_t marketId) override;
    void ReserveItems(std::int32_t marketId, std::int32_t count) override;
    std::int32_t GetItemCount(std::int32_t marketId) override;
    std::shared_ptr<StockList> GetMarketStocks(std::int32_t marketId) override;
    std::vector<BaseItemData> GetMarketItems(std::int32_t marketId) override;

    std::shared_ptr<STKPTR> FindStockAnyMarket(const std::wstring& code, const Json::Value& options) override;
    std::shared_ptr<STKPTR> FindStock(std::int32_t marketId, const std::wstring& code,
                                      const Json::Value& options) override;
    STKPTR ValidStockOrFirst(const STKPTR& key) override;
    bool ResolveStock(STKPTR& key) override;
    bool GetItemDataTo(const STKPTR& key, BaseItemData& out) override;
    std::shared_ptr<BaseItemData> GetItemData(const STKPTR& key) override;
    bool IsLeadingIndexStock(const STKPTR& key) override;
    std::shared_ptr<STKPTR> GetMarketFirstStock(std::int32_t marketId) override;

    DynItemData* LockQuote(const STKPTR& key) override;
    void UnlockQuote(const STKPTR& key) override;
    std::int32_t CopyQuote(const STKPTR& key, void* dst, std::uint32_t len) override;

    bool SetSeriesInfo(const DataKey& key, const std::wstring& info) override;
    std::wstring GetSeriesInfo(const DataKey& key) override;
    void MergeSeriesData(const DataKey& key, const void* data, std::int32_t bytes, std::int32_t count,
                         std::int32_t mode) override;
    std::int32_t GetSeriesData(const DataKey& key, void* buf, std::int32_t len, std::int32_t* count) override;
    std::int32_t GetCachedSeriesData(const DataKey& key, void* buf, std::uint32_t len, std::int32_t* count) override;
    void DropSeries(const DataKey& key) override;
    void ClearSeriesCache(const DataKey& key) override;
    void ClearSeriesCacheOf(std::int32_t marketId) override;
    void SetExtDataRecord(const DataKey& key, Json::Value data, bool save) override;
    bool GetExtDataValue(const DataKey& key, Json::Value& out, bool load) override;
    Json::Value GetExtData(const DataKey& key, bool load) override;
    void RemoveExtData(const DataKey& key) override;
    void QueueExtDataTask(std::wstring text) override;

    // BaseQuoteDataSvcTables.cpp
    void SetMarketInfoResume(Json::Value resume) override;
    Json::Value GetMarketInfoResume() override;
    void SetNameTableResume(std::int32_t marketId, Json::Value resume) override;
    Json::Value GetMarketResume(std::int32_t marketId) override;
    void SaveTables() override;
    void LoadTables(Json::Value flags) override;
    void Reserved8() override;
    void Reserved9() override;

    // BaseQuoteDataSvcBlocks.cpp
    BlockHandle GetOrCreateBlock(std::wstring blockId) override;
    BlockHandle FindBlock(std::wstring blockId) override;
    BlockHandle GetBlockCopy(std::wstring blockId) override;
    BlockHandle FindSystemBlockOfStock(const STKPTR& key) override;
    void RemoveBlock(std::wstring blockId) override;
    bool SaveCustomBlocks() override;
    bool LoadCustomBlocks() override;
    bool LoadUserMarket() override;
    void ReloadBlocks() override;
    void SetUserMarketOption(std::int32_t value) override;
    std::vector<std::wstring> FindBlocks(const TextMap& filter) override;
    void SetUserMarketListener(Utility::Handle<Utility::Shared> listener) override;
    Json::Value GetUserMarketJson() override;
    Json::Value GetBlockTreeJson() override;

    void KLinesToJson(const KLineBar& bar, Json::Value& out) override;
    void TicksToJson(const TickRecord& tick, Json::Value& out) override;
    void TrendToJson(const TrendPoint& point, Json::Value& out) override;

    bool SetMarketAttachment(std::int32_t marketId, SessionHandle session) override;
    void GetMarketAttachmentOf(SessionHandle& out, const std::int32_t& marketId) override;
    SessionHandle GetMarketAttachment(std::int32_t marketId) override;
    std::map<SessionHandle, StockSet> CopyStockSet(const StockSet& stocks) override;
    std::map<SessionHandle, StockSet> CopyStockSet2(const StockSet& stocks) override;
    void* LockItemBlock(std::int32_t kind, const STKPTR& key) override;
    void UnlockItemBlock(std::int32_t kind, const STKPTR& key) override;
    std::int32_t CopyItemDataByKind(std::int32_t kind, const STKPTR& key, void* dst, std::uint32_t len) override;

    // BaseQuoteDataSvcBlocks.cpp
    std::vector<std::wstring> GetCustomBlockIds() override;
    void SaveRecentViewBlock() override;
    void LoadRecentViewBlock() override;

    void Reserved10(std::wstring ignored) override;
    void LoadShortNames() override;

    // BaseQuoteDataSvcBlocks.cpp
    BlockHandle GetFavouritesBlock() override;
    bool HasFavouritesBlock() override;

    Json::Value GetFuturesInfo(std::wstring file, std::wstring key) override;
    std::int32_t BuildMainContractsBlock() override;
    void ClearMainContractMarks() override;
    void ResetMarkets(std::int32_t unused) override;
    std::wstring GetExchangeName(std::int32_t marketId) override;
    // The same step as a market re-initialisation's.
    void BuildFuturesVarieties() override;

private:
    Utility::Handle<ScriptQuoteSubscriber> m_subscriber;
};

}  // namespace Veko::BaseQuote
