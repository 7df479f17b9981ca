/*
 * Turns a time of day into a position on the trading day and back, by walking the sessions in
 * order and adding up their lengths. Breaks are treated differently by each measure: MinuteIndex
 * splits a break between its neighbours, ElapsedTradingSeconds stands still in it and
 * SecondsToClose counts through it. The walks stop at the first session that settles the answer,
 * so the sessions must be in ascending order.
 */
#include "time/TradingSessions.h"

#include <algorithm>

namespace Veko::Platform {

std::int64_t MinuteOfDay(const VirDate& dateTime) { return static_cast<std::int64_t>(dateTime.Hour) * 60 + dateTime.Minute; }

std::int32_t TradingSessions::TradingMinutes() const
{
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < Count(); ++i) sum += static_cast<std::int64_t>(Ends[i]) - Begins[i];
    return static_cast<std::int32_t>(sum);
}

// Integer division: an end of 1439 gives 23 and answers false, 1440 gives 24 and answers true.
bool TradingSessions::CrossesMidnight() const { return !Empty() && LastEnd() / 60 > 23; }

std::int32_t TradingSessions::MinuteIndex(const VirDate& dateTime) const
{
    const std::int64_t time = MinuteOfDay(dateTime);
    const std::size_t count = Count();
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < count && Begins[i] < time; ++i) {
        const std::int64_t length = static_cast<std::int64_t>(Ends[i]) - Begins[i];
        if (time < Ends[i]) {
            sum += time - Begins[i];
            break;
        }
        // With sessions 540-690 and 780-900 the break splits at 735: 700 answers 149, while 740
        // answers 150 because the loop then stops at the begin of 780.
        if (i + 1 < count && time < (static_cast<std::int64_t>(Ends[i]) + Begins[i + 1]) / 2) {
            sum += length - 1;
            break;
        }
        sum += length;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, TradingMinutes()));
}

VirDate TradingSessions::TimeOfMinuteIndex(std::int32_t minuteIndex, const VirDate& tradingDay) const
{
    VirDate result = tradingDay;
    result.ClearTime();
    if (Empty()) return result;
    std::int64_t rest = std::max<std::int64_t>(0, std::min<std::int64_t>(minuteIndex, TradingMinutes()));
    std::int64_t minute = LastEnd();
    for (std::size_t i = 0; i < Count(); ++i) {
        const std::int64_t length = static_cast<std::int64_t>(Ends[i]) - Begins[i];
        // An index on the border stays in the earlier session: with 540-690 and 780-900, 150
        // becomes 11:30 and 151 becomes 13:01.
        if (rest <= length) {
            minute = Begins[i] + rest;
            break;
        }
        rest -= length;
    }
    result.Hour = static_cast<std::int32_t>(minute / 60);
    result.Minute = static_cast<std::int32_t>(minute % 60);
    return result;
}

std::int32_t TradingSessions::ElapsedTradingSeconds(const VirDate& dateTime) const
{
    const std::int64_t second = MinuteOfDay(dateTime) * 60 + dateTime.Second;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < Count(); ++i) {
        const std::int64_t begin = static_cast<std::int64_t>(Begins[i]) * 60;
        const std::int64_t end = static_cast<std::int64_t>(Ends[i]) * 60;
        // In a break the first end still ahead is the next session's, whose begin is not reached
        // yet, so nothing is added.
        if (second < end) {
            if (second >= begin) sum += second - begin;
            break;
        }
        sum += end - begin;
    }
    return static_cast<std::int32_t>(sum);
}

std::int32_t TradingSessions::SecondsToClose(const VirDate& dateTime) const
{
    if (Empty()) return 0;
    const std::int64_t second = MinuteOfDay(dateTime) * 60 + dateTime.Second;
    // Breaks count as well: at 11:30 with a close at 15:00 the answer is 12600.
    const std::int64_t close = static_cast<std::int64_t>(*std::max_element(Ends.begin(), Ends.begin() + Count())) * 60;
    return second > close ? 0 : static_cast<std::int32_t>(close - second);
}

bool TradingSessions::IsBeforeOpen(const VirDate& dateTime) const
{
    return !Empty() && MinuteOfDay(dateTime) < Begins[0];
}

bool TradingSessions::IsInTradingHours(const VirDate& dateTime) const
{
    const std::int64_t time = MinuteOfDay(dateTime);
    return !Empty() && Begins[0] <= time && time < LastEnd();
}

bool TradingSessions::IsInSession(const VirDate& dateTime) const
{
    const std::int64_t time = MinuteOfDay(dateTime);
    for (std::size_t i = 0; i < Count(); ++i)
        if (Begins[i] <= time && time < Ends[i]) return true;
    return false;
}

}  // namespace Veko::Platform
