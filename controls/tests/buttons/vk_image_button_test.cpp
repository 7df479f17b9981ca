// The first-generation image button: strip frames per state and frame count, the parent's
// background kept from the first paint and repainted by ResetBackColor, the release's hover
// look, the rounded style's fills by state, the focus border over a picture, and the hover tip.
#include "controls/ToolTip.h"
#include "controls/VkImageButton.h"
#include "image_button_fixture.h"
#include "platform/atlimage.h"

namespace {

using btntest::FrameColor;
namespace hl = btntest::hl;

class VkImageButtonTest : public btntest::PaintedParentButtons {
protected:
    // Not yet painted: the first picture paint takes the parent's background.
    void Make(CVkImageButton& button, const wchar_t* text = L"")
    {
        ASSERT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 40), &parent, 61));
    }

    // Kept in the fixture so that the picture files last as long as the test that loads them.
    btntest::PictureFiles files;
};

TEST_F(VkImageButtonTest, FramesByStateAndCount)
{
    struct Case {
        int frames;
        COLORREF normal, hover, pressed, disabled;
    };
    // With three frames the disabled button falls back to frame 0, and with four it has frame 3 to
    // itself.
    const Case cases[] = {
        { 3, FrameColor(0), FrameColor(1), FrameColor(2), FrameColor(0) },
        { 4, FrameColor(0), FrameColor(1), FrameColor(2), FrameColor(3) },
        { 5, FrameColor(0), FrameColor(1), FrameColor(2), Back },  // no picture while disabled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        CVkImageButton button;
        Make(button);
        button.LoadImageFile(files.Strip(c.frames, 10, 8), c.frames);
        // Stops here if the picture did not load. Otherwise the last case, which expects the bare
        // background while disabled, could agree with an image that was never there.
        ASSERT_NE(button.GetImage(), nullptr);
        button.Invalidate();
        EXPECT_EQ(PixelAt(button, 30, 15), c.normal);
        Move(button, 30, 15);
        EXPECT_EQ(PixelAt(button, 30, 15), c.hover);
        ctltest::Down(button, 30, 15);
        EXPECT_EQ(PixelAt(button, 30, 15), c.pressed);
        ctltest::Up(button, 30, 15);
        EXPECT_EQ(button.GetBtnState(), 2u) << "the release shows the hover look";
        EXPECT_EQ(PixelAt(button, 30, 15), c.hover);
        // The mouse is still over the button after the release, so it is moved off before the
        // disabled look is read.
        Leave();
        button.EnableWindow(FALSE);
        button.Invalidate();
        EXPECT_EQ(PixelAt(button, 30, 15), c.disabled);
        button.EnableWindow(TRUE);
        button.DestroyWindow();
    }
}

TEST_F(VkImageButtonTest, SelectionShowsThePressedFrameAndAFrameCountOfZeroKeepsThree)
{
    CVkImageButton button;
    Make(button);
    button.LoadImageFile(files.Strip(3, 10, 8), 0);
    // Selection leaves the state at 1 and changes just the frame. Frame 2 shows up at the centre
    // only if the strip is still divided into three despite the count of 0.
    button.Select(TRUE);
    EXPECT_TRUE(button.IsSelect());
    EXPECT_EQ(button.GetBtnState(), 1u);
    EXPECT_EQ(PixelAt(button, 30, 15), FrameColor(2));
    button.Select(FALSE);
    EXPECT_EQ(PixelAt(button, 30, 15), FrameColor(0));
}

TEST_F(VkImageButtonTest, TransparentFramesShowTheParentSnapshotUntilReset)
{
    CVkImageButton button;
    Make(button, L"");
    button.LoadImageFile(files.Strip(3, 10, 8, 0), 3);  // frame 0 fully transparent
    button.Invalidate();
    // This first read also matters for what follows: the paint behind it takes the parent's
    // background, so the colour change below comes after the snapshot.
    EXPECT_EQ(PixelAt(button, 30, 15), Back);
    // The snapshot is not refreshed when the parent changes ...
    parent.m_color = RGB(200, 0, 0);
    parent.Invalidate();
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 30, 15), Back);
    // ... only repainted by ResetBackColor.
    button.ResetBackColor(RGB(0, 200, 0));
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 30, 15), RGB(0, 200, 0));
}

TEST_F(VkImageButtonTest, ImageTextTakesTheStateColours)
{
    CVkImageButton button;
    // The window text is empty, so the letters counted below can come only from SetImageText.
    Make(button, L"");
    button.LoadImageFile(files.Strip(4, 10, 8), 4);
    button.SetImageText(L"WWWW");
    button.SetTextColor(RGB(255, 255, 255));
    button.SetSelectTextColor(RGB(255, 255, 0));
    button.Invalidate();
    auto count = [&](COLORREF c) {
        return btntest::CountPixels(button.m_hWnd, 0, 30, [c](COLORREF p) { return btntest::Near(p, c); });
    };
    EXPECT_GT(count(RGB(255, 255, 255)), 0);
    Move(button, 30, 15);
    EXPECT_GT(count(RGB(255, 255, 0)), 0);
    // The selection colour replaces the text colour while the mouse is over the button; the two
    // are not drawn together.
    EXPECT_EQ(count(RGB(255, 255, 255)), 0);
    Leave();
    button.EnableWindow(FALSE);
    button.Invalidate();
    EXPECT_GT(count(btntest::DisabledGrey), 0);
}

