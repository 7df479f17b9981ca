// The rectangle tracker: its hits and handles, and the drag loop over posted mouse input.
#include <gtest/gtest.h>

#include "platform/afx/afxtracker.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace tracker_test {

namespace {

namespace hl = platform::headless;

// resizeInside puts the handles within the rectangle, which the hit points and drag starts below
// rely on.
constexpr UINT Style = CRectTracker::solidLine | CRectTracker::resizeInside;

// A popup at the screen's origin, so that client and screen points are the same.
class TrackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creation and first showing queue messages of their own; they are pumped out here so that
        // a drag starts from an empty queue.
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, HWND(), HMENU()));
        hl::PumpUntilIdle();
    }
    void TearDown() override { m_wnd.DestroyWindow(); }

    // Presses at `from`, then queues the moves and the release that Track's loop reads.
    BOOL Drag(CRectTracker& tracker, POINT from, POINT to, bool cancel = false)
    {
        hl::MouseMove(from.x, from.y);
        hl::MouseDown(from.x, from.y);
        // The press is consumed before Track starts, because Track gets the starting point as an
        // argument and should find only what follows the press.
        hl::PumpUntilIdle();
        // The rest is queued in advance since Track runs its own message loop and does not return
        // until the drag ends. The stop halfway gives the loop more than one move to follow.
        hl::MouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
        hl::MouseMove(to.x, to.y);
        // Queued ahead of the release, so the drag is cancelled before the button comes up.
        if (cancel) hl::PressKey(VK_ESCAPE);
        hl::MouseUp(to.x, to.y);
        const BOOL changed = tracker.Track(&m_wnd, from);
        // Clears input that Track left unread, such as the release after an Escape, so that it
        // cannot leak into the next drag.
        hl::PumpUntilIdle();
        return changed;
    }

    CWnd m_wnd;
};

TEST_F(TrackerTest, HitsFindTheHandlesInsideTheRectangleAndItsMiddle)
{
    CRectTracker tracker(CRect(100, 100, 300, 200), Style);
    // The points lie one pixel inside each corner or at the middle of a side, then at the limits:
    // (98,150) is two pixels left of the edge, and (300,200) still hits while (301,201) does not.
    const struct {
        POINT point;
        int hit;
    } cases[] = {
        { { 101, 101 }, CRectTracker::hitTopLeft },   { { 299, 101 }, CRectTracker::hitTopRight },
        { { 299, 199 }, CRectTracker::hitBottomRight }, { { 101, 199 }, CRectTracker::hitBottomLeft },
        { { 200, 101 }, CRectTracker::hitTop },       { { 299, 150 }, CRectTracker::hitRight },
        { { 200, 199 }, CRectTracker::hitBottom },    { { 101, 150 }, CRectTracker::hitLeft },
        { { 150, 150 }, CRectTracker::hitMiddle },    { { 98, 150 }, CRectTracker::hitNothing },
        { { 300, 200 }, CRectTracker::hitBottomRight }, { { 301, 201 }, CRectTracker::hitNothing },
    };
    for (const auto& c : cases) EXPECT_EQ(tracker.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;

    CRect square;
    ASSERT_TRUE(tracker.GetHandleRect(CRectTracker::hitBottomRight, &square));
    // The square is 8 pixels wide, from 293 up to but not including 301, which is why the point
    // (300,200) counts as a hit above.
    EXPECT_EQ(square, CRect(293, 193, 301, 201)) << "the line one pixel outside counts";
    CRectTracker plain(CRect(100, 100, 300, 200), CRectTracker::solidLine);
    EXPECT_FALSE(plain.GetHandleRect(CRectTracker::hitTopLeft, &square)) << "no handles without a resize style";
    EXPECT_EQ(plain.HitTest({ 101, 101 }), CRectTracker::hitMiddle);
    // An empty rectangle is hit nowhere, not even at its own corner.
    CRectTracker none(CRect(-1, -1, -1, -1), Style);
    EXPECT_EQ(none.HitTest({ -1, -1 }), CRectTracker::hitNothing);
}

TEST_F(TrackerTest, DragsResizeByAHandleAndMoveByTheMiddle)
{
    CRectTracker tracker(CRect(100, 100, 300, 200), Style);
    // (296,196) lies in the bottom-right handle, so the move by (50,30) shifts just the right and
    // bottom sides: 300 to 350 and 200 to 230.
    EXPECT_TRUE(Drag(tracker, { 296, 196 }, { 346, 226 }));
    EXPECT_EQ(tracker.m_rect, CRect(100, 100, 350, 230));
    EXPECT_EQ(GetCapture(), HWND()) << "the capture is given back";

    // No handle is at (200,150), so all four sides move by (10,-10) and the size stays 250 by 130.
    EXPECT_TRUE(Drag(tracker, { 200, 150 }, { 210, 140 }));
    EXPECT_EQ(tracker.m_rect, CRect(110, 90, 360, 220));

    EXPECT_FALSE(Drag(tracker, { 200, 150 }, { 200, 150 })) << "a press without a move changes nothing";
    EXPECT_FALSE(Drag(tracker, { 50, 50 }, { 80, 80 })) << "a press outside tracks nothing";
    EXPECT_EQ(tracker.m_rect, CRect(110, 90, 360, 220));
}

TEST_F(TrackerTest, EscapePutsTheRectangleBack)
{
    CRectTracker tracker(CRect(100, 100, 300, 200), Style);
    // The moves were already followed when Escape arrives, so the tracker has to undo them as well
    // as report no change.
    EXPECT_FALSE(Drag(tracker, { 150, 150 }, { 250, 250 }, true));
    EXPECT_EQ(tracker.m_rect, CRect(100, 100, 300, 200));
}

// A tracker that keeps its first rectangle, as a derived one may from AdjustRect.
class PinnedTracker : public CRectTracker {
public:
    using CRectTracker::CRectTracker;
    // Counts the change notifications, so that a test can tell "no change" from "changed and put
    // back".
    int changes { 0 };

protected:
    // The argument is the rectangle proposed by the drag. Writing the current one over it refuses
    // each step, whatever the mouse does.
    void AdjustRect(int, LPRECT rect) override { *rect = m_rect; }
    void OnChangedRect(const CRect&) override { ++changes; }
};

TEST_F(TrackerTest, AnAdjustedRectangleIsWhatTheDragTakes)
{
    PinnedTracker tracker(CRect(100, 100, 300, 200), Style);
    // Starts on a handle and really moves, so the refusal in AdjustRect is the only reason for the
    // FALSE.
    EXPECT_FALSE(Drag(tracker, { 296, 196 }, { 400, 300 }));
    EXPECT_EQ(tracker.m_rect, CRect(100, 100, 300, 200));
    EXPECT_EQ(tracker.changes, 0);
}

}  // namespace

}  // namespace tracker_test
