#include <string>
#include <vector>

#include "../support/ScratchRoot.h"
#include "basequote/TableFiles.h"
#include "sdk/json/reader.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace table_files_test {

using namespace Veko;
using namespace Veko::BaseQuote;

namespace {

Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

void AddMarket(MarketTable& table, int id, const std::vector<std::int32_t>& checkSums = {})
{
    MarketRecord record;
    record.Base.MarketID = id;
    record.Base.Code = L"M" + std::to_wstring(id);
    record.Base.Name = L"市场" + std::to_wstring(id);
    const int index = table.AddMarket(std::move(record));
    MarketRecord& market = *table.GetMarketAt(index);
    for (std::size_t i = 0; i < checkSums.size(); ++i) {
        BaseItemData item;
        item.MarketID = id;
        item.VKCode = L"C" + std::to_wstring(i);
        item.CheckSum = checkSums[i];
        market.AddItem(item, DynItemData());
    }
}

std::vector<std::wstring> Codes(const MarketTable& table, int marketId)
{
    std::vector<std::wstring> codes;
    const MarketRecord* market = table.FindMarket(marketId);
    if (!market) return codes;
    for (int i = 0; i < market->GetItemCount(); ++i) codes.push_back(market->GetItem(i)->Data.VKCode);
    return codes;
}

class TableFilesTest : public ScratchRoot {
protected:
    // Market 1000 with two items and 1001 with one, both saved with resumes that match.
    void SaveTwoMarkets()
    {
        MarketTable source;
        AddMarket(source, 1000, { 0x10, 0x20 });
        AddMarket(source, 1001, { 0x7 });
        SetMarketInfoResume(Parse(LR"({"UpdateDate": 20240310, "UpdateTime": 930, "CheckSum": 5})"), source);
        SetNameTableResume(1000, Parse(LR"({"UpdateDate": 20240310, "UpdateTime": 1, "CheckSum": 48, "Updated": true})"), source);
        SetNameTableResume(1001, Parse(LR"({"UpdateDate": 20240311, "UpdateTime": 2, "CheckSum": 7, "Updated": true})"), source);
        SaveTables(source);
    }

    MarketTable m_table;
};

}  // namespace

TEST_F(TableFilesTest, ResumeKeptOnlyWhenLowSixteenBitsOfItsCheckSumMatch)
{
    AddMarket(m_table, 1000, { 0x1FF, 0x102, 0x3 });  // 0xFF + 0x02 + 0x03 = 0x104
    AddMarket(m_table, 1001);
    // 300 × 0xFF wraps past 16 bits; -1 contributes its low byte 0xFF.
    std::vector<std::int32_t> many(299, 0x7FF);
    many.push_back(-1);
    AddMarket(m_table, 1002, many);
    EXPECT_EQ(NameTableCheckSum(*m_table.FindMarket(1002)), (300 * 0xFF) % 65536);

    struct Case {
        int market;
        const wchar_t* resume;
        bool kept;
    };
    const Case cases[] = {
        { 1000, LR"({"UpdateDate": 1, "CheckSum": 260})", true },
        { 1000, LR"({"UpdateDate": 1, "CheckSum": 65796})", true },  // 0x10104
        { 1000, LR"({"UpdateDate": 1, "CheckSum": 261})", false },
        { 1000, LR"({"UpdateDate": 1, "CheckSum": "260"})", false },
        { 1000, LR"({"UpdateDate": 1, "CheckSum": 260.5})", false },
        { 1000, LR"({"UpdateDate": 1})", false },
        { 1001, LR"({"UpdateDate": 1})", true },
        { 1001, LR"({"UpdateDate": 1, "CheckSum": 65536})", true },
        { 1002, LR"({"UpdateDate": 1, "CheckSum": 10964})", true },
        { 1002, LR"({"UpdateDate": 1, "CheckSum": 76500})", true },
    };
    for (const Case& c : cases) {
        const Json::Value resume = Parse(c.resume);
        SetNameTableResume(c.market, resume, m_table);
        const Json::Value stored = GetMarketResume(c.market, m_table);
        EXPECT_EQ(stored, c.kept ? resume : Json::Value(Json::objectValue)) << c.market << " " << c.resume;
    }

    SetNameTableResume(1000, Parse(LR"({"CheckSum": 260})"), m_table);
    SetNameTableResume(4242, Parse(LR"({"CheckSum": 0})"), m_table);
    EXPECT_TRUE(GetMarketResume(4242, m_table).isNull());
    EXPECT_EQ(GetMarketResume(1000, m_table)[L"CheckSum"].asInt(), 260);
}

