// The keyboard wizard on the staged program with the shipped settings, typed into as a user
// types: a code typed on the futures report opens 智能键盘 over the frame with what it found;
// Return picks the first row and the report's cell shows that instrument's time-sharing chart,
// F5 switches it to the K-line and back, a second code changes the chart's instrument, and
// Escape steps back to the report. Each pick is checked where it ends: the chart requests the
// quote simulator logged, and the screen.
#include <X11/keysym.h>

#include <map>
#include <regex>
#include <set>

#include "terminal_desktop.h"

namespace desktopterminal {

// A chart's data request in the simulator's log: time-sharing (template 11) or K-line (13).
struct ChartRequest {
    bool kline { false };
    int market { -1 };
    std::string code;
};

class KeyboardOnTheDesktop : public Terminal {
protected:
    std::vector<std::string> QuoteArguments() const override
    {
        return { "--log-json", (m_base / "requests.json").string() };
    }

    std::vector<ChartRequest> ChartRequests() const
    {
        static const std::regex field(R"re(\[(\d+),"([^"]*)"\])re");
        std::vector<ChartRequest> found;
        std::istringstream lines(ReadText(m_base / "requests.json"));
        for (std::string line; std::getline(lines, line);) {
            if (line.find("\"type\":183,") == std::string::npos) continue;
            std::map<int, std::string> fields;
            for (auto it = std::sregex_iterator(line.begin(), line.end(), field); it != std::sregex_iterator(); ++it)
                fields.emplace(std::stoi((*it)[1].str()), (*it)[2].str());
            if (fields[1] == "11") found.push_back({ false, std::atoi(fields[2].c_str()), fields[3] });
            if (fields[1] == "13") found.push_back({ true, std::atoi(fields[3].c_str()), fields[4] });
        }
        return found;
    }

    // The chart requests logged after the first `since`.
    std::vector<ChartRequest> RequestsSince(std::size_t since) const
    {
        auto all = ChartRequests();
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(since, all.size())));
        return all;
    }

    bool WaitRequest(std::size_t since, bool kline, const std::string& code, std::chrono::milliseconds limit = 20s)
    {
        return desktoptest::WaitUntil([&] {
            for (const ChartRequest& r : RequestsSince(since))
                if (r.kline == kline && r.market == 2000 && r.code == code) return true;
            return false;
        }, limit);
    }

    std::string DescribeRequests(std::size_t since = 0) const
    {
        std::string text = "chart requests:";
        for (const ChartRequest& r : RequestsSince(since))
            text += std::string(" ") + (r.kline ? "K-line " : "time-sharing ") + std::to_string(r.market) + "/" + r.code;
        return text + "\n";
    }

    std::optional<XTopLevel> Wizard() const { return Find(Titled("智能键盘")); }

    // Types `text` on the frame: the popup once it shows and keeps its place.
    std::optional<XTopLevel> TypeIntoTheWizard(const std::string& text)
    {
        m_x->Type(text);
        const auto shown = WaitFor(Titled("智能键盘"));
        return shown ? Settled(shown->xid) : shown;
    }

    // The band of the popup's pixel rows drawn mostly in the selected row's grey, on the screen.
    std::optional<RECT> SelectedRow(const XTopLevel& popup) const
    {
        constexpr std::uint32_t grey = 0x9C9C9C;
        const RECT& r = popup.rect;
        const int width = r.right - r.left;
        const std::vector<std::uint32_t> pixels = m_x->Pixels(r);
        if (pixels.size() != static_cast<std::size_t>(width * (r.bottom - r.top))) return std::nullopt;
        std::optional<RECT> band;
        for (int y = 0; y < r.bottom - r.top; ++y) {
            int count = 0, left = -1;
            for (int x = 0; x < width; ++x)
                if ((pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF) == grey) {
                    ++count;
                    if (left < 0) left = x;
                }
            if (count * 2 >= width) {
                if (!band) band = RECT { r.left + left, r.top + y, r.right, r.top + y + 1 };
                band->bottom = r.top + y + 1;
            } else if (band) {
                break;
            }
        }
        return band;
    }

