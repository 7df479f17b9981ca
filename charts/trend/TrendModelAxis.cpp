/*
 * Builds the labels of the time axis and finds the chart points that belong to a date, an x or a
 * time. RebuildTimeAxis checks the services, then lets one of three builders make the labels,
 * depending on whether several days, one past day or today is shown; each label time passes
 * through FinishLabelTime. The lookups go through FindDay and give an empty result when nothing
 * matches. NextPoint and PrevPoint step from cursorDate, so FindPointTime or LastPointOfToday has
 * to set it first, and stepping into another day moves it along.
 */
#include <algorithm>

#include "charts/trend/TrendChartModel.h"
#include "platform/format.h"
#include "sdk/util/ItemData.h"
#include "TrendPointSearch.h"
#include "TrendServices.h"

namespace trend_detail {

// Label k of n across left..right; a single label stands at the left edge.
int TrendLabelX(int k, int n, int left, int right)
{
    // This also avoids dividing by zero below. Otherwise the first label falls on the left edge
    // and the last on the right: across 50 to 290 with 241 labels, label 60 stands at 240 * 60 /
    // 240 + 50 = 110.
    if (n < 2) return left;
    return trend_detail::TruncateInt(static_cast<float>(right - left) * k / (n - 1)) + left;
}

// The smaller of the day's count and the points really held, so an index below it is valid even
// when the two differ.
int TrendPriceCount(const TrendDay& day) { return std::min<int>(day.count, day.pricePoints.size()); }

}  // namespace trend_detail

// The move to the calendar day comes before the zone conversion, which can itself carry a time
// over midnight. If the zone flag is off, or a service or the market is missing, the time is
// returned without conversion.
TrendChartModel::VirDate TrendChartModel::FinishLabelTime(VirDate time, bool crossesMidnight, int fridayExtension) const
{
    if (crossesMidnight) time = time.ToCalendarDay(fridayExtension);
    if (!timeZoneFlag) return time;
    const trend_detail::TrendServices services;
    if (!services.quotes || !services.time) return time;
    const auto market = services.quotes->GetMarketData(stock.MarketID);
    return market ? trend_detail::ToZone8(*services.time, stock, time, market->TimeZone) : time;
}

// An invalid time or a missing service gives an empty time. The -1 is never read, since
// FinishLabelTime uses the extension only for stocks that cross midnight.
TrendChartModel::VirDate TrendChartModel::ToDisplayTime(const VirDate& time) const
{
    const trend_detail::TrendServices services;
    if (!time.IsValid() || !services.time || !services.quotes) return {};
    const bool crosses = services.time->CrossesMidnight(stock);
    return FinishLabelTime(time, crosses, crosses ? services.time->GetFridayExtension(stock) : -1);
}

// One label for each day, at the left edge of its column: three days across 0 to 600 stand at 0,
// 200 and 400. The text shows the trading date itself, while label.time holds the converted time.
bool TrendChartModel::BuildDateLabels(std::vector<TrendTimeLabel>& labels, bool crossesMidnight,
                                      int fridayExtension) const
{
    const int n = static_cast<int>(displayedDates.size());
    for (int i = 0; i < n; ++i) {
        const VirDate& date = displayedDates[i];
        TrendTimeLabel label;
        label.x = trend_detail::TruncateInt(static_cast<float>(pricePane.right - pricePane.left) * i / n) + pricePane.left;
        label.time = FinishLabelTime(date, crossesMidnight, fridayExtension);
        label.text = platform::FormatW(L"%02d/%02d", date.Month, date.Day);
        labels.push_back(std::move(label));
    }
    return true;
}

