#include <gtest/gtest.h>

#include "RequestFakes.h"
#include "extdata/QuoteFieldNames.h"
#include "subscribe/requests/InfoRequests.h"

using namespace requesttest;
namespace requests = Veko::QuoteRequests;

namespace {

const std::vector<std::wstring> OpenAndNow { L"Field.BaseQuote.Open", L"Field.Unknown", L"Field.BaseQuote.Now" };
// The numbers the registry gives the two known names, in their order.
const wchar_t* const OpenAndNowNumbers = L"[26,29]";

class InfoRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Veko::QuoteFieldNames::Instance().Init();
        env.sessions[1000] = first;
        env.sessions[1001] = second;
        env.sessions[2000] = second;
    }
    void TearDown() override { Veko::QuoteFieldNames::DestroyInstance(); }

    Handle<Veko::Block> AddBlock(const std::wstring& id, const std::vector<STKPTR>& stocks, const std::wstring& source)
    {
        Handle<Veko::Block> block(new Veko::Block());
        block->SetIdentity(id);
        if (!source.empty()) block->SetSource(source);
        block->SetStocks(stocks);
        env.blocks[id] = block;
        return block;
    }
    std::size_t Sent() const { return first->calls.size() + second->calls.size(); }

    ScriptedEnv env;
    Handle<RecordingSession> first { new RecordingSession(L"task-1") };
    Handle<RecordingSession> second { new RecordingSession(L"task-2") };
};

// --- fields of a set of stocks ------------------------------------------------------------

TEST_F(InfoRequestTest, QuoteFieldsGoToEachSessionWithItsOwnStocks)
{
    const requests::StockSet stocks { STKPTR(1000, L"a"), STKPTR(1001, L"b"), STKPTR(2000, L"c"), STKPTR(1000, L"d"),
                                      STKPTR(9, L"nosession") };
    const std::wstring task = requests::GetQuoteFields(env, stocks, OpenAndNow);

    const Json::Value request = Parse(std::wstring(L"{\"Fields\":") + OpenAndNowNumbers + L"}");
    ASSERT_EQ(first->calls.size(), 1u);
    ASSERT_EQ(second->calls.size(), 1u);
    EXPECT_EQ(first->calls[0].operation, "RequestDynData");
    EXPECT_EQ(first->calls[0].request, request) << Text(first->calls[0].request);
    EXPECT_EQ(second->calls[0].request, request);
    EXPECT_EQ(first->calls[0].stocks, std::vector<STKPTR>({ STKPTR(1000, L"a"), STKPTR(1000, L"d") }));
    EXPECT_EQ(second->calls[0].stocks, std::vector<STKPTR>({ STKPTR(1001, L"b"), STKPTR(2000, L"c") }));

    // The reply of the last group in the grouping's order decides.
    const bool firstIsLast = second.get() < first.get();
    EXPECT_EQ(task, firstIsLast ? L"task-1" : L"task-2");
    (firstIsLast ? first : second)->accept = false;
    EXPECT_EQ(requests::GetQuoteFields(env, stocks, OpenAndNow), L"");
    (firstIsLast ? first : second)->accept = true;
    (firstIsLast ? second : first)->accept = false;
    EXPECT_EQ(requests::GetQuoteFields(env, stocks, OpenAndNow), firstIsLast ? L"task-1" : L"task-2");
}

TEST_F(InfoRequestTest, NothingIsAskedWithoutAKnownFieldServiceOrSession)
{
    const requests::StockSet stocks { STKPTR(1000, L"a") };
    Veko::QuoteFieldNames::Instance().AddField(-4, L"Field.Negative");
    const std::vector<std::vector<std::wstring>> unknown { {}, { L"Field.Unknown", L"field.baseQuote.open" },
                                                           { L"Field.Negative" } };
    for (const auto& fields : unknown) {
        EXPECT_EQ(requests::GetQuoteFields(env, stocks, fields), L"");
        EXPECT_EQ(requests::QueryMarketInfo(env, 1000, fields), L"");
        AddBlock(L"B", { STKPTR(1000, L"a") }, L"Market");
        EXPECT_EQ(requests::QueryStocksInfo(env, L"B", fields), L"");
        AddBlock(L"B", { STKPTR(1000, L"a") }, L"");
        EXPECT_EQ(requests::QueryStocksInfo(env, L"B", fields), L"");
    }
    EXPECT_EQ(requests::GetQuoteFields(env, { STKPTR(9, L"x") }, OpenAndNow), L"");
    EXPECT_EQ(requests::GetQuoteFields(env, {}, OpenAndNow), L"");
    EXPECT_EQ(requests::QueryMarketInfo(env, 9, OpenAndNow), L"");
    EXPECT_EQ(Sent(), 0u);

    env.hasBase = false;
    EXPECT_EQ(requests::GetQuoteFields(env, stocks, OpenAndNow), L"");
    EXPECT_EQ(requests::QueryMarketInfo(env, 1000, OpenAndNow), L"");
    EXPECT_EQ(requests::QueryStocksInfo(env, L"B", OpenAndNow), L"");
    EXPECT_FALSE(requests::RequestWeightData(env, 1000, L"a"));
    EXPECT_EQ(Sent(), 0u);
}

// --- a market -----------------------------------------------------------------------------

TEST_F(InfoRequestTest, MarketInfoGoesToTheMarketsSession)
{
    EXPECT_EQ(requests::QueryMarketInfo(env, 1001, OpenAndNow), L"task-2");
    ASSERT_EQ(second->calls.size(), 1u);
    EXPECT_EQ(second->calls[0].operation, "RequestDynDataJson");
    EXPECT_EQ(second->calls[0].request,
              Parse(std::wstring(L"{\"MarketIDAndGroupID\":[{\"MarketID\":1001}],\"Fields\":") + OpenAndNowNumbers + L"}"))
        << Text(second->calls[0].request);

    second->accept = false;
    EXPECT_EQ(requests::QueryMarketInfo(env, 1001, OpenAndNow), L"");
    EXPECT_TRUE(first->calls.empty());
}

// --- blocks -------------------------------------------------------------------------------

TEST_F(InfoRequestTest, MarketAndGroupBlocksAskForTheirMarketsOrGroups)
{
    const struct {
        std::wstring source;
        std::vector<STKPTR> stocks;
        std::map<STKPTR, int> groups;
        std::wstring entries;
        RecordingSession* asked;
    } cases[] = {
        // Distinct markets ascending; the session of the last (largest) market is asked.
        { L"Market", { STKPTR(1001, L"x"), STKPTR(1000, L"y"), STKPTR(1001, L"z") }, {},
          L"[{\"MarketID\":1000},{\"MarketID\":1001}]", second.get() },
        { L"Market", { STKPTR(1000, L"y") }, {}, L"[{\"MarketID\":1000}]", first.get() },
        // Two stocks of one group make one entry; a stock without an item counts as group 0.
        { L"Group", { STKPTR(1000, L"a"), STKPTR(1000, L"b"), STKPTR(1000, L"c"), STKPTR(1000, L"n") },
          { { STKPTR(1000, L"a"), 4 }, { STKPTR(1000, L"b"), 4 }, { STKPTR(1000, L"c"), 5 } },
          L"[{\"MarketID\":1000,\"GroupID\":4},{\"MarketID\":1000,\"GroupID\":5},{\"MarketID\":1000,\"GroupID\":0}]",
          first.get() },
        { L"Group", { STKPTR(2000, L"k"), STKPTR(1000, L"a") }, { { STKPTR(1000, L"a"), 4 } },
          L"[{\"MarketID\":1000,\"GroupID\":4},{\"MarketID\":2000,\"GroupID\":0}]", second.get() },
    };
    for (const auto& c : cases) {
        first->calls.clear();
        second->calls.clear();
        env.groups = c.groups;
        AddBlock(L"B", c.stocks, c.source);
        const std::wstring task = requests::QueryStocksInfo(env, L"B", OpenAndNow);
        ASSERT_EQ(Sent(), 1u) << Text(Parse(c.entries));
        EXPECT_EQ(task, c.asked->taskId);
        ASSERT_EQ(c.asked->calls.size(), 1u);
        EXPECT_EQ(c.asked->calls[0].operation, "RequestDynDataJson");
        EXPECT_EQ(c.asked->calls[0].request,
                  Parse(L"{\"MarketIDAndGroupID\":" + c.entries + L",\"Fields\":" + OpenAndNowNumbers + L"}"))
            << Text(c.asked->calls[0].request);
    }
}

