// The trade log's time stamps and day texts. Both are the terminal's local time, UTC+8, so that a
// line's stamp and the day file it lands in always name the same day: "yyyy-MM-dd hh:mm:ss.mmm"
// and "yyyy-MM-dd". Tests set the clock.
//
// Threads: any; the clock is set before the calls that read it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zrtools {

// Milliseconds since 1970-01-01 00:00 UTC.
using TradeLogClock = std::function<std::int64_t()>;

std::wstring FormatLogTime();
std::wstring FormatLogDate();
// The stamp and the day of a moment, as the two above format the clock's.
std::wstring FormatLogTimeAt(std::int64_t utcMilliseconds);
std::wstring FormatLogDateAt(std::int64_t utcMilliseconds);
std::int64_t TradeLogNow();

// An empty clock goes back to the system's.
void SetTradeLogClockForTesting(TradeLogClock clock);

// True for a text of the form "yyyy-MM-dd" with ASCII digits, the only names of day files.
bool IsLogDateText(const std::wstring& date);

}  // namespace zrtools
