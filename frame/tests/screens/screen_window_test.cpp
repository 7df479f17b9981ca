// The screen window: the toolbar's state from the shared values and its two messages, the
// layout, the title, opening a page, close as hide, activation, the saves at destruction and
// a screen without a toolbar.
#include "ScreenFixture.h"

#include "frame/pages/ContentWindowHolder.h"
#include "sdk/component/MsgCenterAccess.h"

namespace screentest {
namespace {

class ScreenWindow : public ScreenTest {
protected:
    void Post(std::uint32_t msgId, const std::wstring& key, const std::wstring& value, const std::wstring& key2 = L"",
              const std::wstring& value2 = L"")
    {
        Json::Value body(Json::objectValue);
        if (!key.empty()) body[key] = value;
        if (!key2.empty()) body[key2] = value2;
        PostJsonMsg(msgId, body);
        stage.kit.normal->Deliver();
        hl::PumpUntilIdle();
    }
    // The toolbar's and the desktop's rectangles in the screen's client area.
    void ExpectLayout(CDlgFrameChild& screen, bool toolbarShown, const RECT& desktopRect, const RECT& toolbarRect = {})
    {
        ASSERT_TRUE(screen.GetToolbar());
        ASSERT_TRUE(screen.GetDesktop());
        EXPECT_EQ(::IsWindowVisible(screen.GetToolbar()->GetSafeHwnd()) != 0, toolbarShown);
        if (toolbarShown) {
            EXPECT_EQ(ClientRectIn(screen.GetToolbar()->GetSafeHwnd(), screen.GetSafeHwnd()), toolbarRect);
        }
        EXPECT_EQ(ClientRectIn(screen.GetDesktop()->GetSafeHwnd(), screen.GetSafeHwnd()), desktopRect);
    }
    RECT Client(CDlgFrameChild& screen)
    {
        RECT client {};
        screen.GetClientRect(&client);
        return client;
    }
};

TEST_F(ScreenWindow, TheToolbarFollowsTheMainFramesTypeAndStatus)
{
    struct Case {
        const char* label;
        const wchar_t* type;  // null: absent
        Json::Value horizontal, vertical;
        bool horizontalBar, shown;
    };
    const Case cases[] = {
        { "horizontal shown", L"Horizontal", 0, 16, true, true },
        { "horizontal, status absent", L"Horizontal", Json::Value(), 16, true, true },
        { "horizontal hidden", L"Horizontal", 16, 0, true, false },
        { "horizontal, status a text", L"Horizontal", L"16", 0, true, true },
        { "vertical shown", L"Vertical", 16, 0, false, true },
        { "vertical hidden", L"Vertical", 0, 16, false, false },
        { "no type", nullptr, 0, 0, false, false },
        { "another type", L"Floating", 0, 0, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        stage.kit.container->SetJPathValue(ToolbarTypeAddress, c.type ? Json::Value(c.type) : Json::Value());
        stage.kit.container->SetJPathValue(HorizontalStatusAddress, c.horizontal);
        stage.kit.container->SetJPathValue(VerticalStatusAddress, c.vertical);
        CDlgFrameChild screen;
        EXPECT_EQ(screen.IsToolbarHorizontal(), c.horizontalBar);
        EXPECT_EQ(screen.IsToolbarVisible(), c.shown);
        EXPECT_EQ(screen.GetToolbarThickness(), 26);
    }
}

TEST_F(ScreenWindow, TheDesktopFillsWhatTheToolbarLeaves)
{
    CDlgFrameChild& top = OpenScreen(L"1001");
    const RECT c = Client(top);
    ExpectLayout(top, true, { 0, 26, c.right, c.bottom }, { 0, 0, c.right, 26 });

    SetJPathInt(HorizontalStatusAddress, 16);
    CDlgFrameChild& hidden = OpenScreen(L"1002");
    ExpectLayout(hidden, false, Client(hidden));

    SetJPathString(ToolbarTypeAddress, L"Vertical");
    SetJPathInt(VerticalStatusAddress, 0);
    CDlgFrameChild& right = OpenScreen(L"1003");
    const RECT r = Client(right);
    ExpectLayout(right, true, { 0, 0, r.right - 26, r.bottom }, { r.right - 26, 0, r.right, r.bottom });

    // Sized again, the parts follow.
    right.MoveWindow(0, 0, 500, 300);
    hl::PumpUntilIdle();
    const RECT moved = Client(right);
    ExpectLayout(right, true, { 0, 0, moved.right - 26, moved.bottom }, { moved.right - 26, 0, moved.right, moved.bottom });
}

TEST_F(ScreenWindow, TheMainFramesToolbarMessagesMoveAndShowIt)
{
    CDlgFrameChild& screen = OpenScreen(L"1001");
    const RECT c = Client(screen);
    Post(MsgToolbarPositionChanged, L"State", L"右");
    EXPECT_FALSE(screen.IsToolbarHorizontal());
    ExpectLayout(screen, true, { 0, 0, c.right - 26, c.bottom }, { c.right - 26, 0, c.right, c.bottom });
    Post(MsgToolbarPositionChanged, L"State", L"");
    Post(MsgToolbarPositionChanged, L"", L"");
    EXPECT_FALSE(screen.IsToolbarHorizontal());
    Post(MsgToolbarPositionChanged, L"State", L"上");
    ExpectLayout(screen, true, { 0, 26, c.right, c.bottom }, { 0, 0, c.right, 26 });

    Post(MsgToolbarShowChanged, L"State", L"Close");
    ExpectLayout(screen, false, c);
    Post(MsgToolbarShowChanged, L"State", L"");
    EXPECT_FALSE(screen.IsToolbarVisible());
    Post(MsgToolbarShowChanged, L"State", L"Open");
    ExpectLayout(screen, true, { 0, 26, c.right, c.bottom }, { 0, 0, c.right, 26 });
}

TEST_F(ScreenWindow, IsATopLevelWindowWithoutOwnerTitledAfterTheMainFrame)
{
    CDlgFrameChild& screen = OpenScreen(L"1001", L"分时屏");
    const HWND window = screen.GetSafeHwnd();
    EXPECT_FALSE(::GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(::GetWindow(window, GW_OWNER));
    EXPECT_FALSE(::GetParent(window));
    EXPECT_EQ(Title(screen), L"汀澜 [分时屏]");
    EXPECT_EQ(CDlgFrameChild::FromWindow(window), &screen);
    EXPECT_EQ(screen.GetDesktop()->GetDlgCtrlID(), static_cast<int>(ScreenDesktopControlId));
    EXPECT_TRUE(screen.GetDesktop()->IsInScreenWindow());
    EXPECT_EQ(frametest::TestToolbar::madeFor, std::vector<int> { 1001 });
}

TEST_F(ScreenWindow, ANameChangeRetitlesOnlyItsOwnScreen)
{
    CDlgFrameChild& opened = OpenScreen(L"1001", L"屏一");
    CDlgFrameChild& added = AddScreen(2001, L"新屏");
    Post(MsgScreenNameChanged, L"NaviPageID", L"1002", L"Name", L"别的");
    EXPECT_EQ(Title(opened), L"汀澜 [屏一]");
    EXPECT_EQ(Title(added), L"汀澜 [新屏]");
    Post(MsgScreenNameChanged, L"NaviPageID", L"1001", L"Name", L"改名");
    EXPECT_EQ(Title(opened), L"汀澜 [改名]");
    Post(MsgScreenNameChanged, L"NaviPageID", L"2001", L"Name", L"也改");
    EXPECT_EQ(Title(added), L"汀澜 [也改]");
    EXPECT_EQ(Title(opened), L"汀澜 [改名]");
}

TEST_F(ScreenWindow, ARecordedScreenOpensItsPageAndANewOneItsNeverSavedPage)
{
    WriteUserPage(1001, PageFile(Split(2, Leaf(Window(L"VekoReport"), 1), Leaf(Window(L"VekoTrend")))));
    CDlgFrameChild& opened = OpenScreen(L"1001");
    CDlgDesktop* desktop = opened.GetDesktop();
    ASSERT_TRUE(desktop);
    EXPECT_EQ(desktop->GetPageId(), L"1001");
    EXPECT_EQ(desktop->naviPageId, 1001);
    EXPECT_EQ(Leaves(desktop->GetRoot()).size(), 2u);
    EXPECT_EQ(WindowName(desktop->GetFocusedHolder()), "VekoReport#1");
    const std::pair<std::int32_t, std::wstring> counted { 22, L"1001" };
    EXPECT_EQ(std::count(behaviour->texts.begin(), behaviour->texts.end(), counted), 1);
    // Every holder of a screen's desktop tells its window so.
    for (ContentWindowHolder* holder : { desktop->FindHolder(Leaves(desktop->GetRoot())[0]) }) {
        auto* recorded = frametest::TestWindowsLibrary::Recorded(holder->GetWindow());
        ASSERT_TRUE(recorded);
        EXPECT_EQ(recorded->GetCreationParams()[L"InChildFrame"], L"1");
    }

    CDlgFrameChild& added = AddScreen(2001);
    ASSERT_TRUE(added.GetDesktop());
    EXPECT_EQ(added.GetDesktop()->GetPageRecord().PageID, 2001);
    EXPECT_EQ(added.GetDesktop()->naviPageId, 2001);
    EXPECT_EQ(added.GetScreenPageIdText(), L"2001");
    EXPECT_EQ(frametest::TestToolbar::madeFor, (std::vector<int> { 1001, 2001 }));
}

TEST_F(ScreenWindow, ClosingHidesTheSameWindowWithItsPage)
{
    WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport"), 1, L"1")));
    CDlgFrameChild& screen = OpenScreen(L"1001");
    const HWND window = screen.GetSafeHwnd();
    ContentWindowHolder* holder = screen.GetDesktop()->GetFocusedHolder();
    ASSERT_TRUE(holder);
    auto* recorded = frametest::TestWindowsLibrary::Recorded(holder->GetWindow());
    behaviour->texts.clear();

    screen.SendMessage(WM_CLOSE);
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_FALSE(::IsWindowVisible(window));
    const auto silent = CallsOf(recorded->GetCalls(), L"DoCommand", L"UpdateState");
    ASSERT_EQ(silent.size(), 1u);
    EXPECT_EQ(silent[0].params.at(L"State"), L"Silent");
    EXPECT_EQ(behaviour->texts, (std::vector<std::pair<std::int32_t, std::wstring>> { { 18, L"1001" } }));

    screen.ShowWindow(SW_SHOW);
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(screen.GetDesktop()->GetFocusedHolder(), holder);
    EXPECT_EQ(screen.GetDesktop()->GetPageId(), L"1001");
}

TEST_F(ScreenWindow, ActivationSetsAndClearsTheActiveScreen)
{
    CDlgFrameChild& first = OpenScreen(L"1001");
    CDlgFrameChild& second = OpenScreen(L"1002");
    behaviour->texts.clear();
    ::SetActiveWindow(first.GetSafeHwnd());
    hl::PumpUntilIdle();
    EXPECT_EQ(GetFrameRegistry().GetActiveScreen(), first.GetSafeHwnd());
    ::SetActiveWindow(second.GetSafeHwnd());
    hl::PumpUntilIdle();
    EXPECT_EQ(GetFrameRegistry().GetActiveScreen(), second.GetSafeHwnd());
    ::SetActiveWindow(frame.GetSafeHwnd());
    hl::PumpUntilIdle();
    EXPECT_FALSE(GetFrameRegistry().GetActiveScreen());
    const std::vector<std::pair<std::int32_t, std::wstring>> timed { { 18, L"1001" }, { 18, L"1002" } };
    EXPECT_EQ(behaviour->texts, timed);
}

TEST_F(ScreenWindow, OnlyUserPagesAreSavedWhenTheScreenGoes)
{
    struct Case {
        const wchar_t* naviPageId;
        int newPageId;
        int file;
        bool saved;
        bool throughRegistry;  // destroyed as the frame registry destroys screens
    };
    const Case cases[] = {
        { L"1000", 0, 1000, false, false }, { L"1001", 0, 1001, true, false }, { L"999", 0, 999, false, true },
        { L"1002", 0, 1002, true, true },   { nullptr, 2001, 2001, true, false }, { nullptr, 2002, 2002, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CDlgFrameChild& screen = c.naviPageId ? OpenScreen(c.naviPageId) : AddScreen(c.newPageId);
        ASSERT_TRUE(screen.GetDesktop());
        EXPECT_FALSE(UserPageExists(c.file));
        if (c.throughRegistry) {
            const std::wstring id = screen.GetScreenPageIdText();
            GetFrameRegistry().RegisterScreenWindow(id, screen.GetSafeHwnd());
            // The registry deletes the window object.
            for (auto& owned : screens)
                if (owned.get() == &screen) owned.release();
            GetFrameRegistry().CloseScreenWindow(id);
        } else {
            screen.DestroyWindow();
        }
        hl::PumpUntilIdle();
        EXPECT_EQ(UserPageExists(c.file), c.saved);
    }
}

TEST_F(ScreenWindow, WithoutAToolbarTheScreenStaysEmpty)
{
    frametest::TestToolbar::refuse = true;
    CDlgFrameChild& refused = OpenScreen(L"1001");
    EXPECT_TRUE(::IsWindow(refused.GetSafeHwnd()));
    EXPECT_FALSE(refused.GetToolbar());
    EXPECT_FALSE(refused.GetDesktop());

    SetScreenToolbarMaker(nullptr);
    CDlgFrameChild& none = OpenScreen(L"1002");
    EXPECT_FALSE(none.GetToolbar());
    EXPECT_FALSE(none.GetDesktop());
    // Messages, keys, closing and destruction skip the missing parts.
    Post(MsgToolbarPositionChanged, L"State", L"右");
    MSG key { none.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0, 0, {} };
    none.PreTranslateMessage(&key);
    none.SendMessage(WM_CLOSE);
    none.DestroyWindow();
    EXPECT_FALSE(UserPageExists(1002));
}

TEST_F(ScreenWindow, BadOpenParametersAndRectanglesAreRefused)
{
    CDlgFrameChild screen;
    screen.SetOpenParams(Json::Value(L"not an object"));
    EXPECT_TRUE(screen.GetOpenParams().isObject());
    EXPECT_EQ(screen.GetNaviPageId(), L"");
    Json::Value wrong(Json::objectValue);
    wrong[L"NaviPageID"] = 1001;
    screen.SetOpenParams(wrong);
    EXPECT_EQ(screen.GetNaviPageId(), L"");

    CDlgFrameChild& placed = OpenScreen(L"1001");
    RECT before {};
    placed.GetWindowRect(&before);
    for (const wchar_t* garbage : { L"", L"garbage", L"10,10", L"300,300,100,100", L"0,0,0,0",
                                    L"-2147483648,0,2147483647,10", L",,,,,," }) {
        SCOPED_TRACE(platform::WideToUtf8(garbage));
        EXPECT_FALSE(placed.PlaceAt(garbage));
    }
    RECT unmoved {};
    placed.GetWindowRect(&unmoved);
    EXPECT_EQ(unmoved, before);
    EXPECT_TRUE(placed.PlaceAt(L"10,20,410,320"));
    RECT after {};
    placed.GetWindowRect(&after);
    EXPECT_EQ(after, (RECT { 10, 20, 410, 320 }));
}

}  // namespace
}  // namespace screentest
