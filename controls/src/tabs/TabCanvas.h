// A memory DC with a bitmap like a target's, kept between paints and made anew only when the
// size changes; every paint still draws the whole of it.
#pragma once

#include "platform/afx/afxgdi.h"

namespace zrctrls {

class TabCanvas {
public:
    TabCanvas() = default;
    ~TabCanvas() { Free(); }
    TabCanvas(const TabCanvas&) = delete;
    TabCanvas& operator=(const TabCanvas&) = delete;

    // Ready for drawing at `width` x `height`, transparent text background.
    CDC* Prepare(HDC like, int width, int height)
    {
        if (!m_dc || m_size.cx != width || m_size.cy != height) {
            Free();
            m_dc = ::CreateCompatibleDC(like);
            m_bitmap = ::CreateCompatibleBitmap(like, width, height);
            m_old = ::SelectObject(m_dc, m_bitmap);
            m_size = SIZE { width, height };
            m_cdc.Attach(m_dc);
        }
        ::SetBkMode(m_dc, TRANSPARENT);
        return &m_cdc;
    }
    HDC hdc() const { return m_dc; }

private:
    void Free()
    {
        if (!m_dc) return;
        m_cdc.Detach();
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
        ::DeleteObject(m_bitmap);
        m_dc = HDC();
        m_bitmap = HBITMAP();
    }

    HDC m_dc;
    HBITMAP m_bitmap;
    platform::AnyGdiObject m_old;
    SIZE m_size {};
    CDC m_cdc;
};

}  // namespace zrctrls
