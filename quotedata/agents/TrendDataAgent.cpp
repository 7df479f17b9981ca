#include "agents/TrendDataAgent.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "agents/AgentEnv.h"
#include "agents/DataAgentMgr.h"

namespace Veko {

namespace {

constexpr double Epsilon = 1e-12;

bool TradesWithoutVolume(int groupFlag)
{
    for (const int flag : { 10, 130, 131, 200, 201, 211 }) {
        if (groupFlag == flag) return true;
    }
    return false;
}

bool FakeCleared() { return DataAgentMgr::Instance()->FakeDataClear; }

}  // namespace

void TrendDataAgent::GetData(std::vector<std::uint8_t>& out)
{
    std::lock_guard guard(seriesLock);
    CopyRecords(series, out);
}

std::size_t TrendDataAgent::CopyNewest(void* buf, std::size_t len, std::size_t, std::size_t& total)
{
    std::lock_guard guard(seriesLock);
    total = series.size();
    return CopyNewestRecords(series, buf, len);
}

int TrendDataAgent::GetCount()
{
    std::lock_guard guard(seriesLock);
    return static_cast<int>(series.size());
}

void TrendDataAgent::Init()
{
    isIndex = AgentEnv::Current().IsLeadingIndex(key.Stock);
    LoadHistory();
    if (!FakeCleared()) AgentEnv::Current().RequestHistory(key);
}

bool TrendDataAgent::Read(Reading& reading, bool withQuote)
{
    AgentEnv& env = AgentEnv::Current();
    if (!env.MarketStatus(key.Stock.MarketID, reading.status)) return false;
    if (!env.MarketTime(key.Stock, reading.marketTime)) return false;
    reading.total = env.TradingMinutes(key.Stock);
    if (withQuote) {
        reading.hasQuote = env.CopyQuote(key.Stock, reading.quote);
        if (FakeCleared()) reading.quote.Volume = 0;
    }
    return true;
}

int TrendDataAgent::MinuteCount(const Reading& reading)
{
    if (FakeCleared()) return 0;
    if (reading.status != 2) return reading.status == 0 ? reading.total : 0;
    AgentEnv& env = AgentEnv::Current();
    bool crosses = false;
    int friday = -1;
    int switchMinutes = 0;
    env.TradingClock(key.Stock, crosses, friday, switchMinutes);
    const Utility::VirDate trading = reading.marketTime.ToTradingDayTime(friday, crosses, switchMinutes);
    const int count = env.IsBeforeOpen(key.Stock, trading) ? 0 : env.ElapsedMinutes(key.Stock, trading) + 1;
    return std::min(reading.total, std::max(count, 0));
}

Utility::VirDate TrendDataAgent::CalendarMinute(int minuteIndex)
{
    AgentEnv& env = AgentEnv::Current();
    bool crosses = false;
    int friday = -1;
    int switchMinutes = 0;
    env.TradingClock(key.Stock, crosses, friday, switchMinutes);
    return env.MinuteTime(key.Stock, minuteIndex).ToCalendarDay(friday);
}

void TrendDataAgent::Update(bool fromHistory)
{
    Reading reading;
    if (!Read(reading, true)) return;
    std::lock_guard guard(pointsLock);
    int priceRate = 1;
    double multiple = 1;
    int groupFlag = 0;
    AgentEnv::Current().ItemInfo(key.Stock, priceRate, multiple, groupFlag);
    const DynItemData& quote = reading.quote;
    if (!fromHistory && !TradesWithoutVolume(groupFlag) && (quote.Volume < 0 || std::fabs(quote.Volume) < Epsilon))
        return;
    const int n = static_cast<int>(points.size());
    const int m = MinuteCount(reading);
    if (fromHistory && points.empty()) {
        std::lock_guard seriesGuard(seriesLock);
        series.clear();
        return;
    }
    if (quote.Now != 0 || quote.LastClose != 0 || quote.LastClear != 0) {
        if (m == n - 1) {
            TrendPoint& last = points.back();
            if (!fromHistory) UpdatePoint(last, quote);
            if (m == 0 && last.Open == 0) last.Open = quote.Open != 0 ? quote.Open : quote.Now;
        } else if (m > n - 1) {
            if (m - n > 0) FillPoints(m - n, reading);
            if (!fromHistory) {
                TrendPoint point;
                if (MakePointFromQuote(reading, point)) {
                    point.DateTime = CalendarMinute(m);
                    points.push_back(point);
                }
            } else {
                FillPoints(1, reading);
            }
        }
    }
    Publish(reading);
}

void TrendDataAgent::Publish(const Reading& reading)
{
    std::lock_guard seriesGuard(seriesLock);
    FinishSeries(points, series, reading);
}

void TrendDataAgent::UpdatePoint(TrendPoint& point, const DynItemData& quote)
{
    if (point.Open == 0) point.Open = quote.Now;
    point.High = point.High == 0 ? quote.Now : std::max(point.High, quote.Now);
    point.Low = point.Low == 0 ? quote.Now : std::min(point.Low, quote.Now);
    point.Close = quote.Now;
    point.Volume = quote.Volume;
    point.Amount = quote.Amount;
    point.TurnOver = quote.Turnover;
    point.VolSell = quote.VolSell;
    point.Average = AveragePrice(quote, point);
}

bool TrendDataAgent::MakePointFromQuote(const Reading& reading, TrendPoint& point)
{
    if (!reading.hasQuote) return false;
    const DynItemData& quote = reading.quote;
    point = TrendPoint();
    point.DateTime = Utility::VirDate(quote.UpdateTime.Year, quote.UpdateTime.Month, quote.UpdateTime.Day,
                                      quote.UpdateTime.Hour, quote.UpdateTime.Minute, 0);
    point.Open = point.High = point.Low = point.Close = quote.Now;
    UpdatePoint(point, quote);
    return true;
}

std::int32_t TrendDataAgent::AveragePrice(const DynItemData& quote, TrendPoint& point)
{
    if (isIndex) {
        point.AvgRaiseRate = quote.AvgRaiseRate;
        point.AvgUpIntens = quote.AvgUpIntens;
        point.AvgFallIntens = quote.AvgFallIntens;
        return static_cast<std::int32_t>(RefPrice() * (quote.AvgRaiseRate / 10000 + 1));
    }
    if (quote.Average >= 1) return quote.Average;
    if (quote.Turnover > 0 && quote.Volume > 0) {
        int priceRate = 1;
        double multiple = 1;
        int groupFlag = 0;
        AgentEnv::Current().ItemInfo(key.Stock, priceRate, multiple, groupFlag);
        // An unset multiple (0) would make the average infinite.
        if (multiple <= 0) multiple = 1;
        return static_cast<std::int32_t>(priceRate * quote.Turnover / quote.Volume / multiple);
    }
    return quote.Now;
}

std::int32_t TrendDataAgent::RefPrice()
{
    AgentEnv& env = AgentEnv::Current();
    const Json::Value info = env.GetSeriesInfo(key);
    const wchar_t* member = env.IsSettlementPriced(key.Stock) ? L"LastClear" : L"LastClose";
    const int stored = info.isObject() && info.isMember(member) && info[member].isInt() ? info[member].asInt() : 0;
    return stored != 0 ? stored : env.RefPriceInt(key.Stock);
}

void TrendDataAgent::FillPoints(int count, const Reading& reading)
{
    const int n = static_cast<int>(points.size());
    if (points.empty()) {
        if (!reading.hasQuote) return;
        for (int i = 0; i < count; ++i) {
            TrendPoint point;
            point.Amount = reading.quote.LastAmount;
            point.DateTime = CalendarMinute(i);
            points.push_back(point);
        }
        return;
    }
    const TrendPoint last = points.back();
    for (int i = 0; i < count; ++i) {
        TrendPoint point = last;
        point.DateTime = CalendarMinute(n + i);
        points.push_back(point);
    }
}

void TrendDataAgent::FinishSeries(const std::vector<TrendPoint>& list, std::vector<TrendPoint>& out,
                                  const Reading& reading)
{
    out.resize(list.size());
    // Values are read from `list` and carried in locals, never read back from `out`: a record
    // just written, read again in other widths, would stall every step on store forwarding.
    double prevVolume = 0;
    double prevTurnOver = 0;
    double prevVolSell = 0;
    double prevAmount = 0;
    double prevRaise = 0;
    double prevUp = 0;
    double prevFall = 0;
    std::int32_t prevClose = 0;
    std::int32_t prevAverage = 0;
    bool anyTrade = false;
    const std::size_t count = list.size();
    const TrendPoint* from = list.data();
    TrendPoint* to = out.data();
    for (std::size_t i = 0; i < count; ++i) {
        const TrendPoint& in = from[i];
        TrendPoint& point = to[i];
        point = in;
        double runningVolume = in.Volume;
        double runningTurnOver = in.TurnOver;
        double runningVolSell = in.VolSell;
        if (in.Close == 0) {
            // No trade yet: the previous minute's totals and prices, the reference price first.
            runningVolume = prevVolume;
            runningTurnOver = prevTurnOver;
            runningVolSell = prevVolSell;
            if (i == 0) {
                prevAmount = reading.hasQuote ? reading.quote.LastAmount : 0;
                prevRaise = prevUp = prevFall = 0;
                prevClose = prevAverage = RefPrice();
            }
            point.Amount = prevAmount;
            point.AvgRaiseRate = prevRaise;
            point.AvgUpIntens = prevUp;
            point.AvgFallIntens = prevFall;
            point.Open = point.Close = point.High = point.Low = prevClose;
            point.Average = prevAverage;
        } else {
            anyTrade = true;
            prevAmount = in.Amount;
            prevRaise = in.AvgRaiseRate;
            prevUp = in.AvgUpIntens;
            prevFall = in.AvgFallIntens;
            prevClose = in.Close;
            prevAverage = in.Average;
        }
        point.Volume = std::max(0.0, runningVolume - prevVolume);
        point.TurnOver = runningTurnOver - prevTurnOver;
        point.VolSell = runningVolSell - prevVolSell;
        prevVolume = runningVolume;
        prevTurnOver = runningTurnOver;
        prevVolSell = runningVolSell;
    }
    if (!anyTrade || (out.size() == 1 && std::fabs(out.front().Volume) < Epsilon)) out.clear();
}

bool TrendDataAgent::LoadHistory()
{
    std::vector<TrendPoint> loaded;
    if (!FakeCleared()) loaded = DecodeRecords<TrendPoint>(AgentEnv::Current().GetSeries(key));
    std::lock_guard guard(pointsLock);
    std::vector<TrendPoint> old = std::exchange(points, std::move(loaded));
    const bool changed = old.size() != points.size() || (!old.empty() && EncodeRecords(old) != EncodeRecords(points));
    if (changed) Update(true);
    return changed;
}

bool TrendDataAgent::OnTimer()
{
    Reading reading;
    if (!Read(reading, true)) return false;
    std::lock_guard guard(pointsLock);
    const int n = static_cast<int>(points.size());
    const int m = MinuteCount(reading);
    if (m <= n - 1) return false;
    FillPoints(m - n + 1, reading);
    Publish(reading);
    return true;
}

void DropFirstSession(const STKPTR& stock, std::vector<TrendPoint>& points)
{
    AgentEnv& env = AgentEnv::Current();
    bool crossesMidnight = false;
    int fridayExtension = 0;
    int switchMinutes = 0;
    if (!env.TradingClock(stock, crossesMidnight, fridayExtension, switchMinutes) || !crossesMidnight) return;
    std::vector<std::int32_t> begins;
    std::vector<std::int32_t> ends;
    if (!env.GroupSessions(stock, begins, ends) || begins.size() < 2 || ends.size() < 2) return;
    // A session listed with its end before its begin drops nothing rather than a negative count.
    const std::int64_t count = std::max<std::int64_t>(0, std::int64_t { ends[0] } - begins[0] + 1);
    if (points.size() <= static_cast<std::uint64_t>(count)) {
        points.clear();
        return;
    }
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace Veko
