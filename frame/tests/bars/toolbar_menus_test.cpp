// The toolbar's menus: what the function selection and the two cycle menus list and how they
// are numbered, user cycles of the wrong shape, what a chosen item does, and the menus opened
// from the toolbar's own buttons.
#include <gtest/gtest.h>

#include "ToolBarStage.h"
#include "charts/menu/MenuWnd.h"
#include "frame/dialogs/DlgCycleMgr.h"
#include "sdk/json/reader.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace toolbar_menus_test {

namespace {

using namespace frametest;

// The parse result is not checked, so a typo in a literal shows up only in the expectations that
// use the value.
Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// Returns the first item with this text, or null. The pointer leads into the caller's vector, so
// tests keep the list in a local variable and never pass a temporary.
const ToolBarMenuItem* Find(const std::vector<ToolBarMenuItem>& items, const std::wstring& text)
{
    for (const ToolBarMenuItem& item : items)
        if (item.text == text) return &item;
    return nullptr;
}

class ToolBarMenu : public testing::Test, public ToolBarStage {
protected:
    // Replaces the whole "Menu" option, whatever JSON type the text holds; the test of malformed
    // options relies on that.
    void UserCycles(const wchar_t* json) { options->tree[L"Menu"] = Parse(json); }
};

TEST_F(ToolBarMenu, TheFunctionSelectionGroupsDrawingToolsAndCyclesAndLeavesOutPopAndExpand)
{
    // Functions 1 and 505 are the selected ones. That is why 指令 and 射线 expect check state 1 below,
    // while 645 and 1000 expect 0.
    Choose({ 1, 505 });
    const auto items = FunctionMenuItems(0);
    EXPECT_EQ(Find(items, L"弹出"), nullptr);
    EXPECT_EQ(Find(items, L"展开"), nullptr);
    EXPECT_NE(Find(items, L"弹出窗口"), nullptr) << "only the two descriptions are left out";
    EXPECT_EQ(Find(items, L"副屏"), nullptr) << "not offered on the main screen";

    // Each row gives the parent's id, the text, the own id, whether a submenu hangs below, and the
    // check state. Following the parents, 射线 (505) sits under 趋势线 (500), that under DrawingMenuId,
    // and that under 0, the top level. Entries that only open a submenu carry NoCheck.
    const ToolBarMenuItem expected[] = {
        { 0, L"指令", 1, false, 1 },
        { 0, L"画线分析", DrawingMenuId, true, ToolBarMenuItem::NoCheck },
        { DrawingMenuId, L"趋势线", 500, true, ToolBarMenuItem::NoCheck },
        { 500, L"射线", 505, false, 1 },
        { DrawingMenuId, L"其他画线", 645, false, 0 },
        { 0, L"周期", CycleFunctionsMenuId, true, ToolBarMenuItem::NoCheck },
        { CycleFunctionsMenuId, L"日线", 1000, false, 0 },
    };
    for (const ToolBarMenuItem& item : expected) {
        SCOPED_TRACE(testing::Message() << item.id);
        const ToolBarMenuItem* found = Find(items, item.text);
        // Has to be an ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, item);
    }
    // On screen 1 two entries swap: 副屏 appears and the 周期 group is gone.
    const auto sub = FunctionMenuItems(1);
    EXPECT_NE(Find(sub, L"副屏"), nullptr);
    EXPECT_EQ(Find(sub, L"周期"), nullptr);
}

TEST_F(ToolBarMenu, OneSystemCycleMakesASubMenuOfTheUserCyclesAndTheTwoFixedItems)
{
    // Starts with 40 and 41, so that finding 1 and 2 afterwards proves the call overwrote them.
    CycleMenuFixedIds fixed { 40, 41 };
    const auto one = CycleMenuItems(Parse(LR"([{"Desc": "日线", "CtrlID": 140, "cycleType": "145", "num": 1}])"),
                                    Parse(LR"([{"Name": "7分钟", "UID": 3, "cycleType": "143", "num": 7}])"), fixed);
    // The single system cycle keeps its CtrlID 140 and becomes the parent of everything else. The
    // fixed items get 2 and 1 although a user cycle has UID 3; numbering after the last cycle, as
    // UserCycleMenuItems does, would have given 5 and 4.
    const std::vector<ToolBarMenuItem> expected {
        { 0, L"日线", 140, true, ToolBarMenuItem::NoCheck },
        { 140, L"7分钟", 3, false, ToolBarMenuItem::NoCheck },
        { 140, L"增加自定义周期", 2, false, ToolBarMenuItem::NoCheck },
        { 140, L"周期管理", 1, false, ToolBarMenuItem::NoCheck },
    };
    EXPECT_EQ(one, expected);
    EXPECT_EQ(fixed.manager, 1);
    EXPECT_EQ(fixed.addCycle, 2);

    // With the stage's own list of several system cycles, each stands at the top level. The first
    // is a plain item and the second opens a submenu.
    const auto two = CycleMenuItems(ToolbarCfg::Instance().GetSysCycleList(), Json::Value(Json::arrayValue), fixed);
    ASSERT_EQ(two.size(), 4u);
    EXPECT_EQ(two[0], (ToolBarMenuItem { 0, L"1分钟", 144, false, ToolBarMenuItem::NoCheck }));
    EXPECT_TRUE(two[1].hasSubMenu);
    // Without any system cycle there is no entry to hang the fixed items on, so they are missing
    // too.
    EXPECT_TRUE(CycleMenuItems(Json::Value(), Json::Value(), fixed).empty());
}

// The manager gets the last cycle's UID plus 1 and the add item that plus 1: UIDs 3 and 7 give 8
// and 9. If the sum is below 1 (UID -5) or does not fit an int (UID 2147483647), numbering starts
// at 1. The count is the accepted cycles plus the two fixed items.
TEST_F(ToolBarMenu, TheUserCycleMenuNumbersItsFixedItemsAfterTheLastCycle)
{
    const struct {
        const wchar_t* cycles;
        int manager;
        int add;
        std::size_t count;
    } cases[] = {
        { LR"([])", 1, 2, 2 },
        { LR"([{"Name": "a", "UID": 3}, {"Name": "b", "UID": 7}])", 8, 9, 4 },
        { LR"([{"Name": "neg", "UID": -5}])", 1, 2, 3 },
        // Without an integer UID a cycle could never be chosen: left out.
        { LR"([{"Name": "a", "UID": 4}, {"Name": "t", "UID": "9"}, {"Name": "r", "UID": 2.5}, {"Name": "n"}, 5])", 5, 6, 3 },
        { LR"([{"Name": "max", "UID": 2147483647}])", 1, 2, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.manager);
        // A fresh object for each case, so numbers left from the case before cannot satisfy the
        // checks.
        CycleMenuFixedIds fixed;
        const auto items = UserCycleMenuItems(Parse(c.cycles), fixed);
        ASSERT_EQ(items.size(), c.count);
        EXPECT_EQ(fixed.manager, c.manager);
        EXPECT_EQ(fixed.addCycle, c.add);
        // The add item comes before the manager in the list although its id is the higher one, so
        // position and number must not be derived from each other.
        EXPECT_EQ(items[c.count - 2], (ToolBarMenuItem { 0, L"增加自定义周期", c.add, false, ToolBarMenuItem::NoCheck }));
        EXPECT_EQ(items[c.count - 1], (ToolBarMenuItem { 0, L"周期管理", c.manager, false, ToolBarMenuItem::NoCheck }));
    }
}

TEST_F(ToolBarMenu, AMenuOptionThatIsNoArrayGivesNoUserCycles)
{
    // An object, a string and null, the object even with a UID in it: none may be taken for a list
    // of cycles.
    for (const wchar_t* menu : { LR"({"UID": 3})", LR"("text")", LR"(null)" }) {
        UserCycles(menu);
        EXPECT_EQ(ReadUserCycles(), Json::Value(Json::arrayValue));
    }
    // With the options object taken off the stage, the reader must still answer with an empty
    // array instead of failing.
    panel.stage.Remove(options);
    EXPECT_EQ(ReadUserCycles(), Json::Value(Json::arrayValue));
}

TEST_F(ToolBarMenu, ChosenCyclesChangeTheChartsCycleAndTheFixedItemsOpenTheirDialogs)
{
    // The three UIDs are picked for their effect: 1 collides with the manager's id in the cycle
    // menu, 5 is ordinary, and 6 has a cycle type that is not a number.
    UserCycles(LR"([{"Name": "7分钟", "UID": 1, "cycleType": "143", "num": 7}, {"Name": "2小时", "UID": 5, "cycleType": "144", "num": 2},
                    {"Name": "坏", "UID": 6, "cycleType": "x", "num": 3}])");
    CDlgToolBar& bar = Make(400, 30);
    const auto chart = Activate(L"VekoKLine");
    ToolBarMenus& menus = bar.Menus();
    // Opening comes first because it sets the fixed ids that OnCycleChosen compares with. In this
    // menu they are 1 for the manager and 2 for adding a cycle.
    menus.Open(ToolBarMenus::Kind::Cycles, POINT { 50, 50 });
    EXPECT_EQ(menus.FixedIds().manager, 1);
    hl::MessageRecorder recorder;
    menus.OnCycleChosen(1);  // the remembered "周期管理" id wins over the user cycle with UID 1
    menus.OnCycleChosen(2);
    // 144 is the system cycle 1分钟 and 5 the user cycle 2小时. The 0 that follows runs nothing, which
    // leaves two executed instructions.
    menus.OnCycleChosen(144);
    menus.OnCycleChosen(5);
    menus.OnCycleChosen(0);
    const auto posted = recorder.MessagesFor({ bar.GetSafeHwnd() });
    EXPECT_EQ(std::count(posted.begin(), posted.end(), CDlgToolBar::CycleManagerMsg), 0) << "posted, not yet delivered";
    ASSERT_EQ(instructions->executed.size(), 2u);
    EXPECT_EQ(instructions->executed[0].params.at(L"Cycle"), L"KLine_Min");
    EXPECT_EQ(instructions->executed[0].params.at(L"Desc"), L"1分钟") << "the record's texts go along";
    // Cycle type "144" with num 2 becomes KLine_2Hour, so the count is part of the cycle's name
    // here.
    EXPECT_EQ(instructions->executed[1].params.at(L"Cycle"), L"KLine_2Hour");
    EXPECT_EQ(instructions->executed[1].params.at(L"Name"), L"2小时");
    EXPECT_EQ(::GetFocus(), chart->GetHandle());

    // Opening the other menu replaces the remembered ids: the UIDs 1, 5 and 6 now give 7 and 8.
    // They outlast the closing of the menu, as a choice is handled by id.
    menus.Open(ToolBarMenus::Kind::UserCycles, POINT { 50, 50 });
    CMenuWnd::CloseActiveMenu();
    EXPECT_EQ(menus.FixedIds().manager, 7);
    EXPECT_EQ(menus.FixedIds().addCycle, 8);
    instructions->executed.clear();
    menus.OnUserCycleChosen(6);
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].params.count(L"Cycle"), 0u) << "a cycle type that is no number names no cycle";
    menus.OnUserCycleChosen(99);
    EXPECT_EQ(instructions->executed.size(), 2u) << "an unknown id still runs, with no cycle";

    menus.OnUserCycleChosen(8);
    // Pumping also delivers what the earlier choices 1 and 2 posted. That makes one manager
    // message, and two SelfCycle messages with the one from id 8 just now.
    hl::PumpUntilIdle();
    const auto delivered = recorder.MessagesFor({ bar.GetSafeHwnd() });
    EXPECT_EQ(std::count(delivered.begin(), delivered.end(), CDlgToolBar::CycleManagerMsg), 1);
    EXPECT_EQ(std::count(delivered.begin(), delivered.end(), CDlgToolBar::SelfCycleMsg), 2);
    ASSERT_EQ(instructions->Named(L"SelfCycle").size(), 2u);
    EXPECT_TRUE(instructions->Named(L"SelfCycle")[0].params.empty());
}

