// Two "TrendChart" cells of the staged chart component on an own page of the staged frame's page
// desktop, over rb2705 of the quote simulator: a click in one cell's price area shows its
// crosshair, and the other cell's follows to the same minute only through the desktop, which
// hands the chart's window message to every cell as "TransferMsg".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "DesktopCells.h"
#include "FrameScript.h"
#include "MultiStockPageStage.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "charts/trend/CWTrendChart.h"
#include "charts/trend/TrendDay.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_trend_desktop_test {

using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// The id under which the two-cell page is written and later opened; WriteUserPage and the
// ShowNaviPage step must use the same one.
constexpr int PageId = 1002;

// One cell found on the page. Both members are borrowed from the live windows, so a Cell must not
// be used once the frame has closed them.
struct Cell {
    CTrendGraph* chart { nullptr };
    HWND page {};
};

// Gathers the cells that already have a chart, ordered by their left edge, so that index 0 is the
// left cell, the sender, and index 1 the receiver. A window still without its chart is left out,
// and the caller sees fewer than two cells and polls again.
std::vector<Cell> TrendCells(HWND frame, std::string& seen)
{
    std::vector<Cell> cells;
    for (const auto& [window, page] : desktopcells::CellsOf<CWTrend>(frame, L"TrendChart", seen))
        if (window->m_chart) cells.push_back({ window->m_chart, page });
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.chart->GetRect()->left < b.chart->GetRect()->left;
    });
    return cells;
}

// The minutes of the first shown day the chart holds.
int Minutes(const Cell& cell)
{
    CTrendGraph& chart = *cell.chart;
    // A chart still loading counts as holding no minutes, which keeps the poll going and keeps
    // front() off an empty list.
    if (!chart.m_coordinate || chart.m_shownDays.empty() || !chart.m_itemData) return 0;
    const TrendDay* day = chart.m_coordinate->m_model.FindDay(chart.m_shownDays.front());
    // The smaller of the two counts is taken because the click reads pricePoints by index: a day
    // with 60 points but no screen positions yet gives 0.
    return day ? std::min(day->count, static_cast<int>(day->pricePoints.size())) : 0;
}

// The steps run while the frame does and only copy what they see into locals; the expectations on
// those locals come after the stage has closed.
TEST(StagedTrendDesktop, AClickInOneCellPutsTheOthersCrosshairOnTheSameMinuteThroughThePageDesktop)
{
    multistockpagestage::TenFuturesStage stage("trend_desktop_staged");
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    frametest::StagedInstallation& installation = stage.installation;
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRGraph"));

    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);
    Json::Value data(Json::objectValue);
    data[L"ActiveStock"] = L"(2000,rb2705)";
    ASSERT_TRUE(multistockpagestage::WriteUserPage(PageId, desktopcells::TwoCellPage(L"TrendChart", data)));

    std::vector<Cell> cells;
    bool loaded = false;
    // The number of polls in a row with a steady minute count. lastMinutes starts at -1, a count
    // no poll can give, so the first poll never matches.
    int held = 0, lastMinutes = -1;
    std::string found;
    VirDate clicked {};
    // receiverAfterOff starts as true, so the final EXPECT_FALSE can only pass if the last step
    // really read a hidden crosshair.
    bool senderShown = false, receiverShown = false, receiverAfterOff = true;
    VirDate receiverTime {};
    int receiverMode = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls until both cells hold the same, unchanging number of minutes, more than 20. With a
    // steady 60, the first poll only stores the count, and the next five raise held to 5. A
    // differing count or a missing cell starts it again from 0. Until then, or until the deadline,
    // the script's position is moved back by one so that this step runs again.
    const auto waitForDays = [&] {
        cells = TrendCells(frame->GetMainWnd(), found);
        const int minutes = cells.size() == 2 ? Minutes(cells[0]) : 0;
        held = minutes > 20 && minutes == Minutes(cells[1]) && minutes == lastMinutes ? held + 1 : 0;
        lastMinutes = minutes;
        loaded = held >= 5;
        found += "; " + std::to_string(cells.size()) + " trend cells of " + std::to_string(minutes) + " minutes";
        if (!loaded && std::chrono::steady_clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
    };
    const std::vector<std::function<void()>> steps = {
        [&] { instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"3" }, { L"Name", L"期货" } }, {}); },
        [&] { instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", std::to_wstring(PageId) }, { L"Name", L"分时" } }, {}); },
        waitForDays,
        [&] { if (loaded) instructions->Execute(L"EnableCursorLink", {}, {}); },
        [&] {
            // After a timeout cells may hold fewer than two entries, so the steps that index it do
            // nothing.
            if (!loaded) return;
            // The sender's tenth minute, halfway down its price area, clicked as a user does.
            CTrendGraph& sender = *cells[0].chart;
            const TrendDay* day = sender.m_coordinate->m_model.FindDay(sender.m_shownDays.front());
            // Index 10 is in range, as loading required more than 20 minutes with screen
            // positions.
            const TrendScreenPoint& minute = day->pricePoints[10];
            clicked = minute.time;
            const RECT main = sender.MainArea();
            // The minute's x counts from the left edge of the price area. The point goes from
            // chart to host to screen coordinates, because the simulated mouse takes screen
            // positions.
            POINT at { main.left + minute.x, (main.top + main.bottom) / 2 };
            sender.PointToHost(&at);
            ClientToScreen(cells[0].page, &at);
            platform::headless::MouseMove(at.x, at.y);
            platform::headless::Click(at.x, at.y);
        },
        [&] {
            if (!loaded) return;
            // Read in a step of its own, after the one that clicked. Executing EnableCursorLink a
            // second time then switches the linkage off again.
            senderShown = cells[0].chart->m_crossCursor.m_shown;
            receiverShown = cells[1].chart->m_crossCursor.m_shown;
            receiverMode = cells[1].chart->m_crossCursor.m_mode;
            receiverTime = cells[1].chart->m_cursorTime;
            instructions->Execute(L"EnableCursorLink", {}, {});
        },
        [&] {
            if (!loaded) return;
            // With the linkage off, a click that hides the sender's crosshair says nothing more.
            CTrendGraph& receiver = *cells[1].chart;
            // The receiver's crosshair is hidden by hand first; if it is shown again, the move in
            // the left cell has reached it.
            receiver.m_crossCursor.Show(false);
            const RECT main = cells[0].chart->MainArea();
            POINT at { (main.left + main.right) / 2, (main.top + main.bottom) / 2 };
            cells[0].chart->PointToHost(&at);
            ClientToScreen(cells[0].page, &at);
            platform::headless::MouseMove(at.x, at.y);
        },
        [&] {
            if (loaded) receiverAfterOff = cells[1].chart->m_crossCursor.m_shown;
            // Drops the borrowed chart pointers while the frame still runs, before the windows
            // that own them go.
            cells.clear();
        },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    // Closed before the ASSERT below, which would leave the test early and skip it.
    stage.Close();
    ASSERT_TRUE(loaded) << "both cells of the page got rb2705's day: " << found;

    EXPECT_TRUE(senderShown) << "the click showed the left cell's crosshair";
    EXPECT_TRUE(receiverShown) << "the right cell's crosshair followed through the page desktop";
    EXPECT_EQ(receiverMode, 0) << "fixed at the received minute";
    EXPECT_EQ(receiverTime, clicked) << "the same minute";
    EXPECT_FALSE(receiverAfterOff) << "with the linkage off, moves in the left cell reach nothing";
}

}  // namespace staged_trend_desktop_test
