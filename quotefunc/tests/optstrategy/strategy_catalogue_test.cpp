// The strategy catalogue on the headless screen: the tab strip's layout and hits, the panel's one
// command per change, the system strategy panel's groups, rows, indents, clicks, wheel and tip,
// and the tip window's measuring, placing and focus.
#include <gtest/gtest.h>

#include "options/strategy/engine/StrategyTemplates.h"
#include "options/strategy/lists/DlgOptStgySysAndMine.h"
#include "platform/clock.h"
#include "platform/commctrl_treeview.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"
#include "support/ShippedTheme.h"
#include "support/StrategyChainStage.h"

namespace strategycataloguetest {

namespace hl = platform::headless;
using zrfunc::stgy::CDlgOptStgySys;
using zrfunc::stgy::CDlgOptStgySysAndMine;
using zrfunc::stgy::StrategyTemplate;

// Icon 0 counts as an icon and -1 as none: the row test expects a text indent of ScaleX(16) for -1
// and ScaleX(16) + ScaleX(10) for 0. A test about a template without an icon must therefore pass
// -1, not rely on the default.
StrategyTemplate Template(const wchar_t* category, const wchar_t* name, int icon = 0, const wchar_t* description = L"")
{
    StrategyTemplate made;
    made.Category = category;
    made.Name = name;
    made.Icon = icon;
    made.Description = description;
    return made;
}

// A parent that counts the panel's commands.
class CommandParent : public CWnd {
public:
    // The wParam of each command in order of arrival: control id in the low word, notification
    // code in the high word. The lParam is dropped, so tests clear this list before the action
    // they measure and compare it whole.
    std::vector<WPARAM> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base class handles the message, so a command counts whatever the
        // base makes of it.
        if (message == WM_COMMAND) commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class StrategyCatalogue : public testing::Test, protected strategystage::StrategyChainStage {
protected:
    // The pixel literals in the tests, such as the tab edges 101 and 30, hold at 96 DPI, so the
    // scale is fixed before the first window is made.
    StrategyCatalogue()
    {
        hl::SetScreenDpi(96);
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        parent.CreateEx(0, AfxDefaultWndClass(), L"catalogue", WS_POPUP | WS_VISIBLE, 0, 0, 400, 500, HWND(), HMENU());
    }
    // The queue is drained after the parent is gone, so messages still posted do not run during
    // the next test.
    ~StrategyCatalogue() override
    {
        parent.DestroyWindow();
        hl::PumpUntilIdle();
    }
    // Sent rather than posted: the click has been handled when this returns. Coordinates are the
    // window's client pixels.
    void Press(CWnd& window, int x, int y) { window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }

    // Declared before the parent, so it is built first and destroyed last; the registry it takes
    // belongs to the stage, a base class that exists before either.
    zrfunctest::ShippedTheme<decltype(stage.registry)> theme { stage.registry };
    CommandParent parent;
};

TEST_F(StrategyCatalogue, ThePanelsTabsSplitItsWidthAndOnlyAChangeSendsTheCommand)
{
    CDlgOptStgySysAndMine panel;
    ASSERT_TRUE(panel.Create(&parent));
    panel.MoveWindow(0, 0, 200, 400);
    panel.ShowWindow(SW_SHOW);
    ASSERT_EQ(panel.tabStrip.tabs.size(), 2u);
    EXPECT_EQ(panel.tabStrip.tabs[0].GetText(), L"基本策略");
    // A width of 200 gives each tab 100, and the outer edges reach one pixel past the panel at -1
    // and 201. The first tab ends at 101 while the second starts at 100, so the two share one
    // column.
    const RECT first = panel.tabStrip.tabs[0].rect, second = panel.tabStrip.tabs[1].rect;
    EXPECT_EQ(std::vector<LONG>({ first.left, first.top, first.right, first.bottom }), (std::vector<LONG> { -1, -1, 101, 30 }));
    EXPECT_EQ(std::vector<LONG>({ second.left, second.top, second.right, second.bottom }), (std::vector<LONG> { 100, -1, 201, 30 }));
    EXPECT_TRUE(panel.systemList.IsWindowVisible());
    EXPECT_FALSE(panel.tree.IsWindowVisible());

    parent.commands.clear();
    // Neither press may send anything: x 20 lies in the first tab, which is already current, and y
    // 200 lies below the strip's bottom at 30.
    Press(panel, 20, 10);   // the current tab
    Press(panel, 20, 200);  // below the strip
    EXPECT_TRUE(parent.commands.empty());
    // x 150 falls in the second tab, 100 to 201, so this is a real change: one command with 10005
    // in the low word and 1 in the high word, and the tree takes the place of the system list.
    Press(panel, 150, 10);
    EXPECT_EQ(parent.commands, (std::vector<WPARAM> { 10005u | (1u << 16) }));
    EXPECT_EQ(panel.currentTab, 1);
    EXPECT_TRUE(panel.tree.IsWindowVisible());
    EXPECT_FALSE(panel.systemList.IsWindowVisible());
    // The tree's two entries carry 0 and 1; a selection sends the command too.
    const HTREEITEM custom = panel.tree.GetRootItem();
    const HTREEITEM saved = panel.tree.GetNextSiblingItem(custom);
    EXPECT_EQ(panel.tree.GetItemText(custom), L"自定义策略");
    EXPECT_EQ(panel.tree.GetItemData(saved), 1u);
    parent.commands.clear();
    panel.tree.SelectItem(saved);
    // Pumped before reading, so the selection counts whether its command was sent at once or left
    // in the queue.
    hl::PumpUntilIdle();
    EXPECT_EQ(panel.SelectedTreeData(), 1);
    EXPECT_EQ(parent.commands, (std::vector<WPARAM> { 10005u | (1u << 16) }));
    panel.DestroyWindow();
}

TEST_F(StrategyCatalogue, CategoriesComeByNameTemplatesInFileOrderTwoToARow)
{
    // The list is shared by the whole program and the panel builds its groups from it while being
    // created, so it has to be filled before Create. The categories are mixed on purpose, to show
    // that grouping keeps the file order inside each one.
    zrfunc::stgy::StrategyTemplates() = { Template(L"乙类", L"三"), Template(L"甲类", L"一"), Template(L"乙类", L"四", -1),
                                          Template(L"乙类", L"五") };
    CDlgOptStgySys panel;
    ASSERT_TRUE(panel.Create(&parent));
    panel.MoveWindow(0, 0, 202, 300);
    ASSERT_EQ(panel.groups.size(), 2u);
    // By the names' characters: 乙 (U+4E59) before 甲 (U+7532).
    EXPECT_EQ(panel.groups[0]->name, L"乙类");
    EXPECT_EQ(panel.groups[1]->name, L"甲类");
    const auto& items = panel.groups[0]->items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, L"三");
    EXPECT_EQ(items[1].name, L"四");
    EXPECT_EQ(items[2].name, L"五");
    // With ScaleX(2) at 2 pixels this is (202 - 2) / 2 = 100 for each of two items; a lone last
    // item takes the full 200.
    const int R = ScaleY(28), half = (202 - ScaleX(2)) / 2;
    EXPECT_EQ(items[0].rect.top, items[1].rect.top) << "the first row holds two";
    EXPECT_EQ(items[0].rect.right - items[0].rect.left, half);
    EXPECT_EQ(items[1].rect.left, items[0].rect.right);
    EXPECT_EQ(items[2].rect.top, items[0].rect.top + R);
    EXPECT_EQ(items[2].rect.right - items[2].rect.left, 202 - ScaleX(2)) << "an odd last item takes the row";
    EXPECT_EQ(items[0].rect.top, R) << "below its header";
    // The first group takes its header R and two rows for three items, 2 * R; the second group's
    // own header adds another R, so its first item starts at 4 * R.
    EXPECT_EQ(panel.groups[1]->items[0].rect.top, R + 2 * R + R) << "below the first group and its own header";
    // The high word is the item's place in its group, here 1. The low word is 0, the place of its
    // group.
    EXPECT_EQ(items[1].id, 1 * 65536 + 0);
    EXPECT_EQ(panel.TextIndent(items[1]), ScaleX(16)) << "no icon";
    EXPECT_EQ(panel.TextIndent(items[0]), ScaleX(16) + ScaleX(10));
    // A template of a category without a group is dropped.
    panel.AddItem(Template(L"丙类", L"六"));
    EXPECT_EQ(panel.groups.size(), 2u);
    StrategyTemplate chosen;
    // Nothing has been clicked, so the first item of the first group is the answer.
    panel.GetSelectedTemplate(chosen);
    EXPECT_EQ(chosen.Category, L"乙类");
    EXPECT_EQ(chosen.Name, L"三");
    panel.DestroyWindow();

    zrfunc::stgy::StrategyTemplates().clear();
    CDlgOptStgySys empty;
    ASSERT_TRUE(empty.Create(&parent));
    // The variable still holds the earlier answer 三, so the empty name below shows that a panel
    // without templates overwrites it instead of leaving it alone.
    empty.GetSelectedTemplate(chosen);
    EXPECT_TRUE(chosen.Name.empty());
    EXPECT_TRUE(empty.groups.empty());
    empty.DestroyWindow();
}

TEST_F(StrategyCatalogue, ADoubleClickSelectsOnceAndAWheelNotchScrollsFivePixels)
{
    std::vector<StrategyTemplate> many;
    // Thirty items make 15 rows, which with the header is 16 times the row height and far more
    // than the panel's 120 pixels, so the scroll bar is needed.
    for (int i = 0; i < 30; ++i) many.push_back(Template(L"类", std::to_wstring(i).c_str()));
    zrfunc::stgy::StrategyTemplates() = many;
    CDlgOptStgySys panel;
    ASSERT_TRUE(panel.Create(&parent));
    panel.MoveWindow(0, 0, 200, 120);
    panel.ShowWindow(SW_SHOW);
    panel.Invalidate();
    hl::PumpUntilIdle();
    const RECT second = panel.groups[0]->items[1].rect;
    parent.commands.clear();
    const LPARAM at = MAKELPARAM(second.left + 10, second.top + 5);
    // Both presses wait in the queue before either is handled, as in a fast double click. One
    // command must come out: 5000 in the low word and 1 in the high word.
    panel.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    panel.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    hl::PumpUntilIdle();
    EXPECT_EQ(panel.selectedId, 1 << 16);
    EXPECT_EQ(parent.commands, (std::vector<WPARAM> { MAKEWPARAM(5000, 1) }));
    EXPECT_TRUE(panel.scrollBar.IsWindowVisible()) << "the content is higher than the panel";
    // A delta of -120 is one wheel notch towards the user and moves the content on by ScaleY(5);
    // +120 takes one step back.
    panel.OnMouseWheel(0, -120, CPoint());
    EXPECT_EQ(panel.scrollOffset, ScaleY(5));
    panel.OnMouseWheel(0, -120, CPoint());
    EXPECT_EQ(panel.scrollOffset, 2 * ScaleY(5));
    panel.OnMouseWheel(0, 120, CPoint());
    EXPECT_EQ(panel.scrollOffset, ScaleY(5));
    panel.DestroyWindow();
}

TEST_F(StrategyCatalogue, TheTipIsAPopUpThatGivesTheFocusBackAndMeasuresEndedLinesOnly)
{
    zrfunc::stgy::StrategyTemplates() = { Template(L"类", L"一") };
    CDlgOptStgySys panel;
    ASSERT_TRUE(panel.Create(&parent));
    zrfunc::stgy::CDlgOptStgyTip& tip = panel.tip;
    ASSERT_TRUE(tip.GetSafeHwnd());
    EXPECT_TRUE(tip.GetStyle() & WS_POPUP);
    EXPECT_FALSE(tip.GetStyle() & WS_CHILD);
    panel.SetFocus();
    tip.SetFocus();
    hl::PumpUntilIdle();
    EXPECT_EQ(::GetFocus(), panel.GetSafeHwnd()) << "the focus went back";

    // Without a line end no line is measured, and the size falls to the bare 5 by 2.
    tip.text = L"没有行尾";
    EXPECT_EQ(tip.Measure().cx, 5);
    EXPECT_EQ(tip.Measure().cy, 2);
    tip.text = L"一行\r\n";
    const SIZE one = tip.Measure();
    // The long tail has no line end of its own, so the size must equal that of the first line
    // alone.
    tip.text = L"一行\r\n尾巴不画也不量很长很长很长";
    const SIZE tail = tip.Measure();
    EXPECT_EQ(tail.cx, one.cx);
    EXPECT_EQ(tail.cy, one.cy);
    // The texts above were assigned directly, past ShowTip, which compares the text it gets with
    // the one it holds; it starts from an empty one here.
    tip.text.clear();

    tip.ShowTip(L"说明\r\n", { 100, 200 });
    CRect placed;
    tip.GetWindowRect(&placed);
    EXPECT_TRUE(tip.shown);
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(placed.left, 100);
    // The tip opens upwards: its bottom edge lies 2 pixels above the y it was given, 198 for 200.
    EXPECT_EQ(placed.bottom, 200 - 2);
    tip.ShowTip(L"说明\r\n", { 300, 300 });
    CRect again;
    tip.GetWindowRect(&again);
    EXPECT_EQ(again, placed) << "the same text moves nothing";
    // An empty text is the way to hide the tip.
    tip.ShowTip(L"", { 0, 0 });
    EXPECT_FALSE(tip.shown);
    EXPECT_FALSE(tip.IsWindowVisible());
    panel.DestroyWindow();
}

TEST_F(StrategyCatalogue, AMouseRestingFourHundredMillisecondsShowsTheTemplatesDescription)
{
    zrfunc::stgy::StrategyTemplates() = { Template(L"类", L"一", 0, L"买一个看涨\r\n") };
    CDlgOptStgySys panel;
    ASSERT_TRUE(panel.Create(&parent));
    panel.MoveWindow(0, 0, 200, 120);
    panel.ShowWindow(SW_SHOW);
    const RECT item = panel.groups[0]->items[0].rect;
    // Client coordinates at first; they are turned into screen coordinates because the cursor
    // position is set in those.
    POINT over { item.left + 20, item.top + 5 };
    ::ClientToScreen(panel.GetSafeHwnd(), &over);
    ::SetCursorPos(over.x, over.y);
    // The state a mouse move would leave is set by hand, so the resting time can be chosen without
    // waiting: 100 ms is short of the 400 needed, 401 is just past it.
    panel.mouseTracked = true;
    panel.lastMoveTick = ::GetTickCount() - 100;
    panel.SendMessage(WM_TIMER, CDlgOptStgySys::TipTimer, 0);
    EXPECT_FALSE(panel.tip.shown) << "not yet";
    // The tick difference is taken unsigned: a counter that wrapped since the move still counts.
    panel.lastMoveTick = ::GetTickCount() - 401;
    panel.SendMessage(WM_TIMER, CDlgOptStgySys::TipTimer, 0);
    EXPECT_TRUE(panel.tip.shown);
    EXPECT_EQ(panel.tip.text, L"买一个看涨\r\n");
    // A move hides it again.
    panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(item.left + 30, item.top + 6));
    EXPECT_FALSE(panel.tip.shown);
    EXPECT_FALSE(panel.tip.IsWindowVisible());
    panel.DestroyWindow();
}

}  // namespace strategycataloguetest
