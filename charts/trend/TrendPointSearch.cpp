/*
 * Finds the chart point that belongs to an x or a time. One halving search serves both keys:
 * SearchByX and SearchByTime each hand it a pair of tests, and it relies on points in ascending
 * order of that key. FindExactTime walks the array instead, so it needs no order and gives the
 * first match.
 */
#include "TrendPointSearch.h"

namespace trend_detail {

bool XInPanes(int x, const RECT& priceRect, const RECT& volumeRect)
{
    const auto inside = [x](const RECT& rect) {
        // The middle passes just when top is above bottom, so an empty or inverted rectangle
        // matches no x.
        const int middle = rect.top + (rect.bottom - rect.top) / 2;
        return x >= rect.left && x < rect.right && middle >= rect.top && middle < rect.bottom;
    };
    return inside(priceRect) || inside(volumeRect);
}

// `before(a, b)`: entry a lies before key b; `same`: at it.
template <class Key, class Before, class Same>
int HalvingPointSearch(const TrendScreenPoint* points, int count, const Key& key, Before before, Same same,
                  TrendScreenPoint* out)
{
    int low = 0, high = count - 1;
    while (low <= high) {
        const int probe = low + (high - low) / 2;
        const TrendScreenPoint& entry = points[probe];
        int found = -1;
        if (same(entry, key)) {
            found = probe;
        } else if (!before(entry, key)) {
            // The probe is past the key: in 10, 20, 30, 40, key 15 probes 20 and returns 10.
            if (probe > 0 && before(points[probe - 1], key)) found = probe - 1;
            high = probe - 1;
        } else {
            // Key 21 in the same points probes 20 and returns 30: the far side of the gap, not the
            // nearer entry.
            if (probe + 1 < count && !before(points[probe + 1], key) && !same(points[probe + 1], key)) found = probe + 1;
            low = probe + 1;
        }
        if (found >= 0) {
            if (out) *out = points[found];
            return found;
        }
    }
    return -1;
}

int SearchByX(const TrendScreenPoint* points, int count, int x, TrendScreenPoint* out)
{
    return HalvingPointSearch(
        points, count, x, [](const TrendScreenPoint& p, int key) { return p.x < key; },
        [](const TrendScreenPoint& p, int key) { return p.x == key; }, out);
}

int SearchByTime(const TrendScreenPoint* points, int count, const Veko::Utility::VirDate& time, TrendScreenPoint* out)
{
    return HalvingPointSearch(
        points, count, time, [](const TrendScreenPoint& p, const Veko::Utility::VirDate& key) { return p.time < key; },
        [](const TrendScreenPoint& p, const Veko::Utility::VirDate& key) { return p.time == key; }, out);
}

int FindExactTime(const TrendScreenPoint* points, int count, const Veko::Utility::VirDate& time)
{
    for (int i = 0; i < count; ++i)
        if (points[i].time == time) return i;
    return -1;
}

}  // namespace trend_detail
