// Menu items and pop-up menu tracking.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/winmenu.h"
#include "menu_loop_steps.h"

namespace hl = platform::headless;

namespace {

// Checks the Win32 menu calls against a headless desktop with a virtual clock. A tracking call
// does not return until its menu closes, so a test first arms a timer with InLoop or InLoopSteps,
// then calls TrackPopupMenuEx, and the timer's callback plays keys and clicks from inside the
// loop. What the owner window receives lands in static logs, filled by the window procedures and
// compared after the loop ends. Those logs outlive a test, so the fixtures empty them in SetUp.
// CascadeTest builds on MenuTest, swapping in an owner that also answers drawing and letter
// messages, and a menu with a sub-menu.
std::vector<std::pair<UINT, WPARAM>>& OwnerLog()
{
    static std::vector<std::pair<UINT, WPARAM>> log;
    return log;
}

// Logs a message, then still hands it to DefWindowProcW, so recording changes nothing in how the
// window behaves. Only these four messages are kept, which lets a test compare the whole log with
// an exact list.
LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND || msg == WM_INITMENUPOPUP || msg == WM_ENTERMENULOOP || msg == WM_EXITMENULOOP)
        OwnerLog().push_back({ msg, wp });
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class MenuTest : public ::testing::Test {
protected:
    // Leaves each test a visible, active owner and a four-item menu: 101, the grayed 102, a
    // separator and 103, at positions 0 to 3. The class is registered once per process, since
    // registering the same name again would fail.
    void SetUp() override
    {
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = OwnerProc;
            wc.lpszClassName = L"MenuOwner";
            RegisterClassExW(&wc);
            registered = true;
        }
        OwnerLog().clear();
        m_owner = CreateWindowExW(0, L"MenuOwner", L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, HWND(), HMENU(),
                                  HINSTANCE(), nullptr);
        SetActiveWindow(m_owner);
        // Delivers what creating and activating the window queued, so that it does not mix with
        // the messages a test provokes.
        hl::PumpUntilIdle();
        m_menu = CreatePopupMenu();
        AppendMenuW(m_menu, MF_STRING, 101, L"买入");
        AppendMenuW(m_menu, MF_STRING | MF_GRAYED, 102, L"卖出");
        AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(m_menu, MF_STRING, 103, L"撤单");
    }

    void TearDown() override
    {
        // A menu that is not attached to a window is not destroyed along with one, so the fixture
        // frees it itself.
        DestroyMenu(m_menu);
        DestroyWindow(m_owner);
        hl::PumpUntilIdle();
    }

    // Runs `act` from inside the next tracking loop through a due timer.
    static void InLoop(void (*act)())
    {
        // A TIMERPROC is a plain function pointer and its lambda can capture nothing, so the
        // action travels through this static. It holds one action: a second InLoop before the
        // first has run would replace it.
        static void (*pending)() = nullptr;
        pending = act;
        SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
            // Stops the timer before acting. SetTimer repeats, and the action may pump messages or
            // leave the loop, so a live timer could run it again.
            KillTimer(HWND(), id);
            pending();
        });
        // Moves the clock past the 10 ms interval, so the timer is already due when the tracking
        // loop starts looking for messages.
        hl::AdvanceClock(20);
    }

    HWND m_owner;
    HMENU m_menu;
};

}  // namespace

