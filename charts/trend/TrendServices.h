// What the time-sharing data sources share: the three services they need, the series keys,
// the fetch of a series into a caller's array and the value cleaning. Internal to charts/trend/.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/SeriesRecords.h"

namespace trend_detail {

struct TrendServices {
    TrendServices();
    bool HasAll() const { return quotes && time && advance; }

    Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> quotes;
    Veko::Utility::Handle<Veko::Interface::TimeServiceI> time;
    Veko::Utility::Handle<Veko::Interface::AdvanceDataSvcI> advance;
};

// {stock, "Trend"} for today, {stock, "HisTrend", "yyyymmdd"} for a past day.
Veko::DataKey TrendSeriesKey(const Veko::STKPTR& stock, bool today, const Veko::Utility::VirDate& date);
// The number of points the service holds; 0 when it has none or fails.
int CountTrendSeries(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::DataKey& key);
// Fetches at most `capacity` points into `points` (sized to at least that) through `raw`;
// the number delivered.
int FetchTrendSeries(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::DataKey& key, int capacity,
                     std::vector<Veko::TrendPoint>& points, Veko::Bytes& raw);
// "LastClear" (settlement-priced) or "LastClose" of the day's series information; 0 without.
int HistoryRefPrice(Veko::Interface::BaseQuoteDataSvcI& quotes, Veko::Interface::AdvanceDataSvcI& advance,
                    const Veko::STKPTR& stock, const Veko::Utility::VirDate& date);
// The chart's change method ("内容窗口.公共参数.合约计算涨跌方式").
int ChangeMethodSetting();
// The quote block; false (block zeroed) when the service has none.
bool CopyQuoteBlock(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::STKPTR& stock, Veko::DynItemData& out);
// The first non-zero of today's open, previous close and previous settlement.
int QuoteFallbackPrice(const Veko::DynItemData& quote);
// A point time in zone 8.
Veko::Utility::VirDate ToZone8(Veko::Interface::TimeServiceI& time, const Veko::STKPTR& stock,
                               const Veko::Utility::VirDate& dateTime, int marketZone);
// Slot i of `capacity` across left..right in single precision; a one-slot day stands at the
// left edge.
int TrendSlotX(int i, int left, int right, int capacity);
bool SameStock(const Veko::STKPTR& a, const Veko::STKPTR& b);
bool SameDay(const Veko::Utility::VirDate& a, const Veko::Utility::VirDate& b);

// The quote data's "no value" marker (the least int) as a reference price means none: 0.
inline int CleanReference(int price) { return price == -2147483647 - 1 ? 0 : price; }
// Stored doubles may be NaN; they count as 0.
inline double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }
// The double truncated to an unsigned integer, held in range (NaN and negatives give 0).
inline unsigned TruncateUnsigned(double value)
{
    if (!(value > 0)) return 0;
    if (value >= 4294967295.0) return 4294967295u;
    return static_cast<unsigned>(value);
}
// Whether the double truncates to 0 (NaN does).
inline bool TruncatesToZero(double value) { return !(std::fabs(value) >= 1.0); }
// A double held within int and truncated.
inline int TruncateInt(double value)
{
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

}  // namespace trend_detail
