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

// A parent that paints its whole client area, children included, in one colour, and answers
// WM_CTLCOLORBTN with a brush of it.
class PaintingHost : public CWnd {
public:
    explicit PaintingHost(COLORREF color) : m_color(color) {}
    ~PaintingHost() override
    {
        if (m_brush) ::DeleteObject(m_brush);
    }
    COLORREF m_color;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) return 1;
        if (message == WM_CTLCOLORBTN) {
            if (!m_brush) m_brush = ::CreateSolidBrush(m_color);
            return static_cast<LRESULT>(m_brush.value);
        }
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

private:
    HBRUSH m_brush;
};

// A frame of a picture for the goldens: FrameColor(frame) lighter in the upper half, inside a
// darker one-pixel edge.
inline COLORREF FramedPixel(int x, int y, int frameWidth, int height)
{
    const COLORREF c = FrameColor(x / frameWidth);
    const int lx = x % frameWidth;
    if (lx == 0 || lx == frameWidth - 1 || y == 0 || y == height - 1)
        return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2);
    if (y < height / 2) return RGB((GetRValue(c) + 255) / 2, (GetGValue(c) + 255) / 2, (GetBValue(c) + 255) / 2);
    return c;
}

inline std::unique_ptr<Gdiplus::Bitmap> FramedStrip(int frames, int frameWidth, int height)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(frames * frameWidth, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < frames * frameWidth; ++x) {
            const COLORREF c = FramedPixel(x, y, frameWidth, height);
            image->SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}

// The picture buttons' tests on a parent that paints itself `Back`: 200 x 100 at (400, 100).
class PaintedParentButtons : public Buttons {
protected:
    static constexpr COLORREF Back = RGB(30, 60, 90);

    PaintedParentButtons()
    {
        parent.CreateEx(0, AfxDefaultWndClass(), L"parent", WS_POPUP | WS_VISIBLE, 400, 100, 200, 100, HWND(), HMENU());
        hl::PumpUntilIdle();
    }
    ~PaintedParentButtons() override { parent.DestroyWindow(); }
    // The mouse to the parent's far corner, off any button.
    void Leave() { Move(parent, 190, 90); }

    PaintingHost parent { Back };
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

    // A PNG strip whose frame i is FrameColor(i) (or, framed, FramedPixel); `clear` names a
    // frame left fully transparent.
    std::wstring Strip(int frames, int frameWidth, int height, int clear = -1, bool framed = false)
    {
        platform::PixelBuffer image;
        image.width = frames * frameWidth;
        image.height = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const COLORREF c = framed ? FramedPixel(x, y, frameWidth, height) : FrameColor(x / frameWidth);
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

// The top and bottom rows of the window holding pixels near `color`; -1, -1 for none.
inline std::pair<int, int> InkRows(HWND hwnd, COLORREF color)
{
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(hwnd);
    int top = -1, bottom = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t argb = shot.at(x, y);
            if (!Near(RGB(argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF), color)) continue;
            if (top < 0) top = y;
            bottom = y;
        }
    return { top, bottom };
}

}  // namespace btntest
