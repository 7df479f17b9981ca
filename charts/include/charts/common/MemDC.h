// An off-screen bitmap a panel draws into before copying it to its window. Owned by one
// element on the user-interface thread.
#pragma once

#include <memory>

#include "platform/wingdi.h"

class CDC;

class MemDC {
public:
    MemDC();
    ~MemDC();
    MemDC(const MemDC&) = delete;
    MemDC& operator=(const MemDC&) = delete;

    // Makes a DC and a bitmap of that size compatible with `reference`, keeping the present
    // ones when the size is the same. A width or height of 0 or less leaves no bitmap.
    void Resize(HDC reference, int width, int height, int x = 0, int y = 0);
    // Copies the whole bitmap to (x, y) of `target`; nothing without a bitmap or onto itself.
    void BlitTo(HDC target, int x, int y) const;

    HDC GetDC() const { return m_dc; }
    HBITMAP GetBitmap() const { return m_bitmap; }
    // The DC as MFC code draws on it; its handle is null without a bitmap.
    CDC& GetCDC() const { return *m_cdc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int X() const { return m_x; }
    int Y() const { return m_y; }

private:
    void Release();

    HDC m_dc {};
    HBITMAP m_bitmap {};
    HGDIOBJ m_oldBitmap {};
    std::unique_ptr<CDC> m_cdc;
    int m_width { 0 };
    int m_height { 0 };
    int m_x { 0 };
    int m_y { 0 };
};
