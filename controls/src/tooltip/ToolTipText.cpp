/*
 * Measures, places and paints tool tip text with plain GDI calls. MeasureLines and PaintTip both
 * split the text through ForEachLine, so the size worked out and the lines drawn follow the same
 * rule. The line height that MeasureLines hands back is the one PaintTip must be given, which is
 * why measuring comes before painting.
 */
#include "tooltip/ToolTipText.h"

#include <algorithm>
#include <cwchar>

#include "platform/winuser.h"

namespace zrctrls::tooltip {

namespace {

// Calls `line` for every CR-LF-terminated line of `text` (without its CR LF).
template <class Fn>
void ForEachLine(const wchar_t* text, Fn line)
{
    const wchar_t* start = text;
    for (const wchar_t* p = text; *p; ++p) {
        // Reading p[1] stays in bounds because p[0] is not the terminator. For "ab\r\ncd" the
        // callback runs once, with "ab" and length 2; "cd" has no CR LF after it and is not
        // reported.
        if (p[0] == L'\r' && p[1] == L'\n') {
            line(start, static_cast<int>(p - start));
            // Steps onto the LF; the loop's own increment then moves to the start of the next
            // line.
            ++p;
            start = p + 1;
        }
    }
}

}  // namespace

HFONT CreateTipFont(int height)
{
    return ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Tahoma");
}

void CopyText(wchar_t* to, const wchar_t* from, std::size_t limit)
{
    // `limit` leaves out the terminator, so `to` needs room for limit + 1 characters.
    std::size_t n = 0;
    for (; n < limit && from[n]; ++n) to[n] = from[n];
    to[n] = L'\0';
}

SIZE MeasureLines(HWND hwnd, HFONT font, const wchar_t* text, int& lineHeight)
{
    SIZE total {};
    // A null text gives a zero size without the padding and leaves `lineHeight` alone.
    if (!text) return total;
    const HDC dc = ::GetDC(hwnd);
    const HGDIOBJ old = ::SelectObject(dc, font);
    ForEachLine(text, [&](const wchar_t* line, int length) {
        SIZE size {};
        // No characters would measure as zero height, and the empty line would take no room.
        if (length == 0)
            ::GetTextExtentPoint32W(dc, L" ", 1, &size);
        else
            ::GetTextExtentPoint32W(dc, line, length, &size);
        total.cx = std::max(total.cx, size.cx);
        total.cy += size.cy;
        lineHeight = size.cy;
    });
    ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
    // Matches PaintTip, which starts the text at (3, 1). Two lines of 40 × 13 and 60 × 13 give 65
    // × 28.
    total.cx += 5;
    total.cy += 2;
    return total;
}

SIZE TextExtent(HWND hwnd, HFONT font, const wchar_t* text)
{
    SIZE size {};
    if (!text) return size;
    const HDC dc = ::GetDC(hwnd);
    const HGDIOBJ old = ::SelectObject(dc, font);
    ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
    return size;
}

bool PlaceTip(HWND hwnd, POINT at, SIZE size)
{
    // The window is invalidated after the move because a new text of the same size at the same
    // place would otherwise not be repainted.
    if (!hwnd) return false;
    ::SetWindowPos(hwnd, HWND_TOP, at.x, at.y, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ::InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

void PaintTip(HWND hwnd, HFONT font, const wchar_t* text, int lineHeight)
{
    PAINTSTRUCT ps;
    // BeginPaint runs even for an empty client area, as it marks the window as painted; without it
    // WM_PAINT would keep coming.
    const HDC target = ::BeginPaint(hwnd, &ps);
    RECT client {};
    ::GetClientRect(hwnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width > 0 && height > 0) {
        // The platform's memory bitmaps are all 32-bit; the picture is the same.
        const HDC mem = ::CreateCompatibleDC(target);
        // Made from the target and not from `mem`, since a new memory DC holds a monochrome bitmap
        // and would yield another one.
        const HBITMAP bitmap = ::CreateCompatibleBitmap(target, width, height);
        const HGDIOBJ oldBitmap = ::SelectObject(mem, bitmap);

        const HBRUSH back = ::CreateSolidBrush(RGB(255, 255, 231));
        ::FillRect(mem, &client, back);
        const HBRUSH frame = ::CreateSolidBrush(RGB(0, 0, 0));
        ::FrameRect(mem, &client, frame);
        const HGDIOBJ oldFont = ::SelectObject(mem, font);
        ::SetBkMode(mem, TRANSPARENT);
        int y = 1;
        if (text) {
            ForEachLine(text, [&](const wchar_t* line, int length) {
                ::TextOutW(mem, 3, y, line, length);
                y += lineHeight;
            });
        }
        ::BitBlt(target, 0, 0, width, height, mem, 0, 0, SRCCOPY);

        ::SelectObject(mem, oldFont);
        ::SelectObject(mem, oldBitmap);
        ::DeleteObject(back);
        ::DeleteObject(frame);
        ::DeleteObject(bitmap);
        ::DeleteDC(mem);
    }
    ::EndPaint(hwnd, &ps);
}

}  // namespace zrctrls::tooltip
