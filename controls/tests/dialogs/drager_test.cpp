// The resize frame of a resizable shadow dialog: where it stands, which edge or corner a point
// names, the cursors, its alpha picture, and a real sizing through the platform's loop.
#include <vector>

#include "controls/Drager.h"
#include "controls/ShadowDlg.h"
#include "dialog_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace drager_test {

using namespace dlgtest;

namespace {

// Exposes the frame and records the hit code of each WM_NCLBUTTONDOWN the dialog receives. With
// swallow set, the message stops here, so a test can look at the code without the base class going
// on to size the window.
class ResizableDlg : public CShadowDlg {
public:
    using CShadowDlg::CShadowDlg;
    CDrager* Drager() const { return m_dragers.empty() ? nullptr : m_dragers.front(); }

    std::vector<WPARAM> sizing;
    bool swallow { true };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCLBUTTONDOWN) {
            sizing.push_back(wParam);
            if (swallow) return 0;
        }
        return CShadowDlg::WindowProc(message, wParam, lParam);
    }
};

class DragerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Resizing is asked for before the window is created. The last assertion of SetUp proves
        // that a frame exists, so the tests may dereference Drager() unchecked.
        dlg.SetCanResize(true);
        ASSERT_TRUE(dlg.CreateIndirect(&Template(WS_POPUP), nullptr));
        dlg.SetWindowPos(nullptr, 100, 100, 300, 200, SWP_NOZORDER | SWP_SHOWWINDOW);
        dlg.SetActiveWindow();
        hl::PumpUntilIdle();
        ASSERT_TRUE(dlg.Drager());
    }
    void TearDown() override
    {
        // A test that fails in mid-drag could leave the mouse captured, and the next test's clicks
        // would then go to the wrong window.
        if (::GetCapture()) ::ReleaseCapture();
        dlg.DestroyWindow();
        hl::PumpUntilIdle();
    }
    ResizableDlg dlg { 0, nullptr };
};

}  // namespace

TEST_F(DragerTest, TheFrameStandsEightPixelsOutOnEachSide)
{
    // The dialog covers 100..400 by 100..300, and eight more pixels on each side give 92..408 by
    // 92..308.
    EXPECT_EQ(WindowRect(*dlg.Drager()), (RECT { 92, 92, 408, 308 }));
    wchar_t name[32] {};
    ::GetClassNameW(*dlg.Drager(), name, 32);
    EXPECT_EQ(std::wstring(name), L"DragerClass");
    EXPECT_EQ(::GetWindow(*dlg.Drager(), GW_OWNER), dlg.m_hWnd);
}

TEST_F(DragerTest, CornersReachThirtyTwoPixelsAlongEachEdge)
{
    // Points are relative to the frame, not the screen. Its size is the dialog's 300 x 200 plus 8
    // on both sides. The far corners therefore begin at 316 - 32 = 284 across and 216 - 32 = 184
    // down, and the pairs 31/32, 183/184 and 283/284 test both sides of each limit.
    const CDrager& frame = *dlg.Drager();  // 316 x 216
    const struct {
        POINT point;
        DragerMode mode;
    } cases[] = {
        { { 3, 20 }, DragerTopLeft },      { { 3, 32 }, DragerLeft },        { { 3, 183 }, DragerLeft },
        { { 3, 184 }, DragerBottomLeft },  { { 31, 3 }, DragerTopLeft },     { { 32, 3 }, DragerTop },
        { { 283, 3 }, DragerTop },         { { 284, 3 }, DragerTopRight },   { { 312, 100 }, DragerRight },
        { { 312, 210 }, DragerBottomRight }, { { 150, 212 }, DragerBottom }, { { 150, 100 }, DragerNone },
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame.HitTest(c.point), c.mode) << c.point.x << "," << c.point.y;
}

TEST_F(DragerTest, APressOnTheBorderAsksTheDialogToSizeFromThere)
{
    // In frame coordinates this is (3, 20): on the left border, but within 32 pixels of the top,
    // so the corner wins over the edge.
    hl::Click(95, 112);  // left border, 20 pixels below the frame's top
    hl::PumpUntilIdle();
    ASSERT_EQ(dlg.sizing.size(), 1u);
    EXPECT_EQ(dlg.sizing[0], static_cast<WPARAM>(HTTOPLEFT));
    // Frame point (108, 213): in the bottom border and far from both corners, hence plain
    // HTBOTTOM.
    hl::Click(200, 305);
    hl::PumpUntilIdle();
    ASSERT_EQ(dlg.sizing.size(), 2u);
    EXPECT_EQ(dlg.sizing[1], static_cast<WPARAM>(HTBOTTOM));
    hl::Click(200, 200);  // through the clear inside to the dialog
    hl::PumpUntilIdle();
    EXPECT_EQ(dlg.sizing.size(), 2u);
}

