// The strategy platform under a user's mouse and keys, on the shipped settings: 工具 → 策略管理
// shows the manager window, whose 载入更多策略 loads 示例后台策略 for the typed variety, whose
// 修改参数 edits its parameters (kept over a restart) and 查看说明 shows its description; 启动 runs
// it, and a running one's parameters are refused. On rb2705's K-line, 分析 → 图表策略 →
// 示例图表策略 draws the sample's curve and label in the pane under the pointer, whose right click
// gives the strategy menu: 运行详情 shows the tip above the menu's point, 停止 stops it.
#include <X11/keysym.h>

#include <regex>

#include "terminal_desktop.h"

namespace desktopstrategies {

using namespace desktopterminal;

// The sample chart strategy's colour as the screen shows it (0xRRGGBB).
constexpr std::uint32_t CurveColour = 0xFFC800;

class StrategiesOnTheDesktop : public Terminal {
protected:
    // The title menus' items: 工具's 策略管理, the row above the last (系统设置), counted from the
    // menu's bottom, and 分析's 图表策略 (a submenu, whose one item is 示例图表策略), `itemTop`
    // pixels under its menu's top.
    static constexpr int StrategyMgrItem = -34;
    static constexpr int ChartStrategiesItem = 117;
    static constexpr const char* ManagerTitle = "\t策略管理平台";

    // The centre of a control of a dialog drawn without a caption, from its template: the
    // dialog's `du` size and the control's place and size, in dialog units.
    static POINT InDialog(const XTopLevel& dialog, SIZE du, int x, int y, int cx, int cy)
    {
        const int width = dialog.rect.right - dialog.rect.left, height = dialog.rect.bottom - dialog.rect.top;
        return POINT { dialog.rect.left + (2 * x + cx) * width / (2 * du.cx), dialog.rect.top + (2 * y + cy) * height / (2 * du.cy) };
    }

    // ---- the manager window (425 x 165 dialog units) -----------------------------------------
    static constexpr SIZE ManagerUnits { 425, 165 };
    static POINT ManagerButton(const XTopLevel& manager, int y) { return InDialog(manager, ManagerUnits, 359, y, 50, 14); }
    static POINT StartButton(const XTopLevel& m) { return ManagerButton(m, 36); }
    static POINT EditParamsButton(const XTopLevel& m) { return ManagerButton(m, 76); }
    static POINT ExplainButton(const XTopLevel& m) { return ManagerButton(m, 96); }
    static POINT LoadMoreButton(const XTopLevel& m) { return ManagerButton(m, 136); }
    // The grid's cells inside their lines, in pixels from the window's corner: the check column,
    // then 策略名称, 品种, 周期, 状态 and 类型; the header 28 high, each row 30 with its line.
    static constexpr int GridLeft = 38, FirstRowTop = 96;
    static RECT Cell(const XTopLevel& m, int row, int column)
    {
        static constexpr int Lefts[] = { 0, 28, 119, 210, 301, 392, 483 };
        const int top = m.rect.top + FirstRowTop + 30 * row;
        return RECT { m.rect.left + GridLeft + Lefts[column] + 2, top + 2, m.rect.left + GridLeft + Lefts[column + 1] - 3, top + 27 };
    }
    static constexpr int VarietyColumn = 2, StateColumn = 4, TypeColumn = 5;

    // The manager window, once it shows drawn.
    std::optional<XTopLevel> OpenTheManager()
    {
        if (!ChooseFromTitleMenu(3, StrategyMgrItem)) return std::nullopt;
        const auto shown = WaitFor(Titled(ManagerTitle));
        return shown ? Settled(shown->xid) : shown;
    }
    // Rows the grid shows: rows whose name cell holds text.
    int Rows(const XTopLevel& m) const
    {
        int rows = 0;
        while (rows < 8 && Marks(Cell(m, rows, 1)) > 20) ++rows;
        return rows;
    }
    // The first row whose variety cell shows a text; -1 when none does.
    int RowWithVariety(const XTopLevel& m) const
    {
        for (int row = 0; row < Rows(m); ++row)
            if (Marks(Cell(m, row, VarietyColumn)) > 20) return row;
        return -1;
    }
    int RowWithoutVariety(const XTopLevel& m) const
    {
        for (int row = 0; row < Rows(m); ++row)
            if (Marks(Cell(m, row, VarietyColumn)) <= 20) return row;
        return -1;
    }
    bool SameCell(const XTopLevel& m, int row, int other, int column) const
    {
        return m_x->Pixels(Cell(m, row, column)) == m_x->Pixels(Cell(m, other, column));
    }
    // A row ticked alone: a click on one of its text cells (the check boxes have no pictures).
    void Tick(const XTopLevel& m, int row) { m_x->Click(Centre(Cell(m, row, 1))); }

    // ---- the dialogs -------------------------------------------------------------------------
    static constexpr SIZE LoadUnits { 427, 231 };
    static constexpr SIZE ParamUnits { 352, 241 };
    std::optional<XTopLevel> WaitNewSettled(const std::vector<XTopLevel>& before)
    {
        const auto shown = WaitNew(before);
        return shown ? Settled(shown->xid) : shown;
    }

    // 载入更多策略, the tree's first strategy picked (Down from its group), 添 加 with the variety
    // typed into 品种 and 确定 there, then 确定: true once the manager shows one more row.
    bool LoadTheBackgroundSample(const XTopLevel& manager, const std::string& variety)
    {
        const int rows = Rows(manager);
        auto before = Windows();
        m_x->Click(LoadMoreButton(manager));
        const auto load = WaitNewSettled(before);
        if (!load) return false;
        KeepScreen("strategy-load.png");
        // The tree's first row is the group 示例策略; its first strategy is 示例后台策略.
        m_x->Click(POINT { load->rect.left + 24 * (load->rect.right - load->rect.left) / LoadUnits.cx + 40, load->rect.top + 30 });
        m_x->Tap(XK_Down);
        // The pick shows its description on the right.
        const int width = load->rect.right - load->rect.left;
        const RECT description { load->rect.left + 3 * width / 4 + 10, load->rect.top + 30, load->rect.right - 30, load->rect.top + 60 };
        if (!desktoptest::WaitUntil([&] { return Marks(description) > 100; }, ShowLimit)) return false;
        before = Windows();
        m_x->Click(InDialog(*load, LoadUnits, 244, 43, 50, 14));
        const auto prompt = WaitNewSettled(before);
        if (!prompt || prompt->title != "品种") return false;
        WaitKeyboard(*prompt);
        m_x->Type(variety);
        KeepScreen("strategy-variety.png");
        m_x->Tap(XK_Return);
        if (!WaitGone([&](const XTopLevel& w) { return w.xid == prompt->xid; })) return false;
        // The variety's line in the list of the data keys.
        const RECT keys { load->rect.left + 290, load->rect.top + 62, load->rect.left + 460, load->rect.top + 85 };
        if (!desktoptest::WaitUntil([&] { return Marks(keys) > 50; }, ShowLimit)) return false;
        KeepScreen("strategy-load-filled.png");
        m_x->Click(InDialog(*load, LoadUnits, 292, 202, 50, 14));
        if (!WaitGone([&](const XTopLevel& w) { return w.xid == load->xid; })) return false;
        return desktoptest::WaitUntil([&] { return Rows(manager) == rows + 1; }, ShowLimit);
    }

