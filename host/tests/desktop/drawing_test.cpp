// Drawing on rb2705's K-line under a user's mouse, on the shipped settings: the chart's menu
// entry 画线工具 shows the drawing toolbar in from the chart's top right corner, its 线段 button
// and two clicks on the price pane draw a segment in the toolbar's pen, and the drawings come
// back after a closed and after a killed program.
#include <X11/keysym.h>

#include <csignal>

#include "terminal_desktop.h"

namespace desktopdrawing {

using namespace desktopterminal;

// The toolbar's pen colour on the shipped settings, RGB(226, 113, 0), as the screen shows it.
constexpr std::uint32_t PenColour = 0xE27100;

class DrawingOnTheDesktop : public Terminal {
protected:
    // rb2705's K-line: 期货 (unless the report shows already, as at a later start), a double
    // click on its row, then F5.
    bool OpenRb2705sKLine()
    {
        const RECT rb2705 = Frame(240, 245, 310, 262);
        const bool shown = desktoptest::WaitUntil([&] { return Marks(rb2705) > 20; }, 5s);
        if (!shown && !OpenTheFuturesReport()) return false;
        const auto report = m_x->Pixels(ReportHeader());
        if (!DoubleClick(ReportRow(Rb2705Row))) return false;
        if (!desktoptest::WaitUntil([&] { return m_x->Pixels(ReportHeader()) != report; }, 20s)) return false;
        m_x->Tap(XK_F5);
        return desktoptest::WaitUntil([&] { return Look().KLine(); }, 20s) && WaitStill(Chart(), 30s);
    }
    RECT Chart() const { return Frame(300, 90, 1300, 600); }
    // The chart's menu away from its lines, then 画线工具, its fourteenth row (after the page's
    // five, the chart's five, a line and 区间统计): the toolbar once it shows.
    std::optional<XTopLevel> ShowTheToolBar()
    {
        auto before = Windows();
        m_x->Click(At(500, 150), 3);
        const auto shown = WaitNew(before);
        const auto menu = shown ? Settled(shown->xid) : shown;
        if (!menu) return std::nullopt;
        KeepScreen("drawing-menu.png");
        before = Windows();
        m_x->Click(POINT { Centre(menu->rect).x, menu->rect.top + (menu->rect.bottom - menu->rect.top) * ToolRow / 1000 });
        const auto bar = WaitNew(before);
        return bar ? Settled(bar->xid) : bar;
    }
    // The 线段 button: the first group's button, 12,24 20x26 of the toolbar.
    static POINT SegmentButton(const XTopLevel& bar) { return POINT { bar.rect.left + 22, bar.rect.top + 37 }; }
    // A segment drawn with the toolbar's 线段 from `from` to `to` (frame points): true once the
    // chart shows that many more pixels of the pen's colour and the pen runs through the clicked
    // points. (The chart rescales its prices as the market moves, and the segment with them: after
    // a restart its pixels are counted over the whole chart.)
    bool DrawASegment(const XTopLevel& bar, POINT from, POINT to)
    {
        const std::size_t before = Ink();
        m_x->Click(SegmentButton(bar));
        m_x->Click(At(from.x, from.y));
        // The second press comes after the double-click time, as two clicks of a user do.
        const POINT middle = At((from.x + to.x) / 2, (from.y + to.y) / 2);
        m_x->Move(middle.x, middle.y);
        desktoptest::WaitUntil([] { return false; }, std::chrono::milliseconds(2 * DoubleClickMs));
        m_x->Click(At(to.x, to.y));
        return desktoptest::WaitUntil([&] { return Ink() >= before + SegmentInk && InkAlong(from, to) >= 8; }, 20s);
    }
    // Of the 9 points that part the segment from `from` to `to` in tenths, those with the pen
    // within a pixel across and `Reach` up or down.
    int InkAlong(POINT from, POINT to) const
    {
        int inked = 0;
        for (int k = 1; k <= 9; ++k) {
            const int x = from.x + (to.x - from.x) * k / 10;
            const int y = from.y + (to.y - from.y) * k / 10;
            inked += Pixels(Frame(x - 1, y - Reach, x + 2, y + Reach + 1), PenColour) > 0 ? 1 : 0;
        }
        return inked;
    }
    // The pen's pixels over the chart.
    std::size_t Ink() const { return Pixels(Chart(), PenColour); }
    // How far the pen may pass a clicked point: the shipped settings snap an anchor to a price of
    // its bar within 15 pixels.
    static constexpr int Reach = 15;
    // What a segment adds at least: it spans 340 columns or more.
    static constexpr std::size_t SegmentInk = 300;
    struct Line {
        POINT from, to;
    };
    static constexpr Line First { { 560, 420 }, { 900, 240 } };
    static constexpr Line Second { { 620, 200 }, { 1000, 380 } };
    // 画线工具's row, in thousandths of the menu's height.
    static constexpr int ToolRow = 505;

    void DrawAndKeep();
    // The pen's pixels of the chart before anything was drawn (the moving averages have a few).
    std::size_t m_bare { 0 };
};

void DrawingOnTheDesktop::DrawAndKeep()
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenRb2705sKLine()) << DescribeLook() << DescribeWindows();
    const auto bar = ShowTheToolBar();
    if (!bar) KeepScreen("drawing-unready.png");
    ASSERT_TRUE(bar) << DescribeWindows();
    EXPECT_TRUE(Inside(m_frame.rect, bar->rect)) << DescribeWindows();
    EXPECT_GT(bar->rect.left, Centre(m_frame.rect).x) << "the toolbar is at the chart's right\n" << DescribeWindows();
    m_bare = Ink();
    const bool drawn = DrawASegment(*bar, First.from, First.to);
    KeepScreen(drawn ? "drawing.png" : "drawing-unready.png");
    ASSERT_TRUE(drawn) << InkAlong(First.from, First.to) << " of 9 points along the clicks inked\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

TEST_P(DrawingOnTheDesktop, ASegmentDrawnWithTheToolBarStaysOverARestartAndAKill)
{
    ASSERT_NO_FATAL_FAILURE(DrawAndKeep());

    // Closed and started again: the segment shows on rb2705's K-line.
    ASSERT_NO_FATAL_FAILURE(CloseAndStartAgain());
    ASSERT_TRUE(OpenRb2705sKLine()) << DescribeLook() << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Ink() >= m_bare + SegmentInk; }, 20s))
        << Ink() << " pen pixels after the restart, " << m_bare << " before the drawing";

    // One more, then killed: both show at the next start.
    const auto bar = ShowTheToolBar();
    ASSERT_TRUE(bar) << DescribeWindows();
    ASSERT_TRUE(DrawASegment(*bar, Second.from, Second.to)) << DescribeWindows();
    KeepScreen("drawing-two.png");
    ::kill(-m_program->Pid(), SIGKILL);
    ASSERT_TRUE(m_program->Wait(10s)) << "the killed program did not end";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenRb2705sKLine()) << DescribeLook() << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Ink() >= m_bare + 2 * SegmentInk; }, 20s))
        << Ink() << " pen pixels after the kill, " << m_bare << " before the drawings";
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

TEST_P(DrawingOnTheDesktop, Demo) { DrawAndKeep(); }

INSTANTIATE_TEST_SUITE_P(Desktop, DrawingOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopdrawing
