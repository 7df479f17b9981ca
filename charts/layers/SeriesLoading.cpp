// The loaders of the series library: K-line bars from the quote data service, time-sharing
// points turned into bars, and the ex-rights adjustment of both.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/EnginePeriods.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/quote/MarketData.h"
#include "sdk/util/JsonConvert.h"

namespace {

using Veko::KLineBar;

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> LoadingQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// A number of the weight answer; texts and other values read as 0, numbers beyond 32 bits are
// held at the nearest bound, fractions are truncated.
std::int32_t LoadingWeightField(const Json::Value& record, const wchar_t* name)
{
    if (!record.isObject() || !record.isMember(name)) return 0;
    const Json::Value& v = record[name];
    if (v.isBool() || !(v.isDouble() || v.isIntegral())) return 0;
    const double d = v.asDouble();
    if (!std::isfinite(d)) return 0;
    // The bounds are checked before the cast, because converting a double outside the 32-bit range
    // is undefined.
    if (d >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (d <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(d);
}

int LoadingDateKey(const WeightRecord& w)
{
    // 15 March 2024 becomes 20240315, so comparing the numbers compares the dates. The overload
    // for bar times must build the same form, as the adjustments compare one with the other.
    return w.year * 10000 + w.month * 100 + w.day;
}

int LoadingDateKey(const Veko::Utility::VirDate& t)
{
    return t.Year * 10000 + t.Month * 100 + t.Day;
}

// Prices are whole numbers: a fraction is cut toward zero, 12.9 to 12, and a result that is not
// finite becomes 0.
std::int32_t LoadingClamp(double price)
{
    if (!std::isfinite(price)) return 0;
    if (price >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (price <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(price);
}

struct LoadingFactors {
    double a, b, c, d, e;
    // 10 + A + B + E: shares after the event per 10 before.
    double shares;
};

// The three share figures are scaled by 10000 while f1007 and f1008 are taken as they are. An
// f1005 of 20000 with the other two at 0 gives a = 2 and shares = 12.
LoadingFactors LoadingFactorsOf(const WeightRecord& w)
{
    LoadingFactors f {};
    f.a = w.f1005 / 10000.0;
    f.b = w.f1006 / 10000.0;
    f.e = w.f1009 / 10000.0;
    f.c = w.f1007;
    f.d = w.f1008;
    f.shares = 10 + f.a + f.b + f.e;
    return f;
}

// Changes only the four prices; volume and amount stay as they were. Each call truncates to whole
// numbers, so a bar that passes several events is rounded after each of them, not once at the end.
template <class Adjust>
void LoadingAdjustPrices(KLineBar& bar, Adjust&& adjust)
{
    bar.Open = LoadingClamp(adjust(static_cast<double>(bar.Open)));
    bar.High = LoadingClamp(adjust(static_cast<double>(bar.High)));
    bar.Low = LoadingClamp(adjust(static_cast<double>(bar.Low)));
    bar.Close = LoadingClamp(adjust(static_cast<double>(bar.Close)));
}

// A price of 0 is kept out of the service call and stays 0. Without the service the bars are left
// wholly unchanged, and the filling from the close does not happen either.
void LoadingPickValid(KLineBar* bars, int count, bool fillFromClose)
{
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!advance) return;
    for (int i = 0; i < count; ++i) {
        KLineBar& bar = bars[i];
        if (fillFromClose) {
            // This has to come before the loop below, so that the filled prices are passed through
            // the service as well.
            if (bar.Low == 0) bar.Low = bar.Close;
            if (bar.Open == 0) bar.Open = bar.Close;
            if (bar.High == 0) bar.High = bar.Close;
        }
        for (std::int32_t* price : { &bar.Low, &bar.Open, &bar.High, &bar.Close })
            if (*price != 0) *price = advance->PickValidValue(*price, 0);
    }
}

bool LoadingSameBar(const KLineBar& a, const KLineBar& b)
{
    return a.DateTime == b.DateTime && a.Open == b.Open && a.High == b.High && a.Low == b.Low && a.Close == b.Close &&
           a.Volume == b.Volume && a.Amount == b.Amount && a.TurnOver == b.TurnOver && a.VolSell == b.VolSell &&
           a.Clear == b.Clear && a.RaiseNum == b.RaiseNum && a.FallNum == b.FallNum;
}

// Bars that repeat the time of the bar before them: the later record stands for that time, as a
// later update replaces the bar. The time axis holds each time once, so every bar needs one of
// its own. Answers the bars left.
int LoadingDropRepeatedTimes(KLineBar* bars, int count)
{
    // Compacts in place. For the times 9:30, 9:31, 9:31, 9:32 the third bar overwrites slot 1, the
    // fourth moves to slot 2, and 3 is returned. Only neighbours are compared, so equal times must
    // stand next to each other.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (kept > 0 && bars[kept - 1].DateTime == bars[i].DateTime) {
            bars[kept - 1] = bars[i];
            continue;
        }
        if (kept != i) bars[kept] = bars[i];
        ++kept;
    }
    return kept;
}

}  // namespace

// The hour periods count as minute periods too. The match is on the whole name, so a name not
// listed here gets no time zone conversion in the loaders.
bool IsMinutePeriod(const std::wstring& dataType)
{
    static const wchar_t* const names[] = { L"KLine_Min",   L"KLine_3Min",   L"KLine_5Min",   L"KLine_10Min",
                                            L"KLine_15Min", L"KLine_20Min",  L"KLine_30Min",  L"KLine_AnyMin",
                                            L"KLine_Hour",  L"KLine_2Hour",  L"KLine_3Hour",  L"KLine_4Hour" };
    return std::any_of(std::begin(names), std::end(names), [&](const wchar_t* name) { return dataType == name; });
}

bool IsSecondPeriod(const std::wstring& dataType)
{
    static const wchar_t* const names[] = { L"KLine_Second",   L"KLine_5Second",  L"KLine_10Second",
                                            L"KLine_15Second", L"KLine_30Second", L"KLine_AnySecond" };
    return std::any_of(std::begin(names), std::end(names), [&](const wchar_t* name) { return dataType == name; });
}

// Anything that cannot be compared counts as different: a missing array, unequal counts or an
// index outside them. LoadKLineSeries relies on this to ask for a full calculation when there is
// no earlier series.
bool BarDiffers(int index, const KLineBar* a, int countA, const KLineBar* b, int countB)
{
    if (!a || !b || countA != countB) return true;
    if (index < 0 || index >= countA || index >= countB) return true;
    return !LoadingSameBar(a[index], b[index]);
}

// Meant to be called twice: with a null out it reports how many records the answer holds, and with
// a buffer count is the room on entry and the number written on return. The second number can be
// smaller, since records without a real date are skipped.
bool GetWeightData(const Veko::STKPTR& stock, WeightRecord* out, int& count)
{
    // The room must be read before count is reset, because count carries both the input and the
    // result.
    const int room = out ? std::max(count, 0) : 0;
    count = 0;
    const auto quotes = LoadingQuotes();
    if (!quotes) return false;
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = L"WeightData";
    Json::Value answer;
    try {
        answer = quotes->GetExtData(key, true);
    } catch (...) {
        return false;
    }
    // The answer may arrive as JSON text instead of an object; it is parsed first so the checks
    // below see the same form.
    if (answer.isString()) answer = ParseJsonText(answer.asString());
    if (!answer.isObject() || !answer.isMember(L"DataValue")) return false;
    const Json::Value& values = answer[L"DataValue"];
    if (!values.isArray()) return false;
    if (!out) {
        count = static_cast<int>(values.size());
        return true;
    }
    int written = 0;
    // The data is requested anew on each call, so the answer may have grown since it was counted;
    // the room check keeps the writes inside the buffer.
    for (Json::ArrayIndex i = 0; i < values.size() && written < room; ++i) {
        const Json::Value& record = values[i];
        const std::int32_t date = LoadingWeightField(record, L"1004");
        // 20240315 splits into 2024, 3 and 15.
        const int year = date / 10000;
        const int month = date % 10000 / 100;
        const int day = date % 100;
        // An event without a real date cannot be placed among the bars.
        if (date <= 0 || year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
            day > Veko::Utility::VirDate::DaysInMonth(year, month))
            continue;
        WeightRecord& w = out[written++];
        w.year = static_cast<std::uint16_t>(year);
        w.month = static_cast<std::uint8_t>(month);
        w.day = static_cast<std::uint8_t>(day);
        w.f1005 = LoadingWeightField(record, L"1005");
        w.f1006 = LoadingWeightField(record, L"1006");
        w.f1007 = LoadingWeightField(record, L"1007");
        w.f1008 = LoadingWeightField(record, L"1008");
        w.f1009 = LoadingWeightField(record, L"1009");
        w.f1010 = LoadingWeightField(record, L"1010");
        w.f1011 = LoadingWeightField(record, L"1011");
    }
    // The adjustments walk the events in date order.
    std::stable_sort(out, out + written,
                     [](const WeightRecord& l, const WeightRecord& r) { return LoadingDateKey(l) < LoadingDateKey(r); });
    count = written;
    return true;
}

// Brings older prices to the level after later events. Each bar passes through the events dated
// after it, earliest first, so bars on or after the last event keep their prices. The cost grows
// with bars times events.
void AdjustBarsForward(const WeightRecord* weights, int weightCount, KLineBar* bars, int barCount)
{
    if (!weights || !bars) return;
    for (int i = 0; i < barCount; ++i) {
        KLineBar& bar = bars[i];
        const int barDate = LoadingDateKey(bar.DateTime);
        for (int k = 0; k < weightCount; ++k) {
            // An event on the bar's own day is already in its price, so only later dates apply.
            if (LoadingDateKey(weights[k]) <= barDate) continue;
            const LoadingFactors f = LoadingFactorsOf(weights[k]);
            // Records whose share factor is not positive would divide by zero or flip the sign.
            if (!(f.shares > 0)) continue;
            // With shares 12, b = 0 and d = 600, a price of 1200 becomes (12000 - 600) / 12 = 950.
            LoadingAdjustPrices(bar, [&](double p) { return (f.c * f.b + 10 * p - f.d) / f.shares; });
        }
    }
}

// The counterpart of AdjustBarsForward: raises newer prices back to the level before the events.
// Bars older than the first event are unchanged. The events must be sorted by date, because the
// search for the last one that applies stops at the first later date.
void AdjustBarsBackward(const WeightRecord* weights, int weightCount, KLineBar* bars, int barCount)
{
    if (!weights || !bars) return;
    for (int i = 0; i < barCount; ++i) {
        KLineBar& bar = bars[i];
        const int barDate = LoadingDateKey(bar.DateTime);
        int upTo = 0;
        while (upTo < weightCount && LoadingDateKey(weights[upTo]) <= barDate) ++upTo;
        // Runs from the latest event to the earliest, undoing them in the opposite order. The
        // order matters, since each step adds an offset as well as scaling.
        for (int k = upTo - 1; k >= 0; --k) {
            const LoadingFactors f = LoadingFactorsOf(weights[k]);
            // The same test as in the forward direction, so both skip the same records.
            if (!(f.shares > 0)) continue;
            // Solves the forward formula for the old price: 950 with shares 12, b = 0 and d = 600
            // gives (11400 + 600) * 0.1 = 1200.
            LoadingAdjustPrices(bar, [&](double p) { return (f.shares * p - f.c * f.b + f.d) * 0.1; });
        }
    }
}

// Rewrites the bar times in place to time zone 8. If a service or the market data is missing, the
// times stay as they came.
void CDataLib::ConvertToZone8(const Veko::DataKey& key, KLineBar* bars, int count) const
{
    const auto quotes = LoadingQuotes();
    const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    if (!quotes || !time) return;
    try {
        const auto market = quotes->GetMarketData(key.Stock.MarketID);
        if (!market) return;
        // For instruments whose session crosses midnight the times are first moved to their
        // calendar day. This has to precede the zone conversion, which then works on the moved
        // times.
        if (time->CrossesMidnight(key.Stock)) {
            const int friday = time->GetFridayExtension(key.Stock);
            for (int i = 0; i < count; ++i) bars[i].DateTime = bars[i].DateTime.ToCalendarDay(friday);
        }
        for (int i = 0; i < count; ++i)
            bars[i].DateTime = time->ConvertMarketTime(key.Stock, bars[i].DateTime, market->TimeZone, 8, false);
    } catch (...) {
        // A failing time service leaves the times converted so far.
    }
}

// Any mode other than forward or backward leaves the bars as quoted, and so does an instrument
// without usable events.
void CDataLib::ApplyExRights(const Veko::STKPTR& stock, KLineBar* bars, int count) const
{
    if (m_exRights != ExRightsForward && m_exRights != ExRightsBackward) return;
    int offered = 0;
    if (!GetWeightData(stock, nullptr, offered) || offered <= 0) return;
    std::vector<WeightRecord> weights(static_cast<std::size_t>(offered));
    // Passed in as the room of the buffer, it comes back as the number of valid events. That
    // number, not offered, limits the adjustment, because the tail of the vector may be unused.
    int found = offered;
    if (!GetWeightData(stock, weights.data(), found) || found <= 0) return;
    if (m_exRights == ExRightsForward)
        AdjustBarsForward(weights.data(), found, bars, count);
    else
        AdjustBarsBackward(weights.data(), found, bars, count);
}

// Takes over the bars and frees the array stored before, so pointers a caller holds into the old
// series are dead after this call. capacity is the number of records loaded for, count the number
// that hold bars.
void CDataLib::StoreSeries(const Veko::DataKey& key, std::unique_ptr<KLineBar[]> bars, int count, int capacity, bool full)
{
    Series& series = m_series[key.Stock];
    series.bars = std::move(bars);
    series.count = count;
    series.capacity = capacity;
    // Calculations of the instrument on other keys must not keep the freed array.
    LendSeries(key.Stock);
    CalcKey(full, m_feederA, m_feederB, key);
    // The loaders compare this with the new key's type to choose a full calculation, so it may
    // change only after they have decided.
    m_lastDataType = key.DataType;
}

// Without a valid market or the quote service the stored series stays; when the service answers
// that it has no data, the series is removed.
void CDataLib::LoadKLineSeries(const Veko::DataKey& key, std::uint8_t flag)
{
    m_calcFlag = flag;
    if (key.Stock.MarketID < 0) return;
    const auto quotes = LoadingQuotes();
    if (!quotes) return;

    std::int32_t available = 0;
    // The call with a null buffer only asks how many records there are; the second one below
    // fetches them.
    const std::int32_t size = quotes->GetSeriesData(key, nullptr, 0, &available);
    if (size <= 0 || available <= 0) {
        RemoveSeries(key.Stock);
        return;
    }
    const int wanted = std::min<std::int32_t>(available, GetMaxDataRecords());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(wanted) * KLineBar::Size);
    std::int32_t got = wanted;
    if (quotes->GetSeriesData(key, bytes.data(), static_cast<std::int32_t>(bytes.size()), &got) <= 0) got = 0;
    // The reported number is held to what the buffer was sized for, so the decoding loop cannot
    // run past its end.
    got = std::clamp(got, 0, wanted);