TEST_F(ToolBarMenu, TheCycleManagerOpensModallyOverTheToolbar)
{
    CDlgToolBar& bar = Make(400, 30);
    bool shown = false, modal = false;
    // The check sits in a spy because the dialog is gone again by the time the pump returns.
    // Modality is read from the host window, which is disabled only while the dialog is up.
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.message != WM_INITDIALOG) return;
        wchar_t caption[32] {};
        ::GetWindowTextW(r.hwnd, caption, 32);
        if (std::wstring(caption) != L"周期管理") return;
        shown = true;
        modal = !::IsWindowEnabled(host);
    });
    bar.PostMessage(CDlgToolBar::CycleManagerMsg, 0, 0);
    hl::PumpUntilIdle();
    // The lambda holds references to this test's locals, so it must be removed before they go out
    // of scope.
    hl::RemoveMessageSpy(spy);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(::IsWindowEnabled(host)) << "ended (unattended runs take the default answer)";
}

TEST_F(ToolBarMenu, TogglingOneFunctionTwiceLeavesTheSelectionAndSavesEachTime)
{
    Choose({ 1 });
    CDlgToolBar& bar = Make(400, 30);
    // Reads the user file again on each call, so the checks see what was really written and not
    // the state in memory.
    const auto saved = [&] {
        std::vector<int> uids;
        const Json::Value file = panel.ReadUserFile(L"Toolbar.json");
        for (const Json::Value& r : file[L"UserSelectedToolbarFuncs"][L"MainScreen"])
            uids.push_back(r[L"UID"].asInt());
        return uids;
    };
    // Function 5 is not selected yet, so it is appended after 1; the second call with the same id
    // takes it out again.
    bar.Menus().OnFunctionChosen(5);
    EXPECT_EQ(saved(), (std::vector<int> { 1, 5 }));
    EXPECT_EQ(bar.ScreenButtonIds(), (std::vector<int> { InstrButton, Cycle45Button }));
    bar.Menus().OnFunctionChosen(5);
    EXPECT_EQ(saved(), (std::vector<int> { 1 }));
    EXPECT_EQ(bar.ScreenButtonIds(), (std::vector<int> { InstrButton }));
    // One notice per toggle, adding and removing alike. It carries the sender's window handle, by
    // which a toolbar recognises its own notice and skips the refresh.
    EXPECT_EQ(panel.stage.kit.normal->Ids("Post"),
              (std::vector<std::uint32_t> { CDlgToolBar::MsgToolFunctionsChanged, CDlgToolBar::MsgToolFunctionsChanged }));
    EXPECT_EQ(panel.stage.kit.normal->log.back().payload[L"HWND"].asInt64(), static_cast<long long>(bar.GetSafeHwnd().value));
}

