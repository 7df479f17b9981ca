// The title bar window: its buttons and login states, the layout, the commands and chosen
// items, the tool buttons with their menus, and one picture of the painted bar.
#include <gtest/gtest.h>
#include <utility>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../../../cloud/tests/support/CloudServiceDouble.h"
#include "HeadlessEnvironment.h"
#include "RecordingServices.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/bars/CWTitleBar.h"
#include "frame/bars/DlgTitleBar.h"
#include "frame/component/ZRFrameCW.h"
#include "frame/panels/ScreenCaptureKey.h"
#include "frame/bars/TitleBarMenuFiles.h"
#include "frame/bars/ToolBarButton.h"
#include "frame/common/CMsg.h"
#include "frame/options/FrameOptions.h"
#include "frame/theme/FrameTheme.h"
#include "golden_sample.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "sdk/util/JsonConvert.h"
#include "support/PanelStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace title_bar_test {

namespace {

namespace hl = platform::headless;
using Json::Value;

Value J(const wchar_t* text) { return ParseJsonText(text); }

// The tests address these items by position. In 系统 the screens are at index 6 and the custom
// cycles at 7, so a new item belongs at the end or the indices in the tests have to move. The web
// items come in pairs, one with a web address and one with a local path.
constexpr char ToolMenu[] = R"({
 "Menus": [
  {"CtrlID": 130, "Name": "系统", "Width": 40, "Height": 24, "Menu": [
    {"Name": "退出", "Call": "Exit"},
    {"Name": "周期", "Call": "ChangeCycle", "Param": {"Cycle": "KLine_Day", "num": 3, "flag": true}},
    {"Name": "模板", "Call": "AddTemplate", "Param": {"TemplateCfg": {"a": 1}, "Text": "t"}},
    {"Name": "注册账号", "Call": "ExecuteShellWWW", "Param": {"URL": "https://example.com/reg"}},
    {"Name": "本地", "Call": "ExecuteShellWWW", "Param": {"URL": "/etc/passwd"}},
    {"Name": "切换", "Call": "Own", "CheckInfo": {"CheckState": "1"}, "Operation": [{"CheckState": "1", "Call": "ByCheck", "Param": {"TemplateCfg": {"b": 2}}}]},
    {"Name": "屏幕", "Menu": [{"Name": "新建屏幕", "Call": "NewScreen"}, {"Name": "屏幕列表"}]},
    {"Name": "自定义周期", "FixedMenu": [{"Name": "周期管理", "Call": "CycleMgr", "id": "1"}]}
  ]},
  {"CtrlID": 207, "Name": "工具", "Width": 40, "Height": 24, "Menu": [{"Name": "计算器", "Call": "Calc"}]}
 ],
 "SpecialFunc": [
  {"CtrlID": 50, "Name": "云服务"}, {"CtrlID": 51, "Name": "交易"},
  {"CtrlID": 52, "Name": "官网", "Param": {"URL": "https://example.com/home"}},
  {"CtrlID": 53, "Name": "帮助", "Param": {"URL": "https://example.com/help"}},
  {"CtrlID": 99, "Name": "无"}
 ]
})";

// Sets up theme colours, skins, menu files, recording services and a parent window for one bar.
// Tests change settings, files or services first and then call Make, which creates and lays out
// the bar. The menus and tool buttons live in globals, so the fixture clears the menu data on both
// sides of a test.
class TitleBar : public testing::Test {
protected:
    // Declared first, because the two service handles below are made from its stage.
    frametest::PanelStage panel { "titlebar" };
    frametest::Handle<frametest::RecordingInstructSvc> instructions { panel.stage.Add<frametest::RecordingInstructSvc>() };
    frametest::Handle<frametest::RecordingUserBehavior> behaviour { panel.stage.Add<frametest::RecordingUserBehavior>() };
    CZRFrameApp app;
    HWND parent {};
    std::unique_ptr<CDlgTitleBar> bar;

    TitleBar()
    {
        hl::SetMonitors({});
        // Theme and options are kept once loaded. Without these resets a test would work with the
        // values of the one before it.
        ResetFrameThemeForTesting();
        FrameOptions::ResetForTesting();
        panel.SetColour(L"框架标题背景色", L"0x302820");
        panel.SetColour(L"框架标题悬停背景色", L"0x504030");
        panel.SetColour(L"框架标题文字色", L"0xE0E0E0");
        panel.SetColour(L"标题栏居中文字色", L"0x60D0F0");
        const std::wstring g = L"框架图片资源";
        // A picture holds three states side by side, so a button is a third as wide: 120 gives 40
        // for the main menu, 84 gives 28 for a caption button and 150 gives 50 for a login state.
        panel.AddSkin(g, L"主菜单", 120, 30, 0xFF2060C0);
        panel.AddSkin(g, L"关闭窗口", 84, 20, 0xFFC03030);
        panel.AddSkin(g, L"最小化窗口", 84, 20, 0xFF808080);
        panel.AddSkin(g, L"最大化窗口", 84, 20, 0xFFA0A0A0);
        panel.AddSkin(g, L"还原窗口", 84, 20, 0xFFA0A0FF);
        panel.AddSkin(g, L"云服务未登录", 150, 20, 0xFF30A030);
        panel.AddSkin(g, L"交易未登录", 150, 20, 0xFFA0A030);
        panel.AddSkin(g, L"官网", 60, 20, 0xFF3030A0);
        panel.AddSkin(g, L"帮助", 60, 20, 0xFF30A0A0);
        panel.root.Write("Cfg/UICfg/ToolMenu.json", ToolMenu);
        panel.root.Write("Cfg/UICfg/PageCfg.json", R"({"PageCfg":[{"ID":7,"Name":"七"}]})");
        // Comes after the colours and skins, which it would otherwise not find.
        LoadFrameTheme();
        g_jsonTitleMenus = Value();
        // Addresses the bar opens are noted in a list, which the tests take and compare.
        platform::RecordDocumentOpens(true);
        // A window class can be registered only once in a process, and the fixture is built anew
        // for each test. The static keeps the first result for the later ones.
        static const bool registered = [] {
            WNDCLASSEXW wc {};
            wc.lpfnWndProc = &::DefWindowProcW;
            wc.lpszClassName = L"TitleBarTestParent";
            return ::RegisterClassExW(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        // Stands at 0,0 and is as wide as the default bar.
        parent = ::CreateWindowExW(0, L"TitleBarTestParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 30, HWND(), HMENU(),
                                   HINSTANCE(), nullptr);
    }
    ~TitleBar() override
    {
        // The bar goes before its parent. Destroying the parent first would take the bar's window
        // away while its object is still in use.
        bar.reset();
        ::DestroyWindow(parent);
        platform::TakeRecordedOpens();
        platform::RecordDocumentOpens(false);
        g_jsonTitleMenus = Value();
        g_jsonToolMenuFile = Value();
        ResetFrameThemeForTesting();
    }
    // Kept out of the constructor so that a test can change the application settings, the files
    // and the services before the bar reads them.
    void Make(int width = 1000)
    {
        bar = std::make_unique<CDlgTitleBar>(CDlgTitleBar::TextMap { { L"btnWidth", L"30" } });
        ASSERT_TRUE(bar->Create(CWnd::FromHandle(parent)));
        bar->MoveWindow(0, 0, width, 30);
        bar->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
    }
    // A button's rectangle in the bar's own coordinates. A button that does not exist gives all
    // zeros, so a check of an edge against a real position fails instead of crashing.
    RECT Place(int id)
    {
        RECT r {};
        CWnd* w = bar->GetDlgItem(id);
        if (!w) return r;
        w->GetWindowRect(&r);
        ::MapWindowPoints(HWND(), bar->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // False for a hidden button and for one that was never made.
    bool Visible(int id) { return bar->GetDlgItem(id) && bar->GetDlgItem(id)->IsWindowVisible(); }
    // The item of that name in the tool menu list, with its id.
    int IdOf(const std::wstring& name)
    {
        // Stays 0 if no item has the name, and OnMenuItemChosen takes 0 as no choice. A test with
        // a misspelt name therefore sees no instruction.
        int found = 0;
        // Walks depth first and keeps the first match that has an id.
        std::function<void(const Value&)> walk = [&](const Value& item) {
            if (MenuText(item, L"Name") == name && !found) found = MenuItemId(item);
            ForEachMenuElement(MenuMember(item, L"Menu"), walk);
        };
        ForEachMenuElement(std::as_const(g_jsonTitleMenus), walk);
        return found;
    }
};

TEST_F(TitleBar, CaptionButtonsStandInTheirSlotsAndTheStateButtonsShowLoggedOut)
{
    Make();
    // The slots are counted from the right edge: 1000 - 28 = 972, then 944 and 916.
    EXPECT_EQ(Place(43).left, 972);
    EXPECT_EQ(Place(42).left, 944);
    EXPECT_EQ(Place(41).left, 916);
    // 52, 51, 50, 53 from the right, each after a gap of 4.
    EXPECT_EQ(Place(52).right, 916 - 4);
    // With widths of 20, 50, 50 and 20 the row runs leftwards: 52 covers 892 to 912, 51 covers 838
    // to 888, 50 covers 784 to 834 and 53 covers 760 to 780.
    EXPECT_EQ(Place(51).right, Place(52).left - 4);
    EXPECT_EQ(Place(50).right, Place(51).left - 4);
    EXPECT_EQ(Place(53).right, Place(50).left - 4);
    // The menu file has an entry with 99, but that number gets no button.
    EXPECT_EQ(bar->GetDlgItem(99), nullptr);
    EXPECT_EQ(bar->GetDlgItem(45), nullptr);
    EXPECT_EQ(static_cast<CVKBmpButtonEx&>(bar->Button(50)).GetPicSize().cx > 0, true);
    EXPECT_EQ(CloudStateText(), L"云服务未登录");
    EXPECT_EQ(TradeStateText(), L"交易未登录");
    EXPECT_EQ(*bar->OnGetWidth(L"OnGetWidth"), L"30");
    // A null answer, not an empty text, tells the caller that the command is unknown.
    EXPECT_EQ(bar->OnGetWidth(L"other"), nullptr);
    // The tool row starts after the main-menu picture (a third of its width).
    EXPECT_EQ(Place(130).left, 40);
    // The first tool button starts at 40 and is 40 wide, as its Width says.
    EXPECT_EQ(Place(207).left, 80);
}

TEST_F(TitleBar, NarrowingHidesTheSpecialButtonsFromTheLeftAndTheCloseButtonLast)
{
    Make();
    const int toolRight = Place(207).right;
    std::vector<int> order;  // ids in the order they disappear
    // Goes down by 2 pixels at a time, far less than a button's width. Two buttons lost in the
    // same step would be noted in the order of the inner list and hide a wrong order.
    for (int width = 1000; width > 0 && order.size() < 8; width -= 2) {
        bar->MoveWindow(0, 0, width, 30);
        for (int id : { 53, 50, 51, 52, 41, 42, 43 })
            if (!Visible(id) && std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    }
    EXPECT_EQ(order, (std::vector<int> { 53, 50, 51, 52, 41, 42, 43 }));
    EXPECT_GT(toolRight, 0);
}

TEST_F(TitleBar, ChosenItemsRunTheirInstructionsWithTextParametersOnly)
{
    Make();
    bar->OnMenuItemChosen(IdOf(L"周期"));
    ASSERT_EQ(instructions->Named(L"ChangeCycle").size(), 1u);
    // Only text parameters pass: the number in num and the boolean in flag are dropped, and
    // Assigned is added.
    EXPECT_EQ(instructions->Named(L"ChangeCycle")[0].params,
              (Veko::Interface::InstructParams { { L"Assigned", L"1" }, { L"Cycle", L"KLine_Day" } }));

    bar->OnMenuItemChosen(IdOf(L"模板"));  // the flag is on at construction
    // With the flag on, the object is handed over as compact JSON text.
    EXPECT_EQ(instructions->Named(L"AddTemplate")[0].params.at(L"TemplateCfg"), L"{\"a\":1}");
    // No menu has this name, so nothing opens, but the request still switches the flag.
    bar->DispatchMessage(MsgTitleOpenToolMenu, J(LR"({"Name":"无此"})"));  // turns the flag off
    bar->OnMenuItemChosen(IdOf(L"模板"));
    // Now the object is left out like any other parameter that is not text.
    EXPECT_EQ(instructions->Named(L"AddTemplate")[1].params.count(L"TemplateCfg"), 0u);

    bar->SendMessage(WM_COMMAND, 130, 0);  // opening a tool menu turns it on again
    EXPECT_TRUE(bar->TemplateCfgAsText());
    CMenuWnd::CloseActiveMenu();
    // The item's CheckState is "1", so the Operation entry with the same state supplies the call,
    // and the item's own call must not run.
    bar->OnMenuItemChosen(IdOf(L"切换"));  // the check entry runs, with the flag off
    EXPECT_TRUE(instructions->Named(L"Own").empty());
    ASSERT_EQ(instructions->Named(L"ByCheck").size(), 1u);
    EXPECT_EQ(instructions->Named(L"ByCheck")[0].params.count(L"TemplateCfg"), 0u);

    const std::size_t before = instructions->executed.size();
    bar->OnMenuItemChosen(0);  // a menu closed without a choice
    // No item has this id, so the count of executed instructions has to stay the same as for 0.
    bar->OnMenuItemChosen(999999);
    EXPECT_EQ(instructions->executed.size(), before);
}

TEST_F(TitleBar, WebItemsCountRegistrationsAndOpenOnlyWebAddresses)
{
    Make();
    // Empties the list, so that the comparison below sees only what the chosen items open.
    platform::TakeRecordedOpens();
    bar->OnMenuItemChosen(IdOf(L"注册账号"));
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 259 }));
    // The address is a local path: it is neither opened nor counted as a registration.
    bar->OnMenuItemChosen(IdOf(L"本地"));
    EXPECT_EQ(behaviour->events.size(), 1u);
    EXPECT_EQ(platform::TakeRecordedOpens(), (std::vector<std::wstring> { L"https://example.com/reg" }));

    bar->SendMessage(WM_COMMAND, 53, 0);
    EXPECT_EQ(platform::TakeRecordedOpens(), (std::vector<std::wstring> { L"https://example.com/help" }));
    bar->SendMessage(WM_COMMAND, 52, 0);
    const auto signed52 = platform::TakeRecordedOpens();
    ASSERT_EQ(signed52.size(), 1u);
    // The address of 52 gets something added behind the configured text, so only its start can be
    // compared; the next check makes sure that something was added.
    EXPECT_EQ(signed52[0].rfind(L"https://example.com/home", 0), 0u);
    EXPECT_GT(signed52[0].size(), std::wstring(L"https://example.com/home").size());

    // Overrides are looked up by the button's name. The web address for 帮助 replaces the one from
    // the file; the file address for 官网 is refused, and the button does not fall back to its
    // configured address.
    app.m_toolMenuURLs = J(LR"({"帮助":"https://override.example/help","官网":"file:///etc/passwd"})");
    bar->SendMessage(WM_COMMAND, 53, 0);
    bar->SendMessage(WM_COMMAND, 52, 0);
    EXPECT_EQ(platform::TakeRecordedOpens(), (std::vector<std::wstring> { L"https://override.example/help" }));
}

TEST_F(TitleBar, ThemeMenuChecksTheCurrentThemeByIdentityAndHoldsColourSettingsWithoutTheService)
{
    Make();
    CMenu plain;
    plain.CreatePopupMenu();
    // Without the theme service there are no themes to list, but two entries remain, the second
    // with the id 20201.
    panel.stage.Remove(panel.theme);
    bar->FillThemeMenu(plain);
    ASSERT_EQ(plain.GetMenuItemCount(), 2u);
    EXPECT_EQ(plain.GetMenuItemID(1), 20201u);
    plain.DestroyMenu();

    // The list ids "dark" and "light" differ from the identities "D" and "L" on purpose. The
    // current theme is given as "L", so a comparison with the list ids would check nothing.
    class Themes : public uitest::FakeThemeSvc {
    public:
        std::shared_ptr<std::vector<std::wstring>> GetThemeList() override
        {
            return std::make_shared<std::vector<std::wstring>>(std::vector<std::wstring> { L"dark", L"light" });
        }
        std::shared_ptr<TextMap> GetThemeInfo(const std::wstring& id) override
        {
            return std::make_shared<TextMap>(TextMap { { L"Name", id + L"主题" }, { L"Identity", id == L"dark" ? L"D" : L"L" } });
        }
        std::shared_ptr<std::wstring> GetCurrentThemeId() override { return std::make_shared<std::wstring>(L"L"); }
    };
    panel.stage.Add<Themes>();
    CMenu menu;
    menu.CreatePopupMenu();
    bar->FillThemeMenu(menu);
    // Two themes in front of the two fixed entries.
    ASSERT_EQ(menu.GetMenuItemCount(), 4u);
    EXPECT_FALSE(menu.GetMenuState(0, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(menu.GetMenuState(1, MF_BYPOSITION) & MF_CHECKED);
    // Position 1 keeps the list id "light", not the identity "L" that the check mark went by.
    EXPECT_EQ(bar->ThemeIds().at(1), L"light");
    menu.DestroyMenu();
}

TEST_F(TitleBar, ShowPageByIdAndTheWaitEndsWithTheWindow)
{
    Make();
    // A zero, a missing ID and a body that is no object are all ignored.
    bar->DispatchMessage(MsgTitleShowPage, J(LR"({"ID":0})"));
    bar->DispatchMessage(MsgTitleShowPage, J(LR"({})"));
    bar->DispatchMessage(MsgTitleShowPage, J(LR"("7")"));
    EXPECT_TRUE(instructions->Named(L"ShowNaviPage").empty());
    bar->DispatchMessage(MsgTitleShowPage, J(LR"({"ID":7})"));
    ASSERT_EQ(instructions->Named(L"ShowNaviPage").size(), 1u);
    // The number 7 reaches the instruction as text.
    EXPECT_EQ(instructions->Named(L"ShowNaviPage")[0].params.at(L"NaviPageID"), L"7");

    // A worker waits for the window's thread, which destroys the bar instead of answering.
    std::atomic<bool> returned { false };
    // OnVekoNotify with this message blocks its caller until the window has dealt with it, so it
    // has to run on a second thread here.
    std::thread worker([&] {
        bar->OnVekoNotify(MsgTitleShowPage, J(LR"({"ID":7})"), Value());
        returned = true;
    });
    // This thread pumps no messages while it sleeps, so the request cannot be answered and the
    // worker must still be waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned.load());
    // Destroying the bar has to release the waiting call. If it did not, the join below would
    // never return.
    bar.reset();
    worker.join();
    EXPECT_TRUE(returned.load());
}

TEST_F(TitleBar, StateMessagesReachTheMenusThroughTheWindow)
{
    Make();
    // The number is the test's own and stands in no other menu item, so only this item can react.
    g_jsonTitleMenus[0][L"Menu"][0][L"CheckInfo"] = J(LR"({"StateMsg": 4242})");
    bar->DispatchMessage(4242, J(LR"({"State":"1"})"));
    EXPECT_EQ(g_jsonTitleMenus[0][L"Menu"][0][L"CheckInfo"][L"CheckState"].asString(), L"1");
    // An array has no State, so the old "1" is cleared instead of being kept.
    bar->DispatchMessage(4242, J(LR"([1])"));
    EXPECT_EQ(g_jsonTitleMenus[0][L"Menu"][0][L"CheckInfo"][L"CheckState"].asString(), L"");
}

TEST_F(TitleBar, BuiltInMenusFillCustomCyclesAndScreensWithoutPilingUp)
{
    auto options = panel.stage.Add<frametest::RecordingOptionSvc>();
    // The cycles cover each case: type 143 gives minutes, 150 seconds, no type gives days, and the
    // one without Param gets none. One screen is marked System and one is not.
    options->tree = J(LR"({"Menu":[{"Name":"7分","num":7,"cycleType":"143","Param":{}},{"Name":"5秒","num":5,"cycleType":"150","Param":{}},
                                   {"Name":"2日","num":2,"Param":{}},{"Name":"无参","num":1,"cycleType":"143"}],
                           "子窗口":{"子窗口列表":[{"System":true,"Name":"甲","PageID":"2001"},{"Name":"乙","PageID":"2002","Ext":{"x":1}}]}})");
    Make();
    // Runs twice because the lists are built in place. The second round must again find two
    // written items and two listed screens, which makes 4, not 6.
    for (int round = 0; round < 2; ++round) {
        bar->RefreshBuiltInMenus(0);
        const Value& screens = g_jsonTitleMenus[0][L"Menu"][6][L"Menu"];
        ASSERT_EQ(screens.size(), 4u) << round;
        EXPECT_EQ(screens[2][L"Name"].asString(), L"[系统屏幕] 甲");
        // Without System a screen counts as the user's own, and its Ext object is passed on
        // unchanged.
        EXPECT_EQ(screens[3][L"Name"].asString(), L"[用户屏幕] 乙");
        EXPECT_EQ(screens[3][L"Param"][L"Ext"], J(LR"({"x":1})"));
    }
    const Value& cycles = g_jsonTitleMenus[0][L"Menu"][7][L"Menu"];
    // Four custom cycles and, at the end, the item from FixedMenu.
    ASSERT_EQ(cycles.size(), 5u);
    // The number 7 becomes the text "7" in Interval.
    EXPECT_EQ(cycles[0][L"Param"], J(LR"({"Interval":"7","Cycle":"KLine_AnyMin"})"));
    EXPECT_EQ(cycles[1][L"Param"][L"Cycle"].asString(), L"KLine_AnySecond");
    EXPECT_EQ(cycles[2][L"Param"][L"Cycle"].asString(), L"KLine_AnyDay");
    EXPECT_FALSE(cycles[3].isMember(L"Param"));
    EXPECT_EQ(cycles[4][L"Name"].asString(), L"周期管理");
}

TEST_F(TitleBar, IdsRestartAfterAnIndexMenuRefresh)
{
    Make();
    const int first = MenuItemId(g_jsonTitleMenus[0]);
    // A plain rebuild goes on counting, so ids from before it are not given out again.
    bar->RebuildMenus();
    EXPECT_GT(MenuItemId(g_jsonTitleMenus[0]), first);
    Value select = J(LR"({"Name":"选择指标","Call":"SelectIndex"})");
    bar->RefreshIndexMenu(select);
    // Refreshing an index menu starts the count over, and the first element gets 10012 again.
    EXPECT_EQ(MenuItemId(g_jsonTitleMenus[0]), 10012);
}

TEST_F(TitleBar, LinkButtonStandsBeforeItsNeighbourAndIsItsCaptionWide)
{
    app.m_userSettings.MenuName = L"网址";
    // The entry named "-" is a separator between the two sites.
    app.m_userSettings.webMenuItems = { { L"甲站", L"https://a.example" }, { L"-", L"" }, { L"乙站", L"https://b.example" } };
    Make();
    ASSERT_TRUE(g_mapToolButtons.count(206));
    // The map is sorted by id, so 206 falls between 130 and 207, and the row on the bar follows
    // the same order.
    EXPECT_EQ(g_mapToolButtons.begin()->first, 130);
    EXPECT_EQ(std::next(g_mapToolButtons.begin())->first, 206);
    EXPECT_LT(Place(206).left, Place(207).left);
    // The caption is measured with the title bar's own font, since the button's width depends on
    // it. The earlier font is selected again before the DC is given back.
    CDC* dc = bar->GetDC();
    const auto font = GetFrameFont(FrameFont::TitleBar);
    CFont* previous = font ? dc->SelectObject(font.get()) : nullptr;
    const int text = dc->GetTextExtent(L"网址", 2).cx;
    if (previous) dc->SelectObject(previous);
    bar->ReleaseDC(dc);
    // The button is the text's width and 8 pixels more.
    EXPECT_EQ(Place(206).right - Place(206).left, text + 8);

    bar->SendMessage(WM_COMMAND, 206, 0);
    hl::PumpUntilIdle();
    // The link menu is the last element of the shared list, although its button stands in the
    // middle of the row.
    const int index = static_cast<int>(g_jsonTitleMenus.size()) - 1;
    EXPECT_EQ(MenuNumber(g_jsonTitleMenus[index], L"CtrlID"), 206);
    EXPECT_EQ(g_jsonTitleMenus[index][L"Menu"][1], J(LR"({"Type":"Splitter"})"));
    ASSERT_EQ(bar->ToolMenu().GetItems().size(), 3u);
    EXPECT_NE(bar->ToolMenu().GetItems()[1].flags & MenuItemSeparator, 0);
    CMenuWnd::CloseActiveMenu();
}

TEST_F(TitleBar, MovingOntoTheNextToolButtonSwitchesOnlyAnOpenMenu)
{
    Make();
    // A hover report carries the button's menu element together with the place to open at, taken
    // here in screen coordinates.
    Value body = g_jsonTitleMenus[1];
    RECT r {};
    bar->GetDlgItem(207)->GetWindowRect(&r);
    body[L"Pos.left"] = static_cast<int>(r.left);
    body[L"Pos.bottom"] = static_cast<int>(r.bottom);
    bar->DispatchMessage(MsgToolButtonHover, body);  // no menu open: nothing
    EXPECT_FALSE(bar->ToolMenu().GetSafeHwnd() && bar->ToolMenu().IsWindowVisible());

    bar->SendMessage(WM_COMMAND, 130, 0);
    hl::PumpUntilIdle();
    ASSERT_TRUE(bar->ToolMenu().IsWindowVisible());
    EXPECT_STREQ(bar->ToolMenu().GetItems()[0].text, L"退出");
    // A report that comes after the pointer has left its button (the centre's workers deliver
    // them late, and out of order) switches nothing.
    hl::MouseMove(r.left - 20, (r.top + r.bottom) / 2);
    hl::PumpUntilIdle();
    // The pointer is now 20 pixels left of this button, over the one before it. The report is the
    // same as later on, so only the pointer's position can make the difference.
    bar->DispatchMessage(MsgToolButtonHover, body);
    hl::PumpUntilIdle();
    ASSERT_TRUE(bar->ToolMenu().IsWindowVisible());
    EXPECT_STREQ(bar->ToolMenu().GetItems()[0].text, L"退出");
    hl::MouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    hl::PumpUntilIdle();
    // With the pointer on the button's centre the same report is accepted and its menu takes the
    // place of the open one.
    bar->DispatchMessage(MsgToolButtonHover, body);
    hl::PumpUntilIdle();
    ASSERT_TRUE(bar->ToolMenu().IsWindowVisible());
    ASSERT_EQ(bar->ToolMenu().GetItems().size(), 1u);
    EXPECT_STREQ(bar->ToolMenu().GetItems()[0].text, L"计算器");
    CMenuWnd::CloseActiveMenu();
}

TEST_F(TitleBar, TheProviderMakesTheContentWindowOverTheBar)
{
    // A shortcut service with one key, bound to the ScreenCapture instruction.
    class Shortcuts : public frametest::RecordingShortcutSvc {
    public:
        Shortcuts()
        {
            Veko::Interface::ShortcutItem capture;
            capture.KeyCode = 0x1007B;
            capture.Instruct = L"ScreenCapture";
            keys = { capture };
        }
    };
    panel.stage.Add<Shortcuts>();
    // The key is kept once it was looked up, so it is cleared to make the bar ask the service
    // above, and cleared again at the end.
    ResetScreenCaptureKeyForTesting();
    // The provider can make the title bar only after its maker has been registered.
    RegisterFrameWindowMakers();
    frametest::Handle<ZRFrameCW> provider { new ZRFrameCW() };
    // The bar is made under the application's main window, then placed by the layout.
    app.m_pMainWnd = CWnd::FromHandle(parent);
    Veko::Interface::ContentWindowParams params { { L"btnWidth", L"25" } };
    auto window = provider->CreateContentWindow(L"ZRTitleBar", params);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetType(), L"ZRTitleBar");
    auto* wrapper = dynamic_cast<CWTitleBar*>(window.get());
    ASSERT_NE(wrapper, nullptr);
    ASSERT_NE(wrapper->GetDialog(), nullptr);
    // The content window takes its parent and size from the layout; only after this must the
    // dialog be visible.
    window->SetParent(parent);
    window->Move(0, 0, 1000, 30);
    EXPECT_TRUE(wrapper->GetDialog()->IsWindowVisible());
    // The width passed in the parameters comes back through the wrapper, and an unknown command
    // gives null as in the dialog itself.
    EXPECT_EQ(*window->DoCommand(L"OnGetWidth", {}), L"25");
    EXPECT_EQ(window->DoCommand(L"Other", {}), nullptr);
    EXPECT_EQ(GetScreenCaptureKey(), 0x1007B);
    // The window is told first and released afterwards.
    window->PreDestroy({});
    window = {};
    // The parent window is destroyed by the fixture, so the application must not keep pointing at
    // it.
    app.m_pMainWnd = nullptr;
    ResetScreenCaptureKeyForTesting();
}

TEST_F(TitleBar, TextLogoModeHidesTheMainMenuButtonAndStartsTheToolsAtItsWidth)
{
    // Set before Make, since the layout reads them when the bar is created.
    app.m_userSettings.ShowName = true;
    app.m_userSettings.Name = L"维科";
    app.m_userSettings.NameWidth = 150;
    Make();
    // The button is still created and only hidden. The tools start at the configured 150 instead
    // of at 40, where its picture would end.
    ASSERT_NE(bar->GetDlgItem(10010), nullptr);
    EXPECT_FALSE(Visible(10010));
    EXPECT_EQ(Place(130).left, 150);
}

TEST_F(TitleBar, PageListIsWrittenBackOnlyAfterItWasRead)
{
    Make();
    // The bar has read the one page of the file by now, so this makes two in memory.
    app.m_systemPageList.append(J(LR"({"ID":8,"Name":"八"})"));
    // Destroying the bar is what writes the list, so the file can be read only after this.
    bar.reset();
    const Value saved = Veko::Utility::ReadJsonFile(
        (panel.root.Root() / "Cfg/UICfg/PageCfg.json").wstring(), { { L"NoFileCache", L"" } });
    EXPECT_EQ(saved[L"PageCfg"].size(), 2u);
}

// The cloud service is kept once found, so one fake serves the whole program.
TEST_F(TitleBar, CloudButtonFollowsTheServiceNotTheMessageNumber)
{
    // Static, because the kept service must still be alive in the tests after this one.
    static frametest::Handle<cloudtest::CloudServiceDouble> cloud { new cloudtest::CloudServiceDouble };
    panel.stage.registry->RegisterAPI(cloud);
    panel.AddSkin(L"框架图片资源", L"云服务已登录", 180, 20, 0xFF30F030);
    // Set before Make, so the button starts with the logged-in picture.
    cloud->loggedIn = true;
    Make();
    auto& button = static_cast<CVKBmpButtonEx&>(bar->Button(50));
    EXPECT_EQ(CloudStateText(), L"云服务已登录");
    // The picture size is one more than a third of the picture: 180 / 3 + 1 = 61. The button on
    // the bar is 60 wide, as the next check shows.
    EXPECT_EQ(button.GetPicSize().cx, 60 + 1);
    bar->SendMessage(ThemeRefreshMsg, 0, 0);
    EXPECT_EQ(Place(50).right - Place(50).left, 60);
    // The message says logged out while the service still says logged in, and the service must
    // win.
    bar->DispatchMessage(Veko::Interface::CloudLoggedOutMsg, Value());  // still logged in
    EXPECT_EQ(button.GetPicSize().cx, 60 + 1);
    // With the flag really off the same message changes the picture: 150 / 3 + 1 = 51. This also
    // leaves the kept service logged out for later tests.
    cloud->loggedIn = false;
    bar->DispatchMessage(Veko::Interface::CloudLoggedOutMsg, Value());
    EXPECT_EQ(button.GetPicSize().cx, 50 + 1);
    EXPECT_EQ(CloudStateText(), L"云服务未登录");
}

TEST_F(TitleBar, NoRoomNoTitleText)
{
    app.m_userSettings.ShowCaption = true;
    app.m_userSettings.Caption = L"Veko 终端";
    // Wider than the whole bar, so the caption has no room and must be left out completely, not
    // cut.
    app.m_userSettings.CaptionWidth = 2000;
    Make();
    bar->Invalidate();
    hl::PumpUntilIdle();
    const auto shot = hl::CaptureWindow(bar->m_hWnd);
    // Counts pixels in columns 300 to 699 that match neither the top left pixel nor one in the
    // bottom row. Those two give the bar's plain colours, so anything else there would be text.
    int textPixels = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 300; x < 700; ++x) {
            const std::uint32_t p = shot.pixels[static_cast<std::size_t>(y) * shot.width + x] & 0xFFFFFF;
            if (p != (shot.pixels[0] & 0xFFFFFF) && p != (shot.pixels[static_cast<std::size_t>(shot.width) * 29 + 500] & 0xFFFFFF)) ++textPixels;
        }
    EXPECT_EQ(textPixels, 0);
}

TEST_F(TitleBar, WrongTypedToolMenuMakesABarWithDefaults)
{
    // Each member of the first entry has the wrong type, while 140 has a valid id and name but a
    // boolean as its Width. Its button must still appear, with the default width of 20.
    panel.root.Write("Cfg/UICfg/ToolMenu.json", R"({"Menus":[{"CtrlID":"x","Name":5,"Width":"wide","Menu":5},
        {"CtrlID":140,"Name":"好","Width":true}],"SpecialFunc":[{"CtrlID":"52"},7,{"CtrlID":53,"Param":"no"}]})");
    Make();
    ASSERT_TRUE(g_mapToolButtons.count(140));
    EXPECT_EQ(Place(140).right - Place(140).left, 20);
    bar->SendMessage(WM_COMMAND, 53, 0);  // no address: nothing opens
    bar->SendMessage(WM_COMMAND, 140, 0);
    EXPECT_TRUE(platform::TakeRecordedOpens().empty());
}

