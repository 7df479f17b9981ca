// The time-sharing chart over the real services: the staged ZRSvc, ZRCom and ZRData in process,
// a default quote session logged in to `vksim quote --clock manual` on 127.0.0.1, and the chart
// showing rb2705 on a Monday. Three days reach back over the weekend: the two older days are
// asked for by their calendar distance, arrive in ZRData and are loaded by the next day count;
// a minute pushed by the simulator reaches today's series through RefreshReference.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "QuoteSimulator.h"
#include "TradingDaySession.h"
#include "StagedInstallation.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "market/calendar.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/window/ContentWindowI.h"
#include "testing/HostWindow.h"

namespace staged_trend_graph_test {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

constexpr int Monday = 20261228;

class StagedOwner : public TrendOwnerI {
public:
    int GetDayCount() override { return days; }
    void SetDayCount(int count) override { days = count; }
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override { return {}; }
    int days { 1 };
};

template <class Done>
bool WaitUntil(Done done)
{
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        platform::headless::PumpUntilIdle();
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

int PointsOf(CTrendGraph& chart, const VirDate& date)
{
    const TrendDay* day = chart.m_coordinate->m_model.FindDay(date);
    return day ? day->count : -1;
}

// Today's series holds a slot for every minute: what it traded tells how far it got.
double VolumeOf(CTrendGraph& chart, const VirDate& date)
{
    const TrendDay* day = chart.m_coordinate->m_model.FindDay(date);
    double sum = 0;
    for (int i = 0; day && i < day->count; ++i) sum += day->points[i].Volume;
    return sum;
}

TEST(StagedTrendGraph, ThreeDaysOverAWeekendAndALiveMinute)
{
    frametest::StagedInstallation installation("charts_staged_trend_graph", { "ZRCom", "ZRData" });
    std::int64_t clock = sim::market::TimeOf(Monday, 10 * 60);
    frametest::QuoteSimulator simulator(installation.Root(), "0", { "--clock", "manual" });
    simulator.Say("time " + std::to_string(clock));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const VirDate today(Monday / 10000, Monday / 100 % 100, Monday % 100);
    const frametest::TradingDaySession opened = frametest::OpenTradingDay(installation, simulator.Ports(), today);
    const auto& sessions = opened.sessions;
    const auto& session = opened.session;
    ASSERT_TRUE(session);
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();

    GetWndMsgAgent();
    chartstest::HostWindow host;
    ElementHost element { host.hwnd, host.record.dc };
    StagedOwner owner;
    {
        CTrendGraph chart(&element);
        chart.SetOwner(&owner);
        chart.Initialize();
        chart.SetPos(0, 0, 800, 500);
        const STKPTR rb(2000, L"rb2705");
        ASSERT_EQ(chart.ChangeStock(rb, VirDate()), 1);
        ASSERT_EQ(chart.m_latestDate, today);
        EXPECT_TRUE(WaitUntil([&] {
            chart.RefreshReference();
            return PointsOf(chart, today) > 0;
        })) << "today's minutes";

        chart.SetDayCount(3);
        const std::vector<VirDate> days { VirDate(2026, 12, 24), VirDate(2026, 12, 25), today };
        ASSERT_EQ(chart.m_shownDays, days) << "Thursday, Friday and Monday";
        // Asked for by calendar days back from Monday (4 and 3); once ZRData holds them the
        // next day count loads all three.
        EXPECT_TRUE(WaitUntil([&] {
            chart.SetDayCount(3);
            return PointsOf(chart, days[0]) > 300 && PointsOf(chart, days[1]) > 300;
        })) << PointsOf(chart, days[0]) << " and " << PointsOf(chart, days[1]);
        EXPECT_GT(PointsOf(chart, today), 0);
        chartstest::HostWindow target;
        EXPECT_TRUE(chart.Paint(target.record.dc, nullptr));
        EXPECT_TRUE(chart.m_historyCachesValid);

        // The simulator's next minute reaches today's series.
        const double before = VolumeOf(chart, today);
        ASSERT_GT(before, 0);
        clock += 2 * sim::market::kMinuteMs;
        simulator.Say("time " + std::to_string(clock));
        simulator.Say("pump");
        EXPECT_TRUE(WaitUntil([&] {
            chart.RefreshReference();
            return VolumeOf(chart, today) > before;
        })) << before;
        chart.OnDestroyElement();
    }
    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());
}

}  // namespace staged_trend_graph_test
