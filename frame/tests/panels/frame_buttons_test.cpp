// The frame's buttons: CDrawButton's states, the cell it draws for each, the locked state that
// keeps clicks from the owner, the shared last pointer position, the rounded corners and the
// grey frame; and the frame's picture button, the control library's with the frame's caption.
#include <gtest/gtest.h>

#include "HeadlessEnvironment.h"
#include "controls/VKBmpButtonEx.h"
#include "frame/panels/DrawButton.h"
#include "platform/gdiplus.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"

namespace {

namespace hl = platform::headless;

// The owner's WM_COMMAND parameters in order of arrival. OwnerProc is a free function and cannot
// reach the fixture, so the record stands here; the fixture's constructor empties it, which lets a
// test compare exact counts.
std::vector<WPARAM> g_commands;

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the message is reflected, because the reflection below may return early and
    // the command would then go uncounted.
    if (message == WM_COMMAND) g_commands.push_back(wParam);
    if (message == WM_DRAWITEM || message == WM_COMMAND) {
        // Owner-drawn controls draw themselves through their objects.
        LRESULT result = 0;
        // The control's handle comes from a different place in each message: the DRAWITEMSTRUCT
        // for a paint, lParam itself for a command, cut to 32 bits. If no object takes the
        // message, it falls through to DefWindowProcW.
        if (CWnd::ReflectMessage(message == WM_DRAWITEM ? reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem
                                                        : HWND(static_cast<std::uint32_t>(lParam)),
                                 message, wParam, lParam, &result))
            return result;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

class FrameButtons : public testing::Test {
protected:
    FrameButtons()
    {
        g_commands.clear();
        // The last pointer position is shared by the buttons and outlives a test; left over, it
        // could make this test's first move look like a repeat.
        CDrawButton::ResetLastPointForTesting();
        // A static initialised once: a second registration of the same class name would fail, so
        // later tests only check the result of the first.
        static const bool registered = [] {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = &OwnerProc;
            wc.lpszClassName = L"FrameButtonsOwner";
            // Blue is neither a fill, a frame nor a strip colour in these tests, so an owner pixel
            // cannot pass for a button pixel.
            wc.hbrBackground = ::CreateSolidBrush(RGB(0, 0, 255));
            return ::RegisterClassExW(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        owner = ::CreateWindowExW(0, L"FrameButtonsOwner", L"", WS_POPUP | WS_VISIBLE, 50, 50, 300, 100, HWND(), HMENU(),
                                  HINSTANCE(), nullptr);
        // Three cells of 10 by 10 side by side: red at x 0 to 9, green at 10 to 19, yellow at 20
        // to 29. SetStrip is given the bare pointer, and the fixture keeps ownership.
        strip.reset(new Gdiplus::Bitmap(30, 10));
        Gdiplus::Graphics g(strip.get());
        const Gdiplus::ARGB colours[] = { 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00 };
        for (int i = 0; i < 3; ++i) {
            Gdiplus::SolidBrush brush { Gdiplus::Color(colours[i]) };
            g.FillRectangle(&brush, static_cast<Gdiplus::REAL>(10 * i), 0.0f, 10.0f, 10.0f);
        }
    }
    ~FrameButtons() override
    {
        // A test may make only one button, so the handle is checked first. The windows go here, in
        // the destructor's body, while the strip they draw from still exists.
        for (auto* button : { &first, &second })
            if (button->m_hWnd) button->DestroyWindow();
        ::DestroyWindow(owner);
    }

    void Make(CDrawButton& button, int x, UINT id)
    {
        // The button covers owner points x to x + 79 and 10 to 39, so owner point (15, 15) is
        // client point (5, 5) of a button made at x = 10. A failed assertion leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(button.Create(L"确定", WS_CHILD | WS_VISIBLE, RECT { x, 10, x + 80, 40 }, CWnd::FromHandle(owner), id));
        button.fillColor = RGB(40, 40, 40);
        button.textColor = RGB(255, 255, 255);
        button.SendMessage(WM_SIZE, 0, MAKELPARAM(80, 30));
        hl::PumpUntilIdle();
    }
    // Takes owner coordinates and returns 0xRRGGBB without alpha, the reverse byte order of a
    // COLORREF: a fill of RGB(1, 2, 3) reads as 0x010203. Pending paints are pumped first, or the
    // capture would show the state before them.
    std::uint32_t Pixel(int x, int y)
    {
        hl::PumpUntilIdle();
        const auto shot = hl::CaptureWindow(owner);
        return shot.pixels[static_cast<std::size_t>(y * shot.width + x)] & 0xFFFFFF;
    }
    void ClickOn(int x, int y)
    {
        // The click is injected in screen coordinates. The owner is a popup at (50, 50), so its
        // point (50, 25) becomes (100, 75).
        POINT at { x, y };
        ::ClientToScreen(owner, &at);
        hl::Click(at.x, at.y);
        hl::PumpUntilIdle();
    }

    HWND owner;
    CDrawButton first, second;
    std::unique_ptr<Gdiplus::Bitmap> strip;
};

TEST_F(FrameButtons, APlainButtonShowsItsFillTheGreyFrameAndRoundedCorners)
{
    Make(first, 10, 501);
    // Make passes only WS_CHILD and WS_VISIBLE, so the owner-draw style must come from the
    // button's own creation.
    EXPECT_TRUE(first.GetStyle() & BS_OWNERDRAW);
    EXPECT_EQ(Pixel(50, 20), 0x282828u) << "the fill";
    EXPECT_EQ(Pixel(50, 10), 0xBABABAu) << "the frame";
    // The rounded shape: the corner point belongs to the owner, the edge's middle to the button.
    const auto windowAt = [&](int x, int y) {
        POINT at { x, y };
        ::ClientToScreen(owner, &at);
        return ::WindowFromPoint(at);
    };
    EXPECT_EQ(windowAt(10, 10), owner);
    EXPECT_EQ(windowAt(50, 10), first.m_hWnd);
    // The button now spans x 10 to 129 and y 10 to 39. Point (129, 39) is its extreme corner, cut
    // off by the rounding; (125, 35), four pixels further in on both axes, is inside it.
    first.MoveWindow(10, 10, 120, 30);
    hl::PumpUntilIdle();
    EXPECT_EQ(windowAt(129, 39), owner) << "still rounded after a resize";
    EXPECT_EQ(windowAt(125, 35), first.m_hWnd);
    EXPECT_EQ(Pixel(100, 20), 0x282828u);
}

TEST_F(FrameButtons, ClicksReachTheOwnerExceptWhileLocked)
{
    Make(first, 10, 501);
    ClickOn(50, 25);
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(LOWORD(g_commands[0]), 501);
    EXPECT_EQ(first.buttonState, 0);

    // State 4 is the locked one. It is set straight into the field, and neither click below may
    // change it.
    first.buttonState = 4;
    ClickOn(50, 25);  // so soon after the first that it comes as a double click
    // Two seconds pass so that the next click is a single one again; the lock is thus tried with
    // both kinds of click message.
    hl::AdvanceClock(2000);
    ClickOn(50, 25);
    EXPECT_EQ(g_commands.size(), 1u) << "no click while locked";
    EXPECT_EQ(first.buttonState, 4);
}

TEST_F(FrameButtons, EachStateDrawsItsCellAndADisabledButtonItsStateThreeCellOrCellZero)
{
    Make(first, 10, 501);
    // The list is indexed by cell and names the state each cell is for: cell 2 belongs to state 3.
    // A disabled button therefore finds the yellow cell although no state 2 is listed.
    first.SetStrip(strip.get(), { 0, 1, 3 });
    first.Invalidate();
    EXPECT_EQ(Pixel(15, 15), 0xFF0000u) << "normal: cell 0";
    first.buttonState = 1;
    first.Invalidate();
    EXPECT_EQ(Pixel(15, 15), 0x00FF00u);
    first.EnableWindow(FALSE);
    first.Invalidate();
    EXPECT_EQ(Pixel(15, 15), 0xFFFF00u) << "the cell of state 3";
    EXPECT_EQ(first.buttonState, 1) << "the state is kept";

    // The button is still disabled, so state 3 is looked up, not its kept state 1. No cell is
    // listed for it now, and the red cell 0 is the fallback.
    first.SetStrip(strip.get(), { 0, 1, 2 });
    first.Invalidate();
    EXPECT_EQ(Pixel(15, 15), 0xFF0000u) << "no cell of state 3: cell 0";

    // One colour per cell. The disabled button still falls back to cell 0, so the first colour
    // fills it.
    first.stateColors = { RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9) };
    first.Invalidate();
    EXPECT_EQ(Pixel(60, 30), 0x010203u) << "the cell's colour fills the button";
    EXPECT_EQ(first.CellFor(2), 2);
    EXPECT_EQ(first.CellFor(9), 0);
}

TEST_F(FrameButtons, ASecondMoveToTheSameClientPointIsIgnoredAcrossButtons)
{
    Make(first, 10, 501);
    Make(second, 150, 502);
    first.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(7, 7));
    EXPECT_EQ(first.buttonState, 1);
    // Client point (7, 7) is owner point (17, 17) in the first button and (157, 17) in the second.
    // Only the client coordinates are compared, so the second button drops a move that really is
    // elsewhere.
    second.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(7, 7));
    EXPECT_EQ(second.buttonState, 0) << "the same point, one after the other";
    second.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(8, 7));
    EXPECT_EQ(second.buttonState, 1);
}

