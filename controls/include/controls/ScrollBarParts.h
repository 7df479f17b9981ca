// Geometry shared by both generations of the owner-drawn scroll bar, which keep one as a
// member (its rules stay inside the library): the arrow squares, the track between them, the
// thumb and the pointer-to-position rule.
#pragma once

#include "platform/wintypes.h"

namespace zrctrls {

struct ScrollBarParts {
    RECT client {};
    RECT prevArrow {};  // up or left
    RECT nextArrow {};  // down or right
    RECT track {};
    RECT thumb {};
    int thumbLength { 20 };

    // The arrows are squares of the client's breadth at both ends; the track lies between.
    void Layout(const RECT& clientRect, bool vertical);
    // Nothing changes while total or page is not positive.
    void ComputeThumb(bool vertical, int total, int page, int position, int minThumb);
    // The position that puts the thumb's middle under `pixel` (along the bar).
    int PixelToPos(int pixel, bool vertical, int total, int page) const;
};

// The three corners of an arrow triangle in a square of side `side` at the bar's start (prev)
// or end (next) of `client`.
void ArrowTriangle(POINT out[3], const RECT& client, bool vertical, bool next);

inline int Length(const RECT& r, bool vertical) { return vertical ? r.bottom - r.top : r.right - r.left; }
inline int Breadth(const RECT& r, bool vertical) { return vertical ? r.right - r.left : r.bottom - r.top; }

}  // namespace zrctrls
