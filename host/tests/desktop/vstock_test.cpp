// Spread contracts on a desktop, by X input only, on the shipped settings with the trade
// stand-in's manager: 工具 → 自设套利 lists the user's spreads; its "添加" opens "添加套利合约",
// whose "国内跨期" page makes rb2705 against rb2710 of 螺纹钢 on 确定: the list shows it, the
// stand-in keeps it with its two legs and the spread block holds it. On "国内跨品种" the second
// variety's list starts with "---" and "编辑", which opens "品种关联".
#include <X11/keysym.h>

#include "cloud_user_desktop.h"
#include "sdk/util/JsonConvert.h"

namespace desktopvstock {

using namespace desktoptrading;

// 工具's 自设套利.
constexpr int SpreadListTool = 10;
// The dialogs' templates in dialog units.
constexpr int ListWidth = 606, ListHeight = 274;
constexpr int AddWidth = 425, AddHeight = 301;
// The report row menu's items in pixels under the menu's top: 添加板块, and on a spread block's
// tab 品种管理 (under its 删除) and 加入预警.
constexpr int PickBlockItem = 255;
constexpr int SpreadListItem = 350;
constexpr int AddAlarmItem = 186;
// The leg lists' rows in pixels: the first under the header, one below the other.
constexpr int LegRowTop = 25, LegRowHeight = 22;

// With the cloud user logged in, so that the spread's "加入预警" opens its editor.
class SpreadsOnTheDesktop : public desktopcloud::CloudUserDesktop {
protected:
    std::optional<XTopLevel> Opened(const std::string& title)
    {
        const auto shown = WaitFor(Titled(title), ShowLimit);
        const auto settled = shown ? Settled(shown->xid) : shown;
        if (!settled || !WaitKeyboard(*settled)) return std::nullopt;
        return settled;
    }

    // A point of the add dialog's pages, in the pages' own dialog units: the pages fill the tab
    // control's area 2 pixels in from its left and 21 below its top.
    static POINT OnPage(const XTopLevel& add, int x, int y)
    {
        const POINT at = InDialog(add, AddWidth, AddHeight, 3 + x, 2 + y);
        return POINT { at.x + 2, at.y + 21 };
    }

    // Every file of that name under the test's folder, parsed (the installation's defaults and
    // the user's folder may both hold one).
    std::vector<Json::Value> StoredJson(const std::string& name) const
    {
        std::vector<Json::Value> files;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(m_base, error)) {
            if (entry.path().filename() != name) continue;
            std::string text = ReadText(entry.path());
            if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
            files.push_back(ParseJsonText(Utf8ToWide(text)));
        }
        return files;
    }
    // The stand-in's contracts.
    Json::Value StoredSpreads() const
    {
        const auto files = StoredJson("VStockStandIn.json");
        return files.empty() ? Json::Value() : files.front()[L"Contracts"];
    }
    std::vector<std::wstring> ArbitrageBlockCodes() const
    {
        std::vector<std::wstring> codes;
        for (const Json::Value& file : StoredJson("CustomBlock.json"))
            for (const Json::Value& block : file)
                if (block[L"ID"].asString() == L"CUSTOM_BLOCK_DEF_ARBI")
                    for (const Json::Value& stock : block[L"Stocks"]) codes.push_back(stock[L"VKCode"].asString());
        return codes;
    }

    // A right click at `row` and the item `itemTop` pixels under its menu's top: the window
    // titled so once it keeps the keyboard.
    std::optional<XTopLevel> FromRowMenu(POINT row, int itemTop, const std::string& title)
    {
        const auto before = Windows();
        m_x->Click(row, 3);
        const auto shown = WaitNew(before);
        const auto menu = shown ? Settled(shown->xid) : shown;
        if (!menu) return std::nullopt;
        m_x->Click(POINT { menu->rect.left + 40, menu->rect.top + itemTop });
        return Opened(title);
    }

    // The list closed, the futures report's 添加板块 picks the spread block "我的版块", whose tab
    // then shows the spread as its first row.
    void OpenTheSpreadBlocksTab(const XTopLevel& list)
    {
        m_x->Click(InDialog(list, ListWidth, ListHeight, 554 + 25, 256 + 7));
        ASSERT_TRUE(WaitGone(Titled("自设套利"))) << DescribeWindows();
        ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
        const auto picker = FromRowMenu(ReportRow(Rb2705Row), PickBlockItem, "添加板块");
        ASSERT_TRUE(picker) << DescribeWindows() << ProgramOutput();
        const RECT rows = InDialogRect(*picker, 319, 217, 6, 6, 100, 10);
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return Marks(rows) > 20; }, ShowLimit)) << "the picker lists nothing";
        // The exchanges' five blocks, 我的板块, then the spread block "我的版块".
        const POINT at = InDialog(*picker, 319, 217, 5, 5);
        m_x->Click(POINT { at.x + 30, at.y + 2 + 20 * 6 + 10 });
        m_x->Click(InDialog(*picker, 319, 217, 266 + 25, 198 + 7));
        ASSERT_TRUE(WaitGone(Titled("添加板块"))) << DescribeWindows();
        // The tab shows the spread as its first row.
        const RECT first = Frame(60, 82, 300, 98);
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return Marks(first) > 20; }, ShowLimit));
        WaitStill(first, ShowLimit);
        KeepScreen("vstock-tab.png");
    }

    // The list's first row, under its header: ink on the list's white.
    RECT FirstListRow(const XTopLevel& list) const
    {
        const POINT top = InDialog(list, ListWidth, ListHeight, 2, 2);
        return RECT { top.x + 4, top.y + 26, top.x + 240, top.y + 36 };
    }

    // The road: 自设套利 → 添加 → 国内跨期 on 上海期货交易所's 螺纹钢, rb2705 against rb2710 (the
    // clicked rows propose the name), 确定; the list then shows the new spread.
    void MakeTheCalendarSpread(std::optional<XTopLevel>& list)
    {
        ASSERT_TRUE(ChooseTool(SpreadListTool)) << DescribeWindows();
        list = Opened("自设套利");
        ASSERT_TRUE(list) << DescribeWindows() << ProgramOutput();
        m_x->Click(InDialog(*list, ListWidth, ListHeight, 1 + 25, 256 + 7));
        const auto add = Opened("添加套利合约");
        ASSERT_TRUE(add) << DescribeWindows() << ProgramOutput();
        WaitStill(add->rect, ShowLimit);
        // The variety: 上期所's varieties in order, 螺纹钢 ("rb  螺纹钢") the last; the dropped
        // list's arrow keys go to its last row and F4 takes it (Return is the dialog's 确定).
        const auto before = Windows();
        m_x->Click(OnPage(*add, 45 + 85, 29 + 5));
        const auto dropped = WaitNew(before);
        ASSERT_TRUE(dropped) << "the variety list did not drop down\n" << DescribeWindows();
        const auto varieties = Settled(dropped->xid);
        ASSERT_TRUE(varieties);
        // All three (au, cu, rb) show at once, whatever the dialog's box asks for: rows of 14 pixels at least.
        EXPECT_GE(varieties->rect.bottom - varieties->rect.top, 3 * 14) << "the variety list shows only some of its rows";
        KeepScreen("vstock-varieties.png");
        for (int i = 0; i < 12; ++i) m_x->Tap(XK_Down);
        m_x->Tap(XK_F4);
        ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == varieties->xid && w.viewable; })) << DescribeWindows();

        // The legs: rb2705 the first list's second row, rb2710 the second list's third; the
        // clicks propose the name.
        const POINT first = OnPage(*add, 8, 92), second = OnPage(*add, 152, 92);
        m_x->Click(POINT { first.x + 40, first.y + LegRowTop + LegRowHeight * 1 + LegRowHeight / 2 });
        m_x->Click(POINT { second.x + 40, second.y + LegRowTop + LegRowHeight * 2 + LegRowHeight / 2 });
        KeepScreen("vstock-add.png");
        m_x->Click(InDialog(*add, AddWidth, AddHeight, 318 + 25, 283 + 7));
        ASSERT_TRUE(WaitGone(Titled("添加套利合约"))) << DescribeWindows() << ProgramOutput();
        Json::Value spreads;
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return (spreads = StoredSpreads()).size() == 1; }, ShowLimit))
            << "the stand-in keeps no spread";
        EXPECT_EQ(spreads[0u][L"Name"].asString(), L"rb2705-rb2710");
        const Json::Value legs = spreads[0u][L"Legs"];
        ASSERT_EQ(legs.size(), 2u);
        EXPECT_EQ(legs[0u][L"VKCode"].asString(), L"rb2705");
        EXPECT_EQ(legs[0u][L"Direction"].asInt(), 0);
        EXPECT_EQ(legs[1u][L"VKCode"].asString(), L"rb2710");
        EXPECT_EQ(legs[1u][L"Direction"].asInt(), 1);
        EXPECT_EQ(spreads[0u][L"Definition"][L"Express"].asString(), L"A-B");
        const std::wstring code = spreads[0u][L"Code"].asString();
        EXPECT_TRUE(desktoptest::WaitUntil([&] { return ArbitrageBlockCodes() == std::vector<std::wstring> { code }; }, ShowLimit))
            << "the spread block does not hold it";
        EXPECT_TRUE(desktoptest::WaitUntil([&] { return Marks(FirstListRow(*list)) > 20; }, ShowLimit)) << "the list shows no row";
        // The block's "加入自选成功" passes over the list's middle for its three seconds.
        const POINT middle = InDialog(*list, ListWidth, ListHeight, 200, 120);
        desktoptest::WaitUntil([&] { return Marks(RECT { middle.x, middle.y, middle.x + 400, middle.y + 60 }) == 0; }, ShowLimit);
        WaitStill(list->rect, ShowLimit);
    }
};

TEST_P(SpreadsOnTheDesktop, ACalendarSpreadIsMadeListedAndBlockedAndTheSecondVarietyEditsItsRelations)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    std::optional<XTopLevel> list;
    ASSERT_NO_FATAL_FAILURE(MakeTheCalendarSpread(list));
    KeepScreen("vstock.png");

    // 国内跨品种: the second variety's list opens on its "---" row with "编辑" at its right.
    m_x->Click(InDialog(*list, ListWidth, ListHeight, 1 + 25, 256 + 7));
    const auto add = Opened("添加套利合约");
    ASSERT_TRUE(add) << DescribeWindows();
    WaitStill(add->rect, ShowLimit);
    const POINT tabs = InDialog(*add, AddWidth, AddHeight, 3, 2);
    m_x->Click(POINT { tabs.x + 95, tabs.y + 10 });
    const auto before = Windows();
    m_x->Click(OnPage(*add, 45 + 85, 29 + 5));
    const auto dropped = WaitNew(before);
    ASSERT_TRUE(dropped) << "the second variety's list did not drop down\n" << DescribeWindows();
    const auto shown = Settled(dropped->xid);
    ASSERT_TRUE(shown);
    // The list opens on the chosen variety; its keys take it up to the "---" row at the top.
    const auto opened = m_x->Pixels(shown->rect);
    for (int i = 0; i < 3; ++i) m_x->Tap(XK_Up);
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(shown->rect) != opened; }, ShowLimit)) << "the list stayed";
    WaitStill(shown->rect, ShowLimit);
    KeepScreen("vstock-second-variety.png");
    m_x->Click(POINT { shown->rect.right - 38, shown->rect.top + 9 });
    const auto relations = Opened("品种关联");
    ASSERT_TRUE(relations) << "编辑 opened nothing\n" << DescribeWindows() << ProgramOutput();
    KeepScreen("vstock-relations.png");
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone(Titled("品种关联"))) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The report's row menu on the spread block's tab (opened through "添加板块"): "品种管理" opens
// the list again, and a rename there shows on the tab.
TEST_P(SpreadsOnTheDesktop, TheSpreadBlocksTabOpensTheListWhoseRenameTheTabShows)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    std::optional<XTopLevel> list;
    ASSERT_NO_FATAL_FAILURE(MakeTheCalendarSpread(list));
    ASSERT_NO_FATAL_FAILURE(OpenTheSpreadBlocksTab(*list));
    const auto again = FromRowMenu(ReportRow(1), SpreadListItem, "自设套利");
    ASSERT_TRUE(again) << "品种管理 opened nothing\n" << DescribeWindows() << ProgramOutput();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Marks(FirstListRow(*again)) > 20; }, ShowLimit)) << "the list shows no row";
    KeepScreen("vstock-from-tab.png");

    // A double click renames: the tab's row takes the new name once the block's windows are told.
    const RECT name = Frame(120, 83, 215, 97);
    const auto named = m_x->Pixels(name);
    const RECT row = FirstListRow(*again);
    m_x->DoubleClick(POINT { row.left + 40, (row.top + row.bottom) / 2 });
    const auto rename = Opened("修改套利合约名称");
    ASSERT_TRUE(rename) << DescribeWindows() << ProgramOutput();
    m_x->Chord(XK_Control_L, XK_a);
    m_x->Tap(XK_BackSpace);
    m_x->Type("rb-spread");
    m_x->Tap(XK_Return);
    ASSERT_TRUE(WaitGone(Titled("修改套利合约名称"))) << DescribeWindows();
    Json::Value spreads;
    EXPECT_TRUE(desktoptest::WaitUntil([&] {
        spreads = StoredSpreads();
        return spreads.size() == 1 && spreads[0u][L"Name"].asString() == L"rb-spread";
    }, ShowLimit)) << "the stand-in keeps the old name";
    m_x->Click(InDialog(*again, ListWidth, ListHeight, 554 + 25, 256 + 7));
    EXPECT_TRUE(WaitGone(Titled("自设套利"))) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(name) != named; }, ShowLimit)) << "the tab shows the old name";
    KeepScreen("vstock-renamed.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// The spread's "加入预警" on its block's tab opens the spread alarm editor.
TEST_P(SpreadsOnTheDesktop, TheSpreadsAddAlarmOnItsBlocksTabOpensTheSpreadAlarmEditor)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    std::optional<XTopLevel> list;
    ASSERT_NO_FATAL_FAILURE(MakeTheCalendarSpread(list));
    ASSERT_NO_FATAL_FAILURE(OpenTheSpreadBlocksTab(*list));
    const auto editor = FromRowMenu(ReportRow(1), AddAlarmItem, "修改预警条件");
    ASSERT_TRUE(editor) << DescribeWindows() << ProgramOutput();
    KeepScreen("vstock-alarm.png");
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone(Titled("修改预警条件"))) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// The demo's case: the list with the new spread (vstock.png), else what showed
// (vstock-unready.png).
TEST_P(SpreadsOnTheDesktop, Demo)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    std::optional<XTopLevel> list;
    MakeTheCalendarSpread(list);
    KeepScreen(HasFailure() ? "vstock-unready.png" : "vstock.png");
}

INSTANTIATE_TEST_SUITE_P(Desktop, SpreadsOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopvstock
