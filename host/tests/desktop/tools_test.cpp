// The tools' instructions on a desktop, by X input only: the disclaimer the frame shows at its
// first start (refused, it ends the program; accepted, it never shows again), the 工具 menu's
// 数据下载 over a ticked block and 循环报价 moving the combined window through its block, and
// the passing grey notice a PageUp past the report's first row raises.
#include <X11/keysym.h>

#include <algorithm>

#include "terminal_desktop.h"

namespace desktoptools {

using namespace desktopterminal;

class ToolsOnTheDesktop : public Terminal {
protected:


    bool Quit()
    {
        if (!AltF4OnTheFrame()) return false;
        const auto confirmation = WaitFor(Titled("退出确认"));
        if (!confirmation || !WaitKeyboard(*confirmation)) return false;
        m_x->Tap(XK_Return);
        return m_program->Wait(60s).has_value();
    }
};

TEST_P(ToolsOnTheDesktop, TheDisclaimerWaitsForTheTickAndThenNeverShowsAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    m_disclaimerAccepted = true;  // this test answers it itself
    ASSERT_TRUE(LoggedIn());
    const auto dialog = WaitDisclaimer();
    ASSERT_TRUE(dialog) << DescribeWindows() << ProgramOutput();
    EXPECT_GT(StackIndex(dialog->xid), StackIndex(m_frame.xid)) << "over the frame\n" << DescribeWindows();
    KeepScreen("disclaimer.png");

    // 确定 alone: disabled until the box is ticked.
    m_x->Tap(XK_Return);
    EXPECT_FALSE(WaitGone([&](const XTopLevel& w) { return w.xid == dialog->xid; }, 2s)) << "确定 closed it unticked";
    m_x->Click(InDialog(*dialog, 501, 213, 20, 196));
    m_x->Click(InDialog(*dialog, 501, 213, 464, 196));
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == dialog->xid; })) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());

    ASSERT_TRUE(Quit()) << DescribeWindows() << ProgramOutput();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    // The frame takes clicks at once: no modal disclaimer holds it.
    ASSERT_NO_FATAL_FAILURE(ExpectFrameTakesTheKeys());
    EXPECT_FALSE(Find(Titled("免责条款"))) << DescribeWindows();
}

TEST_P(ToolsOnTheDesktop, EscapeOnTheFirstDisclaimerEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    m_disclaimerAccepted = true;
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(WaitDisclaimer()) << DescribeWindows();
    m_x->Tap(XK_Escape);
    const auto code = m_program->Wait(60s);
    ASSERT_TRUE(code.has_value()) << "the program went on\n" << DescribeWindows();
    EXPECT_TRUE(fs::is_empty(Root() / "Dump")) << ProgramOutput();
}

TEST_P(ToolsOnTheDesktop, DataDownloadRequestsEveryInstrumentOfATickedBlock)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(ChooseTool(5)) << DescribeWindows();
    const auto shown = WaitFor(Titled("下载数据"));
    ASSERT_TRUE(shown) << DescribeWindows();
    const auto dialog = Settled(shown->xid);
    ASSERT_TRUE(dialog);
    // The instrument tree (119,17)-(296,167): its first row "国内期货" opened by its button,
    // the second row's box (the first exchange) ticked.
    const POINT tree = InDialog(*dialog, 309, 222, 119, 17);
    const RECT progress { InDialog(*dialog, 309, 222, 8, 179).x, InDialog(*dialog, 309, 222, 8, 179).y,
                          InDialog(*dialog, 309, 222, 236, 187).x, InDialog(*dialog, 309, 222, 236, 187).y };
    const RECT status { InDialog(*dialog, 309, 222, 7, 194).x, InDialog(*dialog, 309, 222, 7, 194).y,
                        InDialog(*dialog, 309, 222, 177, 206).x, InDialog(*dialog, 309, 222, 177, 206).y };
    const auto firstRow = [&](int row) { return tree.y + 1 + row * 19 + 9; };
    m_x->Click(POINT { tree.x + 1 + 9, firstRow(0) });
    m_x->Click(POINT { tree.x + 1 + 38 + 6, firstRow(1) });
    const auto before = SettledPixels(status);
    // The bar's middle row: one colour from its start to its end once every request went out.
    const RECT bar { progress.left + 3, (progress.top + progress.bottom) / 2, progress.right - 3,
                     (progress.top + progress.bottom) / 2 + 1 };
    const auto empty = SettledPixels(bar);
    const auto full = [&] {
        const auto row = m_x->Pixels(bar);
        return !row.empty() && row != empty && std::all_of(row.begin(), row.end(), [&](std::uint32_t p) { return p == row[0]; });
    };
    m_x->Click(InDialog(*dialog, 309, 222, 212, 207));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(status) != before; }, ShowLimit)) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil(full, ShowLimit)) << "the progress bar did not fill";
    KeepScreen("data-download.png");
    m_x->Click(InDialog(*dialog, 309, 222, 274, 207));
    EXPECT_TRUE(WaitGone(Titled("下载数据"))) << DescribeWindows();
}

