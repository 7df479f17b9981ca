/*
 * Keeps one K-line series current by joining stored history with live data. LoadHistory fills
 * storedBars, and Rebuild derives the published bars from them with the quote, the trend or the
 * ticks, depending on the period. Second periods also write their raw bars into storedBars and fit
 * them into the sessions on each rebuild. barsLock covers bars and the fit state; storedLock
 * covers storedBars, the group flag, the version and the tick serial. Where both are held,
 * barsLock is taken first.
 */
#include "series/KLineDataAgent.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "agents/AgentEnv.h"
#include "agents/DataAgentMgr.h"
#include "agents/TickDataAgent.h"
#include "agents/TrendDataAgent.h"
#include "series/SeriesMerge.h"

namespace Veko {

namespace {

using Utility::VirDate;
using Service = AgentEnv::Service;

constexpr std::size_t TrendBarsReserve = 15000;
constexpr std::size_t LargeTrendBarsReserve = 30000;
constexpr unsigned SampleEvery = 100;
constexpr int GapRequestCount = 300;

// Paces the sampling line only; an exact count under concurrent rebuilds does not matter.
std::atomic<unsigned> g_trendRebuilds { 0 };

DataKey SourceKey(const DataKey& key, const wchar_t* dataType)
{
    DataKey source;
    source.Stock = key.Stock;
    source.DataType = dataType;
    return source;
}

VirDate DayStart(const VirDate& date) { return VirDate(date.Year, date.Month, date.Day); }

// A source agent's GetData bytes back into records. They are the little-endian images that
// CopyRecords wrote, so one copy reads them; this runs on every quote push.
template <class Record>
std::vector<Record> ReadRecords(const std::vector<std::uint8_t>& bytes)
{
    static_assert(std::endian::native == std::endian::little && std::is_trivially_copyable_v<Record>);
    static_assert(sizeof(Record) == Record::Size);
    // The division drops an incomplete record at the end of the bytes.
    std::vector<Record> records(bytes.size() / Record::Size);
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * Record::Size);
    return records;
}

}  // namespace

// False without a market record. If ItemInfo leaves groupFlag alone it stays 0, which is not among
// the merging flags.
bool MergesZeroVolumeBars(const DataKey& key)
{
    AgentEnv& env = AgentEnv::Current();
    VirDate tradeDate;
    if (!env.TradeDateTime(key.Stock.MarketID, tradeDate)) return false;
    int priceRate = 1;
    double multiple = 1;
    int groupFlag = 0;
    env.ItemInfo(key.Stock, priceRate, multiple, groupFlag);
    return GroupMergesZeroVolume(groupFlag);
}

DayClock DayClockOf(const STKPTR& stock)
{
    DayClock clock;
    // A failed query may have filled some of the fields, so a fresh default clock is returned
    // instead.
    if (!AgentEnv::Current().TradingClock(stock, clock.crossesMidnight, clock.fridayExtension, clock.switchMinutes))
        return DayClock();
    return clock;
}

// Returns 0 when the workday before the date is not the weekday before it, and 1 when they are the
// same day. A Monday after a worked Friday gives 1; if that Friday was a holiday, Thursday and
// Friday differ and the result is 0. The codes from 253 up mean that no comparison was made: no
// calendar answer, no usable date or no day found, or not a workday.
int CheckHolidayGap(const DataKey& key, const VirDate& date)
{
    AgentEnv& env = AgentEnv::Current();
    bool workday = false;
    if (!env.IsWorkday(key.Stock, date, workday)) return 253;
    if (!workday) return 255;
    if (!date.IsValid(false)) return 254;
    VirDate previousWorkday = date;
    bool found = false;
    // The limit of 100 days ends the walk when the calendar has no answers; a failed query counts
    // as a day off.
    for (int i = 0; i < 100 && !found; ++i) {
        previousWorkday.PrevDay();
        found = env.IsWorkday(key.Stock, previousWorkday, workday) && workday;
    }
    if (!found) return 254;
    VirDate previousWeekday = date;
    bool weekday = false;
    for (int i = 0; i < 5 && !weekday; ++i) {
        previousWeekday.PrevDay();
        const int day = previousWeekday.GetWeekday();
        weekday = day >= 1 && day <= 5;
    }
    if (!weekday) return 254;
    return previousWorkday.IsSameDay(previousWeekday) ? 1 : 0;
}

void KLineDataAgent::GetData(std::vector<std::uint8_t>& out)
{
    std::lock_guard guard(barsLock);
    CopyRecords(bars, out);
}

std::size_t KLineDataAgent::CopyNewest(void* buf, std::size_t len, std::size_t, std::size_t& total)
{
    std::lock_guard guard(barsLock);
    // Taken under the same lock as the copy, so the total and the records describe the same state.
    total = bars.size();
    return CopyNewestRecords(bars, buf, len);
}

int KLineDataAgent::GetCount()
{
    std::lock_guard guard(barsLock);
    return static_cast<int>(bars.size());
}

std::vector<KLineBar> KLineDataAgent::StoredBars()
{
    std::lock_guard guard(storedLock);
    return storedBars;
}

std::vector<KLineBar> KLineDataAgent::Bars()
{
    std::lock_guard guard(barsLock);
    return bars;
}

bool KLineDataAgent::LastGroupComplete()
{
    std::lock_guard guard(storedLock);
    return lastGroupComplete;
}

void KLineDataAgent::Log(const std::wstring& text) { AgentEnv::Current().Log(L"KLineDataAgent", text); }

void KLineDataAgent::Init()
{
    // History comes first, so the agent has bars to give before the request is answered.
    LoadHistory();
    Json::Value options(Json::objectValue);
    options[L"FirstRequest"] = true;
    AgentEnv::Current().RequestData(key, options);
}

bool KLineDataAgent::LoadHistory()
{
    // The services are asked before storedLock is taken, so the lock covers just the swap of the
    // bars.
    const DataKey base = key.GetBaseKey();
    const std::vector<KLineBar> copy = DecodeRecords<KLineBar>(AgentEnv::Current().GetSeries(base));
    const bool mergesZeroVolume = !copy.empty() && MergesZeroVolumeBars(key);
    const DayClock clock = copy.empty() ? DayClock() : DayClockOf(key.Stock);
    {
        std::lock_guard guard(storedLock);
        // Tells a later second-bar rebuild that its fit mark belongs to bars that are gone.
        ++storedVersion;
        storedBars.clear();
        // With no history the group flag keeps its old value. IsNewPeriod does not read it then,
        // because it tests for empty bars first.
        if (!copy.empty()) AggregateBars(copy, base, storedBars, key, lastGroupComplete, mergesZeroVolume, clock);
    }
    // storedLock is released by now. Rebuild takes barsLock and then storedLock, so calling it
    // with storedLock held would reverse the order and could deadlock.
    Rebuild(false);
    return true;
}

bool KLineDataAgent::OnTimer()
{
    Rebuild(false);
    return true;
}

