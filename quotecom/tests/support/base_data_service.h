// A base quote data service for tests: NullBaseQuoteDataSvc answers every operation with
// nothing; DataServiceFake keeps the few tables the parsers and tasks use (stocks, main-fund
// blocks, markets, resumes, cached series) and records merges and lock calls.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/component/BaseQuoteDataSvcI.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace quotetest {

using namespace Veko;

// Gives every operation of the quote data interface an empty answer, so that a derived fake
// overrides just the operations its tests need. DataServiceFake does this with public tables: a
// test fills and reads them directly, while the code under test reaches them through the
// interface. Its overrides share one recursive mutex, which LockItemBlock leaves held after a
// successful call until UnlockItemBlock runs on the same thread. Lookups hand out copies, apart
// from LockItemBlock, which exposes the stored bytes themselves.
class NullBaseQuoteDataSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::BaseQuoteDataSvcI {
public:
    NullBaseQuoteDataSvc() : ServiceInterface(L"Veko.Platform.Service.BaseQuoteDataSvc", 1) { }

    std::int32_t AddMarket(std::int32_t marketId) override { return 0; }
    bool SetMarketData(const BaseMarketData& data) override { return false; }
    void SetMarketTime(std::int32_t marketId, const DateTime& time) override { }
    std::shared_ptr<BaseMarketData> FindMarketByCode(const std::wstring& code) override { return {}; }
    std::shared_ptr<BaseMarketData> GetMarketData(std::int32_t marketId) override { return {}; }
    bool RemoveMarket(std::int32_t marketId) override { return false; }
    void ReserveMarkets(std::uint32_t count) override { }
    std::int32_t GetMarketCount() override { return 0; }
    std::vector<std::int32_t> GetMarketIDs() override { return {}; }
    void ClearMarkets() override { }
    bool ClearMarketQuotes(std::int32_t marketId) override { return false; }
    bool AssignGroup(std::int32_t marketId, std::int32_t groupId, const MarketGroup& group) override { return false; }
    bool SetGroup(std::int32_t marketId, std::int32_t groupId, const MarketGroup& group) override { return false; }
    MarketGroup GetGroup(std::int32_t marketId, std::int32_t groupId) override { return {}; }
    void ClearGroups(std::int32_t marketId) override { }
    std::vector<std::int32_t> GetGroupIDs(std::int32_t marketId) override { return {}; }
    bool Reserved1(std::int32_t a, std::int32_t b) override { return false; }
    ReservedList Reserved2(std::int32_t a) override { return {}; }
    ReservedList Reserved3(std::int32_t a) override { return {}; }
    bool Reserved4() override { return false; }
    bool Reserved5(std::int32_t a, std::int32_t b) override { return false; }
    ReservedList Reserved6(std::int32_t a) override { return {}; }
    bool Reserved7() override { return false; }
    STKPTR AddItem(BaseItemData item) override { return {}; }
    bool SetItemData(STKPTR& key, const BaseItemData& item) override { return false; }
    bool SetItemDataByCode(std::int32_t marketId, std::wstring code, BaseItemData item) override { return false; }
    bool RemoveItem(const STKPTR& key) override { return false; }
    bool RemoveItemByCode(std::int32_t marketId, std::wstring code) override { return false; }
    bool ClearItems(std::int32_t marketId) override { return false; }
    void ReserveItems(std::int32_t marketId, std::int32_t count) override { }
    std::int32_t GetItemCount(std::int32_t marketId) override { return 0; }
    // Returns a null pointer rather than an empty list, unlike GetMarketItems, so the caller has
    // to test the result before reading through it.
    std::shared_ptr<StockList> GetMarketStocks(std::int32_t marketId) override { return {}; }
    std::vector<BaseItemData> GetMarketItems(std::int32_t marketId) override { return {}; }
    std::shared_ptr<STKPTR> FindStockAnyMarket(const std::wstring& code, const Json::Value& options) override { return {}; }
    std::shared_ptr<STKPTR> FindStock(std::int32_t marketId, const std::wstring& code, const Json::Value& options) override { return {}; }
    STKPTR ValidStockOrFirst(const STKPTR& key) override { return {}; }
    bool ResolveStock(STKPTR& key) override { return false; }
    // `out` stays as the caller passed it; the false result is the only sign that nothing was
    // filled in.
    bool GetItemDataTo(const STKPTR& key, BaseItemData& out) override { return false; }
    std::shared_ptr<BaseItemData> GetItemData(const STKPTR& key) override { return {}; }
    bool IsLeadingIndexStock(const STKPTR& key) override { return false; }
    std::shared_ptr<STKPTR> GetMarketFirstStock(std::int32_t marketId) override { return {}; }
    // Null means there is no quote to read. Nothing is held afterwards, so UnlockQuote has nothing
    // to release.
    DynItemData* LockQuote(const STKPTR& key) override { return {}; }
    void UnlockQuote(const STKPTR& key) override { }
    std::int32_t CopyQuote(const STKPTR& key, void* dst, std::uint32_t len) override { return 0; }
    bool SetSeriesInfo(const DataKey& key, const std::wstring& info) override { return false; }
    std::wstring GetSeriesInfo(const DataKey& key) override { return {}; }
    void MergeSeriesData(const DataKey& key, const void* data, std::int32_t bytes, std::int32_t count, std::int32_t mode) override { }
    // Neither `buf` nor `*count` is written, so a caller that reads the count afterwards sees the
    // value it put there itself.
    std::int32_t GetSeriesData(const DataKey& key, void* buf, std::int32_t len, std::int32_t* count) override { return 0; }
    std::int32_t GetCachedSeriesData(const DataKey& key, void* buf, std::uint32_t len, std::int32_t* count) override { return 0; }
    void DropSeries(const DataKey& key) override { }
    void ClearSeriesCache(const DataKey& key) override { }
    void ClearSeriesCacheOf(std::int32_t marketId) override { }
    void SetExtDataRecord(const DataKey& key, Json::Value data, bool save) override { }
    bool GetExtDataValue(const DataKey& key, Json::Value& out, bool load) override { return false; }
    Json::Value GetExtData(const DataKey& key, bool load) override { return {}; }
    void RemoveExtData(const DataKey& key) override { }
    void QueueExtDataTask(std::wstring text) override { }
    void SetMarketInfoResume(Json::Value resume) override { }
    Json::Value GetMarketInfoResume() override { return {}; }
    void SetNameTableResume(std::int32_t marketId, Json::Value resume) override { }
    Json::Value GetMarketResume(std::int32_t marketId) override { return {}; }
    void SaveTables() override { }
    void LoadTables(Json::Value flags) override { }
    void Reserved8() override { }
    void Reserved9() override { }
    BlockHandle GetOrCreateBlock(std::wstring blockId) override { return {}; }
    BlockHandle FindBlock(std::wstring blockId) override { return {}; }
    BlockHandle GetBlockCopy(std::wstring blockId) override { return {}; }
    BlockHandle FindSystemBlockOfStock(const STKPTR& key) override { return {}; }
    void RemoveBlock(std::wstring blockId) override { }
    bool SaveCustomBlocks() override { return false; }
    bool LoadCustomBlocks() override { return false; }
    bool LoadUserMarket() override { return false; }
    void ReloadBlocks() override { }
    void SetUserMarketOption(std::int32_t value) override { }
    std::vector<std::wstring> FindBlocks(const TextMap& filter) override { return {}; }
    void SetUserMarketListener(Utility::Handle<Utility::Shared> listener) override { }
    Json::Value GetUserMarketJson() override { return {}; }
    Json::Value GetBlockTreeJson() override { return {}; }
    // This converter and the two after it leave `out` untouched, so earlier content of the JSON
    // value survives the call.
    void KLinesToJson(const KLineBar& bar, Json::Value& out) override { }
    void TicksToJson(const TickRecord& tick, Json::Value& out) override { }
    void TrendToJson(const TrendPoint& point, Json::Value& out) override { }
    bool SetMarketAttachment(std::int32_t marketId, SessionHandle session) override { return false; }
    void GetMarketAttachmentOf(SessionHandle& out, const std::int32_t& marketId) override { }
    SessionHandle GetMarketAttachment(std::int32_t marketId) override { return {}; }
    std::map<SessionHandle, StockSet> CopyStockSet(const StockSet& stocks) override { return {}; }
    std::map<SessionHandle, StockSet> CopyStockSet2(const StockSet& stocks) override { return {}; }
    void* LockItemBlock(std::int32_t kind, const STKPTR& key) override { return {}; }
    void UnlockItemBlock(std::int32_t kind, const STKPTR& key) override { }
    std::int32_t CopyItemDataByKind(std::int32_t kind, const STKPTR& key, void* dst, std::uint32_t len) override { return 0; }
    std::vector<std::wstring> GetCustomBlockIds() override { return {}; }
    void SaveRecentViewBlock() override { }
    void LoadRecentViewBlock() override { }
    void Reserved10(std::wstring ignored) override { }
    void LoadShortNames() override { }
    BlockHandle GetFavouritesBlock() override { return {}; }
    bool HasFavouritesBlock() override { return false; }
    Json::Value GetFuturesInfo(std::wstring file, std::wstring key) override { return {}; }
    std::int32_t BuildMainContractsBlock() override { return 0; }
    void ClearMainContractMarks() override { }
    void ResetMarkets(std::int32_t unused) override { }
    std::wstring GetExchangeName(std::int32_t marketId) override { return {}; }
    void BuildFuturesVarieties() override {}
};

// Operations not overridden here keep the empty answers of the base. SetNameTableResume, for
// example, stores nothing, so GetMarketResume returns just what a test put into `resumes`.
class DataServiceFake : public NullBaseQuoteDataSvc {
public:
    using Block = std::array<std::uint8_t, 240>;
    // Holds the arguments of one MergeSeriesData call. The payload is an owned copy, so it can be
    // checked after the caller's buffer is gone. `bytes` is empty both for null data and for a
    // length of zero or less; `nullData` tells the two apart.
    struct Merge {
        DataKey key;
        std::vector<std::uint8_t> bytes;
        std::int32_t count { 0 };
        std::int32_t mode { 0 };
        bool nullData { false };
    };

    // Recursive, so a thread that holds an item block can still call the other overrides, which
    // lock it again. The public fields have no guard of their own: a test that touches them while
    // other threads use the fake must take this lock itself.
    std::recursive_mutex lock;
    std::map<std::pair<int, std::wstring>, STKPTR> stocks;
    // Uses the same market and code key as `stocks`. A stock without an entry here can be found by
    // FindStock but has no block to copy or lock.
    std::map<std::pair<int, std::wstring>, Block> mainFund;
    std::map<int, BaseMarketData> markets;
    std::map<int, Json::Value> resumes;
    std::map<int, DateTime> marketTimes;
    std::map<std::wstring, std::vector<std::uint8_t>> cachedSeries;  // by DataKey text, 96-byte records
    std::vector<Merge> merges;
    // Counts successful LockItemBlock calls only, while `unlocks` counts every UnlockItemBlock
    // call. The two are equal once each block that was handed out has been released.
    int locks { 0 };
    int unlocks { 0 };
    // Counts SetMarketData calls, including those that store unchanged data. Filling `markets`
    // directly does not raise it.
    int marketWrites { 0 };