// Takes the labels of a single past day from its stored points, so the axis follows the data that
// exists. No points, or session lists that are empty or of unequal length, leave the axis without
// labels and still answer true. RebuildTimeAxis has already checked the services and the item.
bool TrendChartModel::BuildHistoryLabels(std::vector<TrendTimeLabel>& labels, const VirDate& date,
                                         bool crossesMidnight, int fridayExtension) const
{
    const trend_detail::TrendServices services;
    // Needed only to tell whether the date is the current trading day, which decides the series
    // key.
    const VirDate now = services.time->GetMarketTime(stock).ToTradingDayTime(
        services.time->GetMarketEndMinutes(stock), crossesMidnight, fridayExtension);
    const Veko::DataKey key = trend_detail::TrendSeriesKey(stock, trend_detail::SameDay(date, now), date);
    const int available = trend_detail::CountTrendSeries(*services.quotes, key);
    std::vector<Veko::TrendPoint> points;
    Veko::Bytes raw;
    const int n = trend_detail::FetchTrendSeries(*services.quotes, key, available, points, raw);
    if (n < 1) return true;

    const auto item = services.quotes->GetItemData(stock);
    const Veko::MarketGroup group = services.quotes->GetGroup(item->MarketID, item->GroupID);
    const std::vector<std::int32_t>& starts = group.TradeBegins;
    const std::vector<std::int32_t>& ends = group.TradeEnds;
    if (starts.empty() || starts.size() != ends.size()) return true;
    const int sessions = static_cast<int>(starts.size());

    for (int k = 0; k < n; ++k) {
        VirDate time = points[k].DateTime;
        int hour = time.Hour;
        const int minute = time.Minute;
        // Session ends after midnight are counted beyond 1440, so early hours are raised to match.
        // With a last end of 1620 the limit is 1620 / 60 - 24 = 3, and a point at 1:00 is compared
        // as 25:00, or 1500.
        if (crossesMidnight && hour < ends.back() / 60 - 24) hour += 24;
        int junction = -1;
        // The junction rule starts at the second session end.
        for (int j = 1; j < sessions - 1; ++j)
            if (hour * 60 + minute == ends[j]) junction = j;
        // Keeps full hours, session junctions and the two ends of the series; the other minutes
        // get no label.
        if (minute != 0 && junction < 0 && k != 0 && k != n - 1) continue;
        // A junction shows the start of the next session instead of the end of this one. With
        // sessions 540-615, 630-690 and 810-900, the point at 11:30 is labelled 13:30. The
        // remainder by 24 brings starts after midnight back to a clock hour.
        if (junction >= 0) {
            time.Hour = (starts[junction + 1] / 60) % 24;
            time.Minute = starts[junction + 1] % 60;
        }
        time.Millisecond = 0;
        TrendTimeLabel label;
        label.x = trend_detail::TrendLabelX(k, n, pricePane.left, pricePane.right);
        label.time = FinishLabelTime(time, crossesMidnight, fridayExtension);
        label.text = platform::FormatW(L"%02d:%02d", label.time.Hour, label.time.Minute);
        labels.push_back(std::move(label));
    }
    return true;
}

// Takes the labels from the session plan and not from points, so the axis spans the whole trading
// day from its first minute on. There is one more position than trading minutes because both ends
// count.
bool TrendChartModel::BuildTodayLabels(std::vector<TrendTimeLabel>& labels, bool crossesMidnight,
                                       int fridayExtension) const
{
    const trend_detail::TrendServices services;
    const int n = std::max(services.time->GetTradingMinutes(stock), 0) + 1;
    const auto item = services.quotes->GetItemData(stock);
    const Veko::MarketGroup group = services.quotes->GetGroup(item->MarketID, item->GroupID);
    const std::vector<std::int32_t>& starts = group.TradeBegins;
    const std::vector<std::int32_t>& ends = group.TradeEnds;
    if (starts.empty() || starts.size() != ends.size()) return true;
    const int sessions = static_cast<int>(starts.size());
    const VirDate now = services.time->GetMarketTime(stock).ToTradingDayTime(
        services.time->GetMarketEndMinutes(stock), crossesMidnight, fridayExtension);

    for (int k = 0; k < n; ++k) {
        // Stands when k lies beyond all the sessions, which happens if the trading minutes exceed
        // their total length.
        int rest = k, minute = ends.back() - 1;
        bool junction = false;
        // Walks the sessions and uses up their lengths until the k-th minute is reached. With
        // sessions 570-690 and 780-900, k = 120 hits the first end and becomes 780, labelled
        // 13:00; k = 180 leaves 60 for the second session and gives 840, or 14:00. The end of the
        // last session stays as it is.
        for (int j = 0; j < sessions; ++j) {
            const int length = ends[j] - starts[j];
            if (rest <= length) {
                minute = starts[j] + rest;
                if (minute == ends[j] && j != sessions - 1) {
                    minute = starts[j + 1];
                    junction = true;
                }
                break;
            }
            rest -= length;
        }
        if (minute < 0) continue;
        if (minute % 60 != 0 && !junction && k != 0 && k != n - 1) continue;
        VirDate time = now;
        time.Hour = minute / 60;
        time.Minute = minute % 60;
        time.Millisecond = 0;
        TrendTimeLabel label;
        label.x = trend_detail::TrendLabelX(k, n, pricePane.left, pricePane.right);
        label.time = FinishLabelTime(time, crossesMidnight, fridayExtension);
        label.text = platform::FormatW(L"%02d:%02d", label.time.Hour, label.time.Minute);
        labels.push_back(std::move(label));
    }
    return true;
}

// Failing before the stock is stored leaves the former labels in place; failing for lack of the
// time service leaves none. True means that a builder ran, even if it found nothing to label.
bool TrendChartModel::RebuildTimeAxis(const Veko::STKPTR& stock)
{
    if (stock.MarketID < 0) return false;
    const trend_detail::TrendServices services;
    if (!services.quotes) return false;
    const auto market = services.quotes->GetMarketData(stock.MarketID);
    const auto item = services.quotes->GetItemData(stock);
    if (!market || !item || item->MarketID < 0) return false;
    // The builders and FinishLabelTime read the member and not the parameter, so it must be set
    // before they run.
    this->stock = stock;
    timeLabels.clear();
    if (!services.time) return false;

    const bool crosses = services.time->CrossesMidnight(stock);
    const int fridayExtension = services.time->GetFridayExtension(stock);
    std::vector<TrendTimeLabel> labels;
    // Two or more days get dates. A single day gets times from its points if it is not the
    // market's current day; today, or no day at all, gets the session plan.
    if (displayedDates.size() >= 2)
        BuildDateLabels(labels, crosses, fridayExtension);
    else if (!displayedDates.empty() && !trend_detail::SameDay(displayedDates.front(), market->MarketTime))
        BuildHistoryLabels(labels, displayedDates.front(), crosses, fridayExtension);
    else
        BuildTodayLabels(labels, crosses, fridayExtension);
    timeLabels = std::move(labels);
    return true;
}

std::optional<TrendScreenPoint> TrendChartModel::PricePointAt(const VirDate& date, int x) const
{
    const TrendDay* day = FindDay(date);
    TrendScreenPoint point;
    if (!day || day->HitTest(TrendDay::PriceLine, x, &point) < 0) return std::nullopt;
    return point;
}

// The stock must be the day's own or one of its overlays; any other gives no point, as does an x
// that hits nothing.
std::optional<TrendScreenPoint> TrendChartModel::OverlayPointAt(const Veko::STKPTR& stock, const VirDate& date,
                                                                int x) const
{
    const TrendDay* day = FindDay(date);
    if (!day || (!trend_detail::SameStock(stock, day->stock) && !day->overlays.count(stock))) return std::nullopt;
    TrendScreenPoint point;
    if (day->HitTestStock(stock, x, &point) < 0) return std::nullopt;
    return point;
}

// Zero stands for an unknown day or an x without a point, so callers cannot tell it from an
// average of zero.
float TrendChartModel::AverageAt(const VirDate& date, int x) const
{
    const TrendDay* day = FindDay(date);
    TrendScreenPoint point;
    if (!day || day->HitTest(TrendDay::AverageLine, x, &point) < 0) return 0.0f;
    return static_cast<float>(point.value);
}

// The count is the day's own and can be above zero while the pointer is null, so the pointer must
// be tested too. It points into the day's vector and lasts only until that vector changes.
const TrendScreenPoint* TrendChartModel::GetOpenInterestPoints(const VirDate& date, int& count) const
{
    count = 0;
    const TrendDay* day = FindDay(date);
    if (!day) return nullptr;
    count = day->count;
    return day->openInterestPoints.empty() ? nullptr : day->openInterestPoints.data();
}

