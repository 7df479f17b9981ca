/*
 * Turns one data key and its JSON options into at most one call on the quote session of the key's
 * market. RequestData drops cached records if told to, finds the session and picks a routine by
 * the kind of key. The bar and tick routines read the cached series through RequestEnv and work
 * out from its oldest or newest record where the next page begins. Nothing is remembered here
 * between calls: the cached records and the marks for trend days already asked for live behind
 * RequestEnv.
 */
#include "subscribe/requests/DataRequests.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <limits>
#include <string>
#include <vector>

#include "sdk/util/JsonGetters.h"

namespace Veko::QuoteRequests {

namespace {

using Utility::VirDate;

constexpr int DefaultBarCount = 300;
constexpr int DefaultSecondBarCount = 500;
constexpr int DefaultPartTickCount = 200;
// Markets from here on are served whole at once: a cached series is only ever paged.
constexpr int PagedOnlyMarketIds = 50000;

// Base 10 is given so that a leading zero does not mean octal: 09:05:00 formats as "090500" and
// becomes 90500.
int DateNumber(const VirDate& date) { return static_cast<int>(std::wcstol(date.FormatYYYYMMDD().c_str(), nullptr, 10)); }
int TimeNumber(const VirDate& date) { return static_cast<int>(std::wcstol(date.FormatHHMMSS().c_str(), nullptr, 10)); }

Json::Value Object() { return Json::Value(Json::objectValue); }

// Integer division, so bytes of an incomplete last record are not counted.
std::size_t BarCount(const Bytes& bars) { return bars.size() / KLineBar::Size; }
// The index is not checked: it must be below BarCount(bars), which also rules out an empty series.
VirDate BarTime(const Bytes& bars, std::size_t index) { return KLineBar::Decode(bars.data() + index * KLineBar::Size).DateTime; }

// The n of "KLine_<n>Second"; 1 for the second kinds without a number.
int SecondsPerBar(const std::wstring& dataType)
{
    static const std::wstring prefix = L"KLine_";
    std::size_t at = prefix.size();
    int n = 0;
    bool digits = false;
    // "KLine_15Second" gives 15. "KLine_Second" has no digit after the prefix and gives 1, as does
    // a text shorter than the prefix, for which the loop does not run.
    while (at < dataType.size() && std::iswdigit(dataType[at])) {
        n = n * 10 + (dataType[at++] - L'0');
        digits = true;
    }
    return digits ? n : 1;
}

// A count beyond the 32-bit range stops at its edge.
int TicksForBars(int bars, int secondsPerBar)
{
    // Widened before multiplying, as the product of two ints may not fit one. 500 bars of 15
    // seconds make 7500 ticks.
    const std::int64_t ticks = static_cast<std::int64_t>(bars) * secondsPerBar;
    return static_cast<int>(std::clamp<std::int64_t>(ticks, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Minute, hour, day and longer K-lines.
int RequestBars(RequestEnv& env, Interface::SessionI& session, const DataKey& key, const Json::Value& options)
{
    // A missing Count and a Count of 0 mean the same here: the default of 300 bars.
    int count = JsonGetInt(options, L"Count", 0);
    if (count == 0) count = DefaultBarCount;
    const DataKey base = key.GetBaseKey();
    const Bytes bars = env.CachedSeries(base);
    const std::size_t cached = BarCount(bars);

    Json::Value request = Object();
    // Without enough cached bars the newest ones are asked for by count alone. With Count 300, a
    // market below 50000 that has 120 bars cached takes this way, while one with 300 cached goes
    // on to paging. Markets from 50000 on come here just for an empty cache.
    if (cached == 0 || (key.Stock.MarketID < PagedOnlyMarketIds && static_cast<long long>(cached) < count)) {
        request[L"Count"] = count;
    } else {
        VirDate marketTime;
        if (!env.MarketTime(key.Stock.MarketID, marketTime)) return -1;
        const bool dayOrLonger = key.IsDayOrLonger();
        if (JsonGetBool(options, L"FirstRequest", false)) {
            const auto time = env.TimeService();
            if (!time) return -1;
            const VirDate previousWorkday = time->PrevWorkday(key.Stock, marketTime);
            VirDate next = BarTime(bars, cached - 1);
            // The newest cached bar is at or after the previous workday, so there is no missing
            // stretch to catch up on.
            if (!(next < previousWorkday)) return -1;
            if (dayOrLonger) {
                // The catch-up starts one step after the newest cached bar, so that bar is not
                // fetched twice: a last daily bar of 20240305 gives BeginDate 20240306. Count -1
                // goes with a begin instead of a number of bars.
                next.NextDay();
                request[L"BeginDate"] = DateNumber(next);
            } else {
                next.NextMinute();
                request[L"BeginDate"] = DateNumber(next);
                request[L"BeginTime"] = TimeNumber(next);
            }
            request[L"Count"] = -1;
        } else {
            // Paging back. An EndDate or EndTime from the options wins; 0 or a missing one falls
            // back to the moment just before the oldest cached bar.
            const int endDate = JsonGetInt(options, L"EndDate", 0);
            VirDate before = BarTime(bars, 0);
            if (dayOrLonger) {
                before.PrevDay();
                request[L"EndDate"] = endDate != 0 ? endDate : DateNumber(before);
            } else {
                const int endTime = JsonGetInt(options, L"EndTime", 0);
                // Stepped back before date and time are read, so that both numbers describe the
                // same moment.
                before.PrevMinute();
                request[L"EndDate"] = endDate != 0 ? endDate : DateNumber(before);
                request[L"EndTime"] = endTime != 0 ? endTime : TimeNumber(before);
            }
            request[L"Count"] = count;
        }
    }
    // Asked under the base key, the same key whose cached series was measured above.
    session.RequestHistory(base, request);
    return 0;
}

// The first tick of the unbroken run that ends with the newest one.
std::int32_t FirstOfNewestRun(const std::vector<TickRecord>& ticks)
{
    // The list must not be empty, or size() - 1 wraps around. Serials 5, 6, 7, 20, 21 give 20. The
    // comparison is made in 64 bits so that subtracting 1 cannot overflow.
    std::size_t at = ticks.size() - 1;
    while (at > 0 && static_cast<std::int64_t>(ticks[at - 1].Serial) == static_cast<std::int64_t>(ticks[at].Serial) - 1) --at;
    return ticks[at].Serial;
}

// Ticks and second K-lines, both paged by tick position.
int RequestTicks(RequestEnv& env, Interface::SessionI& session, const DataKey& key, const Json::Value& options)
{
    const bool tick = key.IsTick();
    int count = JsonGetInt(options, L"Count", 0);
    // Second bars are counted in ticks from here on, with 500 bars as the default. For plain ticks
    // a Count of 0 is passed on as 0.
    if (!tick) count = TicksForBars(count == 0 ? DefaultSecondBarCount : count, SecondsPerBar(key.DataType));

    // Second bars are paged by the stock's plain tick series, so Param and Date are cleared to
    // reach that cache entry.
    DataKey tickKey = key;
    if (!tick) {
        tickKey.DataType = L"Tick";
        tickKey.Param.clear();
        tickKey.Date.clear();
    }
    const std::vector<TickRecord> ticks = DecodeRecords<TickRecord>(env.CachedSeries(tickKey));

    Json::Value request = Object();
    if (JsonGetBool(options, L"RequestAllData", false)) {
        const int most = JsonGetInt(options, L"MaxNumPerRequest", -1);
        // Without a limit in the options, or with -1, the count sent is 0.
        request[L"Count"] = most == -1 ? 0 : most;
        request[L"FullRequest"] = true;
        request[L"Direct"] = 1;
        request[L"StartPos"] = -1;
    } else if (ticks.empty() || (tick && static_cast<long long>(ticks.size()) < count)
               || JsonGetBool(options, L"FirstRequest", false)) {
        request[L"Count"] = count;
        request[L"Direct"] = 1;
        request[L"StartPos"] = -1;
    } else if (JsonGetBool(options, L"FixNewData", false)) {
        // Continues after the newest cached tick: a last serial of 1041 gives StartPos 1042.
        // Widened first, since the largest serial plus 1 would overflow.
        request[L"Count"] = -1;
        request[L"Direct"] = 0;
        request[L"StartPos"] = static_cast<Json::Int64>(ticks.back().Serial) + 1;
    } else {
        request[L"Count"] = count;
        request[L"Direct"] = 1;
        if (options.isObject() && options.isMember(L"StartPos")) {
            request[L"StartPos"] = options[L"StartPos"];
        } else {
            // Serials at or below 0 mark the beginning, so there is no earlier page. A StartPos
            // given by the caller skips this check.
            if (ticks.front().Serial <= 0) return -1;
            // Starting below the newest unbroken run closes gaps first: for cached serials 5, 6,
            // 7, 20, 21 the page starts at 19, not at 4.
            request[L"StartPos"] = static_cast<Json::Int64>(FirstOfNewestRun(ticks)) - 1;
        }
    }
    session.RequestHistory(key.GetBaseKey(), request);
    return 0;
}

// Takes the newest ticks without looking at the cache, and asks under the key itself instead of
// its base key.
int RequestPartTicks(Interface::SessionI& session, const DataKey& key, const Json::Value& options)
{
    int count = JsonGetInt(options, L"Count", 0);
    if (count == 0) count = DefaultPartTickCount;
    Json::Value request = Object();
    request[L"Count"] = count;
    request[L"Direct"] = 1;
    request[L"StartPos"] = -1;
    session.RequestHistory(key, request);
    return 0;
}

// Each earlier day at most once per cache period; a refused request is asked again next time.
int RequestHistoryTrend(RequestEnv& env, Interface::SessionI& session, const DataKey& key, const Json::Value& options)
{
    const int offset = JsonGetInt(options, L"Offset", 0);
    if (offset <= 0) {
        if (env.NeedsRequest(key) && session.RequestHistory(key, Json::Value())) env.MarkRequested(key);
        return 0;
    }
    // The marker differs from the key in Param alone, which keeps one mark per offset. The request
    // itself still goes out under the original key, with the offset in the options.
    DataKey marker = key;
    marker.Param = std::to_wstring(offset);
    if (!env.NeedsRequest(marker)) return 0;
    Json::Value request = Object();
    request[L"Offset"] = offset;
    if (session.RequestHistory(key, request)) env.MarkRequested(marker);
    return 0;
}

}  // namespace

bool FlushTarget(const DataKey& key, DataKey& target)
{
    // The target is left untouched when the answer is false, so callers must test the result
    // before using it.
    if (key.IsHisTrend()) return false;
    if (key.IsKLine()) {
        target = key.GetBaseKey();
    } else if (key.IsPartTick() || key.IsFullTick()) {
        target = key;
        target.DataType = L"Tick";
        target.Param.clear();
    } else {
        target = key;
    }
    return true;
}

int RequestData(RequestEnv& env, const DataKey& key, const Json::Value& options)
{
    // Dropping comes first, so that the routines below find an empty series and ask for a full
    // count. It also happens when no service or session turns up afterwards.
    if (JsonGetBool(options, L"ForceFlush", false)) {
        DataKey target;
        if (FlushTarget(key, target)) env.DropSeries(target);
    }
    if (!env.HasBaseQuoteData()) return 0;
    const SessionHandle session = env.MarketSession(key.Stock.MarketID);
    if (!session) return 0;

    // Second bars are K-lines too, so they are excluded here to reach the tick paging on the next
    // line.
    if (key.IsKLine() && !key.IsSecondKLine()) return RequestBars(env, *session, key, options);
    if (key.IsTick() || key.IsSecondKLine()) return RequestTicks(env, *session, key, options);
    if (key.IsPartTick()) return RequestPartTicks(*session, key, options);
    if (key.DataType == L"PriceVolumeDistribution") {
        session->CallFunction(Json::Value(L"PriceVolumeDistribution"), Json::Value(key.Stock.ToText()), Json::Value());
        return 0;
    }
    if (key.IsHisTrend()) return RequestHistoryTrend(env, *session, key, options);
    // The live kinds come from the data agents that the subscription registers.
    return 0;
}

}  // namespace Veko::QuoteRequests