// The simulator's clock stands still, so only a change of instrument redraws the chart.
class CyclingOnTheDesktop : public ToolsOnTheDesktop {
protected:
    CyclingOnTheDesktop() { m_quoteClock = "manual"; }
};

TEST_P(CyclingOnTheDesktop, TheCombinedWindowMovesThroughItsBlockUntilStopped)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow());
    const RECT chart = Frame(300, 90, 1300, 600);
    const auto start = SettledPixels(chart);

    ASSERT_TRUE(ChooseTool(4)) << DescribeWindows();
    const auto shown = WaitFor(Titled("循环报价时间设定"));
    ASSERT_TRUE(shown) << DescribeWindows();
    const auto dialog = Settled(shown->xid);
    ASSERT_TRUE(dialog && WaitKeyboard(*dialog));
    m_x->Click(InDialog(*dialog, 180, 53, 118, 15));
    m_x->Chord(XK_Control_L, XK_a);
    m_x->Tap(XK_BackSpace);
    m_x->Type("2");
    m_x->Click(InDialog(*dialog, 180, 53, 57, 39));
    ASSERT_TRUE(WaitGone(Titled("循环报价时间设定"))) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(chart) != start; }, 8s))
        << "the chart stayed on rb2705\n" << DescribeWindows();

    ASSERT_TRUE(ChooseTool(4));
    // Clicked where a window manager placed it, as the first time.
    const auto reopened = WaitFor(Titled("循环报价时间设定"));
    const auto again = reopened ? Settled(reopened->xid) : reopened;
    ASSERT_TRUE(again && WaitKeyboard(*again)) << DescribeWindows();
    m_x->Click(InDialog(*again, 180, 53, 123, 39));
    ASSERT_TRUE(WaitGone(Titled("循环报价时间设定")));
    const auto held = SettledPixels(chart);
    EXPECT_FALSE(desktoptest::WaitUntil([&] { return m_x->Pixels(chart) != held; }, 5s)) << "it went on cycling";
}

TEST_P(ToolsOnTheDesktop, PageUpPastTheFirstRowShowsTheGreyNoticeForThreeSeconds)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport());
    m_x->Click(ReportRow(1));
    m_x->Tap(XK_Return);
    ASSERT_TRUE(WaitStill(Frame(300, 90, 1300, 600), 30s));
    const auto before = Windows();
    const auto started = std::chrono::steady_clock::now();
    m_x->Tap(XK_Prior);
    // The box: a small window titled "提示" over the frame, grey under its white line.
    const auto box = WaitNew(before);
    ASSERT_TRUE(box) << "no notice\n" << DescribeWindows();
    EXPECT_EQ(box->title, "提示");
    EXPECT_GE(box->rect.right - box->rect.left, 290);
    EXPECT_LT(box->rect.bottom - box->rect.top, 120);
    EXPECT_TRUE(Inside(m_frame.rect, box->rect)) << DescribeWindows();
    EXPECT_GT(StackIndex(box->xid), StackIndex(m_frame.xid));
    KeepScreen("flush-box.png");
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == box->xid; }, 10s)) << "the box stayed";
    EXPECT_GE(std::chrono::steady_clock::now() - started, 2500ms) << "the box went before its time";
}

INSTANTIATE_TEST_SUITE_P(Desktop, ToolsOnTheDesktop, testing::Bool(), ManagerName);
INSTANTIATE_TEST_SUITE_P(Desktop, CyclingOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktoptools
