/*
 * Runs the service's table and block calls against files in a scratch folder. Tables are saved,
 * cleared and loaded again; custom blocks, recent views and the user market are read from a user
 * folder when one is registered and otherwise from Cfg. Most tests use no user folder, and
 * UseUserFolder adds one. The user market tree and the special block tree belong to the process,
 * so SetUp empties them before each test, or one test's nodes would turn up in another's tree.
 */
#include <gtest/gtest.h>

#include "../../../quotecom/tests/support/service_stage.h"
#include "ServiceStage.h"
#include "blocks/FeaturedBlocks.h"
#include "blocks/UserMarketMgr.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"

using namespace basequotesvctest;

namespace {

// The result of the parse is not checked, so the text passed in has to be valid JSON.
Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

class TablesAndBlocksTest : public ServiceStage {
protected:
    void SetUp() override
    {
        ServiceStage::SetUp();
        std::filesystem::create_directories(m_root / "Cfg");
        // The process's tree and special blocks outlive a test; each starts from none.
        CUserMarketMgr::Instance().Clear();
        // Rebuilt after the clearing, so the tree and what is derived from it both start out
        // empty.
        CUserMarketMgr::Instance().BuildAll();
        SpecialBlockTree::Instance().ClearLeaves();
    }
    void TearDown() override
    {
        // Unregistered while the stage still has its registry, hence before the base TearDown. The
        // handle is null in tests that never called UseUserFolder.
        if (m_users) ks.stage.registry->UnregisterAPI(m_users);
        ServiceStage::TearDown();
    }

    // From this call on the service finds a user folder. The folder is created but left empty, so
    // files missing from it can be tested as well.
    void UseUserFolder()
    {
        std::filesystem::create_directories(m_root / "user");
        m_users = Handle<quotetest::FolderUsers>(new quotetest::FolderUsers(platform::Utf8ToWide((m_root / "user").string())));
        ks.stage.registry->RegisterAPI(m_users);
    }
    Json::Value ReadJson(const std::string& relative) const
    {
        return Utility::ReadJsonFile(platform::Utf8ToWide((m_root / relative).string()), {});
    }

    // Kept so that TearDown can unregister the same object.
    Handle<quotetest::FolderUsers> m_users;
};

}  // namespace

TEST_F(TablesAndBlocksTest, ResumesAndTablesGoThroughTheProcesssTable)
{
    ASSERT_GE(svc.AddMarket(1000), 0);
    BaseItemData item;
    item.MarketID = 1000;
    item.VKCode = L"cu2405";
    // 0x1FF is 511; its low byte is 255, the sum the single item adds to the table.
    item.CheckSum = 0x1FF;
    svc.AddItem(item);

    svc.SetMarketInfoResume(Parse(LR"({"UpdateDate": 20240310, "CheckSum": 3})"));
    // Only the item's low byte counts: 0xFF.
    svc.SetNameTableResume(1000, Parse(LR"({"UpdateDate": 20240310, "CheckSum": 65791})"));
    // 65791 is 0x100FF. It agrees with 255 in its low 16 bits and is accepted, and the stored
    // resume keeps the full number.
    EXPECT_EQ(svc.GetMarketResume(1000)[L"CheckSum"].asInt(), 65791);
    svc.SetNameTableResume(1000, Parse(LR"({"UpdateDate": 20240310, "CheckSum": 511})"));
    // 511 is the item's full value and does not match 255. A mismatch leaves an empty object,
    // whereas a market that is not in the table gives null.
    EXPECT_EQ(svc.GetMarketResume(1000), Json::Value(Json::objectValue));
    EXPECT_TRUE(svc.GetMarketResume(1001).isNull());

    svc.SetNameTableResume(1000, Parse(LR"({"UpdateDate": 20240310, "CheckSum": 255, "Updated": true})"));
    // Saved first, then the table and the market info resume are both emptied, so what is read
    // after the load must come from the files.
    svc.SaveTables();
    svc.ClearMarkets();
    svc.SetMarketInfoResume(Json::Value(Json::objectValue));

    svc.LoadTables(Parse(LR"({"AllData": true})"));
    EXPECT_EQ(svc.GetMarketIDs(), (std::vector<std::int32_t> { 1000 }));
    EXPECT_EQ(svc.GetItemCount(1000), 1);
    // The Updated member given before the save is not part of what comes back.
    EXPECT_EQ(svc.GetMarketResume(1000), Parse(LR"({"UpdateDate": 20240310, "CheckSum": 255})"));
    EXPECT_EQ(svc.GetMarketInfoResume(), Parse(LR"({"UpdateDate": 20240310, "CheckSum": 3})"));
}

