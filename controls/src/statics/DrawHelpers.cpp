#include "statics/DrawHelpers.h"

#include <algorithm>
#include <optional>

namespace {

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// A memory DC compatible with the destination that puts its own bitmap back and goes away
// with the scope.
class SourceDc {
public:
    explicit SourceDc(HDC dest) : m_dc(CreateCompatibleDC(dest)) {}
    ~SourceDc()
    {
        if (m_original) SelectObject(m_dc, m_original);
        if (m_dc) DeleteDC(m_dc);
    }
    SourceDc(const SourceDc&) = delete;
    SourceDc& operator=(const SourceDc&) = delete;

    // False when the bitmap cannot be selected (deleted, or selected into another DC).
    bool Select(HBITMAP bitmap)
    {
        if (!m_dc) return false;
        const platform::AnyGdiObject previous = SelectObject(m_dc, bitmap);
        if (!previous) return false;
        if (!m_original) m_original = previous;
        return true;
    }
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
    platform::AnyGdiObject m_original;
};

// The whole bitmap into `dest`, stretched when the sizes differ.
void CopyWhole(HDC dc, SourceDc& source, HBITMAP bitmap, SIZE size, const RECT& dest)
{
    const LONG cx = Width(dest);
    const LONG cy = Height(dest);
    // Windows mirrors a negative extent; a part squeezed out of its place is simply left out.
    if (cx <= 0 || cy <= 0 || !source.Select(bitmap)) return;
    if (cx == size.cx && cy == size.cy) {
        BitBlt(dc, dest.left, dest.top, cx, cy, source.Get(), 0, 0, SRCCOPY);
    } else {
        StretchBlt(dc, dest.left, dest.top, cx, cy, source.Get(), 0, 0, size.cx, size.cy, SRCCOPY);
    }
}

struct ThreePartLayout {
    RECT head;
    RECT middle;
    RECT tail;
};

// The ends at the two edges of one axis (`start`, `end`: left and right or top and bottom),
// each `headLength` and `tailLength` long, and the middle between them.
ThreePartLayout AlongAxis(const RECT& rect, LONG RECT::*start, LONG RECT::*end, LONG headLength, LONG tailLength)
{
    ThreePartLayout layout { rect, rect, rect };
    layout.head.*end = rect.*start + headLength;
    layout.tail.*start = rect.*end - tailLength;
    layout.middle.*start = layout.head.*end;
    layout.middle.*end = layout.tail.*start;
    return layout;
}

// Where the three parts go, or nothing when the parts do not fit together or the rectangle.
std::optional<ThreePartLayout> LayOutThreeParts(const RECT& rect, SIZE head, SIZE middle, SIZE tail, int direction)
{
    if (direction == 0) {
        // All three take the rectangle's height, which is only a stretch when it differs from
        // theirs.
        if (Height(rect) <= 0 || head.cy != middle.cy || tail.cy != middle.cy) return std::nullopt;
        return AlongAxis(rect, &RECT::left, &RECT::right, head.cx, tail.cx);
    }
    if (direction == 1) {
        if (Width(rect) != middle.cx || head.cx != middle.cx || tail.cx != middle.cx) return std::nullopt;
        return AlongAxis(rect, &RECT::top, &RECT::bottom, head.cy, tail.cy);
    }
    return std::nullopt;
}

void DrawIconStretched(HDC dc, HICON icon, int x, int y, int cx, int cy)
{
    // DrawIconEx reads a zero extent as "the icon's own size".
    if (cx <= 0 || cy <= 0) return;
    DrawIconEx(dc, x, y, icon, cx, cy, 0, HBRUSH(), DI_NORMAL);
}

// Selects a pen and the copy mix mode for a few lines, and puts back the caller's pen, mix
// mode and current position.
class LinePen {
public:
    LinePen(HDC dc, int style, COLORREF color)
        : m_dc(dc)
        , m_pen(CreatePen(style, 1, color))
        , m_oldPen(SelectObject(dc, m_pen))
        , m_oldMode(SetROP2(dc, R2_COPYPEN))
    {
        GetCurrentPositionEx(dc, &m_oldPosition);
    }
    ~LinePen()
    {
        MoveToEx(m_dc, m_oldPosition.x, m_oldPosition.y, nullptr);
        if (m_oldMode) SetROP2(m_dc, m_oldMode);
        if (m_oldPen) SelectObject(m_dc, m_oldPen);
        DeleteObject(m_pen);
    }
    LinePen(const LinePen&) = delete;
    LinePen& operator=(const LinePen&) = delete;

private:
    HDC m_dc;
    HPEN m_pen;
    platform::AnyGdiObject m_oldPen;
    int m_oldMode;
    POINT m_oldPosition;
};

}  // namespace

bool GetBitmapSize(HBITMAP bitmap, SIZE* size)
{
    // GetObject fills a pen's or brush's record as readily: only a bitmap answers here.
    if (!size || !bitmap || GetObjectType(bitmap) != OBJ_BITMAP) return false;
    BITMAP info;
    if (GetObjectW(bitmap, sizeof(info), &info) == 0) return false;
    size->cx = info.bmWidth;
    size->cy = info.bmHeight;
    return true;
}

void BlitBitmapPart(HDC dc, const RECT* dest, HBITMAP bitmap, const POINT* source)
{
    SIZE size;
    if (!dc || !dest || !source || !GetBitmapSize(bitmap, &size)) return;
    if (Width(*dest) <= 0 || Height(*dest) <= 0) return;
    SourceDc memory(dc);
    if (!memory.Select(bitmap)) return;
    BitBlt(dc, dest->left, dest->top, Width(*dest), Height(*dest), memory.Get(), source->x, source->y, SRCCOPY);
}

void DrawThreePartBitmap(HDC dc, const RECT* rect, HBITMAP head, HBITMAP middle, HBITMAP tail, int direction)
{
    SIZE middleSize;
    if (!dc || !rect || !GetBitmapSize(middle, &middleSize)) return;
    if (!head || !tail) {
        SourceDc memory(dc);
        CopyWhole(dc, memory, middle, middleSize, *rect);
        return;
    }
    SIZE headSize;
    SIZE tailSize;
    if (!GetBitmapSize(head, &headSize) || !GetBitmapSize(tail, &tailSize)) return;
    const std::optional<ThreePartLayout> layout = LayOutThreeParts(*rect, headSize, middleSize, tailSize, direction);
    if (!layout) return;
    SourceDc memory(dc);
    CopyWhole(dc, memory, head, headSize, layout->head);
    CopyWhole(dc, memory, middle, middleSize, layout->middle);
    CopyWhole(dc, memory, tail, tailSize, layout->tail);
}

void DrawBitmapStretched(HDC dc, const RECT* rect, HBITMAP bitmap)
{
    SIZE size;
    if (!dc || !rect || !GetBitmapSize(bitmap, &size)) return;
    SourceDc memory(dc);
    CopyWhole(dc, memory, bitmap, size, *rect);
}

void TileBitmap(HDC dc, const RECT* rect, HBITMAP bitmap, int direction)
{
    SIZE size;
    if (!dc || !rect || !GetBitmapSize(bitmap, &size)) return;
    const LONG step = direction ? size.cy : size.cx;
    if (step <= 0) return;
    SourceDc memory(dc);
    if (!memory.Select(bitmap)) return;
    const LONG end = direction ? rect->bottom : rect->right;
    for (LONG at = direction ? rect->top : rect->left; at < end; at += step) {
        const LONG length = std::min(step, end - at);
        if (direction) {
            StretchBlt(dc, rect->left, at, Width(*rect), length, memory.Get(), 0, 0, size.cx, length, SRCCOPY);
        } else {
            StretchBlt(dc, at, rect->top, length, Height(*rect), memory.Get(), 0, 0, length, size.cy, SRCCOPY);
        }
    }
}

bool GetIconSize(HICON icon, SIZE* size)
{
    if (!size || !icon) return false;
    ICONINFO info;
    if (!GetIconInfo(icon, &info)) return false;
    SIZE colour;
    *size = GetBitmapSize(info.hbmColor, &colour) ? colour : SIZE {};
    // The query hands out copies of both bitmaps, which are ours to free.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return true;
}

void DrawIconCentered(HDC dc, const RECT* rect, HICON icon)
{
    SIZE size;
    if (!dc || !rect || !GetIconSize(icon, &size)) return;
    const int x = rect->left + (Width(*rect) - size.cx) / 2;
    const int y = rect->top + (Height(*rect) - size.cy) / 2;
    DrawIconStretched(dc, icon, x, y, size.cx, size.cy);
}

void DrawIconsAndBitmap(HDC dc, const RECT* rect, HICON leftIcon, int iconWidth, HBITMAP middle, HICON rightIcon,
                        int rightOffset)
{
    SIZE middleSize;
    if (!dc || !rect || !GetBitmapSize(middle, &middleSize)) return;
    // Negative widths would move the middle out of the rectangle.
    if (iconWidth < 0 || rightOffset < 0 || Width(*rect) <= 0 || Height(*rect) <= 0) return;
    RECT area = *rect;
    if (leftIcon) {
        DrawIconStretched(dc, leftIcon, rect->left, rect->top, iconWidth, Height(*rect));
        area.left = rect->left + iconWidth;
    }
    if (rightIcon) {
        DrawIconStretched(dc, rightIcon, rect->right - rightOffset, rect->top, iconWidth, Height(*rect));
        area.right = rect->right - rightOffset;
    }
    DrawThreePartBitmap(dc, &area, HBITMAP(), middle, HBITMAP(), 0);
}

void DrawDottedFrame(HDC dc, const RECT* rect)
{
    if (!dc || !rect || Width(*rect) <= 0 || Height(*rect) <= 0) return;
    LinePen pen(dc, PS_DOT, RGB(0, 0, 0));
    const POINT corners[] = {
        { rect->right - 1, rect->top },
        { rect->right - 1, rect->bottom - 1 },
        { rect->left, rect->bottom - 1 },
        { rect->left, rect->top },
    };
    MoveToEx(dc, rect->left, rect->top, nullptr);
    for (const POINT& corner : corners) LineTo(dc, corner.x, corner.y);
}

void DrawSolidLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color)
{
    if (!dc) return;
    LinePen pen(dc, PS_SOLID, color);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

int GetTabFontHeight(HDC dc, HFONT font)
{
    if (!dc) return 0;
    const platform::AnyGdiObject previous = font ? SelectObject(dc, font) : platform::AnyGdiObject();
    SIZE size;
    const BOOL measured = GetTextExtentPoint32W(dc, L"8", 1, &size);
    if (previous) SelectObject(dc, previous);
    return measured ? size.cy : 0;
}
