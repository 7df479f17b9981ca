#include "BlockFixtures.h"
#include "blocks/ViewDates.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"

using namespace Veko;
using blocktest::AddItem;
using blocktest::AddMarket;
using blocktest::Codes;
using namespace std::chrono;

namespace {

class CustomBlockFilesTest : public blocktest::BlockTest {
protected:
    void SetUp() override
    {
        BlockTest::SetUp();
        AddMarket(m_table, 1001, L"上海", L"SH");
        AddItem(m_table, 1001, L"AAA", 1);
        AddItem(m_table, 1001, L"BBB", 1);
        ViewDates::SetTodayForTesting(year_month_day(year(2024), month(3), day(10)));
    }
    void TearDown() override
    {
        ViewDates::SetTodayForTesting(std::nullopt);
        BlockTest::TearDown();
    }

    Json::Value ReadFile(const std::string& relative) const { return Utility::ReadJsonFile(Path(relative), {}); }
    void WriteFile(const std::string& relative, const Json::Value& value) const
    {
        ASSERT_TRUE(Utility::WriteJsonFile(Path(relative), value, {}));
    }
    static Json::Value Parse(const std::wstring& text)
    {
        Json::Value value;
        Json::Reader().parse(text, value);
        return value;
    }
};

}  // namespace

TEST_F(CustomBlockFilesTest, LoadNumbersBlocksWithoutBlockNoAfterTheHighest)
{
    WriteFile("CustomBlock.json", Parse(LR"([{"ID": "p", "BlockNo": ""}, {"ID": "q", "BlockNo": "4"}])"));
    m_store.LoadCustomBlocks(Path("CustomBlock.json"));
    EXPECT_EQ(m_store.FindBlock(L"p")->GetProperty(L"BlockNo"), L"5");
    EXPECT_EQ(m_store.FindBlock(L"q")->GetProperty(L"BlockNo"), L"4");
    EXPECT_EQ(m_store.FindBlock(L"p")->GetProperty(L"板块分类"), L"自定义板块");
    EXPECT_EQ(m_store.GetCustomBlockIds(), (std::vector<std::wstring> { L"q", L"p" }));
}

TEST_F(CustomBlockFilesTest, SaveAndLoadRoundTripCustomFieldsAndInstruments)
{
    const auto block = m_store.GetOrCreateBlock(L"b");
    block->SetProperty(L"板块分类", L"自定义板块");
    block->SetName(L"自选");
    block->SetCreatedTime(L"2024-01-02 03:04:05");
    block->SetProperty(L"__CustomFields", L"a,b");
    block->SetProperty(L"a", L"甲");
    block->SetProperty(L"b", L"乙");
    block->SetStocks({ STKPTR(1001, L"BBB"), STKPTR(1001, L"AAA") });
    m_store.GetOrCreateBlock(L"a")->SetProperty(L"板块分类", L"自定义板块");
    m_store.GetOrCreateBlock(L"CUSTOM_BLOCK_RECENT_VIEW")->SetProperty(L"板块分类", L"自定义板块");
    const auto system = m_store.GetOrCreateBlock(L"sys");
    system->SetProperty(L"板块分类", L"系统板块");
    system->SetTitle(L"1");

    ASSERT_TRUE(m_store.SaveCustomBlocks(Path("CustomBlock.json")));
    const Json::Value file = ReadFile("CustomBlock.json");
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0][L"ID"].asString(), L"a");
    EXPECT_EQ(file[1][L"ID"].asString(), L"b");
    EXPECT_EQ(file[1][L"a"].asString(), L"甲");
    EXPECT_EQ(file[1][L"__CustomFields"].asString(), L"a,b");
    EXPECT_EQ(file[1][L"Stocks"][0][L"VKCode"].asString(), L"BBB");
    EXPECT_EQ(file[1][L"Stocks"][0][L"MarketID"].asInt(), 1001);

    m_store.ClearCustomBlocks();
    EXPECT_FALSE(m_store.FindBlock(L"b"));
    m_store.LoadCustomBlocks(Path("CustomBlock.json"));
    const auto loaded = m_store.FindBlock(L"b");
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded, block);
    EXPECT_EQ(loaded->GetProperty(L"a"), L"甲");
    EXPECT_EQ(loaded->GetProperty(L"b"), L"乙");
    EXPECT_EQ(loaded->GetProperty(L"CreatedTime"), L"2024-01-02 03:04:05");
    const auto stocks = loaded->GetStocks();
    EXPECT_EQ(Codes(stocks), (std::vector<std::wstring> { L"BBB", L"AAA" }));
    EXPECT_EQ(stocks[0].Serial, 1);
    EXPECT_EQ(stocks[0].Market, 0);
}

