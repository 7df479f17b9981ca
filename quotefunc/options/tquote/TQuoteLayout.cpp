/*
 * Places the ladder's rectangles for an assumed pair of scroll bars, then asks the need functions
 * whether that assumption holds for the resulting sizes. Place does the arithmetic; LayOutLadder
 * repeats it with the needs just learned until the bars assumed are the bars wanted.
 */
#include "options/tquote/TQuoteLayout.h"

namespace zrfunc {
namespace {

TQuoteLadderLayout Place(const RECT& area, int barWidth, int minimumStrike, bool vertical, bool horizontal)
{
    TQuoteLadderLayout out;
    out.vertical = vertical;
    out.horizontal = horizontal;
    const int left = area.left;
    const int e = vertical ? area.right - barWidth : area.right;
    const int f = horizontal ? area.bottom - barWidth : area.bottom;
    // With left 0, e 1100 and a minimum of 160, l is 500 and h is 600; the strike grid lacks 60,
    // so each edge moves out by 30, to 470 and 630.
    int l = left + (e - left) * 5 / 11;
    int h = e - (e - left) * 5 / 11;
    if (h - l < minimumStrike) {
        const int grow = (minimumStrike - (h - l)) / 2;
        l -= grow;
        h += grow;
    }
    out.call = { left, area.top, l, f };
    out.strike = { l, area.top, h, f };
    out.put = { h, area.top, e, f };
    // A hidden bar gets an empty rectangle, as e or f then equals the area's edge. The horizontal
    // bar also runs under the vertical one.
    out.verticalBar = { e, area.top, area.right, f };
    out.horizontalBar = { left, f, area.right, area.bottom };
    return out;
}

}  // namespace

TQuoteLadderLayout LayOutLadder(const RECT& area, int barWidth, int minimumStrike, bool vertical, bool horizontal,
                                const TQuoteExtentNeed& needsVertical, const TQuoteExtentNeed& needsHorizontal)
{
    for (int pass = 1; pass <= TQuoteLayoutMaxPasses; ++pass) {
        TQuoteLadderLayout out = Place(area, barWidth, minimumStrike, vertical, horizontal);
        out.passes = pass;
        const int height = out.call.bottom - out.call.top;
        const bool wantVertical = needsVertical && needsVertical(height);
        const bool wantHorizontal =
            needsHorizontal && (needsHorizontal(out.call.right - out.call.left) || needsHorizontal(out.put.right - out.put.left));
        if (wantVertical == vertical && wantHorizontal == horizontal) return out;
        vertical = wantVertical;
        horizontal = wantHorizontal;
    }
    // Needs that flip each other would never settle and hang the interface: both bars show.
    TQuoteLadderLayout out = Place(area, barWidth, minimumStrike, true, true);
    out.passes = TQuoteLayoutMaxPasses;
    return out;
}

}  // namespace zrfunc