TEST_F(MenuTest, ItemsAnswerQueriesAndChanges)
{
    EXPECT_EQ(GetMenuItemCount(m_menu), 4);
    EXPECT_EQ(GetMenuItemID(m_menu, 3), 103u);
    // CheckMenuItem and EnableMenuItem return the item's previous state, not the new one: 101 was
    // unchecked and 102 was grayed. An id that is not in the menu gives -1.
    EXPECT_EQ(CheckMenuItem(m_menu, 101, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(m_menu, 101, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(m_menu, 102, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(m_menu, 999, MF_ENABLED), -1);

    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 201, L"限价");
    ASSERT_TRUE(AppendMenuW(m_menu, MF_POPUP, static_cast<UINT_PTR>(sub.value), L"类型"));
    EXPECT_EQ(GetSubMenu(m_menu, 4), sub);
    // An item that opens a sub-menu has no command id to report, so the query gives -1 as an
    // unsigned value.
    EXPECT_EQ(GetMenuItemID(m_menu, 4), static_cast<UINT>(-1));
    // By-command searches reach into sub-menus.
    ASSERT_TRUE(ModifyMenuW(m_menu, 201, MF_BYCOMMAND | MF_STRING, 202, L"市价"));
    wchar_t text[8] {};
    EXPECT_EQ(GetMenuStringW(sub, 0, text, 8, MF_BYPOSITION), 2);
    EXPECT_STREQ(text, L"市价");

    MENUITEMINFOW info;
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_DATA;
    info.wID = 104;
    info.dwTypeData = const_cast<wchar_t*>(L"改单");
    info.dwItemData = 77;
    // TRUE makes the 0 a position, so 104 goes in front of everything and the others move down by
    // one. The sub-menu item is now at position 5, which the removals below rely on.
    ASSERT_TRUE(InsertMenuItemW(m_menu, 0, TRUE, &info));
    MENUITEMINFOW got;
    got.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA;
    EXPECT_TRUE(GetMenuItemInfoW(m_menu, 104, FALSE, &got));
    EXPECT_EQ(got.cch, 2u);  // no buffer: the length
    wchar_t buffer[2] {};
    got.dwTypeData = buffer;
    // On input cch is the buffer's size with its terminator. The text has 2 characters, so a
    // buffer of 2 keeps one of them and the closing null.
    got.cch = 2;
    EXPECT_TRUE(GetMenuItemInfoW(m_menu, 0, TRUE, &got));
    EXPECT_EQ(got.wID, 104u);
    EXPECT_EQ(got.dwItemData, 77u);
    EXPECT_STREQ(buffer, L"改");  // cut to the buffer
    // The mask decides which fields are read: with MIIM_STATE alone, the id, text and data still
    // held in `info` are left out of the change.
    info.fMask = MIIM_STATE;
    info.fState = MFS_CHECKED;
    EXPECT_TRUE(SetMenuItemInfoW(m_menu, 104, FALSE, &info));
    EXPECT_EQ(GetMenuState(m_menu, 0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);

    // RemoveMenu only detaches the sub-menu, so its handle can be appended again. DeleteMenu,
    // below, destroys the sub-menu together with the item.
    EXPECT_TRUE(RemoveMenu(m_menu, 5, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub));  // removed, not destroyed
    ASSERT_TRUE(AppendMenuW(m_menu, MF_POPUP, static_cast<UINT_PTR>(sub.value), L"类型"));
    EXPECT_TRUE(DeleteMenu(m_menu, 5, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(DeleteMenu(m_menu, 999, MF_BYCOMMAND));
}

// Uses the handle of a destroyed menu in each kind of call. The failure value depends on the
// return type: FALSE, or -1 for counts and states.
TEST_F(MenuTest, BadHandlesFail)
{
    HMENU gone = CreatePopupMenu();
    DestroyMenu(gone);
    EXPECT_FALSE(DestroyMenu(gone));
    EXPECT_FALSE(AppendMenuW(gone, MF_STRING, 1, L"x"));
    EXPECT_EQ(GetMenuItemCount(gone), -1);
    EXPECT_EQ(CheckMenuItem(gone, 1, MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_FALSE(AppendMenuW(m_menu, MF_POPUP, static_cast<UINT_PTR>(gone.value), L"x"));
    // No input is armed for these two calls, so they have to fail before a loop starts; a running
    // loop would wait for input. The first has a dead menu, the second a live menu but no owner.
    EXPECT_FALSE(TrackPopupMenuEx(gone, TPM_RETURNCMD, 0, 0, m_owner, nullptr));
    EXPECT_FALSE(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 0, 0, HWND(), nullptr));
}

// With TPM_RETURNCMD the call returns the chosen id itself, and 0 when nothing was chosen. A
// grayed item cannot be chosen and the click leaves the menu open, so that case needs Escape to
// get out. In the "keys" case the highlight goes 101, 102, 103: it stops on the grayed item but
// skips the separator.
TEST_F(MenuTest, ReturnCmdGivesTheChosenIdOrZero)
{
    struct Case {
        const char* name;
        void (*act)();
        BOOL result;
    };
    // The menu opens at (200, 200): items are 20 px high from y = 202, the separator 8 px.
    const Case cases[] = {
        { "click", [] { hl::Click(230, 212); }, 101 },
        { "click on a grayed item", [] {
             hl::Click(230, 232);
             hl::PressKey(VK_ESCAPE);
         }, 0 },
        { "keys", [] {
             hl::PressKey(VK_DOWN);
             hl::PressKey(VK_DOWN);
             hl::PressKey(VK_DOWN);
             hl::PressKey(VK_RETURN);
         }, 103 },
        { "esc", [] { hl::PressKey(VK_ESCAPE); }, 0 },
        { "click outside", [] { hl::Click(600, 600); }, 0 },
    };
    for (const Case& c : cases) {
        InLoop(c.act);
        EXPECT_EQ(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 200, 200, m_owner, nullptr), c.result) << c.name;
        // The pop-up window has to be gone by the time the call returns, or the next case would
        // find the old one.
        EXPECT_FALSE(hl::FindWindowByText(nullptr, WC_MENU_POPUP)) << c.name;
    }
}

TEST_F(MenuTest, ChoiceIsPostedAsCommandUnlessNoNotify)
{
    InLoop([] { hl::Click(230, 212); });
    EXPECT_TRUE(TrackPopupMenuEx(m_menu, 0, 200, 200, m_owner, nullptr));
    // The command is posted, not sent, so it reaches the owner only once the queue is pumped. That
    // is why it comes last in the list, after WM_EXITMENULOOP.
    hl::PumpUntilIdle();
    std::vector<std::pair<UINT, WPARAM>> expected { { WM_ENTERMENULOOP, TRUE },
                                                    { WM_INITMENUPOPUP, static_cast<WPARAM>(m_menu.value) },
                                                    { WM_EXITMENULOOP, TRUE },
                                                    { WM_COMMAND, 101 } };
    EXPECT_EQ(OwnerLog(), expected);
    OwnerLog().clear();
    InLoop([] { hl::Click(230, 212); });
    EXPECT_TRUE(TrackPopupMenuEx(m_menu, TPM_NONOTIFY, 200, 200, m_owner, nullptr));
    hl::PumpUntilIdle();
    // One entry fewer than the four above. Only the count is compared here.
    EXPECT_EQ(OwnerLog().size(), 3u);
}

TEST_F(MenuTest, MessageFilterHooksSeeTheMenuLoop)
{
    static int menuFilterCalls = 0;
    // The initialiser of a static runs once per process, so the count is set back by hand in case
    // the test is repeated.
    menuFilterCalls = 0;
    HHOOK hook = SetWindowsHookExW(
        WH_MSGFILTER,
        [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
            if (code == MSGF_MENU) {
                ++menuFilterCalls;
                auto* msg = reinterpret_cast<MSG*>(lp);
                // Eat the first Enter: the menu never sees it.
                if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && menuFilterCalls < 100) {
                    // The counter doubles as the "already eaten" flag. If Down brings it to 1 and
                    // Enter to 2, it jumps to 102 here, and the second Enter no longer passes the
                    // `< 100` test and goes through.
                    menuFilterCalls += 100;
                    // A non-zero result tells the loop that the hook has dealt with the message.
                    return 1;
                }
            }
            return CallNextHookEx(HHOOK(), code, wp, lp);
        },
        HINSTANCE(), 0);
    InLoop([] {
        hl::PressKey(VK_DOWN);
        hl::PressKey(VK_RETURN);
        hl::PressKey(VK_RETURN);
    });
    // Down highlights 101, the first Enter is lost to the hook and the second chooses. Without a
    // second Enter the menu would stay open.
    EXPECT_EQ(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 200, 200, m_owner, nullptr), 101);
    EXPECT_GT(menuFilterCalls, 100);
    UnhookWindowsHookEx(hook);
}

namespace {

// What the owner saw of owner-drawn items and unknown letters, and how it answers.
struct OwnerDrawLog {
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<WPARAM> menuChars;
    // What the owner returns for WM_MENUCHAR. A test sets it before tracking starts.
    LRESULT menuCharAnswer { 0 };
    std::vector<LPARAM> contextMenus;
};

OwnerDrawLog& Drawn()
{
    static OwnerDrawLog log;
    return log;
}

// Answers the messages that only an owner of drawn items or mnemonics gets, and passes the rest to
// OwnerProc, so the menu loop messages still reach OwnerLog.
LRESULT DrawingOwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto& log = Drawn();
    switch (msg) {
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        // The size is filled in before the copy is stored, so the log shows the 80 x 30 answer and
        // not the request.
        mis->itemWidth = 80;
        mis->itemHeight = 30;
        log.measured.push_back(*mis);
        return TRUE;
    }
    case WM_DRAWITEM: log.drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_MENUCHAR: log.menuChars.push_back(wp); return log.menuCharAnswer;
    case WM_CONTEXTMENU: log.contextMenus.push_back(lp); return 0;
    default: return OwnerProc(hwnd, msg, wp, lp);
    }
}

// The visible pop-up menu windows, outermost first: each level opens above the one it came
// from. Handle values say nothing of the order: once enough windows have gone, a new window
// reuses an old slot, and a later menu may have the smaller handle.
std::vector<RECT> MenuWindows()
{
    std::vector<RECT> found;
    // The walk starts at the topmost window, so the innermost menu is met first, and inserting at
    // the front turns the order round. With one sub-menu open, found[0] is the parent and found[1]
    // the sub-menu.
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        wchar_t name[16] {};
        GetClassNameW(h, name, 16);
        if (std::wstring(name) != WC_MENU_POPUP || !IsWindowVisible(h)) continue;
        RECT r;
        GetWindowRect(h, &r);
        found.insert(found.begin(), r);
    }
    return found;
}

using menutest::InLoopSteps;

class CascadeTest : public MenuTest {
protected:
    // Lets the base build its window and menu, then replaces both. The base's TearDown frees the
    // new pair, and destroying m_menu takes m_sub with it, so m_sub must not be destroyed
    // separately.
    void SetUp() override
    {
        MenuTest::SetUp();
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = DrawingOwnerProc;
            wc.lpszClassName = L"MenuDrawingOwner";
            RegisterClassExW(&wc);
            registered = true;
        }
        // A fresh log also puts menuCharAnswer back to 0, so an answer set by one test does not
        // reach the next.
        Drawn() = OwnerDrawLog {};
        DestroyWindow(m_owner);
        m_owner = CreateWindowExW(0, L"MenuDrawingOwner", L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, HWND(),
                                  HMENU(), HINSTANCE(), nullptr);
        SetActiveWindow(m_owner);
        hl::PumpUntilIdle();
        DestroyMenu(m_menu);
        m_sub = CreatePopupMenu();
        AppendMenuW(m_sub, MF_STRING, 201, L"限价(&L)");
        AppendMenuW(m_sub, MF_STRING, 202, L"市价(&M)");
        m_menu = CreatePopupMenu();
        // The letter after & is the mnemonic and the text after the tab is a shortcut label. The
        // last two items share C on purpose, for the test of repeated letters.
        AppendMenuW(m_menu, MF_STRING, 101, L"买入(&B)\tF1");
        AppendMenuW(m_menu, MF_POPUP, static_cast<UINT_PTR>(m_sub.value), L"类型(&T)");
        AppendMenuW(m_menu, MF_STRING, 103, L"撤单(&C)");
        AppendMenuW(m_menu, MF_STRING, 104, L"撤销全部(&C)");
    }

    HMENU m_sub;
};

}  // namespace

