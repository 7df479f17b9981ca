// Menu items and pop-up menu tracking.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/winmenu.h"

namespace hl = platform::headless;

namespace {

std::vector<std::pair<UINT, WPARAM>>& OwnerLog()
{
    static std::vector<std::pair<UINT, WPARAM>> log;
    return log;
}

LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND || msg == WM_INITMENUPOPUP || msg == WM_ENTERMENULOOP || msg == WM_EXITMENULOOP)
        OwnerLog().push_back({ msg, wp });
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class MenuTest : public ::testing::Test {
protected:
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
        hl::PumpUntilIdle();
        m_menu = CreatePopupMenu();
        AppendMenuW(m_menu, MF_STRING, 101, L"买入");
        AppendMenuW(m_menu, MF_STRING | MF_GRAYED, 102, L"卖出");
        AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(m_menu, MF_STRING, 103, L"撤单");
    }

    void TearDown() override
    {
        DestroyMenu(m_menu);
        DestroyWindow(m_owner);
        hl::PumpUntilIdle();
    }

    // Runs `act` from inside the next tracking loop through a due timer.
    static void InLoop(void (*act)())
    {
        static void (*pending)() = nullptr;
        pending = act;
        SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(HWND(), id);
            pending();
        });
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
    EXPECT_EQ(CheckMenuItem(m_menu, 101, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(m_menu, 101, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(m_menu, 102, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(m_menu, 999, MF_ENABLED), -1);

    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 201, L"限价");
    ASSERT_TRUE(AppendMenuW(m_menu, MF_POPUP, static_cast<UINT_PTR>(sub.value), L"类型"));
    EXPECT_EQ(GetSubMenu(m_menu, 4), sub);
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
    ASSERT_TRUE(InsertMenuItemW(m_menu, 0, TRUE, &info));
    MENUITEMINFOW got;
    got.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA;
    EXPECT_TRUE(GetMenuItemInfoW(m_menu, 104, FALSE, &got));
    EXPECT_EQ(got.cch, 2u);  // no buffer: the length
    wchar_t buffer[2] {};
    got.dwTypeData = buffer;
    got.cch = 2;
    EXPECT_TRUE(GetMenuItemInfoW(m_menu, 0, TRUE, &got));
    EXPECT_EQ(got.wID, 104u);
    EXPECT_EQ(got.dwItemData, 77u);
    EXPECT_STREQ(buffer, L"改");  // cut to the buffer
    info.fMask = MIIM_STATE;
    info.fState = MFS_CHECKED;
    EXPECT_TRUE(SetMenuItemInfoW(m_menu, 104, FALSE, &info));
    EXPECT_EQ(GetMenuState(m_menu, 0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);

    EXPECT_TRUE(RemoveMenu(m_menu, 5, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub));  // removed, not destroyed
    ASSERT_TRUE(AppendMenuW(m_menu, MF_POPUP, static_cast<UINT_PTR>(sub.value), L"类型"));
    EXPECT_TRUE(DeleteMenu(m_menu, 5, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(DeleteMenu(m_menu, 999, MF_BYCOMMAND));
}

TEST_F(MenuTest, BadHandlesFail)
{
    HMENU gone = CreatePopupMenu();
    DestroyMenu(gone);
    EXPECT_FALSE(DestroyMenu(gone));
    EXPECT_FALSE(AppendMenuW(gone, MF_STRING, 1, L"x"));
    EXPECT_EQ(GetMenuItemCount(gone), -1);
    EXPECT_EQ(CheckMenuItem(gone, 1, MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_FALSE(AppendMenuW(m_menu, MF_POPUP, static_cast<UINT_PTR>(gone.value), L"x"));
    EXPECT_FALSE(TrackPopupMenuEx(gone, TPM_RETURNCMD, 0, 0, m_owner, nullptr));
    EXPECT_FALSE(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 0, 0, HWND(), nullptr));
}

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
        EXPECT_FALSE(hl::FindWindowByText(nullptr, WC_MENU_POPUP)) << c.name;
    }
}

TEST_F(MenuTest, ChoiceIsPostedAsCommandUnlessNoNotify)
{
    InLoop([] { hl::Click(230, 212); });
    EXPECT_TRUE(TrackPopupMenuEx(m_menu, 0, 200, 200, m_owner, nullptr));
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
    EXPECT_EQ(OwnerLog().size(), 3u);
}

TEST_F(MenuTest, MessageFilterHooksSeeTheMenuLoop)
{
    static int menuFilterCalls = 0;
    menuFilterCalls = 0;
    HHOOK hook = SetWindowsHookExW(
        WH_MSGFILTER,
        [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
            if (code == MSGF_MENU) {
                ++menuFilterCalls;
                auto* msg = reinterpret_cast<MSG*>(lp);
                // Eat the first Enter: the menu never sees it.
                if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && menuFilterCalls < 100) {
                    menuFilterCalls += 100;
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
    EXPECT_EQ(TrackPopupMenuEx(m_menu, TPM_RETURNCMD, 200, 200, m_owner, nullptr), 101);
    EXPECT_GT(menuFilterCalls, 100);
    UnhookWindowsHookEx(hook);
}
