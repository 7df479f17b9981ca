#include "agents/TickDataAgent.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "agents/AgentEnv.h"
#include "agents/DataAgentMgr.h"
#include "sdk/component/QuoteSubscribeSvcI.h"

namespace Veko {

namespace {

constexpr double VolumeEpsilon = 1e-12;
constexpr int HistoryRequestCount = 1000;
constexpr int FullRequestBatch = 5000;

std::wstring Module() { return L"TickDataAgent"; }

}  // namespace

bool IsSerialContinuous(const std::vector<TickRecord>& ticks)
{
    if (ticks.empty()) return true;
    if (ticks.size() == 1) return ticks.front().Serial == 0;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        if (ticks[i].Serial != ticks[i - 1].Serial + 1) return false;
    }
    return true;
}

bool MakeTickFromQuote(const DynItemData& quote, const TickRecord* last, std::int32_t serial, TickRecord& out)
{
    const double volume = quote.Volume;
    if (last) {
        if (volume != 0 && volume - last->Volume < -VolumeEpsilon) return false;
        if (std::fabs(volume - last->Volume) < VolumeEpsilon && quote.Now == last->Now) return false;
    }
    out = TickRecord();
    out.Serial = serial;
    const DynItemData::Time& t = quote.UpdateTime;
    out.DateTime = Utility::VirDate(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
    out.DateTime.Millisecond = t.Millisecond;
    out.Now = quote.Now;
    out.Amount = quote.Amount;
    out.Volume = volume;
    out.TradeDirect = quote.TradeDirect;
    return true;
}

bool TakeGapFix(bool& fixPending, const TickRecord* lastStored, const DynItemData& quote)
{
    if (!lastStored || fixPending) {
        fixPending = false;
        return false;
    }
    fixPending = quote.Volume != 0 && quote.Volume - lastStored->Volume > VolumeEpsilon;
    return fixPending;
}

DataKey TickDataAgent::HistoryKey() const
{
    DataKey historyKey = key;
    historyKey.DataType = L"Tick";
    historyKey.Param.clear();
    return historyKey;
}

// An empty list leaves the caller's bytes as they were: a reader keeps what it showed last.
void TickDataAgent::GetData(std::vector<std::uint8_t>& out)
{
    std::lock_guard guard(ticksLock);
    if (ticks.empty()) return;
    CopyRecords(ticks, out);
}

std::size_t TickDataAgent::CopyNewest(void* buf, std::size_t len, std::size_t, std::size_t& total)
{
    std::lock_guard guard(ticksLock);
    total = ticks.size();
    return CopyNewestRecords(ticks, buf, len);
}

int TickDataAgent::GetCount()
{
    std::lock_guard guard(ticksLock);
    return static_cast<int>(ticks.size());
}

void TickDataAgent::Init()
{
    {
        std::lock_guard historyGuard(historyLock);
        fixPending = false;
        history.clear();
        std::lock_guard ticksGuard(ticksLock);
        ticks.clear();
    }
    LoadHistory();
    RequestData(false);
}

void TickDataAgent::RequestData(bool fix)
{
    Json::Value options(Json::objectValue);
    if (fix) options[L"FixNewData"] = true;
    else options[L"Count"] = HistoryRequestCount;
    AgentEnv::Current().RequestData(key, options);
}

bool TickDataAgent::LoadHistory()
{
    AgentEnv& env = AgentEnv::Current();
    std::vector<TickRecord> loaded;
    if (!DataAgentMgr::Instance()->FakeDataClear) loaded = DecodeRecords<TickRecord>(env.GetSeries(HistoryKey()));
    if (loaded.empty()) {
        if (!env.QuietLog(key.Stock)) env.Log(Module(), L"行情|Tick数据为空|" + key.ToText());
        return false;
    }
    std::lock_guard historyGuard(historyLock);
    history = std::move(loaded);
    serial = history.back().Serial;
    NormalizeTickDates(history);
    std::lock_guard ticksGuard(ticksLock);
    if (ticks.empty() || ticks.size() < history.size()) {
        if (!env.QuietLog(key.Stock)) {
            env.Log(Module(), L"行情|Tick历史数据读取成功|" + key.ToText() + L"|" + std::to_wstring(history.size()) +
                                  L"|" + std::to_wstring(ticks.size()));
        }
        ticks = history;
    }
    return true;
}

void TickDataAgent::NormalizeTickDates(std::vector<TickRecord>& list)
{
    AgentEnv& env = AgentEnv::Current();
    Utility::VirDate now;
    if (!env.MarketDateTime(key.Stock.MarketID, now)) return;
    bool crosses = false;
    int friday = -1;
    int switchMinutes = 0;
    if (!env.TradingClock(key.Stock, crosses, friday, switchMinutes)) return;
    const Utility::VirDate tradingDate = now.ToTradingDayTime(friday, crosses, switchMinutes);
    for (TickRecord& tick : list) {
        Utility::VirDate& t = tick.DateTime;
        t.Year = tradingDate.Year;
        t.Month = tradingDate.Month;
        t.Day = tradingDate.Day;
        if (t.Hour < 24 && crosses && switchMinutes >= t.Minute + t.Hour * 60 + 1440) t.Hour += 24;
        t = t.ToCalendarDay(friday);
    }
}

void TickDataAgent::OnQuote(const void* payload)
{
    // The push's own copy of the block: by the time a push is handled the service's block may
    // hold a later one, and this push's trade would never become a tick. Only a push without a
    // copy reads the current block.
    const auto* push = static_cast<const QuotePush*>(payload);
    DynItemData quote;
    if (push && push->Quote) quote = *push->Quote;
    else if (!AgentEnv::Current().CopyQuote(key.Stock, quote)) return;
    std::lock_guard guard(ticksLock);
    TickRecord tick;
    if (!MakeTickFromQuote(quote, ticks.empty() ? nullptr : &ticks.back(), serial + 1, tick)) return;
    serial = tick.Serial;
    ticks.push_back(tick);
}

bool TickDataAgent::OnRequestData(const DataKey&)
{
    LoadHistory();
    DynItemData quote;
    if (!AgentEnv::Current().CopyQuote(key.Stock, quote)) return true;
    std::lock_guard guard(historyLock);
    if (TakeGapFix(fixPending, history.empty() ? nullptr : &history.back(), quote)) RequestData(true);
    return true;
}

bool TickDataAgent::GetLastTwoTicks(TickRecord& previous, TickRecord& last)
{
    std::lock_guard guard(ticksLock);
    if (ticks.size() < 2) return false;
    last = ticks.back();
    previous = ticks[ticks.size() - 2];
    return true;
}

void FullTickDataAgent::Init()
{
    {
        std::lock_guard guard(historyLock);
        askedAt = -1;
    }
    TickDataAgent::Init();
}

bool FullTickDataAgent::LoadHistory()
{
    const bool changed = TickDataAgent::LoadHistory();
    const Json::Value info = AgentEnv::Current().GetSeriesInfo(HistoryKey());
    const int wanted =
        info.isObject() && info.isMember(L"HisTickCount") && info[L"HisTickCount"].isInt()
            ? info[L"HisTickCount"].asInt()
            : 0;
    std::lock_guard guard(historyLock);
    const bool incomplete = static_cast<int>(history.size()) < wanted || !IsSerialContinuous(history);
    const bool broughtNew = askedAt < 0 || static_cast<int>(history.size()) > askedAt;
    if (wanted > 0 && !history.empty() && incomplete && broughtNew) RequestData(false);
    return changed;
}

void FullTickDataAgent::RequestData(bool fix)
{
    Json::Value options(Json::objectValue);
    if (fix) {
        options[L"FixNewData"] = true;
    } else {
        options[L"MaxNumPerRequest"] = FullRequestBatch;
        options[L"RequestAllData"] = true;
        std::lock_guard guard(historyLock);
        askedAt = static_cast<int>(history.size());
    }
    AgentEnv::Current().RequestData(HistoryKey(), options);
}

}  // namespace Veko
