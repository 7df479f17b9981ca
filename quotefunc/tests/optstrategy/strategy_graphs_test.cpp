// The payoff and probability graphs on the headless screen with the shipped theme: the samples
// they keep, the breakevens and their labels, the value labels, the cross-hair drawn by
// exclusive-or and the repaints it asks for, the size messages, the probability areas and their
// fills, the chances under the cross-hair, and pictures of both for a bull call spread; then the
// graph host and the order strip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "golden_sample.h"
#include "options/strategy/analysis/StrategyAnalysis.h"
#include "options/strategy/graphs/DlgOptStgyDrawGraph.h"
#include "options/strategy/graphs/DlgOptStgyOrderInsert.h"
#include "platform/format.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "shell/HelpPages.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"
#include "support/ShippedTheme.h"
#include "support/StrategyChainStage.h"

namespace strategygraphstest {

namespace hl = platform::headless;
using zrfunc::QuoteTheme;
using zrfunc::stgy::COptionStrategyBlockRect;
using zrfunc::stgy::COptionStrategyBlockRectGL;
using zrfunc::stgy::ContractKey;
using Veko::STKPTR;
using Veko::Utility::VirDate;

// The size in pixels a test gives its graph when it names none. The picture test scales both for
// its screen; the host test uses them unscaled, as the row length when it compares pixels at 96
// dpi.
constexpr int GraphWidth = 298;
constexpr int GraphHeight = 216;

// Steps through the calendar with NextDay, so month and year ends are left to VirDate. Counting
// from today keeps the chain's expiry the same number of days away on every run; a date written
// out would come closer with time, and figures that depend on the time left would drift.
VirDate DaysFromToday(int days)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // localtime_r counts years from 1900 and months from 0, so both are shifted to calendar values
    // here.
    VirDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    for (int i = 0; i < days; ++i) date.NextDay();
    return date;
}

// Sets the screen's resolution as a side effect of being built. As a member of the fixture it runs
// before the members declared after it, which a call in the constructor's body would not.
struct ScreenAt {
    explicit ScreenAt(int dpi)
    {
        hl::SetScreenDpi(dpi);
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }
};

// The memory bitmap's pixels, 0xRRGGBB.
std::vector<std::uint32_t> Pixels(const zrfunc::stgy::CStrategyGraph& graph)
{
    // Filled row after row, so the pixel at x, y has the index y * Width() + x. The tests that
    // compare pictures rely on this order.
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < graph.Height(); ++y)
        for (int x = 0; x < graph.Width(); ++x) {
            const COLORREF c = ::GetPixel(graph.memoryDC, x, y);
            // A COLORREF keeps red in its lowest byte, so red and blue change places: RGB(1, 2, 3)
            // is stored as 0x010203.
            pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
        }
    return pixels;
}
std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// The fixture behind the graph tests: the chain stage as a base, then the screen, the theme and a
// visible parent window. Members are built in the order they are declared, so the resolution is
// set before the theme is loaded and before the constructor's body creates the window.
class StrategyGraphs : public testing::Test, protected strategystage::StrategyChainStage {
protected:
    // The resolution is a parameter because a derived fixture must choose it before the window
    // exists; plain tests run at 96.
    explicit StrategyGraphs(int dpi = 96) : m_screen(dpi)
    {
        parent.CreateEx(0, AfxDefaultWndClass(), L"graphs", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, HWND(), HMENU());
        // An underlying at 100 with calls at 90, 100 and 110 of 30 days.
        AddItem(L"xx2702", 100, FuturesGroupId);
        AddMonth(L"测试", L"测试2702", L"xx2702", DaysFromToday(30), { { 90, 'C' }, { 100, 'C' }, { 110, 'C' } });
        // The last price is a whole number in hundredths: 10000 is the underlying at 100, the
        // price the cross-hair and picture tests use.
        SetLast(STKPTR(2000, L"xx2702"), 10000);
    }
    // The body runs while the members still exist, so the window goes first and the messages left
    // over are handled before the stage and the theme are taken down.
    ~StrategyGraphs() override
    {
        parent.DestroyWindow();
        hl::PumpUntilIdle();
    }
    template <class Graph>
    static void Size(Graph& graph, int width = GraphWidth, int height = GraphHeight)
    {
        // The size message carries the origin in wParam and the size in lParam, each as low word
        // plus high word times 65536. The default size travels as 298 + 216 * 65536 = 14156074,
        // and the origin stays at 0, 0.
        graph.HandleMessage(COptionStrategyBlockRect::SizeMessage, 0, width + height * 65536);
    }
    // Passes the two lengths as they are. The cases with unequal or empty samples call SetData
    // directly instead, because they need lengths or null pointers of their own.
    static void Data(COptionStrategyBlockRect& graph, const std::vector<float>& P, const std::vector<float>& V)
    {
        graph.SetData(P.data(), V.data(), static_cast<int>(P.size()), static_cast<int>(V.size()));
    }

