// The time-sharing window's context menu, read back from the built menu without tracking it:
// the rows of a trade line, of the drawing modes, of an indicator pane and the chart's own,
// their ids, item data, checks and conditions; then the commands handed back as rows: the
// quote level, the history days, blocks, overlays, the indicator rows, the alarm line with
// its confinement, and the date dialog played through headless input.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "testing/TradeLinesOnLoan.h"
#include "../../../cloud/tests/support/CloudServiceDouble.h"
#include "../../../login/tests/support/ModalScript.h"
#include "../../../login/tests/support/NullOptionsData.h"
#include "TradeStandIn.h"
#include "charts/dialogs/DlgQueryData.h"
#include "charts/layers/ChartDrawUtils.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/CWTrendChart.h"
#include "charts/trend/DlgSelectDate.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/commctrl_datetime.h"
#include "platform/windlg.h"
#include "platform/winmenu.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/ShortcutSvcI.h"
#include "trend_following_world.h"

namespace trend_menu_test {

using namespace trend_following_world;
namespace hl = platform::headless;
using MenuRows = Veko::Interface::ContentWindowI::MenuRows;

// Registered under the alarm service's name with the switch reported on. The other calls are
// inert: they return an empty value or 0 and keep nothing, so a test can't observe alarms being
// added or removed through this class.
class Alarms : public Veko::Kernel::ServiceInterface, public Veko::Interface::AlarmMgrI {
public:
    Alarms() : ServiceInterface(L"Veko.Platform.Service.AlarmMgr", 1) {}
    bool IsAlarmOn() override { return true; }
    void SetAlarmSwitch(bool) override {}
    Json::Value GetAlarms(int) override { return {}; }
    int ResumeAlarm(const Json::Value&, int) override { return 0; }
    void AddAlarm(const Json::Value&, int) override {}
    int DeleteAlarm(const Json::Value&, int) override { return 0; }
    int PauseAlarm(const Json::Value&, int) override { return 0; }
    Json::Value GetAlarm(const Json::Value&, int) override { return {}; }
};

// The cloud and alarm getters keep the first service they find: one each, logged in and on.
const Handle<cloudtest::CloudServiceDouble>& Cloud()
{
    // A function-local static gives every test in the process the same object. With one object per
    // test, a getter that holds on to its first find would keep answering from an earlier test's
    // double while the registry held a newer one.
    static const Handle<cloudtest::CloudServiceDouble> cloud = [] {
        Handle<cloudtest::CloudServiceDouble> made(new cloudtest::CloudServiceDouble);
        made->loggedIn = true;
        return made;
    }();
    return cloud;
}
const Handle<Alarms>& AlarmSwitch()
{
    static const Handle<Alarms> alarms(new Alarms);
    return alarms;
}

// Records the flags in call order instead of acting on them, so a test can compare the whole list:
// {1} means exactly one call, with 1.
class Line : public CTradeLineI {
public:
    int GetKind() override { return 1; }
    void SetFlag(int flag) override { flags.push_back(flag); }
    std::vector<int> flags;
};

// Trade-line manager driven by its fields. A test sets `hot` to say what lies under the mouse and
// `dropsOnRelease` to say how a button release ends, then reads `alarmLines` and `line.flags` for
// what the chart asked of it.
class Lines : public TradeLineMgrI {
public:
    void Lock() override {}
    void Unlock() override {}
    std::wstring GetCurrentLineId() override { return {}; }
    // Points at a member, so the caller must not delete it, and it is valid just as long as this
    // object.
    CTradeLineI* GetCurrentLineEntry() override { return &line; }
    bool IsDragging() override { return false; }
    bool HasLines() override { return true; }
    int OnLButtonDown(UINT, int, int) override { return 0; }
    int OnLButtonUp(UINT, int, int) override { return dropsOnRelease ? 1 : 0; }
    int OnMouseMove(UINT, int&, int, int) override { return 0; }
    int OnRButtonUp() override { return 0; }
    void SelectLine() override {}
    // Stands in for the hit test: `hot` is copied out and 1 returned when it is a JSON object.
    // Left at its default null it returns 0, no line is hit, and the menu falls through to its
    // other row sets.
    int OnMenuCommand(POINT, Json::Value& out) override
    {
        out = hot;
        return hot.isObject() ? 1 : 0;
    }
    void BuildContextMenu(const std::wstring&) override {}
    bool RebuildLines(const Veko::DataKey&) override { return false; }
    void DrawLines(HDC, POINT, int, const RECT&, double, double) override {}
    void DrawPriceLabels(HDC, const RECT&, int, double, double) override {}
    // The button's release drops the temporary line.
    bool dropsOnRelease { false };
    // Counts the placement and returns the caption, which the alarm test later finds in the
    // chart's m_alarmLineText.
    std::wstring AddTempAlarmLine() override
    {
        ++alarmLines;
        return L"预警线";
    }
    void ReloadSettings() override {}
    void ResetSettingsFlag() override {}

