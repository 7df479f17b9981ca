// The screen instructions on real screen windows: new screens and their ids, showing a screen
// again or anew at its stored place, hiding and closing, moving windows onto monitors, the
// open parameters and the window-list popup.
#include "NaviFixture.h"
#include "frame/app/ScreenStates.h"
#include "frame/dialogs/DlgSelect.h"
#include "frame/main/MonitorList.h"
#include "frame/screens/DlgFrameChild.h"
#include "frame/screens/DlgMngFrames.h"
#include "frame/screens/ScreenToolbarMaker.h"

namespace navitest {
namespace {

// The work areas are smaller than the monitors, 1040 of 1080 rows here and 1000 of 1024 on Right.
// A window placed on the whole monitor would therefore fail a comparison with rcWork. Right begins
// at x 1920, where Left ends.
constexpr platform::headless::MonitorConfig Left { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1040 } };
constexpr platform::headless::MonitorConfig Right { { 1920, 0, 3200, 1024 }, { 1920, 0, 3200, 1000 } };

// A plain child window in the toolbar's place, so that screens get their desktop.
std::unique_ptr<CWnd> MakeToolbar(CWnd* screen, int)
{
    auto toolbar = std::make_unique<CWnd>();
    if (!toolbar->CreateEx(0, AfxDefaultWndClass(), L"toolbar", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, screen->GetSafeHwnd(),
                           HMENU()))
        return nullptr;
    return toolbar;
}

// Screens, the toolbar maker and the monitor list are global and outlive a test. The constructor
// sets up one monitor and a simple toolbar, and the destructor undoes both so that the next test
// starts from the same state.
class ScreenInstructions : public NaviTest {
protected:
    ScreenInstructions()
    {
        SetScreenToolbarMaker(&MakeToolbar);
        Monitors({ Left });
    }
    ~ScreenInstructions() override
    {
        // Screens are closed first, while the toolbar maker and the monitors they were made with
        // are still in place.
        GetFrameRegistry().CloseAllScreens();
        SetScreenToolbarMaker(nullptr);
        hl::SetMonitors({});
        RebuildMonitorList();
        RefreshWorkAreas();
    }
    static void Monitors(const std::vector<hl::MonitorConfig>& monitors)
    {
        // The monitor list and the work areas are derived from the configured monitors, so both
        // must be refreshed after each change, in this order.
        hl::SetMonitors(monitors);
        RebuildMonitorList();
        RefreshWorkAreas();
    }
    HWND ScreenWindow(const std::wstring& id) { return GetFrameRegistry().FindScreenWindow(id); }
    static RECT RectOf(HWND window)
    {
        // The rectangle starts out as zeros, so a failed call compares as an empty place and not
        // as random values.
        RECT r {};
        ::GetWindowRect(window, &r);
        return r;
    }
    static std::wstring Title(HWND window)
    {
        wchar_t text[256] {};
        ::GetWindowTextW(window, text, 256);
        return text;
    }
    // This refers into the live options. Call it again after a test has replaced options->tree
    // instead of keeping the reference.
    const Json::Value& Screens() { return options->tree[L"子窗口"]; }
    // Answers the naming dialog, then adds a screen.
    void AddScreen(const std::wstring& name)
    {
        // The name has to be ready first, because it is asked for while the instruction runs.
        AnswerNames({ name });
        Run(L"AddChildFrame");
        hl::PumpUntilIdle();
    }
    void Show(const std::wstring& id, const std::wstring& name, InstructParams more = {})
    {
        // The id and name overwrite entries of the same key in the extra parameters. Those are a
        // copy, so the caller's map is untouched.
        more[L"NaviPageID"] = id;
        more[L"Name"] = name;
        Run(L"ShowChildFrame", more);
        hl::PumpUntilIdle();
    }
    std::vector<frametest::ExecutedInstruction> SendsToScreen() { return instructions->Named(L"SendWndToScreen"); }
};

TEST_F(ScreenInstructions, NewScreensTakeIdsFrom2001AndKeepTheirRecord)
{
    // A screen's title is made of the frame's title and the screen's name in brackets, so the
    // frame needs a known title first.
    frame.SetWindowText(L"汀澜");
    AddScreen(L"行情屏");
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 91 });
    EXPECT_EQ(proposedNames, std::vector<std::wstring> { L"新建屏幕窗口" });
    EXPECT_EQ(Screens()[L"LastCreatedPageID"], Json::Value(2001));
    // The id is stored as text here but as a number in LastCreatedPageID. Spell holds the first
    // letters of the name's pinyin: hang, qing, ping give HQP.
    EXPECT_EQ(Screens()[L"子窗口列表"][0],
              Parse(L"{\"Name\": \"行情屏\", \"PageID\": \"2001\", \"System\": false, \"Spell\": \"HQP\"}"));
    const HWND window = ScreenWindow(L"2001");
    CDlgFrameChild* screen = CDlgFrameChild::FromWindow(window);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->GetNewPageId(), 2001);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(Title(window), L"汀澜 [行情屏]");
    EXPECT_TRUE(GetLayoutCfgStore().GetPageCfg(2001).isObject()) << "its page comes from the template";
    ASSERT_EQ(SendsToScreen().size(), 1u);
    // The handle is passed as decimal text. Number 1 is asked for although only one monitor is
    // configured.
    EXPECT_EQ(SendsToScreen()[0].params,
              (InstructParams { { L"Hwnd", std::to_wstring(window.value) }, { L"ScreenNo", L"1" } }));

    AddScreen(L"第二");
    EXPECT_EQ(Screens()[L"LastCreatedPageID"], Json::Value(2002));
    EXPECT_TRUE(ScreenWindow(L"2002"));
    EXPECT_EQ(Screens()[L"子窗口列表"].size(), 2u);

    // Cancelled, nothing is made.
    AnswerNames({ std::nullopt });
    Run(L"AddChildFrame");
    EXPECT_EQ(Screens()[L"LastCreatedPageID"], Json::Value(2002));
}

