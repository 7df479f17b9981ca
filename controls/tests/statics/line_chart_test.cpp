// The line chart: scales, X layout, hover, drag, the tracking cross and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "controls/EChart.h"
#include "platform/headless.h"
#include "window_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace line_chart_test {

namespace {

namespace hl = platform::headless;

// Works for both chart classes, so one set of lifted members serves the tests that compare them.
// Layout calls the size handler directly, which gives the scale tests a plot area without any
// window.
template <class Base>
class Probe : public Base {
public:
    using Base::_CalcY;
    using Base::m_axes;
    using Base::m_bitmap;
    using Base::m_crossOn;
    using Base::m_crossPos;
    using Base::m_groups;
    using Base::m_memDC;
    using Base::m_plot;
    using Base::m_xPos;
    using Base::OnSize;
    using Base::XKey;

    // The layout of a window of this size, without one.
    void Layout(int width, int height) { OnSize(0, width, height); }
    // at() throws for an unknown axis, so a missing axis fails the test instead of being created
    // empty.
    const typename Base::YAxis& Axis(int id) { return m_axes.at(id); }
};
using Chart = Probe<EChart2>;
using OldChart = Probe<EChart>;

// Gives the values successive x positions one apart: Points({ 10, 20 }) is (1, 10) and (2, 20).
std::vector<Input_ChartData> Points(std::initializer_list<double> ys, float x0 = 1.0f)
{
    std::vector<Input_ChartData> out;
    float x = x0;
    for (double y : ys) {
        out.push_back(Input_ChartData { x, y });
        x += 1.0f;
    }
    return out;
}

// The pattern with every bit set is a NaN as a float, and a NaN is unequal even to itself. The
// bits are therefore copied out and compared as an integer.
bool Unset(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return bits == 0xFFFFFFFFu;
}

// Plot 300 px high: 30 above, 40 below.
constexpr int kHeight = 370;

TEST(LineChartScale, TicksStepsAndRanges)
{
    // Marks a row whose top is not checked. It must be tested with isnan, since a comparison with
    // NaN is always false.
    const float any = std::numeric_limits<float>::quiet_NaN();
    // Ticks start at the minimum and go on until one reaches the maximum. For 0 to 95 the step is
    // 20, and 80 is too low, so the top is 100; for 0.37 the step of 0.06 passes 0.36 and ends at
    // 0.42. A positive minimum becomes 0, a negative one stays, and data of zeros alone gets the
    // range -1 to 1.
    const struct {
        std::vector<double> ys;
        float dataMax, dataMin;
        std::vector<float> ticks;  // empty: not checked
        int decimals;
        float top;
    } cases[] = {
        { { 0, 50, 95 }, 95, 0, { 0, 20, 40, 60, 80, 100 }, 2, 100 },
        { { 0.1, 0.37 }, 0.37f, 0, { 0, 0.06f, 0.12f, 0.18f, 0.24f, 0.30f, 0.36f, 0.42f }, 3, 0.42f },
        { { 12000, 950000 }, 950000, 0, { 0, 200000, 400000, 600000, 800000, 1000000 }, 0, 1000000 },
        { { 0, 0, 0 }, 1, -1, {}, 2, any },
        { { -5, -1 }, -1, -5, {}, 2, any },
    };
    for (const auto& c : cases) {
        Chart chart;
        chart.Layout(400, kHeight);
        std::vector<Input_ChartData> points;
        // The current size supplies x, so the points lie at 1, 2, 3 and none of them shares a key
        // with another.
        for (double y : c.ys) points.push_back(Input_ChartData { 1.0f + static_cast<float>(points.size()), y });
        chart.AddLine(points.data(), static_cast<int>(points.size()), L"s", RGB(1, 2, 3), 1, 0);
        chart.Updata();
        const auto& axis = chart.Axis(0);
        SCOPED_TRACE(c.ys.back());
        EXPECT_FLOAT_EQ(axis.dataMax, c.dataMax);
        EXPECT_FLOAT_EQ(axis.dataMin, c.dataMin);
        // The bottom is the minimum itself and is not rounded; only the top moves, up to the last
        // tick.
        EXPECT_FLOAT_EQ(axis.bottom, c.dataMin);
        EXPECT_EQ(axis.decimals, c.decimals);
        ASSERT_FALSE(axis.ticks.empty());
        EXPECT_FLOAT_EQ(axis.ticks.front(), c.dataMin);
        EXPECT_GE(axis.top, c.dataMax);
        EXPECT_FLOAT_EQ(axis.top, axis.ticks.back());
        if (!std::isnan(c.top)) {
            EXPECT_NEAR(axis.top, c.top, 1e-4);
        }
        if (c.ticks.empty()) continue;
        // Fatal, because the loop below indexes both lists by the expected size.
        ASSERT_EQ(axis.ticks.size(), c.ticks.size());
        for (std::size_t i = 0; i < c.ticks.size(); ++i) EXPECT_NEAR(axis.ticks[i], c.ticks[i], 1e-4) << i;
    }
}

// Near 40000000 neighbouring floats are 4 apart, so adding a smaller step leaves the value as it
// was, and a loop that only waits for the top would never finish. The tick count must therefore
// have a limit of its own.
TEST(LineChartScale, TinyStepsOnLargeValuesStillEnd)
{
    Chart chart;
    chart.Layout(400, kHeight);
    chart.AddLine(Points({ 40000000.0, 40000000.5 }).data(), 2, L"s", 0, 1, 0);
    chart.Updata();
    chart.ChangeMinValue(0.000001);  // a range far below the float resolution at this size
    EXPECT_LE(chart.Axis(0).ticks.size(), 1001u);
}

TEST(LineChartScale, XPositionsAndSharedKeys)
{
    Chart chart;
    chart.Layout(400, kHeight);
    // Two points with one x make a single column and an x range of zero, so the position cannot
    // come from dividing by the range; it is the left margin of 10 pixels.
    const Input_ChartData same[] = { { 3.5f, 1 }, { 3.5f, 2 } };
    chart.AddLine(same, 2, L"one x", RGB(0, 0, 0), 1, 0);
    chart.SetXAxisCalcType(0);
    chart.Updata();
    ASSERT_EQ(chart.GetXAxisNum(), 1);
    EXPECT_EQ(chart.m_xPos[0], chart.m_plot.left + 10);

    chart.RemoveAll();
    // Keys count in steps of 0.00001. Both 1.000001 and 1.000004 become 100000 when the rest is
    // cut off, while 2.0 becomes 200000, so three points leave two columns.
    const Input_ChartData close[] = { { 1.000001f, 1 }, { 1.000004f, 2 }, { 2.0f, 3 } };
    chart.AddLine(close, 3, L"close", RGB(0, 0, 0), 1, 0);
    chart.Updata();
    EXPECT_EQ(chart.GetXAxisNum(), 2) << "1.000001 and 1.000004 share one key";
    std::vector<Input_ChartData> out;
    EXPECT_EQ(chart.GetLineData(L"close", out), 2);
    EXPECT_DOUBLE_EQ(out[0].y, 2) << "the later point of one key wins";
    EXPECT_EQ(chart.m_xPos[0], chart.m_plot.left + 10);
    EXPECT_EQ(chart.m_xPos[1], chart.m_plot.right - 10);
}

TEST(LineChartScale, KeysOfBothVersions)
{
    OldChart old;
    Chart now;
    unsigned key = 0;
    // Just under 0.29, the float times 100000 would be cut to 28999. With 0.0000001 added first,
    // the product is slightly above 29000.
    ASSERT_TRUE(now.XKey(0.29f, key));
    EXPECT_EQ(key, 29000u) << "0.29f lies just below 0.29; the added 0.0000001 lifts it";
    // The nearest float is 40000.01171875. Multiplied in double precision it gives 4000001171.875,
    // cut to 4000001171; in single precision, values of this size lie 256 apart and the product
    // becomes 4000001280.
    ASSERT_TRUE(now.XKey(40000.01f, key));
    EXPECT_EQ(key, 4000001171u);
    ASSERT_TRUE(old.XKey(40000.01f, key));
    EXPECT_EQ(key, 4000001280u) << "single precision rounds the product";
    // A key must fit 32 unsigned bits, at most 4294967295. The float for 42949.68 is
    // 42949.6796875, whose key would be 4294967968, so it is refused along with negative, NaN and
    // infinite values.
    for (float bad : { -0.5f, 42949.68f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() }) {
        EXPECT_FALSE(now.XKey(bad, key)) << bad;
        EXPECT_FALSE(old.XKey(bad, key)) << bad;
    }
    // Stored as 42949.671875, this gives 4294967187 and still fits, so the limit is tested closely
    // from both sides.
    EXPECT_TRUE(now.XKey(42949.67295f, key));
}

TEST(LineChartData, BadPointsAndTextsAreLeftOut)
{
    Chart chart;
    chart.Layout(400, kHeight);
    const double inf = std::numeric_limits<double>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only the last two points survive. The first three have an x without a key, and the next two
    // have a y that is not finite.
    const Input_ChartData points[] = { { -1.0f, 1 }, { nan, 2 },  { 42949.68f, 3 }, { 5.0f, inf },
                                       { 6.0f, std::nan("") }, { 7.0f, 4 }, { 42949.0f, 5 } };
    const std::wstring longName(80, L'n');
    // A colour of -1 asks for an automatic one. The name of 80 characters is longer than a series
    // keeps, which is 62.
    chart.AddLine(points, 7, longName.c_str(), static_cast<COLORREF>(-1), 1, 0);
    // An empty or negative count must add no series, and the null pointer must not be read.
    chart.AddLine(points, 0, L"none", 0, 1, 0);
    chart.AddLine(nullptr, -3, L"none", 0, 1, 0);
    chart.Updata();
    ASSERT_EQ(chart.GetLinesSize(), 1);
    EXPECT_EQ(chart.GetXAxisNum(), 2);
    const auto& series = chart.m_groups.at(0).front();
    EXPECT_EQ(std::wstring(series.name), longName.substr(0, 62));
    EXPECT_EQ(series.color, RGB(255, 0, 0)) << "the first automatic colour";
    // Starts with one entry to show that GetLineData appends and returns the size of the whole
    // list: one old entry and two points make 3. For an unknown name it returns 0 and leaves the
    // list alone.
    std::vector<Input_ChartData> out { { 9.0f, 9 } };
    EXPECT_EQ(chart.GetLineData(L"nobody", out), 0);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(chart.GetLineData(series.name, out), 3);
    EXPECT_FLOAT_EQ(out[1].x, 7.0f);
    EXPECT_FLOAT_EQ(out[2].x, 42949.0f);

    OldChart old;
    const COLORREF colours[4] = {};
    old.AddSingleColumn(L"three", points + 5, 3, colours);
    old.AddDoubleColumn(L"zero", points, 0, colours);
    old.Updata();
    EXPECT_EQ(old.GetLinesSize(), 0) << "column series take pairs of points";
}

TEST(LineChartData, TinyChartsMakeNoTicksAndNoLayout)
{
    // Each size breaks one direction only: a height of 1 leaves nothing between the margins for
    // ticks, and a width of 20 leaves no room for X positions.
    for (const SIZE size : { SIZE { 400, 1 }, SIZE { 20, 300 } }) {
        wintest::Host host(400, 400);
        Chart chart;
        chart.Create(&host, 5);
        chart.MoveWindow(0, 0, size.cx, size.cy);
        const auto points = Points({ 1, 2, 3 });
        chart.AddLine(points.data(), 3, L"s", 0, 1, 0);
        chart.Updata();
        hl::PumpUntilIdle();
        if (size.cy == 1) {
            EXPECT_TRUE(chart.Axis(0).ticks.empty());
        }
        if (size.cx == 20) {
            // There is still one entry for each of the three keys, but all stay at 0 because none
            // was placed.
            EXPECT_EQ(chart.m_xPos, std::vector<int>(3, 0)) << "no X layout";
        }
        // Nothing is asserted after this; getting through mouse input on a chart without a usable
        // layout is the check.
        hl::MouseMove(10, 0);
        hl::DoubleClick(10, 0);
        hl::PumpUntilIdle();
    }
}

TEST(LineChartData, CollapsedAxisDrawsNothingOfItsSeries)
{
    wintest::Host host(400, kHeight);
    Chart chart;
    chart.Create(&host, 5);
    chart.MoveWindow(0, 0, 400, kHeight);
    const auto points = Points({ 10, 20, 30 });
    chart.AddLine(points.data(), 3, L"s", RGB(255, 0, 0), 3, 0);
    chart.Updata();
    // Below the smallest value of the data, so the top is no longer above the bottom. Positions on
    // such an axis would need a division by an empty range, and _CalcY answers -1 instead.
    chart.ChangeMaxValue(-100);
    hl::PumpUntilIdle();
    EXPECT_LE(chart.Axis(0).top, chart.Axis(0).bottom);
    EXPECT_EQ(chart._CalcY(10, 0), -1);
    const platform::PixelBuffer shot = hl::CaptureWindow(chart.m_hWnd);
    int red = 0;
    // The buffer holds red in bits 16 to 23, unlike a COLORREF, so pure red is 0xFF0000 here. The
    // mask drops the top byte.
    for (std::uint32_t p : shot.pixels) red += (p & 0xFFFFFF) == 0xFF0000;
    EXPECT_EQ(red, 0) << "no series on an axis without a range";

    chart.DefaultMaxMinValue();
    hl::PumpUntilIdle();
    EXPECT_GT(chart.Axis(0).top, chart.Axis(0).bottom);
}

TEST(LineChartData, WithoutAWindowOperationsChangeOnlyData)
{
    // Neither Create nor Layout is called, so each operation below has to manage without a window
    // handle and a plot area.
    Chart chart;
    const auto points = Points({ 1, 2 });
    chart.AddLine(points.data(), 2, L"s", 0, 1, 0);
    chart.Updata();
    chart.SetPriceLine(1.5f);
    chart.ChangeMaxValue(10);
    chart.ChangeMinValue(10);
    chart.DefaultMaxMinValue();
    EXPECT_EQ(chart.GetLinesSize(), 1);
    EXPECT_EQ(chart.GetSafeHwnd(), HWND());
}

// ---- Mouse ----

class ChartWindow : public testing::Test {
protected:
    // The window gets its size before the data comes in, and the queue is emptied at the end, so
    // the tests start with a finished layout and no paint pending.
    void SetUp() override
    {
        chart.Create(&host, 7);
        chart.MoveWindow(0, 0, 400, kHeight);
        chart.AddLine(points.data(), static_cast<int>(points.size()), L"drag me", RGB(0, 0, 255), 2, 0);
        chart.Updata();
        hl::PumpUntilIdle();
    }
    // Uses the chart's current layout and scale, so a point must be asked for again once either
    // has changed.
    POINT PointAt(int index)
    {
        return POINT { chart.m_xPos[static_cast<std::size_t>(index)],
                       chart._CalcY(static_cast<float>(points[static_cast<std::size_t>(index)].y), 0) };
    }

    // Declared before the chart so that the parent window is destroyed after it.
    wintest::Host host { 400, kHeight };
    Chart chart;
    std::vector<Input_ChartData> points = Points({ 10, 40, 70, 20 });
};

TEST_F(ChartWindow, HoverSelectsWithinTwicethePenWidth)
{
    const POINT p = PointAt(1);
    // The pen is 2 wide, so the reach is 4 pixels, measured on each axis separately: 4 across and
    // 4 up still selects, though the straight distance is over 5. The moves below are 5 off on one
    // axis and clear the selection.
    hl::MouseMove(p.x + 4, p.y - 4);
    hl::PumpUntilIdle();
    EXPECT_EQ(chart.m_groups.at(0)[0].selected, 1);
    hl::MouseMove(p.x + 5, p.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(chart.m_groups.at(0)[0].selected, -1);
    hl::MouseMove(p.x, p.y + 5);
    hl::PumpUntilIdle();
    EXPECT_EQ(chart.m_groups.at(0)[0].selected, -1);
}

// The callbacks are plain functions without a context argument, so what they record has to be
// global and each test clears it first.
std::vector<std::pair<int, std::wstring>> g_drags;
void RecordDrag(int phase, const wchar_t* name, CWnd*) { g_drags.emplace_back(phase, name); }

std::wstring g_pointName;
float g_pointX = 0;
// The name and the x value arrive as addresses held in integers. Both are read and copied during
// the call, so nothing depends on how long the chart keeps them.
void RecordPoint(int, unsigned long name, unsigned long x, unsigned long, unsigned long)
{
    g_pointName = reinterpret_cast<const wchar_t*>(name);
    g_pointX = *reinterpret_cast<const float*>(x);
}

TEST_F(ChartWindow, DragAboveThePlotWidensTheScaleAndKeepsTheValue)
{
    g_drags.clear();
    chart.SetDragEvent(&RecordDrag);
    chart.SetDragLine(L"drag me", 1);
    const POINT p = PointAt(2);
    // The scale changes during the drag, so the old top and the plot area are saved for the
    // expected value below.
    const float oldTop = chart.Axis(0).top;
    const RECT plot = chart.m_plot;
    // The value under a pointer 10 pixels above the plot. With the plot 300 high that is 310 / 298
    // of the old range, about 1.04, so it lies beyond the top and the axis has to widen.
    const float first = static_cast<float>(plot.bottom - (plot.top - 10)) / static_cast<float>(plot.bottom - plot.top - 2) *
                        (oldTop - chart.Axis(0).bottom) + chart.Axis(0).bottom;
    // A press away from every point still reports phase 0, with an empty name. This is the first
    // of the three recorded events.
    hl::MouseDown(10, 10);  // nothing draggable there
    hl::MouseUp(10, 10);
    hl::MouseMove(p.x, p.y);
    hl::MouseDown(p.x, p.y);
    hl::MouseMove(p.x, chart.m_plot.top - 10);
    hl::PumpUntilIdle();

    const float top = chart.Axis(0).top;
    std::vector<Input_ChartData> out;
    chart.GetLineData(L"drag me", out);
    const double dragged = out[2].y;
    EXPECT_GT(dragged, oldTop) << "read again at the pulled-back pointer, on the wider scale";
    // The new limit leaves 5 percent of room above the value that was first read.
    EXPECT_FLOAT_EQ(chart.Axis(0).userMax, first * 1.05f);
    EXPECT_GE(top, chart.Axis(0).userMax);
    POINT cursor;
    GetCursorPos(&cursor);
    // The pointer is put back 20 pixels below the upper edge of the plot, keeping its x, and the
    // point then takes the value at that place on the wider scale.
    EXPECT_EQ(cursor.y, chart.m_plot.top + 20);
    EXPECT_EQ(cursor.x, p.x);

    // Recalculating ends the drag and reports phase 1, so the later release of the button adds no
    // fourth event.
    chart.Updata();  // during the drag
    ASSERT_EQ(g_drags.size(), 3u);
    EXPECT_EQ(g_drags[0], (std::pair<int, std::wstring>(0, L"")));
    EXPECT_EQ(g_drags[1], (std::pair<int, std::wstring>(0, L"drag me")));
    EXPECT_EQ(g_drags[2], (std::pair<int, std::wstring>(1, L"drag me")));
    hl::MouseUp(p.x, chart.m_plot.top + 20);
    hl::PumpUntilIdle();
    EXPECT_EQ(g_drags.size(), 3u) << "the drag already ended";

    // Needed because GetLineData appends; otherwise out[2] would still be the value read during
    // the drag.
    out.clear();
    chart.GetLineData(L"drag me", out);
    EXPECT_DOUBLE_EQ(out[2].y, dragged);
    // The widened limit lasts only for the drag, while the dragged value stays in the data.
    EXPECT_TRUE(Unset(chart.Axis(0).userMax));
}

TEST_F(ChartWindow, DoubleClickReportsASelectedPointOrTogglesTheCross)
{
    g_pointName.clear();
    chart.SetNomalEvent(&RecordPoint);
    const POINT p = PointAt(3);
    // The move has to come first, since the selection is made by hovering and the double click
    // reports what is selected.
    hl::MouseMove(p.x, p.y);
    hl::DoubleClick(p.x, p.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(g_pointName, L"drag me");
    EXPECT_FLOAT_EQ(g_pointX, 4.0f);
    EXPECT_FALSE(chart.m_crossOn);

    // Away from the points, so nothing is selected and the double click switches the cross
    // instead.
    hl::MouseMove(150, 200);
    hl::DoubleClick(150, 200);
    hl::PumpUntilIdle();
    EXPECT_TRUE(chart.m_crossOn);
    EXPECT_EQ(chart.m_crossPos.x, 150);
}

// Pixels of the window against the off-screen image.
COLORREF OffscreenAt(Chart& chart, int x, int y) { return GetPixel(chart.m_memDC, x, y); }
// Rows are stored one after another. Red and blue change places on the way, so that the result can
// be compared with what GetPixel returns.
COLORREF WindowAt(const platform::PixelBuffer& shot, int x, int y)
{
    const std::uint32_t p = shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

TEST_F(ChartWindow, CrossFollowsTheMouseWithoutRepaintingAndLeavesNoTrail)
{
    chart.SetDrawDataPoint(false);
    const POINT a { 120, 100 };
    const POINT b { 250, 210 };
    hl::MouseMove(a.x, a.y);
    hl::DoubleClick(a.x, a.y);
    hl::PumpUntilIdle();
    ASSERT_TRUE(chart.m_crossOn);

    // Started once the cross is on and its messages are handled, so paints from switching it on
    // are not counted.
    hl::MessageRecorder recorder;
    // Puts the cross at (121, 101) before it moves on to b; that row and that column are where a
    // trail would remain.
    hl::MouseMove(a.x + 1, a.y + 1);
    hl::MouseMove(b.x, b.y);
    hl::PumpUntilIdle();
    const auto messages = recorder.MessagesFor({ chart.m_hWnd });
    EXPECT_EQ(std::count(messages.begin(), messages.end(), static_cast<UINT>(WM_PAINT)), 0);

    const platform::PixelBuffer shot = hl::CaptureWindow(chart.m_hWnd);
    const RECT& plot = chart.m_plot;
    // The off-screen image has no cross, so any difference along the old lines is a leftover. The
    // new cross meets the old row at b.x and the old column at b.y, and these two places are left
    // out.
    int stale = 0;
    for (int x = plot.left; x < plot.right; ++x)
        if (x != b.x && WindowAt(shot, x, a.y + 1) != OffscreenAt(chart, x, a.y + 1)) ++stale;
    for (int y = plot.top; y < plot.bottom; ++y)
        if (y != b.y && WindowAt(shot, a.x + 1, y) != OffscreenAt(chart, a.x + 1, y)) ++stale;
    EXPECT_EQ(stale, 0);
    // A row the cross's horizontal line never lay on. It must match the off-screen image except
    // where the new vertical line passes.
    int far = 0;
    for (int x = plot.left; x < plot.right; ++x) far += x != b.x && WindowAt(shot, x, plot.top + 3) != OffscreenAt(chart, x, plot.top + 3);
    EXPECT_EQ(far, 0);
    // Guards the checks above, which would also pass if no cross were drawn at all.
    EXPECT_NE(WindowAt(shot, b.x - 20, b.y), OffscreenAt(chart, b.x - 20, b.y)) << "B's line is drawn";
}

TEST(LineChartGolden, TwoAxesLegendPriceLineAndCross)
{
    wintest::Host host(420, 260);
    Chart chart;
    chart.Create(&host, 9);
    chart.MoveWindow(0, 0, 420, 260);
    const Input_ChartData price[] = { { 10.0f, 12.5 }, { 10.5f, 14.0 }, { 11.0f, 13.2 }, { 11.5f, 16.8 }, { 12.0f, 15.1 } };
    const Input_ChartData volume[] = { { 10.0f, 300 }, { 10.5f, 820 }, { 11.0f, 560 }, { 11.5f, 990 }, { 12.0f, 410 } };
    // The last argument is the axis: prices up to 16.8 and volumes up to 990 each get their own
    // scale, so neither line is pressed flat.
    chart.AddLine(price, 5, L"价格", RGB(200, 30, 30), 2, 0);
    chart.AddLine(volume, 5, L"volume", RGB(30, 90, 200), 1, 1);
    chart.ShowLineName(true);
    chart.SetChartName(L"Strike", RGB(0, 0, 0), L"价格", RGB(90, 0, 90));
    chart.Updata();
    chart.SetPriceLine(11.25f);
    hl::PumpUntilIdle();
    // The double click switches the cross on at this place, so the picture holds it together with
    // the price line and the legend.
    hl::MouseMove(230, 120);
    hl::DoubleClick(230, 120);
    hl::PumpUntilIdle();
    wintest::ExpectWindowLikeGolden(chart.m_hWnd, "line_chart.png");
}

}  // namespace

}  // namespace line_chart_test