    // ---- the K-line ----------------------------------------------------------------------------
    // rb2705's K-line: its row of the futures report opened, then F5.
    bool OpenRb2705sKLine()
    {
        if (!OpenTheCombinedWindow()) return false;
        m_x->Tap(XK_F5);
        return desktoptest::WaitUntil([&] { return Look().KLine(); }, 20s) && WaitStill(Frame(300, 90, 1300, 600), 30s);
    }
    // The first sub-pane of the shipped K-line page, frame-relative.
    RECT SubPane() const { return Frame(70, 615, 1290, 720); }
    // With the pointer over the sub-pane, 分析 → 图表策略 → 示例图表策略: true once its curve shows.
    bool PutTheChartSampleOnTheSubPane()
    {
        const POINT over = Centre(SubPane());
        m_x->Move(over.x, over.y);
        m_x->Click(MenuTitle(2));
        const auto shown = WaitTitleMenu(2);
        const auto menu = shown ? Settled(shown->xid) : shown;
        if (!menu) return false;
        // The item opens its sub-menu under the pointer.
        const auto before = Windows();
        m_x->Move(menu->rect.left + 40, menu->rect.top + ChartStrategiesItem);
        const auto sub = WaitNewSettled(before);
        if (!sub) return false;
        KeepScreen("strategy-submenu.png");
        m_x->Click(POINT { sub->rect.left + 40, sub->rect.top + 12 });
        return desktoptest::WaitUntil([&] { return Pixels(SubPane(), CurveColour) > 200; }, 20s);
    }
    // A point of the sample's curve in the sub-pane.
    std::optional<POINT> OnTheCurve() const
    {
        const RECT pane = SubPane();
        const std::vector<std::uint32_t> pixels = m_x->Pixels(pane);
        const int width = pane.right - pane.left;
        for (std::size_t i = pixels.size() / 3; i < pixels.size(); ++i)
            if ((pixels[i] & 0xFFFFFF) == CurveColour)
                return POINT { pane.left + static_cast<int>(i % width), pane.top + static_cast<int>(i / width) };
        return std::nullopt;
    }
    // The strategy's rows of the chart's menu, under 后退(ESC) and its line, 20 pixels each:
    // 启动 (0), 停止, 删除, 运行详情, 修改参数, 策略管理平台 (5).
    static POINT MenuRow(const XTopLevel& menu, int index) { return POINT { menu.rect.left + 40, menu.rect.top + 40 + 20 * index }; }
    // The chart's menu from a right click on the curve.
    std::optional<XTopLevel> StrategyMenuOnTheCurve()
    {
        const auto point = OnTheCurve();
        if (!point) return std::nullopt;
        const auto before = Windows();
        m_x->Click(*point, 3);
        return WaitNewSettled(before);
    }


    // The program ended from its exit confirmation.
    void Exit()
    {
        // The manager window first: its close button hides it, and the keys are the frame's at
        // once (the X server's late word that the hidden window had them changes nothing).
        if (const auto manager = Find(Titled(ManagerTitle))) {
            m_x->Click(POINT { manager->rect.right - 12, manager->rect.top + 9 });
            ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == manager->xid; })) << DescribeWindows();
        }
        ASSERT_TRUE(AltF4OnTheFrame()) << DescribeWindows();
        ASSERT_TRUE(WaitFor(Titled("退出确认"))) << DescribeWindows();
        m_x->Tap(XK_KP_Enter);
        const auto code = m_program->Wait(30s);
        ASSERT_TRUE(code.has_value()) << DescribeWindows();
        EXPECT_EQ(*code, 1) << ProgramOutput();
    }
    // The user's stored strategy records (the database's units of "StrategyMgr").
    std::vector<std::string> StoredRecords() const
    {
        std::vector<std::string> records;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(m_base / "data", error))
            if (entry.path().parent_path().filename() == "StrategyMgr" && entry.path().filename() != "Index.sdb")
                records.push_back(ReadText(entry.path()));
        return records;
    }
};

TEST_P(StrategiesOnTheDesktop, TheManagerLoadsEditsExplainsAndStartsAStrategy)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    auto manager = OpenTheManager();
    ASSERT_TRUE(manager) << DescribeWindows();
    KeepScreen("strategy-manager-first.png");
    ASSERT_EQ(Rows(*manager), 3) << "运行记录, SmartOrder and Reorder";
    for (const int row : { 1, 2 }) {
        EXPECT_TRUE(SameCell(*manager, 0, row, StateColumn)) << "the built-in strategies all read 运行中";
        EXPECT_TRUE(SameCell(*manager, 0, row, TypeColumn));
    }
    ASSERT_TRUE(LoadTheBackgroundSample(*manager, "rb2705.SHFE")) << DescribeWindows();
    KeepScreen("strategy-manager-loaded.png");
    const int loaded = RowWithVariety(*manager);
    const int builtin = RowWithoutVariety(*manager);
    ASSERT_GE(loaded, 0);
    ASSERT_GE(builtin, 0);
    EXPECT_FALSE(SameCell(*manager, loaded, builtin, StateColumn)) << "已停止 beside 运行中";
    EXPECT_TRUE(SameCell(*manager, loaded, builtin, TypeColumn)) << "two background strategies";

    // Ticked, 修改参数: "策略参数" with three parameters; 阈值 typed over and 确定.
    Tick(*manager, loaded);
    auto before = Windows();
    m_x->Click(EditParamsButton(*manager));
    auto params = WaitNewSettled(before);
    ASSERT_TRUE(params) << DescribeWindows();
    KeepScreen("strategy-params.png");
    EXPECT_GT(Marks(RECT { params->rect.left + 20, params->rect.top + 40, params->rect.left + 380, params->rect.top + 60 }), 300)
        << "three captions and boxes";
    const RECT threshold { params->rect.left + 202, params->rect.top + 42, params->rect.left + 258, params->rect.top + 58 };
    const auto shownBefore = m_x->Pixels(threshold);
    m_x->Click(Centre(threshold));
    m_x->Tap(XK_End);
    for (int i = 0; i < 12; ++i) m_x->Tap(XK_BackSpace);
    m_x->Type("2.5");
    m_x->Click(InDialog(*params, ParamUnits, 229, 220, 50, 14));
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == params->xid; })) << DescribeWindows();

    // Again: the typed value with three decimals.
    Tick(*manager, loaded);
    before = Windows();
    m_x->Click(EditParamsButton(*manager));
    params = WaitNewSettled(before);
    ASSERT_TRUE(params) << DescribeWindows();
    KeepScreen("strategy-params-again.png");
    const auto shownAfter = m_x->Pixels(threshold);
    EXPECT_NE(shownAfter, shownBefore) << "the box shows the new value";
    m_x->Tap(XK_Escape);
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == params->xid; })) << DescribeWindows();
    bool stored = false;
    for (const std::string& record : StoredRecords())
        stored = stored || (record.find("示例后台策略") != std::string::npos &&
                            std::regex_search(record, std::regex("\"Caption\" : \"阈值\",[^}]*\"Value\" : 2\\.5\\b")));
    EXPECT_TRUE(stored) << "the store holds 阈值 2.5";

    // 查看说明: "策略说明" with its description.
    Tick(*manager, loaded);
    before = Windows();
    m_x->Click(ExplainButton(*manager));
    const auto explain = WaitNewSettled(before);
    ASSERT_TRUE(explain) << DescribeWindows();
    EXPECT_EQ(explain->title, "策略说明");
    KeepScreen("strategy-explain.png");
    EXPECT_GT(Marks(RECT { explain->rect.left + 40, explain->rect.top + 50, explain->rect.right - 40, explain->rect.top + 90 }), 200)
        << "the description shows";
    m_x->Tap(XK_Escape);
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == explain->xid; })) << DescribeWindows();

    // 启动: 运行中; 修改参数 now refused.
    Tick(*manager, loaded);
    m_x->Click(StartButton(*manager));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return SameCell(*manager, loaded, builtin, StateColumn); }, ShowLimit))
        << "the row reads 运行中";
    KeepScreen("strategy-started.png");
    Tick(*manager, loaded);
    before = Windows();
    m_x->Click(EditParamsButton(*manager));
    const auto refused = WaitNewSettled(before);
    ASSERT_TRUE(refused) << DescribeWindows();
    KeepScreen("strategy-refused.png");
    EXPECT_NE(refused->title, "     策略参数");
    EXPECT_LT(refused->rect.right - refused->rect.left, 400) << "a message box, not the parameters";
    m_x->Tap(XK_Return);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == refused->xid; })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();

    // The parameters survive a restart: the same box shows the same value.
    ASSERT_NO_FATAL_FAILURE(Exit());
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    manager = OpenTheManager();
    ASSERT_TRUE(manager) << DescribeWindows();
    const int back = RowWithVariety(*manager);
    ASSERT_GE(back, 0) << DescribeWindows();
    Tick(*manager, back);
    before = Windows();
    m_x->Click(EditParamsButton(*manager));
    params = WaitNewSettled(before);
    ASSERT_TRUE(params) << DescribeWindows();
    EXPECT_EQ(m_x->Pixels(RECT { params->rect.left + 202, params->rect.top + 42, params->rect.left + 258, params->rect.top + 58 }),
              shownAfter)
        << "2.500 after the restart";
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(ProgramRuns());
}

