// The owner-drawn list under the mouse: column resizing, event codes and notifications to the
// parent, interactive cells, the rest tip and scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../input_fixture.h"
#include "common/SdkNames.h"
#include "controls/CustomScrollBar.h"
#include "controls/VkOwnerDrawList.h"
#include "lists/OwnerDrawListCore.h"
#include "platform/afx/afxwin.h"
#include "platform/commctrl.h"

namespace {

namespace hl = platform::headless;

// Stands in for the application window and records what the list tells it on two channels: codes
// takes the wParam of OwnerDrawListMsg, notices the code of a WM_NOTIFY. Both lists keep arrival
// order and grow until a test clears them, so Has and Noticed answer for everything since the last
// clear.
class Parent : public CWnd {
public:
    std::vector<int> codes;
    std::vector<UINT> notices;
    bool Has(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
    bool Noticed(UINT code) const { return std::find(notices.begin(), notices.end(), code) != notices.end(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == OwnerDrawListMsg) codes.push_back(static_cast<int>(wParam));
        // The NMHDR belongs to the sender and is good only while the message is being handled, so
        // its code is copied out here and the pointer is not kept.
        if (message == WM_NOTIFY) notices.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

int g_releaseState = 3;  // what the cell callback leaves on a release
int g_tips = 0;

// Overwrites the state only when it arrives as 3. With g_releaseState at 3 nothing changes; with 4
// the list finds another state after the call and should not report the click.
void CellMouse(HDC, int, int, int, int, RECT*, int* state, void*)
{
    if (*state == 3) *state = g_releaseState;
}
void DrawNothing(HDC, int, int, RECT*, HFONT, CWnd*, void*, CVkOwnerDrawList*) {}
// Counts each call, even one with an empty buffer, and writes no text itself: the result depends
// on what the list put into the buffer beforehand.
int CountTip(int, int, int, int, CWnd*, wchar_t* buffer)
{
    ++g_tips;
    return buffer[0] == L'\0' ? 0 : 1;
}

class MouseTest : public testing::Test {
protected:
    MouseTest()
    {
        parent.CreateEx(0, AfxDefaultWndClass(), L"parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 320,
                        260, HWND(), HMENU());
        g_releaseState = 3;
        g_tips = 0;
    }
    ~MouseTest() override
    {
        // The list's window is a child of parent's, so the list goes first, while the parent
        // window still exists.
        list.reset();
        parent.DestroyWindow();
    }
    void Make(bool tip = false)
    {
        list = std::make_unique<CVkOwnerDrawList>();
        // The tip callback is in place before Create, unlike the cell callback, which is set on
        // the finished list.
        if (tip) list->m_pfnShowTip = CountTip;
        RECT r { 0, 0, 300, 240 };
        ASSERT_TRUE(list->Create(r, &parent, 55));
        list->ShowWindow(SW_SHOW);
        wchar_t a[] = L"A", b[] = L"B";
        list->AddColumn(a, 100, 0, 0);
        list->AddColumn(b, 100, 0, 0);
        // From here on the list holds no row texts, and SetItemCount alone decides how many rows
        // there are.
        list->OwerDrawData();
        list->m_pfnDrawCell = DrawNothing;
        list->SetItemCount(40, TRUE);
        hl::PumpUntilIdle();
        // Setting up may already have sent codes; dropping them after the queue has run dry makes
        // a later Has speak of the test's own input.
        parent.codes.clear();
        parent.notices.clear();
    }
    int Title() const { return list->GetTitleHight(); }

    Parent parent;
    std::unique_ptr<CVkOwnerDrawList> list;
};

TEST_F(MouseTest, APressOnATitleBorderResizesAndTheReleaseIsNoTitleClick)
{
    Make();
    ctltest::Down(*list, 98, 5);
    ctltest::Move(*list, 5, 5);  // narrower than the least width
    // The refused move leaves the width at its starting 100, and the drag goes on: the next move
    // still counts.
    EXPECT_EQ(list->Core()->widths[0], 100);
    ctltest::Move(*list, 140, 6);
    // Column 0 starts at x 0, so the pointer's x becomes the width. The press was at 98, two
    // pixels short of the border, yet 140 gives 140 and not 142.
    EXPECT_EQ(list->Core()->widths[0], 140);
    ctltest::Up(*list, 140, 6);
    EXPECT_FALSE(parent.Has(3));
    EXPECT_FALSE(list->Core()->resizing);
    ctltest::Click(*list, 50, 5);  // a plain title click
    EXPECT_TRUE(parent.Has(3));
    EXPECT_EQ(list->GetLastMouseDonwHead(), 0);
}

TEST_F(MouseTest, ARightReleaseAlwaysNotifiesAndPostsEight)
{
    Make();
    list->SetRButtonSel(false);
    ctltest::Down(*list, 50, Title() + 30, 1);
    ctltest::Up(*list, 50, Title() + 30, 1);
    // The release reports twice: as WM_NOTIFY with NM_RCLICK and as code 8 in the list's own
    // message.
    EXPECT_TRUE(parent.Noticed(NM_RCLICK));
    EXPECT_TRUE(parent.Has(8));
    EXPECT_EQ(list->GetCurSel(), -1);  // right-button selection off
    EXPECT_FALSE(parent.Has(0));
}

TEST_F(MouseTest, PressesPostTheirCodesAndDoubleClicksNotify)
{
    Make();
    // The columns span 0 to 100 and 100 to 200, so x 150 is column 1, and 25 pixels below the
    // title is row 1. In the cell point x is the column and y the row.
    ctltest::Click(*list, 150, Title() + 25);
    EXPECT_TRUE(parent.Has(0));
    EXPECT_TRUE(parent.Has(1));
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(list->GetNowDownCell().x, 1);
    EXPECT_EQ(list->GetNowDownCell().y, 1);
    ctltest::Click(*list, 250, Title() + 25);  // right of the columns: no cell, still a row
    parent.codes.clear();
    // With a single row left, a point 100 pixels below the title lies past the last row, which is
    // what code 99 stands for here.
    list->SetItemCount(1, TRUE);
    ctltest::Click(*list, 50, Title() + 100);  // below the rows
    EXPECT_TRUE(parent.Has(99));
    const POINT p = ctltest::Screen(*list, 50, Title() + 5);
    hl::DoubleClick(p.x, p.y);
    hl::PumpUntilIdle();
    EXPECT_TRUE(parent.Noticed(NM_DBLCLK));
}

TEST_F(MouseTest, ACellClickIsReportedOnlyWhenTheCallbackLeavesTheStateAtThree)
{
    for (int state : { 3, 4 }) {
        Make();
        list->m_pfnCellMouse = CellMouse;
        g_releaseState = state;
        ctltest::Click(*list, 50, Title() + 5);
        EXPECT_EQ(parent.Has(4), state == 3) << state;
        // The old list is destroyed before Make builds the next one under the same parent and id.
        // Make also clears the codes, so code 4 from the first pass cannot leak into the second.
        list.reset();
    }
}

TEST_F(MouseTest, OnlyAMoveInBothDirectionsRestartsTheRestTip)
{
    Make(true);
    ctltest::Move(*list, 50, Title() + 5);
    hl::AdvanceClock(400);
    hl::PumpUntilIdle();
    EXPECT_EQ(g_tips, 1);
    // Only x changes, from 50 to 80, so the rest timer is not started again and the count stays at
    // 1. The later move to 90 and 15 changes both coordinates.
    ctltest::Move(*list, 80, Title() + 5);  // purely horizontal
    hl::AdvanceClock(400);
    hl::PumpUntilIdle();
    EXPECT_EQ(g_tips, 1);
    ctltest::Move(*list, 90, Title() + 15);
    hl::AdvanceClock(400);
    hl::PumpUntilIdle();
    EXPECT_EQ(g_tips, 2);
}

TEST_F(MouseTest, TheWheelStepsARowAndTheSpinControlsScrollIsIgnored)
{
    Make();
    ASSERT_TRUE(list->VerticalBar()->IsWindowVisible());
    // The wheel distance travels in the high word; the cast to WORD keeps the bits of -120. The
    // row start is a pixel offset, so one notch moves it by a row's height and not by 1.
    list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(list->GetRowStart(), list->GetItemHeight(0));
    list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(list->GetRowStart(), 0);
    CWnd spin;
    spin.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD, RECT {}, &parent, 7500);
    // The same SB_BOTTOM is sent twice: with the handle of the window with id 7500 in lParam it is
    // ignored, with 0 it scrolls.
    list->SendMessage(WM_VSCROLL, SB_BOTTOM, static_cast<LPARAM>(spin.m_hWnd));
    EXPECT_EQ(list->GetRowStart(), 0);
    list->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(list->GetRowStart(), list->VerticalBar()->GetTotal());
    list->GoToLastPage();
    // SB_BOTTOM goes to the bar's total itself, GoToLastPage to one page less. With a total of 800
    // and a page of 200 they would give 800 and 600.
    EXPECT_EQ(list->GetRowStart(), list->VerticalBar()->GetTotal() - list->VerticalBar()->GetOnePageCount());
    spin.DestroyWindow();
}

}  // namespace

#include "controls/VkSpin.h"
#include "lists/OwerDrawListEdit.h"

namespace {

TEST_F(MouseTest, TheEditorTakesOneDotAndAMinusOnlyWhenNegativesAreAllowed)
{
    Make();
    COwerDrawListEdit* editor = list->Editor();
    list->OwerDrawShowEdit({ 0, 1 }, L"", 0, 0, 0, 0);
    ASSERT_TRUE(list->IsEditing());
    // The second dot, the minus, the # and the letter are dropped one by one while the digits
    // around them stay, which leaves 1.23.
    hl::TypeText(L"1.2.3-#a");
    hl::PumpUntilIdle();
    wchar_t text[32] {};
    EXPECT_EQ(list->GetEditTxt(text, 32).y, 1);
    EXPECT_STREQ(text, L"1.23");
    list->SetSpinEidt(true);
    wchar_t value[] = L"2.5";
    // The 3 becomes the number of decimals in the spin control's format, and the last argument
    // lets the editor accept a minus, which it refused above.
    list->SetEditTxt(value, 3, 0.5, true);
    ASSERT_NE(editor->Spin(), nullptr);
    EXPECT_EQ(editor->Spin()->m_strFormat, L"%.3f");
    EXPECT_DOUBLE_EQ(editor->Spin()->m_dValue, 2.5);
    EXPECT_TRUE(editor->Accepts(L'-'));
    list->EndEdit();  // owner-drawn data: code 2, hidden
    EXPECT_TRUE(parent.Has(2));
    EXPECT_FALSE(list->IsEditing());
}

// In spin mode the editor gives the right 20 pixels of its place to its spin control, which
// shows and hides with it.
TEST_F(MouseTest, TheSpinEditorLeavesItsRightTwentyPixelsToTheSpinControl)
{
    Make();
    list->SetSpinEidt(true);
    const RECT cell = list->GetCellRect({ 1, 2 });
    list->OwerDrawShowEdit({ 1, 2 }, L"1.5", 0, 0, 0, 0);
    hl::PumpUntilIdle();
    CSpinSelfCtrl* spin = list->Editor()->Spin();
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(spin->m_hWnd);
    RECT editor {};
    RECT strip {};
    ::GetWindowRect(list->Editor()->m_hWnd, &editor);
    ::GetWindowRect(spin->m_hWnd, &strip);
    // The cell is in the list's client coordinates and GetWindowRect gives screen ones, so the
    // cell's corner is converted before comparing.
    POINT origin { cell.left, cell.top };
    ::ClientToScreen(list->m_hWnd, &origin);
    EXPECT_EQ(editor.left, origin.x);
    EXPECT_EQ(editor.top, origin.y);
    EXPECT_EQ(editor.right - editor.left, (cell.right - cell.left) - 20);
    EXPECT_EQ(strip.left, editor.right);
    EXPECT_EQ(strip.right - strip.left, 20);
    EXPECT_EQ(strip.top, editor.top);
    EXPECT_EQ(strip.bottom, editor.bottom);
    EXPECT_TRUE(spin->IsWindowVisible());
    // Only the editor is told to hide; the spin control is a window of its own and must follow.
    list->Editor()->ShowWindow(SW_HIDE);
    EXPECT_FALSE(spin->IsWindowVisible());
}

}  // namespace

namespace {

TEST_F(MouseTest, TheChooserShowsOverTheCellAndClosesWithCodeTwenty)
{
    Make();
    list->OwerDrawShowCombox({ 1, 2 }, { L"买", L"卖" }, 2, -2);
    hl::PumpUntilIdle();
    wchar_t text[8] {};
    // Read while the chooser is still open: the point is the cell it was opened on, column 1 and
    // row 2, and the text is the first choice, as nothing has been picked.
    const POINT cell = list->GetComboxText(text, 8);
    EXPECT_EQ(cell.x, 1);
    EXPECT_EQ(cell.y, 2);
    EXPECT_STREQ(text, L"买");
    list->EndCombox();
    // No messages are pumped in between, so the code must have reached the parent by the time
    // EndCombox returns.
    EXPECT_TRUE(parent.Has(20));
}

}  // namespace
