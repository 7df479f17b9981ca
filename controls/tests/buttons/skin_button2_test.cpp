// The second-generation skin button: frame rules of its strips, missing style entries, the
// selection against the mouse and focus, the attached picture and the click notification.
#include "buttons/SkinStyles.h"
#include "buttons_fixture.h"
#include "controls/SkinButton2.h"

namespace {

using btntest::FrameColor;
namespace hl = btntest::hl;

// A strip 60 wide is cut into equal frames. With 0 or 1 frames each state uses the whole strip
// from x 0.
TEST(SkinFrames, SourceXFollowsTheFrameCount)
{
    struct Case {
        int frames, hover, pressed, width;
    };
    // Two frames leave no separate pressed picture, so pressed shares the hover frame at 30. Four
    // frames are 15 wide, and the three states use offsets 0, 15 and 30; the last frame at 45 is
    // not reached.
    const Case cases[] = { { 0, 0, 0, 60 }, { 1, 0, 0, 60 }, { 2, 30, 30, 30 }, { 3, 20, 40, 20 }, { 4, 15, 30, 15 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        EXPECT_EQ(zrctrls::SkinFrameX(60, c.frames, zrctrls::SkinNormal), 0);
        EXPECT_EQ(zrctrls::SkinFrameX(60, c.frames, zrctrls::SkinHover), c.hover);
        EXPECT_EQ(zrctrls::SkinFrameX(60, c.frames, zrctrls::SkinPressed), c.pressed);
        EXPECT_EQ(zrctrls::SkinFrameWidth(60, c.frames), c.width);
    }
}

// The button lies at (10, 10) in the host and is 60 by 20, so (30, 10) is its centre and (0, 10)
// its left border.
class SkinButton2Test : public btntest::Buttons {
protected:
    void Make(CSkinButton2& button, const wchar_t* text = L"")
    {
        ASSERT_TRUE(button.Create(text, &host, 31));
        // Create takes no rectangle, so the size comes from this move. Pumping then lets the first
        // paint finish before a test changes anything.
        button.MoveWindow(10, 10, 60, 20);
        hl::PumpUntilIdle();
    }
    void Hover(CSkinButton2& button)
    {
        Move(button, 30, 10);
        // Time is moved on before the queue is pumped, so work that falls due in between is done
        // before the test reads the state.
        hl::AdvanceClock(10);
        hl::PumpUntilIdle();
    }
    // (200, 150) in the host is well outside the button.
    void Leave() { Move(host, 200, 150); }
};

// First the strip, then plain colours, through the same states. GetState gives 1 for hover, 4 for
// pressed and 2 for normal.
TEST_F(SkinButton2Test, StatesPickFillsBordersAndFrames)
{
    CSkinButton2 button;
    Make(button);
    auto strip = btntest::Strip(3, 20, 10);
    button.SetBgImageInfo(strip.get(), 3);
    // The button size follows one frame, not the strip: 60 / 3 = 20.
    EXPECT_EQ(button.GetBtnSize().cx, 20);
    EXPECT_EQ(PixelAt(button, 30, 10), FrameColor(0));
    Hover(button);
    EXPECT_EQ(button.GetState(), 1u);
    EXPECT_EQ(PixelAt(button, 30, 10), FrameColor(1));
    ctltest::Down(button, 30, 10);
    EXPECT_EQ(button.GetState(), 4u);
    EXPECT_EQ(PixelAt(button, 30, 10), FrameColor(2));
    ctltest::Up(button, 30, 10);
    // A release goes back to normal although the pointer is still over the button.
    EXPECT_EQ(button.GetState(), 2u);

    // With the strip taken away, the fill and border colours set next decide the pixels.
    button.SetBgImageInfo(nullptr, 0);
    button.SetBGColor(RGB(10, 10, 10), RGB(20, 20, 20), RGB(30, 30, 30));
    button.SetBorderColor(RGB(110, 0, 0), RGB(120, 0, 0), RGB(130, 0, 0));
    Leave();
    EXPECT_EQ(PixelAt(button, 30, 10), RGB(10, 10, 10));
    EXPECT_EQ(PixelAt(button, 0, 10), RGB(110, 0, 0));
    // Selecting uses the pressed entries, the third colour of each set, without a mouse press.
    button.SetSelect(true);
    EXPECT_EQ(PixelAt(button, 30, 10), RGB(30, 30, 30));
    EXPECT_EQ(PixelAt(button, 0, 10), RGB(130, 0, 0));
}

TEST_F(SkinButton2Test, NoEntriesShowTheParentBrushAndBlackText)
{
    CBrush brush;
    brush.CreateSolidBrush(RGB(0, 0, 200));
    // The host hands this brush out for its child controls. It is only a copy of the handle; the
    // CBrush above still owns it.
    host.ctlBrush = HBRUSH(static_cast<std::uint32_t>(brush.m_hObject.value));
    CSkinButton2 button;
    Make(button, L"WWW");
    EXPECT_EQ(PixelAt(button, 1, 1), RGB(0, 0, 200));
    const platform::PixelBuffer shot = hl::CaptureWindow(button.m_hWnd);
    bool black = false;
    // The mask drops the alpha byte, so opaque black 0xFF000000 counts as 0. The background is
    // blue, so a black pixel comes from the caption.
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) black = black || (shot.at(x, y) & 0xFFFFFF) == 0;
    EXPECT_TRUE(black);
    // The host outlives the local brush, so it must not keep a handle that is about to be deleted.
    host.ctlBrush = HBRUSH();
}

TEST_F(SkinButton2Test, SelectionHoldsAgainstMouseAndFocusUntilAClick)
{
    CSkinButton2 button;
    Make(button);
    button.SetSelect(true);
    EXPECT_TRUE(button.IsSelected());
    Hover(button);
    EXPECT_EQ(button.GetState(), 4u);
    Leave();
    EXPECT_EQ(button.GetState(), 4u);
    button.SetFocus();
    // Giving the focus back makes the button handle a loss as well as a gain; neither may clear
    // the pressed look.
    host.SetFocus();
    hl::PumpUntilIdle();
    EXPECT_EQ(button.GetState(), 4u);
    ctltest::Click(button, 30, 10);
    EXPECT_EQ(button.GetState(), 2u);
    EXPECT_TRUE(button.IsSelected());  // the flag stays; only the look returned to normal
}

TEST_F(SkinButton2Test, ClickNotifiesTheParent)
{
    // The counter is built with the same id, 31, that the button is created with below.
    btntest::ClickCounter parent(31);
    parent.CreateEx(0, AfxDefaultWndClass(), L"p", WS_POPUP | WS_VISIBLE, 400, 100, 100, 60, HWND(), HMENU());
    CSkinButton2 button;
    ASSERT_TRUE(button.Create(L"go", &parent, 31));
    button.MoveWindow(0, 0, 60, 20);
    hl::PumpUntilIdle();
    ctltest::Click(button, 30, 10);
    EXPECT_EQ(parent.clicks, 1);
    // Destroying the parent window also destroys its child window, while both C++ objects still
    // exist.
    parent.DestroyWindow();
}

// The strip is two frames of 8 by 8, 16 wide in all. The last argument picks the side: 1 puts the
// picture at the right, 0 at the left.
TEST_F(SkinButton2Test, AttachedPictureSitsBesideTheText)
{
    CSkinButton2 button;
    Make(button, L"");
    auto attach = btntest::Strip(2, 8, 8);
    button.SetBGColor(RGB(255, 255, 255));
    button.SetAttachImg(attach.get(), 0, 1);  // a count of 0 counts as 1: the whole strip
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 45, 2), FrameColor(0));
    EXPECT_EQ(PixelAt(button, 55, 2), FrameColor(1));
    // With a count of 2 only the first frame is drawn. It is 8 wide, so x 2 shows frame 0 and x 10
    // is already background.
    button.SetAttachImg(attach.get(), 2, 0);
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 2, 2), FrameColor(0));
    EXPECT_EQ(PixelAt(button, 10, 2), RGB(255, 255, 255));
}

