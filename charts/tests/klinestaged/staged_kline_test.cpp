// The K-line window over the real services: the staged ZRSvc, ZRCom and ZRData in process, a
// default quote session logged in to `vksim quote --clock manual` on 127.0.0.1, the window's own
// quote subscriber, series library and graph layers; the market model of the simulator's seed
// tells what it serves. A content window that hands
// the agent's calls to the chart stands for the page's cell.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KGraphIndex.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/EnginePeriods.h"
#include "market/calendar.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/headless.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/ContentWindow.h"
#include "testing/HostWindow.h"
#include "veko_test_path.h"

namespace staged_kline_test {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// Written as year, month and day in one number, so date parts come from division: 20261229 / 10000
// is 2026, / 100 % 100 is 12 and % 100 is 29.
constexpr int TradingDay = 20261229;

class ChartCell : public Veko::Kernel::ContentWindow {
public:
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Without a chart the answer is 0, so a message still queued for the cell after the
        // teardown has cleared the pointer is dropped.
        return chart ? chart->OnMsg(message, nullptr, wParam, lParam) : 0;
    }
    // Not owned: the test's unique_ptr holds the chart. It is set once the chart exists and
    // cleared before the chart is freed.
    CKLineWindowSingleGraph* chart { nullptr };
};

TEST(StagedKLine, DayBarsArriveArePaintedAndAPushedPriceMovesTheNewestBar)
{
    frametest::StagedInstallation installation("charts_staged_kline", { "ZRCom", "ZRData" });
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const std::string system = vekotest::Path("charts_klinestaged_tests", "QRCALC_INDEX_DIR");
    ASSERT_TRUE(CalcInterface::Init(DefaultMaxDataRecords, system.c_str(), system.c_str(), 0, 4));
    GetWndMsgAgent();

    // Built from the same seed, 7, as the simulator is given below; the closes compared later can
    // only agree while the two seeds match.
    const auto model = std::make_shared<sim::market::MarketModel>(sim::market::DefaultUniverse(), 7);
    frametest::QuoteSimulator simulator(installation.Root(), "0", { "--clock", "manual", "--seed", "7" });
    ASSERT_TRUE(simulator.Tell("time " + std::to_string(sim::market::TimeOf(TradingDay, 10 * 60))));
    const std::pair<int, int> ports = simulator.Ports();
    ASSERT_GT(ports.first, 0) << "the simulator wrote no ports";
    const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    ASSERT_TRUE(sessions);
    const auto session = frametest::LogInDemoSession(*sessions, ports);
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    // The name tables are requested with Sync set and checked for market 2000 before that market's
    // record is read from the quote service.
    ASSERT_TRUE(session->RequestNameTables(sync));
    ASSERT_TRUE(session->CheckNameTable(2000, sync));
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);
    auto market = quotes->GetMarketData(2000);
    ASSERT_TRUE(market);
    market->TradeDate = VirDate(TradingDay / 10000, TradingDay / 100 % 100, TradingDay % 100);
    // The record is handed back through the service once its trade date has been changed to the
    // day the simulator's clock was set to.
    ASSERT_TRUE(quotes->SetMarketData(*market));

    GetUIPropertyMgr()->settings.autoHideSubGraphs = false;
    chartstest::HostWindow host;
    const Handle<ChartCell> cell(new ChartCell);
    auto chart = std::make_unique<CKLineWindowSingleGraph>(&host.record);
    cell->chart = chart.get();
    chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(cell.get());
    chart->m_cycle = L"KLine_Day";
    chart->m_mainIndexes = { L"K" };
    chart->m_subIndexes = { L"VOL" };
    chart->ApplyDefaults();
    // Set after ApplyDefaults, so that two panes are wanted whatever the defaults say, and before
    // CreateGraphs, which makes them: one for K and one for VOL.
    chart->m_viewCount = 2;
    chart->CreateGraphs();
    ASSERT_EQ(chart->m_graphs.size(), 2u);
    // With a width of 4 and a gap of 1 a bar takes 5 pixels, so the 400 pixels given to SetPos
    // have room for at most 80 bars.
    chart->m_view.m_barWidth = 4;
    chart->m_view.m_barGap = 1;
    chart->SetPos(0, 0, 400, 300);
    chart->Initialize();
    const STKPTR rb(2000, L"rb2705");
    ASSERT_TRUE(chart->SetStock(rb));
    chart->RequestHistory();

    // Drives both ends until done() holds, 30 seconds have passed or the simulator refuses a
    // command. done() is asked once more on the way out, so the result tells the final state, not
    // why the loop ended.
    const auto pump = [&](auto done) {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (!done() && std::chrono::steady_clock::now() < until) {
            if (!simulator.Tell("advance 3000") || !simulator.Tell("pump")) break;
            platform::headless::PumpUntilIdle();
            std::this_thread::sleep_for(30ms);
        }
        return done();
    };
    // Copies the newest bar out of the library's array and returns the bar count. With no series
    // it returns 0 and leaves out untouched.
    const auto lastBar = [&](Veko::KLineBar& out) {
        const Veko::KLineBar* bars = nullptr;
        const int count = chart->GetDataLib()->GetSeries(rb, bars);
        if (count <= 0 || !bars) return 0;
        out = bars[count - 1];
        return count;
    };
    Veko::KLineBar newest;
    // Both counts are needed: the first shows that the bars reached the series library, the second
    // that the chart has taken them into its view.
    ASSERT_TRUE(pump([&] { return lastBar(newest) > 20 && chart->m_view.m_totalBars > 20; }))
        << "bars " << lastBar(newest) << ", shown " << chart->m_view.m_totalBars;

    // Complete days close as the market model's.
    const Veko::KLineBar* bars = nullptr;
    const int count = chart->GetDataLib()->GetSeries(rb, bars);
    int compared = 0;
    // Looks at up to five bars before the newest, which is left out because its day is still
    // running. With 30 bars these are indexes 24 to 28; max keeps the start at 0 when there are
    // fewer than six.
    for (int i = std::max(0, count - 6); i < count - 1; ++i) {
        const VirDate& at = bars[i].DateTime;
        const int day = at.Year * 10000 + at.Month * 100 + at.Day;
        const auto expected = model->DayBar("rb2705", day);
        // A day unknown to the model is skipped, which is why the count of compared days must be
        // above zero afterwards.
        if (!expected) continue;
        EXPECT_EQ(bars[i].Close, expected->close) << day;
        ++compared;
    }
    EXPECT_GT(compared, 0);

    // The candles in the bars' colours.
    chart->Render(0);
    const ChartColors& colors = GetUIPropertyMgr()->colors;
    auto* main = static_cast<CKGraphIndex*>(chart->m_graphs[0]);
    int candles = 0;
    for (int y = main->m_dataArea.top; y < main->m_dataArea.bottom; ++y)
        for (int x = main->m_dataArea.left; x < main->m_dataArea.right; ++x) {
            const COLORREF c = GetPixel(host.record.dc, x, y);
            // The whole condition adds 0 or 1, so a pixel counts once even if two of the bar
            // colours are equal.
            candles += c == colors.kLineUp || c == colors.kLineDown || c == colors.kLineFlat;
        }
    EXPECT_GT(candles, 100);

    // A fixed price reaches the newest bar through the subscriber.
    ASSERT_TRUE(chart->m_itemData);
    // At least 1, because the rate divides the price below.
    const int rate = std::max(1, chart->m_itemData->PriceRate);
    // Bar prices are whole numbers scaled by the rate, while the simulator takes plain decimal
    // text. With a rate of 10, one decimal and a close of 30000 the target is 30370, sent as
    // 3037.0.
    const int price = newest.Close + 37 * rate;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", chart->m_itemData->Deci, double(price) / rate);
    ASSERT_TRUE(simulator.Tell(std::string("price rb2705 ") + text)) << text;
    // Each round reads the newest bar again, so a failure prints the last close seen.
    EXPECT_TRUE(pump([&] { return lastBar(newest) > 0 && newest.Close == price; })) << newest.Close << " not " << price;

    chart->OnDestroyElement();
    chart->DestroyGraphs();
    // Cleared only after the chart and its graphs have been taken down, and before the unique_ptr
    // frees the chart at the end of the scope.
    cell->chart = nullptr;
    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());
}

}  // namespace staged_kline_test
