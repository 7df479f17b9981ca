// A theme for the caption dialogs and message boxes (colours, fonts, generated pictures), a
// probe that opens their protected state and runs scripted steps inside a modal loop, and
// small pixel helpers. Shared by the tests at 96 and at 144 DPI.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../input_fixture.h"
#include "FakeTheme.h"
#include "controls/CustomScrollBar2.h"
#include "platform/afx/afxwnd.h"
#include "platform/gdiplus.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "platform/winuser_dc.h"

namespace captiontest {

namespace hl = platform::headless;

constexpr COLORREF TitleBack = RGB(30, 80, 150);
constexpr COLORREF Back = RGB(236, 240, 244);
constexpr COLORREF Sunken = RGB(220, 226, 232);
constexpr COLORREF Border = RGB(160, 40, 40);
constexpr COLORREF Back2 = RGB(246, 248, 250);
constexpr COLORREF TradeBack = RGB(252, 250, 240);
constexpr COLORREF Sunken2 = RGB(210, 230, 210);
constexpr COLORREF Border2 = RGB(40, 120, 60);
constexpr COLORREF FailureIcon = RGB(220, 40, 40);
constexpr COLORREF QuestionIcon = RGB(40, 100, 220);
constexpr COLORREF WarningIcon = RGB(240, 160, 0);
constexpr COLORREF InfoIcon = RGB(40, 170, 80);
constexpr COLORREF DialogButton = RGB(20, 110, 200);
constexpr COLORREF SquareButton = RGB(120, 120, 130);

// A picture of `frames` frames side by side, frame i filled with `colors[i]`.
inline std::unique_ptr<Gdiplus::Bitmap> Frames(std::vector<COLORREF> colors, int frameWidth, int height)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(static_cast<int>(colors.size()) * frameWidth, height);
    const int width = static_cast<int>(image->GetWidth());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colors[static_cast<size_t>(x / frameWidth)];
            image->SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}

inline void AddColor(uitest::FakeThemeSvc& theme, const wchar_t* name, COLORREF c)
{
    wchar_t text[16];
    swprintf(text, 16, L"0x%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    theme.items[L"Color"][name] = { { L"Color", text } };
}

inline void AddPicture(uitest::FakeThemeSvc& theme, const wchar_t* group, const wchar_t* name,
                       std::unique_ptr<Gdiplus::Bitmap> picture)
{
    const std::wstring file = std::wstring(group) + L"/" + name + L".png";
    theme.skins[group][name] = file;
    theme.bitmaps[file] = std::move(picture);
}

// The caption dialogs' and message boxes' theme entries.
inline void FillTheme(uitest::FakeThemeSvc& theme)
{
    AddColor(theme, L"主框架标题栏背景颜色", TitleBack);
    AddColor(theme, L"主框架弹出式窗口背景颜色", Back);
    AddColor(theme, L"主框架弹出式窗口下沉颜色", Sunken);
    AddColor(theme, L"主框架弹出式窗口边框颜色", Border);
    AddColor(theme, L"主框架弹出式窗口背景颜色2", Back2);
    AddColor(theme, L"交易区域背景颜色", TradeBack);
    AddColor(theme, L"主框架弹出式窗口下沉颜色2", Sunken2);
    AddColor(theme, L"主框架弹出式窗口边框颜色2", Border2);
    theme.items[L"Font"][L"主框架弹出式窗口标题字体"] = { { L"字体", L"宋体" }, { L"大小", L"-12" } };
    theme.items[L"Font"][L"主框架弹出式窗口标题字体2"] = { { L"字体", L"宋体" }, { L"大小", L"-14" } };
    theme.items[L"Font"][L"树型控件叶子节点字体"] = { { L"字体", L"宋体" }, { L"大小", L"-12" } };
    // The close buttons: a light, a hover and a pressed frame with a dark cross-free middle.
    AddPicture(theme, L"弹出式窗口", L"关闭按钮", Frames({ RGB(200, 60, 60), RGB(220, 80, 80), RGB(160, 30, 30) }, 16, 16));
    AddPicture(theme, L"弹出式窗口", L"关闭按钮2", Frames({ RGB(60, 60, 200), RGB(80, 80, 220), RGB(30, 30, 160) }, 16, 16));
    // The icons, one colour each, and the buttons' state pictures.
    AddPicture(theme, L"弹出式窗口", L"失败", Frames({ FailureIcon }, 24, 24));
    AddPicture(theme, L"弹出式窗口", L"问号", Frames({ QuestionIcon }, 24, 24));
    AddPicture(theme, L"弹出式窗口", L"警示", Frames({ WarningIcon }, 24, 24));
    AddPicture(theme, L"弹出式窗口", L"提示", Frames({ InfoIcon }, 24, 24));
    for (const wchar_t* state : { L"-选中态", L"-焦点态", L"-悬浮态", L"-正常态", L"-禁用态" }) {
        AddPicture(theme, L"系统公共", (std::wstring(L"弹窗按钮") + state).c_str(), Frames({ DialogButton }, 8, 8));
        AddPicture(theme, L"系统公共", (std::wstring(L"直角按钮") + state).c_str(), Frames({ SquareButton }, 8, 8));
    }
}

// A kernel container with a registry and the theme above, the library's container meanwhile.
// Modal runs wait for their scripted steps instead of taking their default answer.
struct ThemeStage {
    ThemeStage()
    {
        // What the library's load registers.
        CCustomScrollBar2::RegisterWindowClass();
        hl::SetUnattended(false);
        stage.AddRegistry();
        stage.AddTheme();
        stage.AddNormalCentre();
        FillTheme(*stage.theme);
    }
    ~ThemeStage() { hl::SetUnattended(true); }
    uitest::ContainerStage stage;
};

// A frameless pop-up of 200 x 120 dialog units with a static text (100) and an edit box (101).
inline const platform::DialogTemplate& CaptionTemplate(DWORD style)
{
    static std::map<DWORD, platform::DialogTemplate> made;
    auto found = made.find(style);
    if (found == made.end()) {
        platform::DialogTemplate t(0, 200, 120, style | DS_SETFONT);
        t.Font(L"宋体", 9);
        t.Control(100, L"Static", L"静态文字", WS_CHILD | WS_VISIBLE, 10, 40, 60, 10);
        t.Control(101, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 60, 60, 12);
        found = made.emplace(style, t).first;
    }
    return found->second;
}

// The next step, when a modal loop's first idle message comes and steps are left.
template <class Self>
bool RunIdleStep(std::vector<std::function<void(Self&)>>& steps, Self& self, UINT message, LPARAM lParam)
{
    if (message != WM_KICKIDLE || lParam != 0 || steps.empty()) return false;
    auto step = steps.front();
    steps.erase(steps.begin());
    step(self);
    return true;
}

// Runs steps one at a time while a modal loop idles.
template <class Base>
class Scripted : public Base {
public:
    using Base::Base;
    std::vector<std::function<void(Scripted&)>> steps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (RunIdleStep(steps, *this, message, lParam)) return 0;
        return Base::WindowProc(message, wParam, lParam);
    }
};

