// The K-line window's main contract of a variety: today's remembered choice, the quote-field
// query with its answer, the remembered choice written back, and texts that name no variety.
#include <gtest/gtest.h>

#include "charts/common/MainContractChoice.h"
#include "InfoPanelKit.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineDataLoading.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "platform/headless.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_main_contract_test {

using infopaneltest::PanelStage;
using Veko::STKPTR;
using Veko::Utility::Handle;

// Lets a K-line window resolve the main contract of a variety against a quote table, an options
// tree and a recorded field query, on a clock the tests advance. A test may store a remembered
// choice with Remember, then sends a tab text through TabChange. The outcome is read from the
// chart's data key, the page's stored ActiveStock, the list of requests and the options tree. The
// clock is a base class, so it is set up before the stage and the window and released after them.
class KLineMainContract : private platform::headless::HeldClock, public testing::Test {
protected:
    KLineMainContract()
    {
        for (const STKPTR& key : { rb01, rb05, rb10, hc05 }) stage.quotes->Add(key, 100);
        // hc2705 shares the block but belongs to another variety, so the tests can show that it is
        // filtered out.
        stage.quotes->AddBlock(L"SYSBLK_SHFE_ALL", { rb01, rb05, rb10, hc05 });
        persistent = stage.AddUnit();
        window = Handle<CWKLineSingle>(new CWKLineSingle({ { L"PersistentDataID", persistent } }, L"KLineChart"));
        window->m_chart->Initialize();
    }
    ~KLineMainContract() override
    {
        // The window is taken down and its messages are delivered here, while the stage, a member,
        // still exists.
        window->PreDestroy({});
        platform::headless::PumpUntilIdle();
    }
    void Remember(const wchar_t* stk, const std::wstring& date)
    {
        Json::Value entry(Json::objectValue);
        entry[L"stk"] = stk;
        entry[L"Date"] = date;
        // The key joins block and variety with a bar, as the chart must do to find the entry. An
        // earlier entry under the same key is replaced.
        stage.options->tree[L"品种主力"][L"SYSBLK_SHFE_ALL|rb"] = entry;
    }
    // A page without an instrument gives an empty text, because a null JSON value converts to one.
    std::wstring ActiveStock() { return stage.Unit(persistent)->GetData().get(L"ActiveStock", Json::Value()).asString(); }
    void TabChange(const wchar_t* data) { window->DoCommand(L"TabChange", { { L"Data", data } }); }

    PanelStage stage;
    const STKPTR rb01 { 2000, L"rb2701" };
    const STKPTR rb05 { 2000, L"rb2705" };
    const STKPTR rb10 { 2000, L"rb2710" };
    const STKPTR hc05 { 2000, L"hc2705" };
    std::wstring persistent;
    Handle<CWKLineSingle> window;
};

TEST_F(KLineMainContract, TodaysRememberedChoiceSwitchesAtOnce)
{
    Remember(L"(2000,rb2710)", MainContractToday());
    TabChange(L"MAX(SYSBLK_SHFE_ALL,rb)");
    // Checked without pumping messages: a choice dated today is applied within the command itself.
    EXPECT_EQ(window->m_chart->m_dataKey.Stock, rb10);
    EXPECT_EQ(ActiveStock(), L"(2000,rb2710)");
    EXPECT_TRUE(stage.subscriptions->fieldRequests.empty()) << "nothing asked";
    // A timer of 0 means that no retry is pending.
    EXPECT_EQ(window->m_chart->m_mainContractTimer, 0);
}

TEST_F(KLineMainContract, AnOlderChoiceIsAskedForAndTheLargestVolumeAndAmountWins)
{
    Remember(L"(2000,rb2710)", L"20000101");
    // The two figures are added: rb2701 has 150, rb2705 has 700 and rb2710 has 650. rb2705 wins
    // although rb2710 has the largest single figure, and hc2705 with 18000 does not take part.
    stage.quotes->Quote(rb01, 100, 50);
    stage.quotes->Quote(rb05, 400, 300);
    stage.quotes->Quote(rb10, 600, 50);
    stage.quotes->Quote(hc05, 9000, 9000);
    TabChange(L"MAX(SYSBLK_SHFE_ALL,rb)");
    ASSERT_EQ(stage.subscriptions->fieldRequests.size(), 1u);
    EXPECT_EQ(stage.subscriptions->fieldRequests[0].first, (std::set<STKPTR> { rb01, rb05, rb10 }));
    EXPECT_EQ(stage.subscriptions->fieldRequests[0].second,
              (std::vector<std::wstring> { L"Field.BaseQuote.Amount", L"Field.BaseQuote.Volume" }));
    EXPECT_EQ(window->m_chart->m_mainContractTimer, static_cast<int>(KLineMainContractTimer)) << "retrying";
    // A negative market id means the chart has no instrument yet.
    EXPECT_LT(window->m_chart->m_dataKey.Stock.MarketID, 0) << "not yet";
    // Unanswered, the fields are asked for again every 2000 ms while the chart is shown.
    window->m_chart->SetPos(0, 0, 400, 300);
    window->m_chart->SetVisible(true);
    // 1900 ms must not trigger the retry; the further 100 ms complete the 2000 ms period and
    // produce the second request.
    platform::headless::AdvanceClock(1900);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(stage.subscriptions->fieldRequests.size(), 1u);
    platform::headless::AdvanceClock(100);
    platform::headless::PumpUntilIdle();
    ASSERT_EQ(stage.subscriptions->fieldRequests.size(), 2u);
    EXPECT_EQ(stage.subscriptions->fieldRequests[1].first, (std::set<STKPTR> { rb01, rb05, rb10 }));

    // An unasked text is no answer; the asked one reaches the chart through its subscriber.
    stage.subscriptions->PushText(L"other", Json::Value());
    stage.subscriptions->PushText(L"answer1", Json::Value());
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(window->m_chart->m_dataKey.Stock, rb05);
    EXPECT_EQ(ActiveStock(), L"(2000,rb2705)");
    EXPECT_TRUE(window->m_chart->m_mainContractFound);
    EXPECT_EQ(window->m_chart->m_mainContractTimer, 0);
    // The new choice replaces the entry of 20000101 under the same key, so a later lookup today
    // needs no query.
    const Json::Value entry = stage.options->tree[L"品种主力"][L"SYSBLK_SHFE_ALL|rb"];
    EXPECT_EQ(entry[L"stk"].asString(), L"(2000,rb2705)");
    EXPECT_EQ(entry[L"Date"].asString(), MainContractToday());
    EXPECT_EQ(MainContractToday().size(), 8u);
}

TEST_F(KLineMainContract, WithoutAPositiveSumThePagesInstrumentStays)
{
    // The page starts with an instrument, so the test can tell keeping it from clearing it.
    Json::Value data(Json::objectValue);
    data[L"ActiveStock"] = L"(2000,rb2701)";
    stage.Unit(persistent)->SetData(data);
    // No contract of the variety has traded yet.
    TabChange(L"MAX(SYSBLK_SHFE_ALL,rb)");
    // No quotes were set, so each sum is zero and the answer yields no winner.
    stage.subscriptions->PushText(L"answer1", Json::Value());
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(ActiveStock(), L"(2000,rb2701)");
    EXPECT_FALSE(stage.options->tree[L"品种主力"].isMember(L"SYSBLK_SHFE_ALL|rb")) << "nothing remembered";
}

TEST_F(KLineMainContract, TextsThatNameNoVarietyDoNothing)
{
    // In turn these lack the variety, everything after the bracket, both names, the block, and the
    // bracket itself. None may start a query or a timer.
    for (const wchar_t* data : { L"MAX(SYSBLK_SHFE_ALL)", L"MAX(", L"MAX(,)", L"MAX(,rb)", L"MAXIMUM" }) {
        TabChange(data);
        EXPECT_TRUE(stage.subscriptions->fieldRequests.empty()) << platform::WideToUtf8(data);
        EXPECT_LT(window->m_chart->m_dataKey.Stock.MarketID, 0);
        EXPECT_EQ(window->m_chart->m_mainContractTimer, 0);
    }
    // A remembered choice outside the block is asked for again.
    Remember(L"(2000,rb2799)", MainContractToday());
    TabChange(L"MAX(SYSBLK_SHFE_ALL,rb)");
    EXPECT_EQ(stage.subscriptions->fieldRequests.size(), 1u);
    EXPECT_LT(window->m_chart->m_dataKey.Stock.MarketID, 0);
}

}  // namespace kline_main_contract_test

