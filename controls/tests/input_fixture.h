// Input at client points of a control, pixel reads and golden pictures, shared by the control
// tests that drive headless windows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "golden_sample.h"
#include "platform/afx/afxwin.h"
#include "platform/bitmap_pixels.h"
#include "platform/headless.h"
#include "platform/image.h"

namespace ctltest {

namespace hl = platform::headless;

inline POINT Screen(const CWnd& wnd, int x, int y)
{
    POINT p { x, y };
    ::ClientToScreen(wnd.m_hWnd, &p);
    return p;
}
inline void Move(const CWnd& wnd, int x, int y)
{
    const POINT p = Screen(wnd, x, y);
    hl::MouseMove(p.x, p.y);
    hl::PumpUntilIdle();
}
inline void Down(const CWnd& wnd, int x, int y, int button = 0)
{
    const POINT p = Screen(wnd, x, y);
    hl::MouseMove(p.x, p.y);
    hl::MouseDown(p.x, p.y, button);
    hl::PumpUntilIdle();
}
inline void Up(const CWnd& wnd, int x, int y, int button = 0)
{
    const POINT p = Screen(wnd, x, y);
    hl::MouseMove(p.x, p.y);
    hl::MouseUp(p.x, p.y, button);
    hl::PumpUntilIdle();
}
inline void Click(const CWnd& wnd, int x, int y)
{
    Down(wnd, x, y);
    Up(wnd, x, y);
}
// The colour at a client point of the window, as shown.
inline COLORREF PixelAt(HWND hwnd, int x, int y)
{
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(hwnd);
    const std::uint32_t argb = shot.at(x, y);
    return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
}

// `text` drawn with `font` in `textRect` (DrawText's format, transparent, default colour) over
// `fill` filled with `back`, on a width x height picture: what a control's own drawing of that
// text shows there.
inline platform::PixelBuffer TextPicture(int width, int height, const RECT& fill, COLORREF back, HFONT font,
                                         const std::wstring& text, RECT textRect, UINT format)
{
    const HDC screen = ::GetDC(HWND());
    const HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(back);
    ::FillRect(dc, &fill, brush);
    ::DeleteObject(brush);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(HWND(), screen);
    platform::PixelBuffer picture = platform::BitmapPixels(bitmap);
    ::DeleteObject(bitmap);
    return picture;
}

// Compares a picture with <folder>/<name>.png (a copy goes to the temporary folder to look
// at); VEKO_UPDATE_GOLDEN=1 writes it anew.
inline void ExpectPictureLikeGolden(const std::string& folder, const platform::PixelBuffer& shot, const std::string& name)
{
    ASSERT_FALSE(shot.empty());
    const std::string golden = folder + "/" + name + ".png";
    platform::SaveImageFile(shot, platform::ImageFormat::Png,
                            (std::filesystem::temp_directory_path() / (name + ".png")).string());
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(platform::SaveImageFile(shot, platform::ImageFormat::Png, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

// Compares the window's picture with <folder>/<name>.png.
inline void ExpectGoldenIn(const std::string& folder, HWND hwnd, const std::string& name)
{
    hl::PumpUntilIdle();
    ExpectPictureLikeGolden(folder, hl::CaptureWindow(hwnd), name);
}

}  // namespace ctltest
