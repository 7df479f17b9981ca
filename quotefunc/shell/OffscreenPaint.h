// A rectangle of a window painted off-screen and copied onto the window in one step: a memory
// device context over a DIB section of the rectangle's size, addressed in the window's client
// coordinates. The copy happens when the object goes.
#pragma once

#include "platform/wintypes.h"

namespace zrfunc {

class OffscreenPaint {
public:
    OffscreenPaint(HDC target, const RECT& box);
    ~OffscreenPaint();
    OffscreenPaint(const OffscreenPaint&) = delete;
    OffscreenPaint& operator=(const OffscreenPaint&) = delete;

    // Null when there is nothing to paint (no target, an empty rectangle) or no bitmap.
    HDC Dc() const { return m_dc; }

private:
    HDC m_target {};
    RECT m_box {};
    HDC m_dc {};
    HBITMAP m_bitmap {};
    HGDIOBJ m_oldBitmap {};
};

}  // namespace zrfunc
