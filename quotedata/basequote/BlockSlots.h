// The base quote data service's work on blocks and the user market tree: which files the custom
// and recent-view blocks come from and go to, the load and reload orders, and the block tree the
// block panels show.
//
// Threads: any thread. The block store, the user market manager and the special-block tree each
// guard themselves; these functions hold no lock of their own between their steps.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Veko {
class BlockMgr;
class CUserMarketMgr;
class SpecialBlockTree;
}  // namespace Veko

namespace Veko::BaseQuote {

// The block files' two homes: the current user's data folder (empty when there is none) and
// the installation's Cfg folder, which also holds "UserMarket.xml" and the "Block" folder.
struct BlockFolders {
    std::wstring User;
    std::wstring Config;
};

// The user service's data folder of the current user (empty without the service or a path),
// and the Cfg folder.
BlockFolders CurrentBlockFolders();

// The user's file when it exists, else the Cfg folder's.
std::wstring FileToLoad(const BlockFolders& folders, const std::wstring& name);
// In the user's folder when there is one, else in Cfg: without a user folder the changes still
// land somewhere the next load reads.
std::wstring FileToSave(const BlockFolders& folders, const std::wstring& name);

struct BlockStores {
    BlockMgr& Blocks;
    CUserMarketMgr& UserMarket;
    SpecialBlockTree& SpecialTree;

    // The process's stores.
    static BlockStores Process();
};

// "CustomBlock.json"; false when it could not be written.
bool SaveCustomBlocks(BlockMgr& blocks, const BlockFolders& folders);
// Drops every custom block, then reads "CustomBlock.json". Always true.
bool LoadCustomBlocks(BlockMgr& blocks, const BlockFolders& folders);
// "RecentViewBlock.json", when the store holds the recent-view block.
void SaveRecentViewBlock(BlockMgr& blocks, const BlockFolders& folders);
// "最近浏览记录保留天数" of section "行情配置" in "UICfg/GlobalOptions.json": 5 when the file, the
// section or the number is missing or malformed, 3 when it is below 1.
int RecentViewRetentionDays(const BlockFolders& folders);
// The recent-view block from its file, with the entries viewed within the retention days.
void LoadRecentViewBlock(BlockMgr& blocks, const BlockFolders& folders);

// The tree from Cfg's "UserMarket.xml"; when it loads, the custom blocks and then the recent-view
// block follow. Whether the tree loaded.
bool LoadUserMarket(const BlockStores& stores, const BlockFolders& folders);
// Empties the store, then: custom blocks, recent-view block, the block directory, the special
// block tree, and last the user market tree's blocks and JSON.
void ReloadBlocks(const BlockStores& stores, const BlockFolders& folders);

// {"Type": "Root", "Children": [user market nodes..., splitter, special-block branches...,
// splitter, "我的板块" branch of the custom blocks in "BlockNo" order]}.
Json::Value GetBlockTreeJson(const BlockStores& stores);

}  // namespace Veko::BaseQuote