TEST_F(InfoRequestTest, OtherBlocksAskEachSessionForTheirStocks)
{
    for (const std::wstring source : { L"", L"Custom", L"market" }) {
        first->calls.clear();
        second->calls.clear();
        AddBlock(L"B", { STKPTR(1001, L"x"), STKPTR(1000, L"y"), STKPTR(1000, L"Y") }, source);
        const std::wstring task = requests::QueryStocksInfo(env, L"B", OpenAndNow);
        ASSERT_EQ(first->calls.size(), 1u);
        ASSERT_EQ(second->calls.size(), 1u);
        EXPECT_EQ(first->calls[0].operation, "RequestDynData");
        EXPECT_EQ(first->calls[0].request, Parse(std::wstring(L"{\"Fields\":") + OpenAndNowNumbers + L"}"));
        // The block's list read as a set: one entry per stock, codes ignoring case.
        EXPECT_EQ(first->calls[0].stocks.size(), 1u);
        EXPECT_EQ(second->calls[0].stocks, std::vector<STKPTR>({ STKPTR(1001, L"x") }));
        EXPECT_EQ(task, second.get() < first.get() ? L"task-1" : L"task-2");
    }
}

TEST_F(InfoRequestTest, MissingEmptyOrItemlessBlocksAskNothing)
{
    EXPECT_EQ(requests::QueryStocksInfo(env, L"NoSuchBlock", OpenAndNow), L"");
    AddBlock(L"Empty", {}, L"Market");
    EXPECT_EQ(requests::QueryStocksInfo(env, L"Empty", OpenAndNow), L"");
    AddBlock(L"Plain", {}, L"");
    EXPECT_EQ(requests::QueryStocksInfo(env, L"Plain", OpenAndNow), L"");
    // A group block none of whose stocks has an item record.
    AddBlock(L"Gone", { STKPTR(1000, L"old1"), STKPTR(1000, L"old2") }, L"Group");
    EXPECT_EQ(requests::QueryStocksInfo(env, L"Gone", OpenAndNow), L"");
    // A market block whose last market has no session.
    AddBlock(L"Far", { STKPTR(1000, L"a"), STKPTR(9, L"b"), STKPTR(7000, L"c") }, L"Market");
    EXPECT_EQ(requests::QueryStocksInfo(env, L"Far", OpenAndNow), L"");
    EXPECT_EQ(Sent(), 0u);
}

// --- weight data --------------------------------------------------------------------------

TEST_F(InfoRequestTest, WeightDataRunsTheSessionsFunction)
{
    EXPECT_TRUE(requests::RequestWeightData(env, 1000, L"600000"));
    ASSERT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(first->calls[0].operation, "CallFunction");
    EXPECT_EQ(first->calls[0].function, Json::Value(L"WeightData"));
    EXPECT_EQ(first->calls[0].parameters, Json::Value(L"(1000,600000)"));
    EXPECT_TRUE(first->calls[0].request.isNull());

    first->accept = false;
    EXPECT_FALSE(requests::RequestWeightData(env, 1000, L"600000"));
    EXPECT_FALSE(requests::RequestWeightData(env, 9, L"600000"));
    EXPECT_EQ(first->calls.size(), 2u);
    EXPECT_TRUE(second->calls.empty());
}

}  // namespace
