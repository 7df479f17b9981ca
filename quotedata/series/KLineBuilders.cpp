/*
 * Turns bars, trend points and ticks into bars of another period, and moves second bars into the
 * trading sessions. Stored history goes through AggregateBars, which folds neighbouring bars by
 * calendar period or by count; trend points become minute bars and then runs of minutes. Ticks
 * become second bars in one pass with BuildSecondBars or singly with AppendTick, and both share
 * one bucket test and one label rule. FitBarsToSessions then relabels those bars by their ends and
 * can resume from its previous pass. Input must come in time order, because grouping looks at the
 * last output bar and never further back.
 */
#include "series/KLineBuilders.h"

#include <algorithm>

#include "platform/crt.h"
#include "series/SeriesMerge.h"

namespace Veko {

namespace {

using Utility::VirDate;

constexpr std::int64_t MsPerSecond = 1000;
constexpr std::int64_t MsPerMinute = 60 * MsPerSecond;
constexpr std::int64_t MsPerDay = 24 * 60 * MsPerMinute;


std::int64_t DayNumber(const VirDate& d) { return Utility::VirDate::DaysFromCivil(d.Year, d.Month, d.Day); }

std::int64_t MsOfDay(const VirDate& d)
{
    return ((std::int64_t { d.Hour } * 60 + d.Minute) * 60 + d.Second) * MsPerSecond + d.Millisecond;
}

// One continuous scale, so the difference of two times holds across midnight and month ends.
std::int64_t LinearMs(const VirDate& d) { return DayNumber(d) * MsPerDay + MsOfDay(d); }

// The hour is not wrapped at 24: 90000000 ms gives hour 25. FitBarsToSessions relies on this for
// trading-day times past midnight and converts them back afterwards.
void SetMsOfDay(VirDate& d, std::int64_t ms)
{
    d.Hour = static_cast<int>(ms / (60 * MsPerMinute));
    d.Minute = static_cast<int>(ms / MsPerMinute % 60);
    d.Second = static_cast<int>(ms / MsPerSecond % 60);
    d.Millisecond = static_cast<int>(ms % MsPerSecond);
}

// The Saturday on or after the date, as a day number (1970-01-01 was a Thursday).
std::int64_t SaturdayOnOrAfter(const VirDate& d)
{
    const std::int64_t day = DayNumber(d);
    // Sunday is 0 and Saturday 6; day 0 gives 4, a Thursday. Adding 7 before the second remainder
    // keeps days before 1970 in range: day -5 gives -1 first, then 6.
    const std::int64_t weekday = ((day + 4) % 7 + 7) % 7;
    return day + (6 - weekday);
}

bool SameTimeOfDay(const VirDate& a, const VirDate& b)
{
    return a.Hour == b.Hour && a.Minute == b.Minute && a.Second == b.Second && a.Millisecond == b.Millisecond;
}

bool DividesMinute(int seconds) { return 60 % seconds == 0; }

// Lengths that divide a minute sit on a fixed grid: with 15 seconds, a tick at second 37 is
// labelled 30. Other lengths, such as 7 or 90, have no grid and step on from the last bar's label,
// so the first bar's own time anchors the series.
VirDate NewSecondLabel(const std::vector<KLineBar>& bars, const VirDate& time, int seconds)
{
    if (DividesMinute(seconds)) {
        VirDate label = time;
        label.Second -= label.Second % seconds;
        return label;
    }
    if (bars.empty() || !IsCalendarDate(bars.back().DateTime)) return time;
    return SecondBucketStart(bars.back().DateTime, time, seconds);
}

KLineBar TickBar(const TickRecord& tick, const VirDate& label, double volume)
{
    KLineBar bar;
    bar.DateTime = label;
    bar.Open = bar.High = bar.Low = bar.Close = bar.Clear = tick.Now;
    bar.Volume = volume;
    bar.Amount = tick.Amount;
    return bar;
}

// The tick's Volume is a running total, so the bar gains only the difference to the tick before.
// Open and Clear stay as the bar's first tick set them.
void AddTickToBar(KLineBar& bar, const TickRecord& tick, const TickRecord& previous)
{
    bar.Close = tick.Now;
    bar.High = std::max(bar.High, tick.Now);
    bar.Low = std::min(bar.Low, tick.Now);
    bar.Volume += tick.Volume - previous.Volume;
    bar.Amount = tick.Amount;
}

void AggregateByCalendar(const std::vector<KLineBar>& source, std::vector<KLineBar>& out, const std::wstring& type,
                         bool mergesZeroVolume)
{
    for (const KLineBar& bar : source) {
        // Only the newest output bar is compared. For "KLine_Month", bars of 30 January, 2
        // February and 3 February give two bars, the second merged from the February pair.
        if (out.empty() || StartsNewCalendarBar(type, out.back().DateTime, bar.DateTime))
            out.push_back(bar);
        else
            MergeBar(out.back(), bar, mergesZeroVolume);
    }
}

// Groups of `size` bars that restart at every change of trading day, except for "KLine_AnyDay".
// Returns the position counter after the last bar.
int AggregateByCount(const std::vector<KLineBar>& source, std::vector<KLineBar>& out, int size, bool anyDay,
                     bool mergesZeroVolume, const DayClock& clock)
{
    // Position is the number of bars already in the open group, and 0 means the next bar opens
    // one. With size 3 and five bars of one day, the groups hold 3 and 2 bars and the result is 2.
    int position = 0;
    VirDate groupDay;
    for (const KLineBar& bar : source) {
        if (position == 0) {
            out.push_back(bar);
            if (!anyDay) groupDay = clock.TradingDayOf(bar.DateTime);
        } else if (anyDay) {
            MergeBar(out.back(), bar, mergesZeroVolume);
        } else if (const VirDate day = clock.TradingDayOf(bar.DateTime); day.IsSameDay(groupDay)) {
            MergeBar(out.back(), bar, mergesZeroVolume);
        } else {
            // A new trading day cuts the open group short. The bar becomes the first of the next
            // group, so the counter restarts at 0 and the step below counts it.
            out.push_back(bar);
            groupDay = day;
            position = 0;
        }
        // A size of 0 or less (an "KLine_AnyDay" Param) makes every bar its own group.
        position = position + 1 >= size ? 0 : position + 1;
    }
    return position;
}

}  // namespace

bool GroupMergesZeroVolume(int groupFlag)
{
    // The flag must match exactly; an unlisted one, 0 included, gives false.
    for (const int flag : { 10, 130, 131, 200, 201, 211 }) {
        if (groupFlag == flag) return true;
    }
    return false;
}

// Comparing the closing Saturdays as day numbers keeps a week whole when it spans two months or
// two years.
bool IsSameWeek(const VirDate& a, const VirDate& b) { return SaturdayOnOrAfter(a) == SaturdayOnOrAfter(b); }

bool IsSameQuarter(const VirDate& a, const VirDate& b)
{
    // March gives 5 / 3 = 1 and April 6 / 3 = 2, so the quarter changes between them.
    return a.Year == b.Year && (a.Month + 2) / 3 == (b.Month + 2) / 3;
}

bool IsSameMonth(const VirDate& a, const VirDate& b) { return a.Year == b.Year && a.Month == b.Month; }

bool StartsNewCalendarBar(const std::wstring& dataType, const VirDate& last, const VirDate& next)
{
    if (dataType == L"KLine_Year") return last.Year != next.Year;
    if (dataType == L"KLine_Season") return !IsSameQuarter(last, next);
    if (dataType == L"KLine_Month") return !IsSameMonth(last, next);
    if (dataType == L"KLine_Week") return !IsSameWeek(last, next);
    if (dataType == L"KLine_Day") return !last.IsSameDay(next);
    // An unknown type never opens a new bar, so AggregateByCalendar would fold the whole source
    // into one.
    return false;
}

void AggregateBars(const std::vector<KLineBar>& source, const DataKey& sourceKey, std::vector<KLineBar>& out,
                   const DataKey& targetKey, bool& groupComplete, bool mergesZeroVolume, const DayClock& clock)
{
    out.clear();
    // The same period needs no grouping. This return and the calendar path leave groupComplete as
    // the caller had it.
    if (sourceKey.DataType == targetKey.DataType) {
        out = source;
        return;
    }
    if (!sourceKey.IsStoredKLinePeriod() || !targetKey.CanBuildFrom(sourceKey.DataType)) return;
    out.reserve(source.size());
    const bool anyDay = targetKey.DataType == L"KLine_AnyDay";
    if (targetKey.IsDayOrLonger() && !anyDay) {
        AggregateByCalendar(source, out, targetKey.DataType, mergesZeroVolume);
        return;
    }
    // Position 0 means that the last group is full, so the next bar must open a new one. An empty
    // source gives true as well.
    groupComplete =
        AggregateByCount(source, out, targetKey.GetBaseRatio(), anyDay, mergesZeroVolume, clock) == 0;
}

std::vector<KLineBar> BarsFromTrend(const std::vector<TrendPoint>& points, bool keepOpeningBar, bool mergesZeroVolume)
{
    std::vector<KLineBar> bars;
    bars.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TrendPoint& point = points[i];
        KLineBar bar;
        bar.DateTime = point.DateTime;
        bar.Open = point.Open;
        bar.High = point.High;
        bar.Low = point.Low;
        bar.Close = point.Close;
        bar.Volume = point.Volume;
        bar.Amount = point.Amount;
        bar.TurnOver = point.TurnOver;
        bar.VolSell = point.VolSell;
        bar.Clear = point.Average;
        // Index 1 is reached only after index 0 was pushed, so there is a bar to merge into. Three
        // points give two bars, or three with keepOpeningBar.
        if (i == 1 && !keepOpeningBar)
            MergeBar(bars.back(), bar, mergesZeroVolume);
        else
            bars.push_back(bar);
    }
    return bars;
}