// ---- Through the menu window ----

TEST_F(ToolBarMenu, TheExpandButtonOpensTheSelectionAsCheckBoxesThatStayOpenWhileToggling)
{
    Choose({ 1 });
    CDlgToolBar& bar = Make(400, 30);
    ::SetCursorPos(20, 20);
    Press(bar, CDlgToolBar::ExpandButtonId);
    CMenuWnd* open = CMenuWnd::GetActiveMenu();
    ASSERT_EQ(open, &bar.Menus().Menu(ToolBarMenus::Kind::Functions));
    EXPECT_EQ(open->GetStyle(), 1);
    const auto& items = open->GetItems();
    const auto at = std::find_if(items.begin(), items.end(), [](const CMenuWnd::Item& i) { return i.id == 5; });
    ASSERT_NE(at, items.end());
    EXPECT_EQ(at->checkState, 0);

    RECT menu;
    open->GetWindowRect(&menu);
    // Item rectangles are relative to the menu window, so its screen position is added to reach
    // the item's centre on the screen.
    const int x = menu.left + (at->rect.left + at->rect.right) / 2, y = menu.top + (at->rect.top + at->rect.bottom) / 2;
    hl::MouseMove(x, y);
    hl::PumpUntilIdle();
    hl::Click(x, y);
    hl::PumpUntilIdle();
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), open) << "stays open";
    EXPECT_EQ(bar.ScreenButtonIds(), (std::vector<int> { InstrButton, Cycle45Button }));
    // The same window now shows the box checked, so the open menu follows the toggle without being
    // built anew by the user.
    EXPECT_EQ(open->GetItems()[static_cast<std::size_t>(at - items.begin())].checkState, 1);
    CMenuWnd::CloseActiveMenu();
}

