// A window DC (the screen's when there is no window yet) with a font made from a LOGFONTW,
// all freed together.
#pragma once

#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace zrctrls {

class TabDc {
public:
    explicit TabDc(HWND hwnd) : m_hwnd(hwnd), m_dc(::GetDC(hwnd)), m_old(::GetCurrentObject(m_dc, OBJ_FONT)) {}
    ~TabDc()
    {
        ::SelectObject(m_dc, m_old);
        if (m_font) ::DeleteObject(m_font);
        ::ReleaseDC(m_hwnd, m_dc);
    }
    TabDc(const TabDc&) = delete;
    TabDc& operator=(const TabDc&) = delete;

    void Font(const LOGFONTW& font)
    {
        const HFONT made = ::CreateFontIndirectW(&font);
        ::SelectObject(m_dc, made);
        if (m_font) ::DeleteObject(m_font);
        m_font = made;
    }
    operator HDC() const { return m_dc; }

private:
    HWND m_hwnd;
    HDC m_dc;
    platform::AnyGdiObject m_old;
    HFONT m_font;
};

}  // namespace zrctrls
