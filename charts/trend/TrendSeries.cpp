/*
 * Loads one day's minute series and fits such series to a caller's list of times.
 * LoadTrendDaySeries chooses the live or the historical key, moves forward over days without
 * points, then converts the times to zone 8 and fills missing closes. AlignTrendSeries calls it
 * for one day after another until the requested times are used up or the data ends. The reference
 * price comes from the stored series information for a past day, and from the live service with
 * the quote block as fallback otherwise. Services are looked up in each call and no state is kept
 * between calls.
 */
#include "charts/trend/TrendSeries.h"

#include <algorithm>
#include <cstring>

#include "charts/component/UIPropertyMgr.h"
#include "platform/format.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/reader.h"
#include "sdk/util/ItemData.h"
#include "TrendServices.h"

namespace trend_detail {

using Veko::Utility::VirDate;

TrendServices::TrendServices()
    : quotes(Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()),
      time(Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">()),
      advance(Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">())
{
}

Veko::DataKey TrendSeriesKey(const Veko::STKPTR& stock, bool today, const VirDate& date)
{
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = today ? L"Trend" : L"HisTrend";
    // Only a past day carries a date, so the key for today is the same whatever date was passed
    // in.
    if (!today) key.Date = platform::FormatW(L"%04d%02d%02d", date.Year, date.Month, date.Day);
    return key;
}

int CountTrendSeries(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::DataKey& key)
{
    std::int32_t count = 0;
    // A null buffer of size 0 asks for the count alone.
    quotes.GetSeriesData(key, nullptr, 0, &count);
    return std::max(count, 0);
}

int FetchTrendSeries(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::DataKey& key, int capacity,
                     std::vector<Veko::TrendPoint>& points, Veko::Bytes& raw)
{
    if (capacity < 1) return 0;
    raw.resize(static_cast<std::size_t>(capacity) * Veko::TrendPoint::Size);
    std::int32_t count = 0;
    quotes.GetSeriesData(key, raw.data(), static_cast<std::int32_t>(raw.size()), &count);
    // The service's count may exceed what the buffer took; never read beyond it.
    const int delivered = std::clamp<int>(count, 0, capacity);
    // The array only grows. After a shorter fetch its tail still holds older points, so a caller
    // that reuses it must go by the returned count and not by its size.
    if (points.size() < static_cast<std::size_t>(delivered)) points.resize(delivered);
    for (int i = 0; i < delivered; ++i)
        points[i] = Veko::TrendPoint::Decode(raw.data() + static_cast<std::size_t>(i) * Veko::TrendPoint::Size);
    return delivered;
}

int HistoryRefPrice(Veko::Interface::BaseQuoteDataSvcI& quotes, Veko::Interface::AdvanceDataSvcI& advance,
                    const Veko::STKPTR& stock, const VirDate& date)
{
    const std::wstring info = quotes.GetSeriesInfo(TrendSeriesKey(stock, false, date));
    Json::Value value;
    Json::Reader reader;
    if (info.empty() || !reader.parse(info, value, false) || !value.isObject()) return 0;
    const Json::Value& member = value[advance.IsSettlementPriced(stock) ? L"LastClear" : L"LastClose"];
    // A missing member reads as null, which is neither integer nor double, and so ends in the 0
    // below.
    if (member.isInt()) return CleanReference(member.asInt());
    if (member.isDouble()) return CleanReference(TruncateInt(member.asDouble()));
    return 0;
}

int ChangeMethodSetting() { return GetUIPropertyMgr()->settings.changeMethod; }

bool CopyQuoteBlock(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::STKPTR& stock, Veko::DynItemData& out)
{
    out = Veko::DynItemData {};
    return quotes.CopyQuote(stock, &out, sizeof out) > 0;
}

int QuoteFallbackPrice(const Veko::DynItemData& quote)
{
    for (const std::int32_t price : { quote.Open, quote.LastClose, quote.LastClear })
        if (price != 0) return price;
    return 0;
}

VirDate ToZone8(Veko::Interface::TimeServiceI& time, const Veko::STKPTR& stock, const VirDate& dateTime,
                int marketZone)
{
    return time.ConvertMarketTime(stock, dateTime, marketZone, 8, false);
}

bool SameStock(const Veko::STKPTR& a, const Veko::STKPTR& b)
{
    return a.MarketID == b.MarketID && Veko::CompareStockCode(a.VKCode, b.VKCode) == 0;
}

bool SameDay(const VirDate& a, const VirDate& b) { return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day; }

}  // namespace trend_detail

// A valid date gets the stored price of that day, even if that is 0; the live price and the quote
// fallback serve only an invalid date.
int GetTrendRefPrice(const Veko::STKPTR& stock, const Veko::Utility::VirDate& date)
{
    const trend_detail::TrendServices services;
    if (!services.quotes || !services.advance) return 0;
    if (date.IsValid()) return trend_detail::HistoryRefPrice(*services.quotes, *services.advance, stock, date);
    const int live = trend_detail::CleanReference(
        services.advance->GetRefPriceByKind(stock, trend_detail::ChangeMethodSetting()));
    if (live != 0) return live;
    Veko::DynItemData quote;
    // The result can be ignored: the block is zeroed before the copy, so without a quote the
    // fallback finds three zeros and gives 0.
    trend_detail::CopyQuoteBlock(*services.quotes, stock, quote);
    return trend_detail::QuoteFallbackPrice(quote);
}

// The date is both input and output: it ends on the day actually loaded, and may have moved even
// when the result is empty.
std::vector<Veko::TrendPoint> LoadTrendDaySeries(const Veko::STKPTR& stock, Veko::Utility::VirDate& date, bool& today, int& refPrice)
{
    today = false;
    refPrice = 0;
    const trend_detail::TrendServices services;
    if (!services.HasAll()) return {};
    const auto market = services.quotes->GetMarketData(stock.MarketID);
    if (!market) return {};

    // Any date from the market's own time onward counts as today, later ones included.
    today = date >= market->MarketTime;
    Veko::DataKey key = trend_detail::TrendSeriesKey(stock, today, date);
    int count = trend_detail::CountTrendSeries(*services.quotes, key);
    while (count == 0) {
        // The live day is the last one worth trying, so an empty one ends the search.
        if (today) return {};
        const Veko::Utility::VirDate next = services.time->NextWorkday(stock, date);
        // Only forward: a calendar that answers an earlier or the same day would never end.
        if (!(date < next)) return {};
        date = next;
        today = date >= market->MarketTime;
        key = trend_detail::TrendSeriesKey(stock, today, date);
        count = trend_detail::CountTrendSeries(*services.quotes, key);
    }

    std::vector<Veko::TrendPoint> points;
    Veko::Bytes raw;
    points.resize(trend_detail::FetchTrendSeries(*services.quotes, key, count, points, raw));
    refPrice = GetTrendRefPrice(stock, today ? Veko::Utility::VirDate() : date);
    const bool noRefAtStart = refPrice == 0;
    // Starting from the reference price lets leading minutes without a close take it. Without a
    // reference they stay 0 here and are filled after the loop. Closes 0, 0, 1010, 0 first become
    // 0, 0, 1010, 1010 with a reference of 1010, and the second pass then turns the two leading
    // zeros into 1010.
    std::int32_t previousClose = refPrice;
    for (Veko::TrendPoint& point : points) {
        point.DateTime = trend_detail::ToZone8(*services.time, stock, point.DateTime, market->TimeZone);
        if (point.Close != 0) point.Close = services.advance->PickValidValue(point.Close, 0);
        if (point.Average != 0) point.Average = services.advance->PickValidValue(point.Average, 0);
        if (refPrice == 0 && point.Close != 0) refPrice = point.Close;
        if (point.Close == 0) point.Close = previousClose;
        previousClose = point.Close;
    }
    if (noRefAtStart && !points.empty() && points.front().Close == 0)
        for (Veko::TrendPoint& point : points) {
            if (point.Close != 0) break;
            point.Close = refPrice;
        }
    return points;
}

// The times must ascend, since the walk only moves forward through them and through the days.
// Element k of the result belongs to times[k], but the result is shorter than the list when the
// data ends first.
std::vector<Veko::TrendPoint> AlignTrendSeries(const Veko::STKPTR& stock, const std::vector<Veko::Utility::VirDate>& times, int& refPrice)
{
    refPrice = 0;
    const std::size_t n = times.size();
    if (n == 0) return {};
    const trend_detail::TrendServices services;
    if (!services.quotes || !services.time || !services.quotes->GetMarketData(stock.MarketID)) return {};

    Veko::Utility::VirDate date = times.front();
    bool today = false;
    int loadedRef = 0;
    std::vector<Veko::TrendPoint> loaded = LoadTrendDaySeries(stock, date, today, loadedRef);
    if (loaded.empty()) return {};
    // Equal length and equal first and last times are taken as a full match, which spares the walk
    // below.
    if (loaded.size() == n && loaded.front().DateTime == times.front() && loaded.back().DateTime == times.back()) {
        refPrice = loadedRef;
        return loaded;
    }

    std::vector<Veko::TrendPoint> out;
    out.reserve(n);
    Veko::TrendPoint carried {};
    int fillers = 0;  // -1 once a point has matched
    std::size_t i = 0, j = 0;
    const auto append = [&](const Veko::TrendPoint& point) {
        // Looked up on the first append, with the day loaded at that moment. Later days do not
        // replace it; only while it is still 0 does each append ask again.
        if (refPrice == 0) refPrice = GetTrendRefPrice(stock, today ? Veko::Utility::VirDate() : date);
        out.push_back(point);
    };
    for (;;) {
        while (i < n) {
            if (times[i] < loaded[j].DateTime) {
                // The whole requested range lies before the first loaded point, so there is
                // nothing to align.
                if (out.empty() && times[n - 1] < loaded[j].DateTime) return {};
                while (i < n && times[i] < loaded[j].DateTime) {
                    // A gap repeats the last matched point whole, its time included. With times
                    // 9:31 to 9:34 and points at 9:32 and 9:34, the first slot holds an empty
                    // point until 9:32 matches and overwrites it, 9:33 repeats 9:32, and 9:34 gets
                    // its own.
                    append(carried);
                    if (fillers != -1) ++fillers;
                    ++i;
                }
                if (i == n) return out;
            }
            while (j < loaded.size() && loaded[j].DateTime < times[i]) ++j;
            if (j == loaded.size()) break;
            if (times[i] == loaded[j].DateTime) {
                while (j < loaded.size() && !(times[i] < loaded[j].DateTime)) {
                    if (times[i] == loaded[j].DateTime) {
                        carried = loaded[j];
                        // Leading minutes before the first real one take it.
                        if (fillers > 0) std::fill(out.begin(), out.end(), carried);
                        append(carried);
                        ++i;
                        fillers = -1;
                        if (i == n) return out;
                    }
                    ++j;
                }
            }
            if (j == loaded.size()) break;
        }
        // No day follows the live one, so times beyond its last point get no element.
        if (i == n || today) return out;
        const Veko::Utility::VirDate next = services.time->NextWorkday(stock, date);
        if (!(date < next)) return out;
        date = next;
        // The load may move the date further on and sets the today flag again, which ends the walk
        // after this day once it is live. The position in the requested times is kept; only the
        // position in the points restarts.
        loaded = LoadTrendDaySeries(stock, date, today, loadedRef);
        if (loaded.empty()) return out;
        j = 0;
    }
}