namespace kline_main_contract_test {

TEST_F(KLineMainContract, AnInstrumentTabIsFollowedAndAHiddenChartWantsNothing)
{
    TabChange(L"(2000,rb2701)");
    // The page takes the instrument at once, while the chart follows only after the messages are
    // pumped.
    EXPECT_EQ(ActiveStock(), L"(2000,rb2701)");
    platform::headless::PumpUntilIdle();
    CKLineWindowSingleGraph& chart = *window->m_chart;
    EXPECT_EQ(chart.m_dataKey.Stock, rb01) << "10000 (1) applied the page's instrument";
    EXPECT_FALSE(chart.m_inactive);
    auto* subscriber = dynamic_cast<Veko::Kernel::QuoteSubscriber*>(chart.m_subscriber.get());
    ASSERT_NE(subscriber, nullptr);
    EXPECT_EQ(subscriber->GetRequests().size(), 1u);

    // With 0 the message makes the chart inactive and drops its subscriptions; with 1 it activates
    // the chart and subscribes again.
    chart.OnMsg(10000, nullptr, 0, 0);
    EXPECT_TRUE(chart.m_inactive);
    EXPECT_TRUE(subscriber->GetRequests().empty());
    EXPECT_TRUE(subscriber->GetStocks().empty());
    chart.OnMsg(10000, nullptr, 1, 0);
    EXPECT_EQ(subscriber->GetRequests().size(), 1u) << "shown again, subscribed again";

    // The user moved the view and the page still names the chart's instrument: kept as it is.
    chart.m_view.m_viewMoved = true;
    chart.OnMsg(10000, nullptr, 0, 0);
    EXPECT_FALSE(chart.m_inactive);
    EXPECT_EQ(subscriber->GetRequests().size(), 1u);
}

}  // namespace kline_main_contract_test

namespace kline_main_contract_test {

TEST_F(KLineMainContract, ACacheOfWrongTypesIsAskedAgainAndWrittenWhole)
{
    // Each of these two entries has one wrong type only: the first a number as instrument with a
    // valid date, the second a valid instrument with the date as a number.
    Json::Value wrongStk(Json::objectValue);
    wrongStk[L"stk"] = 7;
    wrongStk[L"Date"] = MainContractToday();
    Json::Value numericDate(Json::objectValue);
    numericDate[L"stk"] = L"(2000,rb2710)";
    numericDate[L"Date"] = std::stoi(MainContractToday());
    Json::Value entries(Json::objectValue);
    entries[L"SYSBLK_SHFE_ALL|rb"] = Json::Value(Json::arrayValue);
    // The last two are empty objects that the loop fills with the faulty entries. The first two
    // are not objects at all, so writing the choice back has to replace the whole cache.
    const Json::Value caches[] = { Json::Value(5), Json::Value(L"text"), entries, Json::Value(Json::objectValue),
                                   Json::Value(Json::objectValue) };
    stage.quotes->Quote(rb05, 400, 300);
    for (int i = 0; i < 5; ++i) {
        Json::Value cache = caches[i];
        if (i == 3) cache[L"SYSBLK_SHFE_ALL|rb"] = wrongStk;
        if (i == 4) cache[L"SYSBLK_SHFE_ALL|rb"] = numericDate;
        stage.options->tree[L"品种主力"] = cache;
        // Each round has to start as if nothing had been found, or the previous round's result
        // would carry over.
        window->m_chart->m_mainContractFound = false;
        const std::size_t asked = stage.subscriptions->fieldRequests.size();
        TabChange(L"MAX(SYSBLK_SHFE_ALL,rb)");
        EXPECT_EQ(stage.subscriptions->fieldRequests.size(), asked + 1) << i;
        EXPECT_LT(window->m_chart->m_dataKey.Stock.MarketID, 0) << i;
        // The text is allocated on the heap and its pointer sent as the WPARAM; the handler takes
        // ownership and frees it, so the test must not.
        window->m_chart->OnMsg(1029, nullptr, reinterpret_cast<WPARAM>(new std::wstring(L"answer")), 0);
        EXPECT_EQ(window->m_chart->m_dataKey.Stock, rb05) << i;
        const Json::Value entry = stage.options->tree[L"品种主力"][L"SYSBLK_SHFE_ALL|rb"];
        EXPECT_EQ(entry[L"stk"].asString(), L"(2000,rb2705)") << i;
        EXPECT_EQ(entry[L"Date"].asString(), MainContractToday()) << i;
        // Clears the instrument so that the next round's check for a negative market id starts
        // from an empty key.
        window->m_chart->m_dataKey = Veko::DataKey();
    }
}

TEST_F(KLineMainContract, AnUnaskedAnswerFindsNoContractAndChangesNothing)
{
    window->m_chart->OnMsg(1029, nullptr, reinterpret_cast<WPARAM>(new std::wstring(L"nobody asked")), 0);
    EXPECT_LT(window->m_chart->m_dataKey.Stock.MarketID, 0);
    EXPECT_TRUE(ActiveStock().empty());
    // Not even an empty cache entry may be created by an answer that belongs to no query.
    EXPECT_FALSE(stage.options->tree.isMember(L"品种主力"));
    // A null text is no answer to free.
    window->m_chart->OnMsg(1029, nullptr, 0, 0);
}

}  // namespace kline_main_contract_test