    ScreenAt m_screen;
    zrfunctest::ShippedTheme<decltype(stage.registry)> theme { stage.registry };
    CWnd parent;
};

TEST_F(StrategyGraphs, ThePayoffGraphKeepsEverySecondSample)
{
    COptionStrategyBlockRect graph(&parent);
    Size(graph);
    // One sample, an even number and an odd number: 1, 6 and 7 samples leave 1, 3 and 4, since the
    // first is kept and then every other one.
    for (const int n : { 1, 6, 7 }) {
        std::vector<float> P, V;
        for (int i = 0; i < n; ++i) {
            P.push_back(10.0f + i);
            V.push_back(static_cast<float>(i) - 3);
        }
        Data(graph, P, V);
        ASSERT_EQ(graph.prices.GetSize(), (n + 1) / 2) << n;
        // The remainder keeps the index valid for a single price: 1 % 1 is 0 and gives 10. With
        // more samples index 1 is the third one given, 12, which shows that 11 was skipped.
        EXPECT_EQ(graph.prices[1 % graph.prices.GetSize()], n > 1 ? 12.0f : 10.0f);
    }
    // Unequal lengths change nothing; empty ones leave no curve.
    const std::vector<float> three { 1, 2, 3 }, two { 1, 2 };
    graph.SetData(three.data(), two.data(), 3, 2);
    // Still the four prices kept from the seven samples of the loop's last round, so the refused
    // call did not clear the curve either.
    EXPECT_EQ(graph.prices.GetSize(), 4);
    graph.SetData(nullptr, nullptr, 0, 0);
    EXPECT_EQ(graph.prices.GetSize(), 0);
    EXPECT_EQ(graph.points.GetSize(), 0);
}

TEST_F(StrategyGraphs, ACrossingGetsAZeroLinePointAndItsPriceOnTheSideItCameFrom)
{
    COptionStrategyBlockRect graph(&parent);
    Size(graph);
    const int zeroLine = graph.points.GetSize();  // nothing yet
    EXPECT_EQ(zeroLine, 0);
    // Kept: (10, -2) and (11, 2); the middle sample is dropped.
    Data(graph, { 10, 10.7f, 11 }, { -2, 9, 2 });
    ASSERT_EQ(graph.breakevens.size(), 1u);
    const auto& [index, price] = *graph.breakevens.begin();
    // The key is an index into points, not into prices: 0 is the start on the zero line, 1 the
    // sample at 10, 2 the inserted crossing, 3 the sample at 11 and 4 the end back on the zero
    // line.
    EXPECT_EQ(index, 2);
    EXPECT_FLOAT_EQ(price, 10.5f);
    EXPECT_EQ(graph.FormatNumber(price), L"10.5000");
    // The first point always lies on the zero line here, so its y stands for the line in the
    // checks that follow.
    const int y0 = graph.points[0].y;
    EXPECT_EQ(graph.points[2].y, y0);
    EXPECT_EQ(graph.points[2].x, (graph.points[1].x + graph.points[3].x) / 2) << "x(10.5) halfway";
    EXPECT_EQ(graph.points.GetSize(), 5);
    EXPECT_EQ(graph.points[4].y, y0);
    // From a loss the price stands below the marker's lower end, from a gain above its upper end.
    const RECT below = graph.BreakevenLabelRect(2);
    // The same prices with the signs turned round: the crossing stays at 10.5 with index 2, and
    // only the side it is reached from changes. The new data replaces the old breakeven.
    Data(graph, { 10, 10.7f, 11 }, { 2, 9, -2 });
    const RECT above = graph.BreakevenLabelRect(2);
    // Screen y grows downwards, so a label below the line has the larger y.
    EXPECT_GT(below.top, y0);
    EXPECT_LT(above.bottom, y0);
    // The label is drawn where the rectangle says, in the dotted line's colour.
    graph.FillGround();
    graph.Draw();
    // Counting pixels of the exact theme colour inside the rectangle, with a low limit, shows that
    // text is there without depending on the shapes of the digits.
    int dotted = 0;
    for (int y = above.top; y < above.bottom; ++y)
        for (int x = above.left; x < above.right; ++x) dotted += ::GetPixel(graph.memoryDC, x, y) == QuoteTheme.optionGraphDottedLine;
    EXPECT_GT(dotted, 3);
}

