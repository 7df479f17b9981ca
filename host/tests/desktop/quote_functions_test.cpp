// The quote functions on a desktop, by X input only: the navigation entry "排名" and its nine
// panes, whose first row opens the time-sharing page; the own stocks' quote boards; the
// report's "基本资料" and its F10 pages, cached whole even by a program killed while one arrives;
// "资讯" and its article pop-up; the tick detail, the price-volume distribution and the K-line
// list; a new user's road over them, each step showing the right instrument. No run writes a
// password, token or license in clear.
#include <X11/keysym.h>

#include <signal.h>

#include <algorithm>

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
        // The news list's rows would fill the panes' areas too.
        return desktoptest::WaitUntil([&] { return FilledPanes() == PaneCount && !NewsPageShown(); }, 60s);
    }

    // The report's rows with --panels: rb2705 is the 17th of the shipped tab.
    static constexpr int PanelsRb2705Row = 17;
    // A report row's context menu: "基本资料" first, "加入自选" the tenth item under three rules.
    static constexpr int BasicInformationItem = 11, AddToOwnItem = 207;

    // A right click on report row `row`, then the item `itemTop` pixels under its menu's top.
    bool ChooseFromRowMenu(int row, int itemTop)
    {
        const auto menu = OpenContextMenu(ReportRow(row));
        if (!menu) return false;
        m_x->Click(POINT { menu->rect.left + 40, menu->rect.top + itemTop });
        return WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; });
    }

    // The F10 page's title cells (a row of eight 60 pixels wide from x 191) and its text.
    RECT F10Title(int cell) const { return Frame(193 + 60 * cell, 69, 250 + 60 * cell, 89); }
    RECT F10Text() const { return Frame(66, 115, 1500, 800); }

    int TitledF10Cells() const
    {
        int titled = 0;
        for (int cell = 0; cell < 8; ++cell) titled += Marks(F10Title(cell)) > 20 ? 1 : 0;
        return titled;
    }

    // The F10 fetches the information server logged, in order: "idx" or "txt" each.
    std::vector<std::string> F10Kinds() const
    {
        std::vector<std::string> kinds;
        std::istringstream lines(ReadText(RequestLog()));
        for (std::string line; std::getline(lines, line);) {
            if (line.find("\"server\":\"info\"") == std::string::npos) continue;
            for (const char* kind : { "idx", "txt" })
                if (line.find(std::string("[\"type\",\"") + kind + "\"]") != std::string::npos) kinds.push_back(kind);
        }
        return kinds;
    }

    // The information server's port, as the installation's F10 settings name it.
    int InfoPort() const
    {
        const std::string settings = ReadText(Root() / "Cfg" / "F10Info.ini");
        const std::size_t at = settings.find("Address0=127.0.0.1:");
        return at == std::string::npos ? 0 : std::atoi(settings.c_str() + at + 19);
    }

    // The program has read every byte the information server sent on its open connections:
    // no established connection to the server's port holds unread bytes.
    bool InfoBytesRead() const
    {
        const int port = InfoPort();
        std::istringstream table(ReadText("/proc/net/tcp"));
        std::string line;
        std::getline(table, line);
        bool connected = false;
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues;
            fields >> slot >> local >> remote >> state >> queues;
            const std::size_t colon = remote.find(':'), split = queues.find(':');
            if (state != "01" || colon == std::string::npos || split == std::string::npos) continue;
            if (std::stoi(remote.substr(colon + 1), nullptr, 16) != port) continue;
            connected = true;
            if (std::stoul(queues.substr(split + 1), nullptr, 16) != 0) return false;
        }
        return connected;
    }

    // The F10 cache of the futures market's instruments, by their paths inside it.
    std::vector<std::string> F10Files() const
    {
        const fs::path cache = Root() / "Data" / "2000" / "Base";
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(cache, error))
            if (!entry.is_directory(error)) files.push_back(fs::relative(entry.path(), cache).string());
        std::sort(files.begin(), files.end());
        return files;
    }

    // The temporary and lock files of a rewrite (NAME.~XXXXXX, NAME.~lock) anywhere in Data/.
    std::vector<std::string> TemporariesInData() const
    {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(Root() / "Data", error))
            if (entry.path().filename().string().find(".~") != std::string::npos) files.push_back(entry.path().string());
        return files;
    }

    // 期货, then rb2705's row menu "基本资料": true once the F10 page shows its six titles and
    // the first title's text.
    bool OpenRb2705sF10Page()
    {
        if (!OpenTheFuturesReport() || !ChooseFromRowMenu(PanelsRb2705Row, BasicInformationItem)) return false;
        return desktoptest::WaitUntil([&] { return TitledF10Cells() == 6 && Marks(F10Text()) > 300; }, 20s);
    }

    // The news list's rows, 22 pixels high from y 85 of the frame.
    POINT NewsRow(int row) const { return At(300, 96 + 22 * row); }

    // "资讯" in the navigation bar: true once its list shows rows (the page shown before, the
    // rankings say, has marks there too).
    bool OpenTheNews()
    {
        m_x->Click(NavigationEntry(4));
        return desktoptest::WaitUntil([&] { return NewsPageShown() && Marks(Frame(64, 86, 400, 300)) > 500; }, 60s);
    }

    // A click on news row `row` (0 the first): its pop-up, settled.
    std::optional<XTopLevel> OpenArticle(int row)
    {
        const auto shown = WaitFor([&](const XTopLevel& w) { return w.type == "_NET_WM_WINDOW_TYPE_DIALOG" && w.xid != m_frame.xid; },
                                   std::chrono::milliseconds(0));
        if (shown) return std::nullopt;
        m_x->Click(NewsRow(row));
        const auto pop = WaitFor([&](const XTopLevel& w) { return w.type == "_NET_WM_WINDOW_TYPE_DIALOG"; }, 20s);
        return pop ? Settled(pop->xid) : pop;
    }

    // The pop-up's web view (inside its caption and border) shows the article: text unlike its
    // page's ground.
    bool ArticleShown(const XTopLevel& pop) const
    {
        const RECT inside { pop.rect.left + 20, pop.rect.top + 40, pop.rect.right - 20, pop.rect.bottom - 20 };
        return Marks(inside) > 2000;
    }

    // The secrets of the run: the account's password, the news token and the F10 license.
    std::vector<std::string> Secrets() const
    {
        std::vector<std::string> secrets { Password };
        const std::string news = ReadText(Root() / "Cfg" / "NewsService.json");
        if (const auto at = news.find("\"Token\":\""); at != std::string::npos)
            secrets.push_back(news.substr(at + 9, news.find('"', at + 9) - at - 9));
        const std::string f10 = ReadText(Root() / "Cfg" / "F10Info.ini");
        if (const auto at = f10.find("license="); at != std::string::npos)
            secrets.push_back(f10.substr(at + 8, f10.find_first_of("\r\n", at + 8) - at - 8));
        return secrets;
    }

    // No file of the program's log/ or Dump/, its output, nor the simulator's output and log,
    // holds a secret, in UTF-8 or UTF-16LE.
    void ExpectNoSecretWritten() const
    {
        const std::vector<std::string> secrets = Secrets();
        EXPECT_EQ(secrets.size(), 3u) << "the installation names no news token or F10 license";
        std::vector<fs::path> files { m_base / "quote.txt", m_base / "program.txt", RequestLog() };
        for (const char* folder : { "log", "Dump" }) {
            std::error_code error;
            for (const auto& entry : fs::recursive_directory_iterator(Root() / folder, error))
                if (entry.is_regular_file(error) && !entry.is_symlink(error)) files.push_back(entry.path());
        }
        for (const std::string& secret : secrets) {
            ASSERT_FALSE(secret.empty());
            std::string wide;
            for (const char c : secret) wide += std::string { c, '\0' };
            for (const fs::path& file : files) {
                const std::string bytes = ReadText(file);
                EXPECT_EQ(bytes.find(secret), std::string::npos) << file << " holds a secret";
                EXPECT_EQ(bytes.find(wide), std::string::npos) << file << " holds a secret";
            }
        }
    }

    // 行情's item "报价牌", `itemTop` pixels under its menu's top.
    static constexpr int QuoteBoardsItem = 192;

    // The boards page's tiles: 158 by 110 pixels, one under another from the page's corner.
    RECT Board(int index) const { return Frame(63, 66 + 113 * index, 222, 177 + 113 * index); }

    int ShownBoards() const
    {
        int shown = 0;
        for (int index = 0; index < 4; ++index) shown += Marks(Board(index)) > 1000 ? 1 : 0;
        return shown;
    }

    // 期货, then rb2705's row clicked and Return pressed: its time-sharing page in place of the
    // report (not a double click: the rankings' test makes one).
    bool OpenRb2705sTimeSharingPage()
    {
        if (!OpenTheFuturesReport()) return false;
        m_x->Click(ReportRow(PanelsRb2705Row));
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened && !TimeSharingShown(); ++attempt) {
            m_x->Tap(XK_Return);
            opened = desktoptest::WaitUntil([&] { return TimeSharingShown(); }, 20s);
        }
        return opened && WaitStill(Frame(300, 90, 1300, 600), 30s);
    }

    // 行情's items "价量分布" and "成交报表"; the item panel's tick list menu "查看全部" (second,
    // under "后退(ESC)").
    static constexpr int PriceVolumeItem = 92, KLineListItem = 142, ViewAllItem = 37;

    // The tick detail: its title line over three columns of ticks, split by upright lines (one
    // colour from top to bottom, unlike the ground) some 430 pixels apart.
    bool TickDetailShown() const
    {
        if (TimeSharingShown() || Marks(Frame(64, 66, 700, 84)) < 300) return false;
        const std::uint32_t ground = ThemeColour("背景色");
        for (int x = 470; x < 520; ++x) {
            const std::vector<std::uint32_t> line = m_x->Pixels(Frame(x, 100, x + 1, 850));
            if (line.empty() || (line.front() & 0xFFFFFF) == ground) continue;
            if (std::all_of(line.begin(), line.end(), [&](std::uint32_t p) { return p == line.front(); })) return true;
        }
        return false;
    }

    // Light pixels of an area: text on the theme's dark grounds.
    std::size_t TextPixels(const RECT& area) const
    {
        std::size_t light = 0;
        for (const std::uint32_t p : m_x->Pixels(area))
            light += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) > 3 * 110 ? 1 : 0;
        return light;
    }

    // The news page shows: its tab header's names at the page's corner, and the list's rows
    // whose two grounds alternate down the list, right of their texts (the rankings' stripes
    // have no tab header, the F10 page and the boards no stripes).
    bool NewsPageShown() const
    {
        if (TextPixels(NewsTabs()) < 40) return false;
        const std::vector<std::uint32_t> column = m_x->Pixels(Frame(1000, 110, 1001, 540));
        if (column.empty()) return false;
        std::vector<std::uint32_t> colours;
        int changes = 0;
        for (std::size_t i = 0; i < column.size(); ++i) {
            if (std::find(colours.begin(), colours.end(), column[i]) == colours.end()) colours.push_back(column[i]);
            changes += i > 0 && column[i] != column[i - 1] ? 1 : 0;
        }
        return colours.size() == 2 && changes >= 15;
    }

    // The news page's tab header (快讯, 要闻, 期价) over its list.
    RECT NewsTabs() const { return Frame(63, 62, 150, 79); }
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
    // Each refresh fills the panes anew, without a selection: a click that a refresh's answer
    // overtook before its selection was painted is made once more, after that refresh.
    bool selected = false;
    for (int click = 0; click < 2 && !selected; ++click) {
        const int queries = FieldQueries();
        m_x->Click(first);
        selected = desktoptest::WaitUntil([&] { return m_x->Pixels(row) != unselected; }, ShowLimit);
        if (FieldQueries() == queries) break;
    }
    EXPECT_TRUE(selected) << "the click left the row as it was";
    EXPECT_EQ(FilledPanes(), PaneCount);

    // A double click under the last row, where the pane has none (its ground only), opens
    // nothing.
    const RECT below { PaneRows(0).left, PaneRows(0).bottom - 12, PaneRows(0).right, PaneRows(0).bottom };
    if (Marks(below) == 0 && (m_x->Pixels(below).front() & 0xFFFFFF) == ThemeColour("背景色")) {
        EXPECT_TRUE(DoubleClick(Centre(below)));
        EXPECT_FALSE(desktoptest::WaitUntil([&] { return TimeSharingShown() || FilledPanes() != PaneCount; }, 3s))
            << "a double click without a row changed the page";
    }

    // The double click on the row.
    ASSERT_TRUE(DoubleClick(first)) << "its presses never came close enough to make a double click";
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return TimeSharingShown(); }, 20s))
        << "the double click opened no time-sharing page\n" << DescribeLook() << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
    ExpectNoSecretWritten();
}

// The report's "基本资料" on rb2705: the F10 page with its six titles and the first title's
// text, fetched as the index and then the page; a click on another title loads that page.
TEST_P(QuoteFunctionsOnTheDesktop, TheReportsBasicInformationShowsTheF10TitlesAndLoadsAClickedTitlesPage)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    ASSERT_TRUE(ChooseFromRowMenu(PanelsRb2705Row, BasicInformationItem)) << DescribeWindows();
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return TitledF10Cells() == 6; }, 20s))
        << TitledF10Cells() << " titled cells\n" << DescribeWindows();
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return Marks(F10Text()) > 300; }, 20s)) << "no page text";
    const std::vector<std::string> kinds = F10Kinds();
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], "idx");
    EXPECT_EQ(kinds[1], "txt");

    const auto first = SettledPixels(F10Text());
    m_x->Click(Centre(F10Title(1)));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(F10Text()) != first && Marks(F10Text()) > 100; }, 20s))
        << "the second title's page did not show";
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return F10Kinds().size() >= 3; }, ShowLimit)) << "no fetch of the title's page";
    EXPECT_EQ(TitledF10Cells(), 6);

    // "资讯" from the F10 page: the news page takes its place.
    EXPECT_FALSE(NewsPageShown());
    m_x->Click(NavigationEntry(4));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return NewsPageShown(); }, 30s))
        << "资讯 left the F10 page shown\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
    ExpectNoSecretWritten();
}

// The program killed while an F10 page arrives (the server sent its head and part of its body,
// and holds the rest) leaves nothing in Data/ but the pages stored whole before; the next start
// shows rb2705's titles and first page from them without a fetch, and fetches the cut page anew.
TEST_P(QuoteFunctionsOnTheDesktop, AProgramKilledWhileAnF10PageArrivesLeavesTheCachedPagesAndNoTemporaryFile)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenRb2705sF10Page()) << TitledF10Cells() << " titled cells\n" << DescribeWindows();
    const std::vector<std::string> cached { "rb2705/F10_1.ids", "rb2705/F10_tit.ids" };
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return F10Files() == cached; }, ShowLimit));

    ASSERT_TRUE(Tell("f10 hold 40"));
    m_x->Click(Centre(F10Title(1)));
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return ReadText(RequestLog()).find("\"f10 hold on this answer\"") != std::string::npos; },
                                       ShowLimit))
        << "the second title's page was not asked for";
    // Killed once the program holds the part that came (on a loaded machine that can take a
    // while; a fetch that gave up meanwhile must leave nothing either).
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return InfoBytesRead(); }, 20s)) << "the program did not read the page's start";
    ::kill(-m_program->Pid(), SIGKILL);
    ASSERT_TRUE(m_program->Wait(10s)) << "the killed program did not end";
    EXPECT_EQ(F10Files(), cached) << "a killed fetch left a file beside the cached pages";
    EXPECT_EQ(TemporariesInData(), std::vector<std::string>()) << "a killed fetch left a temporary file in Data/";

    const std::size_t fetched = F10Kinds().size();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenRb2705sF10Page()) << "the next start shows no cached F10 page\n" << DescribeWindows();
    EXPECT_EQ(F10Kinds().size(), fetched) << "the cached index or first page was fetched again";
    const auto first = SettledPixels(F10Text());
    m_x->Click(Centre(F10Title(1)));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(F10Text()) != first && Marks(F10Text()) > 100; }, 20s))
        << "the cut page did not show";
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return F10Kinds().size() == fetched + 1; }, ShowLimit))
        << "the cut page was not fetched anew";
    const std::vector<std::string> all { "rb2705/F10_1.ids", "rb2705/F10_2.ids", "rb2705/F10_tit.ids" };
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return F10Files() == all; }, ShowLimit));
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// "资讯" lists the articles; a click on the second opens its pop-up, titled as that article and
// whose web view shows it; closed (its window manager's close, Esc without one) it hides, and
// the first article shows it again under its own title.
TEST_P(QuoteFunctionsOnTheDesktop, TheNewsListsArticlesAndItsPopUpShowsClosesAndShowsAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    // Two flash articles of known titles on top of the list: the second row, then the first.
    const std::string second = "桌面测试：螺纹钢库存回落", first = "桌面测试：沪铜夜盘走强";
    ASSERT_TRUE(Tell("news add 024 " + second));
    ASSERT_TRUE(Tell("news add 024 " + first));
    ASSERT_TRUE(OpenTheNews()) << "the news list shows no rows\n" << DescribeWindows();
    auto pop = OpenArticle(1);
    ASSERT_TRUE(pop) << DescribeWindows();
    EXPECT_EQ(pop->title, second) << "the pop-up of the list's second article";
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return ArticleShown(*pop); }, 30s))
        << "the pop-up's web view shows nothing\n" << DescribeWindows();

    if (GetParam())
        m_x->AskToClose(pop->xid);
    else
        m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == pop->xid; })) << DescribeWindows();

    pop = OpenArticle(0);
    ASSERT_TRUE(pop) << "the next article showed no pop-up\n" << DescribeWindows();
    EXPECT_EQ(pop->title, first) << "the pop-up of the list's first article";
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return ArticleShown(*pop); }, 30s)) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
    ExpectNoSecretWritten();
}

// Servers that fail: a news list whose connection closes unanswered leaves the list empty, a
// stalled F10 index leaves the page without titles past the fetch's limit; the program answers
// the next click within 2 s each time.
TEST_P(QuoteFunctionsOnTheDesktop, AClosedNewsListAndAStalledF10LeaveEmptyPagesAndTheProgramAnswering)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const RECT page = Frame(60, 60, 1500, 800);
    ASSERT_TRUE(Tell("news close"));
    auto shown = SettledPixels(page);
    m_x->Click(NavigationEntry(4));
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(page) != shown; }, 2s))
        << "资讯 was not answered within 2 s\n" << DescribeWindows();
    EXPECT_FALSE(desktoptest::WaitUntil([&] { return Marks(Frame(64, 86, 400, 300)) > 500; }, 4500ms))
        << "a closed news connection showed rows";
    KeepScreen("news-closed.png");
    shown = SettledPixels(page);
    m_x->Click(NavigationEntry(5));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(page) != shown; }, 2s))
        << "排名 was not answered within 2 s after the closed news list\n" << DescribeWindows();

    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    ASSERT_TRUE(Tell("f10 stall"));
    const auto report = m_x->Pixels(ReportHeader());
    ASSERT_TRUE(ChooseFromRowMenu(PanelsRb2705Row, BasicInformationItem)) << DescribeWindows();
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(ReportHeader()) != report; }, ShowLimit))
        << "基本资料 left the report shown";
    EXPECT_FALSE(desktoptest::WaitUntil([&] { return TitledF10Cells() > 0; }, 4500ms))
        << "a stalled index showed titles";
    KeepScreen("f10-stalled.png");
    shown = SettledPixels(page);
    m_x->Click(NavigationEntry(5));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(page) != shown; }, 2s))
        << "排名 was not answered within 2 s after the stalled F10 index\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// scripts/demo's pictures: the rankings filled (rankings.png), then "资讯" with the first
