#include "charts/element/BarSearch.h"

namespace {

using Veko::Utility::VirDate;

// Inlined here: the searches spend their time in it.
inline int CompareBarTime(const VirDate& a, const VirDate& b)
{
    if (a.Year != b.Year) return a.Year < b.Year ? -1 : 1;
    if (a.Month != b.Month) return a.Month < b.Month ? -1 : 1;
    if (a.Day != b.Day) return a.Day < b.Day ? -1 : 1;
    if (a.Hour != b.Hour) return a.Hour < b.Hour ? -1 : 1;
    if (a.Minute != b.Minute) return a.Minute < b.Minute ? -1 : 1;
    if (a.Second != b.Second) return a.Second < b.Second ? -1 : 1;
    if (a.Millisecond != b.Millisecond) return a.Millisecond < b.Millisecond ? -1 : 1;
    return 0;
}

// Where the search stopped: an exact index, or the insertion point `low`.
struct SearchStop {
    int exact { -1 };
    int low { 0 };
};

SearchStop Search(const VirDate& time, const Veko::KLineBar* bars, int count)
{
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = CompareBarTime(bars[middle].DateTime, time);
        if (order == 0) return { middle, low };
        if (order > 0) high = middle - 1;
        else low = middle + 1;
    }
    return { -1, low };
}

}  // namespace

// A time between two neighbours ends the search the moment it meets one of them; in sorted
// bars the search takes the same path whether or not it looks at the neighbours, so each
// step reads one bar only.
int FindBarByTime(const VirDate& time, const Veko::KLineBar* bars, int count)
{
    if (!bars || count <= 0) return -1;
    if (CompareBarTime(time, bars[0].DateTime) < 0 || CompareBarTime(time, bars[count - 1].DateTime) > 0) return -1;
    return Search(time, bars, count).exact;
}

int FindNearestBar(const VirDate& time, const Veko::KLineBar* bars, int count)
{
    if (!bars || count <= 0) return -1;
    if (CompareBarTime(time, bars[0].DateTime) < 0) return 0;
    if (CompareBarTime(time, bars[count - 1].DateTime) > 0) return count - 1;
    const SearchStop stop = Search(time, bars, count);
    if (stop.exact >= 0) return stop.exact > 0 ? stop.exact - 1 : 0;
    // The time lies between bars low - 1 and low: the answer is the first middle of the same
    // path that is one of the two, found again from the indexes alone.
    const int later = stop.low;
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        if (middle == later || middle == later - 1) return middle;
        if (middle > later) high = middle - 1;
        else low = middle + 1;
    }
    return -1;
}