// Scripted choices end the loops at once, in order, and the items shown are recorded with
// their sub-menus.
TEST_F(MenuTest, ScriptedChoicesEndTheLoopsWithoutInput)
{
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 201, L"限价");
    AppendMenuW(sub, MF_STRING, 202, L"市价");
    AppendMenuW(m_menu, MF_POPUP, static_cast<UINT_PTR>(sub.value), L"类型");
    platform::ClearMenuChoices();
    // Each tracking call uses up one entry. An entry may name an item inside a sub-menu, as 202
    // does, and MenuDismissed stands for closing without a choice, so the second call returns 0.
    platform::ScriptMenuChoices({ 202, platform::MenuDismissed, 103 });
    EXPECT_EQ(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 200, 200, m_owner, nullptr), 202);
    EXPECT_EQ(TrackPopupMenu(m_menu, TPM_RETURNCMD, 200, 200, 0, m_owner, nullptr), 0);
    // The first two calls have already logged their loop messages. Clearing them means the last
    // entry checked below comes from the third call.
    OwnerLog().clear();
    EXPECT_TRUE(TrackPopupMenuEx(m_menu, 0, 200, 200, m_owner, nullptr));
    hl::PumpUntilIdle();
    ASSERT_FALSE(OwnerLog().empty());
    EXPECT_EQ(OwnerLog().back(), (std::pair<UINT, WPARAM> { WM_COMMAND, 103 }));
    const auto shown = platform::ShownMenus();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].chosen, 202u);
    EXPECT_EQ(shown[1].chosen, 0u);
    ASSERT_EQ(shown[0].items.size(), 5u);
    EXPECT_EQ(shown[0].items[0].text, L"买入");
    EXPECT_EQ(shown[0].items[0].id, 101u);
    EXPECT_TRUE(shown[0].items[1].state & MF_GRAYED);
    EXPECT_TRUE(shown[0].items[2].type & MFT_SEPARATOR);
    ASSERT_EQ(shown[0].items[4].children.size(), 2u);
    EXPECT_EQ(shown[0].items[4].children[1].text, L"市价");
    // With the script used up, a loop waits for input again.
    InLoop([] { hl::PressKey(VK_ESCAPE); });
    EXPECT_EQ(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 200, 200, m_owner, nullptr), 0);
    // Clears the record of shown menus as well as the script, which the next line checks. Both
    // outlive the test.
    platform::ClearMenuChoices();
    EXPECT_TRUE(platform::ShownMenus().empty());
}

// Right or Enter opens a sub-menu with its first item highlighted. So Right, Down, Enter gives
// 202, while Enter, Enter gives 201. Left and Escape close the inner level only and the highlight
// stays on the parent's item: after Left, one Down reaches 103.
TEST_F(CascadeTest, SubMenusOpenAndCloseFromTheKeyboard)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        BOOL result;
    };
    const Case cases[] = {
        { "right opens, enter chooses", { VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN }, 202 },
        { "enter opens on the first item", { VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN }, 201 },
        { "left closes the cascade only", { VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN }, 103 },
        { "escape closes one level at a time", { VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE }, 0 },
    };
    for (const Case& c : cases) {
        OwnerLog().clear();
        static std::vector<int> keys;
        // Assigned apart from the declaration, because a static's initialiser would run for the
        // first case only. It is static because InLoop accepts only a function without captures.
        keys = c.keys;
        InLoop([] {
            for (int k : keys) hl::PressKey(k);
        });
        EXPECT_EQ(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 200, 200, m_owner, nullptr), c.result) << c.name;
        EXPECT_TRUE(MenuWindows().empty()) << c.name;
        // The sub-menu was initialised with its position before it opened.
        std::pair<UINT, WPARAM> init { WM_INITMENUPOPUP, static_cast<WPARAM>(m_sub.value) };
        EXPECT_NE(std::find(OwnerLog().begin(), OwnerLog().end(), init), OwnerLog().end()) << c.name;
    }
}

