// The login dialog on the desktop: typed into and confirmed from the keyboard.
#include <X11/keysym.h>

#include <algorithm>
#include <climits>

#include "terminal_desktop.h"

namespace desktopterminal {

class LoginOnTheDesktop : public Terminal {
protected:
    // The login button of the shipped theme: the bounding box of its blue face, in the lower
    // half of the dialog's white right part (inside the dialog's blue border).
    std::optional<RECT> LoginButton(const XTopLevel& dialog) const
    {
        const RECT& d = dialog.rect;
        const RECT area { d.left + (d.right - d.left) / 2, d.top + (d.bottom - d.top) / 2, d.right - 4, d.bottom - 4 };
        const auto pixels = m_x->Pixels(area);
        const LONG width = area.right - area.left;
        RECT box { INT_MAX, INT_MAX, INT_MIN, INT_MIN };
        for (size_t i = 0; i < pixels.size(); ++i) {
            const int r = (pixels[i] >> 16) & 0xFF, g = (pixels[i] >> 8) & 0xFF, b = pixels[i] & 0xFF;
            if (!(b > 150 && b > r + 80 && b > g + 30)) continue;
            const LONG x = area.left + static_cast<LONG>(i) % width, y = area.top + static_cast<LONG>(i) / width;
            box = RECT { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1) };
        }
        if (box.right - box.left < 60 || box.bottom - box.top < 15) return std::nullopt;
        return box;
    }
};

// Return moves on from the account to the password and to the login button, where it logs in
// as a click on the button does: the main frame shows and the dialog goes.
TEST_P(LoginOnTheDesktop, ReturnLogsInAndTheMainFrameShows)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const auto frame = LogIn(XK_Return);
    ASSERT_TRUE(frame) << DescribeWindows();
    EXPECT_TRUE(WaitGone([](const XTopLevel& w) { return w.title.ends_with("行情登录"); })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// Return after the password moves to the login button, which shows it has the keyboard (a
// focus rectangle two pixels inside its face); Return there logs in.
TEST_P(LoginOnTheDesktop, TheLoginButtonShowsItHasTheKeyboardBeforeReturnLogsIn)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const auto shown = WaitLoginDialog();
    ASSERT_TRUE(shown) << DescribeWindows() << ProgramOutput();
    const auto dialog = Settled(shown->xid);
    ASSERT_TRUE(dialog) << DescribeWindows();
    ASSERT_TRUE(ClickAccountField(*dialog)) << DescribeWindows();
    m_x->Type(User);
    m_x->Tap(XK_Return);
    m_x->Type(Password);
    std::optional<RECT> button;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (button = LoginButton(*dialog)).has_value(); }, ShowLimit))
        << DescribeWindows();
    // Along the top of the face, where the dotted focus rectangle runs a little inside the
    // button: at least every other pixel of one row changes.
    const RECT band { button->left + 6, button->top - 1, button->right - 6, button->top + 5 };
    const auto unfocused = SettledPixels(band);
    m_x->Tap(XK_Return);
    std::size_t changed = 0;
    EXPECT_TRUE(desktoptest::WaitUntil([&] {
        const auto now = m_x->Pixels(band);
        changed = 0;
        for (size_t i = 0; i < now.size() && i < unfocused.size(); ++i) changed += now[i] != unfocused[i];
        return changed * 3 >= static_cast<std::size_t>(band.right - band.left);
    }, ShowLimit)) << changed << " pixels changed\n" << DescribeWindows();
    m_x->Tap(XK_Return);
    EXPECT_TRUE(WaitFor([](const XTopLevel& w) { return w.rect.right - w.rect.left >= 1000; }, StartLimit))
        << DescribeWindows() << ProgramOutput();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

// Keys typed right after a click into the password field belong to it, not to the account
// field that had the keyboard before: the login goes through with the account and password as
// typed.
TEST_P(LoginOnTheDesktop, KeysTypedRightAfterAClickGoToTheClickedField)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const auto shown = WaitLoginDialog();
    ASSERT_TRUE(shown) << DescribeWindows() << ProgramOutput();
    const auto dialog = Settled(shown->xid);
    ASSERT_TRUE(dialog) << DescribeWindows();
    ASSERT_TRUE(ClickAccountField(*dialog)) << DescribeWindows();
    m_x->Type(User);
    // The password field, under the account field of the shipped layout; typed at once.
    m_x->Click(POINT { dialog->rect.left + 470, dialog->rect.top + 156 });
    m_x->Type(Password);
    m_x->Tap(XK_Return);
    m_x->Tap(XK_Return);
    EXPECT_TRUE(WaitFor([](const XTopLevel& w) { return w.rect.right - w.rect.left >= 1000; }, StartLimit))
        << DescribeWindows() << ProgramOutput();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

INSTANTIATE_TEST_SUITE_P(Desktop, LoginOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
