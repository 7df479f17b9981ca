// The Veko tests' skin (generated bitmaps and icons put straight into the theme store's scroll
// bar, tab and pop-list sets, marked loaded), the shared popup host and a recording window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../common/host_fixture.h"
#include "controls/VKTCtrlConfig.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "skin_fixture.h"

namespace vekotest {

namespace hl = platform::headless;
using C = CVKTCtrlConfig;

constexpr int Thickness = 10;
constexpr COLORREF ArrowColor = RGB(60, 60, 160);
constexpr COLORREF ArrowHoverColor = RGB(230, 120, 0);
constexpr COLORREF TrackColor = RGB(220, 220, 228);
constexpr COLORREF ThumbColor = RGB(120, 120, 130);
constexpr COLORREF ThumbHoverColor = RGB(40, 160, 90);
constexpr COLORREF GripColor = RGB(250, 250, 250);

// Thumb pieces 4 + 2 + 4 long: a minimum thumb of 10.
inline void InstallScrollSkin()
{
    using skintest::SolidBitmap;
    const int t = Thickness;
    C::m_bInitScroll = 1;
    C::m_ScrollWidth = t;
    C::m_HScrollBarBmp_L_Nor = SolidBitmap(t, t, ArrowColor);
    C::m_HScrollBarBmp_R_Nor = SolidBitmap(t, t, ArrowColor);
    C::m_HScrollBarBmp_L_HOVER = SolidBitmap(t, t, ArrowHoverColor);
    C::m_HScrollBarBmp_R_HOVER = SolidBitmap(t, t, ArrowHoverColor);
    C::m_HScrollBarBmp_BK = SolidBitmap(1, t, TrackColor);
    C::m_HScrollBarBmp_ML_Nor = SolidBitmap(4, t, ThumbColor);
    C::m_HScrollBarBmp_M_Nor = SolidBitmap(2, t, ThumbColor);
    C::m_HScrollBarBmp_MR_Nor = SolidBitmap(4, t, ThumbColor);
    C::m_HScrollBarBmp_MM_Nor = SolidBitmap(2, t, GripColor);
    C::m_HScrollBarBmp_ML_HOVER = SolidBitmap(4, t, ThumbHoverColor);
    C::m_HScrollBarBmp_M_HOVER = SolidBitmap(2, t, ThumbHoverColor);
    C::m_HScrollBarBmp_MR_HOVER = SolidBitmap(4, t, ThumbHoverColor);
    C::m_HScrollBarBmp_MM_HOVER = SolidBitmap(2, t, GripColor);
    C::m_VScrollBarBmp_U_Nor = SolidBitmap(t, t, ArrowColor);
    C::m_VScrollBarBmp_D_Nor = SolidBitmap(t, t, ArrowColor);
    C::m_VScrollBarBmp_U_HOVER = SolidBitmap(t, t, ArrowHoverColor);
    C::m_VScrollBarBmp_D_HOVER = SolidBitmap(t, t, ArrowHoverColor);
    C::m_VScrollBarBmp_BK = SolidBitmap(t, 1, TrackColor);
    C::m_VScrollBarBmp_MU_Nor = SolidBitmap(t, 4, ThumbColor);
    C::m_VScrollBarBmp_M_Nor = SolidBitmap(t, 2, ThumbColor);
    C::m_VScrollBarBmp_MD_Nor = SolidBitmap(t, 4, ThumbColor);
    C::m_VScrollBarBmp_MM_Nor = SolidBitmap(t, 2, GripColor);
    C::m_VScrollBarBmp_MU_HOVER = SolidBitmap(t, 4, ThumbHoverColor);
    C::m_VScrollBarBmp_M_HOVER = SolidBitmap(t, 2, ThumbHoverColor);
    C::m_VScrollBarBmp_MD_HOVER = SolidBitmap(t, 4, ThumbHoverColor);
    C::m_VScrollBarBmp_MM_HOVER = SolidBitmap(t, 2, GripColor);
}

inline HFONT TestFont(int height)
{
    LOGFONTW lf {};
    lf.lfHeight = height;
    std::wcsncpy(lf.lfFaceName, L"Arial", LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

// Tabs 20 high with 4-pixel end caps, spin buttons 13 wide.
inline void InstallTabSkin()
{
    using skintest::SolidBitmap;
    using skintest::SolidIcon;
    C::m_bInitTabCtrl = true;
    C::m_TabItemHeight = 20;
    C::m_TabItemWidthL = 4;
    C::m_TabItemWidthR = 4;
    C::m_TabSpinWidth = 13;
    C::m_TabFont = TestFont(-11);
    C::m_TabFontHeight = 11;
    C::m_TabTxtClr = RGB(40, 40, 40);
    C::m_TabTxtClr_Hover = RGB(0, 0, 160);
    C::m_TabTxtClr_Select = RGB(255, 255, 255);
    C::m_TabItemBmp_Nor = SolidBitmap(4, 20, RGB(200, 200, 210));
    C::m_TabItemBmp_Hover = SolidBitmap(4, 20, RGB(170, 200, 240));
    C::m_TabItemBmp_Select = SolidBitmap(4, 20, RGB(30, 90, 180));
    const COLORREF caps[3] = { RGB(150, 150, 160), RGB(110, 150, 210), RGB(10, 50, 120) };
    HICON* left[3] = { &C::m_TabItemIcon_Nor_L, &C::m_TabItemIcon_Hover_L, &C::m_TabItemIcon_Select_L };
    HICON* right[3] = { &C::m_TabItemIcon_Nor_R, &C::m_TabItemIcon_Hover_R, &C::m_TabItemIcon_Select_R };
    for (int i = 0; i < 3; ++i) {
        HBITMAP cap = SolidBitmap(4, 20, caps[i]);
        *left[i] = skintest::IconFrom(cap);
        *right[i] = skintest::IconFrom(cap);
        DeleteObject(cap);
    }
    HBITMAP spin = SolidBitmap(13, 20, RGB(90, 90, 90));
    HBITMAP spinOff = SolidBitmap(13, 20, RGB(190, 190, 190));
    for (HICON* icon : { &C::m_TabSpinIcon_L_Nor, &C::m_TabSpinIcon_L_Hover, &C::m_TabSpinIcon_L_Press,
                         &C::m_TabSpinIcon_R_Nor, &C::m_TabSpinIcon_R_Hover, &C::m_TabSpinIcon_R_Press })
        *icon = skintest::IconFrom(spin);
    C::m_TabSpinIcon_L_Disable = skintest::IconFrom(spinOff);
    C::m_TabSpinIcon_R_Disable = skintest::IconFrom(spinOff);
    DeleteObject(spin);
    DeleteObject(spinOff);
}

// Rows of trunc(12 x 1.2 + 0.5) = 14 pixels.
inline void InstallPopListSkin()
{
    C::m_bInitPopList = 1;
    C::m_popListFont = TestFont(-11);
    C::m_popListFontH = 12;
    C::m_popListTxtClr = RGB(20, 20, 20);
    C::m_popListBkClr = RGB(255, 255, 255);
    C::m_popListTxtClr_sel = RGB(255, 255, 255);
    C::m_popListBkClr_sel = RGB(50, 110, 200);
    C::m_popListBorderClr = RGB(120, 120, 120);
}

class VekoEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        InstallScrollSkin();
        InstallTabSkin();
        InstallPopListSkin();
        C::m_BkColor = RGB(245, 245, 245);
        C::m_NcBkColor = RGB(200, 200, 200);
    }
};

using hosttest::Host;

// The screen's pixels under a top-level window: the window and the pop-ups open over it.
inline platform::PixelBuffer HostArea(HWND hostWindow)
{
    RECT r {};
    ::GetWindowRect(hostWindow, &r);
    const platform::PixelBuffer screen = hl::CaptureScreen();
    platform::PixelBuffer area;
    area.width = r.right - r.left;
    area.height = r.bottom - r.top;
    area.pixels.reserve(static_cast<size_t>(area.width) * area.height);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) area.pixels.push_back(screen.at(x, y));
    return area;
}

// Records what reaches a window's own handlers: scroll messages and mouse buttons.
class Recorder : public CWnd {
public:
    struct Scroll {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Scroll> scrolls;
    std::vector<UINT> mouse;
    std::vector<NMHDR> notes;

    BOOL Make(CWnd* parent, const RECT& r, UINT id = 77, LPCWSTR windowClass = AfxDefaultWndClass())
    {
        return CreateEx(0, windowClass, L"", WS_CHILD | WS_VISIBLE, r, parent, id);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL || message == WM_VSCROLL) scrolls.push_back(Scroll { message, wParam, lParam });
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEWHEEL ||
            message == WM_LBUTTONDBLCLK)
            mouse.push_back(message);
        if (message == WM_NOTIFY) notes.push_back(*reinterpret_cast<NMHDR*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace vekotest
