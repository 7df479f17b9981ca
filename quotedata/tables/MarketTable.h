// The process-wide market table: markets, their groups, their instruments and the files that
// mirror them (Market.xml; per market NameTable.xml, NameTableResume.xml and real.pb).
//
// Locks, always taken in this order: the table lock (held by every caller around any use of
// the markets and the table's indexes; the table's own operations take none), a market's
// items lock (held by callers that read or rewrite the item list as a whole), a market's
// record lock (taken by the record's own operations: groups, item list growth, renumbering,
// its files; it also guards the market data, resume, market time and attachment), and an
// item's own lock (its data blocks). The info lock guards the information resume and is taken
// inside the table lock. All locks are recursive.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"
#include "tables/MarketData.h"

namespace Veko {

// Upper-cases characters below 128 only, so code look-ups ignore the case of Latin letters alone.
std::wstring UpperCode(const std::wstring& code);

// The key of a code in the item indexes: UpperCode's text packed into bytes, one for a
// character below 128 and 0x80 plus four for any other, so that distinct texts keep distinct
// keys. Usual codes then fit in the string itself and indexing allocates nothing for them.
std::string CodeKey(const std::wstring& code);

// Makes every missing folder along the path; false for a path of PATH_MAX bytes or more.
bool CreateDirectories(const std::wstring& folder);

// An instrument of a market. Its quote and data blocks take four times what its name-table
// entry does, and most instruments of a large table never get a quote, so they are made on
// their first write; until then they read as zero. Made once, they stay until the record goes.
struct ItemRecord {
    static constexpr std::size_t MainFundSize = 240;
    static constexpr std::size_t ExtensionSize = 48;
    using MainFundBlock = std::array<std::uint8_t, MainFundSize>;
    using ExtensionBlock = std::array<std::uint8_t, ExtensionSize>;

    BaseItemData Data;
    Utility::RecMutex Lock;

    ItemRecord() = default;
    // A quote of zeros makes no blocks.
    ItemRecord(BaseItemData&& data, const DynItemData& quote);
    ~ItemRecord();
    ItemRecord(const ItemRecord&) = delete;
    ItemRecord& operator=(const ItemRecord&) = delete;

    // The blocks to write, made (zero) when absent.
    DynItemData& Quote() { return Blocks().Quote; }
    MainFundBlock& MainFund() { return Blocks().MainFund; }
    ExtensionBlock& Extension() { return Blocks().Extension; }
    // The quote as it stands, without making it.
    const DynItemData& QuoteOrZero() const;
    bool HasBlocks() const { return m_blocks.load(std::memory_order_acquire) != nullptr; }

private:
    struct ItemBlocks {
        DynItemData Quote;
        MainFundBlock MainFund {};
        ExtensionBlock Extension {};
    };
    ItemBlocks& Blocks()
    {
        ItemBlocks* blocks = m_blocks.load(std::memory_order_acquire);
        return blocks != nullptr ? *blocks : MakeBlocks();
    }
    ItemBlocks& MakeBlocks();

    // Set once, by whichever thread writes first; atomic, so that a reader racing that write sees
    // either no blocks or whole zero ones.
    std::atomic<ItemBlocks*> m_blocks { nullptr };
};

// Item records cut from blocks of several and reused after a removal: a large name table then
// costs an allocation per block, not per instrument. Records keep their addresses.
class ItemStore {
public:
    ItemStore() = default;
    ItemStore(ItemStore&& other) noexcept = default;
    ItemStore& operator=(ItemStore&&) = delete;

    ItemRecord* Create(BaseItemData&& data, const DynItemData& quote);
    void Destroy(ItemRecord* record) noexcept;
    // Gives every block back; the records in them are destroyed already.
    void Release() noexcept;

private:
    static constexpr std::size_t RecordsPerBlock = 32;
    struct alignas(ItemRecord) Slot {
        unsigned char bytes[sizeof(ItemRecord)];
    };

    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    // Slots of the last block handed out.
    std::size_t m_used { RecordsPerBlock };
    std::vector<Slot*> m_free;
};

class MarketRecord {
public:
    MarketRecord() = default;
    // Keeps items, indexes, groups and resume; the new record has fresh locks.
    MarketRecord(MarketRecord&& other) noexcept;
    MarketRecord& operator=(MarketRecord&&) = delete;
    ~MarketRecord();

