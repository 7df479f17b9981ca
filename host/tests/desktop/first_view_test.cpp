// What a new user meets first, with the settings the installation ships: the futures report's
// row opens the combined window on its time-sharing page, whose chart shows whole at once.
#include <X11/keysym.h>

#include <algorithm>

#include "terminal_desktop.h"

namespace desktopterminal {

class FirstViewOnTheDesktop : public Terminal {
protected:
    // The time-sharing chart of the shipped page at 1600 x 900: the price scale left of the plot,
    // the percentage scale right of it, the time axis under it, and the price pane's upper part.
    struct TrendLook {
        std::size_t priceScale { 0 }, percentScale { 0 }, timeAxis { 0 }, priceLine { 0 };
        bool Whole() const { return priceScale >= 300 && percentScale >= 300 && timeAxis >= 200 && priceLine >= 1500; }
        std::string Describe() const
        {
            return std::to_string(priceScale) + " price-scale, " + std::to_string(percentScale) + " percentage-scale, " +
                   std::to_string(timeAxis) + " time-axis and " + std::to_string(priceLine) + " price-line pixels";
        }
    };

    void MoveTo(POINT at) { m_x->Move(at.x, at.y); }

    // 期货 in the navigation bar: the futures report, once its rb2705 row shows.
    void ShowTheFuturesReport()
    {
        const RECT header = Frame(60, 62, 300, 80);
        const RECT rb2705 = Frame(240, 245, 310, 262);
        const auto start = m_x->Pixels(header);
        m_x->Click(At(24, 160));
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(header) != start && Marks(rb2705) > 20; }, 60s))
            << "the futures report shows no rb2705 row";
    }

    TrendLook Look() const
    {
        TrendLook look;
        look.priceScale = Marks(Frame(66, 82, 120, 540));
        look.percentScale = Marks(Frame(1300, 82, 1352, 540));
        // Right of today's minutes: the labels of the afternoon, no bars.
        look.timeAxis = Marks(Frame(780, 856, 1290, 872));
        look.priceLine = Pixels(Frame(130, 100, 740, 560), ThemeColour("走势线颜色"));
        return look;
    }
};

TEST_P(FirstViewOnTheDesktop, TheDoubleClickedRowShowsItsTimeSharingChartWhole)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    TrendLook look;
    const bool whole = desktoptest::WaitUntil([&] { return (look = Look()).Whole(); }, 20s);
    KeepScreen("trend.png");
    EXPECT_TRUE(whole) << "the first time-sharing chart: " << look.Describe() << "\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The K-line chart's price tag at the right axis follows the pointer over the plot and goes when
// the pointer leaves it for a window above the chart (its context menu): the repaint that
// follows does not draw it again where the cursor stands.
TEST_P(FirstViewOnTheDesktop, TheKLinesAxisTagGoesWhenThePointerLeavesThePlot)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    // The axis column right of the last bars, with the pointer away from the chart.
    const RECT column = Frame(1262, 100, 1352, 590);
    MoveTo(At(760, 200));
    MoveTo(At(24, 400));
    ASSERT_TRUE(WaitStill(column, 20s));
    const auto before = m_x->Pixels(column);

    MoveTo(At(760, 330));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(column) != before; }, ShowLimit))
        << "no price tag at the axis";
    KeepScreen("tag.png");
    const auto windows = Windows();
    m_x->Click(At(760, 330), 3);
    const auto menu = WaitNew(windows);
    ASSERT_TRUE(menu) << DescribeWindows();
    const auto placed = Settled(menu->xid);
    ASSERT_TRUE(placed) << DescribeWindows();
    m_x->Move(Centre(placed->rect).x, Centre(placed->rect).y);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(column) == before; }, ShowLimit))
        << "the price tag stays while the pointer is on the menu";
    KeepScreen("left.png");
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The futures report's columns run past the window's right edge, 时间 last: the horizontal scroll
// bar's thumb dragged right brings that column whole into view.
TEST_P(FirstViewOnTheDesktop, TheReportsThumbDraggedRightBringsItsLastColumnIntoView)
{
    // The report tab's balloon would stand over the thumb.
    TurnTheGuideOff();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(ShowTheFuturesReport());
    const RECT header = Frame(60, 62, 1600, 80);
    // The header's right end: the last column's title is cut at the window's edge.
    const RECT edge = Frame(1560, 66, 1596, 80);
    ASSERT_TRUE(WaitStill(header, 20s));
    KeepScreen("report.png");
    ASSERT_GT(Marks(edge), 0u) << "the last column is not cut: nothing to scroll";
    const auto before = m_x->Pixels(header);

    // The thumb of the bar right of the tabs, dragged to the bar's right end.
    m_x->Drag(At(1500, 863), 95, 0);
    const bool scrolled = desktoptest::WaitUntil([&] { return m_x->Pixels(header) != before && Marks(edge) == 0; }, ShowLimit);
    KeepScreen("scrolled.png");
    EXPECT_TRUE(scrolled) << "the header did not scroll its last column into view";
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The cell's maximise button sits in the report's top-right corner, over the end of the 时间
// header. While the pointer is in the cell the button shows lit (its maximise glyph), not as a
// blank block over the header; once the pointer has left the cell it is lit no more.
TEST_P(FirstViewOnTheDesktop, TheCellsCornerButtonShowsItsGlyphOverTheReportsLastHeader)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(ShowTheFuturesReport());
    ASSERT_TRUE(WaitStill(Frame(60, 62, 1600, 80), 20s));
    // The button: 14 pixels square, 2 inside the cell's top-right corner.
    const RECT button = Frame(1581, 67, 1595, 81);
    const auto lit = [&] {
        std::size_t light = 0;
        for (const std::uint32_t p : m_x->Pixels(button))
            light += ((p >> 16) & 0xFF) >= 200 && ((p >> 8) & 0xFF) >= 200 && (p & 0xFF) >= 200;
        return light;
    };
    MoveTo(At(800, 500));
    std::size_t glyph = 0;
    const bool shown = desktoptest::WaitUntil([&] { return (glyph = lit()) >= 12; }, ShowLimit);
    KeepScreen("in-cell.png");
    EXPECT_TRUE(shown) << glyph << " light pixels in the button";
    EXPECT_LT(Pixels(button, 0x50505A), 20u) << "a blank block covers the header's end";

    MoveTo(At(24, 500));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return lit() == 0; }, ShowLimit)) << "the button stays lit";
    KeepScreen("left-cell.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The report row's 周期同列 (its context menu's third item, chosen with the keys) replaces the
// report by the multi-cycle window: each of its four cells shows the contract's chart.
TEST_P(FirstViewOnTheDesktop, TheMultiCycleWindowShowsAChartInEachOfItsCells)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(ShowTheFuturesReport());
    const auto windows = Windows();
    m_x->Click(At(275, 253), 3);
    const auto shown = WaitNew(windows);
    ASSERT_TRUE(shown) << DescribeWindows();
    const auto menu = Settled(shown->xid);
    ASSERT_TRUE(menu) << DescribeWindows();
    KeepScreen("report-menu.png");
    for (int i = 0; i < 3; ++i) m_x->Tap(XK_Down);
    m_x->Tap(XK_Return);
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; })) << DescribeWindows();
    MoveTo(At(24, 400));

    // The grid under the window's button bar, two by two; each cell's inside, away from its
    // border and title.
    const RECT grid = Frame(60, 90, 1596, 850);
    const int midX = (grid.left + grid.right) / 2, midY = (grid.top + grid.bottom) / 2;
    const RECT cells[] = { { grid.left + 30, grid.top + 40, midX - 30, midY - 30 },
                           { midX + 30, grid.top + 40, grid.right - 30, midY - 30 },
                           { grid.left + 30, midY + 40, midX - 30, grid.bottom - 30 },
                           { midX + 30, midY + 40, grid.right - 30, grid.bottom - 30 } };
    std::vector<std::size_t> marks(4);
    const bool drawn = desktoptest::WaitUntil([&] {
        for (size_t i = 0; i < 4; ++i) marks[i] = Marks(cells[i]);
        return std::all_of(marks.begin(), marks.end(), [](std::size_t m) { return m >= 1000; });
    }, 30s);
    KeepScreen("cycles.png");
    EXPECT_TRUE(drawn) << "marks in the four cells: " << marks[0] << ", " << marks[1] << ", " << marks[2] << ", " << marks[3]
                       << "\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The chart's 窗口 ▸ 周期同列 (the third of the buttons at the chart's top right) maximises the cell
// (its corner button turns into the restore button) and turns it into the multi-cycle window;
// its button bar's 返回 brings the time-sharing page back as it was, in a cell no longer
// maximised, the information panel beside the chart included.
TEST_P(FirstViewOnTheDesktop, ReturnFromTheMultiCycleWindowBringsBackThePanel)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    // The panel's order book titles, 卖五 to 买五, right of the chart: text that no quote changes.
    const RECT titles = Frame(1360, 97, 1386, 277);
    ASSERT_GT(Marks(titles), 300u) << "the page shows no panel";
    const auto shown = m_x->Pixels(titles);
    // The cell's corner button, with the pointer away from the cell.
    const RECT corner = Frame(1581, 67, 1595, 81);
    MoveTo(At(24, 400));
    ASSERT_TRUE(WaitStill(corner, 20s));
    const auto normal = m_x->Pixels(corner);

    const auto windows = Windows();
    m_x->Click(At(1256, 73));
    const auto opened = WaitNew(windows);
    ASSERT_TRUE(opened) << DescribeWindows();
    const auto menu = Settled(opened->xid);
    ASSERT_TRUE(menu) << DescribeWindows();
    for (int i = 0; i < 2; ++i) m_x->Tap(XK_Down);
    m_x->Tap(XK_Return);
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; })) << DescribeWindows();
    MoveTo(At(24, 400));
    // The grid's right half holds a K-line chart where the panel stood.
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(titles) != shown; }, 30s)) << "no multi-cycle window";
    // 返回, the last button of the bar above the grid, once the bar shows it.
    ASSERT_TRUE(WaitStill(Frame(1540, 64, 1580, 82), 20s));
    // The maximise may reach the cell after the new window is drawn: wait for the restore button.
    const bool maximised = desktoptest::WaitUntil([&] { return m_x->Pixels(corner) != normal; }, 30s);
    ASSERT_TRUE(WaitStill(corner, 20s));
    KeepScreen("cycles.png");
    ASSERT_TRUE(maximised) << "the cell is not maximised";
    // One click, and the pointer stays on the button until the page is back: under openbox the
    // X server reports the release where the pointer is once the window manager lets the
    // press go, so a move right after the click took the release off the button.
    m_x->Click(At(1560, 73));
    const bool back = desktoptest::WaitUntil([&] { return m_x->Pixels(titles) == shown; }, 20s);
    KeepScreen("back.png");
    EXPECT_TRUE(back) << Marks(titles) << " marks where the panel's titles stood";
    MoveTo(At(24, 400));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(corner) == normal; }, 20s)) << "the cell stays maximised";
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, FirstViewOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