TEST_F(TablesAndBlocksTest, BlockSlotsReachTheProcesssStore)
{
    const auto block = svc.GetOrCreateBlock(L"SYSBLK_X");
    EXPECT_EQ(svc.GetOrCreateBlock(L"SYSBLK_X").get(), block.get());
    block->SetName(L"系统");
    block->AddStock(STKPTR(1000, L"CU2405", -1, -1));
    EXPECT_EQ(svc.FindBlock(L"SYSBLK_X").get(), block.get());
    // Added as CU2405 and looked up as cu2405: the stock is matched without regard to case.
    EXPECT_EQ(svc.FindSystemBlockOfStock(STKPTR(1000, L"cu2405", -1, -1)).get(), block.get());

    const auto first = svc.GetBlockCopy(L"SYSBLK_X");
    const auto second = svc.GetBlockCopy(L"SYSBLK_X");
    ASSERT_TRUE(first && second);
    // Two calls give two objects, neither of them the stored block, so renaming one copy below
    // leaves the store as it was.
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first.get(), block.get());
    EXPECT_EQ(first->GetName(), L"系统");
    EXPECT_EQ(first->GetStocks(), second->GetStocks());
    first->SetName(L"改");
    EXPECT_EQ(block->GetName(), L"系统");
    // An unknown id still gives a non-null copy, so the result cannot tell whether the block
    // exists. The next check shows that asking did not create it either; FindBlock is the call to
    // test with.
    EXPECT_TRUE(svc.GetBlockCopy(L"none"));
    EXPECT_FALSE(svc.FindBlock(L"none"));

    svc.RemoveBlock(L"SYSBLK_X");
    EXPECT_FALSE(svc.FindBlock(L"SYSBLK_X"));
}

TEST_F(TablesAndBlocksTest, WithoutAUserFolderTheCfgFilesAreWrittenAndRead)
{
    EXPECT_FALSE(svc.HasFavouritesBlock());
    // There is no custom block file yet, so the load succeeds by creating the default block, which
    // is the favourites.
    EXPECT_TRUE(svc.LoadCustomBlocks());
    ASSERT_TRUE(svc.HasFavouritesBlock());
    const auto favourites = svc.GetFavouritesBlock();
    ASSERT_TRUE(favourites);
    favourites->AddStock(STKPTR(1000, L"CU2405", -1, -1));
    svc.GetOrCreateBlock(BlockMgr::RecentViewBlockId);

    EXPECT_TRUE(svc.SaveCustomBlocks());
    svc.SaveRecentViewBlock();
    EXPECT_EQ(ReadJson("Cfg/CustomBlock.json")[0][L"ID"].asString(), BlockMgr::DefaultCustomBlockId);
    EXPECT_TRUE(ReadJson("Cfg/RecentViewBlock.json").isArray());

    // Gone from the store, the favourites are still the block remembered until another is found.
    svc.RemoveBlock(BlockMgr::DefaultCustomBlockId);
    EXPECT_FALSE(svc.HasFavouritesBlock());
    EXPECT_EQ(svc.GetFavouritesBlock().get(), favourites.get());
    svc.GetOrCreateBlock(BlockMgr::DefaultCustomBlockId);
    EXPECT_TRUE(svc.HasFavouritesBlock());
    // The old block is still held by the test, so a different address proves that the new block
    // has replaced the remembered one.
    EXPECT_NE(svc.GetFavouritesBlock().get(), favourites.get());

    // The reload reads back what was saved.
    svc.ReloadBlocks();
    EXPECT_EQ(svc.GetCustomBlockIds(), (std::vector<std::wstring> { BlockMgr::DefaultCustomBlockId }));
    // The saved stock belongs to market 1000, which this test never adds, so the reload drops it
    // while keeping the block.
    EXPECT_EQ(svc.GetFavouritesBlock()->GetStocks().size(), 0u) << "its market is not in the table";
    EXPECT_TRUE(svc.FindBlock(BlockMgr::RecentViewBlockId));
}