TEST_F(CascadeTest, HoverOpensTheCascadeBesideItsItemAndAClickInItChooses)
{
    static std::vector<RECT> seen;
    seen.clear();
    // Two steps are needed: the sub-menu opens only after the pointer has rested on the item while
    // the loop runs, so its window cannot be measured in the step that moves the pointer.
    InLoopSteps({
        [] { hl::MouseMove(230, 232); },  // over "类型"
        [] {
            seen = MenuWindows();
            // 12 px below the top edge is inside the first item, which spans 2 to 22. If the
            // sub-menu did not open, Escape ends the loop, so the test fails instead of waiting.
            if (seen.size() == 2) hl::Click((seen[1].left + seen[1].right) / 2, seen[1].top + 12);
            else hl::PressKey(VK_ESCAPE);
        },
    });
    EXPECT_EQ(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 200, 200, m_owner, nullptr), 201);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_GE(seen[1].left, seen[0].right - 4);  // to the right of the parent
    // The parent's second item starts at 200 + 2 + 20 = 222. Taking off the sub-menu's own 2 px
    // edge gives 220, which puts the two items side by side.
    EXPECT_EQ(seen[1].top, 220);                 // level with its item
}

// A letter that fits one item chooses it at once, while a shared letter only moves the highlight:
// "cc" goes to 103, then 104, and Enter is still needed. After "t" the letters are looked up in
// the sub-menu, so "m" gives 202. The owner is asked only when no item fits. The low word of its
// answer is then a zero-based position, so 2 with MNC_EXECUTE means 103.
TEST_F(CascadeTest, MnemonicsChooseCycleOrAskTheOwner)
{
    struct Case {
        const char* name;
        std::wstring typed;
        std::vector<int> thenKeys;
        LRESULT ownerAnswer;
        BOOL result;
        size_t menuChars;
    };
    const Case cases[] = {
        { "single match chooses", L"b", {}, 0, 101, 0 },
        { "shared letter moves between its items", L"cc", { VK_RETURN }, 0, 104, 0 },
        { "letter of a sub-menu opens it", L"tm", {}, 0, 202, 0 },
        { "unknown letter asks the owner: execute", L"z", {}, MAKELRESULT(2, MNC_EXECUTE), 103, 1 },
        { "unknown letter asks the owner: close", L"z", {}, MAKELRESULT(0, MNC_CLOSE), 0, 1 },
        { "unknown letter ignored", L"z", { VK_ESCAPE }, MAKELRESULT(0, MNC_IGNORE), 0, 1 },
    };
    for (const Case& c : cases) {
        Drawn().menuChars.clear();
        Drawn().menuCharAnswer = c.ownerAnswer;
        static const Case* current = nullptr;
        // Points into `cases`, which outlives the tracking call that reads it.
        current = &c;
        InLoop([] {
            hl::TypeText(current->typed);
            for (int k : current->thenKeys) hl::PressKey(k);
        });
        EXPECT_EQ(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 200, 200, m_owner, nullptr), c.result) << c.name;
        ASSERT_EQ(Drawn().menuChars.size(), c.menuChars) << c.name;
        if (c.menuChars) {
            EXPECT_EQ(LOWORD(Drawn().menuChars[0]), L'z') << c.name;
        }
    }
    // Nothing typed into the menu reaches the owner after it closes.
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, HWND(), WM_CHAR, WM_CHAR, PM_NOREMOVE));
}