// The incremental flag matters only for second periods, where it allows a single tick to be
// appended. The other periods start again from the stored bars on each call.
void KLineDataAgent::Rebuild(bool incremental)
{
    if (key.IsDayOrLonger()) {
        std::lock_guard guard(barsLock);
        RebuildDayOrLonger();
        return;
    }
    // The source agent and the tick count come through the manager's table lock, which ranks
    // before every agent lock: they are looked up before barsLock is taken.
    AgentEnv& env = AgentEnv::Current();
    if (key.IsSecondKLine()) {
        if (!env.HasService(Service::BaseQuoteData) || !env.HasService(Service::Time)) return;
        const DataKey tickKey = SourceKey(key, L"Tick");
        const auto ticks = DataAgentMgr::Instance()->GetAgent(tickKey);
        if (!ticks) return;
        const int count = env.SeriesCount(tickKey);
        if (count <= 0) return;
        // Only noted under the locks; the request itself goes out after both are released.
        bool requestMore = false;
        {
            std::lock_guard guard(barsLock);
            const int seconds = SecondsPerBar(key);
            // A refused append falls back to building from all ticks. That changes bars before the
            // last one, so the fit mark has to be dropped.
            if (!incremental || !AppendNewestTick(*ticks, seconds)) {
                fitMark.valid = false;
                if (!BuildFromAllTicks(*ticks, seconds, requestMore)) return;
            }
            SessionPlan plan;
            // The two calls above take and release storedLock themselves, so LoadHistory can
            // replace the bars before this point. The version check below catches that, and the
            // lock is then kept until the fit has read storedBars.
            std::lock_guard stored(storedLock);
            // History loaded since the last fit replaced the bars the mark points into.
            if (fitVersion != storedVersion) {
                fitMark.valid = false;
                fitVersion = storedVersion;
            }
            if (PlanSessions(plan)) {
                FitBarsToSessions(storedBars, bars, seconds, plan, &fitMark);
            } else {
                // Without a session plan the bars cannot be labelled, so an empty series is
                // published rather than the raw bars.
                bars.clear();
                fitMark.valid = false;
            }
        }
        if (requestMore) {
            Json::Value options(Json::objectValue);
            options[L"Count"] = GapRequestCount;
            env.RequestData(key, options);
        }
        return;
    }
    const auto trend = DataAgentMgr::Instance()->GetAgent(SourceKey(key, L"Trend"));
    std::lock_guard guard(barsLock);
    RebuildFromTrend(trend);
}

// Called with barsLock held. Each rebuild starts from the stored bars, which keeps the quote from
// being added twice: a stored week of volume 500 and a quote of 100 give 600 however often this
// runs.
void KLineDataAgent::RebuildDayOrLonger()
{
    {
        std::lock_guard guard(storedLock);
        bars = storedBars;
    }
    AgentEnv& env = AgentEnv::Current();
    if (!env.HasService(Service::BaseQuoteData)) return;
    VirDate tradeDate;
    // Without a market record the quote cannot be dated, so nothing is applied; nor while the
    // market's trade date is not known yet: a bar dated nowhere would break the series' order.
    if (!env.TradeDateTime(key.Stock.MarketID, tradeDate) || !IsCalendarDate(tradeDate)) return;
    if (IsNewPeriod(tradeDate)) {
        KLineBar bar;
        if (NewBarFromQuote(tradeDate, bar)) bars.push_back(bar);
    } else if (!bars.empty()) {
        AddQuoteToBar(bars.back(), tradeDate);
    }
}

bool KLineDataAgent::IsNewPeriod(const VirDate& date)
{
    std::lock_guard guard(storedLock);
    // Without history the quote opens the first bar.
    if (storedBars.empty()) return true;
    const VirDate& last = storedBars.back().DateTime;
    // History that already reaches the trade date needs no new bar, and AddQuoteToBar then leaves
    // the last one untouched.
    if (last.IsSameDay(date)) return false;
    // A counted group has no calendar border, so only a full last group lets the quote open a new
    // bar.
    if (key.DataType == L"KLine_AnyDay") return lastGroupComplete;
    return StartsNewCalendarBar(key.DataType, last, date);
}

bool KLineDataAgent::NewBarFromQuote(const VirDate& tradeDate, KLineBar& bar)
{
    DynItemData quote;
    // A price of 0 would make a bar at zero, so no bar is added until the quote has a price.
    if (!AgentEnv::Current().CopyQuote(key.Stock, quote) || quote.Now == 0) return false;
    bar = KLineBar();
    bar.DateTime = DayStart(tradeDate);
    bar.Open = quote.Open;
    bar.High = quote.High;
    bar.Low = quote.Low;
    bar.Close = quote.Now;
    bar.Volume = quote.Volume;
    bar.Amount = quote.Amount;
    bar.TurnOver = quote.Turnover;
    bar.VolSell = quote.VolSell;
    bar.Clear = quote.TodayClear;
    return true;
}

void KLineDataAgent::AddQuoteToBar(KLineBar& bar, const VirDate& tradeDate)
{
    // The stored history already holds the trade date.
    if (bar.DateTime.IsSameDay(tradeDate)) return;
    // The date moves to the trade date even if the quote turns out to be unusable; the prices and
    // volumes then stay those of the history.
    bar.DateTime = DayStart(tradeDate);
    DynItemData quote;
    if (!AgentEnv::Current().CopyQuote(key.Stock, quote) || quote.Now == 0) return;
    bar.Volume += quote.Volume;
    bar.TurnOver += quote.Turnover;
    bar.VolSell += quote.VolSell;
    bar.Amount = quote.Amount;
    // The bar's Open is left alone because it belongs to the first day of the period.
    bar.High = std::max(bar.High, quote.High);
    bar.Low = std::min(bar.Low, quote.Low);
    bar.Close = quote.Now;
    bar.Clear = quote.TodayClear;
    bar.RaiseNum = 0;
    bar.FallNum = 0;
}

void KLineDataAgent::RebuildFromTrend(const Utility::Handle<DataAgent>& trend)
{
    {
        std::lock_guard guard(storedLock);
        // Published before the checks below, so a missing service or trend still leaves the
        // history visible.
        bars = storedBars;
    }
    AgentEnv& env = AgentEnv::Current();
    if (!env.HasService(Service::BaseQuoteData) || !env.HasService(Service::Time) || !env.HasService(Service::Log))
        return;
    if (!trend) {
        Log(L"行情|走势数据不可用|" + key.ToText());
        return;
    }
    std::vector<std::uint8_t> bytes;
    trend->GetData(bytes);
    std::vector<TrendPoint> points = ReadRecords<TrendPoint>(bytes);
    // An empty trend is only logged. The steps below then produce no minute bars.
    if (points.empty()) Log(L"行情|走势数据为空|" + key.ToText());

    VirDate tradeDate;
    const bool hasMarket = env.TradeDateTime(key.Stock.MarketID, tradeDate);
    const DayClock clock = DayClockOf(key.Stock);
    std::vector<std::int32_t> begins;
    std::vector<std::int32_t> ends;
    const bool hasItem = env.GroupSessions(key.Stock, begins, ends);
    bool holidayGap = false;
    // Applies only to trading days that cross midnight, and only to result 0; the codes from 253
    // up change nothing.
    if (hasMarket && clock.crossesMidnight && CheckHolidayGap(key, tradeDate) == 0) {
        holidayGap = true;
        const VirDate trading = clock.TradingDayOf(tradeDate);
        // Until the second session begins, the points can only belong to the first one, so all are
        // dropped. With a second begin at minute 540, a trading time of 08:59 is 539 and clears
        // them; from 09:00 on just the first session goes.
        if (begins.size() >= 2 && trading.Hour * 60 + trading.Minute < begins[1])
            points.clear();
        else
            DropFirstSession(key.Stock, points);
    }

    const bool mergesZeroVolume = MergesZeroVolumeBars(key);
    std::vector<KLineBar> minuteBars;
    // Without the market record or the sessions no minute bars are made. After a holiday gap with
    // at least two sessions, the second point stays a bar of its own.
    if (hasMarket && hasItem) minuteBars = BarsFromTrend(points, holidayGap && begins.size() >= 2, mergesZeroVolume);
    // A single point without an opening price would add a bar opening at 0, so the series stays at
    // the stored history.
    if (points.size() == 1 && minuteBars.size() == 1 && minuteBars.front().Open == 0) {
        Log(L"行情|走势数据无开盘价|" + key.ToText());
        return;
    }
    const std::vector<KLineBar> grouped = GroupMinuteBars(minuteBars, key, mergesZeroVolume);
    // Room for the merged bars is taken in one of two sizes, chosen by whether the history already
    // exceeds the smaller.
    bars.reserve(bars.size() > TrendBarsReserve ? LargeTrendBarsReserve : TrendBarsReserve);
    MergeBarSeries(bars, grouped, false);

    // fetch_add returns the old value, so 1 is added and the 100th rebuild is the first to be
    // logged. Rebuilds that returned earlier are not counted.
    const unsigned rebuilds = g_trendRebuilds.fetch_add(1, std::memory_order_relaxed) + 1;
    if (rebuilds % SampleEvery == 0)
        Log(L"行情|K线重建采样|" + key.ToText() + L"|" + std::to_wstring(bars.size()));
}

// False asks the caller for a full build; true means the stored bars are up to date. With a last
// serial of 41, a newest tick of 41 changes nothing, 42 is appended, and 44 is refused because the
// volume of the ticks between would be misplaced.
bool KLineDataAgent::AppendNewestTick(DataAgent& tickSource, int seconds)
{
    auto* ticks = dynamic_cast<TickDataAgent*>(&tickSource);
    TickRecord previous;
    TickRecord newest;
    if (!ticks || !ticks->GetLastTwoTicks(previous, newest)) return false;
    std::lock_guard guard(storedLock);
    // There is no bar to extend, and AppendTick would do nothing.
    if (storedBars.empty()) return false;
    if (newest.Serial == lastTickSerial) return true;
    if (newest.Serial != lastTickSerial + 1) return false;
    AppendTick(newest, previous, storedBars, seconds);
    // Moves on even when AppendTick skipped a tick with an unusable date, so the next serial still
    // follows directly.
    lastTickSerial = newest.Serial;
    return true;
}

bool KLineDataAgent::BuildFromAllTicks(DataAgent& tickSource, int seconds, bool& requestMore)
{
    // Built from what the copy holds: the tick agent may have been re-initialised since the
    // count was asked.
    std::vector<std::uint8_t> bytes;
    tickSource.GetData(bytes);
    const std::vector<TickRecord> ticks = ReadRecords<TickRecord>(bytes);
    // Nothing has been changed at this point, so the published bars stay as they were.
    if (ticks.empty()) return false;
    AgentEnv& env = AgentEnv::Current();
    std::size_t start = 0;
    // Gaps are looked for only when the subscription service is there; otherwise all ticks are
    // used and nothing more is requested.
    if (env.HasService(Service::QuoteSubscribe)) {
        start = FirstTickAfterGap(ticks.data(), ticks.size());
        requestMore = start > 0;
    }
    DynItemData quote;
    std::int32_t fallback = 0;
    // Prices a first tick without a price of its own: the last close, then the last clear if that
    // is 0, and 0 without a quote.
    if (env.CopyQuote(key.Stock, quote)) fallback = quote.LastClose != 0 ? quote.LastClose : quote.LastClear;
    bars.clear();
    std::lock_guard guard(storedLock);
    BuildSecondBars(ticks.data(), ticks.size(), start, storedBars, seconds, fallback, lastTickSerial);
    return true;
}

// On false the plan may be partly filled, so the caller must not fit with it. The filled plan is
// also compared with the one in the fit mark, so a change of sessions, clock or merge rule forces
// a full fit.
bool KLineDataAgent::PlanSessions(SessionPlan& plan)
{
    AgentEnv& env = AgentEnv::Current();
    VirDate tradeDate;
    if (!env.HasService(Service::BaseQuoteData) || !env.HasService(Service::Time)) return false;
    if (!env.TradeDateTime(key.Stock.MarketID, tradeDate)) return false;
    if (!env.GroupSessions(key.Stock, plan.begins, plan.ends)) return false;
    if (!env.TradingClock(key.Stock, plan.clock.crossesMidnight, plan.clock.fridayExtension,
                          plan.clock.switchMinutes))
        return false;
    plan.mergesZeroVolume = MergesZeroVolumeBars(key);
    return true;
}

}  // namespace Veko