    auto fresh = std::make_unique<KLineBar[]>(static_cast<std::size_t>(std::max(wanted, 1)));
    int kept = 0;
    for (int i = 0; i < got; ++i) {
        const KLineBar bar = KLineBar::Decode(bytes.data() + static_cast<std::size_t>(i) * KLineBar::Size);
        // A bar with one price and no volume is no trade.
        if (bar.Open == bar.High && bar.Open == bar.Low && bar.Open == bar.Close && std::fabs(bar.Volume) < 1e-8) continue;
        fresh[kept++] = bar;
    }
    // Bars that all were no trade leave the instrument's entry empty, calculated as such: the
    // series is there, it only holds nothing yet.
    LoadingPickValid(fresh.get(), kept, false);

    // Bars of a day or longer keep their times; only minute and second periods are converted.
    const bool intraday = IsMinutePeriod(key.DataType) || IsSecondPeriod(key.DataType);
    if (intraday && GetUIPropertyMgr()->settings.timeZone != 0) ConvertToZone8(key, fresh.get(), kept);
    // Comes after the conversion, so events are matched against the converted dates.
    ApplyExRights(key.Stock, fresh.get(), kept);
    // Has to follow the conversion, which may change the times, and precede the comparison, so
    // that the count compared is the count stored.
    kept = LoadingDropRepeatedTimes(fresh.get(), kept);

