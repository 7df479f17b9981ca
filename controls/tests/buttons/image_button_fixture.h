// Picture buttons' tests: theme pictures served by a fake theme service, and ink counts of a
// captured window.
#pragma once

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
