// Name-table and market-status answers, written from the shipped templates, against a small
// market table.
#include "quotecom/parsers/market_table_parsers.h"

#include <gtest/gtest.h>

#include "../support/service_stage.h"
#include "../support/shipped_templates.h"
#include "answer_packets.h"
#include "market_table_fake.h"
#include "quotecom/net/socket_io.h"
#include "quotecom/quote/quote_connect.h"
#include "simcodec/template_body_writer.h"

using namespace answertest;
using namespace Veko::QuoteCom;
using Veko::Sim::FieldValues;
using Veko::Sim::TemplateBodyWriter;
using Veko::Utility::VirDate;

namespace {

std::int64_t I(long long v) { return v; }

template <class Parser>
std::unique_ptr<Parser> Ready()
{
    auto parser = std::make_unique<Parser>();
    parser->SetTemplate(*quotetest::ShippedTemplates().Find(parser->GetTemplateID()));
    parser->BuildTables();
    return parser;
}

FieldValues Item(const std::string& code, std::optional<int> action = std::nullopt)
{
    FieldValues r { { 10, code }, { 2, "BR" + code }, { 3, std::u16string(u"螺纹") }, { 13, 0.5 }, { 14, I(2) },
                    { 15, I(65535) }, { 16, I(1000) }, { 17, I(4) }, { 18, I(255) }, { 19, I(4294967295LL) } };
    if (action) r[102] = I(*action);
    return r;
}

class MarketTables : public ::testing::Test {
protected:
    MarketTables()
    {
        stage.Add(log);
        stage.Add(data);
        SetNetLineSink([this](const std::wstring& line) { lines.push_back(line); });
        data->markets[2000].MarketID = 2000;
        data->markets[2000].InitState = 1;
        for (const wchar_t* code : { L"a1", L"a2", L"a3", L"a4", L"a5" }) {
            BaseItemData item;
            item.MarketID = 2000;
            item.VKCode = code;
            data->items[2000].push_back(item);
        }
    }
    ~MarketTables() override { SetNetLineSink({}); }

    Bytes NameTable(int market, int incremental, const std::vector<FieldValues>& records, std::int64_t checksum = 0xFFFF)
    {
        TemplateBodyWriter w(*quotetest::ShippedTemplates().Find(15));
        w.Set(11, I(market));
        w.Set(21, I(20260105));
        w.Set(22, I(83000));
        w.Set(100, checksum);
        w.Set(101, I(incremental));
        for (const FieldValues& r : records) w.AddRecord(L"Items", r);
        return w.Build();
    }
    int Parse(DynPackageParser& parser, const Bytes& body) { return parser.Parse(body.data(), static_cast<int>(body.size())); }
    std::vector<std::wstring> Codes(int market)
    {
        std::vector<std::wstring> codes;
        for (const BaseItemData& i : data->items[market]) codes.push_back(i.VKCode);
        return codes;
    }

    quotetest::ServiceStage stage;
    Handle<quotetest::RecordingLog> log { new quotetest::RecordingLog };
    Handle<MarketTableFake> data { new MarketTableFake };
    std::vector<std::wstring> lines;
};

}  // namespace

TEST_F(MarketTables, WholeNameTableReplacesTheItemsAndStoresTheResume)
{
    auto parser = Ready<NameTableDPParser>();
    EXPECT_EQ(Parse(*parser, NameTable(2000, 0, { Item("rb2705"), Item("rb2710"), Item("hc2705") })), 3);
    EXPECT_EQ(Codes(2000), (std::vector<std::wstring> { L"rb2705", L"rb2710", L"hc2705" }));
    EXPECT_EQ(data->itemCalls,
              (std::vector<std::wstring> { L"Clear", L"Reserve 3", L"Add rb2705", L"Add rb2710", L"Add hc2705" }));

    const BaseItemData& i = data->items[2000][0];
    EXPECT_EQ(i.MarketID, 2000);
    EXPECT_EQ(i.BRCode, L"BRrb2705");
    EXPECT_EQ(i.Name, L"螺纹");
    EXPECT_EQ(i.PriceMovement, 0.5);
    EXPECT_EQ(i.Deci, 2);
    EXPECT_EQ(i.VolShowUnit, 65535);
    EXPECT_EQ(i.PriceRate, 1000);
    EXPECT_EQ(i.GroupID, 4);
    EXPECT_EQ(i.CheckSum, 255);
    EXPECT_EQ(i.ContractMultiple, 4294967295.0);

    Json::Value resume(Json::objectValue);
    resume[L"UpdateDate"] = 20260105;
    resume[L"UpdateTime"] = 83000;
    resume[L"CheckSum"] = 65535;
    resume[L"Updated"] = true;
    EXPECT_EQ(data->resumes[2000], resume);
    EXPECT_EQ(data->markets[2000].InitState, 2);
    EXPECT_EQ(lines, (std::vector<std::wstring> { L"市场 2000 码表下载完成" }));
}