TEST_F(TableFilesTest, SaveWritesOnlyUpdatedMarketsAndNeverTemporaryOnes)
{
    AddMarket(m_table, 1000, { 1 });
    AddMarket(m_table, 1001, { 1 });
    AddMarket(m_table, 1002, { 1 });
    AddMarket(m_table, 100500, { 1 });
    AddMarket(m_table, 200000, { 1 });
    SetNameTableResume(1000, Parse(LR"({"CheckSum": 1, "Updated": true})"), m_table);
    SetNameTableResume(1001, Parse(LR"({"CheckSum": 1})"), m_table);
    SetNameTableResume(1002, Parse(LR"({"CheckSum": 1, "Updated": "yes"})"), m_table);
    SetNameTableResume(100500, Parse(LR"({"CheckSum": 1, "Updated": true})"), m_table);
    SetNameTableResume(200000, Parse(LR"({"CheckSum": 1, "Updated": true})"), m_table);

    SaveTables(m_table);

    EXPECT_TRUE(std::filesystem::exists(DataPath("Market.xml")));
    for (const char* market : { "1000", "200000" }) {
        EXPECT_TRUE(std::filesystem::exists(DataPath(market) / "NameTableResume.xml")) << market;
        EXPECT_TRUE(std::filesystem::exists(DataPath(market) / "NameTable.xml")) << market;
    }
    for (const char* market : { "1001", "1002", "100500" })
        EXPECT_FALSE(std::filesystem::exists(DataPath(market))) << market;
    EXPECT_EQ(ReadBytes(DataPath("Market.xml")).find("100500"), std::string::npos);
    // The mark stays in memory; only the file goes without it.
    EXPECT_TRUE(GetMarketResume(1000, m_table)[L"Updated"].asBool());
    EXPECT_EQ(ReadBytes(DataPath("1000/NameTableResume.xml")).find("Updated"), std::string::npos);
}

TEST_F(TableFilesTest, AllDataLoadsBackWhatWasSavedWithoutTheUpdatedMark)
{
    SaveTwoMarkets();
    AddMarket(m_table, 7);

    LoadTables(Parse(LR"({"AllData": true})"), m_table);

    EXPECT_EQ(m_table.GetMarketIDs(), (std::vector<int> { 1000, 1001 }));
    EXPECT_EQ(Codes(m_table, 1000), (std::vector<std::wstring> { L"C0", L"C1" }));
    EXPECT_EQ(Codes(m_table, 1001), (std::vector<std::wstring> { L"C0" }));
    EXPECT_EQ(GetMarketResume(1000, m_table), Parse(LR"({"UpdateDate": 20240310, "UpdateTime": 1, "CheckSum": 48})"));
    EXPECT_EQ(GetMarketResume(1001, m_table), Parse(LR"({"UpdateDate": 20240311, "UpdateTime": 2, "CheckSum": 7})"));
    EXPECT_EQ(GetMarketInfoResume(m_table), Parse(LR"({"UpdateDate": 20240310, "UpdateTime": 930, "CheckSum": 5})"));
}

TEST_F(TableFilesTest, FlagsRunInOrderAndAMissingMarketIdEndsTheCall)
{
    SaveTwoMarkets();
    struct Case {
        const wchar_t* flags;
        std::size_t items1000;
        std::size_t items1001;
        bool resume1000;
        bool resume1001;
    };
    const Case cases[] = {
        { LR"({"NameTable": true, "MarketID": 1000})", 2, 0, false, false },
        { LR"({"AllNameTables": true})", 2, 1, false, false },
        { LR"({"NameTable": true, "AllNameTables": true})", 0, 0, false, false },
        { LR"({"NameTable": true, "MarketID": -3, "AllNameTables": true})", 0, 0, false, false },
        { LR"({"NameTable": true, "MarketID": "1000", "AllNameTables": true})", 0, 0, false, false },
        { LR"({"NameTableResume": true, "MarketID": 1001})", 0, 0, false, true },
        { LR"({"NameTableResume": true, "AllNameTableResumes": true, "AllNameTables": true})", 0, 0, false, false },
        { LR"({"AllNameTableResumes": true, "NameTable": true})", 0, 0, true, true },
        { LR"({"NameTableResume": true, "MarketID": 1000, "NameTable": true, "AllNameTables": true})", 2, 1, true, false },
        { LR"({"NameTable": 1, "MarketID": 1000, "AllNameTables": "true", "AllNameTableResumes": null})", 0, 0, false, false },
        { LR"({"NameTable": true, "MarketID": 4242})", 0, 0, false, false },
        { LR"([true])", 0, 0, false, false },
        { LR"("AllData")", 0, 0, false, false },
    };
    for (const Case& c : cases) {
        MarketTable table;
        AddMarket(table, 1000);
        AddMarket(table, 1001);
        LoadTables(Parse(c.flags), table);
        EXPECT_EQ(Codes(table, 1000).size(), c.items1000) << c.flags;
        EXPECT_EQ(Codes(table, 1001).size(), c.items1001) << c.flags;
        EXPECT_EQ(GetMarketResume(1000, table).isMember(L"UpdateDate"), c.resume1000) << c.flags;
        EXPECT_EQ(GetMarketResume(1001, table).isMember(L"UpdateDate"), c.resume1001) << c.flags;
    }
}

