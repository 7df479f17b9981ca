// The skinned list scroll bar: its lengths, what an unchanged scroll state does, the repeat
// of a held arrow, a thumb dragged past the end, and bars without room.
#include "controls/VKTCtrlConfig.h"
#include "controls/VkListCtrl.h"
#include "controls/VkScrollBar.h"
#include "lists_fixture.h"

namespace {

namespace hl = liststest::hl;
using Parts = CVkScrollBar::Parts;

// The range includes both ends, so 0 to 99 means 100 lines.
SCROLLINFO Info(int min, int max, UINT page, int pos)
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = min;
    info.nMax = max;
    info.nPage = page;
    info.nPos = pos;
    return info;
}

TEST(VkScrollBarLayout, LengthsAlongTheBar)
{
    // The parts are arrow, space before the thumb, thumb, space after it, arrow. Half way: 132 - 2
    // * 16 leaves 100; a page of 25 out of 100 lines gives a thumb of 25, and position 50 of at
    // most 75 puts 50 of the free 75 before it. The huge range shows the smallest thumb, 8. At
    // length 39 just 7 pixels remain, too few for it, so they all count as space before. Below two
    // full arrows the length is halved, and an odd pixel goes to the last arrow.
    struct Case {
        const char* what;
        int length;
        SCROLLINFO info;
        Parts parts;
    } cases[] = {
        { "two squeezed arrows", 20, Info(0, 99, 10, 0), { 10, 0, 0, 0, 10 } },
        { "odd length", 21, Info(0, 99, 10, 0), { 10, 0, 0, 0, 11 } },
        { "no room for a thumb", 39, Info(0, 99, 10, 0), { 16, 7, 0, 0, 16 } },
        { "huge range at the top", 200, Info(0, 1000000, 10, 0), { 16, 0, 8, 160, 16 } },
        { "huge range at the end", 200, Info(0, 1000000, 10, 999991), { 16, 160, 8, 0, 16 } },
        { "half way", 132, Info(0, 99, 25, 50), { 16, 50, 25, 25, 16 } },
        { "content fits", 200, Info(0, 9, 10, 0), { 0, 0, 0, 0, 0 } },
        { "no length", 0, Info(0, 99, 10, 0), { 0, 0, 0, 0, 0 } },
        { "negative length", -5, Info(0, 99, 10, 0), { 0, 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) EXPECT_EQ(CVkScrollBar::Layout(c.length, 16, c.info), c.parts) << c.what;
}

class VkScrollBars : public liststest::Host {
protected:
    VkScrollBars()
    {
        // Static and shared between tests, so it is set before the bar is created and reset in the
        // destructor.
        CVKTCtrlConfig::m_siScrollSize = 16;
        host.measuredHeight = 20;
        // EXPECT rather than ASSERT, because the fatal form returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT { 0, 0, 300, 200 }, &host, 21));
        list.InsertColumn(0, L"A", LVCFMT_LEFT, 120);
        for (int i = 0; i < 100; ++i) list.InsertItem(i, L"row");
        EXPECT_TRUE(vertical.Create(&host));
        // Right beside the list, with the same height of 200; the tests' coordinates on the bar
        // rely on this.
        vertical.MoveWindow(300, 0, 16, 200);
        hl::PumpUntilIdle();
    }
    ~VkScrollBars() override { CVKTCtrlConfig::m_siScrollSize = 0; }

    int LineDowns() const
    {
        int n = 0;
        // Counts what reaches the list, not what the bar receives. The low word holds the scroll
        // code; the high word may carry a position.
        for (const auto& r : recorder.Records())
            if (r.hwnd == list.m_hWnd && r.message == WM_VSCROLL && LOWORD(r.wParam) == SB_LINEDOWN) ++n;
        return n;
    }

    CVkScrollBar horizontal { &list, 0 };
    CVkScrollBar vertical { &list, 1 };
    CVkListCtrl list { &horizontal, &vertical };
    hl::MessageRecorder recorder;
};

TEST_F(VkScrollBars, AnUnchangedStateAnswersFalseAndPaintsNothing)
{
    SCROLLINFO info = Info(0, 99, 10, 5);
    vertical.SetScrollInfo(&info);
    hl::PumpUntilIdle();
    // The first state may well cause painting; it is pumped out and forgotten here so that the
    // count below belongs to the second call.
    recorder.Clear();
    SCROLLINFO same = info;
    EXPECT_FALSE(vertical.SetScrollInfo(&same));
    hl::PumpUntilIdle();
    EXPECT_EQ(liststest::CountOf(recorder, vertical.m_hWnd, WM_PAINT), 0);
    // Six lines on a page of ten need no bar. Hiding it is a change and answers true; a new
    // position while it stays hidden is not.
    SCROLLINFO fits = Info(0, 5, 10, 0);
    EXPECT_TRUE(vertical.SetScrollInfo(&fits)) << "the bar went out of sight";
    SCROLLINFO moved = Info(0, 5, 10, 1);
    EXPECT_FALSE(vertical.SetScrollInfo(&moved)) << "still out of sight";
}

TEST_F(VkScrollBars, AHeldArrowScrollsOnceThenEveryTenthOfASecondAfterHalfOne)
{
    SCROLLINFO info = Info(0, 99, 10, 0);
    vertical.SetScrollInfo(&info);
    recorder.Clear();
    // The last arrow covers 184 to 199 of the 200 pixels. The first step comes with the press
    // itself, before the clock moves.
    Down(vertical, 8, 195);
    EXPECT_EQ(LineDowns(), 1);
    hl::AdvanceClock(400);
    hl::PumpUntilIdle();
    EXPECT_EQ(LineDowns(), 1);
    // Reaches 500 ms in all, the first repeat; from then on each further 100 ms adds one step.
    hl::AdvanceClock(100);
    hl::PumpUntilIdle();
    EXPECT_EQ(LineDowns(), 2);
    hl::AdvanceClock(100);
    hl::PumpUntilIdle();
    EXPECT_EQ(LineDowns(), 3);
    Up(vertical, 8, 195);
    // Long enough for several repeats, had the release left the timer running.
    hl::AdvanceClock(500);
    hl::PumpUntilIdle();
    EXPECT_EQ(LineDowns(), 3);
}

TEST_F(VkScrollBars, DraggingTheThumbPastTheEndStopsAtTheLastPage)
{
    // Brings the bar up to the list's present state, so that the thumb measured below matches its
    // 100 rows.
    list.UpdateScrollBar(1);
    hl::PumpUntilIdle();
    const Parts parts = vertical.GetParts();
    ASSERT_GT(parts[2], 0);
    const int thumb = parts[0] + parts[1] + parts[2] / 2;
    Down(vertical, 8, thumb);
    Move(vertical, 8, thumb + 1000);
    Up(vertical, 8, thumb + 1000);
    EXPECT_EQ(list.GetTopIndex(), list.GetItemCount() - list.GetCountPerPage());
    // The parts are read again because the thumb has moved; 2 pixels past its start is still on
    // it.
    Down(vertical, 8, vertical.GetParts()[0] + vertical.GetParts()[1] + 2);
    Move(vertical, 8, -1000);
    Up(vertical, 8, -1000);
    EXPECT_EQ(list.GetTopIndex(), 0);
}

TEST_F(VkScrollBars, ABarWithoutRoomIgnoresPressesAndDrags)
{
    CVkScrollBar empty { &list, 1 };
    ASSERT_TRUE(empty.Create(&host));
    empty.MoveWindow(330, 0, 16, 0);
    SCROLLINFO info = Info(0, 99, 10, 0);
    empty.SetScrollInfo(&info);
    EXPECT_EQ(empty.GetParts(), Parts {});
    // Sent straight to the window, since a bar of height 0 offers no place for the mouse to hit.
    empty.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 0));
    empty.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(4, 50));
    empty.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 50));
    hl::PumpUntilIdle();
    EXPECT_EQ(list.GetTopIndex(), 0);
    // A bar of kind 2 has no parts even with 16 x 16 pixels and a range that would need scrolling.
    CVkScrollBar corner { &list, 2 };
    ASSERT_TRUE(corner.Create(&host));
    corner.MoveWindow(300, 200, 16, 16);
    corner.SetScrollInfo(&info);
    EXPECT_EQ(corner.GetParts(), Parts {});
    // Both bars are local and are children of the host, so their windows go before the objects do.
    empty.DestroyWindow();
    corner.DestroyWindow();
}

}  // namespace
