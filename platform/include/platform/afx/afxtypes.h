// CPoint, CSize and CRect: the framework's value classes over POINT, SIZE and RECT.
//
// They add no data, so a CRect can stand wherever a RECT is expected. Intersection, union
// and emptiness follow the window core's rectangle rules: a rectangle whose width or height
// is not positive is empty, and an empty result is all zero.
#pragma once

#include "platform/winuser.h"

// Gives points, sizes and rectangles arithmetic and in-place edits while they stay
// layout-compatible with the plain structures. Sizes and points convert implicitly from their own
// structure but only explicitly from each other, which keeps the overload pairs for SIZE and POINT
// distinct. A rectangle's moves go through OffsetRect and its inline growing and shrinking through
// InflateRect, which call the window core's functions of the same names. Binary operators build a
// new value and leave their operands alone; the compound ones change the object. The inline sums
// do not check for int overflow.
class CSize : public SIZE {
public:
    constexpr CSize() = default;
    constexpr CSize(int x, int y) : SIZE { x, y } {}
    constexpr CSize(SIZE s) : SIZE(s) {}
    constexpr explicit CSize(POINT p) : SIZE { p.x, p.y } {}

    constexpr CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    constexpr CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    constexpr CSize operator-() const { return CSize(-cx, -cy); }
    CSize& operator+=(SIZE s)
    {
        cx += s.cx;
        cy += s.cy;
        return *this;
    }
    CSize& operator-=(SIZE s)
    {
        cx -= s.cx;
        cy -= s.cy;
        return *this;
    }
};

class CPoint : public POINT {
public:
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : POINT { px, py } {}
    constexpr CPoint(POINT p) : POINT(p) {}
    // Explicit, so a size is taken as a position only where the caller says so.
    constexpr explicit CPoint(SIZE s) : POINT { s.cx, s.cy } {}
    // A point packed in a message's lParam (signed 16-bit halves).
    constexpr explicit CPoint(LPARAM packed) : POINT { GET_X_LPARAM(packed), GET_Y_LPARAM(packed) } {}

    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    void SetPoint(int px, int py)
    {
        x = px;
        y = py;
    }

    constexpr CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    constexpr CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    // Treats the second point as an offset from the origin, so the sum is again a point.
    constexpr CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    // The distance between two points is a size: (10,7) - (4,2) gives cx 6, cy 5. Adding that size
    // to the second point gives back the first.
    constexpr CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
    constexpr CPoint operator-() const { return CPoint(-x, -y); }
    CPoint& operator+=(SIZE s)
    {
        Offset(s);
        return *this;
    }
    CPoint& operator-=(SIZE s)
    {
        Offset(-s.cx, -s.cy);
        return *this;
    }
    CPoint& operator+=(POINT p)
    {
        Offset(p);
        return *this;
    }
    CPoint& operator-=(POINT p)
    {
        Offset(-p.x, -p.y);
        return *this;
    }
};

// Holds edges, not a position and a size, so changing `left` alone also changes the width. The
// sides may be in either order until NormalizeRect is called.
class CRect : public RECT {
public:
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : RECT { l, t, r, b } {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    // A null pointer gives the all-zero rectangle, whereas CopyRect ignores null and keeps the old
    // value.
    CRect(const RECT* r) : RECT(r ? *r : RECT {}) {}
    // Turns the size into far edges: point (5,6) with size (10,20) gives (5,6,15,26).
    constexpr CRect(POINT topLeft, SIZE size)
        : RECT { topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy } {}
    constexpr CRect(POINT topLeft, POINT bottomRight) : RECT { topLeft.x, topLeft.y, bottomRight.x, bottomRight.y } {}

    // Negative when the sides are swapped: left 30 and right 10 give -20.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    // References into the rectangle, as the framework gives them (`ClientToScreen(&rc.TopLeft())`).
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    // The cast needs `right` and `bottom` to lie next to each other in x, y order and CPoint to be
    // no larger than POINT. A data member or virtual function added to CPoint would break it.
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Rounds toward zero, as the framework's integer division does.
    constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Lets the object be passed without & to functions that take a RECT pointer; they then write
    // straight into it.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Stricter than IsRectEmpty: (5,5,5,9) has no width and so is empty, but it is not null.
    constexpr BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // The right and bottom edges lie outside: in (0,0,10,10) the point (9,9) is a hit and (10,9)
    // is not.
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    // Tests the pointer first, so null compares as unequal.
    BOOL EqualRect(const RECT* r) const { return r && *r == *static_cast<const RECT*>(this); }

    void SetRect(int l, int t, int r, int b) { *static_cast<RECT*>(this) = RECT { l, t, r, b }; }
    void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(const RECT* r) { if (r) *static_cast<RECT*>(this) = *r; }
    // Swaps the sides so that left <= right and top <= bottom.
    void NormalizeRect();

    // Moves each side outward, so the width grows by twice dx: (10,10,20,20) by (2,3) becomes
    // (8,7,22,23). Negative values shrink. The :: is needed because the member's name hides the
    // global function.
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    void InflateRect(const RECT* r);
    void InflateRect(int l, int t, int r, int b);
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(const RECT* r);
    // The four values are amounts for each side, not coordinates.
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Shifts both vertical sides by the same distance, so the width stays: (10,0,30,5) moved to 4
    // shifts by -6 and gives (4,0,24,5).
    void MoveToX(int x) { OffsetRect(x - left, 0); }
    void MoveToY(int y) { OffsetRect(0, y - top); }
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }

    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
    BOOL SubtractRect(const RECT* from, const RECT* cut);

    CRect& operator=(const RECT& r)
    {
        *static_cast<RECT*>(this) = r;
        return *this;
    }
    friend bool operator==(const CRect& a, const CRect& b) { return static_cast<const RECT&>(a) == b; }
    friend bool operator==(const CRect& a, const RECT& b) { return static_cast<const RECT&>(a) == b; }
    friend bool operator!=(const CRect& a, const RECT& b) { return !(a == b); }

    // Adding a point or a size moves the rectangle, while adding a RECT pointer inflates it by
    // four side amounts. These operators return void, so they do not chain.
    void operator+=(POINT p) { OffsetRect(p); }
    void operator+=(SIZE s) { OffsetRect(s); }
    void operator+=(const RECT* r) { InflateRect(r); }
    void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
    void operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); }
    void operator-=(const RECT* r) { DeflateRect(r); }
    // This rectangle is both a source and the destination, so the global function must read its
    // inputs before it writes.
    void operator&=(const RECT& r) { IntersectRect(this, &r); }
    // An empty operand adds nothing to a union, so a bounding box can be gathered by starting from
    // an empty rectangle.
    void operator|=(const RECT& r) { UnionRect(this, &r); }

    CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator+(SIZE s) const { CRect r(*this); r.OffsetRect(s); return r; }
    CRect operator+(const RECT* in) const { CRect r(*this); r.InflateRect(in); return r; }
    CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    CRect operator-(SIZE s) const { CRect r(*this); r.OffsetRect(-s.cx, -s.cy); return r; }
    CRect operator-(const RECT* in) const { CRect r(*this); r.DeflateRect(in); return r; }
    // (0,0,10,10) & (5,5,20,20) gives (5,5,10,10).
    CRect operator&(const RECT& other) const { CRect r; r.IntersectRect(this, &other); return r; }
    // Gives the smallest rectangle around both, gaps included: (0,0,10,10) | (20,5,30,15) is
    // (0,0,30,15).
    CRect operator|(const RECT& other) const { CRect r; r.UnionRect(this, &other); return r; }
};
