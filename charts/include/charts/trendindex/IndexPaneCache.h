// The picture of one indicator pane kept between paints: while the pane's place, value range,
// bar layout, days and lines hold and only its latest bars changed, a paint redraws the lines
// from a few columns before the first changed bar and takes the rest from the kept picture.
// The pane is drawn on a scratch surface laid like the chart's (the frame under the pane is
// copied there first), so the columns it takes are exactly those of a full drawing.
// User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "charts/common/MemDC.h"
#include "platform/wingdi.h"

class CGraphIndex;

class IndexPaneCache {
public:
    IndexPaneCache() = default;
    ~IndexPaneCache();
    IndexPaneCache(const IndexPaneCache&) = delete;
    IndexPaneCache& operator=(const IndexPaneCache&) = delete;

    // Paints the pane (placed and ranged over `barCount` bars) onto `dc`, through `scratch`, a
    // surface as large as `dc`'s picture; `days` the chart's shown days. `partial` false draws
    // in full.
    void Paint(CGraphIndex& pane, HDC dc, HDC scratch, int barCount, std::size_t days, bool partial);
    void Drop() { m_valid = false; }

    // Paints that took part of the picture from the cache.
    int partialPaints { 0 };

private:
    // The first bar whose lines are drawn, so that every column from the first changed bar's
    // on is as a full drawing makes it; 0 for a full drawing.
    int FirstBarToDraw(const CGraphIndex& pane, int barCount, int& splitX) const;

    struct Layout {
        RECT whole {}, plot {}, area {};
        double minimum { 0 }, maximum { 0 }, top { 0 }, bottom { 0 }, barWidth { 0 }, barGap { 0 };
        std::wstring name;
        std::size_t days { 0 };
        bool operator==(const Layout& other) const;
    };
    Layout m_layout;
    std::vector<double> m_values;
    std::vector<int> m_lines;
    int m_maxWidth { 1 };
    int m_barCount { 0 };
    bool m_valid { false };
    // Filled while painting: the values and lines of this paint.
    std::vector<double> m_newValues;
    std::vector<int> m_newLines;
    MemDC m_picture;
};
