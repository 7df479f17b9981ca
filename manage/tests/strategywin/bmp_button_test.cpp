// The strategy dialogs' close button: its size from the strip, its frames and when it clicks.
#include "StrategyWindowKit.h"

#include "manage/strategywin/StrategyBmpButton.h"

namespace strategytest {

namespace {

using Veko::Strategy::CBmpButton;

// A parent that counts the button's clicks.
class ClickCounter : public CWnd {
public:
    std::vector<WPARAM> clicks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The wParam carries the button's identifier, 1400 in these cases; the message is still
        // passed on to the base class.
        if (message == Veko::Strategy::BmpButtonClickMsg) clicks.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class StrategyBmpButton : public testing::Test {
protected:
    StrategyBmpButton()
    {
        parent.CreateEx(0, AfxDefaultWndClass(), L"parent", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, HWND(), HMENU());
        // Three frames of 20 pixels side by side, each in one red value: x = 19 gives 10, x = 20
        // gives 20 and x = 40 gives 30, so a single pixel tells which frame is shown.
        button.SetBitmap(skintest::PaintedBitmap(60, 20, [](int x, int) { return RGB(x < 20 ? 10 : x < 40 ? 20 : 30, 0, 0); }));
        // Created one pixel wide and high, so the 20 by 20 found by the first case can only come
        // from the strip.
        button.Create(RECT { 50, 30, 51, 31 }, &parent, 1400);
        // Takes the pointer off both windows, as the parent starts at 100, 100; a case would
        // otherwise begin with a hover.
        hl::MouseMove(0, 0);
        hl::PumpUntilIdle();
    }
    ~StrategyBmpButton() override
    {
        button.DestroyWindow();
        parent.DestroyWindow();
        hl::PumpUntilIdle();
    }
    // The red of the frame shown: 10 normal, 20 hover, 30 pressed.
    int Shown()
    {
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(button.m_hWnd);
        // The pixel is 0xAARRGGBB, so shifting by 16 leaves red in the low byte: 0xFF0A0000 gives
        // 10.
        return static_cast<int>((shot.at(10, 10) >> 16) & 0xFF);
    }

    ClickCounter parent;
    CBmpButton button;
};

TEST_F(StrategyBmpButton, IsOneFrameOfTheStripInSize)
{
    RECT rect {};
    ::GetWindowRect(button.m_hWnd, &rect);
    EXPECT_EQ(rect.right - rect.left, 20);
    EXPECT_EQ(rect.bottom - rect.top, 20);
    POINT origin { 50, 30 };
    ::ClientToScreen(parent.m_hWnd, &origin);
    EXPECT_EQ(rect.left, origin.x);
    EXPECT_EQ(rect.top, origin.y);
    EXPECT_EQ(Shown(), 10);
}

TEST_F(StrategyBmpButton, ClicksOnlyWhenReleasedOverItShowingThePressedFrame)
{
    struct Case {
        const char* what;
        std::vector<std::pair<char, POINT>> steps;  // 'm'ove, 'd'own, 'u'p at a client point
        std::size_t clicks;
    };
    // `out` is beyond the 20 pixel wide button but still over the parent, at 50 + 60 = 110 of its
    // 200 pixels.
    const POINT in { 10, 10 }, out { 60, 10 };
    const std::vector<Case> cases {
        { "press and release inside", { { 'd', in }, { 'u', in } }, 1 },
        { "press, out, release outside", { { 'd', in }, { 'm', out }, { 'u', out } }, 0 },
        { "press, out, back in, release", { { 'd', in }, { 'm', out }, { 'm', in }, { 'u', in } }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent.clicks.clear();
        for (const auto& [step, at] : c.steps) {
            if (step == 'm') MoveTo(button.m_hWnd, at.x, at.y);
            if (step == 'd') PressAt(button.m_hWnd, at.x, at.y);
            if (step == 'u') ReleaseAt(button.m_hWnd, at.x, at.y);
        }
        // Checks number and identifier at once: no click gives an empty vector, one click gives a
        // vector holding 1400.
        EXPECT_EQ(parent.clicks, std::vector<WPARAM>(c.clicks, 1400));
        EXPECT_EQ(button.GetPressMemory(), 0);
        // After a click the pointer is still over the button, so the normal state is asked only of
        // the case that ends outside.
        if (c.clicks == 0) {
            EXPECT_EQ(button.GetState(), CBmpButton::Normal);
        }
        // Ends the hover before the next case; 150, 80 lies outside the button's area in the
        // parent.
        MoveTo(parent.m_hWnd, 150, 80);
    }
}

TEST_F(StrategyBmpButton, ShowsItsFramesAndALeaveForgetsThePress)
{
    MoveTo(button.m_hWnd, 10, 10);
    EXPECT_EQ(Shown(), 20) << "hover";
    PressAt(button.m_hWnd, 10, 10);
    EXPECT_EQ(Shown(), 30) << "pressed";
    MoveTo(button.m_hWnd, 60, 10);
    // The press is still remembered outside the button although the normal frame is shown, which
    // is why coming back and releasing clicks.
    EXPECT_EQ(button.GetPressMemory(), 2);
    EXPECT_EQ(Shown(), 10);
    ::SendMessageW(button.m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(button.GetPressMemory(), 0);
    EXPECT_EQ(button.GetState(), CBmpButton::Normal);
    // Lets go of the mouse button held since PressAt, so it is not down when the next case starts.
    ReleaseAt(button.m_hWnd, 60, 10);
    EXPECT_TRUE(parent.clicks.empty());
}

}  // namespace

}  // namespace strategytest
