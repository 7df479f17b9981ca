// The soft-keyboard buttons: clicks reported to the parent, and the looks kept as goldens
// (the version-2 button hovered, the version-1 image list on white, the extended edit
// focused with its strips).
#include <gtest/gtest.h>

#include <vector>

#include "controls/VkPassEdit.h"
#include "controls/VkPassEdit2.h"
#include "controls/VkPassEditEx2.h"
#include "pass_edit_fixture.h"
#include "platform/gdiplus.h"

namespace {

using passtest::Host;

// A 16 x 16 picture: `ground` with a key cap of `key` in the middle.
HBITMAP KeyPicture(COLORREF ground, COLORREF key)
{
    HDC screen = ::GetDC(HWND());
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(HWND(), screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH groundBrush = ::CreateSolidBrush(ground), keyBrush = ::CreateSolidBrush(key);
    RECT all { 0, 0, 16, 16 }, cap { 3, 4, 13, 12 };
    ::FillRect(dc, &all, groundBrush);
    ::FillRect(dc, &cap, keyBrush);
    ::DeleteObject(groundBrush);
    ::DeleteObject(keyBrush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

// A strip of `colors.size()` frames, each `width` x `height`, framed in its colour.
Gdiplus::Bitmap* Strip(int width, int height, const std::vector<Gdiplus::Color>& colors)
{
    auto* strip = new Gdiplus::Bitmap(width * static_cast<int>(colors.size()), height);
    Gdiplus::Graphics g(strip);
    for (size_t i = 0; i < colors.size(); ++i) {
        Gdiplus::SolidBrush fill(colors[i]);
        Gdiplus::SolidBrush inner(Gdiplus::Color(255, 250, 250, 250));
        const auto x = static_cast<Gdiplus::REAL>(i * width);
        g.FillRectangle(&fill, x, 0.0f, static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height));
        g.FillRectangle(&inner, x + 2, 2.0f, static_cast<Gdiplus::REAL>(width - 4), static_cast<Gdiplus::REAL>(height - 4));
    }
    return strip;
}

class KeyboardButton : public ::testing::Test {
protected:
    std::vector<std::pair<WPARAM, LPARAM>> Reports(const platform::headless::MessageRecorder& recorder, UINT message)
    {
        std::vector<std::pair<WPARAM, LPARAM>> reports;
        for (const auto& r : recorder.Records())
            if (r.hwnd == m_host.m_hWnd && r.message == message) reports.emplace_back(r.wParam, r.lParam);
        return reports;
    }
    Host m_host { 240, 44 };
};

}  // namespace

TEST_F(KeyboardButton, ClickOverTheButtonTogglesTheKeyboard)
{
    CVkPassEdit2 edit;
    passtest::Attach(edit, m_host, { 10, 10, 210, 34 }, WS_BORDER | ES_PASSWORD, 1201);
    edit.SetBitmap(KeyPicture(RGB(230, 230, 230), RGB(90, 90, 90)), KeyPicture(RGB(200, 220, 255), RGB(40, 80, 200)),
                   KeyPicture(RGB(120, 160, 230), RGB(20, 40, 120)));
    edit.EnableSoftKeyboardBtn();
    platform::headless::PumpUntilIdle();
    platform::headless::MessageRecorder recorder;
    platform::headless::MouseMove(198, 22);
    platform::headless::PumpUntilIdle();
    platform::headless::Click(198, 22);
    platform::headless::PumpUntilIdle();
    auto reports = Reports(recorder, CVkPassEdit2::WM_KEYBOARD_SHOW);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 1u);
    EXPECT_EQ(reports[0].second, 1201);

    recorder.Clear();
    platform::headless::MouseMove(198, 22);
    platform::headless::PumpUntilIdle();
    platform::headless::MouseDown(198, 22);
    platform::headless::PumpUntilIdle();
    platform::headless::MouseMove(100, 22);
    platform::headless::PumpUntilIdle();
    platform::headless::MouseUp(100, 22);
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(Reports(recorder, CVkPassEdit2::WM_KEYBOARD_SHOW).empty()) << "released away from the button";
}

TEST_F(KeyboardButton, VersionTwoHoveredButtonLooksAsKept)
{
    CVkPassEdit2 edit;
    passtest::Attach(edit, m_host, { 10, 10, 210, 34 }, WS_BORDER | ES_PASSWORD, 1201);
    edit.SetBitmap(KeyPicture(RGB(230, 230, 230), RGB(90, 90, 90)), KeyPicture(RGB(200, 220, 255), RGB(40, 80, 200)),
                   KeyPicture(RGB(120, 160, 230), RGB(20, 40, 120)));
    edit.SetFrameColor(RGB(0, 120, 0));
    edit.SetBGColor(RGB(255, 255, 255));
    edit.EnableSoftKeyboardBtn();
    edit.SetSafeText(L"abc");
    platform::headless::MouseMove(198, 22);
    platform::headless::PumpUntilIdle();
    platform::headless::MouseMove(199, 23);
    passtest::ExpectWindowLikeGolden(m_host.m_hWnd, "pass_edit2_hovered_button.png");
}

TEST_F(KeyboardButton, VersionOneButtonIsItsPictureOnWhiteWithoutSilver)
{
    CVkPassEdit edit;
    passtest::Attach(edit, m_host, { 10, 10, 210, 34 }, WS_BORDER, 1202);
    edit.SetBitmap(KeyPicture(RGB(192, 192, 192), RGB(200, 60, 20)), KeyPicture(RGB(192, 192, 192), RGB(20, 60, 200)),
                   KeyPicture(RGB(192, 192, 192), RGB(20, 20, 20)));
    edit.EnableSoftKeyboardBtn();
    edit.SetSafeText(L"abcd", 1);
    passtest::ExpectWindowLikeGolden(m_host.m_hWnd, "pass_edit1_button.png");
    const platform::PixelBuffer shot = platform::headless::CaptureWindow(m_host.m_hWnd);
    int silver = 0;
    for (int y = 10; y < 34; ++y)
        for (int x = 180; x < 210; ++x) silver += (shot.pixels[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF) == 0xC0C0C0;
    EXPECT_EQ(silver, 0);
}

TEST_F(KeyboardButton, ExtendedEditFocusedWithItsStripsLooksAsKept)
{
    std::unique_ptr<Gdiplus::Bitmap> back(Strip(40, 24, { Gdiplus::Color(255, 160, 160, 160), Gdiplus::Color(255, 60, 120, 220),
                                                          Gdiplus::Color(255, 240, 140, 0) }));
    std::unique_ptr<Gdiplus::Bitmap> keys(Strip(20, 16, { Gdiplus::Color(255, 90, 90, 90), Gdiplus::Color(255, 40, 80, 200),
                                                          Gdiplus::Color(255, 20, 40, 120) }));
    CVkPassEditEx2 edit;
    edit.SetBackImage(back.get(), 3);
    edit.SetKeyBoardImage(keys.get(), 3);
    edit.SetTextStartShift(8);
    passtest::Attach(edit, m_host, { 10, 10, 210, 34 }, ES_PASSWORD, 1203);
    edit.SetBGColor(RGB(255, 255, 255));
    edit.SetTextColor(RGB(0, 0, 0));
    edit.EnableSoftKeyboardBtn();
    edit.SetSafeText(L"abc");
    edit.SetFocus();
    passtest::ExpectWindowLikeGolden(m_host.m_hWnd, "pass_edit_ex2_focused.png");
}

TEST_F(KeyboardButton, ExtendedEditTreatsAZeroFrameCountAsOne)
{
    std::unique_ptr<Gdiplus::Bitmap> back(Strip(40, 24, { Gdiplus::Color(255, 160, 160, 160) }));
    CVkPassEditEx2 edit;
    edit.SetBackImage(back.get(), 0);
    edit.SetKeyBoardImage(back.get(), -2);
    passtest::Attach(edit, m_host, { 10, 10, 210, 34 }, ES_PASSWORD, 1204);
    edit.EnableSoftKeyboardBtn();
    edit.SetFocus();
    platform::headless::PumpUntilIdle();
    RECT client;
    edit.GetClientRect(&client);
    EXPECT_EQ(client.right, 200 - 40 - 5) << "one frame as wide as the strip";
}
