// The extended buttons: the push button's face colour, picture and caption; the colour button's
// pop-up under itself, the colour picked there and its notice, a press outside that picks
// nothing, and a button that goes while its pop-up is open.
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/afxbutton.h"
#include "platform/clock.h"
#include "platform/headless.h"

namespace hl = platform::headless;

namespace {

// Keeps the wParam of each WM_COMMAND and then passes the message on to CWnd, so a test can count
// the notices and check which control and code each one carries.
class Owner : public CWnd {
public:
    std::vector<WPARAM> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MfcButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is switched only once: a later test finds it virtual already and lets its time
        // run on instead of setting it back.
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300,
                                   HWND(), HMENU()));
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        hl::PumpUntilIdle();
    }
    // Pumps first, so that a pending paint is done before the window is captured. The captured
    // pixel is 0xAARRGGBB while a COLORREF keeps red in its lowest byte, so the channels are taken
    // apart: 0xFF008000 gives RGB(0, 128, 0).
    static COLORREF At(const CWnd& wnd, int x, int y)
    {
        hl::PumpUntilIdle();
        const std::uint32_t argb = hl::CaptureWindow(wnd.GetSafeHwnd()).at(x, y);
        return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
    }
    // Takes a client point; p is a copy, so ClientToScreen changes nothing for the caller. With
    // the owner at (50, 50) and a button at (10, 10), the point (20, 10) is clicked at (80, 70) on
    // the screen. The move is pumped before the click, so the window has seen the mouse arrive.
    static void ClickAt(const CWnd& wnd, CPoint p)
    {
        wnd.ClientToScreen(&p);
        hl::MouseMove(p.x, p.y);
        hl::PumpUntilIdle();
        hl::Click(p.x, p.y);
        hl::PumpUntilIdle();
    }

    Owner owner;
};

TEST_F(MfcButtons, APushButtonDrawsItsFaceColourPictureAndCaption)
{
    CMFCButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &owner, 5));
    // The low four bits hold the button type: created as BS_PUSHBUTTON, the button reports
    // owner-draw.
    EXPECT_EQ(button.GetButtonStyle() & 0x0F, static_cast<UINT>(BS_OWNERDRAW));
    EXPECT_EQ(At(button, 50, 15), ::GetSysColor(COLOR_BTNFACE));
    button.SetFaceColor(RGB(0, 128, 0));
    EXPECT_EQ(At(button, 50, 15), RGB(0, 128, 0));
    EXPECT_EQ(At(button, 0, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT));  // the raised border

    // A picture left of the caption, owned by the button.
    const HDC screen = ::GetDC(HWND());
    const HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen DC, since a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it could not hold the red.
    const HBITMAP picture = ::CreateCompatibleBitmap(screen, 8, 8);
    const HGDIOBJ old = ::SelectObject(dc, picture);
    const RECT all { 0, 0, 8, 8 };
    const HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(dc, &all, red);
    ::DeleteObject(red);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(HWND(), screen);
    button.SetImage(picture);
    EXPECT_EQ(At(button, 1 + 4 + 3, 15), RGB(255, 0, 0));

    button.SetWindowText(L"按钮");
    button.Invalidate();
    int caption = 0;
    // Counts pixels that are not the green face, right of the picture and inside the border. More
    // than 10 of the 1400 shows that text was drawn without fixing the font's exact shapes.
    for (int x = 30; x < 100; ++x)
        for (int y = 5; y < 25; ++y) caption += At(button, x, y) != RGB(0, 128, 0) ? 1 : 0;
    EXPECT_GT(caption, 10);
    // CLR_DEFAULT drops the colour set above, and the system face colour returns.
    button.SetFaceColor(CLR_DEFAULT);
    EXPECT_EQ(At(button, 95, 15), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(MfcButtons, AColourPickedUnderTheColourButtonBecomesItsColourAndIsAnnounced)
{
    CMFCColorButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 70, 30), &owner, 77));
    button.EnableAutomaticButton(L"自动", RGB(9, 9, 9));
    EXPECT_EQ(button.GetAutomaticLabel(), CString(L"自动"));
    EXPECT_EQ(At(button, 20, 10), RGB(9, 9, 9));  // the automatic colour while it has none

    ClickAt(button, { 20, 10 });
    ASSERT_TRUE(button.IsPopupOpen());
    CRect under, bar;
    button.GetWindowRect(&under);
    button.GetPopup()->GetWindowRect(&bar);
    // Both are screen positions: the button spans (60, 60) to (120, 80), so the pop-up opens at
    // (60, 80).
    EXPECT_EQ(bar.TopLeft(), CPoint(under.left, under.bottom));

    // The wanted colour is read while the pop-up is open, because the click on its button closes
    // it.
    CMFCColorBar* const popup = button.GetPopup();
    const COLORREF wanted = popup->GetButtonColor(20);
    ClickAt(*popup, popup->GetButtonRect(20).CenterPoint());
    EXPECT_FALSE(button.IsPopupOpen());
    EXPECT_EQ(button.GetColor(), wanted);
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0], MAKEWPARAM(77, BN_CLICKED));

    // A press outside picks nothing.
    ClickAt(button, { 20, 10 });
    ASSERT_TRUE(button.IsPopupOpen());
    ClickAt(owner, { 390, 290 });
    EXPECT_FALSE(button.IsPopupOpen());
    EXPECT_EQ(button.GetColor(), wanted);
    EXPECT_EQ(owner.commands.size(), 1u);
}

TEST_F(MfcButtons, AColourButtonThatGoesClosesItsPopup)
{
    // Kept outside the block, since the button can no longer be asked for its pop-up once it is
    // gone.
    HWND bar {};
    {
        CMFCColorButton button;
        ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 70, 30), &owner, 78));
        button.OpenPopup();
        ASSERT_TRUE(button.IsPopupOpen());
        bar = button.GetPopup()->GetSafeHwnd();
    }
    // The block's end destroyed the button with its pop-up still open. Neither the pop-up window
    // nor a mouse capture may remain, as a leftover capture would go on taking the mouse input.
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(bar));
    EXPECT_FALSE(::GetCapture());
}

}  // namespace