TEST_F(CascadeTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner)
{
    HMENU menu = CreatePopupMenu();
    static int payload = 7;
    // For an owner-drawn item the last argument is not text but a value handed back in itemData,
    // here the address of `payload`.
    AppendMenuW(menu, MF_OWNERDRAW, 301, reinterpret_cast<LPCWSTR>(&payload));
    AppendMenuW(menu, MF_OWNERDRAW | MF_CHECKED, 302, reinterpret_cast<LPCWSTR>(&payload));
    // The second item lies 30 px below the first: its centre is at 2 + 30 + 15.
    InLoopSteps({ [] { hl::PressKey(VK_DOWN); }, [] { hl::Click(250, 200 + 47); } });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 200, 200, m_owner, nullptr), 302);
    auto& log = Drawn();
    ASSERT_EQ(log.measured.size(), 2u);
    EXPECT_EQ(log.measured[0].CtlType, ODT_MENU);
    EXPECT_EQ(log.measured[0].itemID, 301u);
    EXPECT_EQ(log.measured[0].itemData, reinterpret_cast<ULONG_PTR>(&payload));
    ASSERT_FALSE(log.drawn.empty());
    const DRAWITEMSTRUCT& first = log.drawn[0];
    EXPECT_EQ(first.CtlType, ODT_MENU);
    // For menus hwndItem carries the menu's handle, not a window's.
    EXPECT_EQ(first.hwndItem.value, menu.value);
    EXPECT_EQ(first.rcItem.bottom - first.rcItem.top, 30);
    bool checkedSeen = false;
    bool selectedSeen = false;
    for (const auto& d : log.drawn) {
        if (d.itemID == 302 && (d.itemState & ODS_CHECKED)) checkedSeen = true;
        if (d.itemID == 301 && (d.itemState & ODS_SELECTED)) selectedSeen = true;
    }
    EXPECT_TRUE(checkedSeen);
    EXPECT_TRUE(selectedSeen);
    DestroyMenu(menu);
}

