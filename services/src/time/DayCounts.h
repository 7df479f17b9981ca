// Day counts between dates.
#pragma once

#include <cstdint>

#include "sdk/quote/VirDate.h"

namespace Veko::Platform {

using Utility::VirDate;

// Days from first to second on a calendar of 365-day years (February 29 counts as February 28);
// -1 for a month or day out of range or when the second date is earlier. Times are ignored.
std::int32_t DaysBetween365(const VirDate& first, const VirDate& second);
// The same on dates written yyyymmdd, but 0 when the second date is not later.
std::int32_t DaysBetween(std::int32_t firstYYYYMMDD, std::int32_t secondYYYYMMDD);
// Calendar days from first to second; 0 when they are equal, reversed or either is invalid.
std::int32_t DaysBetweenDates(const VirDate& first, const VirDate& second);

}  // namespace Veko::Platform
