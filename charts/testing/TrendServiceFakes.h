// Service fakes for the time-sharing data model: a base quote data service holding markets,
// items, groups, quote blocks and trend series by key; a time service with a settable calendar
// and sessions; and an advanced data service with settable reference prices. Test thread only.
#pragma once

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "testing/NullAdvanceData.h"
#include "../../quotecom/tests/support/base_data_service.h"
#include "RecordingServices.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/quote/SeriesRecords.h"
#include "sdk/util/ItemData.h"

namespace chartstest {

// Answers the questions of the time-sharing model from maps and sets that a test fills, directly
// or through the helpers Market, Item and Series. Lookups use find, so an unknown key yields null,
// 0 or an empty object and creates no entry. An item leads to its sessions through its market and
// group numbers, and a series is stored under the text of its key. TrendTime does the same for the
// calendar and TrendAdvance for reference prices; a few counters and the last price kind asked for
// are kept for tests to check.
class TrendQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    using VirDate = Veko::Utility::VirDate;

    // A market in zone 8 whose current time is `now`.
    void Market(int marketId, const VirDate& now, int timeZone = 8)
    {
        Veko::BaseMarketData& market = markets[marketId];
        market.MarketID = marketId;
        market.TimeZone = timeZone;
        market.MarketTime = now;
    }
    // An item of the market with its own group, which trades the given sessions (minutes).
    void Item(const Veko::STKPTR& stock, int groupKind, std::vector<int> begins, std::vector<int> ends,
              int priceRate = 1, int decimals = 0, double movement = 1)
    {
        Veko::BaseItemData item;
        item.MarketID = stock.MarketID;
        // Numbers follow the count of items: the first gets group 1, the second group 2. They stay
        // distinct as long as each stock is registered once.
        item.GroupID = static_cast<int>(items.size()) + 1;
        item.PriceRate = priceRate;
        item.Deci = decimals;
        item.PriceMovement = movement;
        items[stock] = item;
        // The same pair of market and group that GetGroup looks up.
        Veko::MarketGroup& group = groups[{ stock.MarketID, item.GroupID }];
        group.Flag = groupKind;
        group.TradeBegins = std::move(begins);
        group.TradeEnds = std::move(ends);
    }
    Veko::DataKey TrendKey(const Veko::STKPTR& stock, const std::wstring& date = {}) const
    {
        Veko::DataKey key;
        key.Stock = stock;
        // Without a date the key names the current series, with one a historical series. A series
        // stored under one kind is not found under the other.
        key.DataType = date.empty() ? L"Trend" : L"HisTrend";
        key.Date = date;
        return key;
    }
    // Found again by any key whose ToText gives the same text; a second call for that text
    // replaces the points.
    void Series(const Veko::DataKey& key, std::vector<Veko::TrendPoint> points) { series[key.ToText()] = std::move(points); }

    std::shared_ptr<Veko::BaseMarketData> GetMarketData(std::int32_t marketId) override
    {
        const auto found = markets.find(marketId);
        // A fresh copy for each call: a caller's changes do not reach the map, and later changes
        // to the map do not reach a caller that kept the pointer.
        return found == markets.end() ? nullptr : std::make_shared<Veko::BaseMarketData>(found->second);
    }
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        const auto found = items.find(key);
        return found == items.end() ? nullptr : std::make_shared<Veko::BaseItemData>(found->second);
    }
    Veko::MarketGroup GetGroup(std::int32_t marketId, std::int32_t groupId) override
    {
        const auto found = groups.find({ marketId, groupId });
        return found == groups.end() ? Veko::MarketGroup {} : found->second;
    }
    bool IsLeadingIndexStock(const Veko::STKPTR& key) override { return leading.count(key) != 0; }
    // The key is noted, but the series stays in `series` and can still be read.
    void DropSeries(const Veko::DataKey& key) override { dropped.push_back(key); }
    // The blocks a test puts in `blocks`; empty for the others.
    BlockHandle FindBlock(std::wstring blockId) override
    {
        const auto found = blocks.find(blockId);
        return found == blocks.end() ? BlockHandle() : found->second;
    }
    std::int32_t CopyQuote(const Veko::STKPTR& key, void* dst, std::uint32_t len) override
    {
        const auto found = quotes.find(key);
        // A buffer too short for the whole record gets nothing, and the answer is 0 as for an
        // unknown stock.
        if (found == quotes.end() || len < sizeof(Veko::DynItemData)) return 0;
        *static_cast<Veko::DynItemData*>(dst) = found->second;
        return static_cast<std::int32_t>(sizeof(Veko::DynItemData));
    }
    std::wstring GetSeriesInfo(const Veko::DataKey& key) override
    {
        const auto found = seriesInfo.find(key.ToText());
        return found == seriesInfo.end() ? std::wstring() : found->second;
    }
    // The count says `overReport` more points than the series has, as a service gone wrong.
    std::int32_t GetSeriesData(const Veko::DataKey& key, void* buf, std::int32_t len, std::int32_t* count) override
    {
        // Serves both steps of a read: with a null buffer it returns the bytes needed, with a
        // buffer it also copies. Each step is counted, so a size query followed by a read adds 2.
        ++seriesCalls;
        const auto found = series.find(key.ToText());
        const int have = found == series.end() ? 0 : static_cast<int>(found->second.size());
        // An empty or unknown series reports 0 whatever overReport is. With 3 points and
        // overReport 5 the count says 8, while the returned size still stands for 3.
        if (count) *count = have == 0 ? 0 : have + overReport;
        if (!buf || have == 0) return have * static_cast<int>(Veko::TrendPoint::Size);
        // Whole points only. With 3 points and room for two and a half, two are written, yet the
        // return value is the size of all 3.
        const int fit = std::min(have, len / static_cast<int>(Veko::TrendPoint::Size));
        auto* out = static_cast<std::uint8_t*>(buf);
        for (int i = 0; i < fit; ++i) found->second[i].Encode(out + i * Veko::TrendPoint::Size);
        return have * static_cast<int>(Veko::TrendPoint::Size);
    }

    std::map<int, Veko::BaseMarketData> markets;
    std::map<Veko::STKPTR, Veko::BaseItemData> items;
    std::map<std::pair<int, int>, Veko::MarketGroup> groups;
    std::map<Veko::STKPTR, Veko::DynItemData> quotes;
    std::map<std::wstring, std::vector<Veko::TrendPoint>> series;
    std::map<std::wstring, std::wstring> seriesInfo;
    std::set<Veko::STKPTR> leading;
    std::map<std::wstring, BlockHandle> blocks;
    std::vector<Veko::DataKey> dropped;
    int overReport { 0 };
    int seriesCalls { 0 };
};

// Workdays are the listed dates; times convert by whole-hour offsets.
class TrendTime : public frametest::ManualTimeSvc {
public:
    // The next listed day strictly after the date, its time of day ignored. With the 3rd, 4th and
    // 7th listed, the 4th and the 5th both give the 7th; the 7th has none after it and gives
    // itself.
    VirDate NextWorkday(const Veko::STKPTR&, const VirDate& date) override
    {
        const VirDate day(date.Year, date.Month, date.Day);
        const auto next = workdays.upper_bound(day);
        return next == workdays.end() ? day : *next;
    }
    // The same day when the calendar has none before it, as a calendar at its start answers.
    VirDate PrevWorkday(const Veko::STKPTR&, const VirDate& date) override
    {
        const VirDate day(date.Year, date.Month, date.Day);
        // The first listed day not before the date; the one ahead of it is the answer. With the
        // 3rd, 4th and 7th listed, the 5th gives the 4th and the 4th gives the 3rd. An empty
        // calendar gives the day itself.
        const auto at = workdays.lower_bound(day);
        return at == workdays.begin() ? day : *std::prev(at);
    }
    // Calendar days from the first to the second.
    std::int32_t DaysBetween365(const VirDate& first, const VirDate& second) override
    {
        // Counts years from March, so a leap day is the last day of its year and the month formula
        // needs no special case. From 28 February to 1 March 2024 the serials are 739250 and
        // 739252, hence 2 days.
        auto serial = [](const VirDate& d) {
            const int y = d.Month <= 2 ? d.Year - 1 : d.Year;
            const int m = d.Month <= 2 ? d.Month + 9 : d.Month - 3;
            return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + d.Day;
        };
        // Negative when the second date is the earlier one.
        return serial(second) - serial(first);
    }
    std::int32_t GetTradingMinutes(const Veko::STKPTR& stock) override
    {
        const auto found = tradingMinutes.find(stock);
        return found == tradingMinutes.end() ? 0 : found->second;
    }
    bool CrossesMidnight(const Veko::STKPTR&) override { return crosses; }
    std::int32_t GetFridayExtension(const Veko::STKPTR&) override { return -1; }
    VirDate GetMarketTime(const Veko::STKPTR&) override { return marketTime; }
    std::int32_t GetMarketEndMinutes(const Veko::STKPTR&) override { return 0; }
    VirDate ConvertMarketTime(const Veko::STKPTR&, const VirDate& time, std::int32_t from, std::int32_t to, bool) override
    {
        // Counted before the early return, so calls that shift nothing count too.
        ++conversions;
        if (from == to || from == -24 || to == -24) return time;
        VirDate shifted = time;
        // From 8 to 0, hour 20 becomes 12.
        shifted.Hour += to - from;
        return shifted;
    }

    std::set<VirDate> workdays;
    std::map<Veko::STKPTR, int> tradingMinutes;
    VirDate marketTime;
    bool crosses { false };
    int conversions { 0 };
};

// Replaces three of the empty answers with ones a test sets: the choice between two values, which
// stocks are settlement priced, and the reference price by stock. The rest stay as NullAdvanceData
// gives them.
class TrendAdvance : public chartstest::NullAdvanceData {
public:
    // The first unless 0, the quote data's "no value" marker read as 0.
    std::int32_t PickValidValue(std::int32_t first, std::int32_t second) override
    {
        // (7, 5) gives 7 and (0, 5) gives 5. The marker is not 0, so as the first value it is
        // chosen and then read as 0, without a look at the second.
        const std::int32_t value = first != 0 ? first : second;
        return value == static_cast<std::int32_t>(0x80000000u) ? 0 : value;
    }
    bool IsSettlementPriced(const STKPTR& stock) override { return settled.count(stock) != 0; }
    std::int32_t GetRefPriceByKind(const STKPTR& stock, std::int32_t kind) override
    {
        // Noted for the test to check; the price itself does not depend on the kind.
        lastKind = kind;
        const auto found = refPrices.find(stock);
        return found == refPrices.end() ? 0 : found->second;
    }

    std::map<STKPTR, int> refPrices;
    std::set<STKPTR> settled;
    int lastKind { 0 };
};

// One minute of a trend series.
inline Veko::TrendPoint TrendMinute(const Veko::Utility::VirDate& time, int close, double volume = 0, double amount = 0,
                                    int average = 0)
{
    // Fields not set here keep the defaults of TrendPoint.
    Veko::TrendPoint point;
    point.DateTime = time;
    point.Close = close;
    point.Volume = volume;
    point.Amount = amount;
    point.Average = average;
    return point;
}

}  // namespace chartstest