// article's pop-up (news.png); a picture that never came is kept as *-unready.png.
TEST_P(QuoteFunctionsOnTheDesktop, Demo)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const bool filled = OpenTheRankings();
    KeepScreen(filled ? "rankings.png" : "rankings-unready.png");
    ASSERT_TRUE(filled) << FilledPanes() << " of the nine panes hold rows\n" << DescribeWindows();

    ASSERT_TRUE(OpenTheNews()) << DescribeWindows();
    const auto pop = OpenArticle(0);
    const bool shown = pop && desktoptest::WaitUntil([&] { return ArticleShown(*pop); }, 30s) && WaitStill(pop->rect, 10s);
    KeepScreen(shown ? "news.png" : "news-unready.png");
    ASSERT_TRUE(shown) << "the article's page did not show\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// Two report rows put in the own stocks from their menus' "加入自选"; 行情 ▸ 报价牌 shows a board
// for each; a click frames one in "报价牌选中边框色", a click where no board is changes nothing,
// and Page Down keeps both.
TEST_P(QuoteFunctionsOnTheDesktop, OwnStocksShowAsQuoteBoardsThatAClickSelects)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    for (const int row : { PanelsRb2705Row - 1, PanelsRb2705Row }) {
        const auto before = Windows();
        ASSERT_TRUE(ChooseFromRowMenu(row, AddToOwnItem)) << DescribeWindows();
        // Each addition is told in a passing box of its own (the row menu helper tells the
        // menu from such a box by its place).
        const auto told = WaitFor([&](const XTopLevel& w) {
            return w.title == "提示" && std::none_of(before.begin(), before.end(), [&](const XTopLevel& b) { return b.xid == w.xid; });
        });
        ASSERT_TRUE(told) << "row " << row << " was not added\n" << DescribeWindows();
    }
    ASSERT_TRUE(ChooseFromTitleMenu(1, QuoteBoardsItem)) << DescribeWindows();
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return ShownBoards() == 2; }, 30s)) << ShownBoards() << " boards\n" << DescribeWindows();
    const std::uint32_t frame = ThemeColour("报价牌选中边框色");
    const RECT boards = Frame(60, 63, 226, 300);
    EXPECT_LT(Pixels(boards, frame), 100u) << "a board is framed before any click";

    m_x->Click(At(120, 80));
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return Pixels(Board(0), frame) > 300; }, ShowLimit))
        << "the clicked board shows no selection frame";
    const std::size_t framed = Pixels(Board(0), frame);
    EXPECT_LT(Pixels(Board(1), frame), 100u);

    // Where no board is: nothing changes.
    m_x->Click(At(140, 500));
    EXPECT_FALSE(desktoptest::WaitUntil([&] { return Pixels(Board(0), frame) < framed / 2 || ShownBoards() != 2; }, 2s));

    m_x->Tap(XK_Next);
    WaitStill(boards, 10s);
    EXPECT_EQ(ShownBoards(), 2) << "Page Down lost the boards";

    // "资讯" from the boards: the news page takes their place.
    EXPECT_FALSE(NewsPageShown());
    m_x->Click(NavigationEntry(4));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return NewsPageShown(); }, 30s))
        << "资讯 left the boards shown\n" << DescribeWindows();

    // The navigation bar's "报价牌" shows the same boards on a page of its own.
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    m_x->Click(NavigationEntry(7));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return ShownBoards() == 2; }, 30s))
        << "the navigation entry shows " << ShownBoards() << " boards\n" << DescribeWindows();
    m_x->Click(NavigationEntry(4));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return NewsPageShown(); }, 30s))
        << "资讯 left the boards page shown\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// rb2705's time-sharing page: the item panel's tick list menu "查看全部" gives the tick detail,
// 行情 ▸ 价量分布 the price-volume grids; on its K-line page (F5) 行情 ▸ 成交报表 the K-line list.
TEST_P(QuoteFunctionsOnTheDesktop, TheTickDetailPriceVolumeAndKLineListOpenFromRb2705sPages)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenRb2705sTimeSharingPage()) << DescribeLook() << DescribeWindows();

    const auto menu = OpenContextMenu(At(1450, 600));
    ASSERT_TRUE(menu) << DescribeWindows();
    m_x->Click(POINT { menu->rect.left + 40, menu->rect.top + ViewAllItem });
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return TickDetailShown(); }, 20s))
        << "查看全部 showed no tick detail\n" << DescribeLook() << DescribeWindows();
    KeepScreen("tick-detail.png");

    ASSERT_TRUE(ChooseFromTitleMenu(1, PriceVolumeItem)) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return !TickDetailShown() && Look().KLine(); }, 20s))
        << "价量分布 showed no bars\n" << DescribeLook() << DescribeWindows();
    KeepScreen("price-volume.png");

    ASSERT_TRUE(OpenRb2705sTimeSharingPage()) << DescribeLook() << DescribeWindows();
    m_x->Tap(XK_F5);
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return Look().KLine(); }, 20s)) << "F5 showed no K-line\n" << DescribeLook();
    ASSERT_TRUE(ChooseFromTitleMenu(1, KLineListItem)) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] {
        return !Look().KLine() && !TimeSharingShown() && Marks(Frame(64, 90, 960, 860)) > 5000;
    }, 20s)) << "成交报表 showed no K-line list\n" << DescribeLook() << DescribeWindows();
    KeepScreen("kline-list.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, QuoteFunctionsOnTheDesktop, testing::Bool(), ManagerName);

// A new user's road over the quote functions with a market time that stands still until the
// test moves it (so that a page changes only by what the user does): F10 and its next
// contract, the rankings after five minutes of the market, the quote boards without and with
// an own stock, and 变换画面 ▸ 图表 on the report's third row. Each step keeps its picture.
class NewcomersRoad : public QuoteFunctionsOnTheDesktop {
protected:
    NewcomersRoad() { m_quoteClock = "manual"; }

    // The quote server's data requests that name `code`, from line `from` of the log on.
    int RequestsNaming(const std::string& code, std::size_t from = 0) const
    {
        std::istringstream lines(ReadText(RequestLog()));
        int count = 0;
        std::size_t index = 0;
        for (std::string line; std::getline(lines, line); ++index)
            count += index >= from && line.find("\"server\":\"quote\"") != std::string::npos &&
                             line.find("[3,\"" + code + "\"]") != std::string::npos
                         ? 1
                         : 0;
        return count;
    }
    std::size_t LogLines() const
    {
        const std::string text = ReadText(RequestLog());
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    // The F10 fetches of `kind` ("idx", "txt") that name `code`.
    int F10FetchesOf(const std::string& code, const char* kind) const
    {
        std::istringstream lines(ReadText(RequestLog()));
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find("\"server\":\"info\"") != std::string::npos &&
                             line.find(std::string("[\"type\",\"") + kind + "\"]") != std::string::npos &&
                             line.find("[\"code\",\"" + code + "\"]") != std::string::npos
                         ? 1
                         : 0;
        return count;
    }

    // How many different texts the value column of pane `pane` shows over its nine rows (24
    // pixels high each): its pixels unlike the ground, whatever their colour.
    int DifferentValues(int pane) const
    {
        const std::uint32_t ground = ThemeColour("背景色");
        const RECT rows = PaneRows(pane);
        std::vector<std::vector<bool>> shapes;
        for (int row = 0; row < 9; ++row) {
            const RECT cell { rows.left + 380, rows.top + 24 * row, rows.right, rows.top + 24 * row + 23 };
            std::vector<bool> shape;
            bool inked = false;
            for (const std::uint32_t p : m_x->Pixels(cell)) {
                shape.push_back((p & 0xFFFFFF) != ground);
                inked = inked || shape.back();
            }
            if (inked && std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) shapes.push_back(shape);
        }
        return static_cast<int>(shapes.size());
    }

    // The F10 page's next-contract cell, under the previous one's, right of the titles.
    POINT F10NextContract() const { return At(742, 101); }
    // The report's row menu item "变换画面", and in its sub-menu "图表" and its "分时走势".
    static constexpr int ChangeViewItem = 99, ChartsItem = 38, TimeSharingItem = 12;

    // Over the row menu's "变换画面", its "图表" and a click on its first chart: true once the
    // menus are gone.
    bool ChooseTimeSharingFromTheViewMenu(int row)
    {
        const auto menu = OpenContextMenu(ReportRow(row));
        if (!menu) return false;
        std::optional<XTopLevel> last = menu;
        for (const int itemTop : { ChangeViewItem, ChartsItem }) {
            const auto before = Windows();
            const POINT item { last->rect.left + 40, last->rect.top + itemTop };
            m_x->Move(item.x, item.y);
            m_x->Move(item.x + 60, item.y);
            const auto sub = WaitNew(before);
            last = sub ? Settled(sub->xid) : sub;
            if (!last) return false;
        }
        m_x->Move(last->rect.left + 20, last->rect.top + TimeSharingItem);
        m_x->Click(POINT { last->rect.left + 40, last->rect.top + TimeSharingItem });
        return WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; });
    }
};