TEST_F(TitleBar, CentreMessagesReachTheBarThroughItsMailbox)
{
    Make();
    // Again a number of the test's own, this time for the item's text state.
    g_jsonTitleMenus[0][L"Menu"][0][L"TextInfo"] = J(LR"({"StateMsg": 4343})");
    // The call only leaves the message for the window's thread. The state is therefore still empty
    // after it and changes once the messages are pumped.
    bar->OnVekoNotify(4343, J(LR"({"State":"on"})"), Value());
    EXPECT_EQ(MenuText(g_jsonTitleMenus[0][L"Menu"][0][L"TextInfo"], L"TextState"), L"");  // not before the window's turn
    hl::PumpUntilIdle();
    EXPECT_EQ(MenuText(g_jsonTitleMenus[0][L"Menu"][0][L"TextInfo"], L"TextState"), L"on");
    // A show-page request from a worker waits until the window has shown the page.
    std::thread worker([&] { bar->OnVekoNotify(MsgTitleShowPage, J(LR"({"ID":7})"), Value()); });
    while (instructions->Named(L"ShowNaviPage").empty()) hl::PumpUntilIdle();
    // The loop above has to pump while the worker waits; joining at once would leave both threads
    // waiting for each other.
    worker.join();
    // The request ran exactly once, although the loop may have pumped many times.
    EXPECT_EQ(instructions->Named(L"ShowNaviPage").size(), 1u);
}