    // The first row is the selected one and shows text in each of its three columns (80, 120
    // and 60 pixels wide).
    bool FirstRowShowsAnItem(const XTopLevel& popup, std::string& why) const
    {
        const auto band = SelectedRow(popup);
        if (!band) return why = "no row drawn on the selected grey", false;
        if (band->bottom - band->top < 12) return why = "the selected band is too low for a row", false;
        const int columns[4] = { 0, 80, 200, 260 };
        for (int c = 0; c < 3; ++c) {
            const RECT cell { band->left + columns[c] + 1, band->top, band->left + columns[c + 1] - 1, band->bottom };
            if (Marks(cell) < 5) return why = "the selected row's column " + std::to_string(c + 1) + " is empty", false;
        }
        return true;
    }

    bool WaitFirstRow(const XTopLevel& popup, std::string& why)
    {
        return desktoptest::WaitUntil([&] { return FirstRowShowsAnItem(popup, why); }, ShowLimit);
    }

    // The report marks its selected row with a line along the row's bottom edge.
    bool RowSelected(int row) const
    {
        const int centre = ReportRow(row).y - m_frame.rect.top;
        return Marks(Frame(64, centre + 8, 560, centre + 11)) > 150;
    }

    // Steps 1 to 3: the report, "rb2705" typed in one burst, its popup, Return, the chart.
    void TypeTheFirstCodeAndPickIt()
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(LoggedIn());
        ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
        m_report = m_x->Pixels(ReportHeader());

        // No wait for the search index: it has the name tables once the report shows.
        const auto popup = TypeIntoTheWizard("rb2705");
        ASSERT_TRUE(popup) << DescribeWindows();
        std::string why;
        const bool listed = WaitFirstRow(*popup, why);
        KeepScreen(listed ? "keyboard.png" : "keyboard-unready.png");
        EXPECT_GT(StackIndex(popup->xid), StackIndex(m_frame.xid)) << DescribeWindows();
        EXPECT_EQ(popup->rect.right - popup->rect.left, 295) << DescribeWindows();
        EXPECT_EQ(popup->rect.bottom - popup->rect.top, 340) << DescribeWindows();
        // A window manager's decoration of the frame lies outside the frame's own rectangle.
        const int slack = GetParam() ? 12 : 1;
        EXPECT_LE(std::abs(popup->rect.right - m_frame.rect.right), slack) << DescribeWindows();
        EXPECT_LE(std::abs(popup->rect.bottom - m_frame.rect.bottom), slack) << DescribeWindows();
        ASSERT_TRUE(listed) << why << "\n" << DescribeWindows();
        const RECT band = *SelectedRow(*popup);
        const RECT line { band.left + 4, band.top - 20, band.left + 200, band.top - 6 };
        EXPECT_GT(Marks(line), 20u) << "the popup's line shows no text";
        EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();

        const std::size_t before = ChartRequests().size();
        m_x->Tap(XK_Return);
        EXPECT_TRUE(WaitGone(Titled("智能键盘"))) << DescribeWindows();
        ASSERT_TRUE(WaitRequest(before, false, "rb2705")) << DescribeRequests();
        for (std::size_t i = 0; i < before; ++i) {
            const ChartRequest& r = ChartRequests()[i];
            EXPECT_FALSE(r.code == "rb2705" && !r.kline) << "rb2705's time-sharing data were asked before the pick";
        }
        const bool charted = desktoptest::WaitUntil([&] { return m_x->Pixels(ReportHeader()) != m_report; }, 20s);
        WaitStill(Frame(300, 90, 1300, 600), 10s);
        KeepScreen("keyboard-pick.png");
        ASSERT_TRUE(charted) << "the report's cell still shows the report";
        EXPECT_FALSE(Look().KLine()) << DescribeLook();
        EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    }

    // Presses F5: true once the cell shows the chart of that kind and its data were asked.
    bool SwitchWithF5(bool toKLine)
    {
        const std::size_t before = ChartRequests().size();
        m_x->Tap(XK_F5);
        const bool shown = desktoptest::WaitUntil([&] { return Look().KLine() == toKLine; }, 20s);
        return shown && (!toKLine || WaitRequest(before, true, "rb2705"));
    }

    // No chart was asked for since the first `since` requests, no error box shows, the program runs.
    void ExpectNothingPicked(std::size_t since) const
    {
        EXPECT_TRUE(RequestsSince(since).empty()) << DescribeRequests(since);
        EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
        EXPECT_TRUE(ProgramRuns());
    }

    // The header pixels of the report before anything was typed.
    std::vector<std::uint32_t> m_report;
};

