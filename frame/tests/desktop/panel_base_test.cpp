// The panel base's border and caption bands, the splitter overlay that never paints and its
// XOR tracking line, and the list box's hover, drag-out and hover guide.
#include <gtest/gtest.h>

#include "FrameFakes.h"
#include "HeadlessEnvironment.h"
#include "frame/pages/FrameCursors.h"
#include "frame/pages/MvSplitter.h"
#include "frame/pages/MyListBox.h"
#include "frame/pages/VekoDlg.h"
#include "platform/afx/afxgdi.h"
#include "platform/headless.h"

namespace {

namespace hl = platform::headless;

// Checks the desktop panel windows in a headless window system, from pure hit testing up to whole
// mouse gestures. The window fixtures build an owner with its children and pump until idle, so
// each test starts with no message pending. Tests then send messages or play the mouse and look at
// what comes out: return values, captured pixels, or the wParams kept by small recording
// subclasses. The overlay tests compare whole captures of the owner, so nothing but the overlay
// may paint between two captures. The list box tests also hold the clock and move it on by hand.
struct BandCase {
    POINT point;
    LRESULT hit;
};

TEST(PanelBase, BandsAreTestedTopLeftRightBottomThenCaption)
{
    // Right and bottom are exclusive, so x 299 is the last column inside and x 300 hits nothing.
    // The order decides where bands overlap: (297, 120) lies in the caption's rows but is HTRIGHT,
    // because the sides are tested first. The caption takes y 103 to 127, and 128 is already past
    // it.
    const RECT window { 100, 100, 300, 250 };
    const BandCase cases[] = {
        { { 150, 100 }, HTTOP },     { { 150, 102 }, HTTOP },      { { 100, 100 }, HTTOP },  // the corner is the top
        { { 100, 150 }, HTLEFT },    { { 102, 249 }, HTLEFT },     { { 299, 150 }, HTRIGHT },
        { { 297, 120 }, HTRIGHT },   { { 150, 247 }, HTBOTTOM },   { { 150, 249 }, HTBOTTOM },
        { { 150, 103 }, HTCAPTION }, { { 150, 127 }, HTCAPTION },  { { 150, 128 }, 0 },
        { { 200, 200 }, 0 },         { { 300, 150 }, 0 },          { { 150, 250 }, 0 },
    };
    for (const BandCase& c : cases)
        EXPECT_EQ(CVekoDlg::HitTestBands(window, c.point), c.hit) << c.point.x << ", " << c.point.y;
}

class PanelWindows : public testing::Test {
protected:
    PanelWindows()
    {
        // A borderless popup at the screen's origin makes client and screen coordinates the same,
        // which the tests rely on when they pass points.
        owner.CreateEx(0, AfxDefaultWndClass(), L"owner", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300,
                       HWND(), HMENU());
        hl::PumpUntilIdle();
    }
    ~PanelWindows() override
    {
        // Panels local to a test and members of a derived fixture are destructed before this runs,
        // so the owner goes last.
        owner.DestroyWindow();
        hl::PumpUntilIdle();
    }

    CWnd owner;
};

// Keeps the sizing commands instead of entering the sizing loop.
class SizingPanel : public CVekoDlg {
public:
    std::vector<WPARAM> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only WM_SYSCOMMAND stops here. Hit tests and WM_NCLBUTTONDOWN still reach CVekoDlg,
        // whose answer to them is what the test looks at.
        if (message != WM_SYSCOMMAND) return CVekoDlg::WindowProc(message, wParam, lParam);
        commands.push_back(wParam);
        return 0;
    }
};

TEST_F(PanelWindows, TopBorderStartsSizingAndCaptionBandMoves)
{
    SizingPanel panel;
    ASSERT_TRUE(panel.CreateAsChild(&owner));
    EXPECT_EQ(panel.GetDlgCtrlID(), static_cast<int>(VekoDlgControlId));
    EXPECT_EQ(panel.GetStyle() & 0x8u, 0x8u);
    panel.MoveWindow(50, 40, 200, 150);
    hl::PumpUntilIdle();

    // The panel covers (50, 40) to (250, 190) on the screen, so y 41, 60 and 100 lie 1, 20 and 60
    // pixels below its top edge.
    EXPECT_EQ(panel.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(120, 41)), HTTOP);
    EXPECT_EQ(panel.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(120, 60)), HTCAPTION);
    EXPECT_EQ(panel.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(120, 100)), HTCLIENT);

    panel.SendMessage(WM_NCLBUTTONDOWN, HTTOP, MAKELPARAM(120, 41));
    panel.SendMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(249, 189));
    // SC_SIZE is 0xF000 and the low four bits name the edge: WMSZ_TOP is 3 and WMSZ_BOTTOMRIGHT is
    // 8.
    EXPECT_EQ(panel.commands, (std::vector<WPARAM> { 0xF003, 0xF008 }));
}