    // Takes no lock, so it belongs in the setup before other threads use the fake. The returned
    // reference stays valid while further stocks are added, because std::map does not move its
    // elements.
    STKPTR& AddStock(int market, const std::wstring& code)
    {
        STKPTR& s = stocks[{ market, code }];
        // The entry already exists when the size is read, so the first stock added gets 1 as its
        // last argument and the second gets 2.
        s = STKPTR(market, code, market, static_cast<int>(stocks.size()));
        // The empty braces zero all 240 bytes. Adding the same market and code again therefore
        // also wipes a block that a test had filled.
        mainFund[{ market, code }] = Block {};
        return s;
    }

    // The result is a fresh copy, so changing it does not alter the table. The options are
    // ignored, and an unknown market and code pair gives null.
    std::shared_ptr<STKPTR> FindStock(std::int32_t marketId, const std::wstring& code, const Json::Value&) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        const auto it = stocks.find({ marketId, code });
        return it == stocks.end() ? nullptr : std::make_shared<STKPTR>(it->second);
    }
    // Copies the whole block or nothing. With len 300 it writes 240 bytes and returns 240; with
    // len 239 it writes nothing and returns 0.
    std::int32_t CopyItemDataByKind(std::int32_t kind, const STKPTR& key, void* dst, std::uint32_t len) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        const auto it = mainFund.find({ key.MarketID, key.VKCode });
        // The end test must come before the size test, which reads through the iterator.
        if (kind != 1 || it == mainFund.end() || len < it->second.size()) return 0;
        std::memcpy(dst, it->second.data(), it->second.size());
        return static_cast<std::int32_t>(it->second.size());
    }
    // On success the mutex stays locked after the return, so other threads wait in the overrides
    // until UnlockItemBlock. The pointer leads into the table itself, so writes through it change
    // what CopyItemDataByKind returns later.
    void* LockItemBlock(std::int32_t kind, const STKPTR& key) override
    {
        lock.lock();
        const auto it = mainFund.find({ key.MarketID, key.VKCode });
        if (kind != 1 || it == mainFund.end()) {
            // A null result leaves nothing locked, so the caller must not follow it with
            // UnlockItemBlock.
            lock.unlock();
            return nullptr;
        }
        ++locks;
        return it->second.data();
    }
    void UnlockItemBlock(std::int32_t, const STKPTR&) override
    {
        // Counted before the release, so the counter changes while the mutex is still held. The
        // call must come from the thread that locked the block, since a recursive mutex belongs to
        // its owning thread.
        ++unlocks;
        lock.unlock();
    }
    void MergeSeriesData(const DataKey& key, const void* data, std::int32_t bytes, std::int32_t count,
                         std::int32_t mode) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        // The values are matched to the fields of Merge by position, so reordering that struct
        // means reordering this list. `count` and `mode` are recorded as given, without a check
        // against the byte length.
        Merge m { key, {}, count, mode, data == nullptr };
        // A negative length would give a reversed range, so just positive lengths are copied.
        if (data && bytes > 0) m.bytes.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + bytes);
        merges.push_back(std::move(m));
    }
    // Works in two steps: a null buffer asks how many records there are, and a second call with a
    // buffer fetches them. The result is a byte length, while `*count` is a number of records.
    std::int32_t GetCachedSeriesData(const DataKey& key, void* buf, std::uint32_t len, std::int32_t* count) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        const auto it = cachedSeries.find(key.ToText());
        // Whole records only: 250 cached bytes count as 2, and the 58 left over are never
        // returned.
        const std::size_t have = it == cachedSeries.end() ? 0 : it->second.size() / 96;
        // The size query reports its answer through `count` alone; the return value is 0 because
        // no bytes were copied.
        if (!buf) {
            if (count) *count = static_cast<std::int32_t>(have);
            return 0;
        }
        // The buffer is filled with whole records too. With 3 records cached and len 200, n is 2,
        // so 192 bytes are copied, `*count` becomes 2 and 192 is returned.
        const std::size_t n = std::min<std::size_t>(have, len / 96);
        // For an unknown key n is 0, and this test then keeps the end iterator from being read.
        if (n) std::memcpy(buf, it->second.data(), n * 96);
        if (count) *count = static_cast<std::int32_t>(n);
        return static_cast<std::int32_t>(n * 96);
    }
    // Keeps the latest time for each market, apart from `markets`, so GetMarketData does not show
    // it.
    void SetMarketTime(std::int32_t marketId, const DateTime& time) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        marketTimes[marketId] = time;
    }
    // Returns a copy, so an edit reaches the table only when it is passed back through
    // SetMarketData.
    std::shared_ptr<BaseMarketData> GetMarketData(std::int32_t marketId) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        const auto it = markets.find(marketId);
        return it == markets.end() ? nullptr : std::make_shared<BaseMarketData>(it->second);
    }
    // Adds or replaces the entry under the MarketID inside the data; the market need not exist
    // beforehand.
    bool SetMarketData(const BaseMarketData& data) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        ++marketWrites;
        markets[data.MarketID] = data;
        return true;
    }
    Json::Value GetMarketResume(std::int32_t marketId) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        const auto it = resumes.find(marketId);
        return it == resumes.end() ? Json::Value() : it->second;
    }
};

}  // namespace quotetest

#pragma GCC diagnostic pop
