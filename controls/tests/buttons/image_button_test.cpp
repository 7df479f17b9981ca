// The plain image button: caller bitmaps never deleted, the state pictures in the picture and
// opaque styles, a missing disabled bitmap, and the rounded style's border, focus rectangle
// and split line.
#include "controls/ImageButton.h"
#include "image_button_fixture.h"

namespace {

using btntest::FrameColor;
namespace hl = btntest::hl;

// Each state bitmap has its own colour, so one pixel read from the window tells which state was
// painted. The fixture owns the bitmaps and frees them after the test body, when the buttons local
// to that body are already gone.
class ImageButtonTest : public btntest::PaintedParentButtons {
protected:
    ImageButtonTest()
    {
        // One frame of 10 by 10 per bitmap, starting at colour i: bitmaps[2], the normal look,
        // reads as FrameColor(2).
        for (int i = 0; i < 4; ++i) bitmaps[i] = btntest::BitmapStrip(1, 10, 10, i);
    }
    ~ImageButtonTest() override
    {
        for (HBITMAP b : bitmaps) ::DeleteObject(b);
    }
    // Not yet painted, so that the first picture paint takes the parent's background.
    void Make(CImageButton& button, const wchar_t* text = L"")
    {
        // The client area is 60 by 30, far larger than a bitmap. A point such as (55, 25)
        // therefore has picture colour only if the picture was stretched.
        ASSERT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 40), &parent, 71));
    }
    static bool Alive(HBITMAP bitmap)
    {
        BITMAP info {};
        // GetObjectW returns 0 for a handle that has been deleted, so the check needs no drawing.
        return ::GetObjectW(bitmap, sizeof(info), &info) != 0;
    }

    // Pressed, hover, normal, disabled: FrameColor(0) to FrameColor(3).
    HBITMAP bitmaps[4];
};

TEST_F(ImageButtonTest, CallerBitmapsOutliveAttachDetachAndTheButton)
{
    // Not one of the fixture's bitmaps, so the test deletes it itself at the end.
    const HBITMAP second = btntest::BitmapStrip(1, 10, 10, 5);
    {
        // The inner scope ends the button's life before the last checks, which thus cover its
        // destructor as well as DestroyWindow.
        CImageButton button;
        Make(button);
        button.Attach(bitmaps[0], bitmaps[1], bitmaps[2], bitmaps[3]);
        EXPECT_EQ(button.GetType(), 3);
        button.SetType(1);  // not the opaque style: the first wrappers are still let go
        // One handle serves three states and the disabled one is null. Replacing the first set
        // must leave those four bitmaps usable.
        button.Attach(second, second, second, HBITMAP());
        for (HBITMAP b : bitmaps) EXPECT_TRUE(Alive(b));
        button.DetachBitmap();
        EXPECT_EQ(button.GetType(), 0);
        EXPECT_TRUE(Alive(second));
        // Attached once more so that the window is destroyed while it still holds caller bitmaps,
        // not after a detach.
        button.Attach(bitmaps[0], bitmaps[1], bitmaps[2], bitmaps[3]);
        button.DestroyWindow();
    }
    for (HBITMAP b : bitmaps) EXPECT_TRUE(Alive(b));
    EXPECT_TRUE(Alive(second));
    ::DeleteObject(second);
}

// Walks one button through normal, hover, pressed, hover, disabled and normal again, reading a
// point outside the 10 by 10 area an unstretched picture would cover.
TEST_F(ImageButtonTest, OpaqueStyleStretchesTheStatePicture)
{
    CImageButton button;
    Make(button);
    button.Attach(bitmaps[0], bitmaps[1], bitmaps[2], bitmaps[3]);
    hl::PumpUntilIdle();
    EXPECT_EQ(PixelAt(button, 55, 25), FrameColor(2));
    Move(button, 30, 15);
    EXPECT_EQ(PixelAt(button, 55, 25), FrameColor(1));
    ctltest::Down(button, 30, 15);
    EXPECT_EQ(PixelAt(button, 55, 25), FrameColor(0));
    ctltest::Up(button, 30, 15);
    EXPECT_EQ(button.GetBtnState(), 2u) << "the release shows the hover look";
    // The pointer has to be off the button before it is disabled, so that enabling it again is
    // checked against the normal picture and not the hover one.
    Leave();
    button.EnableWindow(FALSE);
    EXPECT_EQ(PixelAt(button, 55, 25), FrameColor(3));
    button.EnableWindow(TRUE);
    EXPECT_EQ(PixelAt(button, 55, 25), FrameColor(2));
}

TEST_F(ImageButtonTest, WithoutADisabledBitmapADisabledButtonPaintsNothing)
{
    // The point (5, 5) lies inside the picture at its own size (style 1) and stretched (style 3),
    // so the same check serves both.
    for (int style : { 1, 3 }) {
        SCOPED_TRACE(style);
        CImageButton button;
        Make(button);
        button.Attach(bitmaps[0], bitmaps[1], bitmaps[2], HBITMAP());
        // Attach itself sets type 3, so another style has to be chosen after it.
        button.SetType(style);
        hl::PumpUntilIdle();
        EXPECT_EQ(PixelAt(button, 5, 5), FrameColor(2));
        button.EnableWindow(FALSE);
        // Asks for a repaint; without it the old pixel could remain simply because no paint was
        // due.
        button.Invalidate();
        EXPECT_EQ(PixelAt(button, 5, 5), FrameColor(2)) << "the last look stays: nothing painted over it";
        button.DestroyWindow();
    }
}

// At its own size the picture covers only 10 by 10: (2, 2) shows the normal bitmap and (50, 25)
// the parent's background.
TEST_F(ImageButtonTest, PictureStyleBlendsAtItsOwnSizeOverTheParentAndDrawsTheImageText)
{
    CImageButton button;
    Make(button);
    button.Attach(bitmaps[0], bitmaps[1], bitmaps[2], bitmaps[3]);
    button.SetType(1);
    button.SetImageText(L"W");
    button.SetTextColor(RGB(255, 255, 255));
    hl::PumpUntilIdle();
    EXPECT_EQ(PixelAt(button, 2, 2), FrameColor(2));
    EXPECT_EQ(PixelAt(button, 50, 25), Back);
    EXPECT_GT(btntest::CountPixels(button.m_hWnd, 0, 30,
                                   [](COLORREF p) { return btntest::Near(p, RGB(255, 255, 255)); }),
              0);
}

TEST_F(ImageButtonTest, RoundedStyleBorderFocusAndSplitLine)
{
    CImageButton button;
    ASSERT_TRUE(button.Create(L"WWWW", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 50), &parent, 72));
    CFont font;
    LOGFONTW description {};
    // A negative height asks for a character height of 12 rather than a cell height.
    description.lfHeight = -12;
    font.CreateFontIndirect(&description);
    button.SetFont(&font);
    button.SetType(2);
    button.SetBtnBKColor(RGB(255, 255, 255));
    button.SetTextColor(RGB(220, 0, 0));
    // The second colour starts at character 2, so "WWWW" is drawn as two red and two blue letters.
    button.SetTextColor2(RGB(0, 0, 220), 2);
    hl::PumpUntilIdle();
    // The middle of the top edge, away from the rounded corners: grey at rest, blue under the
    // mouse.
    EXPECT_EQ(PixelAt(button, 50, 0), RGB(187, 187, 187));
    Move(button, 50, 20);
    EXPECT_EQ(PixelAt(button, 50, 0), RGB(74, 192, 220));
    Leave();
    // Both parts on one line: the first two characters left of the last two.
    const platform::PixelBuffer shot = hl::CaptureWindow(button.m_hWnd);
    // Start values no pixel of the 100 by 40 button can give. If a colour is missing, redRight
    // stays -1 or blueLeft stays 1000 and a check below fails.
    int redRight = -1, blueLeft = 1000, redTop = 1000, blueTop = 1000;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t argb = shot.at(x, y);
            // The capture holds red in bits 16 to 23 while a COLORREF holds it in the low byte, so
            // the channels are taken apart and put together again: 0xFFDC0000 becomes RGB(220, 0,
            // 0).
            const COLORREF c = RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
            if (btntest::Near(c, RGB(220, 0, 0))) redRight = std::max(redRight, x), redTop = std::min(redTop, y);
            if (btntest::Near(c, RGB(0, 0, 220))) blueLeft = std::min(blueLeft, x), blueTop = std::min(blueTop, y);
        }
    EXPECT_GE(redRight, 0);
    EXPECT_LT(redRight, blueLeft);
    EXPECT_LT(blueLeft, 1000);
    // Equal tops within one pixel show that the blue part was not moved to a second line.
    EXPECT_NEAR(redTop, blueTop, 1);

    button.SetFocus();
    hl::PumpUntilIdle();
    EXPECT_NE(PixelAt(button, 50, 2), RGB(255, 255, 255)) << "focus rectangle 2 pixels inside";
    // Row 3 is background again, so the focus line in row 2 is one pixel thick.
    EXPECT_EQ(PixelAt(button, 50, 3), RGB(255, 255, 255));
    // The font is declared after the button and so is destroyed first; the window using it has to
    // go before that.
    button.DestroyWindow();
}

}  // namespace
