// A trend chart cell and a tick chart cell in a page over the real services: the staged ZRSvc,
// ZRCom and ZRData in process, a quote session logged in to `vksim quote --clock manual` on
// 127.0.0.1. The cells are made from the chart component's window table as its provider
// makes them, given their contract in their persistent data, parented, placed, shown and
// activated by their commands; the simulator's data then reaches both through their own quote
// subscribers and the message agent.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <tuple>

#include "QuoteSimulator.h"
#include "TradingDaySession.h"
#include "StagedInstallation.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/tick/CWTickChart.h"
#include "charts/trend/CWTrendChart.h"
#include "charts/trend/TrendDay.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "market/calendar.h"
#include "platform/headless.h"
#include "platform/module.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/data/JsonDataUnit.h"
#include "veko_test_path.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_chart_page_test {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

constexpr int ChartPageDay = 20261229;

HWND MakeChartPage()
{
    setenv("VEKO_HEADLESS", "1", 1);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing;
    if (!GetClassInfoExW(instance, L"ChartPageTestPage", &existing)) {
        WNDCLASSEXW wc {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = instance;
        wc.lpszClassName = L"ChartPageTestPage";
        RegisterClassExW(&wc);
    }
    return CreateWindowExW(0, L"ChartPageTestPage", L"page", WS_POPUP | WS_VISIBLE, 50, 50, 1000, 400, HWND(), HMENU(),
                           instance, nullptr);
}

// A cell as the page makes it: its data units with the contract, then parented, placed, shown,
// given its parameters and made active.
template <typename Window>
Handle<Window> MakeChartCell(zrgraph::ChartWindowMaker maker, HWND page, const STKPTR& stock, RECT place)
{
    Json::Value persistent(Json::objectValue);
    persistent[L"ActiveStock"] = stock.ToText();
    const Veko::Interface::ContentWindowParams params {
        { L"PersistentDataID", SaveJsonDataUnit(persistent) },
        { L"TransientDataID", SaveJsonDataUnit(Json::Value(Json::objectValue)) },
        { L"PageHwnd", std::to_wstring(page.value) } };
    Handle<Window> cell(dynamic_cast<Window*>(maker(params)));
    if (!cell) return cell;
    cell->SetParent(page);
    cell->Move(place.left, place.top, place.right - place.left, place.bottom - place.top);
    cell->Show(true);
    cell->DoCommand(L"NewParam", {});
    cell->DoCommand(L"UpdateState", { { L"State", L"Active" } });
    return cell;
}

double TodaysVolume(CTrendGraph& chart)
{
    const TrendDay* day = chart.m_coordinate->m_model.FindDay(chart.m_latestDate);
    double sum = 0;
    for (int i = 0; day && i < day->count; ++i) sum += day->points[static_cast<std::size_t>(i)].Volume;
    return sum;
}

TEST(StagedChartPage, TrendAndTickCellsGetTheSimulatorsDataAndFollowItsPushes)
{
    frametest::StagedInstallation installation("charts_staged_chart_page", { "ZRCom", "ZRData" });
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    GetWndMsgAgent();
    GetUIPropertyMgr()->settings.dataQueueControl = false;
    SetDataQueueControl(false);
    frametest::QuoteSimulator simulator(installation.Root(), "0", { "--clock", "manual", "--seed", "7" });
    ASSERT_TRUE(simulator.Tell("time " + std::to_string(sim::market::TimeOf(ChartPageDay, 10 * 60))));
    const VirDate today(ChartPageDay / 10000, ChartPageDay / 100 % 100, ChartPageDay % 100);
    const frametest::TradingDaySession opened = frametest::OpenTradingDay(installation, simulator.Ports(), today);
    const auto& sessions = opened.sessions;
    const auto& session = opened.session;
    ASSERT_TRUE(session);
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();

    const HWND page = MakeChartPage();
    ASSERT_TRUE(page);
    const zrgraph::ChartWindowMakers makers = zrgraph::GetChartWindowMakers();
    ASSERT_TRUE(makers.trend && makers.tick) << "the library's table has both windows";
    const STKPTR rb(2000, L"rb2705");
    const STKPTR au(2000, L"au2702");
    Handle<CWTrend> trend = MakeChartCell<CWTrend>(makers.trend, page, rb, RECT { 0, 0, 600, 400 });
    Handle<CWTick> tick = MakeChartCell<CWTick>(makers.tick, page, au, RECT { 600, 0, 1000, 400 });
    ASSERT_TRUE(trend && tick);

    const auto pump = [&](auto done) {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (!done() && std::chrono::steady_clock::now() < until) {
            if (!simulator.Tell("pump")) break;
            platform::headless::PumpUntilIdle();
            std::this_thread::sleep_for(30ms);
        }
        return done();
    };
    CTrendGraph& trendChart = *trend->m_chart;
    CTickGraph& tickChart = *tick->m_chart;
    // "NewParam" restored the contracts from the cells' data; the data came by subscription.
    EXPECT_TRUE(pump([&] { return trendChart.m_stock == rb && TodaysVolume(trendChart) > 0; }))
        << "the trend cell shows rb2705's minutes";
    EXPECT_TRUE(pump([&] { return tickChart.Contract() == au && tickChart.Model().tickCount > 0; }))
        << "the tick cell shows au2702's ticks";

    // Both paint into the page's DC.
    trend->Redraw();
    tick->Redraw();
    platform::headless::PumpUntilIdle();

    // The simulator's next minutes reach both through 1026 and the agent.
    const double volume = TodaysVolume(trendChart);
    const int ticks = tickChart.Model().tickCount;
    const TrendChartModel& trendModel = trendChart.m_coordinate->m_model;
    const auto scales = [&] { return std::tuple { trendModel.scaleMin, trendModel.scaleMax, trendModel.volumeMax }; };
    const auto before = scales();
    const TrendDay* shownDay = trendModel.FindDay(trendChart.m_latestDate);
    ASSERT_TRUE(shownDay && shownDay->count > 0);
    const int oldLast = trendChart.m_coordinate->m_priceRect.left +
                        shownDay->pricePoints[static_cast<std::size_t>(shownDay->count - 1)].x;
    const platform::PixelBuffer first = platform::headless::CaptureWindow(page);
    ASSERT_TRUE(simulator.Tell("advance " + std::to_string(2 * sim::market::kMinuteMs)));
    EXPECT_TRUE(pump([&] { return TodaysVolume(trendChart) > volume; })) << "a live minute in the trend cell";
    EXPECT_TRUE(pump([&] { return tickChart.Model().tickCount > ticks; })) << "new ticks in the tick cell";
    trend->Redraw();
    platform::headless::PumpUntilIdle();
    const platform::PixelBuffer second = platform::headless::CaptureWindow(page);
    // While the scales hold, the new minutes change nothing of the plot left of the old last point.
    if (scales() == before && !first.empty() && first.width == second.width && first.height == second.height) {
        const RECT plot = trendChart.m_coordinate->GetPlotRect();
        int changed = 0;
        for (int y = plot.top; y < plot.bottom; ++y)
            for (int x = plot.left; x < oldLast - 3; ++x) changed += first.at(x, y) != second.at(x, y);
        EXPECT_EQ(changed, 0) << "plot pixels left of the old last point";
        int grown = 0;
        for (int y = plot.top; y < plot.bottom; ++y)
            for (int x = oldLast - 3; x < plot.right; ++x) grown += first.at(x, y) != second.at(x, y);
        EXPECT_GT(grown, 0) << "the line reaches the new minutes";
    }

    // The page's save writes the trend cell's contract back.
    trend->DoCommand(L"SaveParam", {});
    EXPECT_EQ(trend->GetPersistentDataUnit(0)->GetData()[L"ActiveStock"].asString(), rb.ToText());

    trend->PreDestroy({});
    tick->PreDestroy({});
    trend = {};
    tick = {};
    platform::headless::PumpUntilIdle();
    DestroyWindow(page);
    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());
}

}  // namespace staged_chart_page_test