TEST_F(TitleBar, PressingTheBarDragsTheMainWindowAndDoubleClickingMaximisesIt)
{
    auto frame = panel.stage.Add<frametest::FakeUIFrame>();
    // A window of its own beside the bar's parent, so it is clear that the commands go to the
    // frame's main window.
    const HWND main = ::CreateWindowExW(0, L"TitleBarTestParent", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 100, 800,
                                        600, HWND(), HMENU(), HINSTANCE(), nullptr);
    frame->mainWnd = main;
    Make();
    // The point lies in the free part of the bar, between the tools, which end at 120, and the
    // special buttons, which start at 760.
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(500, 10));
    // Taken from the queue before the platform's move loop would run it.
    MSG posted {};
    // The drag is posted to the main window, so it can still be taken out of its queue here. Left
    // there, it would start a move loop at the next pump.
    ASSERT_TRUE(::PeekMessageW(&posted, main, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(posted.wParam, 0xF012u);
    bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(500, 10));
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsZoomed(main));
    bar->SendMessage(WM_COMMAND, 42, 0);
    // The window is maximised at this point, so the same button has to restore it.
    EXPECT_FALSE(::IsZoomed(main));
    bar->SendMessage(WM_COMMAND, 41, 0);
    EXPECT_TRUE(::IsIconic(main));
    // The bar is destroyed before the window its commands work on.
    bar.reset();
    ::DestroyWindow(main);
}

TEST_F(TitleBar, PaintedBar)
{
    app.m_userSettings.ShowCaption = true;
    app.m_userSettings.Caption = L"Veko 终端";
    app.m_userSettings.CaptionWidth = 120;
    Make();
    bar->Invalidate();
    hl::PumpUntilIdle();
    const std::string name = "title_bar.png";
    const std::string golden = std::string(TITLEBAR_GOLDEN_DIR) + "/" + name;
    // Written in any case, so after a failure the picture can be looked at in the temporary
    // folder.
    hl::CaptureWindowToPng(bar->m_hWnd, (std::filesystem::temp_directory_path() / name).string());
    // With this variable set, the stored picture is replaced by the present one and the comparison
    // below runs against that. Set it only after a wanted change in the bar's look.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(TITLEBAR_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(bar->m_hWnd, golden));
    }
    const auto shot = hl::CaptureWindow(bar->m_hWnd);
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace

}  // namespace title_bar_test
