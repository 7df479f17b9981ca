// K-line content windows in a page over the real services: the staged ZRSvc, ZRCom and ZRData in
// process, a quote session logged in to `vksim quote --clock manual` on 127.0.0.1. The
// page is a window that holds the cells' data units and, as the page desktop does, hands its
// window message 30113 to every cell as "TransferMsg"; the windows are made as the chart
// component's provider makes them, parented, placed, shown and driven by their commands.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KGraphIndex.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/EnginePeriods.h"
#include "market/calendar.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/headless.h"
#include "platform/codec.h"
#include "platform/image.h"
#include "platform/module.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/ItemData.h"
#include "veko_test_path.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_kline_page_test {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// Year, month and day in one number. SetUp splits it again for the market's trade date: 20261229 /
// 10000 = 2026, / 100 % 100 = 12, % 100 = 29.
constexpr int PageTradingDay = 20261229;
constexpr const wchar_t* PageClassName = L"KLinePageTestPage";

// The page's cells; its window procedure relays 30113 as the desktop does.
std::vector<CWKLineSingle*>& PageCells()
{
    static std::vector<CWKLineSingle*> cells;
    return cells;
}

LRESULT PageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != 30113) return DefWindowProcW(hwnd, message, wParam, lParam);
    // Both values travel as unsigned decimal text, so a negative LPARAM of -1 becomes
    // 18446744073709551615 and the receiver has to convert it back.
    const Veko::Interface::ContentWindowI::TextMap params {
        { L"WPARAM", std::to_wstring(static_cast<std::uint64_t>(wParam)) },
        { L"LPARAM", std::to_wstring(static_cast<std::uint64_t>(lParam)) } };
    // The sender gets its own message too; telling it apart is the cell's business.
    for (CWKLineSingle* cell : PageCells()) cell->DoCommand(L"TransferMsg", params);
    return 0;
}

HWND MakePageWindow()
{
    setenv("VEKO_HEADLESS", "1", 1);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing;
    // A class name can be registered only once per process, so a second page window uses the class
    // that is already there.
    if (!GetClassInfoExW(instance, PageClassName, &existing)) {
        WNDCLASSEXW wc {};
        wc.lpfnWndProc = PageWindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = PageClassName;
        RegisterClassExW(&wc);
    }
    // A popup without a border, 800 by 300, holds two cells of 400 pixels side by side, and page
    // coordinates start at the corner of the captured picture.
    return CreateWindowExW(0, PageClassName, L"page", WS_POPUP | WS_VISIBLE, 50, 50, 800, 300, HWND(), HMENU(),
                           instance, nullptr);
}

// Brings up the installation, a simulator with a manual clock, a logged-in session and the page
// window, and leaves the cells to the scenes. The installation is the first member, so it is
// destroyed after the handles to services that came from it.
class StagedKLinePage : public testing::Test {
protected:
    void SetUp() override
    {
        // The steps depend on each other: components before the services they provide, the
        // simulator's ports before the login, the login before the name tables, and those before
        // the market data. A failed assertion ends SetUp and skips the test body, but TearDown
        // still runs.
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        const std::string system = vekotest::Path("charts_klinepagestaged_tests", "QRCALC_INDEX_DIR");
        ASSERT_TRUE(CalcInterface::Init(DefaultMaxDataRecords, system.c_str(), system.c_str(), 0, 4));
        GetWndMsgAgent();
        // The seed of 7 is the same one the model member is built with, so the model can tell
        // which bars this simulator serves.
        simulator = std::make_unique<frametest::QuoteSimulator>(installation.Root(), "0",
                                                                std::vector<std::string> { "--clock", "manual", "--seed", "7" });
        ASSERT_TRUE(simulator->Tell("time " + std::to_string(sim::market::TimeOf(PageTradingDay, 10 * 60))));
        const std::pair<int, int> ports = simulator->Ports();
        ASSERT_GT(ports.first, 0) << "the simulator wrote no ports";
        sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
        ASSERT_TRUE(sessions);
        session = frametest::LogInDemoSession(*sessions, ports);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        ASSERT_TRUE(session->RequestNameTables(sync));
        ASSERT_TRUE(session->CheckNameTable(2000, sync));
        quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        ASSERT_TRUE(quotes);
        auto market = quotes->GetMarketData(2000);
        ASSERT_TRUE(market);
        // The market's trade date is set to the day the simulator's clock stands on, and the
        // changed record is handed back to the service.
        market->TradeDate = VirDate(PageTradingDay / 10000, PageTradingDay / 100 % 100, PageTradingDay % 100);
        ASSERT_TRUE(quotes->SetMarketData(*market));
        GetUIPropertyMgr()->settings.autoHideSubGraphs = false;
        page = MakePageWindow();
        ASSERT_TRUE(page);
    }
    void TearDown() override
    {
        // Every cell is told to prepare while the page and the other cells still exist. The bare
        // pointers go next, so a message relayed during the release finds no cell that is already
        // gone. The page window is destroyed only after the pending messages have been handled.
        for (const Handle<CWKLineSingle>& cell : cells) cell->PreDestroy({});
        PageCells().clear();
        cells.clear();
        platform::headless::PumpUntilIdle();
        // The page and session may be missing when SetUp stopped early, hence the checks.
        if (page) DestroyWindow(page);
        if (session) {
            session->Logout(Json::Value());
            sessions->DestroySession(session->GetSessionID());
        }
        // The simulator goes after the logout, so the session still has its other end then. After
        // the last scene it is already empty and this changes nothing.
        simulator = {};
    }

    // A cell as the page makes it: its parameters, then parented, placed, shown and active.
    CWKLineSingle& Cell(const wchar_t* cycle, RECT place)
    {
        const Veko::Interface::ContentWindowParams params {
            { L"PersistentDataID", SaveJsonDataUnit(Json::Value(Json::objectValue)) },
            { L"TransientDataID", SaveJsonDataUnit(Json::Value(Json::objectValue)) },
            { L"PageHwnd", std::to_wstring(page.value) },
            { L"Cycle", cycle } };
        cells.emplace_back(static_cast<CWKLineSingle*>(zrgraph::MakeKLineContentWindow(params, L"KLineChart")));
        CWKLineSingle& cell = *cells.back();
        PageCells().push_back(&cell);
        CKLineWindowSingleGraph& chart = *cell.m_chart;
        chart.m_mainIndexes = { L"K" };
        chart.m_subIndexes = { L"VOL" };
        cell.SetParent(page);
        // The graphs as the page's stored lists would give them.
        if (chart.m_graphs.empty()) {
            chart.m_viewCount = 2;
            chart.CreateGraphs();
        }
        // The bar sizes are set before Move, so the cell is placed with them already in force.
        chart.m_view.m_barWidth = 4;
        chart.m_view.m_barGap = 1;
        cell.Move(place.left, place.top, place.right - place.left, place.bottom - place.top);
        cell.Show(true);
        cell.DoCommand(L"UpdateState", { { L"State", L"Active" } });
        // The contract is passed as text, market first and code second; it is the same key
        // NewestBar looks up.
        Json::Value change(Json::objectValue);
        change[L"Function"] = L"ChangeStock";
        change[L"Stock"] = L"(2000,rb2705)";
        cell.Do(change);
        return cell;
    }
    template <typename Done>
    bool Pump(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (!done() && std::chrono::steady_clock::now() < until) {
            if (!simulator || !simulator->Tell("advance 3000") || !simulator->Tell("pump")) break;
            platform::headless::PumpUntilIdle();
            std::this_thread::sleep_for(30ms);
        }
        // Asked once more, so a condition that came true in the last round still counts.
        return done();
    }
    // Returns the number of bars and copies out the newest one, so the caller does not hold a
    // pointer into the library's series. With no library or no bars it returns 0 and leaves out
    // unchanged.
    static int NewestBar(CKLineWindowSingleGraph& chart, Veko::KLineBar& out)
    {
        const Veko::KLineBar* bars = nullptr;
        const int count = chart.GetDataLib() ? chart.GetDataLib()->GetSeries(STKPTR(2000, L"rb2705"), bars) : 0;
        if (count <= 0 || !bars) return 0;
        out = bars[count - 1];
        return count;
    }

    frametest::StagedInstallation installation { "charts_staged_kline_page", { "ZRCom", "ZRData" } };
    // A model inside the test process, with the default universe and the simulator's seed, as the
    // source of the expected closes.
    std::shared_ptr<sim::market::MarketModel> model {
        std::make_shared<sim::market::MarketModel>(sim::market::DefaultUniverse(), 7) };
    std::unique_ptr<frametest::QuoteSimulator> simulator;
    Handle<Veko::Interface::SessionMgrI> sessions;
    Handle<Veko::Interface::SessionI> session;
    Handle<Veko::Interface::BaseQuoteDataSvcI> quotes;
    HWND page {};
    std::vector<Handle<CWKLineSingle>> cells;