TEST_F(VkImageButtonTest, RoundedFillFollowsTheState)
{
    CVkImageButton button;
    Make(button);
    button.SetType(2);
    // The order is normal, hover, pressed, as the reads of row 0 show. The fourth colour is not
    // read here.
    button.SetBorderColor(RGB(0, 0, 128), RGB(0, 128, 0), RGB(128, 0, 128), 0);
    button.SetBtnBKColor(RGB(250, 240, 200));
    button.SetBtnHoverBKColor(RGB(200, 250, 200));
    button.SetBtnDwonBKColor(RGB(200, 220, 250));
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 30, 15), RGB(250, 240, 200));
    EXPECT_EQ(PixelAt(button, 30, 0), RGB(0, 0, 128));
    Move(button, 30, 15);
    EXPECT_EQ(PixelAt(button, 30, 15), RGB(200, 250, 200));
    EXPECT_EQ(PixelAt(button, 30, 0), RGB(0, 128, 0));
    ctltest::Down(button, 30, 15);
    EXPECT_EQ(PixelAt(button, 30, 15), RGB(200, 220, 250));
    EXPECT_EQ(PixelAt(button, 30, 0), RGB(128, 0, 128));
    // The focus from the press draws the focus rectangle 2 pixels inside.
    EXPECT_NE(PixelAt(button, 30, 2), RGB(200, 220, 250));
    EXPECT_EQ(PixelAt(button, 30, 3), RGB(200, 220, 250));
    // Releases the press so that the test does not end with the mouse button held down.
    ctltest::Up(button, 30, 15);
}

// A picture face shows no focus of its own. With the focus border on, the rounded style's focus
// rectangle runs two pixels inside while the button has the keyboard, and goes with it.
TEST_F(VkImageButtonTest, AFocusBorderOverThePictureFollowsTheKeyboard)
{
    // Both settings run through the same steps, so the case with the border off shows that a
    // picture face gains no mark from the focus alone.
    for (const bool on : { false, true }) {
        SCOPED_TRACE(on);
        CVkImageButton button;
        Make(button);
        button.LoadImageFile(files.Strip(3, 10, 8), 3);
        button.EnableFocusBorder(on);
        button.Invalidate();
        // True when row 2 has marked pixels and row 3 has no more than two. Those two are allowed
        // for the left and right sides of the rectangle, which cross row 3; more would mean a
        // thicker line or something else drawn there.
        const auto dotted = [&] {
            const int row = btntest::CountPixels(button.m_hWnd, 2, 3, [](COLORREF c) { return c != FrameColor(0); });
            const int inside = btntest::CountPixels(button.m_hWnd, 3, 4, [](COLORREF c) { return c != FrameColor(0); });
            return row > 0 && inside <= 2;
        };
        EXPECT_FALSE(dotted());
        // No Invalidate follows either focus change in this test, so the button itself has to
        // repaint when it gains or loses the keyboard.
        button.SetFocus();
        EXPECT_EQ(dotted(), on);
        parent.SetFocus();
        EXPECT_FALSE(dotted()) << "the mark goes with the keyboard";
        button.DestroyWindow();
    }
}

TEST_F(VkImageButtonTest, RoundedSplitTextSitsAroundTheMiddle)
{
    CVkImageButton button;
    // The client area is 100 x 60, which puts the middle at row 30. The counts below split there.
    ASSERT_TRUE(button.Create(L"WWWW", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 70), &parent, 62));
    CFont font;
    LOGFONTW description {};
    description.lfHeight = -12;
    font.CreateFontIndirect(&description);
    button.SetTextFont(HFONT(font.m_hObject.value));
    button.SetType(2);
    button.SetBtnBKColor(RGB(255, 255, 255));
    button.SetTextColor(RGB(220, 0, 0));
    // The first two letters keep the text colour above the middle; the other two are drawn in this
    // colour, with no ink before row 33.
    button.SetTextColor2(RGB(0, 0, 220), 2);
    button.Invalidate();
    auto count = [&](COLORREF c, int top, int bottom) {
        return btntest::CountPixels(button.m_hWnd, top, bottom, [c](COLORREF p) { return btntest::Near(p, c); });
    };
    EXPECT_GT(count(RGB(220, 0, 0), 10, 30), 0);
    EXPECT_EQ(count(RGB(220, 0, 0), 30, 60), 0);
    EXPECT_GT(count(RGB(0, 0, 220), 33, 50), 0);
    EXPECT_EQ(count(RGB(0, 0, 220), 0, 33), 0);
    // The font is declared after the button and so is destroyed before it. Destroying the window
    // here means no window is left using the font by then.
    button.DestroyWindow();
}

TEST_F(VkImageButtonTest, HoverTipShowsAndHidesOnLeave)
{
    // The tip needs a main window, so the parent is put in that role for the length of this test.
    btntest::MainWindowScope main(&parent);
    CVkImageButton button;
    Make(button);
    button.SetType(2);
    button.SetTipMsg(L"撤单\r\n");
    Move(button, 30, 15);
    hl::AdvanceClock(520);
    hl::PumpUntilIdle();
    // The tip is found by its window class, and FindWindowW searches top-level windows only, so it
    // is not a child of the button.
    const HWND tip = ::FindWindowW(L"VKToolTip", nullptr);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(::IsWindowVisible(tip));
    RECT shown {}, place {};
    ::GetWindowRect(tip, &shown);
    ::GetWindowRect(button.m_hWnd, &place);
    EXPECT_EQ(shown.left, place.left);
    // Both rectangles are in screen coordinates and a bottom edge is exclusive, so equal values
    // mean the tip touches the button without covering its first row.
    EXPECT_EQ(shown.bottom, place.top) << "just above the button";
    Leave();
    // The handle found earlier is asked again after the mouse has gone, so a tip that stayed up
    // would be noticed.
    EXPECT_FALSE(::IsWindowVisible(tip));
}

}  // namespace
