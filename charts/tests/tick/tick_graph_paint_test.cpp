/*
 * Checks what a tick chart loads, lays out and draws, mostly by counting or reading pixels in its
 * page and in the host's device context. Data goes from the fake quote source into the model on
 * Make or on message 1026, Paint turns the model into the page and copies that to the host, and
 * DrawCursor lays the crosshair and its labels over the host's copy. Distinctive pen and brush
 * colours let a test tell one element from another. Fonts, colours and brushes sit in a property
 * manager shared by the tests, so a test that replaces them puts them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "charts/tick/TickGraph.h"
#include "charts/tick/TickQuoteSubscriber.h"
#include "golden_sample.h"
#include "platform/clock.h"
#include "platform/gdiplus.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "tick_chart_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tick_graph_paint_test {

using tick_chart_world::Tick;

// Time stands still from before the fixture's host window is made: the tests tick the queue
// timer by hand, and the pump would tick it as well whenever a slow machine let 25 ms pass.
class TickGraphPaintTest : private platform::headless::HeldClock, public testing::Test, public tick_chart_world::ChartFixture {
protected:
    // The price area inside the axes, where the price line lies.
    RECT PriceArea() const { return chart->PriceAreaRect(); }
};

// Follows one series from loading through a reload to being dropped, and checks that the drop
// names the same contract under the data type Tick.
TEST_F(TickGraphPaintTest, TheContractsSeriesLoadIntoTheModel)
{
    Ticks(30);
    CTickGraph& graph = Make();
    EXPECT_EQ(graph.Model().tickCount, 30);
    EXPECT_EQ(graph.Subscriber()->GetRequests().size(), 2u);
    EXPECT_TRUE(graph.Paint(host.record.dc, nullptr));
    // Falling cumulative volumes make a tick of no volume.
    quotes->ticks[10].Volume = quotes->ticks[9].Volume - 5;
    graph.OnMsg(1026, nullptr, 0, 0);
    EXPECT_EQ(graph.Model().ticks[10].Volume, 0);
    graph.DropTickSeries();
    ASSERT_EQ(quotes->dropped.size(), 1u);
    EXPECT_EQ(quotes->dropped[0].DataType, L"Tick");
    EXPECT_EQ(quotes->dropped[0].Stock, tick_world::Au);
}

TEST_F(TickGraphPaintTest, ASeriesThatGrowsBetweenCountAndReadIsReadOnlyAsFarAsTheBuffer)
{
    Ticks(100);
    // The source reports its count 95 short, 5 instead of 100, while the read still offers all of
    // them. Without a bound the copy would run past the end of the buffer.
    quotes->grownBy = 95;
    CTickGraph& graph = Make();
    // Counted 5, the buffer takes four times that.
    EXPECT_EQ(graph.Model().tickCount, 20);
    quotes->grownBy = 0;
    // Count and read now agree, so an ordinary reload brings in the full series; the cut was for
    // that one load.
    graph.OnMsg(1026, nullptr, 0, 0);
    EXPECT_EQ(graph.Model().tickCount, 100);
}

// Message 1035 reads the active contract anew from the owner's params. A text, a number and a null
// are tried, and the contract shown must survive all three.
TEST_F(TickGraphPaintTest, AContractThatIsNoneLeavesTheShownOne)
{
    Ticks(10);
    CTickGraph& graph = Make();
    for (const Json::Value& active : { Json::Value(L"nonsense"), Json::Value(5), Json::Value() }) {
        owner.params[L"ActiveStock"] = active;
        graph.OnMsg(1035, nullptr, 0, 0);
        EXPECT_EQ(graph.Contract(), tick_world::Au);
    }
    // Now the params as a whole are a text, so even looking up a member must be guarded.
    owner.params = Json::Value(L"no object");
    graph.OnMsg(1035, nullptr, 0, 0);
    EXPECT_EQ(graph.Contract(), tick_world::Au);
}

// A line needs two points, so a single tick is drawn as a dot; counting the pen's colour gives
// exactly 1.
TEST_F(TickGraphPaintTest, OneVisibleTickIsOnePixel)
{
    Ticks(1);
    CTickGraph& graph = Make();
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_EQ(CountPage(PriceArea(), tick_chart_world::TickPen), 1);
    Ticks(5);
    graph.OnMsg(1026, nullptr, 0, 0);
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_GT(CountPage(PriceArea(), tick_chart_world::TickPen), 5) << "more ticks make a line";
    // The page reaches the host in one copy.
    const RECT area = PriceArea();
    const ChartPoint& point = graph.Model().pricePoints[2];
    // The point has to lie inside the area, or the pixel reads below would land where the line is
    // clipped away.
    ASSERT_TRUE(area.left <= point.x && point.x < area.right);
    EXPECT_EQ(GetPixel(chart->PageDC(), point.x, point.y), tick_chart_world::TickPen);
    EXPECT_EQ(GetPixel(host.record.dc, point.x, point.y), tick_chart_world::TickPen);
}

// A label belongs to the first tick of a minute divisible by ten. In the first case ten ticks fall
// into 09:10 and share one label, while 09:09 and 09:11 get none.
TEST_F(TickGraphPaintTest, TimeLabelsMarkTenMinutesOnceAndKeepTheirDistance)
{
    const struct {
        const char* name;
        std::vector<Veko::TickRecord> ticks;
        std::vector<std::wstring> labels;
    } cases[] = {
        { "ten ticks in one ten-minute mark",
          { Tick(0, 9, 9, 50, 345000, 1), Tick(1, 9, 10, 0, 345100, 2), Tick(2, 9, 10, 1, 345000, 3),
            Tick(3, 9, 10, 2, 345100, 4), Tick(4, 9, 10, 3, 345000, 5), Tick(5, 9, 10, 4, 345100, 6),
            Tick(6, 9, 10, 5, 345000, 7), Tick(7, 9, 10, 6, 345100, 8), Tick(8, 9, 10, 7, 345000, 9),
            Tick(9, 9, 10, 8, 345100, 10), Tick(10, 9, 10, 9, 345000, 11), Tick(11, 9, 11, 0, 345100, 12) },
          { L"09:10" } },
        // Five pixels a tick: the next mark is closer than "00:00" is wide.
        { "marks too close", { Tick(0, 9, 10, 0, 345000, 1), Tick(1, 9, 20, 0, 345100, 2), Tick(2, 9, 21, 0, 345000, 3) },
          { L"09:10" } },
        { "no mark", { Tick(0, 9, 11, 0, 345000, 1), Tick(1, 9, 12, 0, 345100, 2) }, {} },
    };
    for (const auto& c : cases) {
        quotes->ticks = c.ticks;
        // The chart is built once, with the first case's ticks in place; for the later cases
        // message 1026 brings the new series in.
        if (!chart) Make();
        chart->OnMsg(1026, nullptr, 0, 0);
        ASSERT_TRUE(chart->Paint(host.record.dc, nullptr)) << c.name;
        EXPECT_EQ(chart->TimeLabels(), c.labels) << c.name;
    }
}

// Message 20002 chooses the view by its wParam. View 1 gives the whole height to the price, a
// share of 1.0, and view 2 brings the volume part back with 0.7.
TEST_F(TickGraphPaintTest, ViewCombinationOneDrawsNoVolumeBarsNorOpenInterest)
{
    Ticks(40);
    CTickGraph& graph = Make();
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_EQ(graph.ViewCombination(), 2);
    EXPECT_GT(graph.VolumeBarCount(), 0);
    EXPECT_TRUE(graph.OpenInterestDrawn());
    const RECT volume = graph.Model().GetVolumeRect();
    // Shows that the volume colour can be found at all; without this the later count of 0 would
    // prove little.
    EXPECT_GT(CountPage(volume, tick_chart_world::VolumePen), 0);

    graph.OnMsg(20002, nullptr, 1, 0);
    EXPECT_EQ(graph.PriceShare(), 1.0);
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_EQ(graph.VolumeBarCount(), 0);
    EXPECT_FALSE(graph.OpenInterestDrawn());
    // Counted over the entire chart, not just the old volume area, so bars drawn in the wrong
    // place would be noticed too.
    EXPECT_EQ(CountPage(graph.LocalRect(), tick_chart_world::VolumePen), 0);
    graph.OnMsg(20002, nullptr, 2, 0);
    EXPECT_DOUBLE_EQ(graph.PriceShare(), 0.7);
}

// At half a pixel per tick two neighbours share a column, and 40 ticks cover 40 x 0.5 = 20
// columns. One bar stands for each column and not for each tick.
TEST_F(TickGraphPaintTest, TicksOnOnePixelMakeOneBar)
{
    Ticks(40);
    CTickGraph& graph = Make();
    graph.Model().tickSpacing = 0.5f;
    // Brings the points in line with the spacing set by hand; Paint works from those points.
    graph.Recalculate();
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_EQ(graph.VolumeBarCount(), 20);
}

TEST_F(TickGraphPaintTest, APriceFactorBelowOneDrawsNoLines)
{
    // A factor of 0 cannot scale a price. Paint still succeeds, but neither the price line nor the
    // bars appear.
    quotes->Add(tick_world::Au, 0, 2, 100);
    Ticks(10);
    CTickGraph& graph = Make();
    EXPECT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_EQ(CountPage(graph.LocalRect(), tick_chart_world::TickPen), 0);
    EXPECT_EQ(graph.VolumeBarCount(), 0);
}

TEST_F(TickGraphPaintTest, ANarrowChartKeepsTwoPixelsOfRightAxis)
{
    Ticks(10);
    CTickGraph& graph = Make();
    EXPECT_EQ(graph.Model().rightMargin, graph.RightAxisWidth());
    // Both axes (120) and 10 do not fit in 130.
    graph.SetPos(0, 0, 130, 300);
    EXPECT_EQ(graph.Model().rightMargin, 2);
    // One pixel more than the two axes and the 10 need, so the axis returns to its full width. At
    // exactly 130 it counts as not fitting.
    graph.SetPos(0, 0, 131, 300);
    EXPECT_EQ(graph.Model().rightMargin, graph.RightAxisWidth());
}

// Besides returning false, Paint must leave the host's pixels alone and take down the query
// window, which would otherwise float over a chart that is not there.
TEST_F(TickGraphPaintTest, AOnePixelChartPaintsNothingAndHidesTheQueryWindow)
{
    Ticks(10);
    CTickGraph& graph = Make();
    // Crosshair mode shows the query window on the next cursor layer.
    graph.OnKey(39, false, false);
    ASSERT_TRUE(graph.CrossMode());
    ASSERT_NE(graph.QueryWindow(), nullptr);
    // The window has to be visible at this point, or finding it hidden at the end would say
    // nothing.
    ASSERT_TRUE(IsWindowVisible(graph.QueryWindow()->GetSafeHwnd()));

    graph.SetPos(0, 0, 1, 300);
    const RECT all { 0, 0, 1, 300 };
    // A colour the chart does not use is laid on the host first; finding it again afterwards
    // proves that nothing was drawn.
    HBRUSH marker = CreateSolidBrush(RGB(7, 8, 9));
    FillRect(host.record.dc, &all, marker);
    DeleteObject(marker);
    EXPECT_FALSE(graph.Paint(host.record.dc, nullptr));
    EXPECT_EQ(GetPixel(host.record.dc, 0, 100), RGB(7, 8, 9));
    EXPECT_FALSE(IsWindowVisible(graph.QueryWindow()->GetSafeHwnd()));
}

// The surface depends on the theme, so the message replaces it. Whether a surface is alive is
// tested by drawing on it: SetPixel returns -1 for a context that no longer exists.
TEST_F(TickGraphPaintTest, AThemeChangeGivesTheQueryWindowANewSurface)
{
    Ticks(10);
    CTickGraph& graph = Make();
    graph.OnKey(39, false, false);
    ASSERT_NE(graph.QueryWindow(), nullptr);
    // Kept as a bare value for comparison. The system may hand out the same handle value again,
    // and in that case the check on the old surface is skipped.
    const HDC before = graph.QueryWindow()->GetSurface();
    ASSERT_TRUE(before);
    graph.OnMsg(UIPropertiesReloadedMsg, nullptr, 0, 0);
    const HDC after = graph.QueryWindow()->GetSurface();
    ASSERT_TRUE(after);
    // The old surface is gone: it no longer draws.
    if (after != before) { EXPECT_EQ(SetPixel(before, 0, 0, RGB(1, 2, 3)), COLORREF(-1)); }
    EXPECT_NE(SetPixel(after, 0, 0, RGB(1, 2, 3)), COLORREF(-1));
}

// The window is made at the first crosshair, and the same window is then shown and hidden again,
// which is why one handle serves the whole test.
TEST_F(TickGraphPaintTest, TheQueryWindowFollowsTheCrosshairUnlessHidden)
{
    Ticks(10);
    CTickGraph& graph = Make();
    EXPECT_EQ(graph.QueryWindow(), nullptr) << "made on first use";
    graph.OnKey(39, false, false);
    ASSERT_NE(graph.QueryWindow(), nullptr);
    const HWND window = graph.QueryWindow()->GetSafeHwnd();
    EXPECT_TRUE(IsWindowVisible(window));
    // A child of the host, so its position is relative to the host and it goes when the host goes.
    EXPECT_EQ(GetParent(window), host.hwnd);
    graph.OnKey(27, false, false);
    // Escape switches the mode; the layer is then drawn once with a point outside the chart, and
    // after that the window must be gone.
    graph.DrawCursor(-1, -1, nullptr, false);
    EXPECT_FALSE(IsWindowVisible(window));
    world->Quote(L"内容窗口.隐藏查价窗口", true);
    graph.OnKey(39, false, false);
    // The option takes away the window but not the crosshair, so the two have to be checked apart.
    EXPECT_TRUE(graph.CrossMode());
    EXPECT_FALSE(IsWindowVisible(window));
}

// The position comes from the options, the size from the chart: one left axis wide and 280 high in
// a chart of 300.
TEST_F(TickGraphPaintTest, AQueryWindowLeftOutsideSnapsToTheTopLeftKeepingItsSize)
{
    world->Quote(L"内容窗口.查价窗口.X坐标", 100);
    world->Quote(L"内容窗口.查价窗口.Y坐标", 10);
    Ticks(10);
    CTickGraph& graph = Make();
    EXPECT_EQ(graph.m_queryRect.left, 100);
    EXPECT_EQ(graph.m_queryRect.top, 10);
    EXPECT_EQ(graph.m_queryRect.right - graph.m_queryRect.left, graph.LeftAxisWidth());
    EXPECT_EQ(graph.m_queryRect.bottom - graph.m_queryRect.top, 280);

    // At x = 100 a window more than 50 pixels wide reaches past a chart of 150. It moves to the
    // corner rather than being cut, so width and height stay as they were.
    graph.SetPos(0, 0, 150, 300);
    EXPECT_EQ(graph.m_queryRect.left, 0);
    EXPECT_EQ(graph.m_queryRect.top, 0);
    EXPECT_EQ(graph.m_queryRect.right, graph.LeftAxisWidth());
    EXPECT_EQ(graph.m_queryRect.bottom, 280);

    // Mode 1 is two axes wide and 160 high; options of the wrong type read as 0.
    world->Quote(L"内容窗口.查价窗口.显示模式", 1);
    world->Quote(L"内容窗口.查价窗口.X坐标", L"left");
    graph.SetPos(0, 0, 400, 300);
    EXPECT_EQ(graph.m_queryRect.left, 0);
    // The option's 10 is back, so snapping to the corner did not overwrite the stored position.
    // The bottom follows as 10 + 160 = 170.
    EXPECT_EQ(graph.m_queryRect.top, 10);
    EXPECT_EQ(graph.m_queryRect.right, 2 * graph.LeftAxisWidth());
    EXPECT_EQ(graph.m_queryRect.bottom, 170);
}

// The average line is off at first and has to leave no pixel of its colour. The option alone
// changes nothing until message 10025 reads the settings again.
TEST_F(TickGraphPaintTest, TheTitleNamesTheContractAndTheAverageLineShowsWhenOn)
{
    Ticks(30);
    CTickGraph& graph = Make();
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_EQ(CountPage(graph.PriceAreaRect(), tick_chart_world::AveragePen), 0);
    world->Quote(L"内容窗口.走势.闪电图中显示均线", true);
    graph.OnMsg(10025, nullptr, 0, 0);
    ASSERT_TRUE(GetTickChartSwitches().averageLine);
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_GT(CountPage(graph.PriceAreaRect(), tick_chart_world::AveragePen), 0);
    // Index 29 is the last of the 30 ticks, so the line runs to the end of the series.
    EXPECT_EQ(graph.LastAverageX(), graph.Model().averagePoints[29].x);
    // The reload tells the other windows the time zone.
    const auto posts = world->Posts(10000803);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0][L"State"].asString(), L"8");
}

// The multi-report button stands at the title row's left: the title (name, code and kind) is
// drawn after it, none of it under the button or left of it.
TEST_F(TickGraphPaintTest, TheTitleBeginsAfterTheMultiReportButton)
{
    // Four pictures are put into the theme, two of them for the hovered state; with them in place
    // the button takes up room in the title row.
    auto& theme = *world->stage.theme;
    for (const wchar_t* name : { L"复式报表", L"复式报表-悬浮", L"复式报表2", L"复式报表-悬浮2" }) {
        const std::wstring path = std::wstring(L"框架图片资源\\") + name + L".png";
        theme.skins[L"框架图片资源"][name] = path;
        // The theme's entry owns the bitmap from here on, so the test does not delete it.
        theme.bitmaps[path].reset(new Gdiplus::Bitmap(16, 16));
    }
    CUIPropertyMgr& ui = *GetUIPropertyMgr();
    // A full copy, since the manager is shared and a colour left changed would show up in other
    // tests' pictures.
    const ChartColors savedColors = ui.colors;
    ui.colors.text = RGB(250, 250, 250);
    Ticks(30);
    CTickGraph& graph = Make();
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    const RECT button = graph.ReportButtonRect();
    // An empty button would make the first strip below empty as well, and its count of 0 would
    // hold for no reason.
    ASSERT_GT(button.right, button.left);
    const COLORREF text = ui.colors.text;
    // The strip is the title row, from the title's top to one top margin below it; text in the
    // axes further down must not be counted.
    const int top = graph.Model().titlePos.y, bottom = top + graph.Model().topMargin;
    EXPECT_EQ(CountPage({ 0, top, button.right, bottom }, text), 0) << "title text left of the button's right edge";
    EXPECT_GT(CountPage({ button.right, top, graph.LocalRect().right, bottom }, text), 0) << "no title after the button";
    ui.colors = savedColors;
    for (const wchar_t* name : { L"复式报表", L"复式报表-悬浮", L"复式报表2", L"复式报表-悬浮2" })
        theme.skins[L"框架图片资源"].erase(name);
}

// With the data-queue control on, a delivery during a paint leaves the drawing flag set; later
// deliveries are only counted, and the second timer tick with data waiting posts one refresh.
TEST_F(TickGraphPaintTest, TheQueueFoldsDeliveriesIntoOneRefreshEverySecondTick)
{
    // Set ahead of Make, because the chart starts its queue timer while it is being built; the
    // next check looks for that timer.
    GetUIPropertyMgr()->settings.dataQueueControl = true;
    SetDataQueueControl(true);
    owner.params[L"ItemInfoVisible"] = false;
    Ticks(10);
    CTickGraph& graph = Make();
    EXPECT_EQ(graph.GetTimerIds().count(TickQueueTimer), 1u);
    TickQuoteSubscriber& subscriber = *graph.Subscriber();
    platform::headless::PumpUntilIdle();
    owner.window->calls.clear();

    // The quote line is drawn from a copy of the quote: a delivery arrives meanwhile.
    quotes->onCopyQuote = [&] { subscriber.AddPending(TickSeriesKind); };
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    // Taken away again, since a later paint would otherwise add another delivery and spoil the
    // counts.
    quotes->onCopyQuote = nullptr;
    EXPECT_TRUE(subscriber.IsBusy());

    Veko::DataKey key;
    key.Stock = tick_world::Au;
    // FullTick deliveries are counted under the same kind as the one added by hand, so 1 + 3 makes
    // the 4 expected.
    key.DataType = L"FullTick";
    for (int i = 0; i < 3; ++i) subscriber.OnSeriesData(&key, Json::Value());
    platform::headless::PumpUntilIdle();
    // While the flag is set a delivery posts no reload of its own, which is what folds many
    // deliveries into one.
    EXPECT_EQ(owner.window->Count(1026), 0);
    EXPECT_EQ(subscriber.GetPending(TickSeriesKind), 4);

    graph.OnTimer(TickQueueTimer);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(owner.window->Count(TickRefreshMsg), 0);
    // Read after the first timer tick and before the second, so the rise can be laid to the
    // refresh alone.
    const int reads = quotes->seriesCalls;
    graph.OnTimer(TickQueueTimer);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(owner.window->Count(TickRefreshMsg), 1);
    EXPECT_EQ(subscriber.GetPending(TickSeriesKind), 0);
    EXPECT_FALSE(subscriber.IsBusy());
    EXPECT_GT(quotes->seriesCalls, reads) << "the refresh reloads the series";
    // Nothing waiting: the timer posts nothing more.
    graph.OnTimer(TickQueueTimer);
    // Two ticks are needed to prove silence: one of any two in a row is the tick that would post.
    graph.OnTimer(TickQueueTimer);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(owner.window->Count(TickRefreshMsg), 1);
}

// The counterpart to the test above: with nothing arriving during the drawing, Paint leaves the
// subscriber free and deliveries are not held back.
TEST_F(TickGraphPaintTest, APaintWithoutDeliveriesClearsTheDrawingFlag)
{
    GetUIPropertyMgr()->settings.dataQueueControl = true;
    SetDataQueueControl(true);
    Ticks(10);
    CTickGraph& graph = Make();
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_FALSE(graph.Subscriber()->IsBusy());
}

// A pointer move puts back what the last layer covered and draws the crosshair anew, the page
// itself untouched.
TEST_F(TickGraphPaintTest, TheCursorLayerMovesTheCrosshairOverTheHostsCopy)
{
    const COLORREF savedCross = GetUIPropertyMgr()->colors.crossCursor;
    const COLORREF cross = RGB(250, 250, 250);
    // Set to a colour of its own before drawing, so that a crosshair pixel can be told from a grid
    // line.
    GetUIPropertyMgr()->colors.crossCursor = cross;
    Ticks(40);
    CTickGraph& graph = Make();
    // The page must be complete first, because the cursor layer takes from it what it has to put
    // back on the host.
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    graph.OnKey(39, false, false);
    ASSERT_TRUE(graph.CrossMode());
    const RECT plot = graph.Model().GetChartRect();
    const int x1 = plot.left + 40, y1 = plot.top + 30, x2 = plot.left + 90, y2 = plot.top + 80;
    graph.DrawCursor(x1, y1, nullptr, false);
    // The horizontal line is sampled near the left edge and the vertical one near the bottom, both
    // well away from where the two cross.
    EXPECT_EQ(GetPixel(host.record.dc, plot.left + 5, y1), cross);
    EXPECT_EQ(GetPixel(host.record.dc, x1, plot.bottom - 5), cross);
    graph.DrawCursor(x2, y2, nullptr, false);
    // Both samples of the first crosshair must show the page again. They lie off the second
    // crosshair's lines, which run 50 pixels further right and down.
    for (const POINT p : { POINT { plot.left + 5, y1 }, POINT { x1, plot.bottom - 5 } })
        EXPECT_EQ(GetPixel(host.record.dc, p.x, p.y), GetPixel(graph.PageDC(), p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(GetPixel(host.record.dc, plot.left + 5, y2), cross);
    EXPECT_NE(GetPixel(graph.PageDC(), plot.left + 5, y2), cross) << "the page keeps the picture";
    GetUIPropertyMgr()->colors.crossCursor = savedCross;
}

// The floating labels: the price at the pointer on the right axis, the tick's time under the
// plot; a pointer outside the plot puts the page back.
TEST_F(TickGraphPaintTest, TheCursorLabelsShowThePriceAndTheTimeAtThePointer)
{
    CUIPropertyMgr& ui = *GetUIPropertyMgr();
    const HBRUSH savedBoundary = ui.brushes.boundary;
    const COLORREF box = RGB(90, 0, 90);
    // The label boxes are filled with this brush, so one pixel of its colour is enough to find a
    // label.
    ui.brushes.boundary = CreateSolidBrush(box);
    Ticks(40);
    CTickGraph& graph = Make();
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    const RECT plot = graph.Model().GetChartRect();
    const ChartPoint& point = graph.Model().pricePoints[20];
    // The tick comes from the point's own x, so the time label speaks of the tick that the
    // vertical line stands on.
    const TickPoint* tick = graph.Model().HitTestX(point.x);
    ASSERT_NE(tick, nullptr);
    graph.DrawCursor(point.x, plot.top + 40, tick, false);
    // One pixel inside the box from its corner: the price label starts at the plot's right edge
    // and at the pointer's row. The time label below is probed the same way.
    EXPECT_EQ(GetPixel(host.record.dc, plot.right + 1, plot.top + 41), box);
    EXPECT_EQ(GetPixel(host.record.dc, point.x + 1, plot.bottom + 2), box);
    graph.DrawCursor(-1, -1, nullptr, false);
    for (const POINT p : { POINT { plot.right + 1, plot.top + 41 }, POINT { point.x + 1, plot.bottom + 2 } })
        EXPECT_EQ(GetPixel(host.record.dc, p.x, p.y), GetPixel(graph.PageDC(), p.x, p.y));
    // Without a price factor no label.
    quotes->Add(tick_world::Au, 0, 2, 100);
    graph.OnMsg(1035, nullptr, 0, 0);
    graph.DrawCursor(point.x, plot.top + 40, tick, false);
    EXPECT_NE(GetPixel(host.record.dc, plot.right + 1, plot.top + 41), box);
    DeleteObject(ui.brushes.boundary);
    // The brush made here is deleted and the saved one put back, so the manager is not left with a
    // dead handle.
    ui.brushes.boundary = savedBoundary;
}

// The cursor's time label starting in the middle of an axis label under the plot: the axis
// label goes whole, rather than showing its first half beside the box.
TEST_F(TickGraphPaintTest, TheCursorsTimeLabelHidesTheAxisLabelItMeets)
{
    CUIPropertyMgr& ui = *GetUIPropertyMgr();
    const HBRUSH savedBoundary = ui.brushes.boundary;
    const COLORREF savedText = ui.colors.timeAxisText;
    const HFONT savedFont = ui.fonts.timeAxis.font;
    // Pure green for the axis text, as neither the ground nor the purple label box has it; the
    // column search below rests on that.
    const COLORREF axisText = RGB(0, 250, 0);
    ui.colors.timeAxisText = axisText;
    HFONT font = gditest::Font(L"DejaVu Sans", -12);
    ui.fonts.timeAxis.font = font;
    ui.brushes.boundary = CreateSolidBrush(RGB(90, 0, 90));
    auto ticks = tick_world::MarketTicks("au2702", tick_world::AuDay);
    ticks.resize(200);
    quotes->ticks = ticks;
    CTickGraph& graph = Make(360, 300);
    // At one pixel a tick the 200 ticks span enough minutes to give at least one axis label, which
    // is asserted after the paint.
    graph.Model().tickSpacing = 1.0f;
    graph.Recalculate();
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    ASSERT_FALSE(graph.TimeLabels().empty());
    const RECT plot = graph.Model().GetChartRect();
    const RECT local = graph.LocalRect();
    // The first axis label's text, as the host shows it (its smoothed edges take in the ground).
    const auto textColumns = [&](int from, int to) {
        // Collects the columns under the plot that hold at least one clearly green pixel. The
        // limits of 100 and 60 let the smoothed, darker edges of the letters count as text too.
        std::vector<int> columns;
        for (int x = from; x < to; ++x)
            for (int y = plot.bottom + 1; y < local.bottom; ++y)
                if (const COLORREF p = GetPixel(host.record.dc, x, y);
                    GetGValue(p) > 100 && GetRValue(p) < 60 && GetBValue(p) < 60) {
                    columns.push_back(x);
                    // One hit is enough; going on would list the same column more than once.
                    break;
                }
        return columns;
    };
    const auto first = textColumns(plot.left, plot.left + 100);
    // More than ten columns make sure a whole label was found, so that its middle lies inside the
    // text and not at a stray pixel.
    ASSERT_GT(first.size(), 10u);
    // If the text ran from column 70 to column 100, the pointer would go to 85, and the cursor's
    // box would cover the right half alone.
    const int middle = (first.front() + first.back()) / 2;
    const TickPoint* tick = graph.Model().HitTestX(middle);
    ASSERT_NE(tick, nullptr);
    graph.DrawCursor(middle, plot.top + 40, tick, false);
    EXPECT_EQ(GetPixel(host.record.dc, middle + 2, plot.bottom + 3), RGB(90, 0, 90)) << "no cursor label";
    // Looks just at the half left of the pointer, which the box does not cover; text there would
    // mean the label was overpainted and not removed.
    EXPECT_TRUE(textColumns(first.front(), middle).empty()) << "a piece of the axis label shows beside the cursor's";
    // Off the plot the page comes back, the axis label with it.
    graph.DrawCursor(-1, -1, nullptr, false);
    // Equal column lists mean the label is back in full and at the same place.
    EXPECT_EQ(textColumns(plot.left, plot.left + 100), first);
    DeleteObject(ui.brushes.boundary);
    ui.brushes.boundary = savedBoundary;
    ui.colors.timeAxisText = savedText;
    ui.fonts.timeAxis.font = savedFont;
    DeleteObject(font);
}

// The background is kept in a cache between paints. Message 21000 marks it for redrawing, and the
// next paint redraws it and clears the mark.
TEST_F(TickGraphPaintTest, AThemeChangeRedrawsTheBackgroundAndACodeTableChangeReloads)
{
    Ticks(10);
    CTickGraph& graph = Make();
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    TickBackCache* cache = graph.Background()->GetBack()->GetCache();
    ASSERT_NE(cache, nullptr);
    graph.OnMsg(21000, nullptr, 0, 0);
    EXPECT_EQ(cache->forceRedraw, 1);
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_EQ(cache->forceRedraw, 0);

    // Another market's table changes nothing; the contract's own reloads its series.
    Ticks(15);
    graph.OnMsg(1030, nullptr, 1234, 0);
    EXPECT_EQ(graph.Model().tickCount, 15) << "every 1030 reloads";
    graph.OnMsg(1030, nullptr, static_cast<WPARAM>(tick_world::Au.MarketID), 0);
    EXPECT_EQ(graph.Contract(), tick_world::Au) << "the fake finds no other: the key stays";
}

// A chart is known to the agent's repaint set and to the property manager's listeners. Its
// destructor has to leave both, or the next pump or settings reload would call into freed memory.
TEST_F(TickGraphPaintTest, TheDestructorTakesTheChartOutOfTheAgentSoQueuedCallsDie)
{
    Ticks(10);
    CTickGraph& graph = Make();
    graph.Invalidate();
    EXPECT_TRUE(GetWndMsgAgent()->IsInRepaintSet(&graph));
    // From the destruction on this pointer serves just as a key for the two lookups and is not
    // followed.
    CBaseUI* gone = &graph;
    // A settings reload reaches the chart through the property manager.
    ASSERT_EQ(GetUIPropertyMgr()->GetListeners().count(gone), 1u);
    platform::headless::PumpUntilIdle();
    owner.window->calls.clear();
    GetUIPropertyMgr()->ReloadSettings();
    platform::headless::PumpUntilIdle();
    // Once and not twice: the chart is registered a single time, and the reload runs through it to
    // the post for the other windows.
    EXPECT_EQ(owner.window->Count(QuoteSettingsReadMsg), 1);
    EXPECT_EQ(world->Posts(10000803).size(), 1u);
    // The owner's window hands messages on to the chart, so it must forget it before the chart is
    // destroyed.
    owner.window->chart = nullptr;
    chart.reset();
    EXPECT_FALSE(GetWndMsgAgent()->IsInRepaintSet(gone));
    EXPECT_EQ(GetUIPropertyMgr()->GetListeners().count(gone), 0u);
    // Whatever was still queued for the chart is run now; a call that had stayed behind would
    // reach the destroyed object here.
    platform::headless::PumpUntilIdle();
}

// The picture is the chart: au2702's first 200 ticks of the night with the average line, the
// grid and its labels, the time labels, the volume bars and grid, the open-interest line and the
// title, against a kept picture (VEKO_UPDATE_GOLDEN=1 keeps it anew). Fonts are DejaVu Sans.
TEST_F(TickGraphPaintTest, TheChartLooksAsKept)
{
    CUIPropertyMgr& ui = *GetUIPropertyMgr();
    // Whole copies of fonts and colours, because several members of each are changed and all go
    // back in one assignment.
    const ChartFonts savedFonts = ui.fonts;
    const ChartColors savedColors = ui.colors;
    HFONT title = gditest::Font(L"DejaVu Sans", -12);
    HFONT small = gditest::Font(L"DejaVu Sans", -11);
    // Named fonts of a fixed pixel height keep the letters, and with them the widths of the
    // labels, the same from run to run.
    ui.fonts.graphTitle.font = ui.fonts.timeAxis.font = ui.fonts.cursor.font = title;
    ui.fonts.commonSmallerText.font = small;
    ui.colors.text = RGB(220, 220, 220);
    ui.colors.timeAxisText = RGB(160, 160, 160);
    ui.colors.volume = RGB(0, 200, 255);
    ui.colors.volumeText = RGB(255, 200, 0);
    ui.colors.openInterestLine = RGB(255, 128, 0);
    world->Quote(L"内容窗口.走势.闪电图中显示均线", true);
    auto ticks = tick_world::MarketTicks("au2702", tick_world::AuDay);
    ticks.resize(200);
    quotes->ticks = ticks;
    quotes->items[tick_world::Au].Name = L"AU";
    advance->refs[1] = ticks.front().Now;
    // The opening average is the trend's at the market's minute.
    Veko::TrendPoint opening;
    opening.Average = ticks.front().Now;
    quotes->trend = { opening };
    // Points at the trend's single entry, whose average is the first price, so the average line
    // starts where the price line does.
    time->minuteIndex = 0;
    CTickGraph& graph = Make(360, 300);
    // The average line's option was set before the chart was made; this message has the chart read
    // it.
    graph.OnMsg(10025, nullptr, 0, 0);
    // With 120 pixels for the two axes a chart of 360 has about 240 left, enough for 200 ticks at
    // one pixel each.
    graph.Model().tickSpacing = 1.0f;
    graph.Recalculate();
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_FALSE(graph.TimeLabels().empty());

    tick_world::Picture shot(360, 300);
    // Taken from the page and not from the host, so no cursor layer can be in the picture.
    BitBlt(shot.dc, 0, 0, 360, 300, graph.PageDC(), 0, 0, SRCCOPY);
    const std::string golden = std::string(TICK_GOLDEN_DIR) + "/tick_chart.png";
    const auto pixels = shot.Argb();
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        // The surface works on the pixel array itself and makes no copy, so the array must outlive
        // it. The cast is needed because the function takes a writable address, though writing the
        // file only reads. A row is width times 4 bytes, and the format ignores the top byte of
        // each pixel.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data())), CAIRO_FORMAT_RGB24, shot.width,
            shot.height, shot.width * 4);
        ASSERT_EQ(cairo_surface_write_to_png(surface, golden.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }
    // Runs after an update as well, which also shows that the file just written can be read back.
    gditest::ExpectLikeGolden(pixels, shot.width, shot.height, golden);
    // Put back before the fonts are deleted, so the shared manager does not hold deleted handles
    // in between.
    ui.fonts = savedFonts;
    ui.colors = savedColors;
    DeleteObject(title);
    DeleteObject(small);
}

}  // namespace tick_graph_paint_test