TEST_P(KeyboardOnTheDesktop, Demo) { TypeTheFirstCodeAndPickIt(); }

TEST_P(KeyboardOnTheDesktop, TypedCodesPickTheirChartsF5SwitchesThemAndEscapeStepsBackToTheReport)
{
    ASSERT_NO_FATAL_FAILURE(TypeTheFirstCodeAndPickIt());

    EXPECT_TRUE(SwitchWithF5(true)) << "F5 shows rb2705's K-line: " << DescribeLook() << DescribeRequests();
    EXPECT_TRUE(SwitchWithF5(false)) << "F5 again the time-sharing chart: " << DescribeLook();

    // The second code in one burst with its Return: every key reaches the popup's line, so the
    // pick is rb2710 and never an instrument of a shorter text; the chart stays time-sharing.
    const std::size_t before = ChartRequests().size();
    m_x->Type("rb2710");
    m_x->Tap(XK_Return);
    EXPECT_TRUE(WaitRequest(before, false, "rb2710")) << DescribeRequests(before);
    EXPECT_TRUE(WaitGone(Titled("智能键盘"))) << DescribeWindows();
    WaitStill(Frame(300, 90, 1300, 600), 10s);
    EXPECT_FALSE(Look().KLine()) << DescribeLook();
    for (const ChartRequest& r : RequestsSince(before)) {
        EXPECT_FALSE(r.kline) << DescribeRequests(before);
        EXPECT_EQ(r.code, "rb2710") << DescribeRequests(before);
    }

    // Escape steps back one view per press until the report shows as it was.
    bool back = false;
    int presses = 0;
    while (!back && presses < 5) {
        const auto shown = m_x->Pixels(Frame(300, 90, 1300, 600));
        m_x->Tap(XK_Escape);
        ++presses;
        desktoptest::WaitUntil([&] { return m_x->Pixels(Frame(300, 90, 1300, 600)) != shown; }, ShowLimit);
        back = desktoptest::WaitUntil([&] { return m_x->Pixels(ReportHeader()) == m_report; }, 2s);
        EXPECT_FALSE(Wizard()) << "Escape opened the popup";
    }
    KeepScreen("back.png");
    EXPECT_TRUE(back) << "the report did not come back after " << presses << " presses of Escape";

    std::set<std::string> codes;
    for (const ChartRequest& r : ChartRequests()) codes.insert(r.code);
    EXPECT_EQ(codes, (std::set<std::string> { "rb2705", "rb2710" })) << DescribeRequests();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
    EXPECT_TRUE(fs::is_empty(Root() / "Dump")) << ProgramOutput();
    for (const auto& entry : fs::recursive_directory_iterator(Root() / "log"))
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadText(entry.path()).find(Password), std::string::npos) << entry.path();
        }
}

// Without F5 in the shortcut file F5 does nothing: the screen and the requests stay.
TEST_P(KeyboardOnTheDesktop, WithoutItsShortcutF5ChangesNeitherTheChartNorTheRequests)
{
    std::ofstream(Root() / "Cfg" / "UICfg" / "Shortcut.json")
        << R"({ "LatestVersion": "1", "Replace": {}, "shortcut": [], "shortcut search": [] })";
    ASSERT_NO_FATAL_FAILURE(TypeTheFirstCodeAndPickIt());
    const RECT cell = Frame(300, 90, 1300, 600);
    const std::size_t before = ChartRequests().size();
    const ChartLook look = Look();
    m_x->Tap(XK_F5);
    // Something after F5 that shows once the key was handled: the popup of a letter.
    const auto popup = TypeIntoTheWizard("r");
    ASSERT_TRUE(popup) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone(Titled("智能键盘"))) << DescribeWindows();
    WaitStill(cell, 5s);
    EXPECT_FALSE(Look().KLine()) << "F5 switched the chart: " << DescribeLook();
    EXPECT_EQ(Look().KLine(), look.KLine());
    ExpectNothingPicked(before);
}

