/*
 * Repaints an indicator pane cheaply when only its last bars have changed, by keeping a picture of
 * the last paint together with the layout and line values behind it. Paint collects the present
 * values, lets FirstBarToDraw compare them with the kept ones, and then joins the kept left part
 * with newly drawn columns or draws the pane in full. The new state replaces the old only after
 * painting, since the comparison needs both.
 */
#include "charts/trendindex/IndexPaneCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "charts/trendindex/GraphIndex.h"

namespace {

// The lines lie flat in one vector, five numbers to a line. Number 3 is the count of values, and
// the values of all lines follow one another in a second vector.
constexpr std::size_t IndexPaneLineFields = 5;

bool IndexPaneSameValue(double a, double b)
{
    // Comparing bytes makes 0.0 and -0.0 differ, which merely redraws more; two NaNs are equal
    // whatever their bits.
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

bool IndexPaneSameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

}  // namespace

// The comparison is exact because kept pixels fit only the same geometry and value range; a NaN in
// it also forces a full drawing.
bool IndexPaneCache::Layout::operator==(const Layout& other) const
{
    return IndexPaneSameRect(whole, other.whole) && IndexPaneSameRect(plot, other.plot) &&
           IndexPaneSameRect(area, other.area) && minimum == other.minimum && maximum == other.maximum &&
           top == other.top && bottom == other.bottom && barWidth == other.barWidth && barGap == other.barGap &&
           name == other.name && days == other.days;
}

IndexPaneCache::~IndexPaneCache() = default;

// Returns 0 for a full drawing, and splitX then has no meaning. Otherwise the pane is drawn from
// the returned bar, and its pixels are used from splitX on.
int IndexPaneCache::FirstBarToDraw(const CGraphIndex& pane, int barCount, int& splitX) const
{
    if (!m_valid || barCount < m_barCount || m_newLines.size() != m_lines.size()) return 0;
    // The first changed bar over every line; lines keep their kind, colour, width and range flag
    // and may only grow.
    int changed = m_barCount;
    std::size_t oldAt = 0, newAt = 0;
    for (std::size_t l = 0; l < m_lines.size(); l += IndexPaneLineFields) {
        for (std::size_t f = 0; f < IndexPaneLineFields; ++f)
            if (f != 3 && m_lines[l + f] != m_newLines[l + f]) return 0;
        const int oldCount = m_lines[l + 3];
        const int newCount = m_newLines[l + 3];
        if (newCount < oldCount) return 0;
        int i = 0;
        while (i < oldCount && IndexPaneSameValue(m_values[oldAt + i], m_newValues[newAt + i])) ++i;
        // A line that only grew changes at its old end: 100 equal values followed by a new one
        // give 100.
        if (newCount > oldCount || i < oldCount) changed = std::min(changed, i);
        oldAt += static_cast<std::size_t>(oldCount);
        newAt += static_cast<std::size_t>(newCount);
    }
    const double pitch = pane.m_barWidth + pane.m_barGap;
    if (!(pitch > 0) || changed < 2) return 0;
    const RECT& plot = pane.m_plotRect;
    const auto column = [&](int i) { return plot.left + static_cast<int>(i * pitch + 3 + pane.m_barWidth * 0.5); };
    // The segment into the changed bar starts at the bar before it; pens reach `margin` across.
    const int margin = m_maxWidth + 3;
    // With plot.left 0, bar width 6, gap 2 and m_maxWidth 1, column(i) is 8i + 6 and margin is 4.
    // For changed 100, splitX is 798 - 4 = 794, last is 789, and from steps back to 97, whose
    // column is 782. The start of the curve thus stays left of the pixels that are used.
    splitX = column(changed - 1) - margin;
    const int last = splitX - margin - 1;
    int from = std::min(changed - 1, static_cast<int>((last - plot.left) / pitch) + 1);
    while (from > 0 && column(from) > last) --from;
    // The first bar of its column, as a full drawing takes it.
    while (from > 0 && column(from - 1) == column(from)) --from;
    if (from <= 0 || splitX <= plot.left) return 0;
    // Every curve starts there as the full drawing passes there: with a value at that bar.
    newAt = 0;
    for (std::size_t l = 0; l < m_newLines.size(); l += IndexPaneLineFields) {
        const int count = m_newLines[l + 3];
        if (m_newLines[l] == 0 && (from >= count || std::isnan(m_newValues[newAt + static_cast<std::size_t>(from)])))
            return 0;
        newAt += static_cast<std::size_t>(count);
    }
    return from;
}

void IndexPaneCache::Paint(CGraphIndex& pane, HDC dc, HDC scratch, int barCount, std::size_t days, bool partial)
{
    const RECT whole = pane.m_wholeRect;
    const int width = whole.right - whole.left;
    const int height = whole.bottom - whole.top;
    if (width < 1 || height < 1 || !scratch) {
        pane.Draw(dc, nullptr, 0);
        // Nothing was kept of this direct drawing, so the next paint has to be a full one.
        m_valid = false;
        return;
    }
    Layout layout;
    layout.whole = whole;
    layout.plot = pane.m_plotRect;
    layout.area = pane.m_areaRect;
    layout.minimum = pane.m_minimum;
    layout.maximum = pane.m_maximum;
    layout.top = pane.m_topValue;
    layout.bottom = pane.m_bottomValue;
    layout.barWidth = pane.m_barWidth;
    layout.barGap = pane.m_barGap;
    layout.name = pane.m_indicatorName;
    layout.days = days;
    int maxWidth = 1;
    const bool eligible = pane.LineValues(m_newValues, m_newLines, maxWidth);
    int splitX = whole.left;
    // The kept columns include whatever lay under the pane at the last paint, so the caller may
    // pass partial only while that is unchanged.
    const int from = partial && eligible && layout == m_layout && maxWidth == m_maxWidth
                         ? FirstBarToDraw(pane, barCount, splitX)
                         : 0;

    // The pane over the frame under it, in a drawing state of its own. A partial paint takes
    // from the scratch only the title strip (the latest values) and the columns from the split
    // on; the rest comes from the kept picture.
    const int strip = std::clamp<int>(pane.m_areaRect.top - whole.top, 0, height);
    const int right = whole.right - splitX;
    const int saved = SaveDC(scratch);
    if (from > 0) {
        BitBlt(scratch, splitX, whole.top, right, height, dc, splitX, whole.top, SRCCOPY);
        BitBlt(scratch, whole.left, whole.top, width, strip, dc, whole.left, whole.top, SRCCOPY);
    } else {
        BitBlt(scratch, whole.left, whole.top, width, height, dc, whole.left, whole.top, SRCCOPY);
    }
    // Set for this one Draw and put back to 0, so that any other drawing of the pane is complete.
    pane.m_drawFrom = from;
    pane.Draw(scratch, nullptr, 0);
    pane.m_drawFrom = 0;
    RestoreDC(scratch, saved);

    const HDC kept = m_picture.GetDC();
    if (from > 0 && kept) {
        ++partialPaints;
        // The kept picture has its origin at the pane's corner, while dc and scratch share the
        // same coordinates.
        BitBlt(dc, whole.left, whole.top + strip, splitX - whole.left, height - strip, kept, 0, strip, SRCCOPY);
        BitBlt(dc, splitX, whole.top, right, height, scratch, splitX, whole.top, SRCCOPY);
        BitBlt(dc, whole.left, whole.top, width, strip, scratch, whole.left, whole.top, SRCCOPY);
        BitBlt(kept, splitX - whole.left, 0, right, height, dc, splitX, whole.top, SRCCOPY);
        BitBlt(kept, 0, 0, width, strip, dc, whole.left, whole.top, SRCCOPY);
    } else {
        BitBlt(dc, whole.left, whole.top, width, height, scratch, whole.left, whole.top, SRCCOPY);
        m_picture.Resize(dc, width, height);
        // The DC is asked for again because Resize may have replaced the one fetched above.
        if (m_picture.GetDC()) BitBlt(m_picture.GetDC(), 0, 0, width, height, dc, whole.left, whole.top, SRCCOPY);
    }
    m_layout = layout;
    m_maxWidth = maxWidth;
    m_barCount = barCount;
    // Swapping hands the old buffers to the next call for refilling.
    m_values.swap(m_newValues);
    m_lines.swap(m_newLines);
    m_valid = eligible;
}
