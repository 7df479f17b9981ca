// Links to the window core that hold whether or not the window core is built in: weak
// references and a weak fallback, so the drawing layer links and tests on its own.
#include "gdi_internal.h"
#include "platform/window_surface.h"

namespace platform {

// Without the window core no window has a surface. Its own definition replaces this one.
__attribute__((weak)) bool GetWindowDrawTarget(HWND, bool, WindowDrawTarget&)
{
    return false;
}

__attribute__((weak)) void ReportWindowDamage(HWND, const cairo_region_t*) {}
__attribute__((weak)) std::uint64_t WindowLayoutEpoch() { return 0; }
__attribute__((weak)) PixelBuffer GrabScreenPixels() { return {}; }

using RegionReader = cairo_region_t* (*)(HRGN);
extern void SetRegionReader(RegionReader reader) __attribute__((weak));

}  // namespace platform

extern DWORD GetSysColor(int index) __attribute__((weak));
extern int GetSystemMetrics(int index) __attribute__((weak));

namespace platform::gdi {

COLORREF SystemColor(int index)
{
    if (&::GetSysColor) return ::GetSysColor(index);
    switch (index) {
    case 5: return RGB(255, 255, 255);   // COLOR_WINDOW
    case 8: return RGB(0, 0, 0);         // COLOR_WINDOWTEXT
    case 13: return RGB(0, 120, 215);    // COLOR_HIGHLIGHT
    case 14: return RGB(255, 255, 255);  // COLOR_HIGHLIGHTTEXT
    case 16: return RGB(160, 160, 160);  // COLOR_BTNSHADOW
    case 17: return RGB(109, 109, 109);  // COLOR_GRAYTEXT
    case 18: return RGB(0, 0, 0);        // COLOR_BTNTEXT
    case 20: return RGB(255, 255, 255);  // COLOR_BTNHIGHLIGHT
    default: return RGB(240, 240, 240);  // COLOR_BTNFACE and the rest
    }
}

SIZE ScreenSize()
{
    if (&::GetSystemMetrics) return { ::GetSystemMetrics(0), ::GetSystemMetrics(1) };  // SM_CXSCREEN, SM_CYSCREEN
    return { 1920, 1080 };
}

namespace {

// The window core reads region handles (InvalidateRgn, RedrawWindow) through this reader.
struct RegisterRegionReader {
    RegisterRegionReader()
    {
        if (&platform::SetRegionReader) platform::SetRegionReader(&platform::CopyRegionData);
    }
} g_registerRegionReader;

}  // namespace

}  // namespace platform::gdi