TEST_P(StrategiesOnTheDesktop, AChartStrategyDrawsInThePaneUnderThePointerAndItsMenuActs)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenRb2705sKLine()) << DescribeLook() << DescribeWindows();
    KeepScreen("strategy-kline.png");
    EXPECT_LT(Pixels(SubPane(), CurveColour), 50u) << "no curve before";
    ASSERT_TRUE(PutTheChartSampleOnTheSubPane()) << DescribeWindows();
    KeepScreen("strategy-curve.png");

    // The right click on the curve: the strategy menu; 运行详情 shows the tip above its point.
    auto menu = StrategyMenuOnTheCurve();
    ASSERT_TRUE(menu) << DescribeWindows();
    KeepScreen("strategy-menu.png");
    auto before = Windows();
    m_x->Click(MenuRow(*menu, 3));
    const auto tip = WaitNewSettled(before);
    ASSERT_TRUE(tip) << DescribeWindows();
    KeepScreen("strategy-tip.png");
    // The tip stands on the pane's title strip, 30 pixels in from its right end, and reaches left.
    const RECT pane = SubPane();
    EXPECT_EQ(tip->type, "_NET_WM_WINDOW_TYPE_TOOLTIP") << DescribeWindows();
    EXPECT_LE(tip->rect.bottom, pane.top) << DescribeWindows();
    EXPECT_GE(tip->rect.bottom, pane.top - 20) << DescribeWindows();
    EXPECT_GT(tip->rect.right, pane.right - 60) << DescribeWindows();
    EXPECT_LT(tip->rect.left, tip->rect.right - 60) << "the running information beside the icon";
    EXPECT_GT(Marks(tip->rect), 100) << "drawn";

    // 停止: the manager window's row of the chart's instance reads 已停止, unlike 运行记录's.
    menu = StrategyMenuOnTheCurve();
    ASSERT_TRUE(menu) << DescribeWindows();
    m_x->Click(MenuRow(*menu, 1));
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == menu->xid; })) << DescribeWindows();
    const auto manager = OpenTheManager();
    ASSERT_TRUE(manager) << DescribeWindows();
    KeepScreen("strategy-stopped.png");
    const int chart = RowWithVariety(*manager), builtin = RowWithoutVariety(*manager);
    ASSERT_GE(chart, 0) << DescribeWindows();
    ASSERT_GE(builtin, 0) << DescribeWindows();
    EXPECT_FALSE(SameCell(*manager, chart, builtin, StateColumn)) << "the chart's instance reads 已停止";
    EXPECT_FALSE(SameCell(*manager, chart, builtin, TypeColumn)) << "界面策略 beside 后台策略";
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// scripts/demo's pictures: rb2705's K-line with the chart sample's curve and label in its pane
// (strategy.png), then the manager window with 运行记录, SmartOrder and Reorder running, the loaded
// 示例后台策略 and the chart's instance (strategy-manager.png); a picture that never came is kept as *-unready.png.
TEST_P(StrategiesOnTheDesktop, Demo)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const bool drawn = OpenRb2705sKLine() && PutTheChartSampleOnTheSubPane() && WaitStill(SubPane(), 10s);
    KeepScreen(drawn ? "strategy.png" : "strategy-unready.png");
    ASSERT_TRUE(drawn) << DescribeLook() << DescribeWindows();
    const auto manager = OpenTheManager();
    const bool listed =
        manager && LoadTheBackgroundSample(*manager, "rb2705.SHFE") && Rows(*manager) == 5 && WaitStill(manager->rect, 10s);
    KeepScreen(listed ? "strategy-manager.png" : "strategy-manager-unready.png");
    ASSERT_TRUE(listed) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

INSTANTIATE_TEST_SUITE_P(Desktop, StrategiesOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopstrategies
