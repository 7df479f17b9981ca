// The new-page naming dialog on the desktop: where it opens, and what it does with a name
// left empty.
#include <X11/keysym.h>

#include <algorithm>

#include "terminal_desktop.h"

namespace desktopterminal {

class NamingOnTheDesktop : public Terminal {
protected:
    static bool CentredOver(const RECT& owner, const RECT& r)
    {
        const POINT a = Centre(owner), b = Centre(r);
        return std::abs(a.x - b.x) <= 20 && std::abs(a.y - b.y) <= 20;
    }
};

// The dialog opens centred over the frame, on the screen and above the frame, with the
// keyboard; no menu stays open behind it. Its proposed name emptied and confirmed with Return,
// it says so in a box over itself and stays; Escape then closes it and no page is made.
TEST_P(NamingOnTheDesktop, TheNewPageDialogOpensOverTheFrameAndRefusesAnEmptyName)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const auto dialog = OpenNamingDialog();
    ASSERT_TRUE(dialog) << DescribeWindows();
    const SIZE screen = m_x->ScreenSize();
    EXPECT_TRUE(CentredOver(m_frame.rect, dialog->rect)) << DescribeWindows();
    EXPECT_TRUE(Inside(RECT { 0, 0, screen.cx, screen.cy }, dialog->rect)) << DescribeWindows();
    EXPECT_GT(StackIndex(dialog->xid), StackIndex(m_frame.xid)) << DescribeWindows();
    EXPECT_FALSE(TitleMenu(0)) << DescribeWindows();
    EXPECT_LT(BlackShare(dialog->rect), 0.5) << DescribeWindows();
    ASSERT_TRUE(WaitKeyboard(*dialog)) << DescribeWindows();

    // The edit holds the proposed name, selected: a Delete empties it.
    m_x->Tap(XK_Delete);
    const auto withDialog = Windows();
    m_x->Tap(XK_Return);
    const auto box = WaitNew(withDialog);
    ASSERT_TRUE(box) << DescribeWindows();
    EXPECT_EQ(box->title, "提示") << DescribeWindows();
    EXPECT_TRUE(CentredOver(dialog->rect, box->rect) || CentredOver(m_frame.rect, box->rect)) << DescribeWindows();
    EXPECT_GT(StackIndex(box->xid), StackIndex(dialog->xid)) << DescribeWindows();
    ASSERT_TRUE(WaitKeyboard(*box)) << DescribeWindows();
    m_x->Tap(XK_Return);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == box->xid; })) << DescribeWindows();
    EXPECT_TRUE(Find([&](const XTopLevel& w) { return w.xid == dialog->xid; })) << DescribeWindows();

    ASSERT_TRUE(WaitKeyboard(*dialog)) << DescribeWindows();
    m_x->Tap(XK_Escape);
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == dialog->xid; })) << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, NamingOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopterminal
