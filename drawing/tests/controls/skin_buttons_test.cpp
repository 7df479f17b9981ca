// The toolbar's skin button (pictures of its strip by state, the disabled look, selection after a
// click, the caption without a picture, the custom drawing) and its colour button (the automatic
// colour, the frames, the pop-up's outside click, the input-seen flag).
#include <string>

#include "ControlsFixture.h"
#include "drawing/toolbar/SkinButton.h"
#include "drawing/toolbar/SkinColorButton.h"

namespace {

using namespace drawingtest;
using Veko::LineKit::CSkinButton;
using Veko::LineKit::CSkinColorButton;

// Drives two toolbar buttons through pointer messages and reads back their state and pixels. The
// skin button tests hand over a strip whose pictures have different colours, so the pixel at the
// middle of the 40 x 20 button tells which picture is shown. The colour button tests open the real
// pop-up with a click, then either pass made-up messages to PreTranslateMessage or click a colour
// cell, and check whether the pop-up is still open. Strips stay owned by the tests; a button gets
// a bare pointer.
class SkinButtonTest : public ControlsTest {
protected:
    void Make(CSkinButton& button, const wchar_t* caption = L"", UINT id = 31)
    {
        ASSERT_TRUE(button.Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 60, 40), &host, id));
        button.Invalidate();
        hl::PumpUntilIdle();
    }
};

TEST_F(SkinButtonTest, StripsShowThePictureOfEachState)
{
    // With two pictures, pressed shares the hover picture; with one, the three states look alike.
    // A count of 0 is passed to SetSkin as it is, over a strip that does hold one picture, and is
    // shown like a count of 1.
    const struct {
        int pictures;
        int normal, hover, pressed;  // the picture shown
    } cases[] = { { 3, 0, 1, 2 }, { 2, 0, 1, 1 }, { 1, 0, 0, 0 }, { 0, 0, 0, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictures);
        const int shown = c.pictures > 0 ? c.pictures : 1;
        // Declared before the button, so it is destroyed after it: the button is given only the
        // pointer and must not outlive the strip.
        auto strip = PictureStrip(shown, 20, 20);
        CSkinButton button;
        Make(button);
        button.SetSkin(strip.get(), c.pictures);
        button.Invalidate();
        EXPECT_EQ(PixelAt(button, 20, 10), StripColor(c.normal));
        Hover(button, 20, 10);
        EXPECT_EQ(button.GetState(), CSkinButton::StateHover);
        EXPECT_EQ(PixelAt(button, 20, 10), StripColor(c.hover));
        Down(button, 20, 10);
        EXPECT_EQ(button.GetState(), CSkinButton::StatePressed);
        EXPECT_EQ(PixelAt(button, 20, 10), StripColor(c.pressed));
        Up(button, 20, 10);
        // Selected by the click: pressed also after the pointer leaves.
        Leave();
        EXPECT_EQ(button.GetState(), CSkinButton::StatePressed);
        EXPECT_TRUE(button.IsSelected());
        EXPECT_EQ(PixelAt(button, 20, 10), StripColor(c.pressed));
        button.SetSelect(0);
        EXPECT_EQ(button.GetState(), CSkinButton::StateNormal);
        EXPECT_EQ(PixelAt(button, 20, 10), StripColor(c.normal));
        // Frees the place and the id for the next case's button.
        button.DestroyWindow();
    }
}

TEST_F(SkinButtonTest, ADisabledButtonIgnoresClicksHoveringAndSelection)
{
    auto strip = PictureStrip(3, 20, 20);
    CSkinButton button;
    Make(button);
    button.SetSkin(strip.get(), 3);
    button.SetState(CSkinButton::StateDisabled);
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 20, 10), RGB(230, 230, 230));
    Hover(button, 20, 10);
    Click(button, 20, 10);
    button.SetSelect(1);
    EXPECT_EQ(button.GetState(), CSkinButton::StateDisabled);
    // Neither the click nor SetSelect is remembered for later: the button has to be selected again
    // once it is back to normal.
    EXPECT_FALSE(button.IsSelected());
    EXPECT_EQ(PixelAt(button, 20, 10), RGB(230, 230, 230));
    button.SetState(CSkinButton::StateNormal);
    button.SetSelect(1);
    EXPECT_EQ(button.GetState(), CSkinButton::StatePressed);
    EXPECT_EQ(PixelAt(button, 20, 10), StripColor(2));
}

TEST_F(SkinButtonTest, WithoutAPictureEveryLookIsTheCaptionCentredOnWhite)
{
    CSkinButton button;
    Make(button, L"图");
    button.Color(CSkinButton::CaptionColor) = RGB(200, 0, 0);
    button.Invalidate();
    const auto captionPixels = [&] {
        const platform::PixelBuffer shot = Shot(button);
        // The bounds start crossed, so the first caption pixel sets both. With no caption pixel at
        // all they would average (40 + 0) / 2 = 20 and pass as centred, which is why callers also
        // demand a count above 10.
        int red = 0, white = 0, left = 40, right = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const std::uint32_t c = shot.at(x, y) & 0xFFFFFF;
                white += c == 0xFFFFFF;
                // Anything not pure white counts as caption, smoothed edge pixels of a lighter red
                // included.
                if (c != 0xFFFFFF) {
                    ++red;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        EXPECT_GT(white, 500);
        // The middle of the caption's extent may lie between columns 17 and 23, as a glyph need
        // not fill its cell evenly.
        EXPECT_NEAR((left + right) / 2.0, 20, 3);
        return red;
    };
    EXPECT_GT(captionPixels(), 10);
    Hover(button, 5, 5);
    EXPECT_EQ(button.GetState(), CSkinButton::StateHover);
    EXPECT_GT(captionPixels(), 10);
    Down(button, 5, 5);
    EXPECT_GT(captionPixels(), 10);
    Up(button, 5, 5);
}

TEST_F(SkinButtonTest, TheCustomDrawingRunsOverTheBufferWithTheStrip)
{
    auto strip = PictureStrip(3, 20, 20);
    CSkinButton button;
    Make(button);
    button.SetSkin(strip.get(), 3);
    int calls = 0;
    Gdiplus::Image* given = nullptr;
    // Marks only the top left 5 x 5 pixels, so one picture can show both the mark and, at the
    // middle, the strip's own colour.
    button.SetCustomDraw([&](const DRAWITEMSTRUCT& item, Gdiplus::Image* image) {
        ++calls;
        given = image;
        const RECT mark { 0, 0, 5, 5 };
        const HBRUSH black = ::CreateSolidBrush(RGB(0, 0, 0));
        ::FillRect(item.hDC, &mark, black);
        ::DeleteObject(black);
    });
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(button, 20, 10), StripColor(0));
    // A lower bound only, since the number of repaints is not fixed.
    EXPECT_GE(calls, 1);
    // The drawing receives the very image given to SetSkin, not a copy.
    EXPECT_EQ(given, strip.get());
}

TEST_F(SkinButtonTest, BadStripsCaptionsAndLateSelectionsDrawNothingWrong)
{
    // No width at all, so there is nothing to divide into three pictures.
    Gdiplus::Bitmap empty(0, 20);
    auto strip = PictureStrip(3, 20, 20);
    const struct {
        Gdiplus::Image* image;
        int pictures;
    } cases[] = { { &empty, 3 }, { strip.get(), 0 }, { strip.get(), 11 }, { strip.get(), -4 } };
    for (const auto& c : cases) {
        CSkinButton button;
        Make(button, L"x");
        button.SetSkin(c.image, c.pictures);
        button.Invalidate();
        // The result is dropped on purpose: taking the picture makes the button paint, and the
        // case passes if that and the clicks run through.
        Shot(button);
        Hover(button, 20, 10);
        Click(button, 20, 10);
        Shot(button);
        button.DestroyWindow();
        // The object outlives its window, so selecting must cope with having no window to repaint.
        button.SetSelect(1);
        button.SetSelect(0);
    }
    CSkinButton wordy;
    Make(wordy, std::wstring(10000, L'字').c_str());
    wordy.Invalidate();
    Shot(wordy);
}

class ColorButtonTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 60, 40), &host, 12000));
        button.EnableAutomaticButton(L"自动", RGB(10, 20, 30));
        button.EnableOtherButton(L"其他颜色...");
        button.SetColumnsNumber(8);
    }
    // Fills in only the message and the screen point; the window handle stays null, so a press is
    // placed by its point alone.
    static MSG Press(POINT screen)
    {
        MSG msg {};
        msg.message = WM_LBUTTONDOWN;
        msg.pt = screen;
        return msg;
    }

    CSkinColorButton button;
};

TEST_F(ColorButtonTest, TheAutomaticMarkerBecomesTheAutomaticColourInsideTwoFrames)
{
    EXPECT_EQ(button.GetColor(), CSkinColorButton::AutomaticColor);
    button.Invalidate();
    // Painting is what swaps the marker for the real colour: GetColor answers the marker before
    // this line and RGB(10, 20, 30) after it.
    EXPECT_EQ(PixelAt(button, 20, 10), RGB(10, 20, 30));
    EXPECT_EQ(button.GetColor(), RGB(10, 20, 30));
    // Inside the button's border: the shadow frame, then the highlight frame, then the colour.
    EXPECT_EQ(PixelAt(button, 2, 10), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(button, 20, 2), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(button, 3, 10), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelAt(button, 4, 10), RGB(10, 20, 30));
    EXPECT_EQ(PixelAt(button, 35, 15), RGB(10, 20, 30));
    // The frames mirror each other across the 40 pixel width: the highlight is at column 3 on the
    // left and 39 - 3 = 36 on the right, with the colour filling 4 to 35.
    EXPECT_EQ(PixelAt(button, 36, 15), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    button.SetColor(RGB(200, 100, 0));
    EXPECT_EQ(PixelAt(button, 20, 10), RGB(200, 100, 0));
}

TEST_F(ColorButtonTest, AnOutsidePressClosesThePopupAndPressesOnItOrTheButtonDoNot)
{
    EXPECT_FALSE(button.HasSeenInput());
    Click(button, 20, 10);
    ASSERT_TRUE(button.IsPopupOpen());
    CRect popup, face;
    button.GetPopup()->GetWindowRect(&popup);
    button.GetWindowRect(&face);

    MSG onPopup = Press({ popup.left + 5, popup.top + 5 });
    button.PreTranslateMessage(&onPopup);
    EXPECT_TRUE(button.HasSeenInput());
    EXPECT_TRUE(button.IsPopupOpen());
    MSG onButton = Press({ face.left + 5, face.top + 5 });
    button.PreTranslateMessage(&onButton);
    EXPECT_TRUE(button.IsPopupOpen());
    // The same outside point as the closing press below, but as a move: the place alone does not
    // close the pop-up.
    MSG moved = Press({ 5, 5 });
    moved.message = WM_MOUSEMOVE;
    button.PreTranslateMessage(&moved);
    EXPECT_TRUE(button.IsPopupOpen());

    // Kept beforehand, to show after the press that the window is destroyed and not merely hidden.
    const HWND bar = button.GetPopup()->GetSafeHwnd();
    MSG outside = Press({ 5, 5 });
    button.PreTranslateMessage(&outside);
    EXPECT_FALSE(button.IsPopupOpen());
    EXPECT_FALSE(::IsWindow(bar));
    hl::PumpUntilIdle();
}

TEST_F(ColorButtonTest, AColourPickedInThePopupBecomesTheColourAndIsAnnounced)
{
    Click(button, 20, 10);
    ASSERT_TRUE(button.IsPopupOpen());
    CMFCColorBar* const bar = button.GetPopup();
    const int pick = 13;
    // Colour and cell are read before the click, because the click closes the pop-up.
    const COLORREF wanted = bar->GetButtonColor(pick);
    const CRect cell = bar->GetButtonRect(pick);
    Click(*bar, cell.CenterPoint().x, cell.CenterPoint().y);
    EXPECT_FALSE(button.IsPopupOpen());
    EXPECT_EQ(button.GetColor(), wanted);
    ASSERT_GE(host.Count(WM_COMMAND), 1);
    // The last message must be the button's own: a WM_COMMAND carries the control's id in the low
    // word and the notification code in the high word.
    const HostMessage& told = host.received.back();
    EXPECT_EQ(LOWORD(told.wParam), 12000);
    EXPECT_EQ(HIWORD(told.wParam), BN_CLICKED);
    EXPECT_EQ(PixelAt(button, 20, 10), wanted);
}

}  // namespace
