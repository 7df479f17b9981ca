// The simulated market's clock, in exchange time (UTC+8) milliseconds since 1970-01-01.
//
// real: the system time in exchange time; demo: starts at 10:00 of the latest trading day,
// inside an open session of every default group, and runs from there; manual: moves only when
// a test sets or advances it. Real and demo read the platform clock for elapsed time, so a
// virtual platform clock drives them too. Any thread may call; the manual time is atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "market/calendar.h"

namespace sim::market {

enum class ClockMode { Real, Demo, Manual };

std::optional<ClockMode> ParseClockMode(const std::string& text);

class MarketClock {
public:
    MarketClock(ClockMode mode, const Calendar& calendar, std::int64_t manualStartMs = 0);

    std::int64_t NowMs() const;
    ClockMode Mode() const { return m_mode; }
    // Manual mode only.
    void Set(std::int64_t ms);
    void Advance(std::int64_t ms);

    static std::int64_t RealNowMs();
    // 10:00 of the latest trading day on or before the exchange date of `ms`.
    static std::int64_t DemoStart(const Calendar& calendar, std::int64_t ms);

private:
    ClockMode m_mode;
    std::int64_t m_startMs { 0 };
    std::uint64_t m_startTicks { 0 };
    std::atomic<std::int64_t> m_manualMs { 0 };
};

}  // namespace sim::market