    Json::Value hot;
    Line line;
    int alarmLines { 0 };
};

// Shortcut service whose one working part is FormatMenuText. It is registered by a single test, so
// the other tests see the captions the menu makes without the service.
class Shortcuts : public Veko::Kernel::ServiceInterface, public Veko::Interface::ShortcutSvcI {
public:
    Shortcuts() : ServiceInterface(L"Veko.Platform.Service.ShortcutSvc", 1) {}
    void LoadScheme(std::wstring) override {}
    void AddShortcut(const wchar_t*, std::int32_t, const std::map<std::wstring, std::wstring>&,
                     const std::map<std::wstring, std::wstring>&) override
    {
    }
    void UpdateShortcut(const Veko::Interface::ShortcutItem&) override {}
    void UpdateSearchShortcut(const Veko::Interface::ShortcutItem&) override {}
    const Veko::Interface::ShortcutList& GetSearchShortcuts() override { return none; }
    void SaveSearchShortcuts(const Veko::Interface::ShortcutList&) override {}
    const Veko::Interface::ShortcutList& GetShortcuts() override { return none; }
    void SaveShortcuts(const Veko::Interface::ShortcutList&) override {}
    bool HandleKey(std::uint32_t, std::uint32_t) override { return false; }
    std::wstring GetShortcutHelpNotification() override { return {}; }
    // For 选择品种 the key is replaced by 300 characters, so the result is 4 + separator + 300, well
    // past the menu's caption limit of 255. Other names are joined with the key as given.
    std::wstring FormatMenuText(std::wstring name, std::wstring key, std::wstring separator) override
    {
        return name + separator + (name == L"选择品种" ? std::wstring(300, L'长') : key);
    }
    std::wstring GetShortcutText(std::wstring) override { return {}; }
    // The list getters return a reference, so the empty list has to live as long as the service.
    Veko::Interface::ShortcutList none;
};

// Calls every contract an option, so even the future rb2705 qualifies for the enquiry row.
class EnquiryOptions : public logintest::NullOptionsDataSvc {
public:
    bool IsOption(const STKPTR&) override { return true; }
};

// Trading days are the listed ones.
class WorkdayTime : public chartstest::TrendTime {
public:
    // The key is rebuilt from year, month and day alone, so nothing else that `date` may carry can
    // make the lookup miss.
    bool IsWorkday(const STKPTR&, const VirDate& date) override
    {
        return workdays.count(VirDate(date.Year, date.Month, date.Day)) != 0;
    }
};

// Counts requests for the date dialog and passes them on just when `realDialog` is set. A test of
// the command's routing therefore needs no input script for a modal dialog.
class Window : public CWTrend {
public:
    using CWTrend::CWTrend;
    void OpenDateDialog() override
    {
        ++dateDialogs;
        if (realDialog) CWTrend::OpenDateDialog();
    }
    int dateDialogs { 0 };
    bool realDialog { false };
};

// "text@id#data", "*" when checked, "-" for a separator; a popup's items follow in brackets.
std::vector<std::wstring> MenuItems(HMENU menu)
{
    // Walks the menu by position and recurses into popups, adding one pair of brackets per level:
    // a popup's item starts with "[", an item of a popup inside it with "[[". TopTexts and
    // PopupTexts tell the levels apart by that prefix.
    std::vector<std::wstring> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Larger than the 255-character caption limit under test, so a cut seen by a test was made
        // in the menu and not by this buffer.
        wchar_t text[512] {};
        MENUITEMINFOW info {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = 511;
        // TRUE selects by position. Lookup by id would be ambiguous, since the fixture's two host
        // items share id 1.
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            items.push_back(L"-");
            continue;
        }
        std::wstring item = std::wstring(text) + L"@" + std::to_wstring(info.wID) + L"#" + std::to_wstring(info.dwItemData);
        // The star comes after the item data, so a checked popup item ends in "*]" once bracketed,
        // which is what PopupTexts looks for.
        if (info.fState & MFS_CHECKED) item += L"*";
        items.push_back(item);
        if (info.hSubMenu)
            for (const std::wstring& sub : MenuItems(info.hSubMenu)) items.push_back(L"[" + sub + L"]");
    }
    return items;
}

// Keeps the items without a bracket prefix and cuts each at "@". A separator has no "@", so find
// gives npos and the whole "-" is kept.
std::vector<std::wstring> TopTexts(HMENU menu)
{
    std::vector<std::wstring> texts;
    for (const std::wstring& item : MenuItems(menu))
        if (item.empty() || item[0] != L'[') texts.push_back(item.substr(0, item.find(L'@')));
    return texts;
}