// A valid time is tried first and x is used only if that fails. On success with price points held,
// cursorDate is left on the given day, ready for stepping; when both searches fail it is cleared.
TrendChartModel::VirDate TrendChartModel::FindPointTime(const VirDate& date, int x, const VirDate& time)
{
    const TrendDay* day = FindDay(date);
    TrendScreenPoint point;
    bool found = false;
    if (day && !day->pricePoints.empty()) {
        cursorDate = date;
        if (time.IsValid())
            found = trend_detail::SearchByTime(day->pricePoints.data(), trend_detail::TrendPriceCount(*day), time,
                                               &point) >= 0;
    }
    if (!found && day) found = day->HitTest(TrendDay::PriceLine, x, &point) >= 0;
    if (!found) {
        cursorDate.Clear();
        return {};
    }
    return point.time;
}

// From the last point of a day, or from a time the day does not hold, this goes to the first point
// of the next displayed day that has any. When there is none, the day's last point is returned, so
// stepping stops at the end.
std::optional<TrendScreenPoint> TrendChartModel::NextPoint(const VirDate& time)
{
    const TrendDay* day = FindDay(cursorDate);
    if (!day || day->pricePoints.empty()) return std::nullopt;
    const int count = trend_detail::TrendPriceCount(*day);
    const int index = trend_detail::FindExactTime(day->pricePoints.data(), count, time);
    if (index >= 0 && index < count - 1) return day->pricePoints[index + 1];

    const auto position = std::find(displayedDates.begin(), displayedDates.end(), cursorDate);
    if (position == displayedDates.end()) return std::nullopt;
    // Days without points are passed over, but a date the model has no day for ends the search.
    for (auto later = position + 1; later != displayedDates.end(); ++later) {
        const TrendDay* next = FindDay(*later);
        if (!next) break;
        if (!next->pricePoints.empty() && trend_detail::TrendPriceCount(*next) >= 1) {
            cursorDate = *later;
            return next->pricePoints.front();
        }
    }
    if (count < 1) return std::nullopt;
    return day->pricePoints[count - 1];
}

// Mirrors NextPoint with one difference: a time the day does not hold gives that day's last point
// instead of leaving the day.
std::optional<TrendScreenPoint> TrendChartModel::PrevPoint(const VirDate& time)
{
    const TrendDay* day = FindDay(cursorDate);
    if (!day || day->pricePoints.empty()) return std::nullopt;
    const int count = trend_detail::TrendPriceCount(*day);
    const int index = trend_detail::FindExactTime(day->pricePoints.data(), count, time);
    if (index > 0) return day->pricePoints[index - 1];
    if (index < 0 && count > 0) return day->pricePoints[count - 1];

    // The stop at the beginning: with no earlier day to go to, the first point is returned again.
    const auto first = [&]() -> std::optional<TrendScreenPoint> {
        if (count < 1) return std::nullopt;
        return day->pricePoints.front();
    };
    const auto position = std::find(displayedDates.begin(), displayedDates.end(), cursorDate);
    if (position == displayedDates.end()) return std::nullopt;
    for (auto earlier = position; earlier != displayedDates.begin();) {
        --earlier;
        const TrendDay* previous = FindDay(*earlier);
        if (!previous) break;
        if (!previous->pricePoints.empty() && trend_detail::TrendPriceCount(*previous) >= 1) {
            cursorDate = *earlier;
            return previous->pricePoints[trend_detail::TrendPriceCount(*previous) - 1];
        }
    }
    return first();
}

// Sets cursorDate to today only when a point exists, so a failed call leaves the stepping position
// alone.
std::optional<TrendScreenPoint> TrendChartModel::LastPointOfToday()
{
    const TrendDay* day = FindDay(today);
    if (!day || day->pricePoints.empty() || trend_detail::TrendPriceCount(*day) < 1) return std::nullopt;
    cursorDate = today;
    return day->pricePoints[trend_detail::TrendPriceCount(*day) - 1];
}