TEST_F(MarketTables, IncrementalNameTableAddsUpdatesAndRemoves)
{
    auto parser = Ready<NameTableDPParser>();
    FieldValues update = Item("a2", 0);
    update[16] = I(77);
    EXPECT_EQ(Parse(*parser, NameTable(2000, 1, { Item("A", 1), update, Item("a3", 2) })), 3);
    EXPECT_EQ(data->itemCalls, (std::vector<std::wstring> { L"Reserve 8", L"Add A", L"Set a2", L"Remove a3" }));
    EXPECT_EQ(Codes(2000), (std::vector<std::wstring> { L"a1", L"a2", L"a4", L"a5", L"A" }));
    EXPECT_EQ(data->Find(2000, L"a2")->PriceRate, 77);
    EXPECT_EQ(data->markets[2000].InitState, 2);
    EXPECT_TRUE(data->resumes[2000][L"Updated"].asBool());

    // A record without an action changes nothing, but the table still counts as loaded.
    data->itemCalls.clear();
    data->markets[2000].InitState = 1;
    EXPECT_EQ(Parse(*parser, NameTable(2000, 1, { Item("a4") })), 1);
    EXPECT_EQ(data->itemCalls, (std::vector<std::wstring> { L"Reserve 6" }));
    EXPECT_EQ(data->Find(2000, L"a4")->PriceRate, 0);
    EXPECT_EQ(data->markets[2000].InitState, 2);
}

TEST_F(MarketTables, ARecordKeepsTheMembersItDoesNotCarry)
{
    auto parser = Ready<NameTableDPParser>();
    ASSERT_EQ(Parse(*parser, NameTable(2000, 0, { Item("rb2705") })), 1);
    // The next answer's record carries its code alone.
    ASSERT_EQ(Parse(*parser, NameTable(2000, 0, { { { 10, std::string("rb2710") } } })), 1);
    ASSERT_EQ(Codes(2000), (std::vector<std::wstring> { L"rb2710" }));
    const BaseItemData& i = data->items[2000][0];
    EXPECT_EQ(i.Name, L"螺纹");
    EXPECT_EQ(i.BRCode, L"BRrb2705");
    EXPECT_EQ(i.PriceRate, 1000);
    EXPECT_EQ(i.ContractMultiple, 4294967295.0);
}

TEST_F(MarketTables, UnreadableOrUnservedNameTablesChangeNothing)
{
    auto parser = Ready<NameTableDPParser>();
    const Bytes whole = NameTable(2000, 0, { Item("rb2705"), Item("rb2710") });
    // The bigarray's count sits after the five scalars: 2 + 2 + 4 + 4 + 2 + 1 bytes.
    Bytes forged = whole;
    PutAt(forged, 15, 0x7FFFFFFF, 4);
    const std::vector<std::wstring> before = Codes(2000);
    EXPECT_EQ(Parse(*parser, forged), 0);
    for (std::size_t length = 0; length < 20; ++length) {
        const auto block = Exact(whole, length);
        EXPECT_EQ(parser->Parse(block.get(), static_cast<int>(length)), 0) << length;
    }
    EXPECT_EQ(Codes(2000), before);
    EXPECT_TRUE(data->itemCalls.empty());
    EXPECT_FALSE(data->resumes.count(2000));
    EXPECT_EQ(data->markets[2000].InitState, 1);

    // Every cut of a whole table stays inside the body.
    for (std::size_t length = 20; length < whole.size(); ++length) {
        const auto block = Exact(whole, length);
        const int read = parser->Parse(block.get(), static_cast<int>(length));
        EXPECT_TRUE(read == 0 || read == 2) << length;
    }

    // A market the table lacks: nothing stored, the count still answered.
    data->itemCalls.clear();
    EXPECT_EQ(Parse(*parser, NameTable(4000, 0, { Item("x") })), 1);
    EXPECT_FALSE(data->markets.count(4000));
    EXPECT_FALSE(data->resumes.count(4000));

    // Without the data service nothing is read.
    quotetest::ServiceStage bare;
    EXPECT_EQ(Parse(*parser, whole), 0);
}

TEST_F(MarketTables, RegistryServesTheNameTableUnderBothKeysAndTheMarketStatus)
{
    Handle<QuoteConnect> connection { new QuoteConnect(NetSettings(), QuoteParserRows(), [](int id) -> std::optional<Json::Value> {
        return quotetest::ShippedTemplates().FindJson(id);
    }) };
    for (const int key : { 15, 215 }) {
        DynPackageParser* parser = connection->FindParser(key);
        ASSERT_NE(parser, nullptr) << key;
        EXPECT_NE(dynamic_cast<NameTableDPParser*>(parser), nullptr) << key;
        data->itemCalls.clear();
        EXPECT_EQ(Parse(*parser, NameTable(2000, 0, { Item("k" + std::to_string(key)) })), 1) << key;
        EXPECT_EQ(Codes(2000), (std::vector<std::wstring> { L"k" + std::to_wstring(key) })) << key;
    }
    EXPECT_NE(dynamic_cast<MarketStatusDataDPParser*>(connection->FindParser(17)), nullptr);
    connection->Close();
}