TEST_F(ScreenInstructions, StoredIdsBelow2000OrAtTheLastIntGiveNoPageIds)
{
    // Counting on from 1500 would give 1501, which lies in the range of the user's own pages, so
    // numbering starts at 2001 instead.
    options->tree = Parse(L"{\"子窗口\": {\"LastCreatedPageID\": 1500, \"子窗口列表\": []}}");
    AddScreen(L"a");
    EXPECT_EQ(Screens()[L"LastCreatedPageID"], Json::Value(2001)) << "never an own page's id";
    EXPECT_TRUE(ScreenWindow(L"2001"));

    // The largest int has no successor. The number of saves shows that the refusal comes before
    // anything is written, not merely that no window appears.
    options->tree = Parse(L"{\"子窗口\": {\"LastCreatedPageID\": 2147483647, \"子窗口列表\": []}}");
    const int saves = options->saves;
    AddScreen(L"b");
    EXPECT_EQ(options->saves, saves) << "refused, nothing written";
    EXPECT_EQ(Screens()[L"子窗口列表"].size(), 0u);
}

TEST_F(ScreenInstructions, ShowingAnOpenScreenBringsTheSameWindowToTheFrontOfTheHistory)
{
    Show(L"2003", L"甲");
    const HWND window = ScreenWindow(L"2003");
    ASSERT_TRUE(::IsWindow(window));
    ShowPage(L"1001", L"P");
    // An f after the id marks a screen's entry. Pages and screens share one history, and the star
    // stays with the screen because it was opened first.
    EXPECT_EQ(History(), "1001 2003f*");
    kit.ClearCalls();
    Show(L"2003", L"甲");
    EXPECT_EQ(ScreenWindow(L"2003"), window) << "no second window";
    EXPECT_EQ(History(), "2003f* 1001");
    EXPECT_EQ(::GetActiveWindow(), window);
}

TEST_F(ScreenInstructions, AScreenWithoutAPlaceGoesToTheSecondMonitorAndOthersToTheirStoredPlace)
{
    // There is neither a stored place nor a Rect parameter, so the new screen is handed to
    // SendWndToScreen.
    Show(L"2004", L"无位置");
    ASSERT_EQ(SendsToScreen().size(), 1u);
    EXPECT_EQ(SendsToScreen()[0].params.at(L"Hwnd"), std::to_wstring(ScreenWindow(L"2004").value));

    options->tree = Parse(L"{\"子窗口\": {\"子窗口列表\": [{\"PageID\": \"2005\", \"Rect\": \"100,50,700,450\"}]}}");
    Show(L"2005", L"有位置");
    EXPECT_EQ(RectOf(ScreenWindow(L"2005")), (RECT { 100, 50, 700, 450 }));
    Show(L"2006", L"参数", { { L"Rect", L"10,20,410,320" } });
    EXPECT_EQ(RectOf(ScreenWindow(L"2006")), (RECT { 10, 20, 410, 320 }));
    // Still the one call from 2004: a screen with a usable rectangle is placed directly and not
    // sent to a monitor.
    EXPECT_EQ(SendsToScreen().size(), 1u);

    for (const wchar_t* rect : { L"1,2", L"0,0,0,0", L"abc" }) {
        // The number of sends so far gives each round its own id: 1, 2 and 3 lead to 2011, 2012
        // and 2013. This works because each unusable rectangle, whether too short, empty or not
        // numeric, adds exactly one send.
        const std::wstring id = std::wstring(L"20") + std::to_wstring(10 + SendsToScreen().size());
        Show(id, L"坏", { { L"Rect", rect } });
        EXPECT_TRUE(ScreenWindow(id)) << platform::WideToUtf8(rect);
        EXPECT_EQ(SendsToScreen().back().params.at(L"Hwnd"), std::to_wstring(ScreenWindow(id).value))
            << "no rectangle: sent to the second monitor";
    }
}

TEST_F(ScreenInstructions, APlaceOnADetachedMonitorMovesToTheMonitorNearestTheMainWindow)
{
    Monitors({ Left, Right });
    options->tree = Parse(L"{\"子窗口\": {\"子窗口列表\": [{\"PageID\": \"2007\", \"Rect\": \"2000,100,2600,500\"}]}}");
    // The stored place spans x 2000 to 2600, so it lies wholly on Right. Once that monitor is
    // gone, the screen fills the work area of Left and does not keep its 600 by 400 size.
    Monitors({ Left });
    Show(L"2007", L"右屏");
    EXPECT_EQ(RectOf(ScreenWindow(L"2007")), Left.rcWork);
}

TEST_F(ScreenInstructions, HiddenScreensComeBackInPlaceAndClosedOnesAnewAtTheirStoredPlace)
{
    options->tree = Parse(L"{\"子窗口\": {\"子窗口列表\": [{\"PageID\": \"2008\", \"Name\": \"乙\"}]}}");
    Show(L"2008", L"乙", { { L"Rect", L"30,40,630,440" } });
    const HWND window = ScreenWindow(L"2008");
    ::MoveWindow(window, 50, 60, 500, 300, TRUE);

    // Hiding stores the place the window was moved to, not the one it was opened with: 50 + 500
    // and 60 + 300 give 50,60,550,360.
    Run(L"HideChildFrame", { { L"NaviPageID", L"2008" } });
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_EQ(ScreenWindow(L"2008"), window) << "still registered";
    EXPECT_EQ(Screens()[L"子窗口列表"][0][L"Rect"], Json::Value(L"50,60,550,360"));
    EXPECT_EQ(Screens()[L"子窗口列表"][0][L"Show"], Json::Value(true));
    Show(L"2008", L"乙");
    EXPECT_EQ(ScreenWindow(L"2008"), window);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(RectOf(window), (RECT { 50, 60, 550, 360 }));

    ::MoveWindow(window, 70, 80, 400, 200, TRUE);
    // Closing destroys the window but keeps its record, now with 70,80,470,280. Showing the id
    // again builds a new window from that place.
    Run(L"CloseChildFrame", { { L"NaviPageID", L"2008" } });
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(ScreenWindow(L"2008"));
    EXPECT_EQ(History(), "") << "its history entry goes";
    EXPECT_EQ(Screens()[L"子窗口列表"][0][L"Rect"], Json::Value(L"70,80,470,280"));
    Show(L"2008", L"乙");
    const HWND again = ScreenWindow(L"2008");
    ASSERT_TRUE(::IsWindow(again));
    EXPECT_EQ(RectOf(again), (RECT { 70, 80, 470, 280 }));

    // Ids without a screen do nothing.
    const int saves = options->saves;
    Run(L"HideChildFrame", { { L"NaviPageID", L"2999" } });
    Run(L"CloseChildFrame", {});
    EXPECT_EQ(options->saves, saves);
}

TEST_F(ScreenInstructions, OpenParametersTakeTheMembersOfExt)
{
    // The members of Ext are laid over the other parameters, so its name X wins over the one
    // passed by Show. Ext itself stays available as parsed JSON, not as text.
    Show(L"2009", L"并", { { L"Ext", L"{\"EnableTab\": true, \"Name\": \"X\"}" }, { L"Other", L"1" } });
    const Json::Value open = CDlgFrameChild::FromWindow(ScreenWindow(L"2009"))->GetOpenParams();
    EXPECT_EQ(open[L"EnableTab"], Json::Value(true));
    EXPECT_EQ(open[L"Name"], Json::Value(L"X"));
    EXPECT_EQ(open[L"Other"], Json::Value(L"1"));
    EXPECT_EQ(open[L"Ext"], Parse(L"{\"EnableTab\": true, \"Name\": \"X\"}"));

    // In an array the objects are merged in order and other values are skipped: a is first 1 and
    // then 3, the 5 adds nothing, and b becomes 2.
    Show(L"2010", L"数", { { L"Ext", L"[{\"a\": 1}, 5, {\"b\": 2, \"a\": 3}]" } });
    const Json::Value listed = CDlgFrameChild::FromWindow(ScreenWindow(L"2010"))->GetOpenParams();
    EXPECT_EQ(listed[L"a"], Json::Value(3));
    EXPECT_EQ(listed[L"b"], Json::Value(2));

    Show(L"2011", L"坏", { { L"Ext", L"{not json" } });
    const Json::Value broken = CDlgFrameChild::FromWindow(ScreenWindow(L"2011"))->GetOpenParams();
    EXPECT_TRUE(broken[L"Ext"].isNull());
    EXPECT_EQ(broken[L"NaviPageID"], Json::Value(L"2011"));
    EXPECT_FALSE(broken.isMember(L"not json"));
}

TEST_F(ScreenInstructions, ShownScreensAreCountedForTheirIds)
{
    // An event of 0 in this table means that no event is expected, as for id 7.
    for (const auto& [id, event] : { std::pair { L"2", 103 }, std::pair { L"6", 107 }, std::pair { L"4", 111 },
                                     std::pair { L"5", 116 }, std::pair { L"7", 0 } }) {
        behaviour->events.clear();
        Show(id, L"s");
        EXPECT_EQ(behaviour->events, event ? std::vector<std::int32_t> { event } : std::vector<std::int32_t> {});
    }
    Show(L"0", L"主");
    EXPECT_TRUE(CDlgFrameChild::FromWindow(ScreenWindow(L"0"))->IsMainScreen());
}

TEST_F(ScreenInstructions, WindowsGoToAMonitorOnlyWhenThereAreSeveral)
{
    CWnd window;
    window.CreateEx(0, AfxDefaultWndClass(), L"w", WS_POPUP | WS_VISIBLE, 5, 5, 200, 100, frame.GetSafeHwnd(), HMENU());
    const std::wstring handle = std::to_wstring(window.GetSafeHwnd().value);
    const RECT frameRect = RectOf(frame.GetSafeHwnd());
    // The popup is 200 by 100. Over a frame from 0 to 1000 its left edge would be (0 + 1000 - 200)
    // / 2 = 400 and its right edge 600.
    const RECT centred { (frameRect.left + frameRect.right - 200) / 2, (frameRect.top + frameRect.bottom - 100) / 2,
                         (frameRect.left + frameRect.right - 200) / 2 + 200, (frameRect.top + frameRect.bottom - 100) / 2 + 100 };
    for (const wchar_t* screen : { L"1", L"0", L"7", L"" }) {
        // The window is moved away before each round, or every round after the first would pass
        // without the instruction doing anything.
        window.MoveWindow(5, 5, 200, 100);
        Run(L"SendWndToScreen", { { L"Hwnd", handle }, { L"ScreenNo", screen } });
        EXPECT_EQ(RectOf(window.GetSafeHwnd()), centred) << "one monitor: centred over its owner";
    }

    Monitors({ Left, Right });
    // The count held by ui is separate from the configured monitors, and both have to say two
    // here.
    ui->screenCount = 2;
    window.MoveWindow(5, 5, 200, 100);
    // Screen numbers count from 0, so 2 would be a third monitor and the window stays where it is.
    Run(L"SendWndToScreen", { { L"Hwnd", handle }, { L"ScreenNo", L"2" } });
    EXPECT_EQ(RectOf(window.GetSafeHwnd()), (RECT { 5, 5, 205, 105 })) << "no third monitor";
    Run(L"SendWndToScreen", { { L"Hwnd", handle }, { L"ScreenNo", L"1" } });
    EXPECT_EQ(RectOf(window.GetSafeHwnd()), Right.rcWork);
    Run(L"SendWndToScreen", { { L"Hwnd", handle }, { L"ScreenNo", L"0" } });
    EXPECT_EQ(RectOf(window.GetSafeHwnd()), Left.rcWork);
    window.MoveWindow(5, 5, 200, 100);
    Run(L"SendWndToScreen", { { L"Hwnd", handle } });
    EXPECT_EQ(RectOf(window.GetSafeHwnd()), Right.rcWork) << "no number is screen 1";

    // Handles that name no window.
    window.MoveWindow(5, 5, 200, 100);
    // The texts are empty, zero, not numeric, negative, too large for 32 bits (4294967296 is 2 to
    // the power of 32, which would wrap to 0) and a number that belongs to no window. None of them
    // may move the window.
    for (const wchar_t* bad : { L"", L"0", L"abc", L"-1", L"4294967296", L"99999" })
        Run(L"SendWndToScreen", { { L"Hwnd", bad }, { L"ScreenNo", L"1" } });
    EXPECT_EQ(RectOf(window.GetSafeHwnd()), (RECT { 5, 5, 205, 105 }));
    window.DestroyWindow();
}

TEST_F(ScreenInstructions, TheWindowListIsOnePopupShownWhileThereIsSomethingToList)
{
    Run(L"ShowWindowList");
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 53 });
    ASSERT_TRUE(provider->windowList);
    // The popup is made by the first call even though it stays hidden, and the call is counted all
    // the same.
    EXPECT_FALSE(provider->windowList->IsWindowVisible()) << "nothing opened yet";

    ShowPage(L"1001", L"页");
    Show(L"2012", L"屏");
    CDlgSelect* popup = provider->windowList.get();
    Run(L"ShowWindowList");
    EXPECT_EQ(provider->windowList.get(), popup) << "one popup for the provider's life";
    EXPECT_TRUE(popup->IsWindowVisible());
    // One entry for the page and one for the screen: the list covers both kinds.
    EXPECT_EQ(popup->Entries().size(), 2u);
}

}  // namespace
}  // namespace navitest

namespace navitest {
namespace {

TEST_F(ScreenInstructions, TheScreenManagerRunsModally)
{
    hl::SetUnattended(false);
    bool shown = false;
    // The lambda can refer to the local flag because Run returns only after the modal dialog has
    // closed, and the spy is removed before the flag goes out of scope.
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.message != WM_KICKIDLE || shown || !dynamic_cast<CDlgMngFrames*>(CWnd::FromHandlePermanent(r.hwnd))) return;
        // Set before posting, so that further idle messages do not cancel a second time.
        shown = true;
        ::PostMessageW(r.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    Run(L"MngChildFrame");
    hl::RemoveMessageSpy(spy);
    EXPECT_TRUE(shown);
    EXPECT_EQ(behaviour->events.front(), 90);
}

}  // namespace
}  // namespace navitest
