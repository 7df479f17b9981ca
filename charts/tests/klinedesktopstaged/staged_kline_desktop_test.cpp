// Two "KLineChart" cells of the staged chart component on an own page of the staged frame's page
// desktop, over rb2705 of the quote simulator: the user's click and mouse moves in one cell reach
// the other only through the desktop, which hands the chart's window message to every cell as
// "TransferMsg", and the component's "EnableCursorLink" turns the linkage on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "DesktopCells.h"
#include "FrameScript.h"
#include "MultiStockPageStage.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_kline_desktop_test {

using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

constexpr int PageId = 1001;

// A page of two K-line cells of rb2705 side by side, the left one narrower.
Json::Value TwoKLinePage()
{
    Json::Value data(Json::objectValue);
    data[L"ActiveStock"] = L"(2000,rb2705)";
    data[L"CurrentCycle"] = L"KLine_Day";
    return desktopcells::TwoCellPage(L"KLineChart", data);
}

// A K-line cell as the desktop holds it, with the page window it draws on.
struct Cell {
    CKLineWindowSingleGraph* chart { nullptr };
    HWND page {};
};

// The shown desktop's K-line cells, from left to right; `seen` says what the desktops hold.
std::vector<Cell> KLineCells(HWND frame, std::string& seen)
{
    std::vector<Cell> cells;
    for (const auto& [window, page] : desktopcells::CellsOf<CWKLineSingle>(frame, L"KLineChart", seen))
        if (window->m_chart) cells.push_back({ window->m_chart, page });
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.chart->GetRect()->left < b.chart->GetRect()->left;
    });
    return cells;
}

bool Loaded(const Cell& cell)
{
    return cell.chart->m_view.m_totalBars > 20 && cell.chart->m_view.Anchors().size() > 10 && cell.chart->m_graphs.size() >= 2;
}

// A point of the cell's page window on the screen.
POINT OnScreen(const Cell& cell, POINT at)
{
    ClientToScreen(cell.page, &at);
    return at;
}

// What the receiving cell showed after one step.
struct Seen {
    bool shown { false };
    int mode { -1 };
    VirDate day {};
    int x { -1 }, y { -1 };
    RECT main {};
};

Seen Look(const Cell& cell)
{
    Seen seen;
    CKLineWindowSingleGraph& chart = *cell.chart;
    seen.shown = chart.m_crossCursor.m_shown;
    seen.mode = chart.m_crossCursor.m_mode;
    if (const KLineBarAnchor* bar = chart.GetCursorBar()) seen.day = chart.GetBarRecord(bar->index);
    seen.x = chart.m_mousePoint.x;
    seen.y = chart.m_mousePoint.y;
    seen.main = chart.m_graphs.empty() ? RECT {} : chart.m_graphs[0]->GetDrawRect();
    return seen;
}

TEST(StagedKLineDesktop, OneCellsCrosshairMovesTheOthersThroughThePageDesktop)
{
    multistockpagestage::TenFuturesStage stage("kline_desktop_staged");
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    frametest::StagedInstallation& installation = stage.installation;
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRGraph"));

    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);
    ASSERT_TRUE(multistockpagestage::WriteUserPage(PageId, TwoKLinePage()));

    std::vector<Cell> cells;
    bool loaded = false;
    std::string found;  // what the wait saw last, to say so
    VirDate clickedDay {}, movedDay {};
    Seen afterClick, afterMove, afterSub, afterOff;
    int senderModeAfterClick = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto waitForBars = [&] {
        cells = KLineCells(frame->GetMainWnd(), found);
        loaded = cells.size() == 2 && Loaded(cells[0]) && Loaded(cells[1]);
        found += "; " + std::to_string(cells.size()) + " K-line cells:";
        for (const Cell& cell : cells)
            found += " " + std::to_string(cell.chart->m_view.m_totalBars) + " bars, " +
                     std::to_string(cell.chart->m_view.Anchors().size()) + " shown, " +
                     std::to_string(cell.chart->m_graphs.size()) + " panes;";
        // Asked again on the next tick until both cells have their days.
        if (!loaded && std::chrono::steady_clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
    };
    // The sender's bar `fromRight` places from its newest shown one, below its lowest candle.
    const auto barPoint = [&](std::size_t fromRight, VirDate& day) {
        CKLineWindowSingleGraph& sender = *cells[0].chart;
        const auto& anchors = sender.m_view.Anchors();
        const KLineBarAnchor bar = anchors[anchors.size() - 1 - fromRight];
        day = sender.GetBarRecord(bar.index);
        const RECT main = sender.m_graphs[0]->GetDrawRect();
        return OnScreen(cells[0], { bar.x, main.bottom - 3 });
    };
    const std::vector<std::function<void()>> steps = {
        [&] { instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"3" }, { L"Name", L"期货" } }, {}); },
        [&] { instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", std::to_wstring(PageId) }, { L"Name", L"K线" } }, {}); },
        waitForBars,
        // The installation starts with the linkage off; the component's instruction turns it on.
        [&] { if (loaded) instructions->Execute(L"EnableCursorLink", {}, {}); },
        [&] {
            if (!loaded) return;
            const POINT at = barPoint(4, clickedDay);
            platform::headless::MouseMove(at.x, at.y);
            platform::headless::Click(at.x, at.y);
        },
        [&] {
            if (!loaded) return;
            afterClick = Look(cells[1]);
            senderModeAfterClick = cells[0].chart->m_crossCursor.m_mode;
            const POINT at = barPoint(9, movedDay);
            platform::headless::MouseMove(at.x, at.y);
        },
        [&] {
            if (!loaded) return;
            afterMove = Look(cells[1]);
            // Into the sender's second pane: the price there is no price of the receiver's main pane.
            CKLineWindowSingleGraph& sender = *cells[0].chart;
            const RECT sub = sender.m_graphs[1]->GetDrawRect();
            const POINT at = OnScreen(cells[0], { (sub.left + sub.right) / 2, (sub.top + sub.bottom) / 2 });
            platform::headless::MouseMove(at.x, at.y);
        },
        [&] {
            if (!loaded) return;
            afterSub = Look(cells[1]);
            instructions->Execute(L"EnableCursorLink", {}, {});
        },
        [&] {
            if (loaded) afterOff = Look(cells[1]);
            cells.clear();
        },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    stage.Close();
    ASSERT_TRUE(loaded) << "both cells of the page got rb2705's days: " << found;

    const auto text = [](const VirDate& d) {
        return std::to_string(d.Year) + "-" + std::to_string(d.Month) + "-" + std::to_string(d.Day);
    };
    EXPECT_TRUE(afterClick.shown) << "the click in the left cell showed the right one's crosshair";
    EXPECT_EQ(afterClick.mode, 0) << "fixed at the received point";
    EXPECT_EQ(text(afterClick.day), text(clickedDay));
    EXPECT_EQ(senderModeAfterClick, 1) << "the sender ignores its own record and follows the mouse";
    EXPECT_TRUE(afterMove.shown);
    EXPECT_EQ(text(afterMove.day), text(movedDay)) << "the mouse moved five days back in the left cell";
    EXPECT_NE(afterMove.x, afterClick.x);
    EXPECT_TRUE(afterSub.shown);
    EXPECT_GE(afterSub.y, afterSub.main.bottom - 1) << "outside the sender's main pane: the receiver's bottom";
    EXPECT_LE(afterSub.y, afterSub.main.bottom);
    EXPECT_FALSE(afterOff.shown) << "with the linkage off, the sender's 10058 hides the other crosshair";
}

}  // namespace staged_kline_desktop_test
