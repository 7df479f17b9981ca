// The frame static (frame, fill, flat rules) and the splitter bar dragged with the system's
// move loop.
#include <gtest/gtest.h>

#include "controls/FrameStatic.h"
#include "controls/VkSplitter.h"
#include "label_fixture.h"
#include "platform/wincaret.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace frame_splitter_test {

namespace {

using namespace labeltest;

// Puts real child windows on an AnsweringHost and checks either captured pixels or window
// rectangles. The frame tests change a setting, invalidate and capture again with Shot. The
// splitter tests send mouse input through Drag and read the outcome with RectIn. The host is
// declared before its children, so they are destroyed first.
constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
// The host's colour, different from the frame and fill colours, so it shows where a control has
// painted nothing.
constexpr COLORREF Face = RGB(200, 220, 240);
constexpr COLORREF FrameGrey = RGB(207, 207, 207);

TEST(Frames, AFillOfOneIsAlmostBlackAndZeroIsNoFill)
{
    AnsweringHost host(200, 100, Face);
    CFrameStatic frame;
    ASSERT_TRUE(frame.Create(L"", Visible, RECT { 0, 0, 40, 20 }, &host, 1));
    platform::PixelBuffer shot = Shot(frame);
    EXPECT_EQ(At(shot, 0, 0), FrameGrey);
    EXPECT_EQ(At(shot, 39, 19), FrameGrey);
    EXPECT_EQ(At(shot, 20, 10), Face) << "no fill by default";

    frame.EnableDrawBK(1);
    frame.Invalidate(TRUE);
    shot = Shot(frame);
    // A COLORREF keeps red in its low byte, so the value 1 is RGB(1, 0, 0). Pixels (1, 1) and (38,
    // 18) are the inner corners of a frame one pixel thick.
    EXPECT_EQ(At(shot, 1, 1), RGB(1, 0, 0));
    EXPECT_EQ(At(shot, 38, 18), RGB(1, 0, 0));
    EXPECT_EQ(At(shot, 0, 10), FrameGrey);

    frame.SetBKColor(RGB(10, 20, 30));
    frame.SetFrameColor(RGB(200, 0, 0));
    frame.Invalidate(TRUE);
    shot = Shot(frame);
    EXPECT_EQ(At(shot, 20, 10), RGB(10, 20, 30));
    EXPECT_EQ(At(shot, 20, 0), RGB(200, 0, 0));

    frame.EnableDrawBK(0);
    // With the fill off, the old colour disappears only under the host's own face, so the host is
    // invalidated and not just the frame.
    host.Invalidate(TRUE);
    EXPECT_EQ(At(Shot(frame), 20, 10), Face);
}

TEST(Frames, FlatFramesAreRulesAndNarrowOnesAreNeverFilled)
{
    AnsweringHost host(200, 100, Face);
    CFrameStatic flat, narrow;
    ASSERT_TRUE(flat.Create(L"", Visible, RECT { 0, 0, 50, 2 }, &host, 1));
    ASSERT_TRUE(narrow.Create(L"", Visible, RECT { 100, 0, 106, 20 }, &host, 2));
    flat.EnableDrawBK(1);
    narrow.EnableDrawBK(1);
    flat.Invalidate(TRUE);
    narrow.Invalidate(TRUE);
    // A control 2 pixels high has no inside: all 100 pixels are frame colour although the fill is
    // on.
    EXPECT_EQ(CountOf(Shot(flat), FrameGrey), 50 * 2);
    const platform::PixelBuffer shot = Shot(narrow);
    EXPECT_EQ(At(shot, 0, 10), FrameGrey);
    // Column 3 is inside the 6 pixel wide frame and keeps the host's face in spite of the enabled
    // fill.
    EXPECT_EQ(At(shot, 3, 10), Face);
    EXPECT_EQ(CountOf(shot, RGB(1, 0, 0)), 0);
}

TEST(Frames, GoldenFilledFrame)
{
    AnsweringHost host(80, 40, Face);
    CFrameStatic frame;
    ASSERT_TRUE(frame.Create(L"", Visible, RECT { 0, 0, 80, 40 }, &host, 1));
    frame.SetFrameColor(RGB(60, 60, 160));
    frame.SetBKColor(RGB(250, 250, 210));
    wintest::ExpectWindowLikeGolden(frame, "frame.png");
}

// Turns the child's screen rectangle into the parent's client coordinates, so the result compares
// directly with the rectangles passed to Create.
RECT RectIn(const CWnd& parent, const CWnd& child)
{
    RECT r;
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

// Pumps once so that the pointer rests on the start point, then queues press, move and release
// together. The press starts a move loop that reads the queue itself, so the move and the release
// have to be waiting when it runs.
void Drag(POINT from, POINT to)
{
    hl::MouseMove(from.x, from.y);
    hl::PumpUntilIdle();
    hl::MouseDown(from.x, from.y);
    hl::MouseMove(to.x, to.y);
    hl::MouseUp(to.x, to.y);
    hl::PumpUntilIdle();
}

TEST(Splitter, DraggingTheBarSharesTheParentsHeight)
{
    AnsweringHost host(200, 300);
    CWnd upper, lower;
    ASSERT_TRUE(upper.CreateEx(0, AfxDefaultWndClass(), L"", Visible, RECT { 0, 0, 200, 100 }, &host, 1));
    ASSERT_TRUE(lower.CreateEx(0, AfxDefaultWndClass(), L"", Visible, RECT { 0, 106, 200, 300 }, &host, 2));
    CVkSplitter bar;
    ASSERT_TRUE(bar.Create(L"", Visible, RECT { 0, 100, 200, 106 }, &host, 3));
    // Create was given no such style. Without SS_NOTIFY a static control lets mouse input fall
    // through to its parent, and the bar could not be grabbed.
    EXPECT_TRUE(bar.GetStyle() & SS_NOTIFY);
    bar.m_pUpWnd = &upper;
    bar.m_pDownWnd = &lower;

    // The pointer moves by (10, 30), but just the 30 counts: the bar goes from 100 to 130. The
    // upper window then ends at 130 and the lower one starts at 130 + 6 = 136, its bottom staying
    // at 300.
    Drag(POINT { 50, 103 }, POINT { 60, 133 });
    EXPECT_EQ(RectIn(host, bar), (RECT { 0, 130, 200, 136 })) << "the bar moves vertically only";
    EXPECT_EQ(RectIn(host, upper), (RECT { 0, 0, 200, 130 }));
    EXPECT_EQ(RectIn(host, lower), (RECT { 0, 136, 200, 300 }));
    EXPECT_EQ(GetCapture(), HWND()) << "the move loop ended with the button";
}

TEST(Splitter, ABarWithoutWindowsStillMovesAndShowsTheSizingCursor)
{
    AnsweringHost host(200, 300);
    CVkSplitter bar;
    ASSERT_TRUE(bar.Create(L"", Visible, RECT { 10, 100, 190, 104 }, &host, 3));
    // Hovers without pressing, because the cursor has to change before a drag begins.
    hl::MouseMove(50, 102);
    hl::PumpUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursorW(HINSTANCE(), IDC_SIZENS));
    Drag(POINT { 50, 102 }, POINT { 90, 62 });
    EXPECT_EQ(RectIn(host, bar), (RECT { 10, 60, 190, 64 }));
    const platform::PixelBuffer shot = Shot(bar);
    EXPECT_EQ(CountOf(shot, RGB(255, 255, 255)), 180 * 4) << "the bar is white";
}

TEST(Splitter, ABarWithoutAParentIsLeftWhereItIsPut)
{
    // There is no AnsweringHost here to set this, so it must happen before the first window is
    // created.
    setenv("VEKO_HEADLESS", "1", 1);
    CVkSplitter bar;
    ASSERT_TRUE(bar.CreateEx(0, L"Static", L"", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 6 }, nullptr, 0));
    CWnd other;
    bar.m_pUpWnd = &other;
    // Moves the bar from code while it has a linked window but no parent to share; size and
    // position must come out exactly as given.
    bar.SetWindowPos(nullptr, 30, 40, 100, 6, SWP_NOZORDER);
    RECT r;
    bar.GetWindowRect(&r);
    EXPECT_EQ(r, (RECT { 30, 40, 130, 46 }));
    bar.DestroyWindow();
    hl::PumpUntilIdle();
}

}  // namespace

}  // namespace frame_splitter_test
