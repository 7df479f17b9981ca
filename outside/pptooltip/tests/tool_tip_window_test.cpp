// The tool-tip pop-up, headless: where it shows with and without a pointer, its size, its
// background, the hide timer and a click on a link reaching its receiver.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "platform/windows.h"
#include "pptooltip/PPToolTip.h"

namespace {

// A window procedure is a plain function without access to the fixture, so what it receives is
// kept in globals that SetUp resets.
std::wstring g_clicked;
int g_clicks = 0;

LRESULT ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == pptooltip::LinkClickMsg) {
        // Copies the text while the message is being handled, so the later comparison does not
        // depend on the sender's buffer.
        g_clicked = reinterpret_cast<const wchar_t*>(wParam);
        ++g_clicks;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class ToolTipWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_clicked.clear();
        g_clicks = 0;
        WNDCLASSEXW wc {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &ReceiverProc;
        wc.lpszClassName = L"TipReceiver";
        // The result is not checked: a later test in the same process registers the same class
        // name again.
        RegisterClassExW(&wc);
        owner = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, HWND(), HMENU(), HINSTANCE(), nullptr);
        receiver = CreateWindowExW(0, L"TipReceiver", L"", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
        // A fatal failure here keeps the test body from running without a window.
        ASSERT_TRUE(tip.Create(owner));
    }
    void TearDown() override
    {
        // The fixture's members outlive TearDown, so the owner is destroyed while `tip` still
        // exists.
        DestroyWindow(receiver);
        DestroyWindow(owner);
    }
    RECT Rect() const
    {
        RECT rect {};
        GetWindowRect(tip.GetSafeHwnd(), &rect);
        return rect;
    }

    // Declared first, so it is constructed before `tip` and destroyed after it.
    platform::headless::HeldClock clock;
    HWND owner {};
    HWND receiver {};
    CPPToolTip tip;
};

TEST_F(ToolTipWindowTest, IsATopmostToolPopUpOfItsOwner)
{
    const HWND hwnd = tip.GetSafeHwnd();
    wchar_t name[32] {};
    GetClassNameW(hwnd, name, 32);
    EXPECT_EQ(std::wstring(name), L"CPPToolTip");
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), owner);
    EXPECT_FALSE(tip.IsVisible());
    EXPECT_FALSE(tip.HasTool());
}

TEST_F(ToolTipWindowTest, SizeAndPlaceFollowMarginsAndPointer)
{
    tip.AddTool(owner, L"<b>提示</b> text");
    ASSERT_TRUE(tip.HasTool());
    const SIZE defaults = tip.GetTooltipSize();
    tip.SetMargins(3, 4);
    const SIZE narrow = tip.GetTooltipSize();
    // A margin counts on both sides: 2 * (12 - 3) = 18 less in width, and 2 * (12 - 4) = 16 less
    // in height.
    EXPECT_EQ(defaults.cx - narrow.cx, 2 * (pptooltip::DefaultMargin - 3));
    EXPECT_EQ(defaults.cy - narrow.cy, 2 * (pptooltip::DefaultMargin - 4));
    // The two margins of 3 make 6; anything above that is the text's width.
    EXPECT_GT(narrow.cx, 6);

    // Without a pointer the point is the lower left corner.
    tip.ShowHelpTooltip({ 500, 400 });
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(tip.IsVisible());
    RECT rect = Rect();
    EXPECT_EQ(rect.left, 500);
    EXPECT_EQ(rect.bottom, 400);
    EXPECT_EQ(rect.right - rect.left, narrow.cx);

    // With one, its point is there and the balloon below.
    tip.SetPointer(16, 20, 20);
    EXPECT_EQ(tip.GetTooltipSize().cy, narrow.cy + 20);
    tip.ShowHelpTooltip({ 300, 200 });
    rect = Rect();
    EXPECT_EQ(rect.left, 280);
    EXPECT_EQ(rect.top, 200);
    EXPECT_EQ(rect.bottom - rect.top, narrow.cy + 20);
}

TEST_F(ToolTipWindowTest, PaintsItsBackgroundAndHidesOnItsTimer)
{
    // Three equal colours make the gradient flat, so the sampled pixel does not depend on its row.
    tip.SetColorBk(RGB(0, 255, 0), RGB(0, 255, 0), RGB(0, 255, 0));
    tip.AddTool(owner, L"x");
    tip.ShowHelpTooltip({ 100, 100 });
    tip.StartHideTimer(5000);
    platform::headless::PumpUntilIdle();
    const platform::PixelBuffer pixels = platform::headless::CaptureWindow(tip.GetSafeHwnd());
    ASSERT_FALSE(pixels.empty());
    // The mask drops the top byte, and pure green reads the same with red and blue in either
    // order.
    EXPECT_EQ(pixels.at(3, 3) & 0xFFFFFFu, 0x00FF00u);  // inside the border, in the margin

    // One millisecond short of 5000 and then the last one pin the timer to its exact delay.
    platform::headless::AdvanceClock(4999);
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(tip.IsVisible());
    platform::headless::AdvanceClock(1);
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(tip.IsVisible());
}

TEST_F(ToolTipWindowTest, ALinkClickSendsItsTextToTheReceiver)
{
    tip.SetNotify(receiver);
    tip.AddTool(owner, L"说明 <a href=\"ESC\">不再提示</a>");
    tip.ShowHelpTooltip({ 100, 300 });
    platform::headless::PumpUntilIdle();
    // The link's rectangle is read only after the tip has been shown and its messages pumped.
    ASSERT_EQ(tip.LinkAreas().size(), 1u);
    const RECT link = tip.LinkAreas()[0].rect;
    const RECT window = Rect();

    // Beside the link nothing happens.
    platform::headless::Click(window.left + 2, window.top + 2);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(g_clicks, 0);

    // Link areas are relative to the window, so the window's corner is added to the link's middle
    // to get the click's position.
    platform::headless::Click(window.left + (link.left + link.right) / 2, window.top + (link.top + link.bottom) / 2);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(g_clicks, 1);
    EXPECT_EQ(g_clicked, L"ESC");
}

}  // namespace
