// The K-line agent's bar arithmetic: calendar periods, counted groups, minute bars from the
// trend, second bars from ticks and their fitting into the trading sessions. Plain functions
// over the records; nothing here reads a service or takes a lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/quote/DataKey.h"
#include "sdk/quote/VirDate.h"
#include "series/SeriesRecords.h"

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
};
// Second bars moved into the sessions and labelled by their ends; `out` is cleared first.
void FitBarsToSessions(const std::vector<KLineBar>& raw, std::vector<KLineBar>& out, int seconds,
                       const SessionPlan& plan);

}  // namespace Veko
