// A captioned window shows its text on the caption bar, drawn at once when the text changes,
// and kept clear of the system menu's and the close box's places; the close box shows a cross.
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace {

using namespace wintest;
namespace hl = platform::headless;

using CaptionTest = WindowTest;

// Dark (text) pixels of the caption band between x0 and x1.
int DarkPixels(const platform::PixelBuffer& shot, int x0, int x1)
{
    const int band = GetSystemMetrics(SM_CYCAPTION);
    int dark = 0;
    for (int y = 4; y < band - 2; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = shot.at(x, y);
            const int sum = int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF);
            dark += sum < 200 ? 1 : 0;
        }
    }
    return dark;
}

TEST_F(CaptionTest, TheWindowTextIsDrawnOnTheCaptionBar)
{
    const HWND h = Make(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 50, 50, 320, 120);
    ASSERT_TRUE(h);
    SetActiveWindow(h);
    hl::PumpUntilIdle();
    const int button = GetSystemMetrics(SM_CYCAPTION);
    const platform::PixelBuffer untitled = hl::CaptureWindow(h);
    EXPECT_EQ(DarkPixels(untitled, 8, 320 - button), 0) << "no text, no marks";
    EXPECT_GT(DarkPixels(untitled, 320 - button + 2, 320 - 4), 6) << "the close box shows its cross";

    SetWindowTextW(h, L"测试面板");  // no pumping: the caption shows it at once
    const platform::PixelBuffer titled = hl::CaptureWindow(h);
    EXPECT_GT(DarkPixels(titled, button, 320 / 2), 20);
    EXPECT_EQ(DarkPixels(titled, 320 / 2, 320 - button), 0) << "a short text stays on the left";

    SetWindowTextW(h, std::wstring(200, L'宽').c_str());
    const platform::PixelBuffer cut = hl::CaptureWindow(h);
    EXPECT_GT(DarkPixels(cut, 320 / 2, 320 - button - 4), 20);
    // The close box shows its cross and nothing of the text.
    EXPECT_EQ(DarkPixels(cut, 320 - button + 2, 320 - 4), DarkPixels(untitled, 320 - button + 2, 320 - 4));
    EXPECT_EQ(DarkPixels(cut, 4, button - 2), 0) << "the system menu's place stays clear";
}

TEST_F(CaptionTest, WindowsWithoutACaptionBarShowNoText)
{
    const HWND h = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, 50, 50, 200, 80);
    hl::PumpUntilIdle();
    const platform::PixelBuffer before = hl::CaptureWindow(h);
    SetWindowTextW(h, L"测试面板");
    hl::PumpUntilIdle();
    EXPECT_EQ(hl::CaptureWindow(h).pixels, before.pixels);
}

}  // namespace
