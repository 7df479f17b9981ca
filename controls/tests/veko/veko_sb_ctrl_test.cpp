// The stand-alone Veko scroll-bar controls: placement, forwarding to the parent, hiding, and
// attaching to a dialog placeholder.
#include <memory>

#include "controls/VekoSBCtrl.h"
#include "veko_fixture.h"

namespace {

using namespace vekotest;

// The controls under test are children of `parent`, a Recorder that keeps the scroll messages it
// receives. The destructor destroys its window while the member object is still alive.
class VekoSBCtrlTest : public Host {
protected:
    VekoSBCtrlTest() { parent.Make(&host, RECT { 0, 0, 400, 300 }, 9); }
    ~VekoSBCtrlTest() override { parent.DestroyWindow(); }
    // GetWindowRect answers in screen coordinates. Both corners are mapped into the parent's
    // client area so that the result compares directly with the rectangle given to Create.
    static RECT Placed(const CWnd& wnd)
    {
        RECT r {};
        ::GetWindowRect(wnd.m_hWnd, &r);
        POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
        ::ScreenToClient(::GetParent(wnd.m_hWnd), &corners[0]);
        ::ScreenToClient(::GetParent(wnd.m_hWnd), &corners[1]);
        return RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    }

    Recorder parent;
};

TEST_F(VekoSBCtrlTest, ClicksReachTheParentAsItsOwnScrollMessages)
{
    // `asked` is 200 pixels long and 40 thick, but the control keeps only a strip 10 thick at the
    // bottom or right edge, so its top or left becomes 50 - 10 = 40. `secondArrow` is in the
    // placed control's own coordinates: 195 falls in the last 10 of 200.
    struct Case {
        bool vertical;
        RECT asked;
        RECT placed;
        POINT secondArrow;
        UINT message;
    } cases[] = {
        { false, RECT { 10, 10, 210, 50 }, RECT { 10, 40, 210, 50 }, POINT { 195, 5 }, WM_HSCROLL },
        { true, RECT { 10, 10, 50, 210 }, RECT { 40, 10, 50, 210 }, POINT { 5, 195 }, WM_VSCROLL },
    };
    for (const Case& c : cases) {
        std::unique_ptr<CVekoSBCtrlBase> control;
        if (c.vertical)
            control = std::make_unique<CVekoVSBCtrl>();
        else
            control = std::make_unique<CVekoHSBCtrl>();
        ASSERT_TRUE(control->Create(WS_VISIBLE, c.asked, &parent, 60));
        const RECT placed = Placed(*control);
        EXPECT_EQ(placed.left, c.placed.left);
        EXPECT_EQ(placed.top, c.placed.top);
        EXPECT_EQ(placed.right, c.placed.right);
        EXPECT_EQ(placed.bottom, c.placed.bottom);
        EXPECT_EQ(CVekoControl::GetCtrlClass(control->m_hWnd), 6);
        control->SetScrollRange(0, 50);
        parent.scrolls.clear();
        Click(*control, c.secondArrow.x, c.secondArrow.y);
        ASSERT_EQ(parent.scrolls.size(), 1u) << c.vertical;
        EXPECT_EQ(parent.scrolls[0].message, c.message);
        EXPECT_EQ(parent.scrolls[0].wParam, MAKEWPARAM(SB_LINEDOWN, 1));
        // A window's own scroll bar sends lParam 0, whereas a scroll-bar control would send its
        // handle. The parent must see the first kind.
        EXPECT_EQ(parent.scrolls[0].lParam, 0);
        EXPECT_EQ(control->GetScrollPos(), 1);
        // A scroll message sent to the control itself is passed on with its wParam untouched: the
        // parent reads 7 although the control stood at 1.
        EXPECT_EQ(::SendMessageW(control->m_hWnd, c.message, MAKEWPARAM(SB_PAGEDOWN, 7), 0), 0);
        hl::PumpUntilIdle();
        ASSERT_EQ(parent.scrolls.size(), 2u);
        EXPECT_EQ(parent.scrolls[1].wParam, MAKEWPARAM(SB_PAGEDOWN, 7));
        control->DestroyWindow();
    }
}

TEST_F(VekoSBCtrlTest, HidingKeepsRangeAndPosition)
{
    CVekoHSBCtrl control;
    ASSERT_TRUE(control.Create(WS_VISIBLE, RECT { 10, 10, 210, 50 }, &parent, 61));
    SCROLLINFO info;
    info.nMin = 0;
    info.nMax = 80;
    info.nPage = 10;
    info.nPos = 30;
    control.SetScrollInfo(&info);
    control.ShowScrollBar(FALSE);
    EXPECT_FALSE(control.IsWindowVisible());
    SCROLLINFO out;
    control.GetScrollInfo(&out);
    EXPECT_EQ(out.nMax, 80);
    EXPECT_EQ(out.nPos, 30);
    control.ShowScrollBar(TRUE);
    EXPECT_TRUE(control.IsWindowVisible());
    EXPECT_EQ(control.GetScrollPos(), 30);
}

TEST_F(VekoSBCtrlTest, PlaceholderControlMovesToItsStrip)
{
    CWnd placeholder;
    ASSERT_TRUE(placeholder.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, RECT { 20, 30, 70, 130 },
                                     &parent, 62));
    // Detach gives up the handle without destroying the window, so that the control can subclass
    // the same window under its own object.
    const HWND hwnd = placeholder.Detach();
    CVekoVSBCtrl control;
    ASSERT_TRUE(control.SubclassWindow(hwnd));
    // The window already exists, so no creation step runs for the control. This call, made after
    // subclassing, moves it to the right-hand strip: 70 - 10 = 60 to 70, at full height.
    control.AfterSubclassWindow();
    const RECT placed = Placed(control);
    EXPECT_EQ(placed.left, 70 - Thickness);
    EXPECT_EQ(placed.right, 70);
    EXPECT_EQ(placed.top, 30);
    EXPECT_EQ(placed.bottom, 130);
    control.SetScrollRange(0, 9);
    parent.scrolls.clear();
    // The strip is 100 high, so y 95 lies in the second arrow, which covers 90 to 100.
    Click(control, 5, 95);
    ASSERT_EQ(parent.scrolls.size(), 1u);
    EXPECT_EQ(parent.scrolls[0].message, static_cast<UINT>(WM_VSCROLL));
}

}  // namespace
