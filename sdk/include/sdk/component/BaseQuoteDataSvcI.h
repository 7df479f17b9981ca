// The base quote data service of the quote data component, "Veko.Platform.Service.BaseQuoteDataSvc":
// markets, groups and instruments, real-time quote blocks, history series, extended data, table
// files, blocks and the user market tree. Any thread may call any operation; each takes the
// locks of the table it works on. Missing markets, items, blocks or files give false, empty
// handles or pointers, empty collections or default records, never an error.
//
// The slot order is shared by every library: never reorder. The reserved slots keep their places.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/SessionI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/MarketData.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"
#include "sdk/util/ItemData.h"

namespace Veko {

// The series records, defined by the history cache.
struct KLineBar;
struct TrendPoint;
struct TickRecord;

// A market's current time: seven int32, year first.
using DateTime = Utility::VirDate;

}  // namespace Veko

namespace Veko::Interface {

class BaseQuoteDataSvcI : public virtual ServiceInterfaceI {
public:
    using StockList = std::vector<STKPTR>;
    using StockSet = std::set<STKPTR>;
    using BlockHandle = Utility::Handle<Block>;
    using SessionHandle = Utility::Handle<SessionI>;
    using TextMap = std::map<std::wstring, std::wstring>;
    // What the reserved slots answer: always a new, empty one.
    using ReservedList = std::shared_ptr<std::vector<std::int32_t>>;

    // Markets and groups.
    virtual std::int32_t AddMarket(std::int32_t marketId) = 0;
    virtual bool SetMarketData(const BaseMarketData& data) = 0;
    virtual void SetMarketTime(std::int32_t marketId, const DateTime& time) = 0;
    // Case counts.
    virtual std::shared_ptr<BaseMarketData> FindMarketByCode(const std::wstring& code) = 0;
    virtual std::shared_ptr<BaseMarketData> GetMarketData(std::int32_t marketId) = 0;
    virtual bool RemoveMarket(std::int32_t marketId) = 0;
    virtual void ReserveMarkets(std::uint32_t count) = 0;
    virtual std::int32_t GetMarketCount() = 0;
    virtual std::vector<std::int32_t> GetMarketIDs() = 0;
    virtual void ClearMarkets() = 0;
    virtual bool ClearMarketQuotes(std::int32_t marketId) = 0;
    virtual bool AssignGroup(std::int32_t marketId, std::int32_t groupId, const MarketGroup& group) = 0;
    virtual bool SetGroup(std::int32_t marketId, std::int32_t groupId, const MarketGroup& group) = 0;
    // A default group when the market or group is absent.
    virtual MarketGroup GetGroup(std::int32_t marketId, std::int32_t groupId) = 0;
    virtual void ClearGroups(std::int32_t marketId) = 0;
    virtual std::vector<std::int32_t> GetGroupIDs(std::int32_t marketId) = 0;

    virtual bool Reserved1(std::int32_t a, std::int32_t b) = 0;
    virtual ReservedList Reserved2(std::int32_t a) = 0;
    virtual ReservedList Reserved3(std::int32_t a) = 0;
    virtual bool Reserved4() = 0;
    virtual bool Reserved5(std::int32_t a, std::int32_t b) = 0;
    virtual ReservedList Reserved6(std::int32_t a) = 0;
    virtual bool Reserved7() = 0;

    // Instruments. An empty key when the market is absent.
    virtual STKPTR AddItem(BaseItemData item) = 0;
    // Resolves the key in place.
    virtual bool SetItemData(STKPTR& key, const BaseItemData& item) = 0;
    virtual bool SetItemDataByCode(std::int32_t marketId, std::wstring code, BaseItemData item) = 0;
    virtual bool RemoveItem(const STKPTR& key) = 0;
    virtual bool RemoveItemByCode(std::int32_t marketId, std::wstring code) = 0;
    virtual bool ClearItems(std::int32_t marketId) = 0;
    virtual void ReserveItems(std::int32_t marketId, std::int32_t count) = 0;
    virtual std::int32_t GetItemCount(std::int32_t marketId) = 0;
    // Always a vector, empty when the market is absent.
    virtual std::shared_ptr<StockList> GetMarketStocks(std::int32_t marketId) = 0;
    virtual std::vector<BaseItemData> GetMarketItems(std::int32_t marketId) = 0;

    // Look-ups.
    virtual std::shared_ptr<STKPTR> FindStockAnyMarket(const std::wstring& code, const Json::Value& options) = 0;
    virtual std::shared_ptr<STKPTR> FindStock(std::int32_t marketId, const std::wstring& code,
                                              const Json::Value& options) = 0;
    virtual STKPTR ValidStockOrFirst(const STKPTR& key) = 0;
    virtual bool ResolveStock(STKPTR& key) = 0;
    virtual bool GetItemDataTo(const STKPTR& key, BaseItemData& out) = 0;
    virtual std::shared_ptr<BaseItemData> GetItemData(const STKPTR& key) = 0;
    virtual bool IsLeadingIndexStock(const STKPTR& key) = 0;
    virtual std::shared_ptr<STKPTR> GetMarketFirstStock(std::int32_t marketId) = 0;

    // Quote blocks. A successful lock leaves the table, market and item locks held on this
    // thread until the matching unlock.
    virtual DynItemData* LockQuote(const STKPTR& key) = 0;
    virtual void UnlockQuote(const STKPTR& key) = 0;
    virtual std::int32_t CopyQuote(const STKPTR& key, void* dst, std::uint32_t len) = 0;

    // History series and extended data.
    virtual bool SetSeriesInfo(const DataKey& key, const std::wstring& info) = 0;
    virtual std::wstring GetSeriesInfo(const DataKey& key) = 0;
    virtual void MergeSeriesData(const DataKey& key, const void* data, std::int32_t bytes, std::int32_t count,
                                 std::int32_t mode) = 0;
    virtual std::int32_t GetSeriesData(const DataKey& key, void* buf, std::int32_t len, std::int32_t* count) = 0;
    virtual std::int32_t GetCachedSeriesData(const DataKey& key, void* buf, std::uint32_t len,
                                             std::int32_t* count) = 0;
    virtual void DropSeries(const DataKey& key) = 0;
    virtual void ClearSeriesCache(const DataKey& key) = 0;
    virtual void ClearSeriesCacheOf(std::int32_t marketId) = 0;
    virtual void SetExtDataRecord(const DataKey& key, Json::Value data, bool save) = 0;
    virtual bool GetExtDataValue(const DataKey& key, Json::Value& out, bool load) = 0;
    virtual Json::Value GetExtData(const DataKey& key, bool load) = 0;
    virtual void RemoveExtData(const DataKey& key) = 0;
    virtual void QueueExtDataTask(std::wstring text) = 0;

    // Table files and resumes.
    virtual void SetMarketInfoResume(Json::Value resume) = 0;
    virtual Json::Value GetMarketInfoResume() = 0;
    virtual void SetNameTableResume(std::int32_t marketId, Json::Value resume) = 0;
    virtual Json::Value GetMarketResume(std::int32_t marketId) = 0;
    virtual void SaveTables() = 0;
    virtual void LoadTables(Json::Value flags) = 0;
    virtual void Reserved8() = 0;
    virtual void Reserved9() = 0;

    // Blocks and the user market tree.
    virtual BlockHandle GetOrCreateBlock(std::wstring blockId) = 0;
    virtual BlockHandle FindBlock(std::wstring blockId) = 0;
    virtual BlockHandle GetBlockCopy(std::wstring blockId) = 0;
    virtual BlockHandle FindSystemBlockOfStock(const STKPTR& key) = 0;
    virtual void RemoveBlock(std::wstring blockId) = 0;
    virtual bool SaveCustomBlocks() = 0;
    virtual bool LoadCustomBlocks() = 0;
    virtual bool LoadUserMarket() = 0;
    virtual void ReloadBlocks() = 0;
    virtual void SetUserMarketOption(std::int32_t value) = 0;
    virtual std::vector<std::wstring> FindBlocks(const TextMap& filter) = 0;
    virtual void SetUserMarketListener(Utility::Handle<Utility::Shared> listener) = 0;
    virtual Json::Value GetUserMarketJson() = 0;
    virtual Json::Value GetBlockTreeJson() = 0;

    // Series records to JSON.
    virtual void KLinesToJson(const KLineBar& bar, Json::Value& out) = 0;
    virtual void TicksToJson(const TickRecord& tick, Json::Value& out) = 0;
    virtual void TrendToJson(const TrendPoint& point, Json::Value& out) = 0;

    // The session serving each market; an unset one falls back to the session manager's default.
    virtual bool SetMarketAttachment(std::int32_t marketId, SessionHandle session) = 0;
    virtual void GetMarketAttachmentOf(SessionHandle& out, const std::int32_t& marketId) = 0;
    virtual SessionHandle GetMarketAttachment(std::int32_t marketId) = 0;
    // Groups the stocks by the session that serves them. Two slots, one behaviour.
    virtual std::map<SessionHandle, StockSet> CopyStockSet(const StockSet& stocks) = 0;
    virtual std::map<SessionHandle, StockSet> CopyStockSet2(const StockSet& stocks) = 0;
    // Kind 0 the quote block, 1 the main-fund block, 2 the extension block.
    virtual void* LockItemBlock(std::int32_t kind, const STKPTR& key) = 0;
    virtual void UnlockItemBlock(std::int32_t kind, const STKPTR& key) = 0;
    virtual std::int32_t CopyItemDataByKind(std::int32_t kind, const STKPTR& key, void* dst, std::uint32_t len) = 0;

    virtual std::vector<std::wstring> GetCustomBlockIds() = 0;
    virtual void SaveRecentViewBlock() = 0;
    virtual void LoadRecentViewBlock() = 0;
    virtual void Reserved10(std::wstring ignored) = 0;
    virtual void LoadShortNames() = 0;
    virtual BlockHandle GetFavouritesBlock() = 0;
    virtual bool HasFavouritesBlock() = 0;
    virtual Json::Value GetFuturesInfo(std::wstring file, std::wstring key) = 0;
    // The result has no meaning.
    virtual std::int32_t BuildMainContractsBlock() = 0;
    virtual void ClearMainContractMarks() = 0;
    virtual void ResetMarkets(std::int32_t unused) = 0;
    virtual std::wstring GetExchangeName(std::int32_t marketId) = 0;
    // Rebuilds the futures varieties from the loaded blocks (the step of a market re-initialisation).
    virtual void BuildFuturesVarieties() = 0;
};

}  // namespace Veko::Interface
