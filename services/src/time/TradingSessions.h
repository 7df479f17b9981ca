// Trading sessions of an instrument and positions on its trading day: plain functions over the
// Begins and Ends minutes of its market group, usable wherever the sessions are at hand.
//
// Minutes count from midnight of the day the trading day starts; an end is exclusive, and times
// after midnight carry 1440 and more. Element i of both vectors forms session i; vectors of
// unequal length count only as far as the shorter one. Date-times are in trading-day form.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/quote/VirDate.h"

namespace Veko::Platform {

using Utility::VirDate;

struct TradingSessions {
    std::vector<std::int32_t> Begins;
    std::vector<std::int32_t> Ends;

    std::size_t Count() const { return Begins.size() < Ends.size() ? Begins.size() : Ends.size(); }
    bool Empty() const { return Count() == 0; }
    // The end of the last session; 0 without sessions.
    std::int32_t LastEnd() const { return Empty() ? 0 : Ends[Count() - 1]; }

    // The sum of the session lengths.
    std::int32_t TradingMinutes() const;
    // The last session ends at 24:00 or later.
    bool CrossesMidnight() const;

    // The trading minute of the time of day: the open is 0, the first half of a break counts as
    // the last minute of the session before, the second half as the first minute after, and
    // anything after the close as the day's trading minutes.
    std::int32_t MinuteIndex(const VirDate& dateTime) const;
    // The trading day's date-time of a minute index: the day is `tradingDay`'s; the hour runs
    // past 23 in the early-morning part of a night trading day. An index equal to a session's
    // length gives that session's end.
    VirDate TimeOfMinuteIndex(std::int32_t minuteIndex, const VirDate& tradingDay) const;
    std::int32_t ElapsedTradingSeconds(const VirDate& dateTime) const;
    // Seconds from the time to the end of the last session, 0 once it has passed.
    std::int32_t SecondsToClose(const VirDate& dateTime) const;

    bool IsBeforeOpen(const VirDate& dateTime) const;
    // From the open to the close, breaks included.
    bool IsInTradingHours(const VirDate& dateTime) const;
    bool IsInSession(const VirDate& dateTime) const;
};

// hour x 60 + minute.
std::int64_t MinuteOfDay(const VirDate& dateTime);

}  // namespace Veko::Platform
