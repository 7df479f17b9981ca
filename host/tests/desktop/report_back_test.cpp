// The futures report under a user's mouse, over a market whose clock stands still: a click on
// the header "幅度%" sorts it, a click selects the fourth row and a double click turns the cell
// into the chart of that instrument; "后退", the first item of the chart's context menu, brings
// the report back with the same rows in the same order and the same row selected.
#include <X11/keysym.h>

#include <thread>

#include "terminal_desktop.h"

namespace desktopterminal {

class ReportBackOnTheDesktop : public Terminal {
protected:
    ReportBackOnTheDesktop() { m_quoteClock = "manual"; }

    POINT At(int x, int y) const { return POINT { m_frame.rect.left + x, m_frame.rect.top + y }; }
    RECT Frame(int left, int top, int right, int bottom) const
    {
        return RECT { m_frame.rect.left + left, m_frame.rect.top + top, m_frame.rect.left + right, m_frame.rect.top + bottom };
    }
    // The shipped "期货" layout's first columns (序, 名称, 代码, 最新, 涨跌, 幅度%) over the
    // exchange's eleven rows, 18 pixels each below the header.
    RECT Rows() const { return Frame(64, 82, 560, 282); }
    POINT RowCentre(int row) const { return At(290, 91 + 18 * (row - 1)); }
    POINT ChangePercentHeader() const { return At(537, 74); }

    // The area once it has held still for a second.
    std::vector<std::uint32_t> Still(const RECT& area)
    {
        std::vector<std::uint32_t> last;
        int still = 0;
        desktoptest::WaitUntil([&] {
            std::vector<std::uint32_t> now = m_x->Pixels(area);
            still = now == last ? still + 1 : 0;
            last = std::move(now);
            std::this_thread::sleep_for(200ms);
            return still >= 5;
        }, 30s);
        return last;
    }
    // The mouse away from the report, so that no hover shows in it.
    void MouseAway()
    {
        const POINT away = At(24, 300);
        m_x->Move(away.x, away.y);
    }
};

TEST_P(ReportBackOnTheDesktop, TheReportComesBackSortedWithTheSameRowSelected)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const auto empty = m_x->Pixels(Rows());
    m_x->Click(At(24, 160));
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(Rows()) != empty; }, 60s)) << "the futures report shows no rows";
    MouseAway();
    const auto blockOrder = Still(Rows());

    // The mouse leaves only once the click has done its work, as a user's hand does.
    m_x->Click(ChangePercentHeader());
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(Rows()) != blockOrder; }, 30s)) << "the header click sorted nothing";
    MouseAway();
    const auto sorted = Still(Rows());
    m_x->Click(RowCentre(4));
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(Rows()) != sorted; }, 10s)) << "the click selected no row";
    MouseAway();
    const auto chosen = Still(Rows());
    KeepScreen("sorted.png");

    // The double click: the cell turns into the chart, which covers the report's rows.
    ASSERT_TRUE(DoubleClick(RowCentre(4))) << "its presses never came close enough to make a double click";
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(Rows()) != chosen; }, 30s))
        << "the row's double click opened nothing";
    Still(Frame(300, 90, 1300, 600));
    KeepScreen("chart.png");

    // The chart's context menu where no line or bar is; 后退 is its first item.
    const auto before = Windows();
    m_x->Click(At(1100, 200), 3);
    const auto shown = WaitNew(before);
    ASSERT_TRUE(shown) << DescribeWindows();
    const auto menu = Settled(shown->xid);
    ASSERT_TRUE(menu) << DescribeWindows();
    KeepScreen("chart-menu.png");
    m_x->Click(POINT { menu->rect.left + 40, menu->rect.top + 12 });
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; })) << DescribeWindows();
    MouseAway();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(Rows()) == chosen; }, 30s))
        << "the report did not come back sorted with the fourth row selected";
    KeepScreen("back.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, ReportBackOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