TEST_F(CustomBlockFilesTest, FileWithoutArrayLeavesOnlyTheDefaultCustomBlock)
{
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        { "corrupt", "[{\"ID\": " },
        { "object", "{\"ID\": \"x\"}" },
        { "number", "12" },
        { "missing", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.GetOrCreateBlock(L"old")->SetProperty(L"板块分类", L"自定义板块");
        if (c.text) WriteText("CustomBlock.json", c.text);
        m_store.ClearCustomBlocks();
        m_store.LoadCustomBlocks(Path(c.text ? "CustomBlock.json" : "absent.json"));
        EXPECT_EQ(m_store.FindBlocks({}), (std::vector<std::wstring> { L"CUSTOM_BLOCK_ID_3" }));
        const auto block = m_store.GetDefaultCustomBlock();
        ASSERT_TRUE(block);
        EXPECT_EQ(block->GetName(), L"我的板块");
        EXPECT_EQ(block->GetTitle(), L"自定义板块");
        EXPECT_EQ(block->GetProperty(L"CreatedTime"), L"0000-00-00 00:00:00");
        EXPECT_TRUE(block->GetStocks().empty());
    }
}

TEST_F(CustomBlockFilesTest, EmptyArrayMakesNoBlock)
{
    WriteText("CustomBlock.json", "[]");
    m_store.LoadCustomBlocks(Path("CustomBlock.json"));
    EXPECT_TRUE(m_store.FindBlocks({}).empty());
    EXPECT_FALSE(m_store.GetDefaultCustomBlock());
}

TEST_F(CustomBlockFilesTest, UnresolvedInstrumentsAreWrittenBackOnSave)
{
    WriteFile("CustomBlock.json", Parse(LR"([{"ID": "b", "BlockNo": "1", "Stocks": [
        {"MarketID": 1001, "VKCode": "AAA"}, {"MarketID": 1009, "VKCode": "ZZZ"},
        {"MarketID": 1001, "VKCode": "GONE"}, 7]}])"));
    m_store.LoadCustomBlocks(Path("CustomBlock.json"));
    EXPECT_EQ(Codes(m_store.FindBlock(L"b")->GetStocks()), (std::vector<std::wstring> { L"AAA" }));

    m_store.FindBlock(L"b")->AddStock(STKPTR(1001, L"BBB"));
    ASSERT_TRUE(m_store.SaveCustomBlocks(Path("CustomBlock.json")));
    const Json::Value stocks = ReadFile("CustomBlock.json")[0][L"Stocks"];
    ASSERT_EQ(stocks.size(), 4u);
    EXPECT_EQ(stocks[1][L"VKCode"].asString(), L"BBB");
    EXPECT_EQ(stocks[2][L"VKCode"].asString(), L"ZZZ");
    EXPECT_EQ(stocks[3][L"VKCode"].asString(), L"GONE");

    // Once the market is known the kept instrument resolves.
    AddMarket(m_table, 1009, L"其他", L"OT");
    AddItem(m_table, 1009, L"ZZZ", 1);
    m_store.LoadCustomBlocks(Path("CustomBlock.json"));
    EXPECT_EQ(Codes(m_store.FindBlock(L"b")->GetStocks()), (std::vector<std::wstring> { L"AAA", L"BBB", L"ZZZ" }));
}

TEST_F(CustomBlockFilesTest, FailedWriteIsReported)
{
    WriteText("plain", "x");
    m_store.GetOrCreateBlock(L"b")->SetProperty(L"板块分类", L"自定义板块");
    EXPECT_FALSE(m_store.SaveCustomBlocks(Path("plain/CustomBlock.json")));
}

