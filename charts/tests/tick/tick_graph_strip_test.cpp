#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "../tradelines/trade_line_doubles.h"
#include "charts/tick/TickGraph.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "platform/winuser.h"
#include "tick_chart_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tick_graph_strip_test {

using tick_chart_world::Tick;

constexpr int Width = 400;
constexpr int Height = 300;

// Two charts of the same series: the first paints as new ticks come, the twin draws its whole
// page each time; their hosts must show the same pixels.
class TickGraphStripTest : public testing::Test, public tick_chart_world::ChartFixture {
protected:
    // The twin has the trade lines' manager of the library; the chart too when asked.
    void MakeBoth(bool libraryLines = false)
    {
        // The pointer off both hosts: the cursor layer stays off the comparison.
        SetCursorPos(0, 0);
        twin.reset();
        chart.reset();
        Make(Width, Height, false, libraryLines);
        twinOwner.params = owner.params;
        twin = std::make_unique<CTickGraph>(&twinHost.record);
        twin->SetOwner(&twinOwner);
        twin->Initialize();
        twin->OnMsg(1035, nullptr, 0, 0);
        twin->SetPos(0, 0, Width, Height);
    }
    void PaintBoth()
    {
        chart->OnMsg(1026, nullptr, 0, 0);
        ASSERT_TRUE(chart->Paint(host.record.dc, nullptr));
        twin->OnMsg(1026, nullptr, 0, 0);
        twin->ForgetPainted();
        ASSERT_TRUE(twin->Paint(twinHost.record.dc, nullptr));
    }
    // The first pixel that differs, or empty.
    static std::string Differs(HDC a, HDC b)
    {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (GetPixel(a, x, y) != GetPixel(b, x, y)) {
                    std::ostringstream out;
                    out << "(" << x << ", " << y << ") " << std::hex << GetPixel(a, x, y) << " against "
                        << GetPixel(b, x, y);
                    return out.str();
                }
        return {};
    }
    // Ticks 20 seconds apart from 09:00 at prices and volumes that repeat (the axes stay), with
    // open interest that stays or climbs.
    void Series(int count, bool climbingInterest)
    {
        quotes->ticks.clear();
        double volume = 0;
        for (int i = 0; i < count; ++i) {
            volume += 1 + i % 5;
            const int seconds = i * 20;
            quotes->ticks.push_back(Tick(i + 1, 9 + seconds / 3600, seconds / 60 % 60, seconds % 60,
                                         345000 + (i % 7) * 100, volume, climbingInterest ? 1000 + 3 * i : 1000));
        }
        Opening(345000);
    }
    // Without the trend's average at the market's minute the opening average is the last price,
    // which moves every average point with each tick.
    void Opening(int price)
    {
        Veko::TrendPoint opening;
        opening.Average = price;
        quotes->trend = { opening };
        time->minuteIndex = 0;
    }

    chartstest::HostWindow twinHost { 600, 100, Width, Height };
    tick_chart_world::Owner twinOwner;
    std::unique_ptr<CTickGraph> twin;
};

TEST_F(TickGraphStripTest, NewTicksPaintTheSamePixelsAsAWholePaint)
{
    const struct {
        const char* name;
        int start;
        // Ticks after the new ones came; fewer when the series started again.
        int after;
        bool priceJump;
        bool climbingInterest;
        int kind;
        bool redGreen;
        bool average;
        bool quoteLine;
        bool strip;
    } cases[] = {
        { "one tick, the axes kept", 120, 121, false, false, 100, false, false, false, true },
        { "three ticks", 120, 123, false, false, 100, false, false, false, true },
        { "a tick above the price range", 120, 121, true, false, 100, false, false, false, true },
        { "a new price range and a new open-interest axis", 120, 121, true, true, 100, false, true, false, true },
        { "the series started again", 120, 40, false, false, 100, false, false, false, false },
        { "the view not yet full", 20, 21, false, false, 100, false, false, false, true },
        { "the open interest moves its axis", 120, 121, false, true, 100, false, false, false, true },
        { "the open interest moves its axis, second kind", 120, 122, false, true, 111, false, false, false, true },
        { "no open interest", 120, 121, false, false, 0, false, false, false, true },
        { "red-green bars", 120, 122, false, false, 100, true, false, false, true },
        { "the average line", 120, 121, false, false, 100, false, true, false, true },
        { "the average line with the view not full", 20, 22, false, false, 100, false, true, false, true },
        { "the quote line in the title", 120, 121, false, false, 100, false, false, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetTickChartSwitches() = TickChartSwitches {};
        quotes->Add(tick_world::Au, 100, 2, c.kind);
        owner.params[L"ItemInfoVisible"] = !c.quoteLine;
        Series(std::max(c.start, c.after), c.climbingInterest);
        auto all = quotes->ticks;
        all.resize(static_cast<std::size_t>(c.after));
        quotes->ticks.resize(static_cast<std::size_t>(c.start));
        MakeBoth();
        GetTickChartSwitches().redGreenVolume = c.redGreen;
        GetTickChartSwitches().averageLine = c.average;
        PaintBoth();
        ASSERT_EQ(Differs(host.record.dc, twinHost.record.dc), "") << "the first paint";

        quotes->ticks = all;
        if (c.priceJump) quotes->ticks.back().Now += 5000;
        const int strips = chart->StripPaints();
        PaintBoth();
        EXPECT_EQ(chart->StripPaints() - strips, c.strip ? 1 : 0);
        EXPECT_EQ(chart->TimeLabels(), twin->TimeLabels());
        EXPECT_EQ(chart->VolumeBarCount(), twin->VolumeBarCount());
        EXPECT_EQ(Differs(host.record.dc, twinHost.record.dc), "") << "the host";
        EXPECT_EQ(Differs(chart->PageDC(), twin->PageDC()), "") << "the page";
    }
}

// A day's ticks of the simulated market, one paint a tick: strip paints follow one another (the
// page left behind), whole ones come between when an axis moves.
TEST_F(TickGraphStripTest, ADaysTicksOneByOneLeaveTheHostAsWholePaintsDo)
{
    const auto day = tick_world::MarketTicks("au2702", tick_world::AuDay);
    ASSERT_GT(day.size(), 400u);
    quotes->ticks.assign(day.begin(), day.begin() + 300);
    advance->refs[1] = day.front().Now;
    Opening(day.front().Now);
    MakeBoth();
    PaintBoth();
    const int strips = chart->StripPaints();
    for (int round = 0; round < 80; ++round) {
        quotes->ticks.push_back(day[quotes->ticks.size()]);
        PaintBoth();
        ASSERT_EQ(Differs(host.record.dc, twinHost.record.dc), "") << "after tick " << quotes->ticks.size();
    }
    EXPECT_GT(chart->StripPaints() - strips, 40) << "most ticks keep the axes";

    // The crosshair over the host after strip paints, then moved: what it leaves must be the
    // picture, which the page takes from the host before the lines cover it.
    for (CTickGraph* graph : { chart.get(), twin.get() }) ASSERT_TRUE(graph->OnKey(39, false, false));
    ASSERT_TRUE(chart->CrossMode());
    // In the volume title's rows: no value label, which would take the page back by itself.
    const RECT plot = chart->Model().GetChartRect();
    const int y = chart->Model().volumeArea.top + 3;
    for (const POINT at : { POINT { plot.left + 30, y }, POINT { plot.right - 20, y + 1 } }) {
        chart->DrawCursor(at.x, at.y, nullptr, false);
        twin->DrawCursor(at.x, at.y, nullptr, false);
        EXPECT_EQ(Differs(host.record.dc, twinHost.record.dc), "") << "the crosshair at " << at.x << ", " << at.y;
    }
    EXPECT_EQ(Differs(chart->PageDC(), twin->PageDC()), "") << "the page, taken from the host";
}

// With the trade lines switched on, the last price's line moves with each tick and is drawn
// again with the parts of a strip paint; a line whose place the manager cannot tell beforehand
// (an order's) takes the whole paint.
TEST_F(TickGraphStripTest, TradeLinesSwitchedOnKeepTheStripPaintWhileOnlyTheLastPriceIsDrawn)
{
    auto engine = Veko::Utility::Handle<tradelinetest::EngineDouble>(new tradelinetest::EngineDouble);
    engine->account = tradelinetest::ParseRecord(LR"({"EAccountID": {"249": "8001"}})");
    engine->contractInfo = tradelinetest::ParseRecord(LR"({"54": "SHFE", "63": "au2702", "245": "0.02", "244": "1000"})");
    engine->positions = Json::Value(Json::arrayValue);
    world->stage.registry->RegisterAPI(engine);
    const struct {
        const char* name;
        // The quote's last price is the last tick's.
        bool lastPrice;
        // The setting of the last price's line: 0 across the chart, 1 a mark at the axis, 2 none.
        int lastPriceLine;
        const wchar_t* orders;
        int newTicks;
        bool strip;
    } cases[] = {
        { "no last price yet", false, 0, L"[]", 1, true },
        { "the last price's line across the chart", true, 0, L"[]", 1, true },
        { "the last price's line, three ticks", true, 0, L"[]", 3, true },
        { "the last price's mark at the axis", true, 1, L"[]", 1, true },
        { "the last price's line switched off", true, 2, L"[]", 1, true },
        { "a working order", true, 0, LR"([{"65": "O1", "129": "3452.00", "112": "0", "130": "1", "117": "0", "7": "1"}])", 1,
          false },
    };
    const QuoteSettings saved = GetUIPropertyMgr()->settings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetUIPropertyMgr()->settings.lastPriceLine = c.lastPriceLine;
        engine->orders = tradelinetest::ParseRecord(c.orders);
        Series(120 + c.newTicks, false);
        auto all = quotes->ticks;
        quotes->ticks.resize(120);
        quotes->now = c.lastPrice ? quotes->ticks.back().Now : 0;
        MakeBoth(true);
        ASSERT_NE(dynamic_cast<TradeLineMgr*>(chart->TradeLines()), nullptr);
        const TickLineSwitches& lines = GetTickLineSwitches();
        ASSERT_TRUE(lines.orderLines == 1 && lines.positionLines == 1) << "switched on by default";
        PaintBoth();
        ASSERT_EQ(Differs(host.record.dc, twinHost.record.dc), "") << "the first paint";

        quotes->ticks = all;
        // A new last price, a row away from the last one.
        if (c.lastPrice) quotes->now = quotes->ticks.back().Now;
        const int strips = chart->StripPaints();
        PaintBoth();
        EXPECT_EQ(chart->StripPaints() - strips, c.strip ? 1 : 0);
        EXPECT_EQ(Differs(host.record.dc, twinHost.record.dc), "") << "the host";
        EXPECT_EQ(Differs(chart->PageDC(), twin->PageDC()), "") << "the page";
    }
    GetUIPropertyMgr()->settings = saved;
    twin.reset();
    chart.reset();
    world->stage.registry->UnregisterAPI(engine);
}

// A strip paint leaves the parts of the host it did not change as they were; whatever makes the
// host lose its picture makes the next paint copy all of it.
TEST_F(TickGraphStripTest, OnlyAWholePaintCopiesAllOfThePage)
{
    Series(200, false);
    const auto all = quotes->ticks;
    quotes->ticks.resize(120);
    CTickGraph& graph = Make(Width, Height);
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    const RECT plot = graph.Model().GetChartRect();
    // Left of the plot, which a strip paint leaves.
    const POINT mark { plot.left - 3, plot.top + 3 };
    const COLORREF scribble = RGB(1, 254, 3);
    const struct {
        const char* name;
        std::function<void()> change;
        bool strip;
    } cases[] = {
        { "a new tick", [] {}, true },
        { "the window drawn again", [&] { graph.ForgetPainted(); }, false },
        { "a new size", [&] { graph.SetPos(0, 0, Width, Height); }, false },
        { "a theme change", [&] { graph.OnMsg(21000, nullptr, 0, 0); }, false },
        { "the settings read again", [&] { graph.OnMsg(10044, nullptr, 0, 0); }, false },
        { "the contract shown again", [&] { graph.OnMsg(1035, nullptr, 0, 0); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
        SetPixel(host.record.dc, mark.x, mark.y, scribble);
        c.change();
        quotes->ticks.push_back(all[quotes->ticks.size()]);
        const int strips = graph.StripPaints();
        graph.OnMsg(1026, nullptr, 0, 0);
        ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
        EXPECT_EQ(graph.StripPaints() - strips, c.strip ? 1 : 0);
        EXPECT_EQ(GetPixel(host.record.dc, mark.x, mark.y) == scribble, c.strip);
    }
}

}  // namespace tick_graph_strip_test
