// Hovering on the desktop: the toolbar's buttons show their tips.
#include <algorithm>

#include "terminal_desktop.h"

namespace desktopterminal {

class HoverOnTheDesktop : public Terminal {};

// The pointer resting on a toolbar button shows its tip near it, over the frame, drawn the
// moment it is mapped; moved away, the tip goes. The button's own tip (a bare pop-up made
// visible at no size, then placed without activation) shows too: every window the hover
// brings stays above the frame and none takes the keyboard from it.
TEST_P(HoverOnTheDesktop, AToolbarButtonShowsItsTip)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    // As the frame is now (a window manager may have framed it since it first showed).
    const auto frame = Find([&](const XTopLevel& w) { return w.xid == m_frame.xid; });
    ASSERT_TRUE(frame) << DescribeWindows();
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->HasKeyboard(*frame); }, ShowLimit)) << DescribeWindows();
    const auto before = Windows();
    // The first button of the toolbar under the title bar (the shipped layout's "back").
    const POINT button { m_frame.rect.left + 19, m_frame.rect.top + 46 };
    m_x->Move(button.x - 4, button.y);
    m_x->Move(button.x, button.y);
    std::string fault;
    // The tip holds a line of text: more than a speck.
    const auto isTip = [](const XTopLevel& w) { return w.rect.right - w.rect.left > 16 && w.rect.bottom - w.rect.top > 12; };
    std::optional<XTopLevel> tip;
    desktoptest::WaitUntil([&] {
        // One look at the screen: the button's own tip may come and go between two.
        const auto shown = Windows();
        const auto frameAt = std::find_if(shown.begin(), shown.end(), [&](const XTopLevel& w) { return w.xid == m_frame.xid; });
        for (auto at = shown.begin(); at != shown.end(); ++at) {
            const XTopLevel& w = *at;
            if (std::any_of(before.begin(), before.end(), [&](const XTopLevel& b) { return b.xid == w.xid; })) continue;
            if (at < frameAt && fault.empty()) fault = "a hover window below the frame\n" + DescribeWindows();
            if (m_x->HasKeyboard(w) && fault.empty()) fault = "a hover window took the keyboard\n" + DescribeWindows();
            // Read at once: a tip first mapped black shows black here.
            if (isTip(w) && !tip) {
                tip = w;
                if (BlackShare(w.rect) >= 0.5 && fault.empty()) fault = "the tip was black when it showed\n" + DescribeWindows();
            }
        }
        return tip.has_value() || !ProgramRuns();
    }, ShowLimit);
    ASSERT_TRUE(tip) << DescribeWindows();
    EXPECT_TRUE(fault.empty()) << fault;
    EXPECT_LE(std::abs(tip->rect.top - button.y), 60) << DescribeWindows();
    EXPECT_LE(std::abs(tip->rect.left - button.x), 200) << DescribeWindows();
    EXPECT_GT(StackIndex(tip->xid), StackIndex(m_frame.xid)) << DescribeWindows();
    EXPECT_TRUE(m_x->HasKeyboard(*frame)) << DescribeWindows();
    // Drawn as a tip: mostly its light background, with its dark text.
    const auto pixels = m_x->Pixels(tip->rect);
    const auto light = std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) {
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 150;
    });
    EXPECT_GT(light * 2, static_cast<long>(pixels.size())) << DescribeWindows();

    const POINT away = Centre(m_frame.rect);
    m_x->Move(away.x, away.y);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == tip->xid; })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, HoverOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