TEST_F(ToolBarMenu, ACycleMenuButtonOpensTheCycleMenuAndAChoiceClosesIt)
{
    // Functions 3 and 4 are the two buttons that open the cycle menus.
    Choose({ 3, 4 });
    CDlgToolBar& bar = Make(400, 30);
    const auto chart = Activate(L"VekoKLine");
    ::SetFocus(bar.GetSafeHwnd());
    ::SetCursorPos(20, 20);
    Press(bar, CycleMenuButton);
    CMenuWnd* open = CMenuWnd::GetActiveMenu();
    ASSERT_EQ(open, &bar.Menus().Menu(ToolBarMenus::Kind::Cycles));
    EXPECT_TRUE(instructions->executed.empty()) << "opening runs nothing";
    const CMenuWnd::Item& first = open->GetItems().front();
    EXPECT_STREQ(first.text, L"1分钟");
    RECT menu;
    open->GetWindowRect(&menu);
    // The point is worked out before the click, since choosing an item closes the menu that the
    // reference leads into.
    const int x = menu.left + (first.rect.left + first.rect.right) / 2, y = menu.top + (first.rect.top + first.rect.bottom) / 2;
    hl::MouseMove(x, y);
    hl::PumpUntilIdle();
    hl::Click(x, y);
    hl::PumpUntilIdle();
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
    ASSERT_EQ(instructions->Named(L"ChangeCycle").size(), 1u);
    EXPECT_EQ(instructions->Named(L"ChangeCycle")[0].params.at(L"Cycle"), L"KLine_Min");
    EXPECT_EQ(::GetFocus(), chart->GetHandle());

    Press(bar, UserCycleMenuButton);
    ASSERT_EQ(CMenuWnd::GetActiveMenu(), &bar.Menus().Menu(ToolBarMenus::Kind::UserCycles));
    // No user cycles are set in this test, which leaves the two fixed items.
    EXPECT_EQ(CMenuWnd::GetActiveMenu()->GetItems().size(), 2u);
    CMenuWnd::CloseActiveMenu();
}

TEST_F(ToolBarMenu, TextsFarOverTheCutsAreShownCut)
{
    const std::wstring longName(300, L'长');
    // The name is spliced between two raw literals. The temporary string lives until UserCycles
    // returns, and by then the text is parsed.
    UserCycles((LR"([{"Name": ")" + longName + LR"(", "UID": 3, "cycleType": "143", "num": 7}])").c_str());
    CDlgToolBar& bar = Make(400, 30);
    bar.Menus().Open(ToolBarMenus::Kind::UserCycles, POINT { 30, 30 });
    CMenuWnd* open = CMenuWnd::GetActiveMenu();
    ASSERT_NE(open, nullptr);
    // Building a string from the item's text reads up to its terminator, so equality also proves
    // that the cut text is terminated after 127 characters.
    EXPECT_EQ(std::wstring(open->GetItems().front().text), std::wstring(127, L'长'));
    CMenuWnd::CloseActiveMenu();
}

TEST_F(ToolBarMenu, AToolbarDestroyedWithItsMenuOpenLeavesNoMenuBehind)
{
    CDlgToolBar& bar = Make(400, 30);
    bar.Menus().Open(ToolBarMenus::Kind::Cycles, POINT { 30, 30 });
    ASSERT_NE(CMenuWnd::GetActiveMenu(), nullptr);
    // The window goes first and then the object, all with the menu still open. After pop_back the
    // reference bar must not be used.
    bars.back()->DestroyWindow();
    bars.pop_back();
    EXPECT_EQ(CMenuWnd::GetActiveMenu(), nullptr);
    EXPECT_FALSE(CMenuWnd::HooksInstalled());
    // A click away from the former menu would reach any mouse hook or callback that had survived
    // the toolbar.
    hl::Click(600, 500);
    hl::PumpUntilIdle();
    EXPECT_TRUE(instructions->executed.empty()) << "no callback reaches the gone toolbar";
}

}  // namespace

}  // namespace toolbar_menus_test
