// The about box as the shipped theme draws it: its banner under the title, its close button at
// the top right, and Escape closing it.
#include <X11/keysym.h>

#include "terminal_desktop.h"

namespace desktopterminal {

class AboutOnTheDesktop : public Terminal {};

TEST_P(AboutOnTheDesktop, TheBannerAndTheCloseButtonShowAndEscapeCloses)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    m_x->Click(MenuTitle(4));
    const auto menu = WaitTitleMenu(4);
    ASSERT_TRUE(menu) << DescribeWindows();
    const auto help = Settled(menu->xid);
    ASSERT_TRUE(help) << DescribeWindows();
    const auto before = Windows();
    m_x->Click(POINT { help->rect.left + 40, help->rect.bottom - 10 });
    const auto shown = WaitNew(before);
    ASSERT_TRUE(shown) << DescribeWindows();
    const auto about = Settled(shown->xid);
    ASSERT_TRUE(about) << DescribeWindows();
    // Drawn: the banner's blue fills the band under the 21-pixel title strip.
    const RECT band { about->rect.left + 150, about->rect.top + 30, about->rect.left + 350, about->rect.top + 80 };
    std::size_t blue = 0, all = 0;
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        const auto pixels = m_x->Pixels(band);
        blue = all = 0;
        for (const std::uint32_t p : pixels) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            ++all;
            blue += b > 150 && b > r + 60 && b > g + 30;
        }
        return all > 0 && blue * 10 >= all * 9;
    }, ShowLimit)) << blue << " of " << all << "\n" << DescribeWindows();
    KeepScreen("about.png");
    // The close button's cross at the top right, on the white title strip.
    const RECT close { about->rect.right - 21, about->rect.top + 1, about->rect.right - 1, about->rect.top + 21 };
    std::size_t ink = 0;
    for (const std::uint32_t p : m_x->Pixels(close)) ink += ((p >> 8) & 0xFF) < 180;
    EXPECT_GT(ink, 10u) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == about->xid; })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

INSTANTIATE_TEST_SUITE_P(Desktop, AboutOnTheDesktop, testing::Values(false), ManagerName);

}  // namespace desktopterminal