// The popup's items as "text*" (checked) or "text".
std::vector<std::wstring> PopupTexts(HMENU menu, const std::wstring& caption)
{
    std::vector<std::wstring> texts;
    bool inside = false;
    for (const std::wstring& item : MenuItems(menu)) {
        if (!item.empty() && item[0] == L'[') {
            // Takes direct children and skips "[[" items from deeper popups. For "[最近3日@110#10*]"
            // the "@" is at 5, so substr(1, 4) gives "最近3日", and the "*]" ending adds the star.
            if (inside && item.find(L'@') != std::wstring::npos && item.find(L"[[") != 0)
                texts.push_back(item.substr(1, item.find(L'@') - 1) + (item.find(L"*]") != std::wstring::npos ? L"*" : L""));
            else if (inside && item == L"[-]")
                texts.push_back(L"-");
            continue;
        }
        // Each top-level item opens or closes the collection. Including "@" in the comparison
        // demands the full caption, so a longer caption with the same beginning doesn't match.
        inside = item.rfind(caption + L"@", 0) == 0;
    }
    return texts;
}

// Returns the first match, or null when there is none. The count test comes before at(), which
// would throw on a row without an Identity. The pointer refers into `rows` and must not outlive
// it.
const Veko::Interface::ContentWindowI::TextMap* RowNamed(const MenuRows& rows, const std::wstring& identity)
{
    for (const auto& row : rows)
        if (row.count(L"Identity") && row.at(L"Identity") == identity) return &row;
    return nullptr;
}

// Reads at most 63 characters. The zeroed buffer makes a window without a title give an empty
// string.
std::wstring Caption(HWND window)
{
    wchar_t text[64] {};
    GetWindowTextW(window, text, 64);
    return text;
}

// Dialogs wait for the test's input instead of ending with their default answer.
class Attended {
public:
    // Saves the earlier mode and restores it in the destructor, so a test that stops at a failed
    // ASSERT still leaves the process as it found it. Copying is deleted because a second
    // destructor would restore the mode too early.
    Attended() : m_was(hl::IsUnattended()) { hl::SetUnattended(false); }
    ~Attended() { hl::SetUnattended(m_was); }
    Attended(const Attended&) = delete;
    Attended& operator=(const Attended&) = delete;

private:
    bool m_was;
};

class TrendMenuTest : public testing::Test, public FollowingFixture {
protected:
    // Services are registered before the window is made, and the parent is set before the first
    // layout and stock change. The PageHwnd value 4242 is what the draw-line order command later
    // passes on as HwndDesktop.
    void SetUp() override
    {
        world.stage.registry->RegisterAPI(Cloud());
        world.stage.registry->RegisterAPI(AlarmSwitch());
        window = Handle<Window>(new Window({ { L"PersistentDataID", L"trend-following-unit" }, { L"PageHwnd", L"4242" } }));
        window->SetParent(host.hwnd);
        window->Move(0, 0, 600, 400);
        // An empty date starts the chart outside history mode; a test that wants history passes a
        // real past date.
        window->m_chart->ChangeStock(rb, VirDate());
        menu = CreatePopupMenu();
        // Both host items get id 1, below the built range that starts at 100, so a test can skip
        // them by looking for "@1#".
        for (const wchar_t* text : { L"刷新", L"属性" }) AppendMenuW(menu, MF_STRING, 1, text);
    }
    // Undoes state that would outlive the test: scripted dialog answers and the cursor clip, which
    // a test failing halfway through a confinement would otherwise pass on to the next one.
    void TearDown() override
    {
        if (menu) DestroyMenu(menu);
        window->PreDestroy({});
        // Drops the fixture's reference while `lines` still exists. Members are destroyed in
        // reverse order, so leaving it to the destructor would have `lines` go before the window.
        window = Handle<Window>();
        platform::ClearDialogAnswers();
        ClipCursor(nullptr);
    }
    CTrendGraph& Chart() { return *window->m_chart; }
    // Built at (x, y) of the host window with `count` host rows, first id 100.
    std::shared_ptr<MenuRows> Build(int x = 300, int y = 150, int count = 2)
    {
        POINT at { x, y };
        ClientToScreen(host.hwnd, &at);
        return window->BuildMenu(menu, 100, at.x, at.y, MenuRows(static_cast<std::size_t>(count), { { L"Identity", L"host" } }));
    }
    // Hands a row back as if it had been chosen. The result is 1 when the window handled it and 0
    // when it is left to the host.
    int Run(const Veko::Interface::ContentWindowI::TextMap& row) { return window->OnMenuCommand(row, 0); }

    Handle<Window> window;
    HMENU menu {};
    Lines lines;
};

