// Two time-sharing content windows on a page over the real services: the staged ZRSvc, ZRCom and
// ZRData in process, a quote session logged in to `vksim quote --clock manual` on 127.0.0.1. The
// page is a window that, as the page desktop does for the cells of a user page, hands its window
// message 30113 to every cell as "TransferMsg"; the windows are made as the chart component's
// provider makes them for "TrendChart", parented, placed, shown and active, both on rb2705.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "QuoteSimulator.h"
#include "TradingDaySession.h"
#include "StagedInstallation.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/trend/CWTrendChart.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "market/calendar.h"
#include "platform/headless.h"
#include "platform/module.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/data/JsonDataUnit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_trend_page_test {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

constexpr int Monday = 20261228;
constexpr const wchar_t* TrendPageClassName = L"TrendPageTestPage";

std::vector<CWTrend*>& TrendPageCells()
{
    static std::vector<CWTrend*> cells;
    return cells;
}

LRESULT TrendPageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != 30113) return DefWindowProcW(hwnd, message, wParam, lParam);
    // The desktop's relay: a 64-bit address as text.
    const Veko::Interface::ContentWindowI::TextMap params {
        { L"WPARAM", std::to_wstring(static_cast<std::uint64_t>(wParam)) },
        { L"LPARAM", std::to_wstring(static_cast<std::uint64_t>(lParam)) } };
    for (CWTrend* cell : TrendPageCells()) cell->DoCommand(L"TransferMsg", params);
    return 0;
}

HWND MakeTrendPage()
{
    setenv("VEKO_HEADLESS", "1", 1);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing;
    if (!GetClassInfoExW(instance, TrendPageClassName, &existing)) {
        WNDCLASSEXW wc {};
        wc.lpfnWndProc = TrendPageWindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = TrendPageClassName;
        RegisterClassExW(&wc);
    }
    return CreateWindowExW(0, TrendPageClassName, L"page", WS_POPUP | WS_VISIBLE, 50, 50, 1000, 400, HWND(), HMENU(),
                           instance, nullptr);
}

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
    return day ? std::min(day->count, static_cast<int>(day->pricePoints.size())) : 0;
}

// A cell as the page makes it, showing rb2705 today.
CWTrend& TrendCell(std::vector<Handle<CWTrend>>& cells, HWND page, RECT place)
{
    const Veko::Interface::ContentWindowParams params {
        { L"PersistentDataID", SaveJsonDataUnit(Json::Value(Json::objectValue)) },
        { L"TransientDataID", SaveJsonDataUnit(Json::Value(Json::objectValue)) },
        { L"PageHwnd", std::to_wstring(page.value) } };
    cells.emplace_back(static_cast<CWTrend*>(zrgraph::MakeTrendContentWindow(params)));
    CWTrend& cell = *cells.back();
    TrendPageCells().push_back(&cell);
    cell.SetParent(page);
    cell.Move(place.left, place.top, place.right - place.left, place.bottom - place.top);
    cell.Show(true);
    cell.DoCommand(L"UpdateState", { { L"State", L"Active" } });
    cell.m_chart->ChangeStock(STKPTR(2000, L"rb2705"), VirDate());
    return cell;
}

TEST(StagedTrendPage, OneChartsCrosshairPutsTheOthersOnTheSameMinute)
{
    frametest::StagedInstallation installation("charts_staged_trend_page", { "ZRCom", "ZRData" });
    const std::int64_t clock = sim::market::TimeOf(Monday, 10 * 60);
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
    GetUIPropertyMgr()->settings.crossLinkage = true;
    GetUIPropertyMgr()->settings.autoHideSubGraphs = false;

    const HWND page = MakeTrendPage();
    ASSERT_TRUE(page);
    std::vector<Handle<CWTrend>> cells;
    {
        CWTrend& left = TrendCell(cells, page, { 0, 0, 400, 360 });
        CWTrend& right = TrendCell(cells, page, { 400, 0, 1000, 360 });
        CTrendGraph& sender = *left.m_chart;
        CTrendGraph& receiver = *right.m_chart;
        // Both hold the whole day, the same minutes, and it holds still: the day arrives in parts.
        int held = 0, last = -1;
        ASSERT_TRUE(WaitUntil([&] {
            sender.RefreshReference();
            receiver.RefreshReference();
            const int points = PointsOf(sender, today);
            held = points > 20 && points == PointsOf(receiver, today) && points == last ? held + 1 : 0;
            last = points;
            return held >= 5;
        })) << PointsOf(sender, today) << " and " << PointsOf(receiver, today);
        ASSERT_TRUE(sender.m_itemData && receiver.m_itemData);

        // The sender's crosshair on its tenth minute, inside its price area.
        const TrendDay* senderDay = sender.m_coordinate->m_model.FindDay(today);
        const TrendScreenPoint& minute = senderDay->pricePoints[10];
        const RECT senderMain = sender.MainArea();
        const POINT at { senderMain.left + minute.x, (senderMain.top + senderMain.bottom) / 2 };
        sender.m_crossCursor.SetMode(1);
        sender.m_crossCursor.Show(true);
        sender.m_timeAxis.SetDateTime(minute.time);
        sender.m_valueAxis.value = minute.close / sender.m_itemData->PriceRate;
        sender.SendCursorRecord(false, at.x, at.y);
        platform::headless::PumpUntilIdle();

        ASSERT_TRUE(receiver.m_crossCursor.m_shown) << "the record went through the page";
        EXPECT_EQ(receiver.m_crossCursor.m_mode, 0);
        const TrendDay* receiverDay = receiver.m_coordinate->m_model.FindDay(today);
        ASSERT_NE(receiverDay, nullptr);
        const RECT& receiverPrice = receiver.m_coordinate->m_priceRect;
        EXPECT_EQ(receiver.m_crossCursor.m_set.x, receiverPrice.left + receiverDay->pricePoints[10].x)
            << "the same minute at the receiver's own x";
        EXPECT_NE(receiverDay->pricePoints[10].x, minute.x) << "a wider chart";
        EXPECT_EQ(receiver.m_cursorTime, minute.time);
        EXPECT_EQ(sender.m_crossCursor.m_mode, 1) << "the sender ignores its own record";

        // Outside the sender's plot the price is none: the receiver draws the base price.
        sender.SendCursorRecord(false, at.x, sender.m_coordinate->GetPlotRect().bottom + 2);
        platform::headless::PumpUntilIdle();
        EXPECT_EQ(receiver.m_crossCursor.m_set.y,
                  std::max(receiver.YOfPrice(receiver.m_refPrice), static_cast<int>(receiver.MainArea().top)));

        // A hidden chart and an empty one keep what they showed.
        receiver.m_crossCursor.Show(false);
        right.DoCommand(L"UpdateState", { { L"State", L"Hidden" } });
        sender.SendCursorRecord(false, at.x, at.y);
        platform::headless::PumpUntilIdle();
        EXPECT_FALSE(receiver.m_crossCursor.m_shown) << "hidden";
        right.DoCommand(L"UpdateState", { { L"State", L"Active" } });
        right.Move(400, 0, 0, 0);
        sender.SendCursorRecord(false, at.x, at.y);
        platform::headless::PumpUntilIdle();
        EXPECT_FALSE(receiver.m_crossCursor.m_shown) << "empty";

        // Hidden in the sender, hidden in the others.
        right.Move(400, 0, 600, 360);
        sender.SendCursorRecord(false, at.x, at.y);
        platform::headless::PumpUntilIdle();
        ASSERT_TRUE(receiver.m_crossCursor.m_shown);
        sender.m_crossCursor.Show(false);
        sender.SendCursorRecord(false, at.x, at.y);
        platform::headless::PumpUntilIdle();
        EXPECT_FALSE(receiver.m_crossCursor.m_shown);
    }
    for (const Handle<CWTrend>& cell : cells) cell->PreDestroy({});
    TrendPageCells().clear();
    cells.clear();
    platform::headless::PumpUntilIdle();
    DestroyWindow(page);
    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());
}

}  // namespace staged_trend_page_test
