#include "LayeredPopup.h"

#include <cstring>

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

LayeredCanvas::~LayeredCanvas() { Release(); }

void LayeredCanvas::Release()
{
    if (m_dc) {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    if (m_bitmap) ::DeleteObject(m_bitmap);
    m_dc = HDC();
    m_bitmap = HBITMAP();
    m_old = HGDIOBJ();
    m_bits = nullptr;
    m_width = m_height = 0;
}

std::uint32_t* LayeredCanvas::Begin(int width, int height)
{
    if (width <= 0 || height <= 0) return nullptr;
    if (m_bits && width == m_width && height == m_height) {
        std::memset(m_bits, 0, static_cast<size_t>(width) * height * 4);
        return m_bits;
    }
    Release();
    BITMAPINFO info {};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_dc = ::CreateCompatibleDC(HDC());
    m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    if (!m_dc || !m_bitmap || !bits) {
        Release();
        return nullptr;
    }
    m_old = ::SelectObject(m_dc, m_bitmap);
    m_bits = static_cast<std::uint32_t*>(bits);  // a new section starts cleared
    m_width = width;
    m_height = height;
    return m_bits;
}

void LayeredCanvas::Show(HWND hwnd) const
{
    if (!m_bits) return;
    HDC screen = ::GetDC(HWND());
    if (!screen) return;
    SIZE size { m_width, m_height };
    POINT origin {};
    BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
    ::UpdateLayeredWindow(hwnd, screen, nullptr, &size, m_dc, &origin, 0, &blend, ULW_ALPHA);
    ::ReleaseDC(HWND(), screen);
}

std::uint32_t* BeginWindowCanvas(std::unique_ptr<LayeredCanvas>& canvas, HWND hwnd, int& width, int& height)
{
    RECT rect;
    if (!hwnd || !::GetWindowRect(hwnd, &rect)) return nullptr;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    if (!canvas) canvas = std::make_unique<LayeredCanvas>();
    return canvas->Begin(width, height);
}

void DeferInflatedMove(HDWP& batch, HWND hwnd, const RECT& dialog, int margin)
{
    batch = ::DeferWindowPos(batch, hwnd, HWND(), dialog.left - margin, dialog.top - margin,
                             dialog.right - dialog.left + 2 * margin, dialog.bottom - dialog.top + 2 * margin,
                             SWP_NOACTIVATE | SWP_NOZORDER);
}

}  // namespace dialogs