TEST_F(FrameButtons, LosingTheFocusEndsThePressedLook)
{
    Make(first, 10, 501);
    Make(second, 150, 502);
    // The press also takes the focus, which the end of the test depends on: no button-up is sent,
    // so only the loss of focus can bring the state back to 0.
    first.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(first.buttonState, 2);
    EXPECT_EQ(::GetFocus(), first.m_hWnd);
    second.SetFocus();
    EXPECT_EQ(first.buttonState, 0);
}

TEST_F(FrameButtons, TheFramesPictureButtonIsTheLibrarysWithAScaledCaption)
{
    CVKBmpButtonEx library;
    // The only difference from the library's button is the caption height handed to the
    // constructor. The expectation goes through ScaleY, so it holds at any display scale, while
    // the library's own height stays at 13.
    CVKBmpButtonEx frame { FrameButtonCaptionHeight() };
    LOGFONTW libraryFont {}, frameFont {};
    ::GetObjectW(library.GetCaptionFont(), sizeof libraryFont, &libraryFont);
    ::GetObjectW(frame.GetCaptionFont(), sizeof frameFont, &frameFont);
    EXPECT_EQ(libraryFont.lfHeight, 13);
    EXPECT_EQ(frameFont.lfHeight, ScaleY(13));
    EXPECT_STREQ(frameFont.lfFaceName, L"Tahoma");
    EXPECT_EQ(frameFont.lfQuality, ANTIALIASED_QUALITY);
}

}  // namespace