TEST_P(NewcomersRoad, EachStepShowsTheRightInstrumentAndItsFigures)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());

    // F10 of rb2705, then its next contract, with pages of its own.
    ASSERT_TRUE(OpenRb2705sF10Page()) << TitledF10Cells() << " titled cells\n" << DescribeWindows();
    KeepScreen("newcomer-f10.png");
    const auto first = SettledPixels(F10Text());
    m_x->Click(F10NextContract());
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return F10FetchesOf("rb2710", "txt") > 0; }, 20s))
        << "the next contract's first page was not fetched";
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(F10Text()) != first && Marks(F10Text()) > 300; }, 20s))
        << "the next contract's page did not show";
    KeepScreen("newcomer-f10-next.png");
    const std::vector<std::string> files = F10Files();
    EXPECT_NE(std::find(files.begin(), files.end(), "rb2710/F10_1.ids"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "rb2705/F10_1.ids"), files.end());

    // Five minutes of the market, then the rankings: the fast-rise and volume-ratio panes show
    // each contract's own figure.
    ASSERT_TRUE(Tell("advance 300000"));
    ASSERT_TRUE(OpenTheRankings()) << FilledPanes() << " of the nine panes hold rows\n" << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return DifferentValues(1) >= 3 && DifferentValues(7) >= 3; }, 20s))
        << DifferentValues(1) << " different 1分钟涨幅 and " << DifferentValues(7) << " different 量比 figures";
    KeepScreen("newcomer-rankings.png");

    // The boards without an own stock say how to get one; with rb2705 made one, its board shows.
    m_x->Click(NavigationEntry(7));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Marks(Frame(600, 400, 1000, 520)) > 100 && ShownBoards() == 0; }, 20s))
        << "the boards page shows no hint\n" << DescribeWindows();
    KeepScreen("newcomer-boards-empty.png");
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    ASSERT_TRUE(ChooseFromRowMenu(PanelsRb2705Row, AddToOwnItem)) << DescribeWindows();
    m_x->Click(NavigationEntry(7));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return ShownBoards() == 1; }, 30s)) << ShownBoards() << " boards";
    KeepScreen("newcomer-boards.png");

    // 变换画面 ▸ 图表 ▸ 分时走势 on the report's third row (au2704): its chart, not the first row's.
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    m_x->Click(ReportRow(3));
    const std::size_t from = LogLines();
    ASSERT_TRUE(ChooseTimeSharingFromTheViewMenu(3)) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return TimeSharingShown(); }, 20s)) << DescribeLook() << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return RequestsNaming("au2704", from) > 0; }, 20s))
        << "no data of the third row's au2704 was asked for";
    EXPECT_EQ(RequestsNaming("SPrb2705&rb2710", from), 0) << "the first row's chart was opened";
    KeepScreen("newcomer-chart.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// Alt+F4 on the report and Escape on the exit confirmation: the report takes the keys again at
// once, without a click; typed letters open the keyboard wizard over it.
TEST_P(NewcomersRoad, AfterTheExitConfirmationTheReportTakesTheKeysWithoutAClick)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    m_x->Click(ReportRow(2));
    const RECT rows = Frame(60, 82, 700, 300);
    const auto chosen = SettledPixels(rows);
    ASSERT_TRUE(AltF4OnTheFrame()) << DescribeWindows();
    const auto shown = WaitFor(Titled("退出确认"));
    ASSERT_TRUE(shown) << DescribeWindows();
    const auto confirmation = Settled(shown->xid);
    ASSERT_TRUE(confirmation && WaitKeyboard(*confirmation)) << DescribeWindows();
    m_x->Tap(XK_Escape);
    ASSERT_TRUE(WaitGone(Titled("退出确认"))) << DescribeWindows();
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return TakesTheKeys(m_frame); }, ShowLimit)) << DescribeWindows();
    m_x->Tap(XK_Down);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(rows) != chosen; }, ShowLimit))
        << "Down moved no row\n" << DescribeWindows();
    m_x->Type("rb");
    EXPECT_TRUE(WaitFor(Titled("智能键盘"))) << "the letters reached no window\n" << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// A figure of the program's /proc status in KiB ("VmRSS", "VmHWM"); 0 when it cannot be read.