// "rb" closed without a pick (Escape, Backspace past the line's start, a click on the report)
// changes no instrument, and typing opens the popup again each time; the click still selects its
// row, and the report's own keys move the selection without opening the popup.
TEST_P(KeyboardOnTheDesktop, ThePopupClosedWithoutAPickChangesNoInstrumentAndTheReportKeepsItsKeys)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    const std::vector<std::uint32_t> header = m_x->Pixels(ReportHeader());
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return RowSelected(1); }, ShowLimit)) << "the first row is not selected";
    const std::size_t before = ChartRequests().size();

    struct Close {
        const char* name;
        std::function<void()> act;
    };
    const Close closes[] = {
        { "Escape", [&] { m_x->Tap(XK_Escape); } },
        { "three Backspaces", [&] { for (int i = 0; i < 3; ++i) m_x->Tap(XK_BackSpace); } },
        { "a click on the third row", [&] { m_x->Click(ReportRow(3)); } },
    };
    for (const Close& close : closes) {
        SCOPED_TRACE(close.name);
        const auto popup = TypeIntoTheWizard("rb");
        ASSERT_TRUE(popup) << DescribeWindows();
        close.act();
        EXPECT_TRUE(WaitGone(Titled("智能键盘"))) << DescribeWindows();
        EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(ReportHeader()) == header; }, 2s))
            << "the report went";
        // The next letters go where the keyboard is: the frame, once the popup gave it back.
        ASSERT_TRUE(WaitKeyboard(m_frame)) << DescribeWindows();
    }
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return RowSelected(3) && !RowSelected(1); }, ShowLimit))
        << "the click did not select the third row";
    KeepScreen("closed.png");

    m_x->Tap(XK_Down);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return RowSelected(4) && !RowSelected(3); }, ShowLimit))
        << "Down did not move the selection";
    // The exchange's eleven rows fit the page: Page Down keeps the row where it is, and the
    // report takes the next key.
    m_x->Tap(XK_Next);
    m_x->Tap(XK_Up);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return RowSelected(3) && !RowSelected(4); }, ShowLimit))
        << "Up after Page Down did not move the selection";
    KeepScreen("paged.png");
    EXPECT_FALSE(Wizard()) << DescribeWindows();
    ExpectNothingPicked(before);
}

// 130 letters in one burst make one popup that Escape closes; a code that matches nothing
// picks nothing on Return; letters typed into the naming dialog's field stay there.
TEST_P(KeyboardOnTheDesktop, ABurstAnUnknownCodeAndAnEditsLettersOpenOnePopupAtMostAndPickNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    const std::vector<std::uint32_t> header = m_x->Pixels(ReportHeader());
    const std::size_t before = ChartRequests().size();

    std::string burst;
    for (int i = 0; i < 130; ++i) burst += static_cast<char>('a' + i % 26);
    const auto popup = TypeIntoTheWizard(burst);
    ASSERT_TRUE(popup) << DescribeWindows();
    SettledPixels(popup->rect);
    std::size_t popups = 0;
    for (const XTopLevel& w : Windows()) popups += w.title == "智能键盘";
    EXPECT_EQ(popups, 1u) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone(Titled("智能键盘"), 2s)) << DescribeWindows();
    // The popup held the keyboard: letters typed before the window manager gives it back to the
    // frame reach no window.
    ASSERT_TRUE(WaitKeyboard(m_frame)) << DescribeWindows();

    ASSERT_TRUE(TypeIntoTheWizard("zzzz9")) << DescribeWindows();
    m_x->Tap(XK_Return);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(ReportHeader()) == header; }, 2s)) << "the report went";
    if (Wizard()) m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone(Titled("智能键盘"))) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();

    ASSERT_NO_FATAL_FAILURE(ExpectTheNamingDialogTakesLetters([&] {
        EXPECT_FALSE(Wizard()) << "letters typed into an edit opened the popup\n" << DescribeWindows();
    }));
    ExpectNothingPicked(before);
}

INSTANTIATE_TEST_SUITE_P(Desktop, KeyboardOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
