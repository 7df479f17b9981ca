/*
 * Checks how an element passes window messages to its children and itself, how repaint requests
 * are gathered until a timer tick, and how coordinates convert between host and element. Messages
 * go straight into HandleMessage through the fixture, and recording elements note each handler
 * call and answer with a value the test sets. Repaint tests move a held clock forward and then
 * pump messages, since both steps are needed before a paint can be counted.
 */
#include <gtest/gtest.h>

#include <memory>

#include "charts/component/WndMsgAgent.h"
#include "platform/headless.h"
#include "testing/HostWindow.h"
#include "testing/RecordingElement.h"

namespace base_ui_test {

namespace hl = platform::headless;
using chartstest::HostWindow;
using chartstest::RecordingChild;
using chartstest::RecordingElement;
using Kinds = std::vector<std::string>;

// As the first base, HeldClock is constructed before the host and the root and destroyed after
// them, so the clock is held for their whole life.
class BaseUITest : private platform::headless::HeldClock, public testing::Test {
protected:
    void SetUp() override
    {
        GetWndMsgAgent();
        root.SetPos(10, 10, 200, 100);
    }
    // Members are destroyed after TearDown, so messages still queued are handled while the host
    // and root exist.
    void TearDown() override { hl::PumpUntilIdle(); }

    int Route(CBaseUI& element, UINT message, POINT client, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        const MSG msg = host.Message(message, client, wParam, lParam);
        return element.HandleMessage(&msg);
    }

    HostWindow host;
    RecordingElement root { &host.record, nullptr };
};

TEST_F(BaseUITest, HiddenRootAnswersNothingNotEvenMouseLeave)
{
    RecordingChild child(&host.record, &root);
    child.SetPos(20, 20, 50, 50);
    root.SetVisible(false);
    for (UINT message : { WM_MOUSELEAVE, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_KEYDOWN, WM_MOUSEWHEEL })
        EXPECT_EQ(Route(root, message, { 30, 30 }), 0) << message;
    EXPECT_TRUE(root.calls.empty());
    EXPECT_TRUE(child.calls.empty());
}

TEST_F(BaseUITest, MouseLeaveGoesToTheElementOnly)
{
    RecordingChild child(&host.record, &root);
    child.SetPos(20, 20, 50, 50);
    // The point lies inside the child, yet the leave is not passed down to it.
    EXPECT_EQ(Route(root, WM_MOUSELEAVE, { 30, 30 }), 1);
    EXPECT_EQ(root.Kinds(), Kinds { "leave" });
    EXPECT_TRUE(child.calls.empty());
}

TEST_F(BaseUITest, PointsArriveInHostClientCoordinates)
{
    // The root starts at (10, 10), so a point converted to the element would arrive as (20, 30).
    EXPECT_EQ(Route(root, WM_LBUTTONDOWN, { 30, 40 }), 1);
    ASSERT_EQ(root.calls.size(), 1u);
    EXPECT_EQ(root.calls[0].point.x, 30);
    EXPECT_EQ(root.calls[0].point.y, 40);
}

TEST_F(BaseUITest, MouseMoveIsConsumedEvenOutsideTheRoot)
{
    EXPECT_EQ(Route(root, WM_MOUSEMOVE, { 350, 250 }), 1);
    EXPECT_EQ(root.Kinds(), Kinds { "move" });
}

TEST_F(BaseUITest, LeftButtonsCountOnlyInsideRightButtonsAnywhere)
{
    EXPECT_EQ(Route(root, WM_LBUTTONDOWN, { 350, 250 }), 0);
    EXPECT_EQ(Route(root, WM_LBUTTONUP, { 350, 250 }), 0);
    EXPECT_EQ(Route(root, WM_LBUTTONDBLCLK, { 350, 250 }), 0);
    EXPECT_TRUE(root.calls.empty());
    // A click inside is consumed even though no callback is set.
    EXPECT_EQ(Route(root, WM_LBUTTONUP, { 50, 50 }), 1);
    // For right buttons the element's answer decides: 0 stays 0, and 7 is reduced to 1, even
    // though the point is outside the root.
    root.answer = 0;
    EXPECT_EQ(Route(root, WM_RBUTTONDOWN, { 350, 250 }), 0);
    root.answer = 7;
    EXPECT_EQ(Route(root, WM_RBUTTONUP, { 350, 250 }), 1);
    EXPECT_EQ(root.Kinds(), (Kinds { "lup", "rdown", "rup" }));
    // A key message returns the handler's answer as it is, 7, where the mouse messages gave 1.
    EXPECT_EQ(Route(root, WM_KEYDOWN, { 0, 0 }, 'A', MAKELPARAM(3, 0x1E)), 7);
    // A message with no handler here gives 0, although the point is inside and answer is still 7.
    EXPECT_EQ(Route(root, 0x0400, { 50, 50 }), 0);
}

TEST_F(BaseUITest, WheelTakesItsScreenPointFromLParam)
{
    root.answer = 1;
    // The handler gets the point from lParam, not the client point (50, 50). The x of -5 tests the
    // sign: read as an unsigned word it would arrive as 65531. The point is outside the root and
    // is delivered all the same.
    EXPECT_EQ(Route(root, WM_MOUSEWHEEL, { 50, 50 }, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(static_cast<WORD>(-5), 700)),
              1);
    ASSERT_EQ(root.calls.size(), 1u);
    EXPECT_EQ(root.calls[0].point.x, -5);
    EXPECT_EQ(root.calls[0].point.y, 700);
}

TEST_F(BaseUITest, OverlappingChildrenFirstConsumerWins)
{
    RecordingChild first(&host.record, &root);
    RecordingChild second(&host.record, &root);
    first.SetPos(20, 20, 100, 50);
    second.SetPos(50, 30, 100, 50);
    // Both consume: the first made is asked first.
    first.answer = second.answer = 1;
    // The first child covers x 20 to 119 and the second 50 to 149, so the point (60, 40) is in
    // both.
    EXPECT_EQ(Route(root, WM_RBUTTONDOWN, { 60, 40 }), 1);
    EXPECT_EQ(first.Kinds(), Kinds { "rdown" });
    EXPECT_TRUE(second.calls.empty());
    EXPECT_TRUE(root.calls.empty());
    // A child answering 0 passes it to its sibling, then to the parent.
    first.answer = 0;
    second.answer = 0;
    root.answer = 1;
    EXPECT_EQ(Route(root, WM_RBUTTONDOWN, { 60, 40 }), 1);
    EXPECT_EQ(first.Kinds(), (Kinds { "rdown", "rdown" }));
    EXPECT_EQ(second.Kinds(), Kinds { "rdown" });
    EXPECT_EQ(root.Kinds(), Kinds { "rdown" });
    // A point in the second only never reaches the first.
    EXPECT_EQ(Route(root, WM_LBUTTONDOWN, { 140, 70 }), 1);
    // At x = 140 the point is past the first child's right edge, so its call count stays at 2.
    EXPECT_EQ(second.calls.back().kind, "ldown");
    EXPECT_EQ(first.calls.size(), 2u);
    first.DetachFromParent();
    second.DetachFromParent();
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST_F(BaseUITest, AHiddenChildPassesTheMessageOn)
{
    RecordingChild child(&host.record, &root);
    child.SetPos(20, 20, 50, 50);
    child.SetVisible(false);
    EXPECT_EQ(Route(root, WM_LBUTTONDOWN, { 30, 30 }), 1);
    EXPECT_TRUE(child.calls.empty());
    EXPECT_EQ(root.Kinds(), Kinds { "ldown" });
    child.DetachFromParent();
}

TEST_F(BaseUITest, ClickCallbacksAnswerForTheElement)
{
    std::vector<POINT> clicks;
    root.SetLButtonUpCallback([&](UINT, POINT point) {
        clicks.push_back(point);
        return 5;
    });
    // The qualified call skips the recording override and returns the callback's 5 unchanged; the
    // routed click further down reports 1. With no callback for button down, the base handler
    // answers 0.
    EXPECT_EQ(root.CBaseUI::OnLButtonUp(0, { 1, 2 }), 5);
    EXPECT_EQ(root.CBaseUI::OnLButtonDown(0, { 1, 2 }), 0);
    EXPECT_EQ(Route(root, WM_LBUTTONUP, { 60, 60 }), 1);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].x, 60);
}

