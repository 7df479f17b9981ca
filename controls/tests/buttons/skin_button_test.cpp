// The first-generation skin button: black fallbacks, the pressed look kept after a click,
// always-hover, text over pictures, the drawing callback and the hover tip.
#include "buttons_fixture.h"
#include "controls/SkinButton.h"

namespace {

using btntest::FrameColor;
namespace hl = btntest::hl;

// Buttons are 60 by 20 at (10, 10) in the host; tests end a hover by moving the mouse to (200,
// 150) in the host, outside the button.
class SkinButtonTest : public btntest::Buttons {
protected:
    void Make(CSkinButton& button, const wchar_t* text = L"")
    {
        ASSERT_TRUE(button.Create(text, &host, 41));
        button.MoveWindow(10, 10, 60, 20);
        hl::PumpUntilIdle();
    }
    void Hover(CSkinButton& button)
    {
        Move(button, 30, 10);
        // The clock moves before the pump so that work due by then is handled before the state is
        // read.
        hl::AdvanceClock(10);
        hl::PumpUntilIdle();
    }
};

// With neither colours nor a picture set, the face is filled with black instead of the parent's
// brush that CSkinButton2 falls back to.
TEST_F(SkinButtonTest, NoEntriesFillBlack)
{
    CSkinButton button;
    Make(button);
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 30, 10), RGB(0, 0, 0));
}

// The state runs from 4 after the click to 1 on the next hover and 2 once the mouse leaves.
// CSkinButton2 differs: its release goes straight to 2.
TEST_F(SkinButtonTest, ClickKeepsThePressedLookUntilTheMouseHoversAgain)
{
    CSkinButton button;
    Make(button);
    button.SetBGColor(RGB(10, 10, 10), RGB(20, 20, 20), RGB(30, 30, 30));
    // The single border colour shows in the pressed look; at rest the left column has the fill
    // colour instead.
    button.SetBorderColor(RGB(200, 0, 0));
    ctltest::Click(button, 30, 10);
    EXPECT_EQ(button.GetState(), 4u);
    EXPECT_EQ(PixelAt(button, 30, 10), RGB(30, 30, 30));
    EXPECT_EQ(PixelAt(button, 0, 10), RGB(200, 0, 0));
    Hover(button);
    EXPECT_EQ(button.GetState(), 1u);
    EXPECT_EQ(PixelAt(button, 30, 10), RGB(20, 20, 20));
    Move(host, 200, 150);
    EXPECT_EQ(button.GetState(), 2u);
    EXPECT_EQ(PixelAt(button, 30, 10), RGB(10, 10, 10));
    EXPECT_EQ(PixelAt(button, 0, 10), RGB(10, 10, 10));  // no border when normal
}

TEST_F(SkinButtonTest, PicturesHoverPictureAndAlwaysHover)
{
    CSkinButton button;
    Make(button, L"WWW");
    auto strip = btntest::Strip(3, 20, 10);
    // A separate hover picture with just one frame in colour 0. The strip's own hover frame has
    // colour 1, so the pixel tells which of the two was used.
    auto hover = btntest::Strip(1, 20, 10);
    button.SetBgImageInfo(strip.get(), 3);
    EXPECT_EQ(button.GetBtSize().cx, 20);
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 30, 10), FrameColor(0));
    Hover(button);
    EXPECT_EQ(PixelAt(button, 30, 10), FrameColor(1));
    button.SetFocuseBgImage(hover.get());
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 30, 10), FrameColor(0));  // the whole hover picture
    Move(host, 200, 150);
    button.SetSelect(TRUE);
    EXPECT_EQ(PixelAt(button, 30, 10), FrameColor(2));
    // Always-hover wins over the selection: the pixel changes from the pressed frame 2 to colour 0
    // though the mouse is elsewhere.
    button.SetAlawysHover(TRUE);
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 30, 10), FrameColor(0));
}

TEST_F(SkinButtonTest, CallbackRunsAfterTheSkinOrAlone)
{
    // Static locals can be used in the lambda without a capture.
    static int calls;
    static Gdiplus::Image* seen;
    // Statics keep their value if the test is repeated in one process, so the count is reset here.
    calls = 0;
    CSkinButton button;
    Make(button);
    auto strip = btntest::Strip(1, 20, 10);
    button.SetBgImageInfo(strip.get(), 1);
    button.SetDrawItem(
        [](DRAWITEMSTRUCT* dis, Gdiplus::Image* image) {
            ++calls;
            seen = image;
            // Covers only the top left corner; (2, 2) inside it shows that the callback's paint is
            // not covered by the skin.
            const RECT r { 0, 0, 5, 5 };
            const HBRUSH b = ::CreateSolidBrush(RGB(1, 2, 3));
            ::FillRect(dis->hDC, &r, b);
            ::DeleteObject(b);
        },
        FALSE);
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 2, 2), RGB(1, 2, 3));
    // At least one call, since the number of repaints is not fixed.
    EXPECT_GE(calls, 1);
    EXPECT_EQ(seen, strip.get());
}

TEST_F(SkinButtonTest, HoverTipShowsBelowTheTopEdgeAndHidesOnLeave)
{
    // Starts without a main window, in which case hovering must not show a tip. Once the host is
    // set as main window, the same hover must show one.
    btntest::MainWindowScope main(nullptr);
    CSkinButton button;
    Make(button);
    button.SetTipMsg(L"平仓\r\n");
    Hover(button);
    // A tip window that exists but is hidden passes too; only a visible one fails.
    EXPECT_FALSE(::FindWindowW(L"VKToolTip", nullptr) && ::IsWindowVisible(::FindWindowW(L"VKToolTip", nullptr)))
        << "no main window: no tip";
    // Leaving first makes the second Hover a new entry into the button.
    Move(host, 200, 150);

    main.Set(&host);
    Hover(button);
    const HWND tip = ::FindWindowW(L"VKToolTip", nullptr);
    // An ASSERT, because the calls below need a real handle.
    ASSERT_TRUE(tip);
    EXPECT_TRUE(::IsWindowVisible(tip));
    RECT shown {}, place {};
    ::GetWindowRect(tip, &shown);
    ::GetWindowRect(button.m_hWnd, &place);
    EXPECT_EQ(shown.left, place.left);
    // In screen coordinates the tip's top is the button's top plus the tip's own height plus 2.
    // With a button at 100 and a tip 20 high that is 122.
    EXPECT_EQ(shown.top, place.top + (shown.bottom - shown.top) + 2);
    Move(host, 200, 150);
    EXPECT_FALSE(::IsWindowVisible(tip));
}

}  // namespace
