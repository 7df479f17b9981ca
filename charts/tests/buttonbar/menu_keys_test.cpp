// The chart library's menus with its own keyboard: while a bar's drop-down is open, only the
// open menu's window gets keys, and the library's application object installs that keyboard.
#include <gtest/gtest.h>

#include <algorithm>

#include "bar_world.h"
#include "charts/component/GraphMenuKeyboard.h"
#include "charts/component/ZRGraphApp.h"
#include "charts/menu/MenuKeyboard.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace menu_keys_test {

namespace hl = platform::headless;
using bar_world::BarTest;

bool AnyKeyMessage(const hl::MessageRecorder& recorder, HWND hwnd)
{
    const std::vector<UINT> got = recorder.MessagesFor({ hwnd });
    return std::any_of(got.begin(), got.end(), [](UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; });
}

TEST(GraphMenuKeyboard, TheApplicationObjectInstallsIt)
{
    SetMenuKeyboardPolicy({});
    zrgraph::CZRGraphApp app;
    EXPECT_NE(GetMenuKeyboardPolicy().passes, nullptr);
}

TEST_F(BarTest, KeysReachOnlyTheOpenDropDownsWindow)
{
    InstallGraphMenuKeyboard();
    Make();
    const RECT& r = bar->GetButtons()[3].rect;
    POINT pt { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    ::ClientToScreen(bar->GetSafeHwnd(), &pt);
    Click(pt);
    CMenuWnd& menu = bar->GetCommandMenu();
    ASSERT_EQ(CMenuWnd::GetActiveMenu(), &menu);
    ASSERT_EQ(::GetFocus(), menu.GetSafeHwnd());
    {
        hl::MessageRecorder recorder;
        hl::PressKey('A');
        hl::PumpUntilIdle();
        EXPECT_TRUE(AnyKeyMessage(recorder, menu.GetSafeHwnd()));
        EXPECT_FALSE(AnyKeyMessage(recorder, cells.GetSafeHwnd()));
        EXPECT_FALSE(AnyKeyMessage(recorder, bar->GetSafeHwnd()));
    }
    // The focus elsewhere while the menu stays open (the cursor on it): held back there.
    RECT shown {};
    ::GetWindowRect(menu.GetSafeHwnd(), &shown);
    hl::MouseMove((shown.left + shown.right) / 2, shown.top + 12);
    hl::PumpUntilIdle();
    ::SetFocus(cells.GetSafeHwnd());
    hl::PumpUntilIdle();
    ASSERT_EQ(CMenuWnd::GetActiveMenu(), &menu);
    hl::MessageRecorder recorder;
    hl::PressKey('B');
    hl::PumpUntilIdle();
    EXPECT_FALSE(AnyKeyMessage(recorder, cells.GetSafeHwnd()));
    EXPECT_TRUE(owner.calls.empty());
}

}  // namespace menu_keys_test
