// The settings dialog " 行情参数设置" on the desktop, every step real X input: the title bar's
// 工具 ▸ 系统设置 opens it over the combined window's K-line page on "K线图", a click in its
// tree switches the page, and 取消 or the caption's close leave the option files as they were;
// the status bar's 状态栏品种设置 and the item panel's 参数设置 open it on their own pages; a key
// set on the shortcut page and the hot key set on the update page work as soon as OK is pressed.
#include <X11/keysym.h>

#include <map>

#include "platform/codec.h"
#include "sdk/json/reader.h"
#include "terminal_desktop.h"
#include "veko_mail_server.h"

namespace desktopterminal {

inline constexpr const char* SettingsTitle = " 行情参数设置";

// Rows of the page tree, 35 pixels each from its top: the roots and their pages.
enum TreeRow { CommonRoot, SystemRow, ColourRow, ShortcutRow, StatusBarRow, EmailRow, FunctionRoot, PublicRow,
               KLineRow, TrendRow, TickRow, InfoWindowRow, ReportRow };

class SettingsOnTheDesktop : public Terminal {
protected:
    static constexpr int TreeRowHeight = 35;

    // 工具 ▸ 系统设置, the last item of the fourth title menu: the dialog once it keeps its place.
    std::optional<XTopLevel> OpenFromTheToolsMenu()
    {
        m_x->Click(POINT { MenuTitle(3).x - 6, MenuTitle(3).y });
        const auto shown = WaitTitleMenu(3);
        if (!shown) return std::nullopt;
        const auto menu = Settled(shown->xid);
        if (!menu) return std::nullopt;
        m_x->Click(POINT { menu->rect.left + 40, menu->rect.bottom - 10 });
        return WaitSettings();
    }

    // The last item of the pop-up menu a click opens.
    std::optional<XTopLevel> ChooseLastMenuItem(POINT at, int button)
    {
        const auto before = Windows();
        m_x->Click(at, button);
        const auto shown = WaitNew(before);
        if (!shown) return std::nullopt;
        const auto menu = Settled(shown->xid);
        if (!menu) return std::nullopt;
        m_x->Click(POINT { Centre(menu->rect).x, menu->rect.bottom - 10 });
        return WaitSettings();
    }

    std::optional<XTopLevel> WaitSettings()
    {
        const auto shown = WaitFor(Titled(SettingsTitle), 20s);
        if (!shown) return shown;
        const auto settled = Settled(shown->xid);
        if (!settled) return settled;
        // Drawn: the tree shows its selected row.
        if (!desktoptest::WaitUntil([&] { return SelectedRow(*settled) >= 0; }, ShowLimit)) return std::nullopt;
        return settled;
    }

    // A point of the dialog given in its template's dialog units (397 x 309).
    static POINT InDialog(const XTopLevel& dialog, int x, int y)
    {
        const RECT& r = dialog.rect;
        return POINT { r.left + x * (r.right - r.left) / 397, r.top + y * (r.bottom - r.top) / 309 };
    }

    int TreeTop(const XTopLevel& dialog) const { return InDialog(dialog, 0, 24).y + 1; }

    // The tree row shown selected, -1 for none.
    int SelectedRow(const XTopLevel& dialog) const
    {
        const std::uint32_t selected = ThemeColour("树型控件选中项背景颜色");
        const int x = InDialog(dialog, 8, 0).x;
        const int top = TreeTop(dialog), bottom = InDialog(dialog, 0, 286).y;
        const std::vector<std::uint32_t> column = m_x->Pixels(RECT { x, top, x + 1, bottom });
        int first = -1, last = -1;
        for (int i = 0; i < static_cast<int>(column.size()); ++i) {
            if ((column[static_cast<std::size_t>(i)] & 0xFFFFFF) != selected) continue;
            if (first < 0) first = i;
            last = i;
        }
        return first < 0 ? -1 : ((first + last) / 2) / TreeRowHeight;
    }

    void ClickRow(const XTopLevel& dialog, int row)
    {
        m_x->Click(POINT { InDialog(dialog, 40, 0).x, TreeTop(dialog) + row * TreeRowHeight + TreeRowHeight / 2 });
    }

    bool WaitRow(const XTopLevel& dialog, int row)
    {
        return desktoptest::WaitUntil([&] { return SelectedRow(dialog) == row; }, ShowLimit);
    }

    // Every option file of the scratch installation and its user folders, with its bytes.
    std::map<std::string, std::string> OptionFiles() const
    {
        std::map<std::string, std::string> files;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(m_base, error))
            if (entry.path().filename() == "GlobalOptions.json") files[entry.path().string()] = ReadText(entry.path());
        return files;
    }

    bool WaitClosed() { return WaitGone(Titled(SettingsTitle)); }

    // A point of a page given in the page's dialog units: the pages stand over the dialog's
    // page area, 76 x 24 units from its corner.
    static POINT InPage(const XTopLevel& dialog, int x, int y) { return InDialog(dialog, 76 + x, 24 + y); }

    void PressOk(const XTopLevel& dialog) { m_x->Click(InDialog(dialog, 311, 297)); }

    // The user's option file of the run (the first one not under the installation's Cfg/).
    Json::Value UserOptions() const
    {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(m_base, error)) {
            if (entry.path().filename() != "GlobalOptions.json") continue;
            if (entry.path().parent_path().parent_path().filename() == "Cfg") continue;
            Json::Value value;
            Json::Reader().parse(platform::Utf8ToWide(ReadText(entry.path())), value);
            return value;
        }
        return Json::Value();
    }

    // The candle pixels of a frame area, rising and falling.
    ChartLook LookAt(const RECT& area) const
    {
        const std::uint32_t up = ThemeColour("K线主图阳线颜色"), down = ThemeColour("K线主图阴线颜色");
        ChartLook look;
        for (const std::uint32_t p : m_x->Pixels(area)) {
            look.rising += (p & 0xFFFFFF) == up;
            look.falling += (p & 0xFFFFFF) == down;
        }
        return look;
    }
};

// Over the combined window's K-line page the dialog opens on "K线图".
TEST_P(SettingsOnTheDesktop, Demo)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    const auto dialog = OpenFromTheToolsMenu();
    KeepScreen(dialog ? "settings.png" : "settings-unready.png");
    ASSERT_TRUE(dialog) << DescribeWindows();
    EXPECT_EQ(SelectedRow(*dialog), KLineRow);
    EXPECT_GT(StackIndex(dialog->xid), StackIndex(m_frame.xid)) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// Clicks in the tree move the selection from page to page; 取消 and the caption's close take
// the dialog away and leave every option file as it was.
TEST_P(SettingsOnTheDesktop, TreeClicksSwitchPagesAndCancelOrCloseStoreNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const auto files = OptionFiles();
    auto dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    EXPECT_EQ(SelectedRow(*dialog), SystemRow) << "the frame's start page opens the common root";
    for (const int row : { ColourRow, InfoWindowRow, TrendRow, StatusBarRow }) {
        ClickRow(*dialog, row);
        EXPECT_TRUE(WaitRow(*dialog, row)) << row << " is not selected but " << SelectedRow(*dialog);
    }
    m_x->Click(InDialog(*dialog, 367, 297));
    ASSERT_TRUE(WaitClosed()) << "取消 left it open\n" << DescribeWindows();
    EXPECT_EQ(OptionFiles(), files);

    dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ClickRow(*dialog, KLineRow);
    ASSERT_TRUE(WaitRow(*dialog, KLineRow));
    m_x->Click(POINT { dialog->rect.right - 16, dialog->rect.top + 15 });
    ASSERT_TRUE(WaitClosed()) << "the caption's close left it open\n" << DescribeWindows();
    EXPECT_EQ(OptionFiles(), files);
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The status bar's menu, 状态栏品种设置: the status-bar page. (The title bar's skin menu, whose
// 颜色设置 asks for the colour page, has no button on the frame.)
TEST_P(SettingsOnTheDesktop, TheStatusBarsMenuOpensTheStatusBarPage)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const int width = m_frame.rect.right - m_frame.rect.left, height = m_frame.rect.bottom - m_frame.rect.top;
    const auto dialog = ChooseLastMenuItem(At(width - 500, height - 12), 3);
    ASSERT_TRUE(dialog) << "the status bar's 状态栏品种设置 opened no dialog\n" << DescribeWindows();
    EXPECT_EQ(SelectedRow(*dialog), StatusBarRow);
    m_x->Click(InDialog(*dialog, 367, 297));
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// The item panel's trade details, 参数设置 at the end of their menu: the information-window page.
TEST_P(SettingsOnTheDesktop, TheItemPanelsMenuOpensTheInformationWindowPage)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    const auto dialog = ChooseLastMenuItem(At(1460, 700), 3);
    ASSERT_TRUE(dialog) << "参数设置 opened no dialog\n" << DescribeWindows();
    EXPECT_EQ(SelectedRow(*dialog), InfoWindowRow);
    m_x->Click(InDialog(*dialog, 367, 297));
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// What the K-line and information-window pages store shows at once: hollow rising candles on
// the open chart, a field gone from the item panel, and the panel on the chart's left.
TEST_P(SettingsOnTheDesktop, TheChartsFollowTheKLineAndInformationWindowPagesWithoutARestart)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    const RECT chart = Frame(300, 90, 1200, 500);
    const std::size_t filled = LookAt(chart).rising;
    ASSERT_GT(filled, 2000u) << "no rising candles to start from";

    auto dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ASSERT_EQ(SelectedRow(*dialog), KLineRow);
    m_x->Click(InPage(*dialog, 30, 47));  // 空心阳K线
    PressOk(*dialog);
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return LookAt(chart).rising < filled / 2; }, 10s))
        << LookAt(chart).rising << " rising candle pixels, " << filled << " before";
    KeepScreen("settings-hollow.png");
    EXPECT_EQ(UserOptions()[L"行情配置"][L"内容窗口.K线.空心柱"], Json::Value(true));

    // 信息窗口: the first row of 期货 (卖五) unchecked; the panel's book loses that row.
    const RECT panel = Frame(1250, 90, 1590, 300);
    const auto book = SettledPixels(panel);
    dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ClickRow(*dialog, InfoWindowRow);
    ASSERT_TRUE(WaitRow(*dialog, InfoWindowRow));
    const POINT list = InPage(*dialog, 94, 64);
    m_x->Click(POINT { list.x + 9, list.y + 9 });
    PressOk(*dialog);
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(panel) != book; }, 10s)) << "the panel shows the same rows";
    const Json::Value fields = UserOptions()[L"行情配置"][L"内容窗口.信息窗口.显示字段信息"];
    ASSERT_TRUE(fields.isArray()) << platform::WideToUtf8(UserOptions().toStyledString());
    EXPECT_EQ(fields[0u][L"Type"], Json::Value(2));
    EXPECT_EQ(fields[0u][L"SelectIDs"][0u][L"field"], Json::Value(6));
    EXPECT_EQ(fields[0u][L"SelectIDs"][0u][L"show"], Json::Value(false));
    KeepScreen("settings-fields.png");

    // 将信息窗口置于左侧: the panel's bid/ask bar under its title leaves the frame's right side.
    const RECT bar = Frame(1380, 86, 1595, 100);
    const std::uint32_t green = 0x2ECC71;
    ASSERT_GT(Pixels(bar, green), 100u) << "the panel's bar is not on the right";
    dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ClickRow(*dialog, InfoWindowRow);
    ASSERT_TRUE(WaitRow(*dialog, InfoWindowRow));
    m_x->Click(InPage(*dialog, 180, 11));  // 将信息窗口置于左侧
    PressOk(*dialog);
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Pixels(bar, green) < 20; }, 10s)) << "the panel stays on the right";
    KeepScreen("settings-left.png");
    EXPECT_EQ(UserOptions()[L"行情配置"][L"内容窗口.信息窗口左侧显示"], Json::Value(true));
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// The colour page by X input: "默认" copied as "自定义-默认", the frame's title colour picked in
// the colour dialog's red, green and blue fields, OK: the frame's title bar shows it and the
// copy's theme file holds it.
TEST_P(SettingsOnTheDesktop, AColourPickedForACopiedSchemeShowsOnTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    auto dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ClickRow(*dialog, ColourRow);
    ASSERT_TRUE(WaitRow(*dialog, ColourRow));

    auto before = Windows();
    m_x->Click(InPage(*dialog, 199, 12));  // 另存方案
    const auto naming = WaitFor(Titled("颜色配置"));
    ASSERT_TRUE(naming) << DescribeWindows();
    ASSERT_TRUE(WaitKeyboard(*naming)) << DescribeWindows();
    m_x->Tap(XK_Return);
    ASSERT_TRUE(WaitGone(Titled("颜色配置"))) << DescribeWindows();

    // The group tabs under the list, in the order the JSON library gives the groups, are told
    // apart by their grey edges.
    Json::Value groups;
    Json::Reader().parse(platform::Utf8ToWide(ReadText(Root() / "Cfg" / "UICfg" / "ThemeModifyItem.json")), groups);
    int tab = 0;
    for (auto it = groups[L"Color"].begin(); it != groups[L"Color"].end() && it.name() != L"框架配色"; ++it) ++tab;
    const int stripY = InPage(*dialog, 0, 224).y + 2 + 12;
    std::vector<int> edges;
    desktoptest::WaitUntil([&] {
        edges.clear();
        const int left = InPage(*dialog, 8, 0).x, right = InPage(*dialog, 314, 0).x;
        const auto row = m_x->Pixels(RECT { left, stripY, right, stripY + 1 });
        for (int i = 0; i < static_cast<int>(row.size()); ++i)
            if ((row[static_cast<std::size_t>(i)] & 0xFFFFFF) == 0x8B8B8B) edges.push_back(left + i);
        return edges.size() >= 6;
    }, ShowLimit);
    ASSERT_GT(edges.size(), static_cast<std::size_t>(tab + 1)) << "the strip shows no tabs";
    m_x->Click(POINT { (edges[static_cast<std::size_t>(tab)] + edges[static_cast<std::size_t>(tab) + 1]) / 2, stripY });

    WaitStill(RECT { dialog->rect.left - m_frame.rect.left, dialog->rect.top - m_frame.rect.top,
                     dialog->rect.right - m_frame.rect.left, dialog->rect.bottom - m_frame.rect.top }, 5s);
    KeepScreen("settings-colour-page.png");
    // 框架标题背景色, the group's first row: its colour cell.
    const POINT list = InPage(*dialog, 8, 24);
    before = Windows();
    m_x->Click(POINT { list.x + 50 + 340 + 30, list.y + 20 + 10 });
    const auto picker = WaitFor(Titled("颜色"));
    ASSERT_TRUE(picker) << "no colour dialog\n" << DescribeWindows();
    ASSERT_TRUE(WaitKeyboard(*picker)) << DescribeWindows();
    for (const char* value : { "200", "30", "120" }) {
        m_x->Tap(XK_End);
        for (int i = 0; i < 3; ++i) m_x->Tap(XK_BackSpace);
        m_x->Type(value);
        m_x->Tap(XK_Tab);
    }
    m_x->Tap(XK_Return);
    ASSERT_TRUE(WaitGone(Titled("颜色"))) << DescribeWindows();
    PressOk(*dialog);
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();

    const RECT title = Frame(300, 2, 700, 26);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Pixels(title, 0xC81E78) > 1000; }, 10s))
        << Pixels(title, 0xC81E78) << " pixels of the picked colour on the title bar";
    KeepScreen("settings-colour.png");
    bool stored = false;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(m_base, error))
        if (entry.path().extension() == ".json" && entry.path().parent_path().filename() == "UICfg" &&
            ReadText(entry.path()).find("0xc81e78") != std::string::npos)
            stored = true;
    EXPECT_TRUE(stored) << "no theme file holds the colour";
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// The shortcut page by X input: "自定义方案" chosen in its drop-down list, F6 pressed into the key
// cell of "K线走势切换", OK: F6 switches the combined window between its charts at once and F5
// no longer does.
TEST_P(SettingsOnTheDesktop, AKeySetInTheCustomSchemeDrivesTheCombinedWindowAtOnce)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    ASSERT_TRUE(Look().KLine()) << DescribeLook();
    auto dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ClickRow(*dialog, ShortcutRow);
    ASSERT_TRUE(WaitRow(*dialog, ShortcutRow));

    // 快捷键方案: the list opened, its second entry taken with F4.
    m_x->Click(InPage(*dialog, 100, 12));
    m_x->Tap(XK_Down);
    m_x->Tap(XK_F4);
    // The first row's key cell: the list's columns are 220 and 170 pixels wide.
    const POINT list = InPage(*dialog, 8, 24);
    m_x->Click(POINT { list.x + 1 + 220 + 40, list.y + 1 + 6 });
    m_x->Tap(XK_F6);
    m_x->Tap(XK_Return);
    WaitStill(RECT { dialog->rect.left - m_frame.rect.left, dialog->rect.top - m_frame.rect.top,
                     dialog->rect.right - m_frame.rect.left, dialog->rect.bottom - m_frame.rect.top }, 5s);
    KeepScreen("settings-shortcut.png");
    PressOk(*dialog);
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    EXPECT_EQ(UserOptions()[L"行情配置"][L"快捷键方案"], Json::Value(L"自定义方案"));

    ASSERT_TRUE(WaitStill(Frame(300, 90, 1300, 600), 20s));
    m_x->Tap(XK_F6);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return !Look().KLine(); }, 20s)) << "F6 shows no time-sharing chart: " << DescribeLook();
    WaitStill(Frame(300, 90, 1300, 600), 20s);
    // F5 and then F6: only F6 counts, back to the K-line (with F5 still a key, F6 would end on
    // the time-sharing chart).
    m_x->Tap(XK_F5);
    m_x->Tap(XK_F6);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Look().KLine(); }, 20s)) << DescribeLook();
    WaitStill(Frame(300, 90, 1300, 600), 20s);
    KeepScreen("settings-shortcut-f6.png");
    EXPECT_TRUE(Look().KLine()) << "F5 still switched: " << DescribeLook();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// The update page by X input: "快捷键" ticked, F9 pressed into its field, "隐藏时，不提示" ticked,
// OK: F9 hides the frame and F9 again shows it.
TEST_P(SettingsOnTheDesktop, AHotKeySetOnTheUpdatePageHidesAndShowsTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    auto dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ASSERT_EQ(SelectedRow(*dialog), SystemRow);
    m_x->Click(InPage(*dialog, 18, 70));   // 快捷键
    m_x->Click(InPage(*dialog, 100, 69));  // its field
    m_x->Tap(XK_F9);
    m_x->Click(InPage(*dialog, 170, 70));  // 隐藏时，不提示
    WaitStill(RECT { dialog->rect.left - m_frame.rect.left, dialog->rect.top - m_frame.rect.top,
                     dialog->rect.right - m_frame.rect.left, dialog->rect.bottom - m_frame.rect.top }, 5s);
    KeepScreen("settings-hot-key.png");
    PressOk(*dialog);
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    const Json::Value quote = UserOptions()[L"行情配置"];
    EXPECT_EQ(quote[L"系统.更新.快捷键"], Json::Value(true)) << platform::WideToUtf8(quote.toStyledString());
    EXPECT_EQ(quote[L"系统.更新.快捷键内容"], Json::Value(L"F9"));
    EXPECT_EQ(quote[L"系统.更新.快捷键V"].asUInt(), 120u);
    EXPECT_EQ(quote[L"系统.更新.隐藏提示"], Json::Value(true));

    const auto frame = [this](const XTopLevel& w) { return w.xid == m_frame.xid; };
    // The frame registers the key once it read the options again, just after the dialog ended.
    bool hidden = false;
    for (int attempt = 0; attempt < 3 && !hidden; ++attempt) {
        m_x->Tap(XK_F9);
        hidden = WaitGone(frame, 10s);
    }
    ASSERT_TRUE(hidden) << "F9 left the frame shown\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << "a question came: " << DescribeWindows();
    m_x->Tap(XK_F9);
    EXPECT_TRUE(WaitFor(frame).has_value()) << "F9 again did not bring it back\n" << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The lines across and down an area: rows and columns of one colour end to end that is not the
// area's ground.
std::size_t GridLines(const std::vector<std::uint32_t>& pixels, int width)
{
    if (width <= 0 || pixels.empty()) return 0;
    const int height = static_cast<int>(pixels.size()) / width;
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF; };
    std::map<std::uint32_t, std::size_t> counts;
    for (const std::uint32_t p : pixels) ++counts[p & 0xFFFFFF];
    std::uint32_t ground = 0;
    std::size_t most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) most = count, ground = colour;
    std::size_t lines = 0;
    for (int x = 0; x < width; ++x) {
        bool uniform = at(x, 0) != ground;
        for (int y = 1; y < height && uniform; ++y) uniform = at(x, y) == at(x, 0);
        lines += uniform;
    }
    for (int y = 0; y < height; ++y) {
        bool uniform = at(0, y) != ground;
        for (int x = 1; x < width && uniform; ++x) uniform = at(x, y) == at(0, y);
        lines += uniform;
    }
    return lines;
}

// "显示网格线" on the quote-list page: the open futures report draws its grid at once.
TEST_P(SettingsOnTheDesktop, TheReportDrawsItsGridLinesOnceTheQuoteListPageAsksForThem)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    // The data rows under the header, over the numbers, names and codes.
    const RECT rows = Frame(64, 84, 280, 262);
    const auto lines = [&] { return GridLines(SettledPixels(rows), rows.right - rows.left); };
    const std::size_t before = lines();
    auto dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ClickRow(*dialog, TreeRow::ReportRow);
    ASSERT_TRUE(WaitRow(*dialog, TreeRow::ReportRow));
    m_x->Click(InPage(*dialog, 20, 11));  // 显示网格线
    PressOk(*dialog);
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return lines() >= before + 5; }, 10s))
        << lines() << " lines over the rows, " << before << " before";
    KeepScreen("settings-grid.png");
    EXPECT_EQ(UserOptions()[L"行情配置"][L"内容窗口.报价.显示网格线"], Json::Value(true));
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// "走势线加粗" on the time-sharing page: the open chart's price line, the one light line over
// its price pane, is drawn two pixels wide (it covers about twice the pixels).
TEST_P(SettingsOnTheDesktop, TheTimeSharingChartThickensItsLineOnceTheTimeSharingPageAsks)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    const RECT pane = Frame(130, 80, 1290, 470);
    const auto light = [&] {
        std::size_t count = 0;
        for (const std::uint32_t p : m_x->Pixels(pane))
            count += ((p >> 16) & 0xFF) > 0x60 && ((p >> 8) & 0xFF) > 0x60 && (p & 0xFF) > 0x60;
        return count;
    };
    const std::size_t thin = light();
    ASSERT_GT(thin, 600u) << "no price line to start from";
    auto dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ClickRow(*dialog, TrendRow);
    ASSERT_TRUE(WaitRow(*dialog, TrendRow));
    m_x->Click(InPage(*dialog, 20, 11));  // 走势线加粗
    PressOk(*dialog);
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return light() > thin * 8 / 5; }, 10s))
        << light() << " light pixels over the price pane, " << thin << " before";
    KeepScreen("settings-bold-trend.png");
    EXPECT_EQ(UserOptions()[L"行情配置"][L"内容窗口.走势.走势线加粗"], Json::Value(true));
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// "鼠标滚轮设置" set to "缩放图形" on the common page: a wheel turn over the combined window's
// K-line zooms its bars and keeps the instrument, which it switched before.
TEST_P(SettingsOnTheDesktop, TheWheelZoomsTheKLineOnceTheCommonPageSaysSo)
{
    ChooseTheKLinePage();
    // A guide balloon over the K-line would take the wheel.
    TurnTheGuideOff();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    auto dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ClickRow(*dialog, PublicRow);
    ASSERT_TRUE(WaitRow(*dialog, PublicRow));
    // 鼠标滚轮设置: the list opened, its second entry taken with F4.
    m_x->Click(InPage(*dialog, 96, 169));
    m_x->Tap(XK_Down);
    m_x->Tap(XK_F4);
    WaitStill(RECT { dialog->rect.left - m_frame.rect.left, dialog->rect.top - m_frame.rect.top,
                     dialog->rect.right - m_frame.rect.left, dialog->rect.bottom - m_frame.rect.top }, 5s);
    KeepScreen("settings-wheel.png");
    PressOk(*dialog);
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    EXPECT_EQ(UserOptions()[L"行情配置"][L"内容窗口.公共参数.鼠标滚动的操作"], Json::Value(2));

    const RECT chart = Frame(300, 90, 1200, 500);
    // The instrument's name over the item panel.
    const RECT name = Frame(1250, 60, 1590, 84);
    ASSERT_TRUE(WaitStill(chart, 20s));
    const auto title = m_x->Pixels(name);
    const ChartLook wide = LookAt(chart);
    ASSERT_TRUE(wide.KLine()) << DescribeLook();
    for (int turn = 0; turn < 3; ++turn) m_x->Click(At(700, 300), 4);
    EXPECT_TRUE(desktoptest::WaitUntil([&] {
        const ChartLook now = LookAt(chart);
        return now.rising + now.falling > (wide.rising + wide.falling) * 5 / 4 ||
               now.rising + now.falling < (wide.rising + wide.falling) * 3 / 4;
    }, 10s)) << "the bars keep their size: " << DescribeLook();
    KeepScreen("settings-wheel-zoom.png");
    EXPECT_EQ(m_x->Pixels(name), title) << "another instrument shows";
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// On "闪电图" the moving-average box is disabled: a click leaves it as it was, and OK stores
// nothing of it.
TEST_P(SettingsOnTheDesktop, TheTickPagesBoxTakesNoClick)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    auto dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ClickRow(*dialog, TickRow);
    ASSERT_TRUE(WaitRow(*dialog, TickRow));
    const RECT box { InPage(*dialog, 8, 6).x, InPage(*dialog, 8, 6).y, InPage(*dialog, 18, 16).x, InPage(*dialog, 18, 16).y };
    const auto look = SettledPixels(box);
    m_x->Click(InPage(*dialog, 12, 11));
    WaitStill(RECT { box.left - m_frame.rect.left, box.top - m_frame.rect.top, box.right - m_frame.rect.left,
                     box.bottom - m_frame.rect.top }, 3s);
    EXPECT_EQ(m_x->Pixels(box), look) << "the box changed";
    PressOk(*dialog);
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    EXPECT_NE(UserOptions()[L"行情配置"][L"内容窗口.走势.闪电图中显示均线"], Json::Value(true));
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

INSTANTIATE_TEST_SUITE_P(Desktop, SettingsOnTheDesktop, testing::Bool(), ManagerName);

// The market stands still: what the status bar shows changes only when it is told to.
class SettingsOnAStillMarket : public SettingsOnTheDesktop {
protected:
    SettingsOnAStillMarket() { m_quoteClock = "manual"; }

    // A point of the selection dialog "添加" in its template's dialog units (349 x 217 of its
    // client area, below its caption), scaled as the settings dialog's units are.
    static POINT InSelect(const XTopLevel& settings, const XTopLevel& dialog, int x, int y)
    {
        const RECT& s = settings.rect;
        const RECT& r = dialog.rect;
        const int width = 349 * (s.right - s.left) / 397, height = 217 * (s.bottom - s.top) / 309;
        const int border = (r.right - r.left - width) / 2;
        const POINT client { r.left + border, r.bottom - border - height };
        return POINT { client.x + x * width / 349, client.y + y * height / 217 };
    }
};

// The status bar's 状态栏品种设置, "..." of the first row, a block chosen in the selection
// dialog and its first instrument double-clicked, OK: the ticker's first item shows it.
TEST_P(SettingsOnAStillMarket, AnInstrumentPickedOnTheStatusBarPageShowsInTheTicker)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const int width = m_frame.rect.right - m_frame.rect.left, height = m_frame.rect.bottom - m_frame.rect.top;
    const RECT ticker = Frame(24, height - 22, 250, height - 2);
    const auto shown = SettledPixels(ticker);
    auto dialog = ChooseLastMenuItem(At(width - 500, height - 12), 3);
    ASSERT_TRUE(dialog) << "the status bar's 状态栏品种设置 opened no dialog\n" << DescribeWindows();
    ASSERT_EQ(SelectedRow(*dialog), StatusBarRow);
    const auto before = Windows();
    m_x->Click(InPage(*dialog, 124, 16));  // "..." of 品种1
    const auto opened = WaitFor(Titled("添加"));
    ASSERT_TRUE(opened) << DescribeWindows();
    const auto select = Settled(opened->xid);
    ASSERT_TRUE(select) << DescribeWindows();
    // The market tree's first branch opened from the keyboard, its first block selected: the
    // list on the right fills with the block's instruments.
    const POINT tree = InSelect(*dialog, *select, 6, 6);
    m_x->Click(POINT { tree.x + 40, tree.y + 9 });
    ASSERT_TRUE(WaitKeyboard(*select)) << DescribeWindows();
    m_x->Tap(XK_Right);
    m_x->Tap(XK_Down);
    const RECT list { InSelect(*dialog, *select, 163, 7).x, InSelect(*dialog, *select, 163, 7).y, InSelect(*dialog, *select, 342, 100).x,
                      InSelect(*dialog, *select, 342, 100).y };
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Marks(list) > 100; }, ShowLimit)) << "the list shows no instrument";
    KeepScreen("settings-select.png");
    ASSERT_TRUE(DoubleClick(POINT { list.left + 30, list.top + 8 }));
    ASSERT_TRUE(WaitGone(Titled("添加"))) << DescribeWindows();
    WaitStill(RECT { dialog->rect.left - m_frame.rect.left, dialog->rect.top - m_frame.rect.top,
                     dialog->rect.right - m_frame.rect.left, dialog->rect.bottom - m_frame.rect.top }, 5s);
    KeepScreen("settings-statusbar.png");
    PressOk(*dialog);
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(ticker) != shown; }, 10s)) << "the ticker shows the same";
    KeepScreen("settings-ticker.png");
    Json::Value saved;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(m_base, error))
        if (entry.path().filename() == "statebarCfg.json" && entry.path().parent_path().parent_path().filename() != "Cfg")
            Json::Reader().parse(platform::Utf8ToWide(ReadText(entry.path())), saved);
    ASSERT_TRUE(saved[L"IndexCfg"].isArray()) << "no statebarCfg.json of the user's";
    EXPECT_NE(saved[L"IndexCfg"][0u][L"code"], Json::Value(L"rb2705")) << "the first row keeps its instrument";
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// "指标电邮设置" by X input: "启用" ticked, the account of a `vksim smtp` typed, "发送测试邮件"
// delivers the test mail and its message shows, OK stores the account with the password sealed.
TEST_P(SettingsOnTheDesktop, TheEmailPageSendsItsTestMailAndStoresTheAccount)
{
    vekotest::MailServer server(DESKTOP_VKSIM, m_base / "smtp.json");
    ASSERT_GT(server.port, 0);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    auto dialog = OpenFromTheToolsMenu();
    ASSERT_TRUE(dialog) << DescribeWindows();
    ClickRow(*dialog, EmailRow);
    ASSERT_TRUE(WaitRow(*dialog, EmailRow));
    m_x->Click(InPage(*dialog, 14, 13));  // 启用
    const std::string password = "Desk-Top-Secret-7";
    const std::pair<int, std::string> fields[] = {
        { 32, "127.0.0.1" }, { 50, std::to_string(server.port) }, { 68, "alert.user@example.cn" }, { 86, password },
        { 104, "trader@example.cn" },
    };
    for (const auto& [y, text] : fields) {
        m_x->Click(InPage(*dialog, 140, y));
        ASSERT_TRUE(WaitKeyboard(*dialog)) << DescribeWindows();
        m_x->Tap(XK_End);
        for (int i = 0; i < 4; ++i) m_x->Tap(XK_BackSpace);
        m_x->Type(text);
    }
    WaitStill(RECT { dialog->rect.left - m_frame.rect.left, dialog->rect.top - m_frame.rect.top,
                     dialog->rect.right - m_frame.rect.left, dialog->rect.bottom - m_frame.rect.top }, 5s);
    KeepScreen("settings-email.png");
    const auto before = Windows();
    m_x->Click(InPage(*dialog, 110, 127));  // 发送测试邮件
    const auto box = WaitNew(before, 30s);
    ASSERT_TRUE(box) << "no message after the test mail\n" << DescribeWindows();
    KeepScreen("settings-email-sent.png");
    EXPECT_EQ(server.Count("\"command\":\"MAIL FROM: <alert.user@example.cn>\""), 1);
    EXPECT_EQ(server.Count("\"command\":\"RCPT TO: <trader@example.cn>\""), 1);
    EXPECT_EQ(server.Count("\"data\":\"Hello! \""), 1) << "the test mail's body";
    ASSERT_TRUE(WaitKeyboard(*box)) << DescribeWindows();
    m_x->Tap(XK_Return);
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == box->xid; })) << DescribeWindows();
    PressOk(*dialog);
    ASSERT_TRUE(WaitClosed()) << DescribeWindows();
    const Json::Value mail = UserOptions()[L"行情配置"][L"指标电邮设置"];
    EXPECT_EQ(mail[L"启用"], Json::Value(true)) << platform::WideToUtf8(mail.toStyledString());
    EXPECT_EQ(mail[L"SMTP服务器端口"], Json::Value(platform::Utf8ToWide(std::to_string(server.port))));
    EXPECT_EQ(mail[L"收件人邮箱"], Json::Value(L"trader@example.cn"));
    EXPECT_TRUE(mail[L"电邮账号密码"].isString());
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(m_base, error)) {
        if (!entry.is_regular_file(error) || entry.path().extension() != ".json") continue;
        EXPECT_EQ(ReadText(entry.path()).find(password), std::string::npos) << "in clear in " << entry.path();
    }
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

INSTANTIATE_TEST_SUITE_P(Desktop, SettingsOnAStillMarket, testing::Bool(), ManagerName);

}  // namespace desktopterminal
