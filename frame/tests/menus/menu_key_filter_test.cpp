#include <gtest/gtest.h>

#include "frame/menus/MenuKeyFilter.h"
#include "platform/winuser.h"

namespace {

TEST(MenuKeyFilter, WhileAMenuIsOpenOnlyItsWindowGetsKeys)
{
    const HWND menu(7u);
    const HWND other(9u);
    for (UINT message = WM_KEYFIRST; message <= WM_KEYLAST; ++message) {
        EXPECT_TRUE(MenuKeyFilterSwallows(menu, HC_ACTION, message, other)) << message;
        EXPECT_TRUE(MenuKeyFilterSwallows(menu, HC_ACTION, message, HWND())) << message;
        EXPECT_FALSE(MenuKeyFilterSwallows(menu, HC_ACTION, message, menu)) << message;
    }
    EXPECT_FALSE(MenuKeyFilterSwallows(menu, HC_ACTION, WM_KEYLAST + 1, other)) << "not a key message";
    EXPECT_FALSE(MenuKeyFilterSwallows(menu, HC_ACTION, WM_MOUSEMOVE, other));
    EXPECT_FALSE(MenuKeyFilterSwallows(menu, -1, WM_KEYDOWN, other)) << "negative codes go on";
    EXPECT_FALSE(MenuKeyFilterSwallows(HWND(), HC_ACTION, WM_KEYDOWN, other)) << "no menu open";
}

}  // namespace
