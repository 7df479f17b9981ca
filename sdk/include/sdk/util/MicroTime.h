// Microsecond time values: points in time (since 1970-01-01 00:00 UTC in wall-clock mode, since
// an arbitrary origin in precise mode) and durations, as signed 64-bit counts.
#pragma once

#include <cstdint>
#include <string>

// Precise mode reads the monotonic clock; the wall-clock mode the real-time clock cut to
// milliseconds. A failing monotonic clock raises Veko::Utility::Exception.
std::int64_t GetTimeMicroseconds(bool precise);
// Local date and time ("%x %H:%M:%S") and the milliseconds: "12/17/26 09:30:05.042".
std::wstring FormatDateTime(std::int64_t microseconds);
// "[<days>d ]HH:MM:SS[.mmm]"; the milliseconds appear when the value has a fraction of a second.
std::wstring FormatDuration(std::int64_t microseconds);
