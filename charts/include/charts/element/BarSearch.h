// Searches of a bar array by date and time. The bars are expected in ascending date-time
// order; bars out of order give a wrong index or -1, never a read outside the array.
// Pure functions; any thread.
#pragma once

#include "sdk/quote/SeriesRecords.h"

// The index of the bar with exactly that date-time, or -1.
int FindBarByTime(const Veko::Utility::VirDate& time, const Veko::KLineBar* bars, int count);
// The index of a neighbouring bar: 0 before the first bar, count - 1 after the last, the bar
// before an exact match (0 for the first), and between two bars whichever of the two the
// search meets first. -1 for no bars.
int FindNearestBar(const Veko::Utility::VirDate& time, const Veko::KLineBar* bars, int count);