namespace {

struct Stored {
    int status;
    int state;
    int tradeDate;
};

}  // namespace

TEST_F(MarketTables, MarketStatusMovesLoadedMarketsToReinitialisation)
{
    struct Case {
        const char* what;
        Stored stored;
        FieldValues answer;
        Stored expected;
        std::vector<std::wstring> logLines;
    };
    const Case cases[] = {
        { "status 2 over 1", { 1, 2, 20260105 }, { { 80, I(2) } }, { 2, 3, 20260105 },
          { L"市场状态变更导致重新初始化|2000|OLD(1)|NEW(2)|LOCAL(3)" } },
        { "the same status again", { 2, 2, 20260105 }, { { 80, I(2) } }, { 2, 2, 20260105 }, {} },
        { "another status is only stored", { 1, 2, 20260105 }, { { 80, I(5) } }, { 5, 2, 20260105 }, {} },
        { "state 0 is not re-initialised", { 1, 0, 20260105 }, { { 80, I(2) } }, { 2, 0, 20260105 }, {} },
        { "a new trading date", { 1, 1, 20260105 }, { { 20, I(20260106) } }, { 1, 3, 20260106 },
          { L"市场交易日变更导致重新初始化|2000|OLD(20260105) | NEW(20260106)" } },
        { "no trading date stored", { 1, 2, 0 }, { { 20, I(20260106) } }, { 1, 3, 20260106 },
          { L"市场交易日变更导致重新初始化|2000|OLD() | NEW(20260106)" } },
        { "a market from the market file", { -1, 2, 20260105 }, { { 80, I(2) }, { 20, I(20260106) } },
          { -1, 2, 20260105 }, {} },
    };
    auto parser = Ready<MarketStatusDataDPParser>();
    for (const Case& c : cases) {
        BaseMarketData& m = data->markets[2000];
        m.Status = c.stored.status;
        m.InitState = c.stored.state;
        m.TradeDate = c.stored.tradeDate ? VirDate(static_cast<unsigned>(c.stored.tradeDate), 0u) : VirDate();
        TemplateBodyWriter w(*quotetest::ShippedTemplates().Find(17));
        w.Set(11, I(2000));
        for (const auto& [id, value] : c.answer) w.Set(id, value);
        const std::size_t logged = log->Lines(L"QuoteSession", 5).size();
        EXPECT_EQ(Parse(*parser, w.Build()), 1) << c.what;
        const BaseMarketData& after = data->markets[2000];
        EXPECT_EQ(after.Status, c.expected.status) << c.what;
        EXPECT_EQ(after.InitState, c.expected.state) << c.what;
        EXPECT_EQ(after.TradeDate, VirDate(static_cast<unsigned>(c.expected.tradeDate), 0u)) << c.what;
        const auto all = log->Lines(L"QuoteSession", 5);
        EXPECT_EQ(std::vector<std::wstring>(all.begin() + static_cast<long>(logged), all.end()), c.logLines) << c.what;
    }
}

TEST_F(MarketTables, MarketStatusSetsTheMarketClock)
{
    auto parser = Ready<MarketStatusDataDPParser>();
    data->markets[2000].Status = -1;
    struct Case {
        std::int64_t date;
        std::int64_t time;
        bool set;
        VirDate clock;
    };
    const Case cases[] = { { 20260106, 0, true, VirDate(2026, 1, 6, 0, 0, 0) },
                           { 20260106, 93015, true, VirDate(2026, 1, 6, 9, 30, 15) },
                           { 0, 93015, false, VirDate() } };
    for (const Case& c : cases) {
        data->marketTimes.clear();
        TemplateBodyWriter w(*quotetest::ShippedTemplates().Find(17));
        w.Set(11, I(2000));
        w.Set(82, c.date);
        w.Set(83, c.time);
        Parse(*parser, w.Build());
        ASSERT_EQ(data->marketTimes.count(2000), c.set ? 1u : 0u) << c.date << " " << c.time;
        if (c.set) {
            EXPECT_EQ(data->marketTimes[2000], c.clock);
        }
    }
    // A market the table lacks still gets its clock; nothing else is written.
    data->marketTimes.clear();
    data->marketWrites = 0;
    TemplateBodyWriter w(*quotetest::ShippedTemplates().Find(17));
    w.Set(11, I(4000));
    w.Set(80, I(2));
    w.Set(82, I(20260106));
    w.Set(83, I(0));
    Parse(*parser, w.Build());
    EXPECT_EQ(data->marketTimes.count(4000), 1u);
    EXPECT_EQ(data->marketWrites, 0);
}