TEST_F(SkinButton2Test, FontsAndSizes)
{
    CSkinButton2 button;
    Make(button);
    // Three different heights, so the height GetFont returns tells which state's font is in use:
    // 11 at rest, 13 when selected.
    LOGFONTW normal {}, hover {}, pressed {};
    normal.lfHeight = 11;
    hover.lfHeight = 12;
    pressed.lfHeight = 13;
    button.SetFont(normal, hover, pressed);
    EXPECT_EQ(button.GetFont().lfHeight, 11);
    button.SetSelect(true);
    EXPECT_EQ(button.GetFont().lfHeight, 13);
    EXPECT_EQ(button.GetBestSize().cx, 0);
    button.SetBestSize(40, 22);
    EXPECT_EQ(button.GetBestSize(), CSize(40, 22));
    // A height of 0 makes the set size incomplete, so the size of one frame is used instead: 30 /
    // 2 = 15 wide and 9 high.
    button.SetBestSize(40, 0);
    auto strip = btntest::Strip(2, 15, 9);
    button.SetBgImageInfo(strip.get(), 2);
    EXPECT_EQ(button.GetBestSize(), CSize(15, 9));
    button.MoveWindow(0, 0, 0, 0);  // a zero-size client draws nothing
    hl::PumpUntilIdle();
}

}  // namespace
