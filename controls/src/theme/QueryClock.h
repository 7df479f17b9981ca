// The calendar clock of the query throttle: the C run-time's 64-bit time in seconds, which a
// test may replace. Internal.
#pragma once

#include <cstdint>

namespace zrctrls {

std::int64_t CalendarSeconds();
// Null gives the system's clock back.
void SetCalendarClock(std::int64_t (*clock)());

}  // namespace zrctrls
