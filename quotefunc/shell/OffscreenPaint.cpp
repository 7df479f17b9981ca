/*
 * Sets up a 24-bit memory bitmap in the constructor and copies it to the target in the destructor,
 * so the target context must outlive the object. If setup fails, m_dc stays null and the
 * destructor does nothing.
 */
#include "shell/OffscreenPaint.h"

#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace zrfunc {

OffscreenPaint::OffscreenPaint(HDC target, const RECT& box) : m_target(target), m_box(box)
{
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (!target || width <= 0 || height <= 0) return;
    const HDC screen = ::GetDC(HWND());
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_dc = m_bitmap ? ::CreateCompatibleDC(screen) : HDC();
    ::ReleaseDC(HWND(), screen);
    if (!m_dc) {
        if (m_bitmap) ::DeleteObject(m_bitmap);
        m_bitmap = {};
        return;
    }
    // The old bitmap is kept to be selected back before ours is deleted. The origin shift maps
    // client point (30, 40) of a box starting there to pixel (0, 0); the destructor undoes it
    // before copying from (0, 0).
    m_oldBitmap = ::SelectObject(m_dc, m_bitmap);
    ::SetViewportOrgEx(m_dc, -box.left, -box.top, nullptr);
}

OffscreenPaint::~OffscreenPaint()
{
    if (!m_dc) return;
    ::SetViewportOrgEx(m_dc, 0, 0, nullptr);
    ::BitBlt(m_target, m_box.left, m_box.top, m_box.right - m_box.left, m_box.bottom - m_box.top, m_dc, 0, 0, SRCCOPY);
    ::SelectObject(m_dc, m_oldBitmap);
    ::DeleteObject(m_bitmap);
    ::DeleteDC(m_dc);
}

}  // namespace zrfunc
