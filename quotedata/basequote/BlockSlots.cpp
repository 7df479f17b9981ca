#include "basequote/BlockSlots.h"

#include <filesystem>

#include "blocks/BlockMgr.h"
#include "blocks/FeaturedBlocks.h"
#include "blocks/UserMarketMgr.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::BaseQuote {

namespace {

constexpr const wchar_t* CustomBlockFile = L"CustomBlock.json";
constexpr const wchar_t* RecentViewFile = L"RecentViewBlock.json";
constexpr const wchar_t* GlobalOptionsFile = L"UICfg/GlobalOptions.json";
constexpr const wchar_t* UserMarketFile = L"UserMarket.xml";
constexpr const wchar_t* BlockFolder = L"Block";

constexpr int UnsetRetentionDays = 5;
constexpr int ShortestRetentionDays = 3;

bool FileExists(const std::wstring& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(platform::ToFileSystemPath(path), error);
}

Json::Value Node(const wchar_t* type)
{
    Json::Value node(Json::objectValue);
    node[L"Type"] = type;
    return node;
}

void AppendAll(Json::Value& to, const Json::Value& nodes)
{
    if (!nodes.isArray()) return;
    for (const Json::Value& node : nodes) to.append(node);
}

Json::Value CustomBranch(BlockMgr& blocks)
{
    Json::Value leaves(Json::arrayValue);
    for (const std::wstring& id : blocks.FindBlocks({ { BlockMgr::CategoryKey, BlockMgr::CustomCategory } })) {
        const auto block = blocks.FindBlock(id);
        if (!block) continue;
        Json::Value leaf = Node(L"Leaf");
        leaf[L"BlockID"] = block->GetIdentity();
        leaf[L"Name"] = block->GetName();
        leaves.append(std::move(leaf));
    }
    Json::Value branch = Node(L"Branch");
    branch[L"Name"] = L"我的板块";
    branch[L"Children"] = std::move(leaves);
    return branch;
}

}  // namespace

BlockFolders CurrentBlockFolders()
{
    BlockFolders folders { {}, platform::GetCfgFolder() };
    if (const auto users = Kernel::GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">())
        folders.User = users->GetUserDataPathFor(users->GetUserInfo(), Json::Value());
    return folders;
}

std::wstring FileToLoad(const BlockFolders& folders, const std::wstring& name)
{
    if (!folders.User.empty()) {
        std::wstring path = platform::JoinPath(folders.User, name);
        if (FileExists(path)) return path;
    }
    return platform::JoinPath(folders.Config, name);
}

std::wstring FileToSave(const BlockFolders& folders, const std::wstring& name)
{
    return platform::JoinPath(folders.User.empty() ? folders.Config : folders.User, name);
}

BlockStores BlockStores::Process()
{
    return BlockStores { BlockMgr::Instance(), CUserMarketMgr::Instance(), SpecialBlockTree::Instance() };
}

bool SaveCustomBlocks(BlockMgr& blocks, const BlockFolders& folders)
{
    return blocks.SaveCustomBlocks(FileToSave(folders, CustomBlockFile));
}

bool LoadCustomBlocks(BlockMgr& blocks, const BlockFolders& folders)
{
    blocks.ClearCustomBlocks();
    blocks.LoadCustomBlocks(FileToLoad(folders, CustomBlockFile));
    return true;
}

void SaveRecentViewBlock(BlockMgr& blocks, const BlockFolders& folders)
{
    blocks.SaveRecentViewBlock(FileToSave(folders, RecentViewFile));
}

int RecentViewRetentionDays(const BlockFolders& folders)
{
    const Json::Value options = Utility::ReadJsonFile(FileToLoad(folders, GlobalOptionsFile), {});
    const Json::Value quote = JsonGetValue(options, L"行情配置", Json::Value());
    const int days = JsonGetInt(quote, L"最近浏览记录保留天数", UnsetRetentionDays);
    return days < 1 ? ShortestRetentionDays : days;
}

void LoadRecentViewBlock(BlockMgr& blocks, const BlockFolders& folders)
{
    blocks.LoadRecentViewBlock(FileToLoad(folders, RecentViewFile), RecentViewRetentionDays(folders));
}

bool LoadUserMarket(const BlockStores& stores, const BlockFolders& folders)
{
    stores.UserMarket.Clear();
    if (!stores.UserMarket.Load(platform::JoinPath(folders.Config, UserMarketFile))) return false;
    LoadCustomBlocks(stores.Blocks, folders);
    LoadRecentViewBlock(stores.Blocks, folders);
    return true;
}

void ReloadBlocks(const BlockStores& stores, const BlockFolders& folders)
{
    stores.Blocks.Clear();
    LoadCustomBlocks(stores.Blocks, folders);
    LoadRecentViewBlock(stores.Blocks, folders);
    stores.Blocks.LoadBlockDirectory(platform::JoinPath(folders.Config, BlockFolder), stores.SpecialTree);
    stores.SpecialTree.Build();
    stores.UserMarket.BuildAll();
}

Json::Value GetBlockTreeJson(const BlockStores& stores)
{
    Json::Value children(Json::arrayValue);
    AppendAll(children, JsonGetValue(stores.UserMarket.GetTreeJson(), L"Children", Json::Value()));
    children.append(Node(L"Splitter"));
    AppendAll(children, stores.SpecialTree.Get());
    children.append(Node(L"Splitter"));
    children.append(CustomBranch(stores.Blocks));

    Json::Value root = Node(L"Root");
    root[L"Children"] = std::move(children);
    return root;
}

}  // namespace Veko::BaseQuote