// Opens a caption dialog's protected state and counts posted caption and sizing presses
// (passing them on unless told not to); steps as Scripted.
template <class Base>
class Probe : public Base {
public:
    using Base::Base;
    using Base::m_btnClose;
    using Base::m_rcTitle;

    std::vector<std::function<void(Probe&)>> steps;
    std::vector<WPARAM> ncPresses;
    bool swallowNcPresses { false };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCLBUTTONDOWN) {
            ncPresses.push_back(wParam);
            if (swallowNcPresses) return 0;
        }
        if (RunIdleStep(steps, *this, message, lParam)) return 0;
        return Base::WindowProc(message, wParam, lParam);
    }
};

// The extent of a text in a font made as the boxes make theirs.
inline SIZE TextExtent(const std::wstring& text, int height, const wchar_t* face = L"宋体", int weight = FW_NORMAL)
{
    HDC dc = ::GetDC(HWND());
    HFONT font = ::CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, face);
    const platform::AnyGdiObject old = ::SelectObject(dc, font);
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(HWND(), dc);
    return size;
}

inline COLORREF Rgb(std::uint32_t argb)
{
    return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
}

// The colour at a point of the window's picture.
inline COLORREF At(HWND hwnd, int x, int y)
{
    hl::PumpUntilIdle();
    return Rgb(hl::CaptureWindow(hwnd).at(x, y));
}

// A child's window rectangle in the client coordinates of `parent`.
inline RECT WindowRectIn(HWND parent, HWND child)
{
    RECT r {};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A click at the middle of a window, on the screen.
inline void ClickMiddle(HWND hwnd)
{
    RECT r {};
    ::GetWindowRect(hwnd, &r);
    hl::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    hl::PumpUntilIdle();
}

// The colour of a brush handle.
inline COLORREF BrushColor(HBRUSH brush)
{
    LOGBRUSH lb {};
    ::GetObjectW(brush, sizeof lb, &lb);
    return lb.lbColor;
}

// A caption dialog of class D, `w` x `h` at (40, 40), titled, compared with <folder>/<name>.png.
template <class D>
void ExpectCaptionGolden(const std::string& folder, const std::string& name, int w, int h)
{
    D dlg(0, nullptr);
    ASSERT_TRUE(dlg.CreateIndirect(&CaptionTemplate(WS_POPUP), nullptr));
    dlg.SetWindowText(L"委托确认 Order");
    dlg.SetWindowPos(nullptr, 40, 40, w, h, SWP_NOZORDER | SWP_SHOWWINDOW);
    hl::PumpUntilIdle();
    ctltest::ExpectGoldenIn(folder, dlg, name);
    dlg.DestroyWindow();
}

}  // namespace captiontest