TEST_F(CascadeTest, EndMenuDismissesTheTrackedMenu)
{
    InLoop([] { EXPECT_TRUE(EndMenu()); });
    EXPECT_EQ(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 200, 200, m_owner, nullptr), 0);
    // EndMenu succeeds only while a menu is being tracked, so the same call that worked inside the
    // loop now fails.
    EXPECT_FALSE(EndMenu());
}

TEST_F(CascadeTest, CancelModeEndsTheTrackedMenu)
{
    static HWND owner;
    owner = m_owner;
    // DrawingOwnerProc has no case for WM_CANCELMODE, so the message passes through OwnerProc to
    // DefWindowProcW, and that default handling closes the menu.
    InLoop([] { PostMessageW(owner, WM_CANCELMODE, 0, 0); });
    EXPECT_EQ(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 200, 200, m_owner, nullptr), 0);
    EXPECT_FALSE(EndMenu());
    // Without a tracked menu it only lets the capture go.
    SetCapture(m_owner);
    SendMessageW(m_owner, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(CascadeTest, ContextMenuKeysAndRightClicksAskForTheContextMenu)
{
    // The owner has no frame and stands at (100, 100), so the child covers 110 to 210 both ways
    // and the click at (150, 150) falls on it.
    HWND child = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, m_owner, HMENU(5), HINSTANCE(), nullptr);
    SetFocus(m_owner);
    hl::KeyDown(VK_SHIFT);
    hl::PressKey(VK_F10);
    hl::KeyUp(VK_SHIFT);
    hl::PressKey(VK_APPS);
    hl::Click(150, 150, 1);  // on the child: it passes the request to its parent
    hl::PumpUntilIdle();
    // A request from the keyboard has no pointer position and carries -1. One from the mouse
    // carries screen coordinates, not the child's.
    EXPECT_EQ(Drawn().contextMenus, (std::vector<LPARAM> { -1, -1, MAKELPARAM(150, 150) }));
    DestroyWindow(child);
}

// The menu's size depends on its text, so it is measured while the menu is open and the expected
// corner worked out from it. At (1900, 1070) there is no room to the right or below, so the
// bottom-right corner lands on the point instead. The excluded rectangle reaches to x = 400 and y
// = 260: TPM_VERTICAL moves the menu down to 260, and without it the menu moves right to 400.
TEST_F(CascadeTest, PopUpsFlipAtScreenEdgesAndAvoidTheExcludedRectangle)
{
    struct Case {
        const char* name;
        POINT at;
        UINT flags;
        RECT exclude;
        // Expected top-left, from the menu's size (w, h).
        POINT (*expected)(int w, int h);
    };
    const Case cases[] = {
        { "fits", { 200, 200 }, 0, {}, [](int, int) { return POINT { 200, 200 }; } },
        { "flips at the bottom-right corner", { 1900, 1070 }, 0, {}, [](int w, int h) { return POINT { 1900 - w, 1070 - h }; } },
        { "aligned right and bottom", { 500, 500 }, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {},
          [](int w, int h) { return POINT { 500 - w, 500 - h }; } },
        { "vertical: below the excluded rectangle", { 200, 250 }, TPM_VERTICAL, { 150, 150, 400, 260 },
          [](int, int) { return POINT { 200, 260 }; } },
        { "horizontal: beside it", { 200, 250 }, 0, { 150, 150, 400, 260 }, [](int, int) { return POINT { 400, 250 }; } },
    };
    for (const Case& c : cases) {
        static std::vector<RECT> seen;
        // Emptied for each case, or a menu that never opened would pass with the rectangle of the
        // case before.
        seen.clear();
        InLoop([] {
            seen = MenuWindows();
            hl::PressKey(VK_ESCAPE);
        });
        TPMPARAMS params;
        params.rcExclude = c.exclude;
        TrackPopupMenuEx(m_menu, TPM_RETURNCMD | c.flags, c.at.x, c.at.y, m_owner, &params);
        ASSERT_EQ(seen.size(), 1u) << c.name;
        POINT want = c.expected(seen[0].right - seen[0].left, seen[0].bottom - seen[0].top);
        EXPECT_EQ(seen[0].left, want.x) << c.name;
        EXPECT_EQ(seen[0].top, want.y) << c.name;
    }
}