TEST_F(StrategyGraphs, AZeroSampleAfterAnotherValueIsOneBreakevenHoweverLongTheRun)
{
    COptionStrategyBlockRect graph(&parent);
    Size(graph);
    // The odd positions are filler that is dropped. What stays is -1, 0, 0, 0, 1 at the prices 0
    // to 4, a run of three zeros between a loss and a gain.
    Data(graph, { 0, 0, 1, 0, 2, 0, 3, 0, 4 }, { -1, 0, 0, 0, 0, 0, 0, 0, 1 });
    ASSERT_EQ(graph.breakevens.size(), 1u);
    // Index 2 follows the starting point on the zero line and the sample at price 0, so the
    // breakeven is the first zero of the run, at price 1. The other zeros and the rise to 1 add no
    // more.
    EXPECT_EQ(graph.breakevens.begin()->first, 2);
    EXPECT_FLOAT_EQ(graph.breakevens.begin()->second, 1.0f);
}

TEST_F(StrategyGraphs, TheValueLabelsStepByAQuarterOfTheLargestProfit)
{
    COptionStrategyBlockRect graph(&parent);
    Size(graph);
    EXPECT_TRUE(graph.ValueLabels().empty());
    // Kept are -100 at price 1 and 40 at price 3. The step is a quarter of the larger size, sign
    // left aside: 100 / 4 = 25, not 40 / 4.
    Data(graph, { 1, 2, 3 }, { -100, 0, 40 });
    const auto labels = graph.ValueLabels();
    ASSERT_EQ(labels.size(), 8u);
    // Eight steps upwards from -100 end at 75; the upper end of the scale, 100, has no label.
    const double expected[] = { -100, -75, -50, -25, 0, 25, 50, 75 };
    // The labels are text, so they are read back as numbers. The tolerance of 2.5 is a tenth of a
    // step: it allows for rounding to pixels but not for a label in the wrong place.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(std::wcstod(labels[i].c_str(), nullptr), expected[i], 2.5) << i;
    // No profit or no price range: nothing is placed.
    Data(graph, { 1, 2, 3 }, { 0, 0, 0 });
    EXPECT_EQ(graph.points.GetSize(), 0);
    // Here the values differ but the prices do not, so there is no width to spread the curve over,
    // just as the zeros above left no height.
    Data(graph, { 2, 2, 2 }, { -1, 0, 1 });
    EXPECT_EQ(graph.points.GetSize(), 0);
    // Drawing must also get through with no points at all, since a window can be painted while its
    // curve is empty.
    graph.FillGround();
    graph.Draw();
}

