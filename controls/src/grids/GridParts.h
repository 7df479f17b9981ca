// Where a cell grid's parts go in its client area: the cells, the two scroll bars (docked near
// or far, whole or partial) and the tab band below; both grid generations share the rule.
#pragma once

#include "platform/wintypes.h"

namespace zrctrls {

// Dock style bits of a grid's scroll bars.
constexpr int GridDockPartial = 0x1;  // a partial length, see the fixed length
constexpr int GridDockNear = 0x2;     // left (vertical bar) or top (horizontal bar)
constexpr int GridDockStart = 0x4;    // a partial bar starts at the cells' start
constexpr int GridDockPixels = 0x8;   // the vertical fixed length is in pixels
constexpr int GridDockFar = 0x10;     // a partial vertical bar is measured from the far end

struct GridPartsLayout {
    RECT client {};
    bool showVBar { false };
    bool showHBar { false };
    bool showTab { false };
    int vDock { 0 };
    int hDock { 0 };
    int vFixedLength { 0 };
    int hFixedLength { 0 };  // percent of the cells' width
    int vBarWidth { 0 };
    int hBarHeight { 0 };
    int tabBandHeight { 0 };
    bool tabTakesWholeBand { false };  // a far-docked partial bar leaves the tab the band's whole width

    RECT cells {};
    RECT vBar {};
    RECT hBar {};
    RECT tab {};

    void LayOut();
};

}  // namespace zrctrls