TEST_F(TrendMenuTest, ALineUnderThePointGetsOnlyItsRows)
{
    chartstest::TradeLinesOnLoan linesOnLoan(*Chart().m_mainGraph, lines);
    // The line's Data is an object here and a string in the second half of the test; in both cases
    // the row carries it as text.
    lines.hot = Parsed(LR"j({"ID": "L7", "Type": "4", "Data": {"Type": "4", "ConditionID": 9}})j");
    auto rows = Build(300, 150, 3);
    ASSERT_TRUE(rows);
    EXPECT_EQ(MenuItems(menu), (std::vector<std::wstring> { L"删除@103#3" })) << "a line of the chart alone";
    // Three host rows, the delete row and NoDefaultMenu make five. The last is a marker in the
    // rows with no item in the menu, and the host's own items are gone from the menu as well.
    ASSERT_EQ(rows->size(), 5u);
    EXPECT_EQ(rows->at(3).at(L"Identity"), L"DeleteFuncLine");
    EXPECT_EQ(Parsed(rows->at(3).at(L"Data"))[L"ConditionID"].asInt(), 9);
    EXPECT_EQ(rows->at(4).at(L"Identity"), L"NoDefaultMenu");
    EXPECT_EQ(lines.line.flags, (std::vector<int> { 1 })) << "the selected line is marked active";

    // A line of type 1 gets three rows where type 4 got one. The same menu is built into again, so
    // the comparison also shows that the earlier 删除 item was replaced and not added to.
    lines.hot = Parsed(LR"j({"ID": "L8", "Type": "1", "Data": "{\"Type\": \"1\"}"})j");
    rows = Build(300, 150, 3);
    EXPECT_EQ(MenuItems(menu), (std::vector<std::wstring> { L"修改@103#3", L"删除@104#4", L"删除全部@105#5" }));
    EXPECT_EQ(rows->at(3).at(L"Data"), L"{\"Type\": \"1\"}");
    EXPECT_EQ(rows->back().at(L"Identity"), L"NoDefaultMenu");
}

TEST_F(TrendMenuTest, DrawingModesNumberTheirRowsAfterTheHostsRows)
{
    // Cursor mode 0 is enough to get the drawing rows; the point and the chart's other state stay
    // as in the ordinary menu test.
    Chart().m_cursorMode = 0;
    const auto rows = Build(300, 150, 5);
    ASSERT_TRUE(rows);
    EXPECT_EQ(MenuItems(menu), (std::vector<std::wstring> { L"删除画线@105#5", L"删除全部画线@106#6", L"画线属性@107#7" }));
    // Five host rows, three drawing rows at indexes 5 to 7 with ids 105 to 107, and the
    // NoDefaultMenu marker at 8.
    ASSERT_EQ(rows->size(), 9u);
    EXPECT_EQ(rows->at(5).at(L"Identity"), L"DeleteDrawLine");
    EXPECT_EQ(rows->at(8).at(L"Identity"), L"NoDefaultMenu");
    EXPECT_EQ(rows->at(0).at(L"Identity"), L"host");
}

TEST_F(TrendMenuTest, AMultiWindowOrNoMenuGetsNothing)
{
    Chart().SetMultiWindowKind(1);
    EXPECT_FALSE(Build());
    EXPECT_EQ(TopTexts(menu), (std::vector<std::wstring> { L"刷新", L"属性" }));
    // Put back to 0 so that the null menu handle alone accounts for the next empty result.
    Chart().SetMultiWindowKind(0);
    EXPECT_FALSE(window->BuildMenu(HMENU(), 100, 0, 0, {}));
}

TEST_F(TrendMenuTest, TheChartsOwnRowsInOrderWithTheirChecks)
{
    // Three days should put the check on 最近3日 and nowhere else in that popup.
    window->m_trendDays = 3;
    const auto rows = Build();
    ASSERT_TRUE(rows);
    EXPECT_EQ(TopTexts(menu), (std::vector<std::wstring> { L"刷新", L"属性", L"-", L"历史回忆", L"选择品种\t\tAlt+C",
                                                           L"加入自选\t\tAlt+Z", L"加入板块\t\tCtrl+Z", L"加入预警", L"画线预警",
                                                           L"画线下单", L"-", L"商品叠加\t\tCtrl+O", L"分时主图坐标", L"技术分析",
                                                           L"指标管理", L"-", L"视图组合" }))
        << "no enquiry and no overlay coordinates";
    EXPECT_EQ(PopupTexts(menu, L"历史回忆"),
              (std::vector<std::wstring> { L"当日走势", L"-", L"最近2日", L"最近3日*", L"最近4日", L"最近5日", L"最近6日",
                                           L"最近7日", L"最近8日", L"最近9日", L"最近10日", L"-", L"选择日期" }));
    // The checked entry follows the number of views, which is two while no indicator pane is open.
    EXPECT_EQ(PopupTexts(menu, L"视图组合"), (std::vector<std::wstring> { L"一图组合", L"二图组合*", L"三图组合", L"四图组合",
                                                                          L"五图组合", L"六图组合" }));
    const auto* choose = RowNamed(*rows, L"SelectContract");
    ASSERT_NE(choose, nullptr);
    // A contract is written as "(market,code)", the same form the overlay row's STK field is read
    // from.
    EXPECT_EQ(choose->at(L"Stock"), L"(2000,rb2705)");
    // The patterns pick out the Alt+C, Alt+Z and Ctrl+Z items. 商品叠加 has Ctrl+O and matches
    // neither, so nothing is claimed about its data.
    for (const std::wstring& item : MenuItems(menu))
        if (item.find(L"\t\tAlt+") != std::wstring::npos || item.find(L"\t\tCtrl+Z") != std::wstring::npos) {
            EXPECT_EQ(item.substr(item.find(L'#')), L"#0") << "the shortcut items carry no data";
        }
    const auto* views = RowNamed(*rows, L"四图组合");
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->at(L"Instruct"), L"ChangeView");
    // Every item's id is the first id plus its row's index.
    for (const std::wstring& item : MenuItems(menu)) {
        const std::size_t at = item.find(L'@');
        // Separators have no id, and the host's two items keep id 1, outside the built range.
        if (at == std::wstring::npos || item.find(L"@1#") != std::wstring::npos) continue;
        const int id = std::stoi(item.substr(at + 1));
        // The cast also catches ids below 100: 99 would give -1, which becomes a huge unsigned
        // value and fails the comparison.
        ASSERT_LT(static_cast<std::size_t>(id - 100), rows->size()) << item;
    }

    // In history mode no day count is checked; overlays bring their coordinate popup.
    Chart().ChangeStock(rb, Yesterday);
    Chart().m_coordinate->m_model.AddOverlay(STKPTR(1000, L"IF2612"));
    // The menu is emptied first because building the chart's rows appends to what is there; the
    // first pass would otherwise show up in the texts.
    DeleteAllMenuItems(menu);
    Build();
    for (const std::wstring& entry : PopupTexts(menu, L"历史回忆")) EXPECT_EQ(entry.find(L'*'), std::wstring::npos) << entry;
    const auto texts = TopTexts(menu);
    const auto coordinate = std::find(texts.begin(), texts.end(), L"分时主图坐标");
    ASSERT_NE(coordinate, texts.end());
    // TopTexts leaves popup contents out, so the next element is the next item at top level, and
    // the overlay popup sits directly below the main coordinates.
    EXPECT_EQ(*(coordinate + 1), L"叠加坐标");
    EXPECT_EQ(PopupTexts(menu, L"叠加坐标"), (std::vector<std::wstring> { L"相对坐标*", L"绝对坐标" }));
}

TEST_F(TrendMenuTest, EnquiryComesFirstAndShortcutCaptionsFromTheService)
{
    // The enquiry row needs both an active trade account and a contract that counts as an option;
    // this engine and EnquiryOptions supply them.
    Handle<Veko::TradeStandIn::TradeEngine> engine(new Veko::TradeStandIn::TradeEngine);
    Json::Value account(Json::objectValue);
    account[L"EAccountID"] = L"A1";
    engine->SetActiveAccount(account);
    world.stage.registry->RegisterAPI(engine);
    world.stage.registry->RegisterAPI(Handle<EnquiryOptions>(new EnquiryOptions));
    Handle<Shortcuts> shortcuts(new Shortcuts);
    world.stage.registry->RegisterAPI(shortcuts);
    const auto rows = Build(300, 150, 4);
    ASSERT_TRUE(rows);
    const auto items = MenuItems(menu);
    ASSERT_GE(items.size(), 3u);
    // The item stands first in the menu, yet its row follows the four host rows at index 4.
    // Position in the menu and index in the rows are independent, and the id is what joins them.
    EXPECT_EQ(items[0], L"期权询价@104#4");
    EXPECT_EQ(items[1], L"-");
    EXPECT_EQ(items[2].substr(0, 2), L"刷新");
    EXPECT_EQ(rows->at(4).at(L"Identity"), L"期权询价");
    // A caption past 255 characters is cut there.
    const auto texts = TopTexts(menu);
    // Matches on the beginning, since the caption now carries the service's long tail.
    const auto choose = std::find_if(texts.begin(), texts.end(), [](const std::wstring& t) { return t.rfind(L"选择品种", 0) == 0; });
    ASSERT_NE(choose, texts.end());
    EXPECT_EQ(choose->size(), 255u);
    world.stage.registry->UnregisterAPI(shortcuts);
}

TEST_F(TrendMenuTest, AnIndicatorPaneUnderThePointGetsItsFourRows)
{
    // Leaves the chart with three views, one of them an indicator pane.
    Chart().OnMsg(10022, nullptr, 3, 0);
    ASSERT_EQ(Chart().m_subIndex->m_panes.size(), 1u);
    CGraphIndex& pane = *Chart().m_subIndex->m_panes[0];
    pane.m_indicatorName = L"KDJ";
    // Name and rectangle are set by hand, so the test doesn't depend on the layout: y = 340 lies
    // between 300 and 380 and hits the pane.
    pane.m_wholeRect = RECT { 0, 300, 600, 380 };
    const auto rows = Build(300, 340, 1);
    ASSERT_TRUE(rows);
    EXPECT_EQ(MenuItems(menu), (std::vector<std::wstring> { L"用法介绍@101#1", L"删除指标@102#2", L"指标参数@103#3",
                                                            L"修改公式@104#4" }));
    EXPECT_EQ(rows->back().at(L"Identity"), L"NoDefaultMenu");

    // Cancel keeps the pane; OK removes it.
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    EXPECT_EQ(Run({ { L"Identity", L"删除指标" } }), 1);
    EXPECT_EQ(Chart().GetViewCount(), 3);
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"确定要删除该副图吗？");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].caption, L"提示");
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_EQ(Run({ { L"Identity", L"删除指标" } }), 1);
    EXPECT_EQ(Chart().GetViewCount(), 2);
    EXPECT_TRUE(Chart().m_subIndex->m_panes.empty());
}

