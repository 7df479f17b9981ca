// The T-quote's ladder layout below its header band: the call, strike and put grids side by
// side (each outer grid 5/11 of the width, the strike grid between them and at least its
// minimum wide), the one vertical scroll bar along the right and the one horizontal bar along
// the bottom. A bar shows while an outer grid needs it for its extent; showing one can make
// the other needed, so the needs are settled in passes. Pure; any thread.
#pragma once

#include <functional>

#include "platform/wintypes.h"

namespace zrfunc {

// Two needs can flip each other for good; after this many passes both bars show.
inline constexpr int TQuoteLayoutMaxPasses = 4;

struct TQuoteLadderLayout {
    RECT call {};
    RECT strike {};
    RECT put {};
    RECT verticalBar {};
    RECT horizontalBar {};
    bool vertical { false };
    bool horizontal { false };
    int passes { 0 };
};

// Whether a grid of that extent (height for the vertical bar, width for the horizontal one)
// needs its bar.
using TQuoteExtentNeed = std::function<bool(int extent)>;

// `area` is the client area below the header band; `vertical` and `horizontal` the bars shown
// before.
TQuoteLadderLayout LayOutLadder(const RECT& area, int barWidth, int minimumStrike, bool vertical, bool horizontal,
                                const TQuoteExtentNeed& needsVertical, const TQuoteExtentNeed& needsHorizontal);

}  // namespace zrfunc
