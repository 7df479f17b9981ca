// The quote functions on a desktop, by X input only: the navigation entry "排名" and its nine
// panes, whose first row opens the time-sharing page.
#include <X11/keysym.h>

#include "terminal_desktop.h"

namespace desktopquotefunctions {

using namespace desktopterminal;

class QuoteFunctionsOnTheDesktop : public Terminal {
protected:
    std::vector<std::string> QuoteArguments() const override
    {
        return { "--panels", "--info-port", "0", "--log-json", RequestLog().string() };
    }

    fs::path RequestLog() const { return m_base / "requests.jsonl"; }

    // The navigation bar's entry `index`: 行情, 我的页面, 报价, 期货, 资讯, 排名, 官网, 报价牌.
    POINT NavigationEntry(int index) const { return At(22, 77 + 28 * index); }

    // The nine panes of the rankings page in the shipped layout: three by three, each a title
    // strip over its rows, 511 by 261 pixels from the page's corner (63, 88).
    static constexpr int PaneCount = 9;
    RECT PaneRows(int pane) const
    {
        const int column = pane % 3, row = pane / 3;
        const int left = 63 + 511 * column, top = 114 + 261 * row;
        return Frame(left + 2, top + 1, left + 508, top + 234);
    }

    // The first row of pane `pane` (24 pixels high), off its name's text.
    POINT FirstPaneRow(int pane) const
    {
        const RECT rows = PaneRows(pane);
        return POINT { rows.left + 240, rows.top + 11 };
    }

    // A pane holds rows: text unlike the page's ground ("背景色") in its row area.
    bool PaneFilled(int pane) const
    {
        const std::uint32_t ground = ThemeColour("背景色");
        const RECT rows = PaneRows(pane);
        const std::size_t all = std::size_t(rows.right - rows.left) * std::size_t(rows.bottom - rows.top);
        return all - Pixels(rows, ground) > 1000;
    }

    int FilledPanes() const
    {
        int filled = 0;
        for (int pane = 0; pane < PaneCount; ++pane) filled += PaneFilled(pane) ? 1 : 0;
        return filled;
    }

    // The quote simulator's field queries: dynamic-data requests (183) of kind 10.
    int FieldQueries() const
    {
        std::istringstream lines(ReadText(RequestLog()));
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find("\"server\":\"quote\"") != std::string::npos && line.find("\"type\":183,") != std::string::npos &&
                             line.find("\"fields\":[[1,\"10\"]") != std::string::npos
                         ? 1
                         : 0;
        return count;
    }

    // The page's chart area shows a time-sharing chart: its price line ("走势线颜色"), which
    // the rankings' texts never use, and no K-line candles.
    bool TimeSharingShown() const { return Pixels(Frame(125, 90, 1290, 590), ThemeColour("走势线颜色")) > 300 && !Look().KLine(); }

    // "排名" in the navigation bar: true once the nine panes hold rows.
    bool OpenTheRankings()
    {
        m_x->Click(NavigationEntry(5));
        return desktoptest::WaitUntil([&] { return FilledPanes() == PaneCount; }, 60s);
    }
};

// "排名" fills its nine panes from the quote simulator's field queries; a click on the first
// row of "今日涨幅" selects it, and a double click turns the page into its time-sharing chart.
TEST_P(QuoteFunctionsOnTheDesktop, TheRankingsFillTheirNinePanesAndARowOpensItsTimeSharingPage)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheRankings()) << FilledPanes() << " of the nine panes hold rows\n" << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return FieldQueries() > 0; }, ShowLimit)) << "no field query in the log";
    EXPECT_FALSE(TimeSharingShown());

    // A click selects the row: it changes, and the page stays.
    const POINT first = FirstPaneRow(0);
    const RECT row { PaneRows(0).left, first.y - 11, PaneRows(0).right, first.y + 12 };
    const auto unselected = SettledPixels(row);
    m_x->Click(first);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(row) != unselected; }, ShowLimit))
        << "the click left the row as it was";
    EXPECT_EQ(FilledPanes(), PaneCount);

    // A double click; pressed again only after a long wait with the rankings still shown (the
    // two presses came too far apart to make one).
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened && FilledPanes() == PaneCount; ++attempt) {
        m_x->Click(first);
        m_x->Click(first);
        opened = desktoptest::WaitUntil([&] { return TimeSharingShown(); }, 20s);
    }
    EXPECT_TRUE(opened) << "the double click opened no time-sharing page\n" << DescribeLook() << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, QuoteFunctionsOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopquotefunctions
