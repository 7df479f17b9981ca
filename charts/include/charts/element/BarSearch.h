// Searches of a bar array by date and time. The bars are expected in ascending date-time
// order; bars out of order give a wrong index or -1, never a read outside the array.
// Pure functions; any thread.
#pragma once

#include "sdk/quote/SeriesRecords.h"

// -1, 0 or 1 over all seven fields of two date-times, year first. Inline: the searches and
// merges spend their time in it.
inline int CompareBarTime(const Veko::Utility::VirDate& a, const Veko::Utility::VirDate& b)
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

// The index of the bar with exactly that date-time, or -1.
int FindBarByTime(const Veko::Utility::VirDate& time, const Veko::KLineBar* bars, int count);
// The index of a neighbouring bar: 0 before the first bar, count - 1 after the last, the bar
// before an exact match (0 for the first), and between two bars whichever of the two the
// search meets first. -1 for no bars.
int FindNearestBar(const Veko::Utility::VirDate& time, const Veko::KLineBar* bars, int count);
