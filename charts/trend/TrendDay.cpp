#include "charts/trend/TrendDay.h"

#include <algorithm>

#include "sdk/util/ItemData.h"
#include "TrendServices.h"

TrendDay::TrendDay(const Veko::Utility::VirDate& date, const std::vector<Veko::STKPTR>& overlays) : date(date)
{
    for (const Veko::STKPTR& overlay : overlays) this->overlays[overlay] = std::make_unique<TrendOverlaySeries>();
}

void TrendDay::FreeArrays()
{
    points.clear();
    points.shrink_to_fit();
    count = 0;
    capacity = 0;
    pricePoints.clear();
    volumePoints.clear();
    averagePoints.clear();
    openInterestPoints.clear();
    leadingPoints.clear();
}

bool TrendDay::Load(const Veko::STKPTR& stock, const Veko::Utility::VirDate& date, const std::wstring& dataType)
{
    const trend_detail::TrendServices services;
    if (!services.HasAll()) return false;
    // The time conversion needs the market's zone; without the market there is nothing to show.
    const auto market = services.quotes->GetMarketData(stock.MarketID);
    if (!market) return false;
    if (!trend_detail::SameStock(stock, this->stock)) FreeArrays();
    this->stock = stock;

    const bool today = dataType == L"Trend";
    refPrice = today ? trend_detail::CleanReference(
                           services.advance->GetRefPriceByKind(stock, trend_detail::ChangeMethodSetting()))
                     : trend_detail::HistoryRefPrice(*services.quotes, *services.advance, stock, date);
    const Veko::DataKey key = trend_detail::TrendSeriesKey(stock, today, date);
    const int available = trend_detail::CountTrendSeries(*services.quotes, key);
    if (available == 0) return false;

    if (points.empty()) {
        // Today's array holds every minute slot of the day from the first minute on, so that
        // live updates never reallocate it.
        capacity = today ? std::max(services.time->GetTradingMinutes(stock), 0) + 1 : available;
        points.assign(static_cast<std::size_t>(capacity), Veko::TrendPoint {});
    }
    count = trend_detail::FetchTrendSeries(*services.quotes, key, capacity, points, m_raw);

    displayTimes.clear();
    displayTimes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        displayTimes.push_back(trend_detail::ToZone8(*services.time, stock, points[i].DateTime, market->TimeZone));

    if (today)
        CleanToday();
    else
        CleanHistory();

    for (auto& [overlay, series] : overlays) series->Load(overlay, displayTimes, count);
    ComputeStats();
    return true;
}

void TrendDay::CleanHistory()
{
    const trend_detail::TrendServices services;
    if (refPrice == 0)
        for (int i = 0; i < count && refPrice == 0; ++i) refPrice = points[i].Close;
    std::int32_t close = refPrice, average = refPrice;
    double volume = 0, openInterest = 0;
    for (int i = 0; i < count; ++i) {
        Veko::TrendPoint& point = points[i];
        // Stored history volumes are running totals.
        double total = trend_detail::FiniteOrZero(point.Volume);
        if (trend_detail::TruncatesToZero(total)) total = volume;
        point.Volume = total - volume;
        volume = total;
        point.Amount = trend_detail::FiniteOrZero(point.Amount);
        if (trend_detail::TruncatesToZero(point.Amount)) point.Amount = openInterest;
        openInterest = point.Amount;
        // A stored "no value" cleans to 0 and is carried over like a missing one.
        if (point.Close != 0) point.Close = services.advance->PickValidValue(point.Close, 0);
        if (point.Close == 0) point.Close = close;
        close = point.Close;
        if (point.Average != 0) point.Average = services.advance->PickValidValue(point.Average, 0);
        if (point.Average == 0) point.Average = average;
        average = point.Average;
    }
}

void TrendDay::CleanToday()
{
    const trend_detail::TrendServices services;
    if (count > 0 && points[0].Close == 0) {
        Veko::DynItemData quote;
        trend_detail::CopyQuoteBlock(*services.quotes, stock, quote);
        points[0].Close = trend_detail::QuoteFallbackPrice(quote);
    }
    for (int i = 0; i < count; ++i) {
        Veko::TrendPoint& point = points[i];
        point.Volume = trend_detail::FiniteOrZero(point.Volume);
        point.Amount = trend_detail::FiniteOrZero(point.Amount);
        if (point.Close != 0) point.Close = services.advance->PickValidValue(point.Close, 0);
        if (point.Average != 0) point.Average = services.advance->PickValidValue(point.Average, 0);
    }
}