TEST_F(TablesAndBlocksTest, TheUserFolderWinsAndAMissingUserFileFallsBackToCfg)
{
    ASSERT_TRUE(Utility::WriteJsonFile(platform::Utf8ToWide((m_root / "Cfg/CustomBlock.json").string()),
                                       Parse(LR"([{"ID": "cfg", "Name": "配置"}])"), {}));
    UseUserFolder();
    // A missing tree file makes this call fail even though custom blocks are there to load; they
    // are loaded separately on the next line.
    EXPECT_FALSE(svc.LoadUserMarket()) << "no UserMarket.xml";
    EXPECT_TRUE(svc.LoadCustomBlocks());
    EXPECT_EQ(svc.GetCustomBlockIds(), (std::vector<std::wstring> { L"cfg" }));

    // The block was read from Cfg, yet the save goes to the user folder. The Cfg file must keep
    // its old name.
    svc.GetOrCreateBlock(L"cfg")->SetName(L"用户改");
    EXPECT_TRUE(svc.SaveCustomBlocks());
    EXPECT_EQ(ReadJson("user/CustomBlock.json")[0][L"Name"].asString(), L"用户改");
    EXPECT_EQ(ReadJson("Cfg/CustomBlock.json")[0][L"Name"].asString(), L"配置");

    const auto custom = svc.FindBlocks({ { L"板块分类", L"自定义板块" } });
    EXPECT_EQ(custom, (std::vector<std::wstring> { L"cfg" }));
    const Json::Value children = svc.GetBlockTreeJson()[L"Children"];
    // The nodes are addressed from the end, because what precedes them depends on the other trees.
    // The assertion also keeps size() - 2 from wrapping below zero.
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(children[children.size() - 2], Parse(LR"({"Type": "Splitter"})"));
    EXPECT_EQ(children[children.size() - 1],
              Parse(LR"({"Name": "我的板块", "Type": "Branch", "Children": [{"BlockID": "cfg", "Name": "用户改", "Type": "Leaf"}]})"));
}

TEST_F(TablesAndBlocksTest, WithNoCustomBlocksTheTreeEndsWithAnEmptyCustomBranch)
{
    // Held in a variable because children below is a reference into it.
    const Json::Value tree = svc.GetBlockTreeJson();
    EXPECT_EQ(tree[L"Type"].asString(), L"Root");
    const Json::Value& children = tree[L"Children"];
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(children[children.size() - 2], Parse(LR"({"Type": "Splitter"})"));
    EXPECT_EQ(children[children.size() - 1], Parse(LR"({"Name": "我的板块", "Type": "Branch", "Children": []})"));
    // An empty user market has no Children array at all, unlike the custom branch above with its
    // empty one.
    EXPECT_TRUE(svc.GetUserMarketJson()[L"Children"].isNull());
}

TEST_F(TablesAndBlocksTest, UserMarketFromCfgIsWalkedByAListenerThatVisits)
{
    // A listener that notes which function it was called for. at() throws if a call comes without
    // the Function parameter.
    class Visitor : public Interface::DoI {
    public:
        void Do(Json::Value&, const std::map<std::wstring, std::wstring>& params) override
        {
            functions.push_back(params.at(L"Function"));
        }
        std::vector<std::wstring> functions;
    };
    WriteBytes(m_root / "Cfg/UserMarket.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><Nodes><Node Category=\"Splitter\"/></Nodes></Root>");
    ASSERT_TRUE(svc.LoadUserMarket());
    EXPECT_TRUE(svc.FindBlock(BlockMgr::DefaultCustomBlockId)) << "custom blocks follow the tree";
    svc.ReloadBlocks();
    EXPECT_EQ(svc.GetUserMarketJson()[L"Children"], Parse(LR"([{"Type": "Splitter"}])"));
    EXPECT_EQ(svc.GetBlockTreeJson()[L"Children"][0], Parse(LR"({"Type": "Splitter"})"));

    const Handle<Visitor> visitor(new Visitor);
    // Setting the listener walks the tree at once, in this call: the single splitter gives a
    // single OnSplitterNode. The new handle is another reference to the visitor the test holds.
    svc.SetUserMarketListener(Handle<Utility::Shared>(visitor.get()));
    EXPECT_EQ(visitor->functions, (std::vector<std::wstring> { L"OnSplitterNode" }));
    // An object that is no DoI and then an empty handle are both accepted as listeners.
    svc.SetUserMarketListener(Handle<Utility::Shared>(new Utility::Shared));
    svc.SetUserMarketListener({});
    svc.SetUserMarketOption(1000);
}