TEST_F(StrategyGraphs, TheCrossHairRepaintsOnTheCurrentPriceAndWhenItLeaves)
{
    COptionStrategyBlockRect graph(&parent);
    Size(graph);
    // Set before the data and the drawing, so that currentX is known when the test reads it. The
    // price 10.5 lies in the middle of the range 10 to 11.
    graph.currentPrice = 10.5f;
    Data(graph, { 10, 10.5f, 11 }, { -2, 0, 2 });
    graph.FillGround();
    graph.Draw();
    ASSERT_GT(graph.currentX, 0);
    // Twenty pixels below the zero line. These mouse messages carry x in wParam and y in lParam,
    // not both packed into one value.
    const int y = graph.points[0].y + 20;
    // A stray pixel only a whole repaint removes.
    // The top right corner: outside the labels and the cross-hair's lines.
    const int corner = graph.Width() - 3;
    const auto stray = [&] { ::SetPixel(graph.memoryDC, corner, 3, RGB(1, 2, 3)); };
    const auto kept = [&] { return ::GetPixel(graph.memoryDC, corner, 3) == RGB(1, 2, 3); };
    // The marker goes into the memory bitmap itself and is put back before each step that asks
    // whether the bitmap was built again.
    stray();
    graph.HandleMessage(COptionStrategyBlockRect::MouseMoveMessage, static_cast<WPARAM>(graph.currentX - 30), y);
    EXPECT_TRUE(graph.crosshairShown);
    EXPECT_TRUE(kept()) << "an ordinary move only draws the cross-hair";
    const auto before = Pixels(graph);
    // Exclusive-or drawing undoes itself: the same lines drawn a second time give back the pixels
    // under them, so moving the cross-hair needs no whole repaint.
    graph.HandleMessage(COptionStrategyBlockRect::MouseMoveMessage, static_cast<WPARAM>(graph.currentX - 20), y + 5);
    // The old lines are gone: the row and column of the first position are back as they were
    // but for the new lines' crossing.
    const auto after = Pixels(graph);
    EXPECT_NE(before, after);
    stray();
    graph.HandleMessage(COptionStrategyBlockRect::MouseMoveMessage, static_cast<WPARAM>(graph.currentX), y);
    EXPECT_FALSE(kept()) << "onto the current-price line: a whole repaint";
    stray();
    // An x of -1 is the sign for a pointer outside the plot, and lastX keeps the same value
    // afterwards.
    graph.HandleMessage(COptionStrategyBlockRect::MouseMoveMessage, static_cast<WPARAM>(-1), 0);
    EXPECT_FALSE(graph.crosshairShown);
    EXPECT_EQ(graph.lastX, -1);
    EXPECT_FALSE(kept()) << "leaving the plot repaints";
    stray();
    graph.HandleMessage(COptionStrategyBlockRect::MouseMoveMessage, static_cast<WPARAM>(-1), 0);
    EXPECT_TRUE(kept()) << "already hidden: nothing";
}

TEST_F(StrategyGraphs, ASizeOf65535MakesANineteenPixelGraph)
{
    COptionStrategyBlockRect graph(&parent);
    // A width word of 65535 gives 19 for both sides, although the height word says 100. The origin
    // is still taken from wParam, where 5 + 7 * 65536 means left 5 and top 7. The result 1 marks a
    // handled message; the timer message below gets 0.
    EXPECT_EQ(graph.HandleMessage(COptionStrategyBlockRect::SizeMessage, 5 + 7 * 65536, 65535 + 100 * 65536), 1);
    EXPECT_EQ(graph.Width(), 19);
    EXPECT_EQ(graph.Height(), 19);
    EXPECT_EQ(graph.left, 5);
    EXPECT_EQ(graph.top, 7);
    EXPECT_EQ(graph.HandleMessage(WM_TIMER, 0, 0), 0);
}

// The probability graph of one call's samples.
class ProbabilityGraph : public StrategyGraphs {
protected:
    // Hides the base fixture's helper of the same name, because this graph's SetData also takes
    // the contract and one more number. The contract is the call at 100 from the stage's chain.
    void Data(COptionStrategyBlockRectGL& graph, const std::vector<float>& P, const std::vector<float>& V)
    {
        const ContractKey key(2000, L"xx2702C100");
        graph.SetData(P.data(), V.data(), static_cast<int>(P.size()), static_cast<int>(V.size()), &key, 0.25);
    }
    // Whether a colour shows in the plot between two x.
    static bool Shows(const COptionStrategyBlockRectGL& graph, COLORREF colour, int from, int to)
    {
        // Looks for an exact colour match over the full height, with from included and to left
        // out, and stops at the first hit. The caller chooses columns that keep the margin out of
        // the search.
        for (int x = from; x < to; ++x)
            for (int y = 0; y < graph.Height(); ++y)
                if (::GetPixel(graph.memoryDC, x, y) == colour) return true;
        return false;
    }
};

TEST_F(ProbabilityGraph, TheCrossHairAtTheUnderlyingsPriceReadsTheChancesBelowAndAbove)
{
    COptionStrategyBlockRectGL graph(&parent);
    Size(graph);
    Data(graph, { 80, 90, 100, 110, 120 }, { -1, -1, 0, 1, 2 });
    // The first data sets the margin after the columns: the second fills the plot.
    Data(graph, { 80, 90, 100, 110, 120 }, { -1, -1, 0, 1, 2 });
    // The chance above is not a second calculation but the rest to 1, so the two readouts always
    // add up: 46.97 and 53.03. Comparing them as text with two decimals keeps tiny floating-point
    // differences out.
    const double below = graph.ProbabilityBelow(100);
    EXPECT_EQ(platform::FormatW(L"%.2f%%", below * 100), L"46.97%");
    EXPECT_EQ(platform::FormatW(L"%.2f%%", (1 - below) * 100), L"53.03%");
    // One probability is kept for each pixel column of the plot, which is why the width has to be
    // settled before the data is given.
    EXPECT_EQ(graph.probabilities.GetSize(), graph.GetPlotWidth());
}

TEST_F(ProbabilityGraph, AreasSplitAtTheBreakevensAndFillByTheirKind)
{
    COptionStrategyBlockRectGL graph(&parent);
    Size(graph);
    // All kept values are gains, so there is no breakeven and one area covers the plot.
    Data(graph, { 80, 90, 100, 110, 120 }, { 1, 1, 1, 2, 3 });
    ASSERT_EQ(graph.areas.GetSize(), 1);
    const int x0 = graph.points[0].x;
    const int end = x0 + graph.GetPlotWidth();
    // An area stores its right edge; its left edge is the end of the area before it, or the start
    // of the plot.
    EXPECT_EQ(graph.areas[0].x, end);
    // Kind 0 is a gain and is filled red, kind 1 a loss and filled green.
    EXPECT_EQ(graph.areas[0].kind, 0);
    graph.FillGround();
    graph.Draw();
    EXPECT_TRUE(Shows(graph, QuoteTheme.optionGraphRed, x0, end));
    EXPECT_FALSE(Shows(graph, QuoteTheme.optionGraphGreen, x0, end));

    // Loss, then profit from the middle: green, then red.
    Data(graph, { 80, 0, 90, 0, 100, 0, 110, 0, 120 }, { -2, 0, -1, 0, 1, 0, 2, 0, 3 });
    ASSERT_EQ(graph.areas.GetSize(), 2);
    EXPECT_EQ(graph.areas[0].kind, 1);
    EXPECT_EQ(graph.areas[1].kind, 0);
    const int split = graph.areas[0].x;
    EXPECT_GT(split, x0);
    EXPECT_LT(split, end);
    graph.FillGround();
    graph.Draw();
    // The searches leave out the columns split - 1 and split, so whatever is drawn on the boundary
    // itself cannot decide the result.
    EXPECT_TRUE(Shows(graph, QuoteTheme.optionGraphGreen, x0, split - 1));
    EXPECT_FALSE(Shows(graph, QuoteTheme.optionGraphRed, x0, split - 1));
    EXPECT_TRUE(Shows(graph, QuoteTheme.optionGraphRed, split + 1, end));
}

TEST_F(ProbabilityGraph, TheCrossHairIsOneVerticalLineWithoutAValueBox)
{
    COptionStrategyBlockRectGL graph(&parent);
    Size(graph);
    Data(graph, { 80, 90, 100, 110, 120 }, { -1, -1, 0, 1, 2 });
    graph.FillGround();
    graph.Draw();
    const auto before = Pixels(graph);
    const int x = graph.points[0].x + 100, y = 120;
    graph.HandleMessage(COptionStrategyBlockRectGL::MouseMoveMessage, static_cast<WPARAM>(x), y);
    ASSERT_TRUE(graph.crosshairShown);
    const auto after = Pixels(graph);
    const int w = graph.Width();
    const int margin = graph.points[0].x - 1;
    // Only the rows between the readouts and the bottom band are compared, because text changes
    // there for good reason. At 96 dpi that is 2 * 5 + 2 + 20 = 32 up to, but not including, 216 -
    // 20 = 196.
    const int readouts = 2 * ScaleY(5) + ScaleY(2) + 20;  // the two percentages' row
    const int band = graph.Height() - ScaleY(20);
    // Collecting columns tests both sides at once: the line must be there, and a horizontal line
    // or a value box would add further columns to the set.
    std::set<int> changedColumns;
    for (int py = readouts; py < band; ++py)
        for (int px = margin; px < w; ++px)
            if (before[static_cast<std::size_t>(py) * w + px] != after[static_cast<std::size_t>(py) * w + px]) changedColumns.insert(px);
    EXPECT_EQ(changedColumns, (std::set<int> { x })) << "only the vertical line changes the plot";
}

TEST_F(ProbabilityGraph, AWiderWindowWithoutNewDataKeepsTheColumnsFromTheLeft)
{
    COptionStrategyBlockRectGL graph(&parent);
    Size(graph);
    Data(graph, { 80, 90, 100, 110, 120 }, { -1, -1, 0, 1, 2 });
    const int columns = graph.probabilities.GetSize();
    // The first point of the curve after the one on the zero line. It is copied, because the size
    // message may place the points again.
    const POINT first = graph.points[1];
    // The window grows from 298 to 418 pixels with the old samples, so the plot is now wider than
    // the number of stored columns.
    Size(graph, GraphWidth + 120);
    EXPECT_EQ(graph.probabilities.GetSize(), columns);
    EXPECT_GT(graph.GetPlotWidth(), columns);
    EXPECT_EQ(graph.points[1].x, first.x);
    // The largest x of all points shows where the curve ends; it has to stay short of the wider
    // plot's right edge.
    int lastColumn = 0;
    for (int i = 0; i < graph.points.GetSize(); ++i) lastColumn = std::max(lastColumn, static_cast<int>(graph.points[i].x));
    EXPECT_LT(lastColumn, first.x + graph.GetPlotWidth()) << "the curve does not stretch";
    // Empty samples leave the frame alone; unequal ones change nothing.
    const std::vector<float> one { 1 }, two { 1, 2 };
    const ContractKey key(2000, L"xx2702C100");
    graph.SetData(one.data(), two.data(), 1, 2, &key, 0.25);
    EXPECT_EQ(graph.probabilities.GetSize(), columns);
    // With no samples the contract may be null as well. The curve is emptied, and the drawing
    // below must still work without points.
    graph.SetData(nullptr, nullptr, 0, 0, nullptr, 0.25);
    EXPECT_EQ(graph.points.GetSize(), 0);
    graph.FillGround();
    graph.Draw();
}

// Both graphs in their hosts, for a bull call spread, at two screens.
class StrategyGraphPictures : public StrategyGraphs, public testing::WithParamInterface<int> {
protected:
    // The base fixture creates the window, so the resolution has to reach it here. GetParam is
    // static, which is why it can be called before the parameter base is built.
    StrategyGraphPictures() : StrategyGraphs(GetParam()) {}
    // Compares a window with its stored picture. With VEKO_UPDATE_GOLDENS set to anything, even
    // nothing, the picture is written first and the comparison still runs against the new file.
    void ExpectGolden(HWND window, const std::string& name)
    {
        const platform::PixelBuffer picture = hl::CaptureWindow(window);
        const std::string golden = std::string(QUOTEFUNC_OPTSTRATEGY_GOLDEN_DIR) + "/" + name;
        if (std::getenv("VEKO_UPDATE_GOLDENS")) {
            std::filesystem::create_directories(QUOTEFUNC_OPTSTRATEGY_GOLDEN_DIR);
            ASSERT_TRUE(hl::CaptureWindowToPng(window, golden));
        }
        gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);
    }
};

TEST_P(StrategyGraphPictures, ABullCallSpreadsPayoffAndProbability)
{
    SetLast(STKPTR(2000, L"xx2702C90"), 1200);
    SetLast(STKPTR(2000, L"xx2702C110"), 300);
    std::vector<zrfunc::stgy::OrderLeg> legs(2);
    // The call at 90 keeps the leg's default side, and the one at 110 is sold, marked by '1'.
    // Together they make the spread: gain and loss both stop growing outside the two strikes.
    legs[0].Key = ContractKey(2000, L"xx2702C90");
    legs[0].Volume = 1;
    legs[1].Key = ContractKey(2000, L"xx2702C110");
    legs[1].BS = '1';
    legs[1].Volume = 1;
    for (const int shown : { 0, 1 }) {
        zrfunc::stgy::CDlgOptStgyDrawGraph host;
        host.shownGraph = shown;
        ASSERT_TRUE(host.Create(&parent));
        // Scaled, so both resolutions show the same layout. This must come before the analysis,
        // which takes its number of samples from the plot's width.
        host.MoveWindow(0, 0, ScaleX(GraphWidth), ScaleY(GraphHeight));
        host.ShowWindow(SW_SHOW);
        host.SetStock(STKPTR(2000, L"xx2702"));
        std::vector<float> X, Y;
        std::vector<std::wstring> lines;
        ASSERT_GT(zrfunc::stgy::AnalyseStrategy(legs, host.payoff->GetPlotWidth() + 2, 0.25, X, Y, lines), 0);
        // Both graphs get the price and the data, whichever is shown, and the price comes first so
        // that the data is laid out with it known.
        host.payoff->currentPrice = host.probability->currentPrice = 100;
        host.payoff->SetData(X.data(), Y.data(), static_cast<int>(X.size()), static_cast<int>(Y.size()));
        const ContractKey key = legs[0].Key;
        host.probability->SetData(X.data(), Y.data(), static_cast<int>(X.size()), static_cast<int>(Y.size()), &key, 0.25);
        host.Invalidate();
        // Invalidate only asks for a repaint; pumping the messages carries it out before the
        // window is captured.
        hl::PumpUntilIdle();
        ExpectGolden(host.GetSafeHwnd(), (shown ? "probability_graph_" : "payoff_graph_") + std::to_string(GetParam()) + ".png");
    }
}

// Two resolutions times two graphs make four stored pictures, such as payoff_graph_96.png.
INSTANTIATE_TEST_SUITE_P(Dpi, StrategyGraphPictures, testing::Values(96, 144));

TEST_F(StrategyGraphs, AHostPaintsItsShownGraphAndAMouseLeaveHidesBothCrossHairs)
{
    zrfunc::stgy::CDlgOptStgyDrawGraph host;
    host.shownGraph = 1;
    ASSERT_TRUE(host.Create(&parent));
    host.MoveWindow(0, 0, GraphWidth, GraphHeight);
    host.ShowWindow(SW_SHOW);
    const std::vector<float> P { 80, 90, 100, 110, 120 }, V { -1, -1, 0, 1, 2 };
    host.payoff->SetData(P.data(), V.data(), 5, 5);
    const ContractKey key(2000, L"xx2702C100");
    host.probability->SetData(P.data(), V.data(), 5, 5, &key, 0.25);
    host.Invalidate();
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(host.GetSafeHwnd());
    // Compares the captured window with a graph's own bitmap. The mask drops the top byte, which
    // Pixels never fills, and each picture is indexed with its own row length.
    const auto same = [&](const zrfunc::stgy::CStrategyGraph& graph) {
        const auto pixels = Pixels(graph);
        for (int y = 0; y < GraphHeight; ++y)
            for (int x = 0; x < GraphWidth; ++x)
                if ((shot.pixels[static_cast<std::size_t>(y) * shot.width + x] & 0xFFFFFF) != pixels[static_cast<std::size_t>(y) * GraphWidth + x])
                    return false;
        return true;
    };
    EXPECT_TRUE(same(*host.probability));
    // The other graph holds the same samples but must differ, or the match above would prove
    // nothing about which one was painted.
    EXPECT_FALSE(same(*host.payoff));

    // The pointer is moved in screen coordinates, so the point inside the host is converted first.
    POINT inside { 150, 100 };
    ::ClientToScreen(host.GetSafeHwnd(), &inside);
    hl::MouseMove(inside.x, inside.y);
    hl::PumpUntilIdle();
    EXPECT_TRUE(host.mouseTracked);
    // The host passes the move to both graphs, so the hidden one has its cross-hair too, and the
    // leave message has to reach both.
    EXPECT_TRUE(host.payoff->crosshairShown);
    EXPECT_TRUE(host.probability->crosshairShown);
    host.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(host.mouseTracked);
    EXPECT_FALSE(host.payoff->crosshairShown);
    EXPECT_FALSE(host.probability->crosshairShown);
}

// A parent window that notes the strip's messages, 2025 to 2028, with their wParam in the order
// they arrive, and answers 0. Other messages take the normal way.
class OrderStripParent : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> told;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= 2025 && message <= 2028) {
            told.emplace_back(message, wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(StrategyGraphs, TheOrderStripCountsItsCopiesAndTellsItsParent)
{
    OrderStripParent owner;
    owner.CreateEx(0, AfxDefaultWndClass(), L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 700, 60, HWND(), HMENU());
    zrfunc::stgy::CDlgOptStgyOrderInsert strip;
    ASSERT_TRUE(strip.Create(&owner));
    strip.MoveWindow(0, 0, 700, 40);
    strip.ApplyOrderStripColours();
    EXPECT_EQ(strip.GetOrderCount(), 1);
    // The number is read from the leading digits: 12x counts as 12, while text without any at the
    // start gives 0.
    for (const auto& [text, count] : { std::pair { L"abc", 0 }, std::pair { L"12x", 12 }, std::pair { L"", 0 } }) {
        strip.count.edit.SetWindowText(text);
        EXPECT_EQ(strip.GetOrderCount(), count) << text;
    }
    // Sends the command a button sends its parent when clicked, so no pointer or layout is
    // involved. SendMessage returns after the handling, and the notes are complete when they are
    // checked.
    for (const UINT id : { zrfunc::stgy::CDlgOptStgyOrderInsert::ClearId, zrfunc::stgy::CDlgOptStgyOrderInsert::OrderId,
                           zrfunc::stgy::CDlgOptStgyOrderInsert::FavouriteId })
        strip.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    // In the order of the clicks: clear tells 2026 with 4, order 2025 with 0, favourite 2028 with
    // 5.
    EXPECT_EQ(owner.told, (std::vector<std::pair<UINT, WPARAM>> { { 2026, 4 }, { 2025, 0 }, { 2028, 5 } }));
    // The order button sits at the right edge, the count input left of "份数" beside it.
    CRect order, count;
    // GetWindowRect answers in screen coordinates, so both rectangles are brought into the strip's
    // own before they are compared with its width of 700.
    strip.order.GetWindowRect(&order);
    strip.count.GetWindowRect(&count);
    strip.ScreenToClient(&order);
    strip.ScreenToClient(&count);
    EXPECT_EQ(order.right, 700 - ScaleX(5));
    EXPECT_LT(count.right, order.left);
    strip.DestroyWindow();
    owner.DestroyWindow();
}

TEST(OrderStripHelp, TheHelpPageIsTheFilesAddressOrTheProductsAndOnlyAWebAddressOpens)
{
    // The shipped file names the page.
    platform::SetProgramFolderForTesting(std::filesystem::path(VEKO_STAGE_BIN_DIR).wstring());
    EXPECT_EQ(zrfunc::stgy::CDlgOptStgyOrderInsert::HelpAddress(), L"https://www.veko-terminal.example/");
    // A file without the key gives the product's page.
    frametest::ScratchFolder root("strategy_help");
    // The settings are looked up beside the program folder, not in it: with bin as the program
    // folder, the file is in its neighbour Cfg.
    std::filesystem::create_directories(root.Path() / "bin");
    std::filesystem::create_directories(root.Path() / "Cfg" / "help");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before HelpAddress reads it. The file has the right section but only another page's key.
    std::ofstream(root.Path() / "Cfg" / "help" / "help.ini") << "[HELP]\nArbCalendarSpread=https://a.example/\n";
    platform::SetProgramFolderForTesting(platform::Utf8ToWide((root.Path() / "bin").string()));
    EXPECT_EQ(zrfunc::stgy::CDlgOptStgyOrderInsert::HelpAddress(), zrfunc::ProductHomePage);
    // Opening the stream again replaces the old content. The different answer below shows that the
    // file is read on each call, not remembered.
    std::ofstream(root.Path() / "Cfg" / "help" / "help.ini") << "[HELP]\nOptionStrategy=file:///etc/passwd\n";
    // HelpAddress returns what the file says, whatever kind of address it is; the decision whether
    // to open it belongs to OpenHelpPage.
    EXPECT_EQ(zrfunc::stgy::CDlgOptStgyOrderInsert::HelpAddress(), L"file:///etc/passwd");
    platform::SetProgramFolderForTesting(L"");
    for (const wchar_t* address : { L"file:///etc/passwd", L"/usr/bin/xterm", L"https://a.example/ -e", L"" })
        EXPECT_FALSE(zrfunc::OpenHelpPage(address, L"期权策略")) << address;
}

}  // namespace strategygraphstest
