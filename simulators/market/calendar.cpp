/*
 * Converts between yyyymmdd dates, day numbers and milliseconds, and places a group's sessions in
 * calendar time. Everything rests on DayNumber and DateOfDay, which are inverse for valid dates;
 * steps from day to day go through day numbers, so month and year ends need no special case. Spans
 * maps the session minutes, which may run past 24:00, to real moments, and TradingDayOf searches
 * those spans to go the other way.
 */
#include "market/calendar.h"

namespace sim::market {
namespace {

// A session that begins between 18:00 and 30:00 of the trading day is a night session.
constexpr int kNightFrom = 18 * 60;
constexpr int kNightUntil = 30 * 60;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // Rounds down for either sign, so -1 ms belongs to day -1 (1969-12-31) and not to day 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

std::int64_t DayNumber(int ymd)
{
    // Days from the civil date (proleptic Gregorian).
    int y = ymd / 10000;
    const int m = ymd / 100 % 100;
    const int d = ymd % 100;
    // Years are counted from March, which puts the leap day last. For 19700101, y becomes 1969,
    // era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int DateOfDay(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of an era, doe 146096, this
    // is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the March-based year before, so they get one added
    // back.
    const int y = int(yoe + era * 400 + (m <= 2));
    return y * 10000 + m * 100 + d;
}

// Day 0 gives 4, a Thursday. The second modulo lifts negative remainders: day -5 gives -1, then 6,
// a Saturday.
int Weekday(int ymd)
{
    // 1970-01-01 was a Thursday.
    return int(((DayNumber(ymd) + 4) % 7 + 7) % 7);
}

bool IsValidDate(int ymd)
{
    // An impossible date does not survive the round trip: 20230230 comes back as 20230302.
    return ymd > 0 && DateOfDay(DayNumber(ymd)) == ymd;
}

int DateOfTime(std::int64_t ms)
{
    return DateOfDay(FloorDiv(ms, kDayMs));
}

int MinuteOfTime(std::int64_t ms)
{
    return int((ms - FloorDiv(ms, kDayMs) * kDayMs) / kMinuteMs);
}

std::int64_t TimeOf(int ymd, int minute)
{
    // Minutes past 1440 run on into the next day, which Spans relies on for sessions crossing
    // midnight.
    return DayNumber(ymd) * kDayMs + std::int64_t(minute) * kMinuteMs;
}

Calendar::Calendar(const std::vector<int>& holidays) : m_holidays(holidays.begin(), holidays.end()) {}

bool Calendar::IsTradingDay(int ymd) const
{
    if (!IsValidDate(ymd))
        return false;
    const int wd = Weekday(ymd);
    return wd != 0 && wd != 6 && !m_holidays.count(ymd);
}

int Calendar::NextTradingDay(int ymd) const
{
    // Stepping before testing makes the result strictly later, and the starting date need not be a
    // trading day.
    std::int64_t day = DayNumber(ymd);
    // A holiday list cannot close the market for ten years; stop there all the same.
    for (int i = 0; i < 3660; ++i)
        if (IsTradingDay(DateOfDay(++day)))
            break;
    return DateOfDay(day);
}

int Calendar::PrevTradingDay(int ymd) const
{
    std::int64_t day = DayNumber(ymd);
    for (int i = 0; i < 3660; ++i)
        if (IsTradingDay(DateOfDay(--day)))
            break;
    return DateOfDay(day);
}

bool Calendar::HasNight(int tradingDay) const
{
    // Looks for the previous weekday with holidays ignored. For a Monday that is Friday; if Friday
    // was a holiday, the previous trading day is Thursday and there is no night session.
    std::int64_t weekday = DayNumber(tradingDay) - 1;
    while (Weekday(DateOfDay(weekday)) == 0 || Weekday(DateOfDay(weekday)) == 6)
        --weekday;
    return PrevTradingDay(tradingDay) == DateOfDay(weekday);
}

std::vector<SessionSpan> Calendar::Spans(const Group& group, int tradingDay) const
{
    std::vector<SessionSpan> spans;
    if (!IsTradingDay(tradingDay))
        return spans;
    // Night spans are included without asking HasNight, so a caller that cares must check it, as
    // TradingDayOf does.
    const int evening = PrevTradingDay(tradingDay);
    int before = 0;
    for (const auto& s : group.sessions) {
        const int b = HhmmToMinutes(s.begin);
        const int e = HhmmToMinutes(s.end);
        SessionSpan span;
        span.minutesBefore = before;
        before += e - b;
        if (b >= kNightFrom && b < kNightUntil) {
            span.night = true;
            // A session from minute 1260 to 1560 runs from 21:00 on that evening to 02:00 the next
            // morning.
            span.beginMs = TimeOf(evening, b);
            span.endMs = TimeOf(evening, e);
        } else {
            // A day session may be written 24 hours on: a begin of 1980 minus 1440 is 540, or
            // 09:00 of the trading day itself.
            const int shift = b >= kNightUntil ? 1440 : 0;
            span.beginMs = TimeOf(tradingDay, b - shift);
            span.endMs = TimeOf(tradingDay, e - shift);
        }
        spans.push_back(span);
    }
    return spans;
}

std::optional<int> Calendar::TradingDayOf(const Group& group, std::int64_t ms) const
{
    // The trading day is at most a few days after the calendar date (a long weekend).
    int day = PrevTradingDay(DateOfTime(ms));
    for (int i = 0; i < 8; ++i) {
        day = NextTradingDay(day);
        for (const auto& span : Spans(group, day)) {
            if (span.night && !HasNight(day))
                continue;
            if (ms >= span.beginMs && ms < span.endMs)
                return day;
        }
    }
    return std::nullopt;
}

int TradingMinutes(const Group& group)
{
    int total = 0;
    for (const auto& s : group.sessions)
        total += HhmmToMinutes(s.end) - HhmmToMinutes(s.begin);
    return total;
}

int MinuteOfPosition(const Group& group, int position)
{
    // With sessions of 120 and 90 minutes, position 120 is the end of the first and 121 is one
    // minute into the second. Positions past 210 are cut to the end of the last.
    int f = std::min(position, TradingMinutes(group));
    for (const auto& s : group.sessions) {
        const int len = HhmmToMinutes(s.end) - HhmmToMinutes(s.begin);
        if (f <= len)
            return HhmmToMinutes(s.begin) + f;
        f -= len;
    }
    return group.sessions.empty() ? 0 : HhmmToMinutes(group.sessions.back().end);
}

}  // namespace sim::market