TEST_F(DragerTest, AReleasedPressSizesTheDialogAndTheFrameFollows)
{
    // Lets the press reach the base class, so the dialog is really sized. The press at (404, 200)
    // is frame point (312, 108), the right edge. Moving 40 pixels left takes the dialog's right
    // side from 400 to 360, and the 20 pixels downwards change nothing because only the width is
    // being dragged.
    dlg.swallow = false;
    // The drag stays over the dialog: headless input goes to the window under the point.
    hl::MouseDown(404, 200);
    hl::MouseMove(364, 220);
    hl::MouseUp(364, 220);
    hl::PumpUntilIdle();
    EXPECT_EQ(WindowRect(dlg), (RECT { 100, 100, 360, 300 }));
    EXPECT_EQ(WindowRect(*dlg.Drager()), (RECT { 92, 92, 368, 308 }));
    // The frame is now 276 wide, so column 270 lies in its right border of 268..275. In the old
    // 316-wide picture that column belonged to the clear inside, so alpha 1 here can only come
    // from a new picture.
    EXPECT_EQ(Alpha(hl::CaptureWindow(*dlg.Drager()), 270, 100), 1) << "drawn again at the new size";
    EXPECT_EQ(::GetActiveWindow(), dlg.m_hWnd) << "the frame never takes the activation";
}

TEST_F(DragerTest, TheCursorNamesTheEdgeOrCorner)
{
    const struct {
        POINT screen;
        LPCWSTR cursor;
    } cases[] = {
        { { 95, 200 }, IDC_SIZEWE },   { { 405, 200 }, IDC_SIZEWE },  { { 200, 95 }, IDC_SIZENS },
        { { 200, 305 }, IDC_SIZENS },  { { 95, 95 }, IDC_SIZENWSE },  { { 405, 305 }, IDC_SIZENWSE },
        { { 405, 95 }, IDC_SIZENESW }, { { 95, 305 }, IDC_SIZENESW },
    };
    // Screen points less the frame's origin of 92 give frame points: (95, 95) is (3, 3), the top
    // left corner. Opposite corners share one diagonal cursor, and opposite edges one straight
    // cursor.
    for (const auto& c : cases) {
        hl::MouseMove(c.screen.x, c.screen.y);
        hl::PumpUntilIdle();
        EXPECT_EQ(::GetCursor(), ::LoadCursorW(HINSTANCE(), c.cursor)) << c.screen.x << "," << c.screen.y;
    }
}

TEST_F(DragerTest, DeactivationDrawsTheBorderAgain)
{
    const HWND frame = *dlg.Drager();
    const RECT r = WindowRect(frame);
    const SIZE size { r.right - r.left, r.bottom - r.top };
    // An all-zero picture wipes the border first, so that any later alpha of 1 proves a redraw
    // instead of showing the picture drawn at creation.
    std::vector<std::uint32_t> blank(static_cast<size_t>(size.cx) * size.cy, 0);
    BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
    ASSERT_TRUE(platform::UpdateLayeredWindowImage(frame, nullptr, &size, blank.data(), 0, &blend, ULW_ALPHA));
    ::SendMessageW(frame, WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(Alpha(hl::CaptureWindow(frame), 3, 100), 0) << "activation draws nothing";
    ::SendMessageW(frame, WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(Alpha(hl::CaptureWindow(frame), 3, 100), 1);
}

TEST(Drager, NarrowFramesAreAlphaOneThroughout)
{
    // Two borders of eight pixels meet exactly at width 16, where column 8 is the first of the
    // right border. At 17 the right border starts at column 9, which leaves column 8 as the one
    // clear column.
    for (const int width : { 16, 17 }) {
        CDrager frame;
        ASSERT_TRUE(frame.CreateEx(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW, L"DragerClass", L"Drager",
                                   WS_POPUP | WS_VISIBLE, 10, 10, width, 60, HWND(), HMENU()));
        frame.DoAlphaBlend();
        const platform::PixelBuffer image = hl::CaptureWindow(frame);
        EXPECT_EQ(Alpha(image, 8, 30), width <= 16 ? 1 : 0) << width;
        // Alpha 1 is practically invisible, yet a layered window still receives the mouse there;
        // at alpha 0 the press would fall through to the window below.
        EXPECT_EQ(image.at(0, 0), 0x01000000u) << "black at alpha 1";
        frame.DestroyWindow();
    }
    CDrager unmade;
    unmade.DoAlphaBlend();  // no window: nothing happens
    EXPECT_EQ(unmade.HitTest(POINT { 0, 0 }), DragerTopLeft) << "an empty frame is all corner";
}

}  // namespace drager_test