class Overlay : public PanelWindows {
protected:
    Overlay()
    {
        // A patterned sibling below the overlay, so that every XOR step changes something.
        content.CreateEx(0, AfxDefaultWndClass(), L"content", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, owner.GetSafeHwnd(),
                         HMENU());
        hl::PumpUntilIdle();
        // The pump has to come first: a background erase still pending would wipe the pattern out.
        PaintPattern();
        EXPECT_TRUE(overlay.CreateOverlay(&owner, L"桌面分割线", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                          SplitterOverlayId));
        hl::PumpUntilIdle();
    }
    // Fills the content with 10-pixel tiles whose colour follows their position; the tile at (10,
    // 20) is RGB(10, 20, 30). It draws straight into the window's DC and not in answer to
    // WM_PAINT, so a repaint of the content would not bring the pattern back.
    void PaintPattern()
    {
        const HDC dc = ::GetDC(content.GetSafeHwnd());
        for (int y = 0; y < 300; y += 10)
            for (int x = 0; x < 400; x += 10) {
                const RECT r { x, y, x + 10, y + 10 };
                const HBRUSH b = ::CreateSolidBrush(RGB(x % 256, y % 256, (x + y) % 256));
                ::FillRect(dc, &r, b);
                ::DeleteObject(b);
            }
        ::ReleaseDC(content.GetSafeHwnd(), dc);
    }

    CWnd content;
    CMvSplitter overlay;
};

TEST_F(Overlay, TrackingLineDrawnTwiceGivesBackEveryPixel)
{
    overlay.Cover();
    hl::PumpUntilIdle();
    const platform::PixelBuffer before = hl::CaptureWindow(owner.GetSafeHwnd());

    overlay.DrawTrackingLine(true, 120, 10, 300);
    const platform::PixelBuffer once = hl::CaptureWindow(owner.GetSafeHwnd());
    EXPECT_NE(once.pixels, before.pixels);
    // Across its direction the line covers 119 to 121, and 118 is already outside. Along its
    // direction it starts at 10, so 5 stays untouched.
    EXPECT_NE(once.at(50, 119), before.at(50, 119));
    EXPECT_NE(once.at(50, 121), before.at(50, 121));
    EXPECT_EQ(once.at(50, 118), before.at(50, 118));
    EXPECT_EQ(once.at(5, 120), before.at(5, 120));

    // XOR with the same value twice gives the old value back. No messages are pumped between the
    // draws, so the equality comes from the second draw and not from a repaint.
    overlay.DrawTrackingLine(true, 120, 10, 300);
    EXPECT_EQ(hl::CaptureWindow(owner.GetSafeHwnd()).pixels, before.pixels);

    overlay.DrawTrackingLine(false, 200, 0, 300);
    overlay.DrawTrackingLine(false, 200, 0, 300);
    EXPECT_EQ(hl::CaptureWindow(owner.GetSafeHwnd()).pixels, before.pixels);
}

TEST_F(Overlay, CoverShowsOnTopWithoutPaintingAnything)
{
    // Taken before Cover, so the later comparison also catches an erase or paint caused by showing
    // the overlay.
    const platform::PixelBuffer before = hl::CaptureWindow(owner.GetSafeHwnd());
    overlay.Cover();
    hl::PumpUntilIdle();
    EXPECT_TRUE(overlay.IsWindowVisible());
    RECT r {};
    overlay.GetClientRect(&r);
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.bottom, 300);
    overlay.Invalidate();
    hl::PumpUntilIdle();
    EXPECT_EQ(hl::CaptureWindow(owner.GetSafeHwnd()).pixels, before.pixels);
    overlay.Uncover();
    EXPECT_FALSE(overlay.IsWindowVisible());
}

// Keeps the wParam of each DraggedOutMsg, which carries the index of the dragged item.
class ListParent : public CWnd {
public:
    std::vector<WPARAM> dragged;

protected:
    LRESULT OnDraggedOut(WPARAM wParam, LPARAM)
    {
        dragged.push_back(wParam);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListParent, CWnd)
    ON_MESSAGE(DraggedOutMsg, OnDraggedOut)
END_MESSAGE_MAP()

class ListBox : private platform::headless::HeldClock, public testing::Test {
protected:
    ListBox()
    {
        instructions = stage.Add<frametest::RecordingInstructSvc>();
        parent.CreateEx(0, AfxDefaultWndClass(), L"navigation", WS_POPUP | WS_VISIBLE, 0, 0, 200, 300, HWND(), HMENU());
        list.Create(WS_CHILD | WS_VISIBLE | MyListBoxStyle, RECT { 0, 0, 200, 300 }, &parent, 77);
        // Three rows of 20 pixels fill y 0 to 59: y 30 is item 1, y 45 is item 2, and y 200 is
        // below them all.
        list.SetItemHeight(0, 20);
        for (const wchar_t* text : { L"沪深", L"期货", L"外汇" }) list.AddString(text);
        hl::PumpUntilIdle();
    }
    ~ListBox() override
    {
        // Destroying the parent takes the list's window with it while both objects are still
        // alive.
        parent.DestroyWindow();
        hl::PumpUntilIdle();
    }
    void Drag(POINT from, POINT to)
    {
        hl::MouseMove(from.x, from.y);
        hl::MouseDown(from.x, from.y);
        hl::PumpUntilIdle();
        hl::MouseMove(to.x, to.y);
        hl::PumpUntilIdle();
        hl::MouseUp(to.x, to.y);
        hl::PumpUntilIdle();
        // The next press must not count as a double click.
        hl::AdvanceClock(1000);
        hl::PumpUntilIdle();
    }

    frametest::ServiceStage stage;
    frametest::Handle<frametest::RecordingInstructSvc> instructions;
    ListParent parent;
    CMyListBox list;
};

TEST_F(ListBox, TenPixelsIsNoDragElevenIs)
{
    // Ten pixels on both axes is about 14 in a straight line and still no drag, so it is not the
    // straight-line distance that counts. The second drag moves 11 on one axis alone.
    Drag({ 50, 30 }, { 60, 40 });
    EXPECT_TRUE(parent.dragged.empty());
    Drag({ 50, 30 }, { 50, 41 });
    ASSERT_EQ(parent.dragged.size(), 1u);
    EXPECT_EQ(parent.dragged[0], 1u);
    EXPECT_FALSE(list.IsDragging());
}

TEST_F(ListBox, PressBelowTheItemsOrWithoutSelectionPostsNothing)
{
    Drag({ 50, 200 }, { 50, 260 });
    EXPECT_TRUE(parent.dragged.empty());
    list.SetCurSel(-1);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 10));
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 80));
    EXPECT_TRUE(list.IsDragging());
    // The press on item 0 selects it, so the selection is cleared again during the drag.
    // IsDragging was true just before, so an empty result comes from the missing selection and not
    // from a drag that never began.
    list.SetCurSel(-1);
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 80));
    hl::PumpUntilIdle();
    EXPECT_TRUE(parent.dragged.empty());
}

TEST_F(ListBox, HoverTracksTheHotItemAndRestingShowsTheGuide)
{
    hl::MouseMove(50, 45);
    hl::PumpUntilIdle();
    EXPECT_EQ(list.GetHoverIndex(), 2);
    hl::AdvanceClock(1100);
    hl::PumpUntilIdle();
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"ShowUserGuid");
    EXPECT_EQ(instructions->executed[0].params.at(L"Name"), L"Hide_Navi");
    EXPECT_EQ(instructions->executed[0].params.at(L"Type"), L"NoAnchor");
    list.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(list.GetHoverIndex(), -1);
}

TEST(FrameCursorsTest, TheThreeCursorsLoadAndOthersDoNot)
{
    EXPECT_TRUE(LoadFrameCursor(DragItemCursorId));
    EXPECT_TRUE(LoadFrameCursor(VerticalBarCursorId));
    EXPECT_TRUE(LoadFrameCursor(HorizontalBarCursorId));
    // Loading alone would also pass if both ids gave the same cursor.
    EXPECT_NE(LoadFrameCursor(VerticalBarCursorId), LoadFrameCursor(HorizontalBarCursorId));
    EXPECT_FALSE(LoadFrameCursor(2001));
}

}  // namespace