std::vector<KLineBar> GroupMinuteBars(const std::vector<KLineBar>& minuteBars, const DataKey& key,
                                      bool mergesZeroVolume)
{
    // A bad "KLine_AnyMin" Param or a type without minutes would give no run length at all.
    const std::size_t run = static_cast<std::size_t>(std::max(key.GetPeriodMinutes(), 1));
    std::vector<KLineBar> bars;
    bars.reserve(minuteBars.size() / run + 1);
    // Index 0 is a multiple of any run, so a bar exists before the first merge. With a run of 5,
    // bars 0 to 4 form the first group and bar 5 opens the next; the last group may be shorter.
    for (std::size_t i = 0; i < minuteBars.size(); ++i) {
        if (i % run == 0)
            bars.push_back(minuteBars[i]);
        else
            MergeBar(bars.back(), minuteBars[i], mergesZeroVolume);
    }
    return bars;
}

int SecondsPerBar(const DataKey& key)
{
    // The six characters cut off are "KLine_"; _wtoi then reads the leading digits and stops at
    // the first other character. Text without a number gives 0, which the next line raises to 1,
    // so later divisions by the length are defined.
    const std::wstring number = key.DataType == L"KLine_AnySecond" ? key.Param : key.DataType.substr(6);
    return std::max(_wtoi(number.c_str()), 1);
}

bool IsCalendarDate(const VirDate& date) { return date.IsValid(false) && date.Year >= 1400 && date.Year <= 9998; }

bool InSameSecondBucket(const KLineBar& bar, const VirDate& time, int seconds)
{
    const VirDate& label = bar.DateTime;
    const bool sameMinute = label.Year == time.Year && label.Month == time.Month && label.Day == time.Day
        && label.Hour == time.Hour && label.Minute == time.Minute;
    // At length 1 the milliseconds count too: ticks at 05.100 and 05.600 of the same minute fall
    // into different bars.
    if (seconds == 1) return sameMinute && label.Second == time.Second && label.Millisecond == time.Millisecond;
    if (DividesMinute(seconds)) {
        const int first = label.Second / seconds * seconds;
        return sameMinute && time.Second >= first && time.Second < first + seconds;
    }
    if (!IsCalendarDate(label)) return false;
    // There is no lower bound here: a tick dated before the label also goes into this bar.
    return time < label.PlusSeconds(seconds);
}

VirDate SecondBucketStart(const VirDate& last, const VirDate& time, int seconds)
{
    // The stepping rule, counted at once: the most steps whose label still lies before `time`.
    const std::int64_t gap = LinearMs(time) - LinearMs(last);
    const std::int64_t step = seconds * MsPerSecond;
    // With steps of 7 seconds after 10:00:00, a time of 10:00:20 gives 19999 / 7000 = 2 steps and
    // the label 10:00:14. The minimum of 1 keeps the new label after the last one even when the
    // gap is smaller than a step.
    const std::int64_t steps = std::max<std::int64_t>(gap > 0 ? (gap - 1) / step : 0, 1);
    return last.PlusSeconds(steps * seconds);
}

