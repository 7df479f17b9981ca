// The time-sharing data model over the real services: the staged ZRSvc, ZRCom and ZRData in
// process, a default quote session logged in to `vksim quote --clock manual` on 127.0.0.1 with
// market 2000's name table loaded, and a subscriber holding rb2705's trend, so that today's
// series and the day before's come from the simulator through the subscription service, the
// session and the base quote data service. The market model in process, with the simulator's
// seed and universe, tells what they must add up to.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "charts/trend/TrendChartModel.h"
#include "charts/trend/TrendDay.h"
#include "market/calendar.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/window/QuoteSubscriber.h"

namespace staged_trend_test {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

constexpr int TradingDay = 20261229;   // a Tuesday: its night session is Monday evening's
constexpr int PreviousDay = 20261228;

class TrendSubscriber : public Veko::Kernel::QuoteSubscriber {};

// Polls `done` for up to 30 seconds, pumping the user-interface thread.
template <class Done>
bool WaitFor(Done done)
{
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        platform::headless::PumpUntilIdle();
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

TEST(StagedTrend, TodayAndThePreviousDayComeFromTheSimulator)
{
    frametest::StagedInstallation installation("charts_staged_trend", { "ZRCom", "ZRData" });
    const std::int64_t clock = sim::market::TimeOf(TradingDay, 10 * 60);
    frametest::QuoteSimulator simulator(installation.Root(), "0", { "--clock", "manual" });
    simulator.Say("time " + std::to_string(clock));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    ASSERT_TRUE(sessions);
    const auto ports = simulator.Ports();
    ASSERT_GT(ports.first, 0);
    const auto session = frametest::LogInDemoSession(*sessions, ports);
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->RequestNameTables(sync));
    ASSERT_TRUE(session->CheckNameTable(2000, sync));
    // The market's trading date, which the login component's market status work would set:
    // history answers are filed under their day only against it.
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);
    auto market = quotes->GetMarketData(2000);
    ASSERT_TRUE(market);
    market->TradeDate = VirDate(TradingDay / 10000, TradingDay / 100 % 100, TradingDay % 100);
    ASSERT_TRUE(quotes->SetMarketData(*market));

    sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
    double expectedVolume = 0;
    int expectedPoints = 0;
    for (const sim::market::TrendPoint& point : model.Trend("rb2705", TradingDay)) {
        if (point.timeMs > clock) break;
        expectedVolume = static_cast<double>(point.totalVolume);
        ++expectedPoints;
    }
    ASSERT_GT(expectedVolume, 0);
    const auto previous = model.Day("rb2705", PreviousDay);
    ASSERT_TRUE(previous);

    const STKPTR rb(2000, L"rb2705");
    const Handle<TrendSubscriber> subscriber(new TrendSubscriber);
    Veko::DataKey live;
    live.Stock = rb;
    live.DataType = L"Trend";
    subscriber->AddStock(rb);
    subscriber->AddRequest(live);
    subscriber->Subscribe();

    TrendChartModel chart;
    chart.pricePane = RECT { 0, 0, 600, 300 };
    chart.volumePane = RECT { 0, 310, 600, 400 };
    ASSERT_TRUE(chart.RebuildTimeAxis(rb));
    const VirDate today(TradingDay / 10000, TradingDay / 100 % 100, TradingDay % 100);
    chart.SetDays({ today });
    const auto dayVolume = [&chart, &today] {
        const TrendDay* day = chart.FindDay(today);
        double sum = 0;
        for (int i = 0; day && i < day->count; ++i) sum += day->points[i].Volume;
        return sum;
    };
    const bool arrived = WaitFor([&] {
        chart.ReloadDay(rb, today);
        return dayVolume() == expectedVolume;
    });
    EXPECT_TRUE(arrived) << dayVolume() << " of " << expectedVolume;
    EXPECT_EQ(chart.today, today);
    const TrendDay& day = *chart.FindDay(today);
    EXPECT_EQ(day.capacity, 346) << "345 trading minutes and the open";
    EXPECT_EQ(day.points.size(), 346u);
    EXPECT_GE(day.count, expectedPoints - 1) << "every minute up to the clock";
    EXPECT_LE(day.count, day.capacity);
    // The axis as the chart rebuilds it once the contract's data are in.
    ASSERT_TRUE(chart.RebuildTimeAxis(rb));
    ASSERT_FALSE(chart.timeLabels.empty());
    EXPECT_EQ(chart.timeLabels.front().text, L"21:00");
    EXPECT_EQ(chart.timeLabels.back().text, L"15:00");

    const VirDate yesterday(PreviousDay / 10000, PreviousDay / 100 % 100, PreviousDay % 100);
    TrendDay history(yesterday, {});
    EXPECT_TRUE(WaitFor([&] { return history.Load(rb, yesterday, L"HisTrend"); }));
    EXPECT_EQ(history.refPrice, previous->prevSettlement);
    EXPECT_GT(history.count, 300);
    double historyVolume = 0;
    for (int i = 0; i < history.count; ++i) {
        ASSERT_GE(history.points[i].Volume, 0) << i;
        historyVolume += history.points[i].Volume;
    }
    const auto whole = model.Trend("rb2705", PreviousDay);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(historyVolume, static_cast<double>(whole.back().totalVolume)) << "running totals became minutes";

    subscriber->Unsubscribe();
    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());
}

}  // namespace staged_trend_test