    const auto previous = m_series.find(key.Stock);
    const KLineBar* old = previous == m_series.end() ? nullptr : previous->second.bars.get();
    const int oldCount = previous == m_series.end() ? 0 : previous->second.count;
    bool full = key.DataType != m_lastDataType;
    // A sample of three bars stands for the whole series: with 100 bars these are 0, 50 and 98.
    // The last bar is left out, so a change in it alone does not force a full calculation. With
    // one bar the index -1 is skipped; with none, index 0 is out of range and counts as different.
    for (const int index : { 0, kept / 2, kept - 2 }) {
        if (full) break;
        if (index < 0) continue;
        full = BarDiffers(index, fresh.get(), kept, old, oldCount);
    }
    StoreSeries(key, std::move(fresh), kept, wanted, full);
}

// Joins the points of several days into one series, in the order of the days. When there are no
// points at all, the stored series is left alone.
void CDataLib::LoadTrendSeries(const std::vector<const Veko::TrendPoint*>& days, const std::vector<int>& counts,
                               const Veko::DataKey& key, std::uint8_t flag)
{
    m_calcFlag = flag;
    if (key.Stock.MarketID < 0) return;
    long long total = 0;
    for (const int n : counts) total += std::max(n, 0);
    // The sum is kept in 64 bits and capped so that the byte size of the bars still fits an int.
    total = std::min<long long>(total, std::numeric_limits<int>::max() / static_cast<int>(KLineBar::Size));
    if (total < 1) return;
    const int n = static_cast<int>(total);

    auto fresh = std::make_unique<KLineBar[]>(static_cast<std::size_t>(n));
    int written = 0;
    // A day without points is skipped although its count went into n, so written can end below the
    // room allocated.
    for (std::size_t d = 0; d < days.size() && d < counts.size() && written < n; ++d) {
        const Veko::TrendPoint* points = days[d];
        if (!points) continue;
        for (int i = 0; i < counts[d] && written < n; ++i) {
            const Veko::TrendPoint& p = points[i];
            KLineBar& bar = fresh[written++];
            bar.DateTime = p.DateTime;
            bar.Open = p.Open;
            bar.High = p.High;
            bar.Low = p.Low;
            bar.Close = p.Close;
            bar.Volume = p.Volume;
            bar.Amount = p.Amount;
            bar.TurnOver = p.TurnOver;
            bar.VolSell = p.VolSell;
            bar.Clear = p.Close;
        }
    }
    if (written < 1) return;
    // Here zero open, high and low prices are filled from the close, which the K-line loader does
    // not do.
    LoadingPickValid(fresh.get(), written, true);
    if (IsMinutePeriod(key.Param)) ConvertToZone8(key, fresh.get(), written);
    ApplyExRights(key.Stock, fresh.get(), written);

    const auto previous = m_series.find(key.Stock);
    bool full = key.DataType != m_lastDataType;
    if (!full) {
        const KLineBar* old = previous == m_series.end() ? nullptr : previous->second.bars.get();
        const int oldCount = previous == m_series.end() ? 0 : previous->second.count;
        // All bars but the newest must match byte for byte. With 241 bars written, 240 are
        // compared and the old series needs at least 240, so an update of the last bar or one
        // appended bar avoids the full calculation.
        const int compared = written - 1;
        full = !old || oldCount < compared;
        for (int i = 0; !full && i < compared; ++i) full = std::memcmp(&old[i], &fresh[i], sizeof(KLineBar)) != 0;
    }
    // old points into the stored array, so the comparison must be finished before this call
    // replaces it.
    StoreSeries(key, std::move(fresh), written, n, full);
}
