// A memory DC over a white bitmap, with pixel readers for the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/wingdi.h"

class MemoryDc {
public:
    MemoryDc(int w, int h, COLORREF background = RGB(255, 255, 255)) : width(w), height(h)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        old = SelectObject(dc, bitmap);
        Clear(background);
    }
    ~MemoryDc()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void Clear(COLORREF color)
    {
        HBRUSH brush = CreateSolidBrush(color);
        RECT r { 0, 0, width, height };
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // One character per pixel of a row: '#' where the pixel has `ink`, '.' elsewhere.
    std::string Row(int y, COLORREF ink, int from = 0, int to = -1) const
    {
        std::string s;
        for (int x = from; x < (to < 0 ? width : to); ++x) s += At(x, y) == ink ? '#' : '.';
        return s;
    }
    int Count(COLORREF ink) const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += At(x, y) == ink;
        return n;
    }
    std::vector<COLORREF> Snapshot() const
    {
        std::vector<COLORREF> v;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) v.push_back(At(x, y));
        return v;
    }
    // Box of pixels differing from `background`: {left, top, right, bottom} exclusive, or empty.
    RECT InkBox(COLORREF background = RGB(255, 255, 255)) const
    {
        RECT r { width, height, -1, -1 };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != background) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }

    int width;
    int height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};
