// The K-line agent's bar arithmetic: calendar periods, counted groups, minute bars from the
// trend, second bars from ticks and their fitting into the trading sessions. Plain functions
// over the records; nothing here reads a service or takes a lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/quote/DataKey.h"
#include "sdk/quote/VirDate.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko {

// How the stock's trading day runs, as the time service tells it.
struct DayClock {
    bool crossesMidnight { false };
    int fridayExtension { 0 };
    int switchMinutes { 0 };

    Utility::VirDate TradingDayOf(const Utility::VirDate& time) const
    {
        return time.ToTradingDayTime(fridayExtension, crossesMidnight, switchMinutes);
    }
    bool operator==(const DayClock&) const = default;
};

// The group flags of instruments whose bars without volume still carry prices.
bool GroupMergesZeroVolume(int groupFlag);

// Weeks run Sunday to Saturday; quarters are (month + 2) / 3.
bool IsSameWeek(const Utility::VirDate& a, const Utility::VirDate& b);
bool IsSameQuarter(const Utility::VirDate& a, const Utility::VirDate& b);
bool IsSameMonth(const Utility::VirDate& a, const Utility::VirDate& b);
// Whether a bar dated `next` opens a new bar of the day-or-longer period after one dated `last`.
bool StartsNewCalendarBar(const std::wstring& dataType, const Utility::VirDate& last, const Utility::VirDate& next);

// Source bars of `sourceKey` into bars of `targetKey`; `out` stays empty when the target is not
// built from the source. `groupComplete` is set only by counted groups.
void AggregateBars(const std::vector<KLineBar>& source, const DataKey& sourceKey, std::vector<KLineBar>& out,
                   const DataKey& targetKey, bool& groupComplete, bool mergesZeroVolume, const DayClock& clock);

// One bar per trend point; the second point folds into the first bar unless `keepOpeningBar`.
std::vector<KLineBar> BarsFromTrend(const std::vector<TrendPoint>& points, bool keepOpeningBar, bool mergesZeroVolume);
// Runs of the key's minutes per bar, counted from the first bar.
std::vector<KLineBar> GroupMinuteBars(const std::vector<KLineBar>& minuteBars, const DataKey& key,
                                      bool mergesZeroVolume);

// The bar length of a second period: the Param of "KLine_AnySecond", the number in the
// DataType of the others, at least 1.
int SecondsPerBar(const DataKey& key);
// Whether the calendar arithmetic can take the date (see VirDate::PlusSeconds).
bool IsCalendarDate(const Utility::VirDate& date);
bool InSameSecondBucket(const KLineBar& bar, const Utility::VirDate& time, int seconds);
// The label of the bucket after `last` that holds `time`: at least one step of `seconds`.
Utility::VirDate SecondBucketStart(const Utility::VirDate& last, const Utility::VirDate& time, int seconds);

// The newest tick into the bars; nothing when the bars are empty.
void AppendTick(const TickRecord& newest, const TickRecord& previous, std::vector<KLineBar>& bars, int seconds);
// The index of the first tick after the last break in the serials; 0 when there is none.
std::size_t FirstTickAfterGap(const TickRecord* ticks, std::size_t count);
// Bars from ticks[start..count); `fallbackPrice` prices a first tick without a price.
// `lastSerial` takes the serial of the last tick applied.
void BuildSecondBars(const TickRecord* ticks, std::size_t count, std::size_t start, std::vector<KLineBar>& bars,
                     int seconds, std::int32_t fallbackPrice, std::int32_t& lastSerial);

// The stock's sessions in minutes of the trading day, begins and ends of equal length.
struct SessionPlan {
    std::vector<std::int32_t> begins;
    std::vector<std::int32_t> ends;
    DayClock clock;
    bool mergesZeroVolume { false };

    bool operator==(const SessionPlan&) const = default;
};

// Where a fit can go on when the raw bars changed only from their last bar on (a tick added):
// the output as it stood before that bar, and what the pass was made with.
struct SessionFitMark {
    bool valid { false };
    std::size_t raw { 0 };
    std::size_t out { 0 };
    KLineBar last;
    std::size_t session { 0 };
    int seconds { 0 };
    SessionPlan plan;
};

// Second bars moved into the sessions and labelled by their ends. Without a valid mark for the
// same plan and length `out` is built anew; with one, only from the mark's raw bar on. The
// caller drops the mark whenever raw bars before the last one change.
void FitBarsToSessions(const std::vector<KLineBar>& raw, std::vector<KLineBar>& out, int seconds,
                       const SessionPlan& plan, SessionFitMark* mark = nullptr);

}  // namespace Veko
