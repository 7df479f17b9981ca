/*
 * Tests the functions behind the block calls on a store, trees and folders of the test's own
 * instead of the process's. Files written into a scratch root are loaded by LoadCustomBlocks,
 * LoadRecentViewBlock, LoadUserMarket and ReloadBlocks, and the results are read from the store or
 * from GetBlockTreeJson. A BlockFolders value names the user folder and the Cfg folder, and the
 * tests check which one wins for reading and for writing. The current day is pinned, since the
 * recent views kept depend on it.
 */
#include <chrono>

#include "../blocks/BlockFixtures.h"
#include "basequote/BlockSlots.h"
#include "blocks/FeaturedBlocks.h"
#include "blocks/UserMarketMgr.h"
#include "blocks/ViewDates.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"

using namespace Veko;
using namespace Veko::BaseQuote;
using namespace std::chrono;
using blocktest::AddItem;
using blocktest::AddMarket;
using blocktest::Codes;

namespace {

// The parse result is dropped, so callers must pass valid JSON.
Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// Builds a file with one block holding AAA of market 1001. The arguments are pasted in unescaped,
// so they must not contain quotes or backslashes.
std::wstring CustomFile(const std::wstring& id, const std::wstring& name, const std::wstring& number = L"1")
{
    return LR"([{"ID": ")" + id + LR"(", "Name": ")" + name + LR"(", "BlockNo": ")" + number +
           LR"(", "Stocks": [{"MarketID": 1001, "VKCode": "AAA"}]}])";
}

// Turns code and date pairs into the recent view file, in the order given. Dates are written as
// year-month-day text.
std::wstring RecentFile(const std::vector<std::pair<std::wstring, std::wstring>>& entries)
{
    std::wstring stocks;
    for (const auto& [code, date] : entries) {
        // A comma goes before every entry but the first, so an empty list still gives valid JSON.
        if (!stocks.empty()) stocks += L",";
        stocks += LR"({"MarketID": 1001, "VKCode": ")" + code + LR"(", "ViewDate": ")" + date + LR"("})";
    }
    return LR"([{"ID": "CUSTOM_BLOCK_RECENT_VIEW", "Name": "最近浏览", "Stocks": [)" + stocks + L"]}]";
}

// The value is pasted in as raw JSON, so the caller also chooses its type: 7 is a number, while a
// 7 passed with its quotes becomes a string.
std::wstring RetentionOptions(const std::wstring& days)
{
    return LR"({"行情配置": {"最近浏览记录保留天数": )" + days + L"}}";
}

class BlockSlotsTest : public blocktest::BlockTest {
protected:
    void SetUp() override
    {
        BlockTest::SetUp();
        // The files written by the tests name these three items; they are in the table so that
        // loaded stocks can be found there.
        AddMarket(m_table, 1001, L"上海", L"SH");
        AddItem(m_table, 1001, L"AAA", 1);
        AddItem(m_table, 1001, L"BBB", 1);
        AddItem(m_table, 1001, L"CCC", 1);
        std::filesystem::create_directories(m_root / "Cfg");
        std::filesystem::create_directories(m_root / "user");
        m_folders = { Path("user"), Path("Cfg") };
        // The same Cfg folder without a user folder beside it.
        m_cfgOnly = { L"", Path("Cfg") };
        // With today fixed at 10 March 2024, the age of each view date in the tests is constant.
        ViewDates::SetTodayForTesting(year_month_day(year(2024), month(3), day(10)));
    }
    void TearDown() override
    {
        // The pinned day is shared by the process and would otherwise carry over into later tests.
        ViewDates::SetTodayForTesting(std::nullopt);
        BlockTest::TearDown();
    }

    // Encodes the text as UTF-8. It is also used for the XML file, whose header declares that
    // encoding.
    void WriteJson(const std::string& relative, const std::wstring& text) const
    {
        WriteBytes(m_root / relative, platform::WideToUtf8(text));
    }
    Json::Value ReadJson(const std::string& relative) const { return Utility::ReadJsonFile(Path(relative), {}); }

    // One branch holding a system block of market 1001, then a splitter.
    void WriteUserMarket() const
    {
        WriteJson("Cfg/UserMarket.xml",
                  L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><FileInfo><MenuName>m</MenuName><Name>n</Name>"
                  L"<Code>c</Code></FileInfo><Nodes><Node Category=\"Branch\"><MenuName>期货</MenuName><Nodes>"
                  L"<Node Category=\"Leaf\"><MenuName>上海</MenuName><Block Identity=\"SYSBLK_SH\" Title=\"T\">"
                  L"<Name>上海</Name></Block><Rules><Rule Category=\"Market\" MarketID=\"1001\"/></Rules></Node>"
                  L"</Nodes></Node><Node Category=\"Splitter\"/></Nodes></Root>");
    }
    // Writes the two files behind the special blocks, in GBK. The index gives the block 北京 the id
    // 1001, and 1001.ini lists its one stock, BBB; after a reload this is the block Special_1001.
    void WriteBlockDirectory() const
    {
        WriteBytes(m_root / "Cfg/Block/block.ini",
                   platform::WideToGbk(L"[地域]\r\nsize=1\r\nblock1=北京\r\nblockID1=1001\r\n"));
        WriteBytes(m_root / "Cfg/Block/1001.ini", platform::WideToGbk(L"[北京]\r\n1=1001,BBB\r\n"));
    }

    std::vector<std::wstring> RecentCodes() const
    {
        const auto block = m_store.FindBlock(BlockMgr::RecentViewBlockId);
        // The placeholder tells a missing block from one that exists but is empty.
        return block ? Codes(block->GetStocks()) : std::vector<std::wstring> { L"(none)" };
    }

    // Set once the scratch root exists.
    BlockFolders m_folders;
    BlockFolders m_cfgOnly;
    // Works on the test's store, not on the process's one.
    CUserMarketMgr m_userMarket { m_store };
    SpecialBlockTree m_tree;
    // Bundles the store with the two trees. Members are initialised in the order they are
    // declared, so this one stays below the trees it takes.
    BlockStores m_stores { m_store, m_userMarket, m_tree };
};

}  // namespace

TEST_F(BlockSlotsTest, CustomBlocksLoadFromTheUserFileElseCfgAfterDroppingTheOldOnes)
{
    struct Case {
        bool userFolder;
        bool userFile;
        bool cfgFile;
        const wchar_t* expected;
    };
    // In the third case the user file exists but its folder is not passed on, so Cfg is read. In
    // the last case neither file exists and the default block is created.
    const Case cases[] = {
        { true, true, true, L"usr" },
        { true, false, true, L"cfg" },
        { false, true, true, L"cfg" },
        { true, false, false, BlockMgr::DefaultCustomBlockId },
    };
    // Each case in folders of its own: the process's file cache keeps files open once read.
    int index = 0;
    for (const Case& c : cases) {
        const std::string folder = "case" + std::to_string(++index);
        std::filesystem::create_directories(m_root / folder / "user");
        std::filesystem::create_directories(m_root / folder / "Cfg");
        if (c.userFile) WriteJson(folder + "/user/CustomBlock.json", CustomFile(L"usr", L"用户"));
        if (c.cfgFile) WriteJson(folder + "/Cfg/CustomBlock.json", CustomFile(L"cfg", L"配置"));
        const BlockFolders folders { c.userFolder ? Path(folder + "/user") : L"", Path(folder + "/Cfg") };
        // One custom block and one of another category are in the store before each load: the
        // first must go, the second must stay.
        const auto old = m_store.GetOrCreateBlock(L"old");
        old->SetProperty(BlockMgr::CategoryKey, BlockMgr::CustomCategory);
        m_store.GetOrCreateBlock(L"other")->SetProperty(BlockMgr::CategoryKey, L"特色板块");

        EXPECT_TRUE(LoadCustomBlocks(m_store, folders));

        // The store is carried from case to case, so the exact list also shows that the block
        // loaded by the previous case was dropped.
        EXPECT_EQ(m_store.GetCustomBlockIds(), (std::vector<std::wstring> { c.expected })) << c.expected;
        EXPECT_TRUE(m_store.FindBlock(L"other")) << c.expected;
    }
    // The last case has no file, so the default block it leaves behind holds no stocks.
    EXPECT_EQ(Codes(m_store.GetOrCreateBlock(BlockMgr::DefaultCustomBlockId)->GetStocks()).size(), 0u);
}

TEST_F(BlockSlotsTest, SavingGoesToTheUserFolderElseToCfg)
{
    const auto custom = m_store.GetOrCreateBlock(L"mine");
    custom->SetProperty(BlockMgr::CategoryKey, BlockMgr::CustomCategory);
    custom->SetName(L"我的");
    // No date is given with the stock; the one found in the file below is the pinned day.
    m_store.GetOrCreateBlock(BlockMgr::RecentViewBlockId)->AddStock(STKPTR(1001, L"AAA", -1, -1));

    // Without a user folder the user's changes still reach a file the next load reads.
    EXPECT_TRUE(SaveCustomBlocks(m_store, m_cfgOnly));
    SaveRecentViewBlock(m_store, m_cfgOnly);
    EXPECT_EQ(ReadJson("Cfg/CustomBlock.json")[0][L"Name"].asString(), L"我的");
    EXPECT_EQ(ReadJson("Cfg/RecentViewBlock.json")[0][L"Stocks"][0][L"ViewDate"].asString(), L"2024-03-10");

    custom->SetName(L"改名");
    EXPECT_TRUE(SaveCustomBlocks(m_store, m_folders));
    SaveRecentViewBlock(m_store, m_folders);
    // Once a user folder is there, the new name goes only to it, and the Cfg file checked below
    // keeps the earlier one.
    EXPECT_EQ(ReadJson("user/CustomBlock.json")[0][L"Name"].asString(), L"改名");
    EXPECT_TRUE(std::filesystem::exists(m_root / "user/RecentViewBlock.json"));
    EXPECT_EQ(ReadJson("Cfg/CustomBlock.json")[0][L"Name"].asString(), L"我的");

    // A "folder" that is a file cannot take the file.
    WriteBytes(m_root / "blocked", "x");
    // The save reports the failure although a usable Cfg folder is given as well.
    EXPECT_FALSE(SaveCustomBlocks(m_store, BlockFolders { Path("blocked"), Path("Cfg") }));
}

TEST_F(BlockSlotsTest, RetentionDaysFromGlobalOptions)
{
    struct Case {
        const char* where;
        std::wstring text;
        int days;
    };
    // Without a usable whole number the answer is 5: no file, a string, 2.5, a section that is not
    // an object, another section, cut-off text or an array. A whole number below 1 gives 3, so 0
    // and -2 both end there, while 1 is the smallest that stands.
    const Case cases[] = {
        { nullptr, L"", 5 },
        { "user", RetentionOptions(L"7"), 7 },
        { "Cfg", RetentionOptions(L"9"), 9 },
        { "user", RetentionOptions(L"0"), 3 },
        { "user", RetentionOptions(L"-2"), 3 },
        { "user", RetentionOptions(L"1"), 1 },
        { "user", RetentionOptions(L"\"7\""), 5 },
        { "user", RetentionOptions(L"2.5"), 5 },
        { "user", LR"({"行情配置": 7})", 5 },
        { "user", LR"({"其他": {"最近浏览记录保留天数": 7}})", 5 },
        { "user", LR"({"行情配置": {"最近浏览记录保留天数": 7)", 5 },
        { "user", LR"([1, 2])", 5 },
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string folder = "case" + std::to_string(++index);
        std::filesystem::create_directories(m_root / folder / "user");
        // At most one of the two folders gets an options file, so the 9 in the third case can only
        // come from Cfg.
        if (c.where) WriteJson(folder + "/" + c.where + "/UICfg/GlobalOptions.json", c.text);
        const BlockFolders folders { Path(folder + "/user"), Path(folder + "/Cfg") };
        EXPECT_EQ(RecentViewRetentionDays(folders), c.days) << platform::WideToUtf8(c.text);
    }
}

TEST_F(BlockSlotsTest, RecentViewKeepsTheEntriesWithinTheRetention)
{
    WriteJson("user/RecentViewBlock.json",
              RecentFile({ { L"AAA", L"2024-03-10" }, { L"BBB", L"2024-03-07" }, { L"CCC", L"2024-03-06" } }));
    WriteJson("Cfg/RecentViewBlock.json", RecentFile({ { L"CCC", L"2024-03-10" } }));

    LoadRecentViewBlock(m_store, m_folders);
    // No options file exists yet, so five days apply and the oldest entry, four days back, stays.
    // CCC's newer date in the Cfg file is not used, because the user file is there.
    EXPECT_EQ(RecentCodes(), (std::vector<std::wstring> { L"AAA", L"BBB", L"CCC" }));

    // Below one day means three.
    WriteJson("Cfg/UICfg/GlobalOptions.json", RetentionOptions(L"0"));
    LoadRecentViewBlock(m_store, m_folders);
    // The limit is inclusive: 7 March is exactly three days back and stays, 6 March is four days
    // back and goes. The options come from Cfg, as the user folder has none.
    EXPECT_EQ(RecentCodes(), (std::vector<std::wstring> { L"AAA", L"BBB" }));

    LoadRecentViewBlock(m_store, m_cfgOnly);
    // The load replaces the block's contents, so AAA and BBB from the user file are gone.
    EXPECT_EQ(RecentCodes(), (std::vector<std::wstring> { L"CCC" }));
}

TEST_F(BlockSlotsTest, UserMarketLoadsCustomAndRecentBlocksOnlyWhenTheTreeLoads)
{
    WriteJson("Cfg/CustomBlock.json", CustomFile(L"cfg", L"配置"));
    WriteJson("Cfg/RecentViewBlock.json", RecentFile({ { L"AAA", L"2024-03-10" } }));

    // Both block files are in place, but UserMarket.xml is not. The failed load must return before
    // it touches the store.
    EXPECT_FALSE(LoadUserMarket(m_stores, m_folders));
    EXPECT_FALSE(m_store.FindBlock(L"cfg"));
    EXPECT_FALSE(m_store.FindBlock(BlockMgr::RecentViewBlockId));

    WriteUserMarket();
    EXPECT_TRUE(LoadUserMarket(m_stores, m_folders));
    EXPECT_TRUE(m_store.FindBlock(L"cfg"));
    EXPECT_EQ(RecentCodes(), (std::vector<std::wstring> { L"AAA" }));
}

