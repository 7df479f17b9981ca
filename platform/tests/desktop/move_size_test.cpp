// Moving and sizing with the mouse stay the platform's own loop; the X window follows it, and
// a move the X side imposes comes back through SetWindowPos.
#include <thread>

#include "desktop_fixture.h"

namespace {

using namespace desktoptest;

constexpr int kMinWidth = 300, kMinHeight = 220;

LRESULT SizingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_SIZING) {
        // The frame keeps the room its layout needs.
        auto* r = reinterpret_cast<RECT*>(lp);
        if (r->right - r->left < kMinWidth) r->right = r->left + kMinWidth;
        if (r->bottom - r->top < kMinHeight) r->bottom = r->top + kMinHeight;
        return TRUE;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class DesktopMoveSizeTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        WNDCLASSEXW wc;
        wc.lpfnWndProc = SizingProc;
        wc.lpszClassName = L"DesktopTestSizing";
        RegisterClassExW(&wc);
        m_w = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 400, 300, L"DesktopTestSizing");
        ASSERT_TRUE(WaitShownAtItsRectangle(m_w));
        m_xid = platform::desktop::NativeWindowOf(m_w);
    }

    // The drag runs on a hand of its own while this thread pumps, as a user's would.
    bool DragAndWait(POINT from, int dx, int dy, RECT want)
    {
        std::thread hand([&] {
            XServer x;
            x.Drag(from, dx, dy);
        });
        const bool ok = PumpUntil([&] { return m_x.Geometry(m_xid) == want && GetCapture() == HWND(); });
        hand.join();
        return ok;
    }

    HWND m_w;
    unsigned long m_xid { 0 };
};

TEST_F(DesktopMoveSizeTest, CaptionDragMovesTheXWindowByTheDrag)
{
    RECT r;
    GetWindowRect(m_w, &r);
    ASSERT_EQ(SendMessageW(m_w, WM_NCHITTEST, 0, MAKELPARAM(r.left + 100, r.top + 10)), HTCAPTION);
    EXPECT_TRUE(DragAndWait(POINT { r.left + 100, r.top + 10 }, 30, 20,
                            RECT { r.left + 30, r.top + 20, r.right + 30, r.bottom + 20 }));
    RECT now;
    GetWindowRect(m_w, &now);
    EXPECT_EQ(now, (RECT { r.left + 30, r.top + 20, r.right + 30, r.bottom + 20 }));
}

TEST_F(DesktopMoveSizeTest, CornerDragResizesAndTheSizingMinimumHolds)
{
    RECT r;
    GetWindowRect(m_w, &r);
    const POINT corner { r.right - 2, r.bottom - 2 };
    ASSERT_EQ(SendMessageW(m_w, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTBOTTOMRIGHT);
    EXPECT_TRUE(DragAndWait(corner, 50, 40, RECT { r.left, r.top, r.right + 50, r.bottom + 40 }));
    // Far inwards: the window stops at its minimum.
    EXPECT_TRUE(DragAndWait(POINT { corner.x + 50, corner.y + 40 }, -300, -250,
                            RECT { r.left, r.top, r.left + kMinWidth, r.top + kMinHeight }));
}

}  // namespace