// The two ticks must be neighbours, because the volume added is the difference of their totals.
// AppendNewestTick checks the serials before it calls this.
void AppendTick(const TickRecord& newest, const TickRecord& previous, std::vector<KLineBar>& bars, int seconds)
{
    if (bars.empty() || !IsCalendarDate(newest.DateTime)) return;
    if (InSameSecondBucket(bars.back(), newest.DateTime, seconds)) {
        AddTickToBar(bars.back(), newest, previous);
        return;
    }
    const VirDate label = NewSecondLabel(bars, newest.DateTime, seconds);
    bars.push_back(TickBar(newest, label, newest.Volume - previous.Volume));
}

std::size_t FirstTickAfterGap(const TickRecord* ticks, std::size_t count)
{
    // Walks back from the newest tick, so the latest break wins: serials 5, 6, 9, 10 give index 2.
    // Counts of 0 and 1 skip the loop.
    for (std::size_t n = count; n-- > 1;) {
        if (ticks[n].Serial != ticks[n - 1].Serial + 1) return n;
    }
    return 0;
}

void BuildSecondBars(const TickRecord* ticks, std::size_t count, std::size_t start, std::vector<KLineBar>& bars,
                     int seconds, std::int32_t fallbackPrice, std::int32_t& lastSerial)
{
    bars.clear();
    bars.reserve(std::max<std::size_t>(count, 5000));
    std::size_t first = start;
    // A tick whose date the calendar cannot take (a zeroed record) makes no bar.
    while (first < count && !IsCalendarDate(ticks[first].DateTime)) ++first;
    // Without a usable tick the bars stay empty and lastSerial keeps its old value.
    if (first >= count) return;

    const TickRecord& opening = ticks[first];
    // After a gap the running total includes trades the bar did not see, so its volume starts at
    // 0. From the start of the ticks the whole total belongs to it.
    bars.push_back(TickBar(opening, NewSecondLabel(bars, opening.DateTime, seconds), start == 0 ? opening.Volume : 0));
    if (opening.Now == 0) {
        KLineBar& bar = bars.back();
        bar.Open = bar.High = bar.Low = bar.Close = fallbackPrice;
    }
    lastSerial = opening.Serial;
    const TickRecord* previous = &opening;
    for (std::size_t i = first + 1; i < count; ++i) {
        const TickRecord& tick = ticks[i];
        // The serial advances even for a tick that is skipped, so that AppendNewestTick can go on
        // with the next one.
        lastSerial = tick.Serial;
        if (!IsCalendarDate(tick.DateTime)) continue;
        if (InSameSecondBucket(bars.back(), tick.DateTime, seconds)) {
            AddTickToBar(bars.back(), tick, *previous);
        } else {
            KLineBar bar = TickBar(tick, NewSecondLabel(bars, tick.DateTime, seconds), tick.Volume - previous->Volume);
            // A tick without a price would open a bar at 0, so the prices of the bar before are
            // carried over; the volume still counts.
            if (tick.Now == 0) {
                const KLineBar& before = bars.back();
                bar.Open = before.Open;
                bar.High = before.High;
                bar.Low = before.Low;
                bar.Close = before.Close;
            }
            bars.push_back(bar);
        }
        // Skipped ticks do not get here, so their volume passes to the next usable tick: totals of
        // 100, a skipped 130 and 150 add 50.
        previous = &tick;
    }
}

