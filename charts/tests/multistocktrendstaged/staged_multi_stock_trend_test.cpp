// The chart component's multi-stock window ("MultiVekoTrend") as the one cell of a page of the
// staged frame, laid out as two real time-sharing charts over two rb contracts of the quote
// simulator, which trade the same hours: a click in one chart's price area shows its crosshair,
// and the other chart's follows to the same minute. The charts of a multi-stock window tell only
// the window's customer of the message agent, which hands the record to the other cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "DesktopCells.h"
#include "FrameScript.h"
#include "MultiStockPageStage.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "charts/combo/WMultiStockCombo.h"
#include "charts/trend/CWTrendChart.h"
#include "charts/trend/TrendDay.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/quote/Block.h"
#include "sdk/util/ItemData.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_multi_stock_trend_test {

using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

constexpr int PageId = 1003;
// One row of two cells.
constexpr int TwoCellsSideBySide = 0x0201;

// The trend charts of the shown multi-stock window's cells, in the window's order.
std::vector<CTrendGraph*> CellCharts(HWND frame, std::string& seen)
{
    std::vector<CTrendGraph*> charts;
    const auto windows = desktopcells::CellsOf<zrgraph::CWMultiStockCombo>(frame, L"MultiVekoTrend", seen);
    if (windows.size() != 1) return charts;
    for (const zrgraph::CellWindows& cell : windows[0].first->m_cells) {
        Veko::Interface::ContentWindowI* content = cell.chart.get();
        if (!content || std::string(typeid(*content).name()) != typeid(CWTrend).name()) continue;
        if (CWTrend* trend = static_cast<CWTrend*>(dynamic_cast<void*>(content)); trend->m_chart)
            charts.push_back(trend->m_chart);
    }
    seen += "; " + std::to_string(charts.size()) + " trend cells";
    return charts;
}

// The minutes of the first shown day the chart holds.
int Minutes(CTrendGraph& chart)
{
    if (!chart.m_coordinate || chart.m_shownDays.empty() || !chart.m_itemData) return 0;
    const TrendDay* day = chart.m_coordinate->m_model.FindDay(chart.m_shownDays.front());
    return day ? std::min(day->count, static_cast<int>(day->pricePoints.size())) : 0;
}

// rb2705 and another contract of its trading-period group.
std::vector<STKPTR> TwoOfOneGroup()
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return {};
    const auto items = quotes->GetMarketItems(2000);
    const auto first = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.VKCode == L"rb2705"; });
    if (first == items.end()) return {};
    for (const Veko::BaseItemData& item : items)
        if (item.GroupID == first->GroupID && item.VKCode != first->VKCode && item.VKCode.starts_with(L"rb"))
            return { STKPTR(2000, first->VKCode), STKPTR(2000, item.VKCode) };
    return {};
}

TEST(StagedMultiStockTrend, AClickInOneCellPutsTheOtherCellsCrosshairOnTheSameMinuteThroughTheWindowsCustomer)
{
    multistockpagestage::TenFuturesStage stage("multi_stock_trend_staged");
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    frametest::StagedInstallation& installation = stage.installation;
    const std::vector<STKPTR> pair = TwoOfOneGroup();
    ASSERT_EQ(pair.size(), 2u) << "two rb contracts in the simulator's name table";
    Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()
        ->GetOrCreateBlock(L"TWO_RB")
        ->SetStocks(pair);
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRGraph"));

    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);
    Json::Value data(Json::objectValue);
    data[L"ActiveBlock"] = L"TWO_RB";
    data[L"VIEW_COUNT"] = TwoCellsSideBySide;
    ASSERT_TRUE(multistockpagestage::WriteUserPage(PageId, multistockpagestage::OneCellPage(L"MultiVekoTrend", data)));

    std::vector<CTrendGraph*> charts;
    bool loaded = false;
    int held = 0, lastMinutes = -1;
    std::string found;
    VirDate clicked {};
    std::vector<std::wstring> shownStocks;
    bool senderShown = false, receiverShown = false, receiverAfterOff = true;
    VirDate receiverTime {};
    int receiverMode = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto waitForDays = [&] {
        charts = CellCharts(frame->GetMainWnd(), found);
        const int minutes = charts.size() == 2 ? Minutes(*charts[0]) : 0;
        held = minutes > 20 && minutes == Minutes(*charts[1]) && minutes == lastMinutes ? held + 1 : 0;
        lastMinutes = minutes;
        loaded = held >= 5;
        found += " of " + std::to_string(minutes) + " minutes";
        if (!loaded && std::chrono::steady_clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
    };
    // The click as a user makes it, at the chart's host-window point.
    const auto mouseAt = [](CTrendGraph& chart, POINT at, bool click) {
        chart.PointToHost(&at);
        ClientToScreen(chart.GetHost()->hwnd, &at);
        platform::headless::MouseMove(at.x, at.y);
        if (click) platform::headless::Click(at.x, at.y);
    };
    const std::vector<std::function<void()>> steps = {
        [&] { instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"3" }, { L"Name", L"期货" } }, {}); },
        [&] { instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", std::to_wstring(PageId) }, { L"Name", L"多股" } }, {}); },
        waitForDays,
        [&] { if (loaded) instructions->Execute(L"EnableCursorLink", {}, {}); },
        [&] {
            if (!loaded) return;
            for (CTrendGraph* chart : charts) shownStocks.push_back(chart->m_stock.ToText());
            // The sender's tenth minute, halfway down its price area.
            CTrendGraph& sender = *charts[0];
            const TrendDay* day = sender.m_coordinate->m_model.FindDay(sender.m_shownDays.front());
            const TrendScreenPoint& minute = day->pricePoints[10];
            clicked = minute.time;
            const RECT main = sender.MainArea();
            mouseAt(sender, POINT { main.left + minute.x, (main.top + main.bottom) / 2 }, true);
        },
        [&] {
            if (!loaded) return;
            senderShown = charts[0]->m_crossCursor.m_shown;
            receiverShown = charts[1]->m_crossCursor.m_shown;
            receiverMode = charts[1]->m_crossCursor.m_mode;
            receiverTime = charts[1]->m_cursorTime;
            instructions->Execute(L"EnableCursorLink", {}, {});
        },
        [&] {
            if (!loaded) return;
            // With the linkage off, moves in the sender say nothing more.
            charts[1]->m_crossCursor.Show(false);
            const RECT main = charts[0]->MainArea();
            mouseAt(*charts[0], POINT { (main.left + main.right) / 2, (main.top + main.bottom) / 2 }, false);
        },
        [&] {
            if (loaded) receiverAfterOff = charts[1]->m_crossCursor.m_shown;
            charts.clear();
        },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    stage.Close();
    ASSERT_TRUE(loaded) << "both cells of the window got their day: " << found;

    EXPECT_EQ(shownStocks, (std::vector<std::wstring> { pair[0].ToText(), pair[1].ToText() })) << "one contract a cell";
    EXPECT_TRUE(senderShown) << "the click showed the left cell's crosshair";
    EXPECT_TRUE(receiverShown) << "the right cell's crosshair followed through the window's customer";
    EXPECT_EQ(receiverMode, 0) << "fixed at the received minute";
    EXPECT_EQ(receiverTime, clicked) << "the same minute";
    EXPECT_FALSE(receiverAfterOff) << "with the linkage off, moves in the left cell reach nothing";
}

}  // namespace staged_multi_stock_trend_test