    // Groups (record lock).
    void SetGroup(int groupId, const MarketGroup& group);
    // A default group when absent.
    MarketGroup GetGroup(int groupId) const;
    // -1 when absent.
    int GetGroupFlag(int groupId) const;
    std::vector<int> GetGroupIDs() const;
    int FindGroupWithCode(const std::wstring& code) const;
    bool FindGroupsWithCode(const std::wstring& prefix, std::set<int>& ids) const;
    void ClearGroups();
    std::wstring WriteMarketXml() const;

    // Items (callers hold the table lock and, for whole-list work, the items lock).
    void ReserveItems(int count);
    // The record takes the item's texts over.
    int AddItem(BaseItemData item, const DynItemData& quote);
    // Every remaining item's codes stay found, each index pointing at the newest item with a code.
    bool RemoveItem(int itemIndex);
    void ClearItems();
    int ClearQuotes();
    int FindItemIndex(const std::wstring& code) const;
    int FindItemIndexWithBRCode(const std::wstring& code) const;
    // The third name index, consulted after the quote and trade codes.
    int FindItemIndexWithName(const std::wstring& code) const;
    ItemRecord* GetItem(int itemIndex) const;
    ItemRecord* FindItemWithBRCode(const std::wstring& code) const;
    std::vector<STKPTR> GetItemKeys() const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    void RenumberItems();
    void RebuildItemIndexes();
    void ApplyNamePrefixes(const Json::Value& prefixes);

    // Files (record lock).
    std::wstring GetNameTablePath(bool resume) const;
    bool SaveNameTableResume();
    void SaveNameTable();
    void LoadNameTableResume();
    void LoadNameTable();
    std::wstring GetSnapshotPath() const;
    void SaveQuoteSnapshot();
    void LoadQuoteSnapshot();

    BaseMarketData Base;
    Json::Value Resume { Json::objectValue };
    Utility::Handle<Utility::Shared> Attachment;

    mutable Utility::RecMutex RecordLock;
    mutable Utility::RecMutex ItemsLock;

private:
    using CodeIndex = std::unordered_map<std::string, int>;

    void IndexItem(int itemIndex);
    // Enters `key` for the newest item before `end` whose `code` has it, if any.
    void EnterNewestBefore(CodeIndex& index, const std::string& key, int end, std::wstring BaseItemData::*code);

    std::unordered_map<int, MarketGroup> m_groups;
    ItemStore m_store;
    std::vector<ItemRecord*> m_items;
    CodeIndex m_codeIndex;
    CodeIndex m_brCodeIndex;
    CodeIndex m_nameIndex;
    // While a name table loads, items are indexed after the last one is added.
    bool m_deferIndexing { false };
};

class MarketTable {
public:
    static MarketTable& Instance();

    int AddMarket(MarketRecord&& record);
    MarketRecord* FindMarket(int marketId) const;
    MarketRecord* FindMarketWithCode(const std::wstring& code) const;
    MarketRecord* GetMarketAt(int index) const;
    int GetMarketCount() const { return static_cast<int>(m_markets.size()); }
    std::vector<int> GetMarketIDs() const;
    bool RemoveMarket(int marketId);
    void RebuildIndexes();
    // Enters the record's code after it changed from `previousCode` (empty for a market that had
    // none); the previous code's entry no longer leads to this market.
    void IndexMarketCode(const MarketRecord& record, const std::wstring& previousCode = {});
    void ClearMarkets();
    // Counts beyond what a table can hold are capped: they come from answers and files.
    void ReserveMarkets(std::size_t count);
    bool ResolveStockKey(STKPTR& key) const;

    void SaveMarketFile(const std::wstring& path) const;
    void LoadMarketFile(const std::wstring& path, bool noClear);
    void LoadMarketInfo(const std::wstring& path);

    // The data folder and the market file in it.
    static std::wstring GetDataFolder();
    // The folder `relative` to the data folder, made when missing; empty when it cannot be.
    static std::wstring GetDataSubfolder(const std::wstring& relative);
    static std::wstring GetMarketFilePath();

    // Guarded by InfoLock.
    Json::Value Info { Json::objectValue };

    mutable Utility::RecMutex TableLock;
    mutable Utility::RecMutex InfoLock;

private:
    std::vector<std::unique_ptr<MarketRecord>> m_markets;
    std::unordered_map<int, int> m_idIndex;
    std::unordered_map<std::wstring, int> m_codeIndex;
};

}  // namespace Veko