void FitBarsToSessions(const std::vector<KLineBar>& raw, std::vector<KLineBar>& out, int seconds,
                       const SessionPlan& plan, SessionFitMark* mark)
{
    const std::size_t sessions = plan.begins.size();
    // Resuming needs the same length and plan and positions that still lie inside both vectors;
    // otherwise the fit starts from the first raw bar.
    const bool resume = mark && mark->valid && mark->seconds == seconds && mark->raw < raw.size()
        && mark->out <= out.size() && mark->plan == plan;
    // Invalid until the pass is complete, so that an early return cannot leave an old mark in
    // force.
    if (mark) mark->valid = false;
    std::size_t first = 0;
    std::size_t p = 0;
    if (resume) {
        out.resize(mark->out);
        // The last raw bar may have been merged into this one, so its state from before that merge
        // is put back. Otherwise the bar would be counted twice.
        if (!out.empty()) out.back() = mark->last;
        first = mark->raw;
        p = mark->session;
    } else {
        out.clear();
    }
    if (sessions == 0 || sessions != plan.ends.size()) {
        out.clear();
        return;
    }
    out.reserve(raw.size());
    const std::int64_t length = std::int64_t { seconds } * MsPerSecond;
    const DayClock& clock = plan.clock;
    for (std::size_t i = first; i < raw.size(); ++i) {
        const KLineBar& bar = raw[i];
        // Records the state before the last raw bar is fitted, since later ticks may still change
        // that bar. It is fitted again on the next pass.
        if (mark && i + 1 == raw.size()) {
            mark->raw = i;
            mark->out = out.size();
            if (!out.empty()) mark->last = out.back();
            mark->session = p;
        }
        if (!bar.DateTime.IsValid(false)) continue;
        // The bar's end in the trading view. A day-session bar that stays within its calendar
        // day needs no calendar step; the rest take the full conversion.
        VirDate end = bar.DateTime;
        std::int64_t t = MsOfDay(end) + length;
        const bool simple = !clock.crossesMidnight && end.Hour < 24 && t < MsPerDay;
        if (simple) {
            SetMsOfDay(end, t);
        } else {
            end.AddSeconds(seconds);
            end = clock.TradingDayOf(end);
            t = MsOfDay(end);
        }
        std::int64_t label = t;
        // The session index never moves back, so raw bars must come in trading-time order. The
        // last session takes whatever is left, which ends the loop.
        for (;;) {
            // Labels are bar ends, so the first label of a session lies one length after its
            // begin: 09:30:15 for 09:30 and 15 seconds.
            const std::int64_t sessionStart = std::int64_t { plan.begins[p] } * MsPerMinute + length;
            const std::int64_t sessionEnd = std::int64_t { plan.ends[p] } * MsPerMinute;
            const bool last = p + 1 == sessions;
            if (t < sessionStart) {
                label = sessionStart;
            } else if (t <= sessionEnd) {
                label = t;
            } else if (last || t < (std::int64_t { plan.ends[p] } + plan.begins[p + 1]) / 2 * MsPerMinute) {
                // A bar in a break goes to the nearer side. Between 11:30 and 13:00 the middle is
                // minute (690 + 780) / 2 = 735: an end before 12:15 is labelled 11:30, a later one
                // 13:00:15.
                label = sessionEnd;
            } else {
                ++p;
                continue;
            }
            break;
        }
        SetMsOfDay(end, label);
        if (end.Hour >= 24) end = end.ToCalendarDay(clock.fridayExtension);
        // Bars pushed onto the same label become one: ends of 11:30:15 and 11:30:30 both turn into
        // 11:30:00.
        if (!out.empty() && SameTimeOfDay(out.back().DateTime, end)) {
            KLineBar moved = bar;
            moved.DateTime = end;
            MergeBar(out.back(), moved, plan.mergesZeroVolume);
        } else {
            out.push_back(bar);
            out.back().DateTime = end;
        }
    }
    if (mark && !raw.empty()) {
        mark->valid = true;
        mark->seconds = seconds;
        mark->plan = plan;
    }
}

}  // namespace Veko
