// What the news widget tests share: the component's stage with a theme service answering the
// colours and the small font the news widgets draw with, loaded into the theme values, and
// pixel helpers.
#pragma once

#include "platform/format.h"
#include "shell/QuoteTheme.h"
#include "support/ZRFuncStage.h"
#include "ui/FakeTheme.h"

namespace newstest {

namespace z = zrfunc;
namespace hl = platform::headless;
using zrfunctest::Handle;

// A COLORREF as a captured pixel holds it (0xRRGGBB).
constexpr std::uint32_t Pixel(COLORREF colour)
{
    return (std::uint32_t(GetRValue(colour)) << 16) | (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}

class NewsStage : public zrfunctest::ZRFuncStage {
protected:
    static constexpr COLORREF Background = RGB(10, 20, 30);
    static constexpr COLORREF EvenRow = RGB(40, 50, 60);
    static constexpr COLORREF SelectedRow = RGB(200, 100, 0);
    static constexpr COLORREF Divider = RGB(90, 90, 200);
    static constexpr COLORREF TabText = RGB(0, 200, 0);
    static constexpr COLORREF TabHover = RGB(255, 255, 0);
    static constexpr COLORREF TabSelected = RGB(255, 0, 255);

    NewsStage()
    {
        z::ResetThemeValuesForTesting();
        Colour(L"背景色", Background);
        Colour(L"偶行背景色", EvenRow);
        Colour(L"激活行背景色", SelectedRow);
        Colour(L"分界线颜色", Divider);
        Colour(L"内容窗口页签普通文字色", TabText);
        Colour(L"内容窗口页签悬停文字色", TabHover);
        Colour(L"内容窗口页签选中文字色", TabSelected);
        theme->items[L"Font"][L"通用小汉字"] = { { L"大小", L"-12" }, { L"字体", L"宋体" } };
        z::LoadThemeValues();
    }
    ~NewsStage() override { z::ResetThemeValuesForTesting(); }

    void Colour(const std::wstring& name, COLORREF colour)
    {
        theme->items[L"Color"][name] = { { L"Color", platform::FormatW(L"0x%02X%02X%02X", GetRValue(colour),
                                                                     GetGValue(colour), GetBValue(colour)) } };
    }
    // The theme change as the component's notifier runs it.
    static void ReloadTheme()
    {
        z::ReleaseThemeObjects();
        z::QuoteTheme.loaded = false;
        z::LoadThemeValues();
    }

    static platform::PixelBuffer Shot(HWND hwnd)
    {
        hl::PumpUntilIdle();
        return hl::CaptureWindow(hwnd);
    }
    static std::uint32_t At(const platform::PixelBuffer& shot, int x, int y) { return shot.at(x, y) & 0xFFFFFF; }

    Handle<uitest::FakeThemeSvc> theme { stage.Add<uitest::FakeThemeSvc>() };
};

}  // namespace newstest
