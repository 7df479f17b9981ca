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

}  // namespace

// A time between two bars needs no look at the neighbours: in sorted bars the halving ends
// without a match all the same, so it reads one bar a step.
int FindBarByTime(const VirDate& time, const Veko::KLineBar* bars, int count)
{
    if (!bars || count <= 0) return -1;
    if (CompareBarTime(time, bars[0].DateTime) < 0 || CompareBarTime(time, bars[count - 1].DateTime) > 0) return -1;
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = CompareBarTime(bars[middle].DateTime, time);
        if (order == 0) return middle;
        if (order > 0) high = middle - 1;
        else low = middle + 1;
    }
    return -1;
}

int FindNearestBar(const VirDate& time, const Veko::KLineBar* bars, int count)
{
    if (!bars || count <= 0) return -1;
    if (CompareBarTime(time, bars[0].DateTime) < 0) return 0;
    if (CompareBarTime(time, bars[count - 1].DateTime) > 0) return count - 1;
    // Halving low..high; a time between two bars is answered by the first middle that is one
    // of its two neighbours. In sorted bars the halving takes the same path whether or not it
    // looks at the neighbours, so it reads one bar a step, keeps its middles, and picks the
    // answer among them once the neighbours are known.
    int middles[32];
    int steps = 0;
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        middles[steps++] = middle;
        const int order = CompareBarTime(bars[middle].DateTime, time);
        if (order == 0) return middle > 0 ? middle - 1 : 0;
        if (order > 0) high = middle - 1;
        else low = middle + 1;
    }
    const int later = low;
    for (int i = 0; i < steps; ++i)
        if (middles[i] == later || middles[i] == later - 1) return middles[i];
    return -1;
}