TEST_F(BaseUITest, TenInvalidationsGiveOneRepaintAtTheNextTick)
{
    for (int i = 0; i < 10; ++i) root.Invalidate();
    // Repeated requests leave one mark, and the paint clears it: the first step of the clock gives
    // one paint and the second gives none.
    EXPECT_TRUE(GetWndMsgAgent()->IsInRepaintSet(&root));
    EXPECT_EQ(root.paints, 0);
    hl::AdvanceClock(25);
    hl::PumpUntilIdle();
    EXPECT_EQ(root.paints, 1);
    hl::AdvanceClock(25);
    hl::PumpUntilIdle();
    EXPECT_EQ(root.paints, 1);
}

TEST_F(BaseUITest, HiddenElementIsNotMarkedAndAMarkWaitsForTheShow)
{
    root.SetVisible(false);
    root.Invalidate();
    EXPECT_FALSE(root.IsRepaintPending());
    EXPECT_FALSE(GetWndMsgAgent()->IsInRepaintSet(&root));
    root.SetVisible(true);
    root.Invalidate();
    root.SetVisible(false);
    hl::AdvanceClock(50);
    hl::PumpUntilIdle();
    EXPECT_EQ(root.paints, 0);
    // The mark outlives ticks that pass while the element is hidden, so showing it brings the
    // paint without another Invalidate.
    EXPECT_TRUE(root.IsRepaintPending());
    root.SetVisible(true);
    hl::AdvanceClock(25);
    hl::PumpUntilIdle();
    EXPECT_EQ(root.paints, 1);
}

TEST_F(BaseUITest, DestroyedElementLeavesTheAgent)
{
    auto element = std::make_unique<RecordingElement>(&host.record, nullptr);
    element->Invalidate();
    element->SetTimer(2222, 250);
    // Kept as a key for the lookups after the element is destroyed; it must not be dereferenced
    // then.
    CBaseUI* gone = element.get();
    EXPECT_TRUE(GetWndMsgAgent()->IsInRepaintSet(gone));
    element.reset();
    EXPECT_FALSE(GetWndMsgAgent()->IsInRepaintSet(gone));
    EXPECT_TRUE(GetWndMsgAgent()->LiveTimerIds().empty());
    // Two periods of the 250 timer pass, so a timer or repaint mark left behind would reach the
    // destroyed element here.
    hl::AdvanceClock(500);
    hl::PumpUntilIdle();
}

TEST_F(BaseUITest, ConversionsUndoEachOther)
{
    RECT rect { 15, 25, 90, 70 };
    const RECT original = rect;
    // Subtracts the root's origin (10, 10): 15 becomes 5 and 25 becomes 15; RectToHost adds it
    // back.
    root.RectToLocal(&rect);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 15);
    root.RectToHost(&rect);
    EXPECT_TRUE(EqualRect(&rect, &original));
    POINT point { 12, 13 };
    root.PointToLocal(&point);
    EXPECT_EQ(point.x, 2);
    root.PointToHost(&point);
    EXPECT_EQ(point.x, 12);
    EXPECT_EQ(point.y, 13);
    EXPECT_EQ(root.GetWidth(), 200);
    EXPECT_EQ(root.GetHeight(), 100);
}

TEST_F(BaseUITest, EachElementHasItsOwnIdentifier)
{
    RecordingElement other(&host.record, nullptr);
    EXPECT_GT(other.GetElementId(), root.GetElementId());
    EXPECT_EQ(other.GetSender(), other.GetElementId());
    EXPECT_TRUE(root.Paint(HDC(), nullptr));
    // The rectangle starts at x = 300, beyond the root's right edge at 210, so the base Paint has
    // nothing to draw and returns false.
    const RECT away { 300, 200, 310, 210 };
    EXPECT_FALSE(root.CBaseUI::Paint(HDC(), &away));
}

TEST_F(BaseUITest, KillingATimerThatNeverRanDoesNothing)
{
    root.KillTimer(2222);
    EXPECT_TRUE(root.GetTimerIds().empty());
}

}  // namespace base_ui_test