    // The scenes of the one test, in its order.
    void ACellGetsTheSimulatorsDaysPaintsThemAndFollowsAPushedPrice();
    void OneCellsCrosshairPutsTheOthersOnTheFirstBarAtOrAfterItsTime();
    void ACellWhoseSimulatorDiesWhileLoadingKeepsWorking();
};

void StagedKLinePage::ACellGetsTheSimulatorsDaysPaintsThemAndFollowsAPushedPrice()
{
    // A probe text marks the current text number. At the end of the scene a second probe marks the
    // upper bound, and every text stored in between has a number between the two.
    const std::int32_t firstText = installation.Container().AddString(L"probe");
    installation.Container().RemoveString(firstText);
    CWKLineSingle& cell = Cell(L"KLine_Day", { 0, 0, 400, 300 });
    CKLineWindowSingleGraph& chart = *cell.m_chart;
    EXPECT_EQ(chart.m_cycle, L"KLine_Day") << "the page's cycle";
    ASSERT_GE(chart.m_graphs.size(), 2u);
    Veko::KLineBar newest;
    // Both sides are awaited: the bars in the data library and the count in the view, which is
    // what gets painted.
    ASSERT_TRUE(Pump([&] { return NewestBar(chart, newest) > 20 && chart.m_view.m_totalBars > 20; }))
        << "bars " << NewestBar(chart, newest) << ", shown " << chart.m_view.m_totalBars;

    const Veko::KLineBar* bars = nullptr;
    const int count = chart.GetDataLib()->GetSeries(STKPTR(2000, L"rb2705"), bars);
    int compared = 0;
    // Compares up to five bars before the newest: with 100 bars these are 94 to 98. The newest is
    // left out, as it is the one that pushed prices change.
    for (int i = std::max(0, count - 6); i < count - 1; ++i) {
        const VirDate& at = bars[i].DateTime;
        const int day = at.Year * 10000 + at.Month * 100 + at.Day;
        // The model may have no bar for a date; such a day is skipped, and the check after the
        // loop demands that at least one was compared.
        if (const auto expected = model->DayBar("rb2705", day)) {
            EXPECT_EQ(bars[i].Close, expected->close) << day;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);

    // The candles on the page window, in the bars' colours.
    chart.Render(0);
    platform::headless::PumpUntilIdle();
    const platform::PixelBuffer shot = platform::headless::CaptureWindow(page);
    ASSERT_FALSE(shot.empty());
    const ChartColors& colors = GetUIPropertyMgr()->colors;
    // A COLORREF keeps red in its lowest byte and the captured pixel keeps it in the third, so the
    // bytes are swapped: RGB(255, 0, 0) is 0x0000FF before and 0xFF0000 after. The mask below
    // drops the pixel's top byte.
    const auto rgb = [](COLORREF c) {
        return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    };
    auto* main = static_cast<CKGraphIndex*>(chart.m_graphs[0]);
    int candles = 0;
    // The cell sits at the page's corner, so the chart's coordinates index the picture directly;
    // the size checks keep the scan inside it.
    for (int y = main->m_dataArea.top; y < main->m_dataArea.bottom && y < shot.height; ++y)
        for (int x = main->m_dataArea.left; x < main->m_dataArea.right && x < shot.width; ++x) {
            const std::uint32_t p = shot.at(x, y) & 0xFFFFFF;
            candles += p == rgb(colors.kLineUp) || p == rgb(colors.kLineDown) || p == rgb(colors.kLineFlat);
        }
    EXPECT_GT(candles, 100);

    // A fixed price reaches the newest bar through the cell's subscriber.
    ASSERT_TRUE(chart.m_itemData);
    const int rate = std::max(1, chart.m_itemData->PriceRate);
    // Bars hold prices as integers multiplied by the rate, while the simulator takes the plain
    // price. At a rate of 10 a close of 32000 becomes 32370 and is sent as 3237.
    const int price = newest.Close + 37 * rate;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", chart.m_itemData->Deci, double(price) / rate);
    ASSERT_TRUE(simulator->Tell(std::string("price rb2705 ") + text)) << text;
    // Each round reads the newest bar again, so a failure message shows the last close that
    // arrived.
    EXPECT_TRUE(Pump([&] { return NewestBar(chart, newest) > 0 && newest.Close == price; }))
        << newest.Close << " not " << price;

    // Hidden, the cell wants nothing; every text the notices stored has been taken out again.
    cell.DoCommand(L"UpdateState", { { L"State", L"Hidden" } });
    EXPECT_FALSE(chart.IsVisible());
    // Messages still queued may hold text numbers, so they are handled before the texts are
    // counted.
    platform::headless::PumpUntilIdle();
    const std::int32_t lastText = installation.Container().AddString(L"probe");
    installation.Container().RemoveString(lastText);
    int left = 0;
    std::string kept;
    // A number whose text has been removed reads back as empty and is passed over.
    for (std::int32_t id = firstText + 1; id < lastText; ++id) {
        const std::wstring text = installation.Container().GetString(id);
        // The page's data units keep their names.
        if (text.empty() || text == cell.GetPersistentDataID(0) || text == cell.GetTransientDataID(0)) continue;
        ++left;
        // Stops adding once the message has 400 characters, while the count goes on.
        if (kept.size() < 400) kept += platform::WideToUtf8(text) + " | ";
    }
    EXPECT_EQ(left, 0) << "of " << lastText - firstText - 1 << ": " << kept;
    // Keeps the check above from passing on an empty range: probes numbered 10 and 14, for
    // example, enclose three texts.
    EXPECT_GT(lastText - firstText - 1, 2) << "the notices came as texts";
}

void StagedKLinePage::OneCellsCrosshairPutsTheOthersOnTheFirstBarAtOrAfterItsTime()
{
    CWKLineSingle& left = Cell(L"KLine_Day", { 0, 0, 400, 300 });
    CWKLineSingle& right = Cell(L"KLine_Day", { 400, 0, 800, 300 });
    CKLineWindowSingleGraph& sender = *left.m_chart;
    CKLineWindowSingleGraph& receiver = *right.m_chart;
    // Narrower bars on the right: the same day stands at another x.
    receiver.m_view.m_barWidth = 2;
    receiver.m_view.m_barGap = 1;
    // Placed again at the same spot so that the new bar width enters the layout.
    receiver.SetPos(400, 0, 400, 300);
    Veko::KLineBar newest;
    // Waiting for bars alone is not enough: a distance of 3 between two anchors proves that the
    // narrower layout is in use, and more than 10 anchors leave room for the fifth from the right.
    ASSERT_TRUE(Pump([&] {
        // The receiver's bars laid out at their narrower width.
        const auto& laidOut = receiver.m_view.Anchors();
        return sender.m_view.m_totalBars > 20 && receiver.m_view.m_totalBars > 20 && sender.m_view.Anchors().size() > 10 &&
               laidOut.size() > 10 && laidOut[1].x - laidOut[0].x == 3;
    })) << sender.m_view.m_totalBars << " " << receiver.m_view.m_totalBars << " " << sender.m_view.Anchors().size() << " "
        << receiver.m_view.Anchors().size() << " graphs " << sender.m_graphs.size();
    GetUIPropertyMgr()->settings.crossLinkage = true;

    // The sender's crosshair on its fifth bar from the right, inside its main graph.
    const auto& anchors = sender.m_view.Anchors();
    // A copy, so it stays as it is when a later layout changes the anchors. With 80 anchors this
    // is number 75.
    const KLineBarAnchor target = anchors[anchors.size() - 5];
    const VirDate day = sender.GetBarRecord(target.index);
    const RECT senderMain = sender.m_graphs[0]->GetDrawRect();
    const POINT at { target.x, (senderMain.top + senderMain.bottom) / 2 };
    // These lines set the cursor bar, the visible crosshair and the price by hand, since no mouse
    // is moved in this test.
    sender.SetCursorBarAtX(target.x);
    sender.m_crossCursor.Show(true);
    ASSERT_TRUE(sender.m_itemData);
    sender.m_cursorPrice = double(NewestBar(sender, newest) ? newest.Close : 0) / std::max(1, sender.m_itemData->PriceRate);
    sender.ReportCrosshair(false, at);
    // The report reaches the other cell through messages, so the receiver can be checked only
    // after they have been handled.
    platform::headless::PumpUntilIdle();

    ASSERT_TRUE(receiver.m_crossCursor.m_shown);
    EXPECT_EQ(receiver.m_crossCursor.m_mode, 0) << "fixed at the received point";
    const KLineBarAnchor* placed = receiver.GetCursorBar();
    ASSERT_NE(placed, nullptr);
    // Compared by date and not by index or x. Both cells show day bars of the same contract, so
    // the first bar at or after the sender's time is that very day.
    EXPECT_EQ(receiver.GetBarRecord(placed->index), day);
    EXPECT_EQ(receiver.m_mousePoint.x, placed->x);
    wchar_t label[64];
    std::swprintf(label, 64, L"%u-%02u-%02u", day.Year, day.Month, day.Day);
    // Only the start of the label is compared; text may follow the date.
    EXPECT_TRUE(receiver.m_timeAxis.Label().starts_with(label)) << platform::WideToUtf8(receiver.m_timeAxis.Label());
    EXPECT_EQ(sender.m_crossCursor.m_mode, 1) << "the sender ignores its own record";

    // Outside the sender's main graph the price is the receiver's lowest: the bottom edge.
    const RECT senderSub = sender.m_graphs[1]->GetDrawRect();
    // The same x, but a height inside the volume pane, where the main graph's price scale does not
    // apply.
    sender.ReportCrosshair(false, { target.x, (senderSub.top + senderSub.bottom) / 2 });
    platform::headless::PumpUntilIdle();
    const RECT receiverMain = receiver.m_graphs[0]->GetDrawRect();
    EXPECT_GE(receiver.m_mousePoint.y, receiverMain.bottom - 1);
    EXPECT_LE(receiver.m_mousePoint.y, receiverMain.bottom);

    // With the linkage off, 10058 tells the others to hide their crosshairs.
    GetUIPropertyMgr()->settings.crossLinkage = false;
    // The receiver's crosshair is still shown from the step before, so hiding it can only come
    // from this message.
    sender.OnMsg(10058, nullptr, 0, 0);
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(receiver.m_crossCursor.m_shown);
    GetUIPropertyMgr()->settings.crossLinkage = true;
}

// Has to be the last scene, because it ends the simulator the others need.
void StagedKLinePage::ACellWhoseSimulatorDiesWhileLoadingKeepsWorking()
{
    CWKLineSingle& cell = Cell(L"KLine_Day", { 0, 0, 400, 300 });
    CKLineWindowSingleGraph& chart = *cell.m_chart;
    // Gone before (or while) the history arrives: the program ends on the end of its input.
    simulator.reset();
    // A fixed wait of 1.5 seconds in place of Pump, which would give up at once without a
    // simulator.
    const auto until = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < until) {
        platform::headless::PumpUntilIdle();
        std::this_thread::sleep_for(30ms);
    }
    // May be 0; the later check only demands that the number does not shrink.
    const int loaded = chart.m_view.m_totalBars;
    EXPECT_GE(loaded, 0);
    // Everything the page may still ask works on what is there.
    Json::Value input(Json::objectValue);
    for (const wchar_t* function : { L"KLineZoomOut", L"KLineZoomIn", L"KLineRepaint" }) {
        input[L"Function"] = function;
        // These three commands give no result, so a null value is the expected answer.
        EXPECT_TRUE(cell.Do(input).isNull()) << platform::WideToUtf8(function);
    }
    cell.OnMsg(10060, 0, 0);
    platform::headless::PumpUntilIdle();
    chart.Render(0);
    cell.DoCommand(L"SaveParam", {});
    EXPECT_EQ(chart.m_dataKey.Stock, STKPTR(2000, L"rb2705"));
    EXPECT_GE(chart.m_view.m_totalBars, loaded) << "what had arrived stays";
    // Dropping the cache with nobody to fetch from leaves an empty or short chart, not a broken one.
    input[L"Function"] = L"RefreshData";
    // How many bars remain after the refresh is left open. The scene asks that the command, the
    // message and the repaint run through and that the count is not negative.
    cell.Do(input);
    cell.OnMsg(10060, 0, 0);
    platform::headless::PumpUntilIdle();
    chart.Render(0);
    EXPECT_GE(chart.m_view.m_totalBars, 0);
}

// One installation for all scenes: in a process that already ran a staged installation, a later
// one gets no quotes from its simulator.
TEST_F(StagedKLinePage, CellsOnAPageGetBarsPushedPricesAndEachOthersCrosshair)
{
    {
        SCOPED_TRACE("a cell gets the days, paints them and follows a pushed price");
        ACellGetsTheSimulatorsDaysPaintsThemAndFollowsAPushedPrice();
    }
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("one cell's crosshair puts the other's on the first bar at or after its time");
        OneCellsCrosshairPutsTheOthersOnTheFirstBarAtOrAfterItsTime();
    }
    if (HasFatalFailure()) return;
    SCOPED_TRACE("a cell whose simulator dies while loading keeps working");
    ACellWhoseSimulatorDiesWhileLoadingKeepsWorking();
}

}  // namespace staged_kline_page_test

