// Trading days and the calendar times of a trading day's sessions.
//
// Dates are yyyymmdd integers; times are milliseconds since 1970-01-01 00:00 of exchange time
// (UTC+8), so a date and a time of day convert without a time zone.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "market/universe.h"

namespace sim::market {

constexpr std::int64_t kDayMs = 86400000;
constexpr std::int64_t kMinuteMs = 60000;

std::int64_t DayNumber(int ymd);   // days since 1970-01-01
int DateOfDay(std::int64_t day);   // yyyymmdd
int Weekday(int ymd);              // 0 Sunday .. 6 Saturday
bool IsValidDate(int ymd);
int DateOfTime(std::int64_t ms);
int MinuteOfTime(std::int64_t ms);
std::int64_t TimeOf(int ymd, int minute);

// One session of one trading day in calendar time, [beginMs, endMs).
struct SessionSpan {
    std::int64_t beginMs { 0 };
    std::int64_t endMs { 0 };
    int minutesBefore { 0 };  // trading minutes of the day before this session
    bool night { false };
};

class Calendar {
public:
    explicit Calendar(const std::vector<int>& holidays = {});

    // Monday to Friday, minus holidays.
    bool IsTradingDay(int ymd) const;
    int NextTradingDay(int ymd) const;  // strictly after
    int PrevTradingDay(int ymd) const;  // strictly before
    // A night session is traded on the evening of the previous trading day only when no
    // holiday lies between (the previous trading day is the previous weekday).
    bool HasNight(int tradingDay) const;

    // The sessions of a trading day in calendar time; night sessions sit on the evening of
    // the previous trading day (a Monday's on Friday evening and Saturday morning). Empty for
    // a day that is no trading day.
    std::vector<SessionSpan> Spans(const Group& group, int tradingDay) const;
    // The trading day whose session holds a moment; nullopt outside every session.
    std::optional<int> TradingDayOf(const Group& group, std::int64_t ms) const;

private:
    std::set<int> m_holidays;
};

// Trading minutes of a day (the sum of the sessions).
int TradingMinutes(const Group& group);
// Minute of the trading day (trading-day form, hours up to 47) of a minute position:
// position == a session's length gives that session's end.
int MinuteOfPosition(const Group& group, int position);

}  // namespace sim::market