TEST_F(CustomBlockFilesTest, RecentViewKeepsLoadedDatesAndStampsNewEntries)
{
    m_store.SaveRecentViewBlock(Path("RecentViewBlock.json"));
    EXPECT_FALSE(std::filesystem::exists(m_root / "RecentViewBlock.json"));

    WriteFile("RecentViewBlock.json", Parse(LR"([{"ID": "CUSTOM_BLOCK_RECENT_VIEW", "Name": "最近浏览", "Stocks": [
        {"MarketID": 1001, "VKCode": "AAA", "ViewDate": "2024-03-08"},
        {"MarketID": 1009, "VKCode": "ZZZ", "ViewDate": "2024-03-09"},
        {"MarketID": 1001, "VKCode": "BBB", "ViewDate": "2024-03-01"}]}])"));
    m_store.LoadRecentViewBlock(Path("RecentViewBlock.json"), 5);
    const auto block = m_store.FindBlock(L"CUSTOM_BLOCK_RECENT_VIEW");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetName(), L"最近浏览");
    EXPECT_EQ(Codes(block->GetStocks()), (std::vector<std::wstring> { L"AAA" }));

    AddMarket(m_table, 1002, L"新", L"NW");
    AddItem(m_table, 1002, L"NEW", 1);
    block->AddStock(STKPTR(1002, L"NEW"));
    m_store.SaveRecentViewBlock(Path("RecentViewBlock.json"));
    const Json::Value file = ReadFile("RecentViewBlock.json");
    ASSERT_EQ(file.size(), 1u);
    EXPECT_FALSE(file[0].isMember(L"BlockNo"));
    const Json::Value& stocks = file[0][L"Stocks"];
    ASSERT_EQ(stocks.size(), 3u);
    EXPECT_EQ(stocks[0][L"ViewDate"].asString(), L"2024-03-08");
    EXPECT_EQ(stocks[1][L"VKCode"].asString(), L"NEW");
    EXPECT_EQ(stocks[1][L"ViewDate"].asString(), L"2024-03-10");
    EXPECT_EQ(stocks[2][L"VKCode"].asString(), L"ZZZ");
    EXPECT_EQ(stocks[2][L"ViewDate"].asString(), L"2024-03-09");

    // Zero days keeps only today's views.
    m_store.LoadRecentViewBlock(Path("RecentViewBlock.json"), 0);
    EXPECT_EQ(Codes(block->GetStocks()), (std::vector<std::wstring> { L"NEW" }));
}

TEST_F(CustomBlockFilesTest, PruneDropsOldEntriesByLocalDate)
{
    WriteFile("RecentViewBlock.json", Parse(LR"([{"ID": "CUSTOM_BLOCK_RECENT_VIEW", "Stocks": [
        {"VKCode": "today", "ViewDate": "2024-03-10"}, {"VKCode": "tomorrow", "ViewDate": "2024-03-11"},
        {"VKCode": "three", "ViewDate": "2024-03-07"}, {"VKCode": "four", "ViewDate": "2024-03-06"},
        {"VKCode": "leap", "ViewDate": "2024-02-29"}, {"VKCode": "bad", "ViewDate": "2024-02-30"},
        {"VKCode": "none"}]}, 5])"));

    BlockMgr::PruneRecentViewFile(Path("RecentViewBlock.json"), 0);
    Json::Value file = ReadFile("RecentViewBlock.json");
    std::vector<std::wstring> kept;
    for (const Json::Value& entry : file[0][L"Stocks"]) kept.push_back(entry[L"VKCode"].asString());
    EXPECT_EQ(kept, (std::vector<std::wstring> { L"today", L"tomorrow", L"three", L"bad", L"none" }));
    EXPECT_EQ(file[1].asInt(), 5);

    BlockMgr::PruneRecentViewFile(Path("RecentViewBlock.json"), 10);
    EXPECT_EQ(ReadFile("RecentViewBlock.json")[0][L"Stocks"].size(), 5u);

    WriteText("other.json", "{\"a\": 1}");
    BlockMgr::PruneRecentViewFile(Path("other.json"), 1);
    EXPECT_EQ(ReadBytes(m_root / "other.json"), "{\"a\": 1}");
}

TEST(ViewDates, AgeCountsCalendarDaysAndIgnoresBadDates)
{
    const year_month_day today(year(2024), month(3), day(1));
    EXPECT_EQ(ViewDates::AgeInDays(L"2024-02-28", today), 2);
    EXPECT_EQ(ViewDates::AgeInDays(L"2023-03-01", today), 366);
    EXPECT_EQ(ViewDates::AgeInDays(L"2024-3-1", today), 0);
    EXPECT_EQ(ViewDates::AgeInDays(L"2024-13-01", today), 0);
    EXPECT_EQ(ViewDates::AgeInDays(L"99999-01-01", today), 0);
    EXPECT_EQ(ViewDates::AgeInDays(L"2024-02", today), 0);
    EXPECT_EQ(ViewDates::Format(today), L"2024-03-01");
}
