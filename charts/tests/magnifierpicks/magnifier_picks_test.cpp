// The lens of each chart kind (K-line, tick, time-sharing) picking the same rows around the same
// centre price: each gives the same price, on the tick, for the same row.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "../kline/kline_world.h"
#include "../tick/tick_chart_world.h"
#include "../tradelines/rebar_kline_window.h"
#include "../tradelines/trade_line_doubles.h"
#include "../trend/trend_input_world.h"
#include "charts/tradelines/Magnifier.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "testing/RecordingDrawOrder.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace magnifier_picks_test {

using Veko::Utility::Handle;

constexpr double PicksCentre = 3500;
constexpr double PicksTick = 1;
const std::vector<int> PicksRows { -3, -1, 0, 2, 3 };

// For each row (below the centre when positive) the price the lens hands to the armed order, with
// the lens opened where the chart's price on the tick is the centre price; NaN where it handed
// nothing. `open` opens the lens as the chart's right click does; `shown` reads the last price
// handed on, NaN for none, and forgets it.
std::vector<double> PickRows(CMagnifier& lens, int x, const std::function<void()>& arm,
                             const std::function<void(int, int)>& open, const std::function<double()>& shown)
{
    IMagnifierRelateWnd& relate = *lens.Relate();
    RECT plot {};
    relate.GetPlotRect(&plot);
    const int step = relate.m_rowStep;
    int y = plot.top + 70;
    while (y < plot.bottom - 4 * step && CMagnifier::SnapToTick(relate.YToPrice(y), PicksTick) != PicksCentre) ++y;
    std::vector<double> prices;
    if (y >= plot.bottom - 4 * step) {
        ADD_FAILURE() << "no row at the centre price";
        return prices;
    }
    for (const int row : PicksRows) {
        arm();
        open(x, y);
        EXPECT_TRUE(lens.IsActive());
        EXPECT_EQ(CMagnifier::SnapToTick(relate.YToPrice(lens.GetPoint().y), PicksTick), PicksCentre)
            << "the lens stays where it was opened";
        // A pixel off the row, towards the next one down.
        lens.OnLButtonDown(0, x, lens.GetPoint().y + row * step + 1);
        prices.push_back(shown());
        EXPECT_FALSE(lens.IsActive());
        ClipCursor(nullptr);
    }
    return prices;
}

double LastShown(std::vector<Json::Value>& params)
{
    const double price = params.empty() ? std::numeric_limits<double>::quiet_NaN() : params.back()[L"ShowPrice"].asDouble();
    params.clear();
    return price;
}

std::vector<double> KLinePicks()
{
    kline_world::World();
    const auto registry = kline_world::Stage()->stage.registry;
    const zrgraph::ChartPartMakers saved = zrgraph::GetChartPartMakers();
    zrgraph::ChartPartMakers parts = saved;
    parts.klineGraphLayer = &chartstest::FakeGraphLayerMaker;
    parts.klineTradeLines = &MakeKLineTradeLines;
    parts.klineMagnifier = &MakeKLineMagnifier;
    zrgraph::SetChartPartMakers(parts);
    Handle<tradelinetest::EngineDouble> engine { new tradelinetest::EngineDouble };
    engine->orders = Json::Value(Json::arrayValue);
    Handle<chartstest::RecordingDrawOrder> order { new chartstest::RecordingDrawOrder };
    registry->RegisterAPI(engine);
    registry->RegisterAPI(order);
    std::vector<double> prices;
    {
        chartstest::HostWindow host { 100, 100, 500, 320 };
        auto window = tradelinetest::MakeRebarKLineWindow(host);
        window->m_priceTickOf = [](const Veko::STKPTR&) { return PicksTick; };
        auto* lens = dynamic_cast<CMagnifier*>(window->m_magnifier);
        EXPECT_NE(lens, nullptr);
        const auto open = [&](int x, int y) { window->OnRButtonUp(0, POINT { x, y }); };
        if (lens) prices = PickRows(*lens, 200, [&] { order->Arm(); }, open, [&] { return LastShown(order->params_); });
    }
    registry->UnregisterAPI(order);
    registry->UnregisterAPI(engine);
    zrgraph::SetChartPartMakers(saved);
    return prices;
}

std::vector<double> TickPicks()
{
    tick_chart_world::ChartFixture fixture;
    fixture.quotes->items[tick_world::Au].PriceMovement = PicksTick;
    // Prices from 3490 to 3510, whole units.
    fixture.quotes->ticks.clear();
    for (int i = 0; i < 40; ++i)
        fixture.quotes->ticks.push_back(tick_chart_world::Tick(i, 9, 0, i, 349000 + (i % 21) * 100, 2.0 * (i + 1)));
    CTickGraph& graph = fixture.Make(400, 300, false, false, true);
    Handle<chartstest::RecordingDrawOrder> order { new chartstest::RecordingDrawOrder };
    fixture.world->stage.registry->RegisterAPI(order);
    std::vector<double> prices;
    auto* lens = dynamic_cast<CMagnifier*>(graph.Magnifier());
    EXPECT_NE(lens, nullptr);
    const RECT price = graph.PriceAreaRect();
    // The tick chart hands its right click to the lens only while a line is dragged.
    const auto open = [&](int x, int y) { lens->OnRButton(0, x, y); };
    if (lens)
        prices = PickRows(*lens, (price.left + price.right) / 2, [&] { order->Arm(); }, open, [&] { return LastShown(order->params_); });
    fixture.world->stage.registry->UnregisterAPI(order);
    return prices;
}

// The time-sharing chart of the trend input tests' world, with the library's lens.
struct TrendPart : private platform::headless::HeldClock, public trendtest::TrendWorld {
    TrendPart()
    {
        GetWndMsgAgent();
        for (auto* service : Services()) world.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service));
        advance->refPrices[rb] = 3500;
        quotes->Series(quotes->TrendKey(rb), Minutes(Today, 9, 0, 60, 3490, 1));
        frame->mainWnd = host.hwnd;
        chart = std::make_unique<trendinputtest::CountingTrendGraph>(&element);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->SetPos(0, 0, 600, 400);
        chart->ChangeStock(rb, Veko::Utility::VirDate());
        chart->Paint(element.dc, nullptr);
        platform::headless::PumpUntilIdle();
    }
    ~TrendPart()
    {
        chart->OnDestroyElement();
        chart.reset();
        ClipCursor(nullptr);
        for (auto* service : Services()) world.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service));
    }
    std::vector<Veko::Interface::ServiceInterfaceI*> Services() { return { subscriptions.get(), order.get(), instructions.get(), frame.get() }; }

    chartstest::HostWindow host { 100, 100, 640, 420 };
    ElementHost element { host.hwnd, host.record.dc };
    trendinputtest::InputOwner owner;
    Handle<chartstest::RecordingQuoteSubscribeSvc> subscriptions { new chartstest::RecordingQuoteSubscribeSvc };
    Handle<trendinputtest::InputDrawOrder> order { new trendinputtest::InputDrawOrder };
    Handle<trendinputtest::InputInstructions> instructions { new trendinputtest::InputInstructions };
    Handle<frametest::FakeUIFrame> frame { new frametest::FakeUIFrame };
    std::unique_ptr<trendinputtest::CountingTrendGraph> chart;
};

std::vector<double> TrendPicks()
{
    TrendPart part;
    auto* lens = dynamic_cast<CMagnifier*>(part.chart->m_mainGraph->m_magnifier);
    EXPECT_NE(lens, nullptr) << "the library's lens";
    if (!lens) return {};
    const auto open = [&](int x, int y) { part.chart->OnRButtonUp(0, POINT { x, y }); };
    return PickRows(*lens, 300, [&] { part.order->active = true; }, open, [&] { return LastShown(part.order->params); });
}

TEST(MagnifierPicks, TheKLineTickAndTimeSharingLensesGiveTheSamePriceForTheSameRow)
{
    std::vector<double> expected;
    for (const int row : PicksRows) expected.push_back(PicksCentre - row * PicksTick);
    EXPECT_EQ(KLinePicks(), expected) << "K-line";
    EXPECT_EQ(TickPicks(), expected) << "tick";
    EXPECT_EQ(TrendPicks(), expected) << "time-sharing";
}

}  // namespace magnifier_picks_test
