/*
 * Drives menus with simulated mouse, keys and posted messages and checks the item tree, callbacks,
 * closing, layout and hosted windows. A test fills a menu, pops it up over the fixture's owner,
 * pumps the queue, acts, and then reads g_calls or the item rectangles. The order matters:
 * rectangles are laid out by PopupMenu, and notices arrive while pumping. Closing empties the item
 * tree, so a menu has to be filled again before it can reopen.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"
#include "platform/winuser.h"

using namespace menutest;

namespace {

// A root with three commands, a separator, an inert item and a sub-menu of two.
void Fill(ProbeMenu& menu)
{
    // The callbacks are set on the root alone, yet clicks in the sub-menu reach them too. Each
    // data value is the id plus 90, so mixed-up arguments show at once.
    menu.SetMenuEvent(OnClick, OnNotify, OnOption);
    menu.AddMenu(0, L"买入", 11, 101, Menuw_Command, 0, 24, 160);
    menu.AddMenu(0, L"卖出", 12, 102, Menuw_Command, 0, 24, 160);
    menu.AddMenu(0, L"", 13, 103, Menuw_Command, MenuItemSeparator);
    menu.AddMenu(0, L"inert", 14, 104, Menuw_Command, MenuItemInert, 24);
    menu.AddMenu(0, L"更多", 15, 105, Menuw_SubMenu, 0, 24);
    // Added through the root with parent id 15, these become items 0 and 1 of the sub-menu and do
    // not count among the root's five.
    menu.AddMenu(15, L"deep one", 16, 106, Menuw_Command, 0, 24);
    menu.AddMenu(15, L"deep two", 17, 107, Menuw_Command, 0, 24);
}

void OpenFilled(ProbeMenu& menu, CWnd& owner)
{
    Fill(menu);
    menu.PopupMenu(POINT { 100, 100 }, &owner);
    // Delivers what opening posted, so a test starts from a settled menu.
    hl::PumpUntilIdle();
}

int KeyDowns(const hl::MessageRecorder& recorder)
{
    int keys = 0;
    // Each comparison adds 0 or 1, so the sum is the number of key-down messages recorded.
    for (const auto& r : recorder.Records()) keys += r.message == WM_KEYDOWN;
    return keys;
}

}  // namespace

TEST_F(MenuTest, ItemsTakeMeasuredDefaultsAndSubMenusAreMadeOnDemand)
{
    ProbeMenu menu;
    const SIZE extent = menu.GetMenuItemWidth(L"行情");
    menu.AddMenu(0, L"行情", 1, 0, Menuw_Command);
    // Without a given height an item gets its text height plus 12: text 17 high makes an item of
    // 29.
    EXPECT_EQ(menu.Item(0).nItemHeight, extent.cy - 0 + 12);
    EXPECT_EQ(menu.m_nMenuWidth, extent.cx);
    menu.AddMenu(0, L"", 2, 0, Menuw_Command, MenuItemSeparator, 40);
    // A separator ignores the height passed in, here 40, and stays 5 high.
    EXPECT_EQ(menu.Item(1).nItemHeight, 5);

    // Depth first: the second level's item 21 is found below item 20.
    menu.AddMenu(0, L"a", 20, 0, Menuw_SubMenu);
    menu.AddMenu(20, L"b", 21, 0, Menuw_SubMenu);
    // Height 0 asks for the measured default, while the width of 500 is taken as given and widens
    // the third-level menu.
    menu.AddMenu(21, L"c", 22, 0, Menuw_Command, 0, 0, 500);
    ASSERT_NE(menu.Item(2).pSubMenu, nullptr);
    CMenuWnd2* second = menu.Item(2).pSubMenu;
    EXPECT_EQ(menu.Item(2).pParentMenu, &menu);
    ASSERT_NE(ProbeMenu::ItemOf(*second, 0).pSubMenu, nullptr);
    CMenuWnd2* third = ProbeMenu::ItemOf(*second, 0).pSubMenu;
    EXPECT_EQ(third->GetMenuItemCount(), 1);
    EXPECT_EQ(ProbeMenu::WidthOf(*third), 500);

    // An id that finds no sub-menu item adds nothing anywhere; a command item is no parent.
    menu.AddMenu(99, L"lost", 30, 0, Menuw_Command);
    // Item 22 exists but is a command, so it has no menu to add to; both counts below stay as they
    // were.
    menu.AddMenu(22, L"lost", 31, 0, Menuw_Command);
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    EXPECT_EQ(third->GetMenuItemCount(), 1);
    // 7 is a marker: a failed lookup returns false and must leave the caller's value alone.
    BYTE state = 7;
    EXPECT_FALSE(menu.GetCheckBoxStatus(30, state));
    EXPECT_EQ(state, 7);

    // Check states are found at any depth.
    EXPECT_TRUE(menu.SetCheckStatus(22, Menuw_Checked));
    EXPECT_TRUE(menu.GetCheckBoxStatus(22, state));
    EXPECT_EQ(state, Menuw_Checked);
    EXPECT_FALSE(menu.SetCheckStatus(12345, Menuw_Checked));

    // Inserting before an index.
    menu.InsertMenuW(1, 0, L"inserted", 40, 0, Menuw_Command, 0, 20);
    EXPECT_EQ(menu.Item(1).dwID, 40u);
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
}

TEST_F(MenuTest, AnEmptyMenuNeverOpens)
{
    ProbeMenu menu;
    menu.PopupMenu(POINT { 100, 100 }, &owner);
    EXPECT_FALSE(ProbeMenu::AnyHook());
    EXPECT_EQ(CMenuWnd2::GetCurMenu(), nullptr);
    // No window is made for a menu without items, so not even a hidden one is left behind.
    EXPECT_EQ(menu.Hwnd(), HWND());
}

TEST_F(MenuTest, AClickOutsideClosesWithTheNotice)
{
    ProbeMenu menu;
    OpenFilled(menu, owner);
    EXPECT_TRUE(ProbeMenu::AllHooks());
    EXPECT_EQ(CMenuWnd2::GetCurMenu(), &menu);
    EXPECT_TRUE(IsWindowVisible(menu.Hwnd()));
    wchar_t name[32] {};
    GetClassNameW(menu.Hwnd(), name, 32);
    EXPECT_EQ(std::wstring(name), L"MenuWndClass");
    // There is room at this point, so the menu opens at the requested x without being shifted.
    EXPECT_EQ(menu.ScreenRect().left, 100);

    Click(POINT { 800, 800 });  // on the owner
    EXPECT_FALSE(ProbeMenu::AnyHook());
    EXPECT_EQ(CMenuWnd2::GetCurMenu(), nullptr);
    EXPECT_EQ(menu.GetMenuItemCount(), 0);
    // A dismissal gives a single notify with id -1 and data 0 and no click, which lets a caller
    // tell it from a choice.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].kind, 'n');
    EXPECT_EQ(g_calls[0].id, static_cast<DWORD>(-1));
    EXPECT_EQ(g_calls[0].data, 0u);
    EXPECT_EQ(g_calls[0].owner, &owner);
    // The root window stays, hidden, for the next time.
    EXPECT_TRUE(IsWindow(menu.Hwnd()));
    EXPECT_FALSE(IsWindowVisible(menu.Hwnd()));

    // The items went with the close, and an empty menu would not open.
    Fill(menu);
    menu.PopupMenu(POINT { 50, 50 }, &owner);
    EXPECT_EQ(CMenuWnd2::GetCurMenu(), &menu);
}

TEST_F(MenuTest, ClicksOnItemsCallBackAndLeaveTheMenuOpenUnlessAsked)
{
    ProbeMenu menu;
    OpenFilled(menu, owner);
    Click(menu.ItemPoint(1));
    // One click gives two records: the direct click callback, then the notify.
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].kind, 'c');
    EXPECT_EQ(g_calls[0].id, 12u);
    EXPECT_EQ(g_calls[0].onButton, 0);
    EXPECT_EQ(g_calls[1].kind, 'n');  // posted to the root and delivered later
    EXPECT_EQ(g_calls[1].id, 12u);
    EXPECT_EQ(g_calls[1].data, 102u);
    EXPECT_EQ(g_calls[1].owner, &owner);
    EXPECT_EQ(CMenuWnd2::GetCurMenu(), &menu);

    // A release over another item than the pressed one does nothing.
    g_calls.clear();
    const POINT first = menu.ItemPoint(0);
    const POINT second = menu.ItemPoint(1);
    // Press and release are sent apart because Click would use one point for both.
    hl::MouseMove(first.x, first.y);
    hl::MouseDown(first.x, first.y);
    hl::MouseMove(second.x, second.y);
    hl::MouseUp(second.x, second.y);
    hl::PumpUntilIdle();
    EXPECT_TRUE(g_calls.empty());

    // The callback may ask to close: 40261 closes without the notice.
    g_closeOnClick = true;
    // The click callback now sets bClose, and the menu closes during this click, hooks and items
    // included.
    Click(menu.ItemPoint(0));
    EXPECT_EQ(CMenuWnd2::GetCurMenu(), nullptr);
    EXPECT_FALSE(ProbeMenu::AnyHook());
    EXPECT_EQ(menu.GetMenuItemCount(), 0);
    for (const Call& c : g_calls) EXPECT_NE(c.id, static_cast<DWORD>(-1));
}

TEST_F(MenuTest, SeparatorsAndInertItemsNeverTakeTheHover)
{
    ProbeMenu menu;
    OpenFilled(menu, owner);
    Move(menu.ItemPoint(1));
    EXPECT_EQ(menu.m_nHoverItem, 1);
    Move(menu.ItemPoint(2));
    // The highlight stays on the last item that can take it instead of being cleared.
    EXPECT_EQ(menu.m_nHoverItem, 1);
    Move(menu.ItemPoint(3));
    EXPECT_EQ(menu.m_nHoverItem, 1);
    // A click there acts on the item still highlighted, never on the inert one.
    g_calls.clear();
    Click(menu.ItemPoint(3));
    // Item 1, with id 12, is still highlighted, so any call recorded must carry its id and not the
    // inert item's 14.
    for (const Call& c : g_calls) EXPECT_EQ(c.id, 12u);
}

TEST_F(MenuTest, ASubMenuOpensRightOfItsItemOrLeftWithoutRoom)
{
    ProbeMenu menu;
    OpenFilled(menu, owner);
    // Hovering is enough to open the sub-menu; no click is needed.
    Move(menu.ItemPoint(4));
    CMenuWnd2* sub = menu.Item(4).pSubMenu;
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(IsWindowVisible(sub->GetSafeHwnd()));
    RECT item = menu.Item(4).rcItem;
    POINT itemRight { item.right, item.top };
    ClientToScreen(menu.Hwnd(), &itemRight);
    EXPECT_EQ(ProbeMenu::ScreenRectOf(*sub).left, itemRight.x);
    // The sub-menu's left edge meets the item's right edge, and its top sits one pixel above the
    // item's.
    EXPECT_EQ(ProbeMenu::ScreenRectOf(*sub).top, itemRight.y - 1);

    // The sub-menu's item is clickable; moving back to another item hides it.
    g_calls.clear();
    // Item 1 of the sub-menu has id 17; its click arrives through the callbacks set on the root.
    Click(ProbeMenu::ItemPointOf(*sub, 1));
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls[0].id, 17u);
    Move(menu.ItemPoint(0));
    EXPECT_FALSE(IsWindowVisible(sub->GetSafeHwnd()));
    CMenuWnd2::CloseMenu();

    // Near the right edge of the work area it opens to the left.
    Fill(menu);
    // The root starts at 1720 and is at least 160 wide, which leaves at most 40 pixels to its
    // right, too few for the sub-menu.
    menu.PopupMenu(POINT { 1920 - 200, 100 }, &owner);
    hl::PumpUntilIdle();
    Move(menu.ItemPoint(4));
    // Closing emptied the old tree, so the sub-menu has to be fetched again from the refilled
    // item.
    sub = menu.Item(4).pSubMenu;
    item = menu.Item(4).rcItem;
    POINT itemLeft { item.left, item.top };
    ClientToScreen(menu.Hwnd(), &itemLeft);
    const RECT r = ProbeMenu::ScreenRectOf(*sub);
    // Opened to the left, the sub-menu reaches 10 pixels over the item's left edge. With the item
    // at 1720 and a width of 160 it starts at 1570.
    EXPECT_EQ(r.left, itemLeft.x + 10 - (r.right - r.left));
}

TEST_F(MenuTest, ACheckMenuTogglesOnlyTheTwoPlainStates)
{
    ProbeMenu menu(1);
    menu.SetMenuEvent(OnClick, OnNotify, OnOption);
    const BYTE states[] = { 0, 1, 2, 255 };
    for (DWORD i = 0; i < 4; ++i) menu.AddMenu(0, L"item", i + 1, i, Menuw_Command, 0, 24, 120, states[i]);
    menu.PopupMenu(POINT { 100, 100 }, &owner);
    hl::PumpUntilIdle();
    // A click swaps 0 and 1, while 2 and 255 stay, though the callbacks still run for them.
    const BYTE after[] = { 1, 0, 2, 255 };
    for (size_t i = 0; i < 4; ++i) {
        // Cleared for every item, so the count of 2 belongs to one click.
        g_calls.clear();
        Click(menu.ItemPoint(i));
        EXPECT_EQ(menu.Item(i).byCheck, after[i]) << i;
        EXPECT_EQ(g_calls.size(), 2u) << i;  // click and notify, whatever the state
    }
    // A second click takes item 0 back from 1 to 0.
    Click(menu.ItemPoint(0));
    EXPECT_EQ(menu.Item(0).byCheck, 0);
}

TEST_F(MenuTest, TheCloseButtonAsksTheOptionCallback)
{
    ProbeMenu menu;
    menu.SetMenuEvent(OnClick, OnNotify, OnOption);
    menu.AddMenu(0, L"keep", 1, 11, Menuw_Command, MenuItemCloseButton, 30, 200);
    menu.AddMenu(0, L"second", 2, 22, Menuw_Command, MenuItemCloseButton, 30, 200);
    menu.PopupMenu(POINT { 100, 100 }, &owner);
    hl::PumpUntilIdle();
    const int before = menu.m_nMenuHeight;

    // Gives the button's centre in screen coordinates. The button's rectangle is empty until its
    // item is painted hovered, so the move must come before reading it. A failed assertion inside
    // leaves the lambda alone.
    auto clickButton = [&](size_t i) {
        Move(menu.ItemPoint(i));  // painting while hovered places the button
        const RECT b = menu.Item(i).rcButton;
        ASSERT_LT(b.left, b.right);
        POINT pt { (b.left + b.right) / 2, (b.top + b.bottom) / 2 };
        ClientToScreen(menu.Hwnd(), &pt);
        Click(pt);
    };
    g_optionResult = 0;
    clickButton(0);
    // The click comes first, marked as on the button, and then the option call whose result
    // decides. With 0 the item stays.
    ASSERT_GE(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].kind, 'c');
    EXPECT_EQ(g_calls[0].onButton, 1);
    EXPECT_EQ(g_calls[1].kind, 'o');
    EXPECT_EQ(g_calls[1].id, 1u);
    EXPECT_EQ(menu.GetMenuItemCount(), 2);

    g_calls.clear();
    g_optionResult = 1;
    clickButton(0);
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
    EXPECT_EQ(menu.Item(0).dwID, 2u);
    // The menu shrinks by the removed item's height of 30, and the window's client area follows.
    EXPECT_EQ(menu.m_nMenuHeight, before - 30);
    EXPECT_EQ(menu.Item(0).rcItem.top, 0);  // laid out again
    RECT r {};
    GetClientRect(menu.Hwnd(), &r);
    EXPECT_EQ(r.bottom, before - 30);
}

TEST_F(MenuTest, MessagesArrivingAfterTheCloseDoNothing)
{
    ProbeMenu menu;
    OpenFilled(menu, owner);
    CMenuWnd2::CloseMenu();
    // Drops whatever the close itself reported, so a record found later can come only from the
    // three late messages.
    g_calls.clear();
    // The hidden root window outlives the close and can still receive messages, so its handlers
    // must cope with a closed menu.
    PostMessageW(menu.Hwnd(), MenuNotifyMsg, 1, 2);
    PostMessageW(menu.Hwnd(), MenuOptionMsg, reinterpret_cast<WPARAM>(&menu), 0);
    PostMessageW(menu.Hwnd(), MenuCloseMsg, 0, 0);
    hl::PumpUntilIdle();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MenuTest, ManyItemsSplitIntoColumnsUnderTheLimit)
{
    hl::SetMonitors({ { RECT { 0, 0, 1024, 768 }, RECT { 0, 0, 1024, 768 } } });
    ProbeMenu menu;
    for (DWORD i = 0; i < 40; ++i) menu.AddMenu(0, L"row", i + 1, 0, Menuw_Command, 0, 30, 100);
    menu.PopupMenu(POINT { 10, 384 }, &owner);
    // Read without pumping: the layout is complete when PopupMenu returns.
    const RECT r = menu.ScreenRect();
    // Twelve rows of 30 make 360, plus 2 above and 2 below. Forty items thus fill three columns of
    // 12 and leave 4 for the last.
    EXPECT_EQ(r.bottom - r.top, 364);
    EXPECT_EQ(r.right - r.left, 4 * 100 + 4);
    int perColumn[4] {};
    for (size_t i = 0; i < 40; ++i) {
        const RECT& item = menu.Item(i).rcItem;
        // Columns start at 2, 102, 202 and 302, so taking off the border of 2 and dividing by 100
        // gives the column number.
        const int column = (item.left - 2) / 100;
        ASSERT_GE(column, 0);
        ASSERT_LT(column, 4);
        ++perColumn[column];
        EXPECT_LT(item.bottom, 364);
    }
    EXPECT_EQ(perColumn[0], 12);
    EXPECT_EQ(perColumn[1], 12);
    EXPECT_EQ(perColumn[2], 12);
    EXPECT_EQ(perColumn[3], 4);
    EXPECT_EQ(menu.Item(12).rcItem.top, 2);
    CMenuWnd2::CloseMenu();

    // An item taller than the limit is left where it was.
    menu.AddMenu(0, L"small", 1, 0, Menuw_Command, 0, 30, 100);
    // 400 is more than a whole column holds, so this item fits in none.
    menu.AddMenu(0, L"huge", 2, 0, Menuw_Command, 0, 400, 100);
    menu.AddMenu(0, L"after", 3, 0, Menuw_Command, 0, 30, 100);
    menu.PopupMenu(POINT { 10, 384 }, &owner);
    EXPECT_EQ(menu.Item(0).rcItem.top, 2);
    EXPECT_EQ(menu.Item(1).rcItem.top, 30);  // the single-column place from the creation
    EXPECT_EQ(menu.Item(2).rcItem.top, 2);   // the next column
    EXPECT_EQ(menu.Item(2).rcItem.left, 102);
}

TEST_F(MenuTest, PopupPointsStayInTheWorkArea)
{
    // The work area ends at 740, above the monitor's 768, so a result based on the full monitor
    // would give a different y.
    hl::SetMonitors({ { RECT { 0, 0, 1024, 768 }, RECT { 0, 0, 1024, 740 } } });
    ProbeMenu menu;
    menu.AddMenu(0, L"a", 1, 0, Menuw_Command, 0, 100, 200);
    // The alternative point is used when there is no room to the right: the menu's right edge goes
    // there, so x is 500 - 200 = 300, and y is taken from it as well.
    const POINT alt { 500, 300 };
    struct Case {
        POINT pt;
        const POINT* alt;
        POINT want;
    } const cases[] = {
        { { 100, 100 }, nullptr, { 100, 100 } },
        { { 900, 100 }, nullptr, { 824, 100 } },
        { { 900, 100 }, &alt, { 300, 300 } },
        { { 100, 700 }, nullptr, { 100, 640 } },
    };
    menu.AddMenu(0, L"b", 2, 0, Menuw_Command, 0, 0, 0);
    // Fixes the height whatever the second item measured, so the low point gives 740 - 100 = 640.
    // The width stays 200, which gives 1024 - 200 = 824.
    menu.m_nMenuHeight = 100;
    for (const Case& c : cases) {
        const POINT got = menu.CalcPopupPoint(c.pt, c.alt);
        EXPECT_EQ(got.x, c.want.x) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(got.y, c.want.y) << c.pt.x << "," << c.pt.y;
    }
}

TEST_F(MenuTest, KeysReachNoWindowWhileTheMenuIsOpen)
{
    ProbeMenu menu;
    Fill(menu);
    CMenuWnd2::SetScreenshotsKey('P');
    menu.PopupMenu(POINT { 100, 100 }, &owner);
    hl::PumpUntilIdle();
    // Created after the menu has opened, so messages from the opening are not recorded.
    hl::MessageRecorder recorder;
    hl::PressKey('A');
    hl::PressKey(VK_RETURN);
    hl::PumpUntilIdle();
    EXPECT_EQ(KeyDowns(recorder), 0);

    recorder.Clear();
    hl::PressKey(VK_SNAPSHOT);
    hl::PressKey('P');
    hl::PumpUntilIdle();
    // One key-down for each: Print Screen passes and so does the key set by SetScreenshotsKey, and
    // neither closes the menu.
    EXPECT_EQ(KeyDowns(recorder), 2);
    EXPECT_EQ(CMenuWnd2::GetCurMenu(), &menu);
    // The setting is shared by all menus, and -1 matches no key code, so later tests do not
    // inherit 'P'.
    CMenuWnd2::SetScreenshotsKey(static_cast<DWORD>(-1));

    // Closed, the keyboard is back.
    CMenuWnd2::CloseMenu();
    // A key press needs a focused window to go to.
    owner.SetFocus();
    recorder.Clear();
    hl::PressKey('A');
    hl::PumpUntilIdle();
    EXPECT_EQ(KeyDowns(recorder), 1);
}

TEST_F(MenuTest, DestroyingTheOpenRootTakesItsHooksAway)
{
    {
        // The inner scope runs the destructor while the menu is still open. It must remove the
        // hooks and clear the current menu without calling back.
        ProbeMenu menu;
        OpenFilled(menu, owner);
        ASSERT_TRUE(ProbeMenu::AllHooks());
        g_calls.clear();
    }
    EXPECT_FALSE(ProbeMenu::AnyHook());
    EXPECT_EQ(CMenuWnd2::GetCurMenu(), nullptr);
    EXPECT_TRUE(g_calls.empty());
    Click(POINT { 800, 800 });  // no hook left to run on the freed menu

    ProbeMenu menu;
    OpenFilled(menu, owner);
    // Kept before the window goes, because the map is looked up by this handle afterwards.
    const HWND hwnd = menu.Hwnd();
    // This time the window is destroyed and the object lives on; the clean-up must be the same as
    // in the destructor case.
    DestroyWindow(hwnd);
    EXPECT_FALSE(ProbeMenu::AnyHook());
    EXPECT_EQ(CMenuWnd2::GetCurMenu(), nullptr);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(ProbeMenu::m_mapMPDs.count(hwnd), 0u);
    // Would run any keyboard hook left behind.
    hl::PressKey('A');
    hl::PumpUntilIdle();
}

TEST_F(MenuTest, HostedWindowsAreShownInsideAndGivenBack)
{
    // Declared before the menu, so the hosted windows' objects outlive it.
    CWnd hosted;
    ASSERT_TRUE(hosted.CreateEx(0, AfxDefaultWndClass(), L"hosted", WS_CHILD, 0, 0, 10, 10, owner.GetSafeHwnd(), HMENU()));
    CWnd gone;
    ASSERT_TRUE(gone.CreateEx(0, AfxDefaultWndClass(), L"gone", WS_CHILD, 0, 0, 10, 10, owner.GetSafeHwnd(), HMENU()));
    ProbeMenu menu;
    menu.AddMenu(0, L"a", 1, 0, Menuw_Command, 0, 20, 100);
    menu.AddWndMenu(0, 2, 0, &hosted, 40, 180);
    menu.AddWndMenu(0, 3, 0, &gone, 30, 50);
    // The widest item sets the menu's width: 180 out of 100, 180 and 50.
    EXPECT_EQ(menu.m_nMenuWidth, 180);
    menu.PopupMenu(POINT { 100, 100 }, &owner);
    hl::PumpUntilIdle();
    EXPECT_EQ(GetParent(hosted.GetSafeHwnd()), menu.Hwnd());
    EXPECT_TRUE(IsWindowVisible(hosted.GetSafeHwnd()));
    RECT r {};
    GetWindowRect(hosted.GetSafeHwnd(), &r);
    // The hosted window gets one pixel less than its item's height of 40.
    EXPECT_EQ(r.bottom - r.top, 39);

    gone.DestroyWindow();  // a hosted window may go while the menu is open
    // Closing has to hand back the remaining window and cope with the one already destroyed.
    CMenuWnd2::CloseMenu();
    // The hosted window is moved out of the menu and hidden but not destroyed; that remains the
    // caller's task.
    EXPECT_NE(GetParent(hosted.GetSafeHwnd()), menu.Hwnd());
    EXPECT_FALSE(IsWindowVisible(hosted.GetSafeHwnd()));
    hosted.DestroyWindow();
}