TEST_F(TableFilesTest, NameTableReplacesTheMarketsItems)
{
    SaveTwoMarkets();
    AddMarket(m_table, 1000, { 1, 2, 3 });
    m_table.FindMarket(1000)->GetItem(2)->Data.VKCode = L"OLD";
    m_table.FindMarket(1000)->RebuildItemIndexes();

    LoadTables(Parse(LR"({"NameTable": true, "MarketID": 1000})"), m_table);

    EXPECT_EQ(Codes(m_table, 1000), (std::vector<std::wstring> { L"C0", L"C1" }));
    const MarketRecord& market = *m_table.FindMarket(1000);
    EXPECT_EQ(market.FindItemIndex(L"OLD"), -1);
    EXPECT_EQ(market.FindItemIndex(L"C1"), 1);
    EXPECT_EQ(NameTableCheckSum(market), 0x30);
}

TEST_F(TableFilesTest, MarketInformationClearsTheTableUnlessNoClear)
{
    SaveTwoMarkets();
    const Json::Value info = Parse(LR"({"UpdateDate": 1})");

    AddMarket(m_table, 7);
    SetMarketInfoResume(info, m_table);
    LoadTables(Parse(LR"({"MkInfo": true, "NoClear": true})"), m_table);
    EXPECT_EQ(m_table.GetMarketIDs(), (std::vector<int> { 7, 1000, 1001 }));
    EXPECT_EQ(GetMarketInfoResume(m_table), info);

    LoadTables(Parse(LR"({"MkInfo": true, "NoClear": 1})"), m_table);
    EXPECT_EQ(m_table.GetMarketIDs(), (std::vector<int> { 1000, 1001 }));
    EXPECT_EQ(GetMarketInfoResume(m_table), Json::Value(Json::objectValue));

    LoadTables(Parse(LR"({"MkInfoResume": true})"), m_table);
    EXPECT_EQ(GetMarketInfoResume(m_table)[L"UpdateTime"].asInt(), 930);
    EXPECT_EQ(m_table.GetMarketIDs(), (std::vector<int> { 1000, 1001 }));
}

TEST_F(TableFilesTest, DamagedFilesLoadWhatPrecedesTheDamage)
{
    SaveTwoMarkets();
    std::string names = ReadBytes(DataPath("1000/NameTable.xml"));
    names.resize(names.find("<Stock ", names.find("<Stock ") + 1) + 20);
    WriteBytes(DataPath("1000/NameTable.xml"), names);
    std::string resume = ReadBytes(DataPath("1001/NameTableResume.xml"));
    resume.replace(resume.find("<CheckSum><![CDATA[7"), 20, "<CheckSum><![CDATA[x7");
    WriteBytes(DataPath("1001/NameTableResume.xml"), resume);
    std::string markets = ReadBytes(DataPath("Market.xml"));
    markets.resize(markets.find("<Market ", markets.find("<Market ") + 1) + 10);
    WriteBytes(DataPath("Market.xml"), markets);

    LoadTables(Parse(LR"({"AllData": true})"), m_table);

    EXPECT_EQ(m_table.GetMarketIDs(), (std::vector<int> { 1000 }));
    EXPECT_EQ(Codes(m_table, 1000), (std::vector<std::wstring> { L"C0" }));
    EXPECT_EQ(GetMarketInfoResume(m_table)[L"CheckSum"].asInt(), 5);

    AddMarket(m_table, 1001);
    LoadTables(Parse(LR"({"NameTableResume": true, "MarketID": 1001})"), m_table);
    EXPECT_EQ(GetMarketResume(1001, m_table)[L"CheckSum"].asInt(), 0);
    EXPECT_EQ(GetMarketResume(1001, m_table)[L"UpdateDate"].asInt(), 20240311);

    std::filesystem::remove_all(DataPath(""));
    LoadTables(Parse(LR"({"AllNameTables": true, "AllNameTableResumes": true})"), m_table);
    EXPECT_EQ(Codes(m_table, 1000).size(), 0u);
}

}  // namespace table_files_test