void TrendDay::AddOverlay(const Veko::STKPTR& stock)
{
    if (overlays.count(stock)) return;
    auto series = std::make_unique<TrendOverlaySeries>();
    series->Load(stock, displayTimes, count);
    overlays[stock] = std::move(series);
}

void TrendDay::RemoveOverlay(const Veko::STKPTR& stock) { overlays.erase(stock); }

void TrendDay::ClearOverlays() { overlays.clear(); }

void TrendDay::ComputeStats()
{
    const trend_detail::TrendServices services;
    if (!services.quotes || count < 1 || points.empty()) return;
    const bool leading = services.quotes->IsLeadingIndexStock(stock);
    int high = INT_MIN, low = INT_MAX, highAverage = INT_MIN, lowAverage = INT_MAX;
    unsigned highInterest = 0, lowInterest = UINT_MAX, highVolume = 0;
    for (int i = 0; i < count; ++i) {
        if (points[i].Close == 0) FillZeroClose(i);
        const Veko::TrendPoint& point = points[i];
        high = std::max(high, point.Close);
        low = std::min(low, point.Close);
        highAverage = std::max(highAverage, point.Average);
        lowAverage = std::min(lowAverage, point.Average);
        const unsigned interest = trend_detail::TruncateUnsigned(point.Amount);
        highInterest = std::max(highInterest, interest);
        lowInterest = std::min(lowInterest, interest);
        highVolume = std::max(highVolume, trend_detail::TruncateUnsigned(point.Volume));
        if (leading) {
            const int value = trend_detail::TruncateInt((point.AvgRaiseRate / 10000 + 1) * refPrice);
            high = std::max(high, value);
            low = std::min(low, value);
        }
    }

    const auto market = services.quotes->GetMarketData(stock.MarketID);
    Veko::DynItemData quote;
    if (market && trend_detail::SameDay(date, market->MarketTime) &&
        trend_detail::CopyQuoteBlock(*services.quotes, stock, quote) && quote.Now != 0) {
        const auto valid = [&](std::int32_t value) {
            return services.advance ? services.advance->PickValidValue(value, 0) : value;
        };
        // A quote without a valid high or low (0 after cleaning) leaves the day's range.
        if (const int quoteHigh = valid(quote.High); quoteHigh != 0) high = std::max(high, quoteHigh);
        if (const int quoteLow = valid(quote.Low); quoteLow != 0) low = std::min(low, quoteLow);
        highVolume = std::max(highVolume, trend_detail::TruncateUnsigned(quote.CurrentVolume));
        if (const unsigned interest = trend_detail::TruncateUnsigned(quote.Amount); interest > 0) {
            highInterest = std::max(highInterest, interest);
            lowInterest = std::min(lowInterest, interest);
        }
    }

    highestClose = high;
    lowestClose = low;
    highestAverage = highAverage;
    lowestAverage = lowAverage;
    highestOpenInterest = highInterest;
    lowestOpenInterest = lowInterest;
    highestVolume = highVolume;
    highestCloseCopy = high;
}

void TrendDay::FillZeroClose(int index)
{
    if (index < 0 || index >= count) return;
    for (int i = index + 1; i < count; ++i)
        if (points[i].Close != 0) {
            points[index].Close = points[i].Close;
            return;
        }
}

const TrendScreenPoint* TrendDay::GetSeriesPoints(const Veko::STKPTR& stock, int& count) const
{
    count = 0;
    if (trend_detail::SameStock(stock, this->stock)) {
        if (pricePoints.empty()) return nullptr;
        count = std::min<int>(this->count, pricePoints.size());
        return pricePoints.data();
    }
    const auto found = overlays.find(stock);
    if (found == overlays.end() || found->second->screenPoints.empty()) return nullptr;
    count = found->second->screenCount;
    return found->second->screenPoints.data();
}

int TrendDay::GetPriceRange(int& highest, int& lowest, bool relative) const
{
    for (const auto& [overlay, series] : overlays) {
        int high = 0, low = 0;
        if (!series->GetPriceRange(high, low, refPrice, relative)) continue;
        highest = std::max(highest, high);
        lowest = std::min(lowest, low);
    }
    if (count > 0) {
        highest = std::max(highest, highestClose);
        lowest = std::min(lowest, lowestClose);
    }
    return refPrice;
}
