// The block store: every block of the data component under its id.
//
// Blocks are custom (the user's, kept in "CustomBlock.json"), special (the block directory),
// system and generated second-level blocks (the user market tree), blocks other components
// create, and inner blocks made on demand for an instrument no block holds ("%d-%d" of the
// market and the group).
//
// Threads: any thread may call any operation; each holds the store's recursive lock for its
// whole run, so one operation may call another. Lock order: the user market manager, this
// store, a special-block file's lock, the market table's table lock, a market's items lock, a
// block's own locks. The recent-view prune touches only its file and takes no lock.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "blocks/BlockStockIndex.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/STKPTR.h"

namespace Veko {

class MarketTable;
class SpecialBlockTree;

using BlockFilter = std::map<std::wstring, std::wstring>;

class BlockMgr {
public:
    static constexpr const wchar_t* DefaultCustomBlockId = L"CUSTOM_BLOCK_ID_3";
    static constexpr const wchar_t* RecentViewBlockId = L"CUSTOM_BLOCK_RECENT_VIEW";
    static constexpr const wchar_t* CategoryKey = L"板块分类";
    static constexpr const wchar_t* CustomCategory = L"自定义板块";

    explicit BlockMgr(MarketTable& table);

    // The process's store over the process's market table, made on first use.
    static BlockMgr& Instance();
    // The component's stop: the store lets go of every block, inner blocks and the cache
    // included. The object itself stays, since the user market's leaves refer to it.
    static void DestroyInstance();

    Utility::Handle<Block> GetOrCreateBlock(const std::wstring& id);
    // Empty when there is none.
    Utility::Handle<Block> FindBlock(const std::wstring& id) const;
    // A new block copied from the stored one (without sub-block ids), or a new empty block.
    Utility::Handle<Block> GetBlockCopy(const std::wstring& id) const;
    void RemoveBlock(const std::wstring& id);
    // Drops every entry; inner blocks and the default custom block cache stay.
    void Clear();

    // Ids of the blocks whose "板块分类" equals the filter's, or whose "Title" equals the
    // filter's "栏目抬头", or all when both are empty. Custom blocks come numbered and in
    // "BlockNo" order; other lists in no meaningful order.
    std::vector<std::wstring> FindBlocks(const BlockFilter& filter);
    std::vector<std::wstring> GetCustomBlockIds();

    // The first block holding the instrument (only "SYSBLK_" blocks with systemOnly); without
    // systemOnly an inner block of the instrument's group is made when none holds it.
    Utility::Handle<Block> FindBlockOfStock(const STKPTR& stock, bool systemOnly);
    Utility::Handle<Block> FindSystemBlockOfStock(const STKPTR& stock) const;

    Utility::Handle<Block> GetDefaultCustomBlock();
    // Caches "CUSTOM_BLOCK_ID_3" when it is stored; whether it was found.
    bool RefreshDefaultCustomBlock();
    void ClearCustomBlocks();

    // "CustomBlock.json": every custom block but the recent-view one. False when the write
    // failed. Instruments that did not resolve on load are written back with their block.
    bool SaveCustomBlocks(const std::wstring& path);
    // Creates the file's custom blocks, or the default custom block when the file holds no
    // array. Instruments the market table does not know are kept aside for the next save.
    void LoadCustomBlocks(const std::wstring& path);
    // "RecentViewBlock.json": the recent-view block, when stored. Entries read back by
    // LoadRecentViewBlock keep their "ViewDate"; instruments added since get today's.
    void SaveRecentViewBlock(const std::wstring& path);
    // The recent-view block from its file, with the entries at most `days` old.
    void LoadRecentViewBlock(const std::wstring& path, int days);
    // Drops the file's entries older than `days` (3 when below 1) and writes it back.
    static void PruneRecentViewFile(const std::wstring& path, int days);

    // The configuration folder's "Block" folder.
    static std::wstring DefaultBlockDirectory();
    // The block directory ("block.ini", one INI file per block, "1000.ini"); the special-block
    // tree's leaves are refilled.
    void LoadBlockDirectory(const std::wstring& folder);
    void LoadBlockDirectory(const std::wstring& folder, SpecialBlockTree& tree);

    MarketTable& Table() const { return m_table; }

private:
    void Reset();
    Utility::Handle<Block> FindStored(const std::wstring& id) const;
    // Enters the block under the id, replacing and outliving in order any block stored there.
    void Store(const std::wstring& id, const Utility::Handle<Block>& block);
    void Erase(const std::wstring& id);
    Utility::Handle<Block> MakeInnerBlock(const STKPTR& stock);
    void NumberCustomBlocks(std::vector<std::wstring>& ids);
    Json::Value SavedBlockObject(const std::wstring& id, const Block& block, bool withNumber) const;
    // Resolves each instrument object in the market table; the rest go to the aside list.
    std::vector<STKPTR> ResolveStocks(const Json::Value& stocks, std::vector<Json::Value>& unresolved) const;

    MarketTable& m_table;
    Utility::Handle<Block> m_defaultCustomBlock;
    // Its order is the order in which blocks were entered.
    BlockRegistry m_blocks;
    std::uint64_t m_nextOrder { 0 };
    mutable BlockStockIndex m_stockIndex;
    std::vector<Utility::Handle<Block>> m_innerBlocks;
    // Per block id, the instrument objects of its file that did not resolve when it was loaded.
    std::map<std::wstring, std::vector<Json::Value>> m_unresolved;
    // The "ViewDate" of each recent-view entry read back from the file.
    std::map<STKPTR, std::wstring> m_viewDates;
    mutable Utility::RecMutex m_lock;
};

}  // namespace Veko
