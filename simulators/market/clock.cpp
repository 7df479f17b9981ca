/*
 * Supplies the current exchange time in one of three modes. Real and Demo fix a starting time in
 * the constructor and add the platform ticks elapsed since; Manual returns a stored value that
 * moves only through Set and Advance.
 */
#include "market/clock.h"

#include <chrono>

#include "platform/clock.h"

namespace sim::market {

std::optional<ClockMode> ParseClockMode(const std::string& text)
{
    if (text == "real")
        return ClockMode::Real;
    if (text == "demo")
        return ClockMode::Demo;
    if (text == "manual")
        return ClockMode::Manual;
    return std::nullopt;
}

MarketClock::MarketClock(ClockMode mode, const Calendar& calendar, std::int64_t manualStartMs) : m_mode(mode)
{
    m_startTicks = platform::NowMs();
    m_startMs = RealNowMs();
    if (mode == ClockMode::Demo)
        m_startMs = DemoStart(calendar, m_startMs);
    // Zero means no start was given, so a manual clock then begins at the demo time.
    m_manualMs = manualStartMs != 0 ? manualStartMs : DemoStart(calendar, RealNowMs());
}

std::int64_t MarketClock::RealNowMs()
{
    using namespace std::chrono;
    const auto utc = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Shifting UTC by eight hours here lets the calendar functions work without a time zone.
    return utc + 8 * 3600 * 1000;
}

std::int64_t MarketClock::DemoStart(const Calendar& calendar, std::int64_t ms)
{
    int day = DateOfTime(ms);
    if (!calendar.IsTradingDay(day))
        day = calendar.PrevTradingDay(day);
    // On a Sunday this gives 10:00 of the last trading day before it.
    return TimeOf(day, 10 * 60);
}

std::int64_t MarketClock::NowMs() const
{
    if (m_mode == ClockMode::Manual)
        return m_manualMs.load();
    // The system time is not read again here, so only the ticks move the clock on.
    return m_startMs + std::int64_t(platform::NowMs() - m_startTicks);
}

void MarketClock::Set(std::int64_t ms)
{
    m_manualMs = ms;
}

void MarketClock::Advance(std::int64_t ms)
{
    // In Real and Demo modes this has no visible effect, as NowMs does not read the manual value
    // there.
    m_manualMs += ms;
}

}  // namespace sim::market