TEST_F(TrendMenuTest, TheQuoteLevelAndTheHistoryDays)
{
    // One command has three effects checked here: the window's level, one posted message with the
    // new level, and the stored option.
    EXPECT_EQ(Run({ { L"Identity", L"五档行情" } }), 1);
    EXPECT_EQ(window->m_quoteLevel, 2);
    const auto posts = world.Posts(10000866);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0][L"QuoteLevel"].asInt(), 2);
    EXPECT_EQ(world.options->tree[L"行情配置"][L"行情档位"].asInt(), 2);

    // A two-digit count shows that the whole number is read: 10, not 1.
    EXPECT_EQ(Run({ { L"Identity", L"最近10日" } }), 1);
    EXPECT_EQ(window->m_trendDays, 10);
    EXPECT_EQ(Run({ { L"Identity", L"当日走势" } }), 1);
    EXPECT_EQ(window->m_trendDays, 1);
    // 选择日期 sits in the same popup as the day counts but must reach the dialog. `realDialog` is
    // off, so the call is counted and returns at once.
    EXPECT_EQ(Run({ { L"Identity", L"选择日期" } }), 1);
    EXPECT_EQ(window->dateDialogs, 1);
    EXPECT_EQ(window->m_trendDays, 1) << "the dialog, never a count";
    // The separator, the contract choice and the coordinate caption return 0, which leaves them to
    // the host.
    EXPECT_EQ(Run({ { L"Identity", L"-" } }), 0);
    EXPECT_EQ(Run({ { L"Identity", L"SelectContract" } }), 0) << "the host's";
    EXPECT_EQ(Run({ { L"Identity", L"Trend_MainCoordinate" } }), 0);
}

TEST_F(TrendMenuTest, TheManagerAnswersFalseAndTheChartsOwnRowGoesToTheChart)
{
    int managers = 0;
    HWND last {};
    // Without this the manager dialogs would end by themselves with the default answer, before the
    // spy had closed them.
    const Attended attended;
    // A modal dialog gets WM_KICKIDLE repeatedly while it waits, so `last` keeps one dialog from
    // being counted twice. The cancel is posted, not sent, so it is handled by the dialog's own
    // loop after the spy has returned.
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.message != WM_KICKIDLE || Caption(r.hwnd) != L"指标管理" || r.hwnd == last) return;
        last = r.hwnd;
        ++managers;
        PostMessageW(r.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(Run({ { L"Identity", L"指标管理" } }), 0);
    EXPECT_EQ(managers, 1);
    // The menu's own row is the chart's, which opens the same manager and reports it handled.
    EXPECT_EQ(Run({ { L"Identity", L"IndexManage" } }), 1);
    EXPECT_EQ(managers, 2);
    // The spy captures locals by reference and has to be gone before they are.
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(Run({ { L"Identity", L"NormalCoordinate" } }), 1) << "the chart's, already normal";
}

