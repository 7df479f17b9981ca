#include "charts/trend/PeakValleyMarks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "charts/element/BarSearch.h"

namespace {

bool SameBar(const Veko::KLineBar& a, const Veko::KLineBar& b)
{
    return a.DateTime == b.DateTime && a.High == b.High && a.Low == b.Low;
}

// Marks every i whose value is the extreme of [i - w, i + w] (cut to the array), with
// `better(a, b)` true when a beats b. One pass with a monotonic deque of indexes.
template <class Better>
void MarkExtremes(const std::vector<int>& values, int w, Better better, std::vector<char>& out)
{
    const int n = static_cast<int>(values.size());
    out.assign(n, 0);
    std::vector<int> deque(n);
    int head = 0, tail = 0;
    // Window of bar i ends at i + w; bar j enters when i = j - w is reached.
    int next = 0;
    for (int i = 0; i < n; ++i) {
        const int end = std::min(i + w, n - 1);
        for (; next <= end; ++next) {
            while (tail > head && better(values[next], values[deque[tail - 1]])) --tail;
            deque[tail++] = next;
        }
        while (deque[head] < i - w) ++head;
        // Nothing in the window beats bar i: equal values do not prevent it.
        out[i] = !better(values[deque[head]], values[i]);
    }
}

}  // namespace

int PeakValleyMarks::WindowOf(int span, float ratio)
{
    constexpr int floor = 5;
    if (span <= 0 || !(ratio > 0) || !std::isfinite(ratio)) return floor;
    const double product = static_cast<double>(span) * ratio;
    const int share = product >= span ? span : static_cast<int>(product);
    return std::max(floor, std::min(span / 2, share));
}

bool PeakValleyMarks::NeedsRecompute(const Veko::KLineBar* bars, int count, int span, float ratio)
{
    if (count <= 0 || !bars) return false;
    if (count == m_count && span == m_span && std::fabs(ratio - m_ratio) <= 1e-6 && SameBar(bars[0], m_first)
        && SameBar(bars[count - 1], m_last))
        return false;
    m_count = count;
    m_span = span;
    m_ratio = ratio;
    m_first = bars[0];
    m_last = bars[count - 1];
    return true;
}

bool PeakValleyMarks::Compute(const Veko::KLineBar* bars, int count)
{
    m_peaks.clear();
    m_valleys.clear();
    if (!bars || count <= 0) return true;
    const int w = WindowOf(m_span, m_ratio);

    std::vector<int> highs(count), lows(count);
    for (int i = 0; i < count; ++i) {
        highs[i] = bars[i].High;
        lows[i] = bars[i].Low;
    }
    std::vector<char> isPeak, isValley;
    MarkExtremes(highs, w, [](int a, int b) { return a > b; }, isPeak);
    MarkExtremes(lows, w, [](int a, int b) { return a < b; }, isValley);

    // A repeated extreme is recorded again only more than w bars after the last recorded one.
    auto record = [&](std::map<int, int>& lastAt, int value, int i, std::set<int>& marks) {
        auto [it, fresh] = lastAt.try_emplace(value, i);
        if (!fresh) {
            if (it->second + w >= i) return;
            it->second = i;
        }
        const int found = FindBarByTime(bars[i].DateTime, bars, count);
        marks.insert(marks.end(), found >= 0 ? found : i);
    };
    std::map<int, int> lastHigh, lastLow;
    for (int i = 0; i < count; ++i) {
        if (isPeak[i]) record(lastHigh, highs[i], i, m_peaks);
        if (isValley[i]) record(lastLow, lows[i], i, m_valleys);
    }
    return true;
}