TEST_F(BlockSlotsTest, ReloadEmptiesTheStoreAndRebuildsEveryKindOfBlock)
{
    WriteUserMarket();
    WriteBlockDirectory();
    WriteJson("user/CustomBlock.json", CustomFile(L"usr", L"用户"));
    WriteJson("user/RecentViewBlock.json", RecentFile({ { L"CCC", L"2024-03-10" } }));
    ASSERT_TRUE(LoadUserMarket(m_stores, m_folders));
    // This block is in no file, so it can survive a reload only if the store was not emptied.
    m_store.GetOrCreateBlock(L"stray");

    ReloadBlocks(m_stores, m_folders);

    EXPECT_FALSE(m_store.FindBlock(L"stray"));
    EXPECT_TRUE(m_store.FindBlock(L"usr"));
    EXPECT_EQ(RecentCodes(), (std::vector<std::wstring> { L"CCC" }));
    ASSERT_TRUE(m_store.FindBlock(L"Special_1001"));
    // Comes from 1001.ini, which the reload reads in addition to the tree and the custom blocks.
    EXPECT_EQ(Codes(m_store.FindBlock(L"Special_1001")->GetStocks()), (std::vector<std::wstring> { L"BBB" }));
    ASSERT_TRUE(m_store.FindBlock(L"SYSBLK_SH"));
    // The leaf's rule names market 1001 as a whole, so the block takes in AAA, BBB and CCC.
    EXPECT_EQ(Codes(m_store.FindBlock(L"SYSBLK_SH")->GetStocks()).size(), 3u);

    const Json::Value children = GetBlockTreeJson(m_stores)[L"Children"];
    std::vector<std::wstring> shape;
    // A node becomes type and name joined by a colon. Splitters have no name, so the default makes
    // them "Splitter:".
    for (const Json::Value& node : children)
        shape.push_back(node[L"Type"].asString() + L":" + node.get(L"Name", L"").asString());
    // First come the branch and the splitter of UserMarket.xml, then a splitter and the three
    // special branches, and last a splitter and the custom branch. The indexes 3 and 7 used below
    // rely on this order.
    EXPECT_EQ(shape, (std::vector<std::wstring> { L"Branch:期货", L"Splitter:", L"Splitter:", L"Branch:地域板块",
                                                   L"Branch:行业板块", L"Branch:主题板块", L"Splitter:",
                                                   L"Branch:我的板块" }));
    EXPECT_EQ(children[3][L"Children"][0][L"BlockID"].asString(), L"Special_1001");
    EXPECT_EQ(children[7][L"Children"], Parse(LR"([{"BlockID": "usr", "Name": "用户", "Type": "Leaf"}])"));
}

TEST_F(BlockSlotsTest, BlockTreeEndsWithTheCustomBranchInNumberOrder)
{
    // With nothing loaded, the two separators and the empty custom branch are still there, which
    // places the custom branch at index 2.
    EXPECT_EQ(GetBlockTreeJson(m_stores),
              Parse(LR"({"Type": "Root", "Children": [{"Type": "Splitter"}, {"Type": "Splitter"},
                        {"Name": "我的板块", "Type": "Branch", "Children": []}]})"));

    // Created out of order, with numbers that sort differently as text: 1, 10, 2 would give c, a,
    // b, whereas by value the order is c, b, a.
    for (const auto& [id, number] : { std::pair { L"b", L"2" }, std::pair { L"a", L"10" }, std::pair { L"c", L"1" } }) {
        const auto block = m_store.GetOrCreateBlock(id);
        block->SetProperty(BlockMgr::CategoryKey, BlockMgr::CustomCategory);
        block->SetProperty(L"BlockNo", number);
        block->SetName(std::wstring(L"名") + id);
    }
    // Kept in a variable, since leaves is a reference into it.
    const Json::Value tree = GetBlockTreeJson(m_stores);
    const Json::Value& leaves = tree[L"Children"][2][L"Children"];
    ASSERT_EQ(leaves.size(), 3u);
    EXPECT_EQ(leaves[0][L"BlockID"].asString(), L"c");
    EXPECT_EQ(leaves[1][L"BlockID"].asString(), L"b");
    EXPECT_EQ(leaves[2][L"Name"].asString(), L"名a");
}
