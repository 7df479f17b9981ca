#include "LayeredPopup.h"

#include "platform/afx/afxres.h"
#include "platform/wincaret.h"
#include "platform/winuser_dc.h"

namespace dialogs {

void UseLayeredPopupClass(CREATESTRUCTW& cs, const wchar_t* className)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSEXW existing;
    if (!::GetClassInfoExW(instance, className, &existing)) {
        WNDCLASSEXW wc;
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = &::DefWindowProcW;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorW(HINSTANCE(), IDC_ARROW);
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = className;
        if (!::RegisterClassExW(&wc)) AfxThrowResourceException();
    }
    cs.lpszClass = className;
}

void ShowLayeredPixels(HWND hwnd, int width, int height, const std::uint32_t* pixels)
{
    HDC screen = ::GetDC(HWND());
    if (!screen) return;
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    if (memory && bitmap) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        BITMAPINFO info {};
        info.bmiHeader.biSize = 40;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        ::SetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels, &info, DIB_RGB_COLORS);
        SIZE size { width, height };
        POINT origin {};
        BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
        ::UpdateLayeredWindow(hwnd, screen, nullptr, &size, memory, &origin, 0, &blend, ULW_ALPHA);
        ::SelectObject(memory, old);
    }
    if (bitmap) ::DeleteObject(bitmap);
    if (memory) ::DeleteDC(memory);
    ::ReleaseDC(HWND(), screen);
}

void DeferInflatedMove(HDWP& batch, HWND hwnd, const RECT& dialog, int margin)
{
    batch = ::DeferWindowPos(batch, hwnd, HWND(), dialog.left - margin, dialog.top - margin,
                             dialog.right - dialog.left + 2 * margin, dialog.bottom - dialog.top + 2 * margin,
                             SWP_NOACTIVATE | SWP_NOZORDER);
}

}  // namespace dialogs