TEST_F(TrendMenuTest, BlocksAlarmsAndOverlays)
{
    // The block doesn't have to exist beforehand: the command leaves it under its fixed id with
    // name and category set, then sends the insert instruction naming it.
    EXPECT_EQ(Run({ { L"Identity", L"AddToSelfStock" } }), 1);
    const Handle<Veko::Block> mine = follow->blocks[L"CUSTOM_BLOCK_ID_3"];
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->GetProperty(L"Name"), L"我的自选");
    EXPECT_EQ(mine->GetProperty(L"板块分类"), L"自定义板块");
    ASSERT_EQ(instructions->Named(L"InsertCustomStock").size(), 1u);
    EXPECT_EQ(instructions->Named(L"InsertCustomStock")[0].params.at(L"BlockID"), L"CUSTOM_BLOCK_ID_3");
    EXPECT_EQ(Parsed(instructions->Named(L"InsertCustomStock")[0].params.at(L"Stock"))[L"VKCode"].asString(), L"rb2705");

    // A custom block named by the menu's list.
    follow->customBlockIds = { L"B9" };
    follow->GetOrCreateBlock(L"B9");
    // B9 is no fixed command name, so the menu has to be built with the block in the list before
    // the command can be recognised.
    Build();
    EXPECT_EQ(Run({ { L"Identity", L"B9" } }), 1);
    // back() is needed because AddToSelfStock already recorded an InsertCustomStock earlier in
    // this test.
    EXPECT_EQ(instructions->Named(L"InsertCustomStock").back().params.at(L"BlockID"), L"B9");

    EXPECT_EQ(Run({ { L"Identity", L"AddToSelfBlock" } }), 1);
    EXPECT_TRUE(Parsed(instructions->Named(L"AddToSelfBlock")[0].params.at(L"Stocks")).isArray());
    EXPECT_EQ(Run({ { L"Identity", L"画线下单" } }), 1);
    EXPECT_EQ(instructions->Named(L"ShowDrawLineOrderPanel")[0].params.at(L"HwndDesktop"), L"4242");

    Chart().m_coordinate->m_model.AddOverlay(STKPTR(1000, L"IF2612"));
    EXPECT_EQ(Run({ { L"Identity", L"绝对坐标" } }), 1);
    EXPECT_EQ(Chart().m_coordinate->m_model.relativeOverlay, 0);
    // An overlay's row is told by its Type and STK and has no Identity, so the command handler
    // must cope with the key being absent.
    EXPECT_EQ(Run({ { L"Type", L"已叠加的品种" }, { L"STK", L"(1000,IF2612)" } }), 1);
    EXPECT_TRUE(Chart().m_coordinate->m_model.overlays.empty());
}

TEST_F(TrendMenuTest, TheAlarmLineConfinesUntilItIsLetGo)
{
    // The chart is destroyed below, its main graph with it: the lines are taken back by the chart.
    struct TakeBack {
        CTrendGraph& chart;
        // The main graph owns its line manager, while `lines` is a member of the fixture. Clearing
        // the pointer keeps the graph from deleting it, also when an ASSERT leaves the test early.
        // The graph may already be gone by then, hence the check.
        ~TakeBack()
        {
            if (chart.m_mainGraph) chart.m_mainGraph->m_tradeLines = nullptr;
        }
    } takeBack { Chart() };
    delete Chart().m_mainGraph->m_tradeLines;
    Chart().m_mainGraph->m_tradeLines = &lines;
    // Starts from an unconfined cursor, so `screen` holds the full area that every later release
    // must restore.
    ClipCursor(nullptr);
    RECT screen {};
    GetClipCursor(&screen);
    EXPECT_EQ(Run({ { L"Identity", L"画线预警" } }), 1);
    EXPECT_EQ(lines.alarmLines, 1);
    ASSERT_TRUE(Chart().m_alarmConfined);
    RECT clip {};
    GetClipCursor(&clip);
    RECT area = Chart().MainPriceArea();
    // The price area is in host client coordinates and the cursor clip in screen ones. Two points
    // are mapped because a RECT is its top-left and bottom-right corner.
    MapWindowPoints(host.hwnd, HWND(), reinterpret_cast<POINT*>(&area), 2);
    EXPECT_TRUE(EqualRect(&clip, &area));
    // Guards the comparison above, which two empty rectangles would also pass.
    EXPECT_FALSE(IsRectEmpty(&area));
    Build();
    const auto texts = MenuItems(menu);
    EXPECT_NE(std::find_if(texts.begin(), texts.end(), [](const std::wstring& t) { return t.rfind(L"画线预警@", 0) == 0 && t.back() == L'*'; }),
              texts.end())
        << "checked while the line is placed";
    Chart().ReleaseAlarmConfinement();
    GetClipCursor(&clip);
    EXPECT_TRUE(EqualRect(&clip, &screen));
    EXPECT_FALSE(Chart().m_alarmConfined);

    // Hiding the window lets the mouse go and takes the query window away.
    Run({ { L"Identity", L"画线预警" } });
    ASSERT_TRUE(Chart().m_alarmConfined);
    ASSERT_NE(Chart().GetQueryDialog(), nullptr) << "made with the parent";
    // The query window is made visible first, without activation, so that finding it hidden after
    // Show(false) proves something.
    ShowWindow(Chart().GetQueryDialog()->GetSafeHwnd(), SW_SHOWNA);
    window->Show(false);
    EXPECT_FALSE(Chart().m_alarmConfined);
    GetClipCursor(&clip);
    EXPECT_TRUE(EqualRect(&clip, &screen));
    EXPECT_FALSE(Chart().IsQueryWindowVisible());
    window->Show(true);

    // Another window taking the capture, Esc, the line dropped and the chart destroyed let it
    // go as well; the last one ends the chart.
    const HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    struct Way {
        const char* name;
        std::function<void()> letGo;
    };
    // The order matters: the destroying entry must be last, as the others need a live chart. It
    // also detaches `lines` first, since the chart's teardown would take the manager along with
    // the main graph.
    const Way ways[] = {
        { "capture taken", [&] { SetCapture(other); } },
        { "Esc", [&] { Chart().OnKeyDown(VK_ESCAPE, 1, 0); } },
        { "line dropped",
          [&] {
              // Raised for this one release only, so the manager reports a dropped line here and
              // nowhere else.
              lines.dropsOnRelease = true;
              Chart().m_mainGraph->OnLButtonUp(0, { area.left + 5, area.top + 5 });
              lines.dropsOnRelease = false;
          } },
        { "destroyed",
          [&] {
              Chart().m_mainGraph->m_tradeLines = nullptr;
              Chart().OnDestroyElement();
          } },
    };
    // Placed again while placed: the new line is the one being placed.
    Run({ { L"Identity", L"画线预警" } });
    Run({ { L"Identity", L"画线预警" } });
    EXPECT_TRUE(Chart().m_alarmConfined);
    EXPECT_EQ(Chart().m_alarmLineText, L"预警线");
    EXPECT_EQ(GetCapture(), host.hwnd);
    Chart().ReleaseAlarmConfinement();
    // Each round places a new line, checks that it is confined and holds the capture, ends it in
    // one way, then checks that clip and capture were both given up.
    for (const Way& way : ways) {
        Run({ { L"Identity", L"画线预警" } });
        ASSERT_TRUE(Chart().m_alarmConfined) << way.name;
        EXPECT_EQ(GetCapture(), host.hwnd) << way.name << ": held with the capture";
        way.letGo();
        EXPECT_FALSE(Chart().m_alarmConfined) << way.name;
        GetClipCursor(&clip);
        EXPECT_TRUE(EqualRect(&clip, &screen)) << way.name;
        EXPECT_NE(GetCapture(), host.hwnd) << way.name;
        // After the first entry `other` still holds the capture; it is released so the next round
        // starts with none.
        ReleaseCapture();
    }
    DestroyWindow(other);
}

