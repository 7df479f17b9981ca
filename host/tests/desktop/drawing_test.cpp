// Drawing on rb2705's K-line under a user's mouse, on the shipped settings: the chart's menu
// entry 画线工具 shows the drawing toolbar in from the chart's top right corner, its 线段 button
// and two clicks on the price pane draw a segment in the toolbar's pen, and the drawings come
// back after a closed and after a killed program; the toolbar's 画线管理 lists the segment, and
// a tick and 删除 there take it off the chart and out of the drawing store; the segment's
// right-click menu entry 画线属性 opens the drawing's property dialog, whose 5-pixel width entry
// and 确定 widen the segment for good.
#include <X11/keysym.h>

#include <csignal>

#include "platform/codec.h"
#include "sqlitekit/SqliteKit.h"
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

    // The 画线管理 button: the last group's, 8,129 28x28 of the toolbar.
    static POINT ManagerButton(const XTopLevel& bar) { return POINT { bar.rect.left + 22, bar.rect.top + 143 }; }
    // The manager dialog's template is 538 x 233 dialog units.
    static POINT InManager(const XTopLevel& dialog, int x, int y) { return InDialog(dialog, 538, 233, x, y); }
    // The drawings the program's store holds: the rows of "LineKit" in its dt.db; -1 without one.
    long long StoredDrawings() const
    {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(m_base, error)) {
            if (entry.path().filename() != "dt.db") continue;
            try {
                sqlitekit::SqliteDatabase db;
                db.Open(platform::WideToUtf16(platform::Utf8ToWide(entry.path().string())), 5000);
                return db.ScalarQuery(u"SELECT COUNT(*) FROM LineKit");
            } catch (const sqlitekit::SqliteError&) {
                return -1;
            }
        }
        return -1;
    }

    void DrawAndKeep();
    // Closed with Alt+F4 and its confirmation, started again and logged in: rb2705's K-line.
    void CloseAndStartAgain();
    // A point of the drawn segment in the column of the clicks' middle: its pen within 20 pixels
    // up or down.
    std::optional<POINT> OnTheSegment(const Line& line) const
    {
        const int x = (line.from.x + line.to.x) / 2, y = (line.from.y + line.to.y) / 2;
        for (int d = 0; d <= 20; ++d)
            for (const int dy : { d, -d })
                if (Pixels(Frame(x, y + dy, x + 1, y + dy + 1), PenColour) > 0) return POINT { x, y + dy };
        return std::nullopt;
    }
    // The pointer on the segment, its menu's 画线属性 (the third of its three rows): the property
    // dialog once it shows.
    std::optional<XTopLevel> OpenTheProperties(const Line& line)
    {
        const auto on = OnTheSegment(line);
        if (!on) return std::nullopt;
        m_x->Move(At(on->x - 30, on->y - 30).x, At(on->x - 30, on->y - 30).y);
        m_x->Move(At(on->x, on->y).x, At(on->x, on->y).y);
        auto before = Windows();
        m_x->Click(At(on->x, on->y), 3);
        const auto shown = WaitNew(before);
        const auto menu = shown ? Settled(shown->xid) : shown;
        if (!menu) return std::nullopt;
        KeepScreen("drawing-line-menu.png");
        m_x->Click(POINT { Centre(menu->rect).x, menu->rect.top + (menu->rect.bottom - menu->rect.top) * 5 / 6 });
        const auto dialog = WaitFor(Titled("画线属性"));
        return dialog ? Settled(dialog->xid) : dialog;
    }
    // The parameter page's width list of the first row: the dialog's tab control at 6,21 of its
    // 287 x 311 units, the page 1 and 22 pixels into it, the editor at 7,17 units of the page and
    // the list at 180,0 pixels of the editor, 60 x 20.
    static POINT WidthList(const XTopLevel& dialog)
    {
        const POINT tab = InDialog(dialog, 287, 311, 6, 21);
        const POINT editor = InDialog(dialog, 287, 311, 6 + 7, 21 + 17);
        return POINT { editor.x + 1 + 210, tab.y + 22 + (editor.y - tab.y) + 10 };
    }
    // The pen's pixels of the chart before anything was drawn (the moving averages have a few).
    std::size_t m_bare { 0 };
    // The toolbar the drawing was made with.
    std::optional<XTopLevel> m_bar;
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
    m_bar = bar;
}

void DrawingOnTheDesktop::CloseAndStartAgain()
{
    ASSERT_TRUE(AltF4OnTheFrame()) << DescribeWindows();
    ASSERT_TRUE(WaitFor(Titled("退出确认"))) << DescribeWindows();
    m_x->Tap(XK_KP_Enter);
    ASSERT_TRUE(m_program->Wait(30s).has_value()) << DescribeWindows();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenRb2705sKLine()) << DescribeLook() << DescribeWindows();
}

TEST_P(DrawingOnTheDesktop, ASegmentDrawnWithTheToolBarStaysOverARestartAndAKill)
{
    ASSERT_NO_FATAL_FAILURE(DrawAndKeep());

    // Closed and started again: the segment shows on rb2705's K-line.
    ASSERT_NO_FATAL_FAILURE(CloseAndStartAgain());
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

TEST_P(DrawingOnTheDesktop, TheManagerListsTheSegmentAndDeletesItFromTheChartAndTheStore)
{
    ASSERT_NO_FATAL_FAILURE(DrawAndKeep());
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return StoredDrawings() == 1; }, ShowLimit)) << StoredDrawings();

    m_x->Click(ManagerButton(*m_bar));
    const auto asked = WaitFor([](const XTopLevel& w) { return w.title == "画线管理" && w.rect.right - w.rect.left > 500; });
    const auto dialog = asked ? Settled(asked->xid) : asked;
    ASSERT_TRUE(dialog) << DescribeWindows();
    KeepScreen("drawing-manager.png");
    // The segment's row shows its name and type; no second row.
    const POINT first = InManager(*dialog, 7, 18);
    EXPECT_GT(Marks(RECT { first.x + 30, first.y + 4, first.x + 250, first.y + 22 }), 20u) << "no row for the segment";
    EXPECT_EQ(Marks(RECT { first.x + 30, first.y + 29, first.x + 250, first.y + 47 }), 0u) << "a second row";

    // Its tick, 删除 and 是 (the question's default is 否).
    m_x->Click(POINT { first.x + 13, first.y + 13 });
    m_x->Click(InManager(*dialog, 49 + 17, 215 + 7));
    const auto question = WaitFor(Titled("警告"));
    ASSERT_TRUE(question && Settled(question->xid)) << DescribeWindows();
    m_x->Tap(XK_Left);
    m_x->Tap(XK_Return);
    ASSERT_TRUE(WaitGone(Titled("警告"))) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Marks(RECT { first.x + 30, first.y + 4, first.x + 250, first.y + 22 }) == 0; },
                                       ShowLimit))
        << "the row stays";
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return StoredDrawings() == 0; }, ShowLimit)) << StoredDrawings();

    // 关闭: the chart shows no segment any more.
    m_x->Click(InManager(*dialog, 501 + 16, 215 + 7));
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == dialog->xid; })) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Ink() < m_bare + SegmentInk / 2; }, 20s))
        << Ink() << " pen pixels after the delete, " << m_bare << " before the drawing";
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

TEST_P(DrawingOnTheDesktop, ThePropertyDialogsFivePixelWidthWidensTheSegmentForGood)
{
    ASSERT_NO_FATAL_FAILURE(DrawAndKeep());
    const std::size_t thin = Ink();
    const auto dialog = OpenTheProperties(First);
    if (!dialog) KeepScreen("drawing-properties-unready.png");
    ASSERT_TRUE(dialog) << DescribeWindows();
    EXPECT_TRUE(Inside(m_frame.rect, dialog->rect)) << "over the frame\n" << DescribeWindows();
    KeepScreen("drawing-properties.png");

    // The list drops down on a click; its third entry of three is the 5-pixel line. 确定 once
    // the list closed.
    const auto shown = Windows();
    m_x->Click(WidthList(*dialog));
    const auto list = WaitNew(shown);
    ASSERT_TRUE(list) << "the width list drops down\n" << DescribeWindows();
    const auto dropped = Settled(list->xid);
    ASSERT_TRUE(dropped) << DescribeWindows();
    m_x->Click(POINT { Centre(dropped->rect).x, dropped->rect.top + (dropped->rect.bottom - dropped->rect.top) * 5 / 6 });
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == list->xid; })) << DescribeWindows();
    KeepScreen("drawing-properties-wide.png");
    m_x->Click(InDialog(*dialog, 287, 311, 198, 297));
    ASSERT_TRUE(WaitGone(Titled("画线属性"))) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Ink() >= thin + 3 * SegmentInk; }, 20s))
        << Ink() << " pen pixels after 确定, " << thin << " before";
    KeepScreen("drawing-wide.png");

    ASSERT_NO_FATAL_FAILURE(CloseAndStartAgain());
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Ink() >= m_bare + 4 * SegmentInk; }, 20s))
        << Ink() << " pen pixels after the restart, " << m_bare << " before the drawing";
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

TEST_P(DrawingOnTheDesktop, Demo) { DrawAndKeep(); }

INSTANTIATE_TEST_SUITE_P(Desktop, DrawingOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopdrawing
