/*
 * Puts a bar with three titles on a frame window and checks which titles it opens, closes or
 * passes over. The hook tests set m_nPopupItem by hand to pretend that a title is open, hand over
 * a message and read what the bar posted to itself through Drain. Since those requests are taken
 * off the queue unhandled, no menu opens, and the tests put m_nPopupItem back to -1 before
 * teardown. Other tests call PopupMenu and let InLoopSteps act inside the running menu loop. Bars
 * share a static array and one message hook, so a bar created within a test is also destroyed
 * there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/MenuBar.h"
#include "menu_fixture.h"
#include "menu_loop_steps.h"
#include "platform/afx/afxmsg.h"
#include "platform/afx/afxres.h"
#include "platform/afx/afxwin.h"
#include "platform/commctrl.h"
#include "platform/headless.h"
#include "platform/winmenu.h"

namespace hl = platform::headless;
using menutest::InLoopSteps;

namespace {

// Makes inherited members reachable from the tests and adds no behaviour, so the tests run the
// bar's own code.
class ProbeBar : public CMenuBar {
public:
    using CMenuBar::m_nPopupItem;
    using CMenuBar::OnHookedMessage;
    using CMenuBar::SubMenu_UPDATE_COMMAND_UI;
};

// The bar's parent: renames and greys command 201 when asked for its state.
class ParentWnd : public CWnd {
public:
    // Changes text, enabled state and check mark at once, so that one look at the opened menu
    // shows whether each of them arrived.
    void OnUpdateLimit(CCmdUI* ui)
    {
        ui->SetText(L"限价单(&L)");
        ui->Enable(FALSE);
        ui->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

// 201 is the one command with an entry; the other commands show what happens without a handler.
BEGIN_MESSAGE_MAP(ParentWnd, CWnd)
ON_UPDATE_COMMAND_UI(201, OnUpdateLimit)
END_MESSAGE_MAP()

HMENU ThreeTitles()
{
    platform::MenuTemplate file;
    // The separator takes a position too: 201 is at 0 and 202 at 2, which the lookups by position
    // depend on.
    file.Item(201, L"限价(&L)").Separator().Item(202, L"市价(&M)");
    platform::MenuTemplate edit;
    edit.Item(301, L"复制(&C)");
    platform::MenuTemplate view;
    view.Item(401, L"行情(&Q)");
    platform::MenuTemplate bar;
    bar.Popup(L"&File", file).Popup(L"&Edit", edit).Popup(L"&View", view);
    return LoadMenuIndirectW(&bar);
}

struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Takes the messages posted to `hwnd` without handling them (others posted meanwhile are
// dropped); stops at the first message that was not posted.
std::vector<Posted> Drain(HWND hwnd)
{
    std::vector<Posted> out;
    MSG msg;
    // The null window accepts messages for every window of the thread. The guard ends the loop
    // after 64 messages if the queue keeps filling.
    for (int guard = 0; guard < 64 && PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE); ++guard) {
        // Paint and timer messages are produced when nothing posted is waiting, so meeting one
        // means the posted messages are used up.
        if (msg.message == WM_PAINT || msg.message == WM_TIMER) break;
        if (msg.hwnd == hwnd) out.push_back({ msg.message, msg.wParam, msg.lParam });
    }
    return out;
}

// Judges by the first popup request and does not look at later ones. The reasons seen in these
// tests are 1 for the left arrow, 2 for the right arrow, 3 for a letter and 4 for the mouse.
bool Opens(const std::vector<Posted>& posted, WPARAM reason, LPARAM title)
{
    for (const Posted& p : posted)
        if (p.message == MenuBarPopupMsg) return p.wParam == reason && p.lParam == title;
    return false;
}

// Stricter than a false from Opens, which can also mean that a different title or reason was
// requested.
bool OpensNothing(const std::vector<Posted>& posted)
{
    for (const Posted& p : posted)
        if (p.message == MenuBarPopupMsg) return false;
    return true;
}

bool Cancels(const std::vector<Posted>& posted)
{
    for (const Posted& p : posted)
        if (p.message == WM_CANCELMODE) return true;
    return false;
}

MSG Key(int vk)
{
    MSG msg {};
    msg.message = WM_KEYDOWN;
    msg.wParam = static_cast<WPARAM>(vk);
    return msg;
}

class MenuBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on both
        // windows.
        ASSERT_TRUE(parent.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500,
                                    300, HWND(), HMENU()));
        RECT r { 0, 0, 400, 24 };
        ASSERT_TRUE(bar.Create(r, &parent, ThreeTitles(), 77));
        // Works off the messages left from creation, so that a later Drain sees what the test
        // itself caused.
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The bar goes before its parent, taking its menu with it. One test has already destroyed
        // the bar by now, so this must also do for a bar without a window.
        bar.DestroyWindow();
        parent.DestroyWindow();
        hl::PumpUntilIdle();
    }

    POINT TitleCentre(int i)
    {
        RECT r {};
        bar.GetItemRect(i, &r);
        POINT pt { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        // Item rectangles are in the bar's own coordinates, whereas mouse messages and the
        // simulated mouse use screen positions.
        bar.ClientToScreen(&pt);
        return pt;
    }

    ParentWnd parent;
    ProbeBar bar;
};

}  // namespace

TEST_F(MenuBarTest, TitlesBecomeButtonsAndTheBarJoinsTheHookedBars)
{
    EXPECT_EQ(bar.GetButtonCount(), 3);
    wchar_t text[64] {};
    bar.GetButtonText(1, text);
    EXPECT_EQ(std::wstring(text), L"&Edit");
    EXPECT_GT(bar.GetMenuLenght(), 0);
    ASSERT_FALSE(CMenuBar::g_MenubBarArray.empty());
    // New bars are appended, so the latest is at the back; the order in this array also decides
    // which bar answers the keyboard.
    EXPECT_EQ(CMenuBar::g_MenubBarArray.back(), &bar);
    EXPECT_TRUE(CMenuBar::g_hMsgHook);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(bar.GetSafeHwnd(), GWL_STYLE));
    EXPECT_EQ(style & (TBSTYLE_LIST | TBSTYLE_FLAT | CCS_NODIVIDER), TBSTYLE_LIST | TBSTYLE_FLAT | CCS_NODIVIDER);

    // The old menu goes back to the caller, alive.
    const HMENU old = bar.SetMenu(HMENU());
    EXPECT_TRUE(IsMenu(old));
    EXPECT_EQ(bar.GetButtonCount(), 0);
    EXPECT_EQ(bar.GetMenuLenght(), 0);
    // Null comes back because the bar held no menu in between; the buttons are then built anew
    // from the returned one.
    EXPECT_EQ(bar.SetMenu(old), HMENU());
    EXPECT_EQ(bar.GetButtonCount(), 3);

    // The last bar gone takes the hook with it.
    bar.DestroyWindow();
    EXPECT_TRUE(CMenuBar::g_MenubBarArray.empty());
    EXPECT_FALSE(CMenuBar::g_hMsgHook);
    EXPECT_FALSE(IsMenu(old));  // the bar's own menu went with its window
}

TEST_F(MenuBarTest, ArrowsWrapAroundAndEscapeCloses)
{
    MSG left = Key(VK_LEFT);
    MSG right = Key(VK_RIGHT);
    MSG escape = Key(VK_ESCAPE);
    EXPECT_FALSE(bar.OnHookedMessage(&left));  // nothing open: nothing to switch

    bar.m_nPopupItem = 0;
    // True means that the bar has taken the key. Left from title 0 wraps to the last title, 2: the
    // open menu is cancelled and the next one requested.
    EXPECT_TRUE(bar.OnHookedMessage(&left));
    auto posted = Drain(bar.GetSafeHwnd());
    EXPECT_TRUE(Cancels(posted));
    EXPECT_TRUE(Opens(posted, 1, 2));

    bar.m_nPopupItem = 2;
    EXPECT_TRUE(bar.OnHookedMessage(&right));
    // Right from the last title wraps to 0.
    EXPECT_TRUE(Opens(Drain(bar.GetSafeHwnd()), 2, 0));

    bar.m_nPopupItem = 1;
    EXPECT_TRUE(bar.OnHookedMessage(&escape));
    posted = Drain(bar.GetSafeHwnd());
    EXPECT_TRUE(Cancels(posted));
    // Escape posts the cancel without a request to open, so the menu closes and nothing follows
    // it.
    EXPECT_TRUE(OpensNothing(posted));

    MSG other = Key('A');
    // A title counts as open here, yet a key that is neither arrow nor escape is left to the menu.
    EXPECT_FALSE(bar.OnHookedMessage(&other));
    bar.m_nPopupItem = -1;
}

TEST_F(MenuBarTest, MouseMovesSwitchUnlessTheyRepeatTheRememberedPlace)
{
    hl::MouseMove(5, 5);
    hl::PumpUntilIdle();
    bar.m_nPopupItem = 1;
    MSG left = Key(VK_LEFT);
    ASSERT_TRUE(bar.OnHookedMessage(&left));  // remembers (5, 5)
    // Throws away the requests posted for the arrow key; otherwise the check on the mouse below
    // would find them first.
    Drain(bar.GetSafeHwnd());

    MSG move {};
    move.message = WM_MOUSEMOVE;
    move.pt = POINT { 5, 5 };
    EXPECT_FALSE(bar.OnHookedMessage(&move));
    move.pt = TitleCentre(1);  // the open title
    EXPECT_FALSE(bar.OnHookedMessage(&move));
    move.pt = TitleCentre(2);
    // m_nPopupItem is still 1, as the earlier request was never handled, so title 2 is a real
    // change.
    EXPECT_TRUE(bar.OnHookedMessage(&move));
    EXPECT_TRUE(Opens(Drain(bar.GetSafeHwnd()), 4, 2));
    move.pt = POINT { 590, 110 };  // right of the titles
    EXPECT_FALSE(bar.OnHookedMessage(&move));
    bar.m_nPopupItem = -1;
}

TEST_F(MenuBarTest, MnemonicLettersOpenTheirTitleOnce)
{
    // The letter after the ampersand in "&Edit" counts, whatever its case. With nothing open there
    // is nothing to cancel.
    EXPECT_EQ(bar.OnMenuChar2('e'), 1);
    auto posted = Drain(bar.GetSafeHwnd());
    EXPECT_TRUE(Opens(posted, 3, 1));
    EXPECT_FALSE(Cancels(posted));

    bar.m_nPopupItem = 1;
    EXPECT_EQ(bar.OnMenuChar2('E'), 1);
    posted = Drain(bar.GetSafeHwnd());
    // For the title that is already open the letter works as a toggle: it closes the menu.
    EXPECT_TRUE(Cancels(posted));
    EXPECT_TRUE(OpensNothing(posted));  // the open title is not opened again

    EXPECT_EQ(bar.OnMenuChar2('x'), 0);
    EXPECT_TRUE(Drain(bar.GetSafeHwnd()).empty());
    bar.m_nPopupItem = -1;
}

TEST_F(MenuBarTest, OnlyTheFirstBarWithAMenuAnswersTheKeyboard)
{
    ProbeBar empty;
    ProbeBar third;
    RECT r { 0, 30, 400, 54 };
    // The fixture's bar came first; one without a menu is passed over.
    const HMENU mine = bar.SetMenu(HMENU());
    // Created while the first bar has no menu. The order of the array stays fixture bar, empty
    // bar, third bar, whatever menus they hold.
    ASSERT_TRUE(empty.Create(r, &parent, HMENU(), 78));
    ASSERT_TRUE(third.Create(r, &parent, ThreeTitles(), 79));
    bar.SetMenu(mine);
    bar.m_nPopupItem = 0;
    // Both bars pretend to have a title open, so either could answer and the order alone decides.
    third.m_nPopupItem = 0;
    MSG right = Key(VK_RIGHT);
    // Runs the thread's message filter hook as a menu loop would, and returns true if the hook
    // took the message.
    EXPECT_TRUE(CallMsgFilterW(&right, MSGF_MENU));
    EXPECT_TRUE(Opens(Drain(bar.GetSafeHwnd()), 2, 1));
    EXPECT_TRUE(Drain(third.GetSafeHwnd()).empty());

    // Without its menu the first bar is skipped and the next one with a menu answers.
    const HMENU held = bar.SetMenu(HMENU());
    EXPECT_TRUE(CallMsgFilterW(&right, MSGF_MENU));
    EXPECT_TRUE(Opens(Drain(third.GetSafeHwnd()), 2, 1));
    // The menu has to go back, because the bar destroys the menu it holds together with its
    // window.
    bar.SetMenu(held);
    bar.m_nPopupItem = -1;
    third.m_nPopupItem = -1;
    third.DestroyWindow();
    empty.DestroyWindow();
}

TEST_F(MenuBarTest, UpdateHandlersPrepareTheSubMenuBeforeItShows)
{
    // Belongs to the bar's menu, so the test just looks at it and does not destroy it.
    const HMENU file = GetSubMenu(bar.GetMenu(), 0);
    ASSERT_TRUE(file);
    std::vector<int> opened;
    std::wstring textSeen;
    UINT stateSeen = 0;
    // The steps hold references to the locals above, which must live until the menu loop has
    // ended.
    InLoopSteps({
        [&] {
            opened.push_back(bar.m_nPopupItem);
            wchar_t text[64] {};
            GetMenuStringW(file, 0, text, 64, MF_BYPOSITION);
            textSeen = text;
            // Read while the menu is open, to show that the parent's handler ran before the user
            // could see the item.
            stateSeen = GetMenuState(file, 0, MF_BYPOSITION);
            hl::PressKey(VK_LEFT);
        },
        [&] {
            opened.push_back(bar.m_nPopupItem);
            hl::PressKey(VK_RIGHT);
        },
        [&] {
            opened.push_back(bar.m_nPopupItem);
            hl::PressKey(VK_ESCAPE);
        },
    });
    bar.PopupMenu(0);
    hl::PumpUntilIdle();
    EXPECT_EQ(textSeen, L"限价单(&L)");
    EXPECT_EQ(stateSeen & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(stateSeen & MF_CHECKED, MF_CHECKED);
    // Without a handler an item is enabled and unchecked.
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), 0u);
    // Left from 0 wraps to 2, right from 2 wraps back to 0, and escape ends the series there.
    EXPECT_EQ(opened, (std::vector<int> { 0, 2, 0 }));
    EXPECT_EQ(bar.m_nPopupItem, -1);
    EXPECT_FALSE(bar.IsButtonPressed(0));
}

TEST_F(MenuBarTest, ClickingTheOpenTitleClosesIt)
{
    std::vector<int> opened;
    InLoopSteps({
        [&] {
            opened.push_back(bar.m_nPopupItem);
            // The click lands on the title whose menu is showing. A bar that treated it as a fresh
            // click would open the menu a second time.
            const POINT pt = TitleCentre(0);
            hl::MouseMove(pt.x, pt.y);
            hl::MouseDown(pt.x, pt.y);
            hl::MouseUp(pt.x, pt.y);
        },
    });
    bar.PopupMenu(0);
    hl::PumpUntilIdle();
    EXPECT_EQ(opened, (std::vector<int> { 0 }));
    EXPECT_EQ(bar.m_nPopupItem, -1);
}

TEST_F(MenuBarTest, ABadIndexOrAMissingMenuResourceOpensNothing)
{
    // The titles are numbered 0 to 2, so 7 lies beyond them and -1 before them.
    bar.PopupMenu(7);
    bar.PopupMenu(-1);
    hl::PumpUntilIdle();
    EXPECT_EQ(bar.m_nPopupItem, -1);

    CMenuBar missing;
    RECT r { 0, 0, 100, 20 };
    // Nothing is registered under 4321, so Create fails before there is a window.
    EXPECT_FALSE(missing.Create(r, 4321, &parent, 80));
    EXPECT_EQ(missing.GetSafeHwnd(), HWND());

    platform::MenuTemplate popup;
    popup.Item(501, L"one");
    platform::MenuTemplate resource;
    resource.Popup(std::wstring(300, L'长'), popup);  // a title over 256 characters is cut
    // Has to be registered before Create looks the number up.
    AfxGetStaticResources().Add(AfxResourceKind::Menu, MAKEINTRESOURCEW(4322), resource);
    CMenuBar loaded;
    ASSERT_TRUE(loaded.Create(r, 4322, &parent, 81));
    EXPECT_EQ(loaded.GetButtonCount(), 1);
    // Larger than the 300 characters of the title, so the cut to 256 is the bar's and not caused
    // by this buffer.
    wchar_t text[400] {};
    loaded.GetButtonText(0, text);
    EXPECT_EQ(std::wstring(text).size(), 256u);
    loaded.DestroyWindow();
}

TEST_F(MenuBarTest, AHotTitleMatchesTheKeptImage)
{
    bar.SetHotItem(1);
    // Asks for a repaint, so that the image compared below is drawn with title 1 hot.
    bar.Invalidate();
    hl::PumpUntilIdle();
    menutest::ExpectLikeKept(bar.GetSafeHwnd(), "menu_bar_hot.png");
}

TEST_F(MenuBarTest, NestedPopUpsAreUpdatedWithTheBarAsTarget)
{
    platform::MenuTemplate inner;
    inner.Item(602, L"inner");
    platform::MenuTemplate outer;
    outer.Item(601, L"plain").Separator().Popup(L"cascade", inner);
    platform::MenuTemplate top;
    top.Popup(L"top", outer);
    const HMENU menu = LoadMenuIndirectW(&top);
    const HMENU popup = GetSubMenu(menu, 0);
    // Sent by hand, as a menu loop does just before a pop-up shows; the handle travels in wParam.
    bar.SendMessage(WM_INITMENUPOPUP, static_cast<WPARAM>(popup.value), 0);
    // No handler: a plain item stays enabled, a cascade is disabled.
    EXPECT_EQ(GetMenuState(popup, 0, MF_BYPOSITION) & MF_GRAYED, 0u);
    // Position 2 is the cascade, after the plain item and the separator.
    EXPECT_EQ(GetMenuState(popup, 2, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    // This menu was never given to the bar, so the test frees it; the nested pop-ups go with it.
    DestroyMenu(menu);
}

TEST_F(MenuBarTest, MenuItemsAreMeasuredByTheirText)
{
    MEASUREITEMSTRUCT item {};
    item.CtlType = ODT_MENU;
    // 301 is in the bar's menu, so there is a text to measure.
    item.itemID = 301;
    bar.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_GT(item.itemWidth, 0u);
    EXPECT_GT(item.itemHeight, 0u);
    MEASUREITEMSTRUCT control {};
    control.CtlType = ODT_MENU;
    control.itemID = 301;
    // The record is the same as before; a wParam other than 0 names a control, so the width must
    // keep its initial 0.
    bar.SendMessage(WM_MEASUREITEM, 5, reinterpret_cast<LPARAM>(&control));  // a control's, not a menu's
    EXPECT_EQ(control.itemWidth, 0u);
}