TEST_F(TrendMenuTest, TheDateDialogTakesASaturdayBackToFriday)
{
    window->realDialog = true;
    // Any value but 0 will do, so that the change to 0 after picking a date can be seen.
    window->m_trendDays = 3;
    Handle<WorkdayTime> calendar(new WorkdayTime);
    calendar->workdays = { VirDate(2026, 12, 24), VirDate(2026, 12, 25), VirDate(2026, 12, 28), VirDate(2026, 12, 29),
                           VirDate(2026, 12, 30) };
    // Sessions and clock are taken over from the fixture's time service, so the day list is the
    // one thing that differs. The old service is unregistered before the new one takes its place.
    calendar->tradingMinutes = time->tradingMinutes;
    calendar->marketTime = time->marketTime;
    world.stage.registry->UnregisterAPI(time);
    world.stage.registry->RegisterAPI(calendar);
    const Attended attended;
    HWND dialog {};
    // Besides recognising the dialog, this stores its handle. The script steps capture `dialog` by
    // reference and read it when they run, after this has filled it in.
    const auto isDate = [&dialog](HWND window) {
        if (Caption(window) != L"选择日期") return false;
        dialog = window;
        return true;
    };
    // Builds a two-step script: set the calendar's selection, then click OK. The date is captured
    // by value because the steps run after this call has returned.
    const auto pick = [&dialog](int year, int month, int day) {
        return std::deque<logintest::ModalStep> {
            [&dialog, year, month, day] {
                SYSTEMTIME chosen {};
                chosen.wYear = static_cast<WORD>(year);
                chosen.wMonth = static_cast<WORD>(month);
                chosen.wDay = static_cast<WORD>(day);
                SendMessageW(GetDlgItem(dialog, zrgraph::CDlgSelectDate::IdCalendar), MCM_SETCURSEL, 0,
                             reinterpret_cast<LPARAM>(&chosen));
                return true;
            },
            logintest::ClickOn([&dialog] { return GetDlgItem(dialog, IDOK); }),
        };
    };
    // Installed before the command, because Run doesn't return until the modal dialog has closed.
    int spy = logintest::PlayModalScript(isDate, pick(2026, 12, 26));
    EXPECT_EQ(Run({ { L"Identity", L"选择日期" } }), 1);
    hl::RemoveMessageSpy(spy);
    // 0 means no day count applies: a single chosen day is shown instead. The 26th is not among
    // the listed days, so the choice steps back to the 25th, and the chart goes into history mode.
    EXPECT_EQ(window->m_trendDays, 0);
    EXPECT_EQ(Chart().m_shownDays, (std::vector<VirDate> { VirDate(2026, 12, 25) }));
    EXPECT_TRUE(Chart().m_historyMode);

    // A day after the trading date is the trading date.
    spy = logintest::PlayModalScript(isDate, pick(2027, 3, 1));
    Run({ { L"Identity", L"选择日期" } });
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(Chart().m_shownDays, (std::vector<VirDate> { Today }));
    // Puts the fixture's own time service back in place before teardown.
    world.stage.registry->UnregisterAPI(calendar);
    world.stage.registry->RegisterAPI(time);
}

}  // namespace trend_menu_test
