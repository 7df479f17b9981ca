// The K-line data list over the real services: the staged ZRSvc, ZRCom and ZRData in process, a
// default quote session logged in to `vksim quote --clock manual` on 127.0.0.1, and a
// "KLineF1Chart" window made by the component's provider on a page desktop, subscribing
// through the real subscription service. The market model of the simulator's seed tells what
// it serves; the list's rows must be the series the data service holds for the same key.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "controls/CustomGrid.h"
#include "frame/pages/DlgDesktop.h"
#include "klinelist/DCKLineF1.h"
#include "klinelist/WKLineF1.h"
#include "market/calendar.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/afx/afxwin.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/data/JsonDataUnit.h"
#include "shell/ZRFuncCW.h"

namespace staged_kline_list_test {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;
namespace hl = platform::headless;

constexpr int TradingDay = 20261229;

std::vector<Veko::KLineBar> ServiceBars(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::DataKey& key)
{
    std::int32_t count = 0;
    quotes.GetSeriesData(key, nullptr, 0, &count);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(std::max(count, 0)) * Veko::KLineBar::Size);
    std::int32_t copied = 0;
    if (count > 0) quotes.GetSeriesData(key, raw.data(), static_cast<std::int32_t>(raw.size()), &copied);
    std::vector<Veko::KLineBar> bars;
    for (int i = 0; i < copied; ++i) bars.push_back(Veko::KLineBar::Decode(raw.data() + std::size_t(i) * Veko::KLineBar::Size));
    return bars;
}

TEST(StagedKLineList, ChangeStockListsTheDayBarsAndAMinuteBoundaryAddsARow)
{
    frametest::StagedInstallation installation("quotefunc_kline_list_staged", { "ZRCom", "ZRData" });
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const auto model = std::make_shared<sim::market::MarketModel>(sim::market::DefaultUniverse(), 7);
    frametest::QuoteSimulator simulator(installation.Root(), "0", { "--clock", "manual", "--seed", "7" });
    ASSERT_TRUE(simulator.Tell("time " + std::to_string(sim::market::TimeOf(TradingDay, 10 * 60))));
    const auto ports = simulator.Ports();
    ASSERT_GT(ports.first, 0) << "the simulator wrote no ports";
    const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    ASSERT_TRUE(sessions);
    const auto session = frametest::LogInDemoSession(*sessions, ports);
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->RequestNameTables(sync));
    ASSERT_TRUE(session->CheckNameTable(2000, sync));
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);
    auto market = quotes->GetMarketData(2000);
    ASSERT_TRUE(market);
    market->TradeDate = VirDate(TradingDay / 10000, TradingDay / 100 % 100, TradingDay % 100);
    // Trading at 10:00: today's minutes end at the market's time.
    market->Status = 2;
    market->MarketTime = VirDate(TradingDay / 10000, TradingDay / 100 % 100, TradingDay % 100, 10, 0, 0);
    market->MarketTimeTick = GetTickCount();
    ASSERT_TRUE(quotes->SetMarketData(*market));

    CWnd frame;
    frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 700, HWND(),
                   HMENU());
    auto desktop = std::make_unique<CDlgDesktop>();
    ASSERT_TRUE(desktop->CreateAsChild(&frame));
    desktop->MoveWindow(0, 0, 880, 680);
    const STKPTR rb(2000, L"rb2705");
    Json::Value data(Json::objectValue);
    data[L"ActiveStock"] = rb.ToText();
    data[L"CurrentCycle"] = L"KLine_Day";
    const std::wstring persistentId = SaveJsonDataUnit(data);
    Handle<zrfunc::ZRFuncCW> provider(new zrfunc::ZRFuncCW);
    Veko::Interface::ContentWindowParams params { { L"PersistentDataID", persistentId },
                                                  { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd())) } };
    auto window = provider->CreateContentWindow(L"KLineF1Chart", params);
    ASSERT_TRUE(window);
    auto* list = dynamic_cast<zrfunc::CWKLineF1*>(window.get());
    ASSERT_TRUE(list && list->Display());
    zrfunc::CDCKLineF1& display = *list->Display();
    window->Move(0, 0, 860, 600);

    // The simulator's clock, which moves only when the test advances it.
    std::int64_t simulatorMs = sim::market::TimeOf(TradingDay, 10 * 60);
    // Each round advances the simulator by `step` ms, up to `limitMs`: the terminal takes the
    // pushes in on threads of its own, later than the simulator sends them on a slow machine.
    const auto pump = [&](auto done, std::int64_t step = 0, std::int64_t limitMs = INT64_MAX) {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (!done() && std::chrono::steady_clock::now() < until) {
            const std::int64_t advance = std::clamp<std::int64_t>(limitMs - simulatorMs, 0, step);
            if (!simulator.Tell("advance " + std::to_string(advance)) || !simulator.Tell("pump")) break;
            simulatorMs += advance;
            hl::PumpUntilIdle();
            std::this_thread::sleep_for(30ms);
        }
        return done();
    };
    Json::Value change(Json::objectValue);
    change[L"Function"] = L"ChangeStock";
    ASSERT_TRUE(dynamic_cast<Veko::Interface::Do2I*>(window.get()));
    dynamic_cast<Veko::Interface::Do2I*>(window.get())->Do(change);
    ASSERT_TRUE(pump([&] { return display.bars.size() > 20; })) << display.bars.size() << " bars listed";

    // The rows are the data service's series of the key, which the K-line chart draws, and
    // the simulator's own days.
    const Veko::DataKey dayKey = display.key;
    EXPECT_EQ(dayKey.DataType, L"KLine_Day");
    ASSERT_TRUE(pump([&] { return ServiceBars(*quotes, dayKey).size() == display.bars.size(); }));
    const auto served = ServiceBars(*quotes, dayKey);
    ASSERT_EQ(served.size(), display.bars.size());
    int compared = 0;
    for (std::size_t i = 0; i < served.size(); ++i) {
        EXPECT_EQ(display.bars[i].Close, served[i].Close) << i;
        EXPECT_EQ(display.bars[i].Open, served[i].Open) << i;
        const VirDate& at = display.bars[i].DateTime;
        const int day = at.Year * 10000 + at.Month * 100 + at.Day;
        if (i + 1 < served.size())
            if (const auto expected = model->DayBar("rb2705", day)) {
                EXPECT_EQ(display.bars[i].Close, expected->close) << day;
                ++compared;
            }
        if (i > 0) {
            const VirDate& before = display.bars[i - 1].DateTime;
            EXPECT_LT(before.Year * 10000 + before.Month * 100 + before.Day, day) << "newest last";
        }
    }
    EXPECT_GT(compared, 0);
    const int rows = display.grid->GetRows();
    EXPECT_EQ(rows, static_cast<int>(display.bars.size()) + 1);
    const VirDate& newest = display.bars.back().DateTime;
    EXPECT_EQ(display.CellText(rows - 1, 0),
              platform::FormatW(L"%04d-%02d-%02d", newest.Year, newest.Month, newest.Day));

    // Minute bars: the next minute's first trade adds one row.
    Json::Value cycle(Json::objectValue);
    cycle[L"Function"] = L"ChangeCycle";
    cycle[L"Cycle"] = L"KLine_Min";
    dynamic_cast<Veko::Interface::Do2I*>(window.get())->Do(cycle);
    EXPECT_EQ(display.key.DataType, L"KLine_Min");
    ASSERT_TRUE(pump([&] { return display.bars.size() > 5; }, 1000)) << display.bars.size() << " minute bars";
    // Settle inside the current minute, then step past its end, but never past the end of the
    // next one, however late the pushes come in: only one minute may begin.
    // Earlier pages of the day may still come in meanwhile: the check is on the newest rows.
    hl::PumpUntilIdle();
    const auto minuteOf = [](const VirDate& at) { return at.Hour * 60 + at.Minute; };
    const VirDate last = display.bars.back().DateTime;
    const std::int64_t minuteMs = sim::market::kMinuteMs;
    const std::int64_t nextMinuteEnd = simulatorMs / minuteMs * minuteMs + 2 * minuteMs - 5000;
    ASSERT_TRUE(pump([&] { return minuteOf(display.bars.back().DateTime) > minuteOf(last); }, 5000, nextMinuteEnd))
        << "no new minute after " << last.Hour << ":" << last.Minute;
    const std::size_t n = display.bars.size();
    ASSERT_GE(n, 2u);
    EXPECT_EQ(minuteOf(display.bars[n - 1].DateTime), minuteOf(last) + 1) << "one minute began";
    EXPECT_EQ(minuteOf(display.bars[n - 2].DateTime), minuteOf(last)) << "the minute before stays";
    EXPECT_EQ(display.grid->GetRows(), static_cast<int>(n) + 1);

    window->PreDestroy({});
    window = {};
    desktop.reset();
    frame.DestroyWindow();
    hl::PumpUntilIdle();
    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());
}

}  // namespace staged_kline_list_test