long StatusKiB(int pid, const std::string& field)
{
    std::istringstream status(ReadText("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

// rb2705's time-sharing page with its book and ticks while the market moves on: after five
// minutes to settle, the program's peak resident memory over twenty more minutes of pushes
// stays within 3 MiB of its peak over the last two of those five (it grew for as long as it
// ran). Peak against peak: on a loaded machine the pushes queue up in the program for a while,
// in the settling minutes as in the others. The frame as shipped, with its trade cells hidden
// until a trade login, still grows by 1.2 to 2.0 MiB in these twenty minutes, and by up to
// 2.3 MiB under load.
TEST_P(NewcomersRoad, TwentyMarketMinutesOfPushesLeaveTheProgramsMemoryFlat)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenRb2705sTimeSharingPage()) << DescribeLook() << DescribeWindows();
    // A push round after each second of the market.
    const auto minutes = [&](int count) {
        for (int second = 0; second < 60 * count; ++second)
            if (!Tell("advance 1000") || !Tell("pump")) return false;
        return true;
    };
    const int pid = m_program->Pid();
    // The peak over `count` minutes: the peak counter starts again ("5" resets it), or the
    // samples taken after each minute stand in; 0 when the simulator stopped answering.
    const auto peakOver = [&](int count) {
        const bool reset = static_cast<bool>(std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5");
        long peak = StatusKiB(pid, "VmRSS");
        for (int minute = 0; minute < count; ++minute) {
            if (!minutes(1)) return 0L;
            peak = std::max({ peak, StatusKiB(pid, "VmRSS"), reset ? StatusKiB(pid, "VmHWM") : 0L });
        }
        return peak;
    };
    ASSERT_TRUE(minutes(3));
    const long settled = peakOver(2);
    ASSERT_GT(settled, 0);
    const long peak = peakOver(20);
    ASSERT_GT(peak, 0) << "the simulator stopped answering";
    EXPECT_LT(peak - settled, 3072) << "from a peak of " << settled << " KiB to one of " << peak << " KiB";
    EXPECT_TRUE(TimeSharingShown()) << DescribeLook();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, NewcomersRoad, testing::Bool(), ManagerName);

}  // namespace desktopquotefunctions
