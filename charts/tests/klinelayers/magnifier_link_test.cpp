/*
 * Checks how a KLineMagnifierGraph turns a vertical position into a price and a click into the end
 * of a draw-line order. The fixture builds a window over loaded bars, hands it an open lens with a
 * pick pending, and registers recording services for the link to call. A test then makes a link on
 * that window, calls OnPick or one of the price methods, and reads what the recorders kept. The
 * window's m_magnifierPending flag steers the flow: OnPick acts while it is set and clears it
 * whether the click hits a row or misses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "RecordingServices.h"
#include "charts/component/ThisComponent.h"
#include "charts/kline/KLineMagnifierGraph.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/CMagnifierI.h"
#include "klinelayers_world.h"
#include "sdk/component/DrawOrderI.h"
#include "testing/HostWindow.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace magnifier_link_test {

using namespace klinelayerstest;

// The two request overrides do nothing, so the bars SetUp loads are the ones the window works
// with. SaveParam answers 1 without storing anything.
class QuietWindow : public CKLineWindowSingleGraph {
public:
    using CKLineWindowSingleGraph::CKLineWindowSingleGraph;
    void RequestHistory() override {}
    void ReloadAllSeries() override {}
    int SaveParam(WPARAM, LPARAM) override { return 1; }
};

// A lens that is open with its centre at a known point.
class OpenLens : public CMagnifierI {
public:
    bool IsActive() override { return active; }
    POINT GetPoint() override { return centre; }
    int OnLButtonDown(UINT, int, int) override { return 0; }
    int OnRButton(UINT, int, int) override { return 0; }
    int OnMouseMove(UINT, int, int) override { return 0; }
    int OnKey(UINT) override { return 0; }
    void Draw(HDC) override {}
    void RecreateFont() override {}
    void DeleteFont() override {}
    bool active { true };
    POINT centre { 150, 120 };
};

// Registered under the draw order service's own name, so a lookup by that name finds this
// recorder. SetParam keeps each JSON value separately, which lets a test tell one call with two
// prices from two calls with one price each. Setting active to false plays a service with no order
// in progress.
class RecordingDrawOrder : public Veko::Kernel::ServiceInterface, public Veko::Interface::DrawOrderI {
public:
    RecordingDrawOrder() : ServiceInterface(zrgraph::DrawOrderServiceName, 1) {}
    void AttachWindow(HWND, int) override {}
    int SetPoint(int, const POINT*) override { return 0; }
    int FinishDrawOrder(int, const void*) override { return ++finished; }
    int SetPendingPoint(int, const POINT*) override { return 0; }
    void SetParam(int, const Json::Value& p) override { params.push_back(p); }
    void DrawLabel(HWND, int, HDC, const RECT*, const RECT*) override {}
    bool IsActive() override { return active; }
    bool IsEraserActive() override { return false; }
    void Reserved8() override {}
    void Reserved9() override {}
    bool active { true };
    int finished { 0 };
    std::vector<Json::Value> params;
};

// Keeps the calls made with JSON parameters, in order. Calls with text parameters are read through
// the base's Named instead. The result argument is left as the caller passed it.
class JsonInstructions : public frametest::RecordingInstructSvc {
public:
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        jsonCalls.emplace_back(name, params);
    }
    std::vector<std::pair<std::wstring, Json::Value>> jsonCalls;
};

// The real window over 60 day bars with a shown lens waiting for a price, a tick of 1, the
// draw-line order service, the instruction service and a frame for the notice.
class MagnifierLink : public KLayersTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, because the services are
        // registered on and removed from the registry it provides.
        KLayersTest::SetUp();
        for (Veko::Kernel::ServiceInterface* s : Services()) registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(
            dynamic_cast<Veko::Interface::ServiceInterfaceI*>(s)));
        GetUIPropertyMgr()->settings.autoHideSubGraphs = false;
        window = std::make_unique<QuietWindow>(&host.record);
        window->m_dataKey = days;
        window->m_mainIndexes = { L"K" };
        window->m_subIndexes = { L"VOL" };
        window->ApplyDefaults();
        // One pane for the main graph and one for VOL.
        window->m_viewCount = 2;
        window->CreateGraphs();
        // The data steps build on each other: the bars are loaded, the library takes them up as
        // the series, the indexes are requested, the times are collected, and only then is
        // everything recalculated for the layout and Render below.
        Load(days, DayBars(60, [](int i) { return 3000 + 3 * i; }));
        window->GetDataLib()->LoadKLineSeries(days, 0);
        window->UpdateIndexRequests();
        window->GetDataLib()->CollectSeriesTimes(STKPTR(-1, L""));
        window->GetDataLib()->RecalcAll();
        window->m_itemData = base->GetItemData(days.Stock);
        // A bar takes 4 + 1 = 5 pixels, so the 60 bars need 300 of the window's 400.
        window->m_view.m_barWidth = 4;
        window->m_view.m_barGap = 1;
        window->SetPos(0, 0, 400, 300);
        window->UpdateBarRange();
        window->Render(0);
        // A constant tick of 1 makes every rounded price a whole number, which the tests rely on
        // when they add or subtract rows.
        window->m_priceTickOf = [](const STKPTR&) { return 1.0; };
        window->m_magnifier = &lens;
        window->m_magnifierPending = true;
    }
    void TearDown() override
    {
        // The lens is declared after the window, so it would be destroyed first. Clearing the
        // pointer and releasing the window here keeps the window from outliving the lens or the
        // registered services.
        window->m_magnifier = nullptr;
        window->DestroyGraphs();
        window.reset();
        for (Veko::Kernel::ServiceInterface* s : Services()) registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(
            dynamic_cast<Veko::Interface::ServiceInterfaceI*>(s)));
        KLayersTest::TearDown();
    }
    // Both loops walk this one list, so whatever SetUp registers TearDown also removes. A new
    // recorder belongs here as well as among the members.
    std::vector<Veko::Kernel::ServiceInterface*> Services() { return { order.get(), instructions.get(), frame.get() }; }

    chartstest::HostWindow host;
    std::unique_ptr<QuietWindow> window;
    OpenLens lens;
    Handle<RecordingDrawOrder> order { new RecordingDrawOrder };
    Handle<JsonInstructions> instructions { new JsonInstructions };
    Handle<frametest::FakeUIFrame> frame { new frametest::FakeUIFrame };
};

TEST_F(MagnifierLink, PricesComeFromTheMainGraphsRangeAndLieOnTheTick)
{
    KLineMagnifierGraph link(window.get());
    KLineGraphLayerI* main = window->m_graphs[0];
    const RECT rect = main->GetRect();
    double low = 0, high = 0;
    ASSERT_TRUE(main->GetValueRange(low, high));
    // The range is mapped upside down: the rectangle's bottom edge gives the lowest value and its
    // top edge the highest.
    EXPECT_NEAR(link.YToPrice(rect.bottom), low, 1e-9);
    EXPECT_NEAR(link.YToPrice(rect.top), high, 1e-9);
    window->m_cursorPoint = POINT { 100, (rect.top + rect.bottom) / 2 };
    const double cursor = link.GetCursorPrice();
    EXPECT_EQ(cursor, std::trunc(cursor)) << "on the tick";
    // Rounding to a tick of 1 moves a price by at most half a tick.
    EXPECT_NEAR(cursor, link.YToPrice(window->m_cursorPoint.y), 0.5);

    struct Case {
        double tick;
        double price;
        double rounded;
    };
    // A price goes to the nearest multiple of the tick: 10.26 / 0.5 = 20.52 gives 21 steps, or
    // 10.5, while 10.2 / 0.5 = 20.4 gives 20 steps, or 10. Negative prices mirror this. A tick of
    // 0 or a tiny one such as 1e-9 leaves the price as it is.
    for (const Case c : { Case { 0.5, 10.26, 10.5 }, Case { 0.5, 10.2, 10 }, Case { 0.5, -10.26, -10.5 },
                          Case { 0.5, -10.2, -10 }, Case { 0, 10.26, 10.26 }, Case { 1e-9, 3.3, 3.3 } }) {
        window->m_priceTickOf = [&](const STKPTR&) { return c.tick; };
        EXPECT_DOUBLE_EQ(link.NearestTick(c.price), c.rounded) << c.tick << " " << c.price;
    }

    RECT local {}, plot {};
    link.GetMainRect(&local);
    link.GetPlotRect(&plot);
    EXPECT_EQ(local.right, 400);
    EXPECT_EQ(local.bottom, 300);
    EXPECT_EQ(plot.bottom, rect.bottom);
    EXPECT_EQ(link.GetStockKey(), days.Stock);
    EXPECT_EQ(link.GetGraph(), static_cast<CBaseUI*>(window.get()));
    EXPECT_EQ(link.GetStockInfo(), window->m_itemData);
}

TEST_F(MagnifierLink, WithoutAWindowEveryAnswerIsEmpty)
{
    KLineMagnifierGraph link(nullptr);
    EXPECT_EQ(link.GetStockKey().MarketID, -1);
    EXPECT_EQ(link.GetStockKey().Serial, -1);
    EXPECT_EQ(link.YToPrice(100), 0);
    EXPECT_EQ(link.GetCursorPrice(), 0);
    EXPECT_FALSE(link.GetStockInfo());
    EXPECT_EQ(link.GetViewDC(), HDC());
    // Passes if it returns without touching the missing window.
    link.OnPick(POINT { 1, 1 });
    // A window whose main graph has no finite range answers 0.
    window->DestroyGraphs();
    KLineMagnifierGraph empty(window.get());
    EXPECT_EQ(empty.YToPrice(100), 0);
}

TEST_F(MagnifierLink, AClickAwayFromEveryRowAbortsTheOrderWithTheNotice)
{
    KLineMagnifierGraph link(window.get());
    // The lowest row lies three steps under the centre, and 177 pixels beyond it is one more than
    // the reach of 176.
    link.OnPick(POINT { 150, lens.centre.y + 3 * link.m_rowStep + 177 });
    ASSERT_EQ(instructions->Named(L"FlushMSGBox").size(), 1u);
    EXPECT_EQ(instructions->Named(L"FlushMSGBox")[0].params.at(L"内容"), L"请在放大镜内进行此操作。");
    ASSERT_EQ(instructions->jsonCalls.size(), 1u);
    EXPECT_EQ(instructions->jsonCalls[0].first, L"EndDrawLineOrder");
    EXPECT_TRUE(instructions->jsonCalls[0].second[L"Abort"].asBool());
    EXPECT_TRUE(order->params.empty()) << "no price";
    EXPECT_EQ(order->finished, 0);
    EXPECT_FALSE(window->m_magnifierPending);
    // With nothing pending a click does nothing.
    link.OnPick(POINT { 150, lens.centre.y });
    // The count is still the one from the first click, so no second abort was sent.
    EXPECT_EQ(instructions->jsonCalls.size(), 1u);
}

TEST_F(MagnifierLink, APickedRowGivesTheOrderItsPriceOnTheTick)
{
    KLineMagnifierGraph link(window.get());
    // The row at the lens's centre carries this price; the expected prices of the other rows are
    // counted from it in ticks.
    const double centre = link.NearestTick(link.YToPrice(lens.centre.y));
    // Row k = 1 lies one row below the centre and carries one tick less; 176 px is the reach.
    link.OnPick(POINT { 150, lens.centre.y + link.m_rowStep + 3 });
    ASSERT_EQ(order->params.size(), 1u) << "one call with both prices";
    const double shown = order->params[0][L"ShowPrice"].asDouble();
    EXPECT_DOUBLE_EQ(shown, centre - 1);
    EXPECT_DOUBLE_EQ(order->params[0][L"ConditionPrice"].asDouble(), shown) << "a unit factor of 1";
    EXPECT_EQ(order->finished, 1);
    EXPECT_FALSE(window->m_magnifierPending);
    EXPECT_TRUE(instructions->Named(L"FlushMSGBox").empty());

    // The top row wins when the click is far above it but in reach; a unit factor divides.
    window->m_magnifierPending = true;
    window->m_mainUnitFactor = 10;
    order->params.clear();
    // Exactly 176 pixels above the top row still counts. That row is three steps up, so it carries
    // centre + 3; ShowPrice keeps this value and ConditionPrice is a tenth of it.
    link.OnPick(POINT { 150, lens.centre.y - 3 * link.m_rowStep - 176 });
    ASSERT_EQ(order->params.size(), 1u);
    EXPECT_DOUBLE_EQ(order->params[0][L"ShowPrice"].asDouble(), centre + 3);
    EXPECT_DOUBLE_EQ(order->params[0][L"ConditionPrice"].asDouble(), (centre + 3) / 10);
    // Without an active order nothing is set, but the pick still ends.
    window->m_magnifierPending = true;
    order->active = false;
    order->params.clear();
    link.OnPick(POINT { 150, lens.centre.y });
    EXPECT_TRUE(order->params.empty());
    EXPECT_FALSE(window->m_magnifierPending);
}

}  // namespace magnifier_link_test
