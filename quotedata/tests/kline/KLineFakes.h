// The scripted agent environment with what the K-line agent asks beyond the other agents: the
// services present, the market's trade date, working days and the tick count.
#pragma once

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../agents/AgentFakes.h"
#include "agents/DataAgentMgr.h"
#include "series/KLineDataAgent.h"

namespace klinetest {

using Veko::KLineBar;
using Veko::TickRecord;
using Veko::TrendPoint;
using Veko::Utility::VirDate;
using Service = Veko::AgentEnv::Service;

// The milliseconds are set afterwards, as the constructor call carries only the fields down to
// seconds.
inline VirDate At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    VirDate date(y, mo, d, h, mi, s);
    date.Millisecond = ms;
    return date;
}

// A flat bar: all four prices equal the close, so highs and lows of a merged bar can be worked out
// from the closes. TurnOver is ten times the volume, which keeps the two apart in checks.
inline KLineBar Bar(const VirDate& label, std::int32_t close, double volume)
{
    KLineBar bar;
    bar.DateTime = label;
    bar.Open = bar.High = bar.Low = bar.Close = close;
    bar.Volume = volume;
    bar.TurnOver = volume * 10;
    bar.Amount = volume;
    return bar;
}

// The volume is a running total, not the size of one trade, so a bar's volume has to come from
// differences: totals of 90 and then 100 mean 10 traded.
inline TickRecord Tick(std::int32_t serial, const VirDate& time, std::int32_t now, double runningVolume)
{
    TickRecord tick;
    tick.Serial = serial;
    tick.DateTime = time;
    tick.Now = now;
    tick.Volume = runningVolume;
    tick.Amount = now * 2.0;
    return tick;
}

// Answers depend on public fields that a test may change between two calls to an agent. A service
// put into the missing set makes the related queries fail as they would without it.
class KLineEnv : public agenttest::ScriptedEnv {
public:
    std::set<Service> missing;
    bool hasTradeDate { true };
    VirDate tradeDate { At(2026, 12, 17) };
    bool hasItem { true };
    // Weekends are never working days; these dates neither.
    std::set<std::tuple<int, int, int>> holidays;
    // Answers this count instead of the tick agent's when not negative.
    int countOverride { -1 };
    std::vector<std::pair<std::wstring, std::wstring>> moduleLines;

    bool HasService(Service service) override { return missing.count(service) == 0; }
    bool TradeDateTime(std::int32_t, VirDate& out) override
    {
        // The caller's date stays untouched when there is no trade date, so the return value must
        // be checked first.
        if (hasTradeDate) out = tradeDate;
        return hasTradeDate;
    }
    bool IsWorkday(const Veko::STKPTR&, const VirDate& date, bool& workday) override
    {
        // False means that the question could not be answered; a day off is told through the
        // workday argument with a true return.
        if (!HasService(Service::Time)) return false;
        const int weekday = date.GetWeekday();
        workday = weekday >= 1 && weekday <= 5 && holidays.count({ date.Year, date.Month, date.Day }) == 0;
        return true;
    }
    int SeriesCount(const Veko::DataKey& key) override
    {
        // A missing service gives -1 even when an override is set, and an unregistered agent gives
        // 0, so callers can tell no service from no data.
        if (!HasService(Service::BaseQuoteData)) return -1;
        if (countOverride >= 0) return countOverride;
        const auto agent = Veko::DataAgentMgr::Instance()->GetAgent(key);
        return agent ? agent->GetCount() : 0;
    }
    bool TradingClock(const Veko::STKPTR& stock, bool& crosses, int& friday, int& switchAt) override
    {
        return HasService(Service::Time) && ScriptedEnv::TradingClock(stock, crosses, friday, switchAt);
    }
    bool GroupSessions(const Veko::STKPTR& stock, std::vector<std::int32_t>& begins,
                       std::vector<std::int32_t>& ends) override
    {
        // Either a missing item or a missing service stops the query before the session lists are
        // filled.
        return hasItem && HasService(Service::BaseQuoteData) && ScriptedEnv::GroupSessions(stock, begins, ends);
    }
    void Log(const std::wstring& module, const std::wstring& text) override
    {
        ScriptedEnv::Log(module, text);
        moduleLines.emplace_back(module, text);
    }
    // Counts lines of the K-line agent's module alone; each match adds one, as a true comparison
    // converts to 1.
    int LinesStartingWith(const std::wstring& head) const
    {
        int count = 0;
        for (const auto& [module, text] : moduleLines) count += module == L"KLineDataAgent" && text.starts_with(head);
        return count;
    }

    // Replaces the whole stored series of the key. An agent sees it at its next load, not at once.
    void SetBars(const Veko::DataKey& key, const std::vector<KLineBar>& bars) { series[key] = Veko::EncodeRecords(bars); }
};

// A container with a centre and the K-line environment in place of the scripted one.
class KLineStage {
public:
    // The body runs after both members are built, so this environment replaces the one the stage
    // set up.
    KLineStage() { Veko::AgentEnv::Set(&env); }
    // The agents go first, while the environment they call is still alive; members are destroyed
    // only after this body.
    ~KLineStage() { Veko::DataAgentMgr::Destroy(); }

    agenttest::AgentStage stage;
    KLineEnv env;
};

// A source agent whose series is set by the test.
class FixedSeriesAgent : public Veko::DataAgent {
public:
    explicit FixedSeriesAgent(const Veko::DataKey& key) : DataAgent(key) {}
    std::vector<std::uint8_t> bytes;
    // Divides the byte count, so it must not be zero. The default of 1 makes the count equal the
    // number of bytes.
    int recordSize { 1 };

    void GetData(std::vector<std::uint8_t>& out) override { out = bytes; }
    int GetCount() override { return static_cast<int>(bytes.size()) / recordSize; }
    void Init() override {}
    bool LoadHistory() override { return false; }
    void OnQuote(const void*) override {}
    bool OnRequestData(const Veko::DataKey&) override { return false; }
    void Reinit() override {}
};

}  // namespace klinetest
