// Workday steps and the last trading day of futures and options contracts. The workday test is
// the caller's, so these serve any calendar.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/quote/VirDate.h"

namespace Veko::Platform {

using Utility::VirDate;
using WorkdayTest = std::function<bool(const VirDate&)>;

// A search for a workday gives up after this many days: a calendar that declares every day a
// holiday would otherwise never end it.
inline constexpr int MaxWorkdaySearchDays = 3653;

// The first workday after (forward) or before the date, the time cleared; the empty date for
// an invalid date or when none lies within MaxWorkdaySearchDays.
VirDate StepToWorkday(const VirDate& date, bool forward, const WorkdayTest& isWorkday);

// The last trading day from the contract month in the instrument's code ("IF2403": variety
// "IF", March 2024) by the rule of its market; the empty date for a code without four
// characters from its first digit on, and the unchecked first of the month when that is no
// valid date.
VirDate LastTradingDate(const std::wstring& code, std::int32_t marketId, bool option, const WorkdayTest& isWorkday);

}  // namespace Veko::Platform
