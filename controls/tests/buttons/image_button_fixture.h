// Picture buttons' tests: theme pictures served by a fake theme service, and ink counts of a
// captured window.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "FakeTheme.h"
#include "buttons_fixture.h"

namespace btntest {

inline constexpr COLORREF DisabledGrey = RGB(127, 127, 127);

class ThemedButtons : public Buttons {
protected:
    ThemedButtons()
    {
        stage.AddRegistry();
        stage.AddTheme();
    }
    // Makes `picture` the theme's picture `name` of the group "按钮".
    void AddPicture(const std::wstring& name, std::unique_ptr<Gdiplus::Bitmap> picture)
    {
        stage.theme->skins[L"按钮"][name] = name + L".png";
        stage.theme->bitmaps[name + L".png"] = std::move(picture);
    }
    // A one-colour picture.
    static std::unique_ptr<Gdiplus::Bitmap> Plain(COLORREF color, int width = 8, int height = 8)
    {
        auto image = std::make_unique<Gdiplus::Bitmap>(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->SetPixel(x, y, Gdiplus::Color(255, GetRValue(color), GetGValue(color), GetBValue(color)));
        return image;
    }

    uitest::ContainerStage stage;
};

// A parent that paints its whole client area, children included, in one colour.
class PaintingHost : public CWnd {
public:
    explicit PaintingHost(COLORREF color) : m_color(color) {}
    COLORREF m_color;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) return 1;
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(m_hWnd, &ps);
        RECT client {};
        ::GetClientRect(m_hWnd, &client);
        const HBRUSH brush = ::CreateSolidBrush(m_color);
        ::FillRect(dc, &client, brush);
        ::DeleteObject(brush);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
};

// Picture files in a folder of their own, removed with the object.
class PictureFiles {
public:
    PictureFiles()
        : m_dir(std::filesystem::temp_directory_path() /
                ("zrctrls_buttons_" + std::to_string(::getpid()) + "_" + std::to_string(s_next++)))
    {
        std::filesystem::create_directories(m_dir);
    }
    ~PictureFiles() { std::filesystem::remove_all(m_dir); }

    // A PNG strip whose frame i is FrameColor(i); `clear` names a frame left fully transparent.
    std::wstring Strip(int frames, int frameWidth, int height, int clear = -1)
    {
        platform::PixelBuffer image;
        image.width = frames * frameWidth;
        image.height = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const COLORREF c = FrameColor(x / frameWidth);
                const std::uint32_t alpha = x / frameWidth == clear ? 0u : 0xFFu;
                image.pixels.push_back(alpha << 24 | std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 |
                                       GetBValue(c));
            }
        const std::filesystem::path path = m_dir / ("strip" + std::to_string(m_count++) + ".png");
        EXPECT_TRUE(platform::SaveImageFile(image, platform::ImageFormat::Png, path.string()));
        return path.wstring();
    }

private:
    static inline int s_next = 0;
    std::filesystem::path m_dir;
    int m_count { 0 };
};

// Pixels of the window in the rows [top, bottom) for which `pick` holds.
inline int CountPixels(HWND hwnd, int top, int bottom, const std::function<bool(COLORREF)>& pick)
{
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(hwnd);
    int count = 0;
    for (int y = top; y < bottom && y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t argb = shot.at(x, y);
            count += pick(RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb)));
        }
    return count;
}

// Mostly `color`: within 60 on every channel, so antialiased glyph edges count.
inline bool Near(COLORREF a, COLORREF color)
{
    return std::abs(GetRValue(a) - GetRValue(color)) < 60 && std::abs(GetGValue(a) - GetGValue(color)) < 60 &&
        std::abs(GetBValue(a) - GetBValue(color)) < 60;
}

}  // namespace btntest
