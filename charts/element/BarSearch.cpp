#include "charts/element/BarSearch.h"

using Veko::Utility::VirDate;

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
