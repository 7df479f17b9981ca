// Subscriptions, name tables, dynamic data and history requests of an active quote session.
#include <gtest/gtest.h>

#include "fake_base_quote_data.h"
#include "qsession_support.h"

using namespace qsessiontest;
using namespace Veko::QuoteCom;

namespace {

class QuoteSessionRequests : public QuoteSessionFixture {
protected:
    std::size_t Count(const std::string& server, int type) { return Requests(server, type).size(); }
    bool WaitCount(const std::string& server, int type, std::size_t n)
    {
        return WaitUntil([&] { return Count(server, type) >= n; });
    }
    // Makes the simulator keep every data request unanswered.
    void SilenceData()
    {
        sim::ScenarioRule never;
        never.server = "quote";
        never.packetType = 183;
        never.reply = sim::ScenarioRule::Reply::Never;
        stage.quoteSim->Hooks()->Add(never);
    }
    void AddBaseQuoteData()
    {
        data = new FakeBaseQuoteData;
        stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(data.get()));
    }
    Handle<FakeBaseQuoteData> data;
};

TEST_F(QuoteSessionRequests, ThousandStocksSplitIntoSeveralSubscriptionBodies)
{
    EXPECT_FALSE(session->Subscribe({ Veko::STKPTR(1, L"rb2701") }));
    EXPECT_EQ(ErrCode(), 7);

    ASSERT_TRUE(LoginActive());
    Veko::Interface::SessionI::StockList stocks;
    for (int i = 0; i < 1000; ++i) stocks.emplace_back(1, L"X" + std::to_wstring(100000 + i));
    ASSERT_TRUE(session->Subscribe(stocks));
    ASSERT_TRUE(WaitUntil([&] {
        std::size_t items = 0;
        for (const auto& entry : Requests("quotepush", 184)) items += (entry.fields.size() - 2) / 2;
        return items >= 1000;
    }));
    const auto bodies = Requests("quotepush", 184);
    EXPECT_GT(bodies.size(), 1u);
    for (const auto& body : bodies) {
        ASSERT_GE(body.fields.size(), 4u);
        EXPECT_EQ(body.fields.front().first, 1);
        EXPECT_EQ(body.fields.front().second, std::to_string((body.fields.size() - 2) / 2));
        EXPECT_EQ(body.fields.back(), std::make_pair(7, std::string("1")));
    }

    ASSERT_TRUE(session->UnsubscribeAll());
    ASSERT_TRUE(WaitCount("quotepush", 184, bodies.size() + 1));
    EXPECT_EQ(Joined(Requests("quotepush", 184).back()), "7=3");
    // An empty set sends nothing and succeeds.
    EXPECT_TRUE(session->Subscribe({}));
}

TEST_F(QuoteSessionRequests, HistoryBodiesByPeriod)
{
    ASSERT_TRUE(LoginActive());
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(1, L"rb2701");
    key.DataType = L"KLine_Day";
    Json::Value options(Json::objectValue);
    options[L"BeginDate"] = 20240101;
    options[L"Count"] = 10;
    ASSERT_TRUE(session->RequestHistory(key, options));
    ASSERT_TRUE(WaitCount("quote", 183, 1));
    EXPECT_EQ(Joined(Requests("quote", 183)[0]), "1=13|2=0|3=1|4=rb2701|5=20240101|9=10");

    // A period the server does not serve sends nothing and succeeds.
    key.DataType = L"KLine_Week";
    EXPECT_TRUE(session->RequestHistory(key, options));
    key.Stock.MarketID = -1;
    EXPECT_FALSE(session->RequestHistory(key, options));
    key.Stock = Veko::STKPTR(1, L"rb|1=0");
    key.DataType = L"Trend";
    EXPECT_FALSE(session->RequestHistory(key, Json::Value()));
    EXPECT_EQ(ErrCode(), ErrForgedField);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Count("quote", 183), 1u);
}

TEST_F(QuoteSessionRequests, FullHistoryRunsOneTaskAtATime)
{
    ASSERT_TRUE(LoginActive());
    SilenceData();
    Veko::DataKey key;
    key.Stock = Veko::STKPTR(1, L"rb2701");
    key.DataType = L"KLine_Min";
    Json::Value options(Json::objectValue);
    options[L"Count"] = -1;
    ASSERT_TRUE(session->RequestHistory(key, options));
    EXPECT_EQ(session->Tasks().Size(), 1u);
    EXPECT_FALSE(session->RequestHistory(key, options));
    // Only ticks and K-lines have tasks.
    key.DataType = L"Trend";
    EXPECT_FALSE(session->RequestHistory(key, options));
    ASSERT_TRUE(WaitCount("quote", 183, 1));
    EXPECT_EQ(Joined(Requests("quote", 183)[0]), "1=13|2=1|3=1|4=rb2701|9=-1");
}

TEST_F(QuoteSessionRequests, CheckNameTableFollowsTheMarketRights)
{
    EXPECT_FALSE(session->CheckNameTable(1, Json::Value()));
    EXPECT_EQ(ErrCode(), 8);

    AddBaseQuoteData();
    data->markets[1].MarketID = 1;
    ASSERT_TRUE(LoginActive());
    // Nothing stored by the login answer grants every market.
    ASSERT_TRUE(session->CheckNameTable(1, Json::Value()));
    ASSERT_TRUE(WaitCount("quote", 183, 1));
    EXPECT_EQ(Joined(Requests("quote", 183)[0]), "1=15|4=1");
    EXPECT_EQ(data->markets[1].InitState, 1);

    Json::Value rights(Json::objectValue);
    rights[L"1"] = false;
    rights[L"2"] = Json::Value(Json::arrayValue);
    stage.container->SetJPathValue(L"jpath://KRLT/Veko/System/Quote/MarketRights", rights);
    EXPECT_TRUE(session->CheckNameTable(1, Json::Value()));
    Json::Value resume(Json::objectValue);
    resume[L"UpdateDate"] = 20261109;
    resume[L"UpdateTime"] = 83000;
    resume[L"CheckSum"] = 77;
    data->resumes[2] = resume;
    ASSERT_TRUE(session->CheckNameTable(2, Json::Value()));
    ASSERT_TRUE(WaitCount("quote", 183, 2));
    const auto sent = Requests("quote", 183);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Joined(sent[1]), "1=15|2=20261109|3=83000|4=2|8=77|9=1");
}

TEST_F(QuoteSessionRequests, NameTablesAskForAllWithoutAStampDate)
{
    AddBaseQuoteData();
    data->infoResume = Json::Value(Json::objectValue);
    data->infoResume[L"UpdateDate"] = 0;
    data->infoResume[L"UpdateTime"] = 93000;
    ASSERT_TRUE(LoginActive());
    ASSERT_TRUE(session->RequestNameTables(Json::Value()));
    ASSERT_TRUE(session->RequestNameTableStatus(Json::Value()));
    ASSERT_TRUE(WaitCount("quote", 181, 1));
    EXPECT_EQ(Joined(Requests("quote", 181)[0]), "1=1|4=1");
    ASSERT_TRUE(WaitCount("quote", 183, 1));
    EXPECT_EQ(Joined(Requests("quote", 183)[0]), "1=23|2=0");
}

TEST_F(QuoteSessionRequests, DynamicDataNeedsAReadyMainConnection)
{
    EXPECT_EQ(session->RequestDynData({ Veko::STKPTR(1, L"rb2701") }, Json::Value())[L"Result"], Json::Value(false));
    EXPECT_EQ(ErrCode(), 7);

    // Connections that exist but never became ready: the request fails and no task runs.
    ConnectMgr::Instance().Stop();
    session->Login(Settings());
    const Json::Value result = session->RequestDynData({ Veko::STKPTR(1, L"rb2701") }, Json::Value());
    EXPECT_EQ(result[L"Result"], Json::Value(false));
    EXPECT_FALSE(result.isMember(L"TaskID"));
    EXPECT_EQ(ErrCode(), 7);
    // A request without instruments sends nothing and succeeds.
    const Json::Value empty = session->RequestDynDataJson(Json::Value(Json::objectValue));
    EXPECT_EQ(empty[L"Result"], Json::Value(true));
    EXPECT_FALSE(empty.isMember(L"TaskID"));
}

TEST_F(QuoteSessionRequests, DynamicDataRunsAsATask)
{
    ASSERT_TRUE(LoginActive());
    SilenceData();
    Json::Value options(Json::objectValue);
    options[L"Fields"] = Json::Value(Json::arrayValue);
    for (const Json::Value& field : { Json::Value(7), Json::Value(3), Json::Value(7.0), Json::Value(2.5), Json::Value(L"9") })
        options[L"Fields"].append(field);
    const Json::Value result =
        session->RequestDynData({ Veko::STKPTR(1, L"rb2701"), Veko::STKPTR(-1, L"none") }, options);
    EXPECT_EQ(result[L"Result"], Json::Value(true));
    EXPECT_TRUE(session->Tasks().FindTask(result[L"TaskID"].asString()));
    ASSERT_TRUE(WaitCount("quote", 183, 1));
    EXPECT_EQ(Joined(Requests("quote", 183)[0]), "1=10|2=1|3=1|4=rb2701|6=2|7=3|7=7");
}

}  // namespace
