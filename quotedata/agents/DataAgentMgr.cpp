/*
 * Keeps one counted agent per key and routes events to it. Registering a K-line shorter than a day
 * also registers the trend or tick series it is built from, and unregistering releases both, so
 * calls must come in pairs. Quotes, arrived history and timer steps walk the ordered table under
 * tableLock, call the matching agents and post an update for them. Agents built from another
 * series are found by key kind at the moment of the event; no links between agents are stored.
 */
#include "agents/DataAgentMgr.h"

#include <atomic>
#include <mutex>

#include "agents/PVDataAgent.h"
#include "agents/PartTickDataAgent.h"
#include "agents/TickDataAgent.h"
#include "agents/TrendDataAgent.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "series/KLineDataAgent.h"

namespace Veko {

namespace {

constexpr int DataAgentMgrAgentLoggerId = 15;

// Agents ask for the instance on every quote; only its creation and end take the lock.
std::mutex g_instanceLock;
std::atomic<DataAgentMgr*> g_instance { nullptr };

void Log(const std::wstring& text)
{
    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(DataAgentMgrAgentLoggerId, text, L"", L"DataAgentMgr");
}

std::wstring StockAndType(const DataKey& key) { return key.Stock.ToText() + L"|" + key.DataType; }

// ForEachOfStock stops at the first key that fails this test, so it has to agree with the STKPTR
// order of the map; a stricter test would cut a stock's range short.
bool SameStock(const STKPTR& a, const STKPTR& b)
{
    return a.MarketID == b.MarketID && CompareStockCode(a.VKCode, b.VKCode) == 0;
}

bool IsTickKind(const DataKey& key) { return key.IsTick() || key.IsFullTick() || key.IsPartTick(); }

}  // namespace

DataAgentMgr* DataAgentMgr::Instance()
{
    // The acquire load pairs with the release store below, so a caller that skips the lock still
    // sees a fully constructed object. The second check under the lock keeps two first callers
    // from creating two instances.
    if (DataAgentMgr* instance = g_instance.load(std::memory_order_acquire)) return instance;
    std::lock_guard guard(g_instanceLock);
    if (!g_instance.load(std::memory_order_relaxed)) g_instance.store(new DataAgentMgr(), std::memory_order_release);
    return g_instance.load(std::memory_order_relaxed);
}

void DataAgentMgr::Destroy()
{
    std::lock_guard guard(g_instanceLock);
    // Pointers obtained from Instance earlier dangle after this; a later Instance call creates a
    // new, empty registry.
    delete g_instance.exchange(nullptr);
}

bool DataAgentMgr::IsNewTick(const Json::Value& flags)
{
    // An explicit member wins over the bit mask: IsNewTick false with FlashFlag 0x100 is no new
    // tick. Without the explicit members, FlashFlag 0x40100 means both a new tick and a new
    // static, and flags that are not an object mean neither.
    if (flags.isObject() && flags.isMember(L"IsNewTick")) return flags[L"IsNewTick"].asBool();
    const bool hasFlash = flags.isObject() && flags.isMember(L"FlashFlag") && flags[L"FlashFlag"].isInt64();
    return hasFlash && (flags[L"FlashFlag"].asInt64() & 0x100) != 0;
}

bool DataAgentMgr::IsNewStatic(const Json::Value& flags)
{
    if (flags.isObject() && flags.isMember(L"IsNewStatic")) return flags[L"IsNewStatic"].asBool();
    const bool hasFlash = flags.isObject() && flags.isMember(L"FlashFlag") && flags[L"FlashFlag"].isInt64();
    return hasFlash && (flags[L"FlashFlag"].asInt64() & 0x40000) != 0;
}

bool DataAgentMgr::IsIntradayKLine(const DataKey& key)
{
    return key.IsKLine() && !key.IsDayOrLonger() && !key.IsSecondKLine();
}

bool DataAgentMgr::SourceKeyOf(const DataKey& key, DataKey& source)
{
    if (!key.IsKLine() || key.IsDayOrLonger()) return false;
    // Starting from a blank key leaves the fields other than stock and type at their defaults, so
    // the K-line keys of one stock that need the same source share one source agent.
    source = DataKey();
    source.Stock = key.Stock;
    source.DataType = key.IsSecondKLine() ? L"Tick" : L"Trend";
    return true;
}

void DataAgentMgr::SetKLineMaker(AgentMaker maker)
{
    // Register reads the makers while holding this lock, so a replacement cannot land in the
    // middle of a registration.
    std::lock_guard guard(registerLock);
    klineMaker = std::move(maker);
}

void DataAgentMgr::SetAgentFactory(AgentMaker maker)
{
    std::lock_guard guard(registerLock);
    factory = std::move(maker);
}

DataAgentMgr::AgentHandle DataAgentMgr::CreateAgent(const DataKey& key)
{
    // The factory is asked first and its answer is final, even an empty handle; klineMaker is then
    // not consulted.
    if (factory) return factory(key);
    if (key.IsKLine()) return klineMaker ? klineMaker(key) : AgentHandle(new KLineDataAgent(key));
    if (key.IsTrend()) return AgentHandle(new TrendDataAgent(key));
    if (key.IsTick()) return AgentHandle(new FullTickDataAgent(key));
    if (key.IsPartTick()) return AgentHandle(new PartTickDataAgent(key));
    if (key.IsFullTick()) return AgentHandle(new FullTickDataAgent(key));
    if (key.DataType == L"PriceVolumeDistribution") return AgentHandle(new PVDataAgent(key));
    return {};
}

DataAgentMgr::AgentHandle DataAgentMgr::Register(const DataKey& key)
{
    Log(L"行情|DataAgentMgr|Register|" + StockAndType(key));
    // Runs on repeat registrations too, so the source's count includes one reference for each
    // registration of a K-line built from it. It comes first so that the source is in the table
    // before the K-line agent is initialised.
    if (DataKey source; SourceKeyOf(key, source)) Register(source);

    std::lock_guard registration(registerLock);
    std::unique_lock table(tableLock);
    if (const auto found = agents.find(key); found != agents.end()) {
        const int count = ++refCounts[key];
        Log(L"行情|DataAgentMgr|Register|IncRef|" + std::to_wstring(count) + L"|" + StockAndType(key));
        return found->second;
    }
    table.unlock();
    AgentHandle agent = CreateAgent(key);
    // An unknown kind leaves neither a table entry nor a count behind.
    if (!agent) return agent;
    agent->Init();
    // The agent becomes visible to GetAgent and to the dispatch only now, after Init has finished.
    table.lock();
    agents[key] = agent;
    refCounts[key] = 1;
    Log(L"行情|DataAgentMgr|Register|Create|" + StockAndType(key));
    return agent;
}

void DataAgentMgr::Unregister(const DataKey& key)
{
    Log(L"行情|DataAgentMgr|Unregister|" + StockAndType(key));
    AgentHandle released;
    {
        std::lock_guard registration(registerLock);
        std::lock_guard table(tableLock);
        // An unknown key gets a fresh entry at 0, which drops to -1 and is put back to 0 below.
        // After the last release the entry stays in refCounts with 0.
        int& count = refCounts[key];
        if (--count < 1) {
            if (const auto found = agents.find(key); found != agents.end()) {
                released = std::move(found->second);
                agents.erase(found);
                Log(L"行情|DataAgentMgr|Unregister|" + StockAndType(key));
            }
            count = 0;
        }
    }
    // The agent may end here, outside both locks.
    released = AgentHandle();
    if (DataKey source; SourceKeyOf(key, source)) Unregister(source);
}

DataAgentMgr::AgentHandle DataAgentMgr::GetAgent(const DataKey& key)
{
    std::lock_guard table(tableLock);
    const auto found = agents.find(key);
    return found == agents.end() ? AgentHandle() : found->second;
}

// Looks the key up with find, so that asking about an unknown key adds no entry.
int DataAgentMgr::RefCount(const DataKey& key)
{
    std::lock_guard table(tableLock);
    const auto found = refCounts.find(key);
    return found == refCounts.end() ? 0 : found->second;
}

// The caller holds tableLock, and the visitor must not add or remove agents while the walk is
// running.
template <class Visit>
void DataAgentMgr::ForEachOfStock(const STKPTR& stock, Visit visit)
{
    for (auto it = agents.lower_bound(stock); it != agents.end() && SameStock(it->first.Stock, stock); ++it)
        visit(it->first, it->second);
}

// Takes no lock itself; callers hold tableLock. A trend feeds the intraday K-lines, a tick series
// feeds part ticks, full ticks and second K-lines, and a K-line feeds those K-lines of periods
// that are not stored and can be built from its type.
void DataAgentMgr::CollectDependents(const DataKey& key, std::vector<AgentHandle>& out)
{
    const bool trend = key.IsTrend();
    const bool kline = key.IsKLine();
    const bool tick = key.IsTick();
    if (!trend && !kline && !tick) return;
    ForEachOfStock(key.Stock, [&](const DataKey& other, const AgentHandle& agent) {
        if (trend && IsIntradayKLine(other)) out.push_back(agent);
        if (kline && other.IsKLine() && !other.IsStoredKLinePeriod() && other.CanBuildFrom(key.DataType))
            out.push_back(agent);
        if (tick && (other.IsPartTick() || other.IsFullTick() || other.IsSecondKLine())) out.push_back(agent);
    });
}

std::vector<DataAgentMgr::AgentHandle> DataAgentMgr::GetDependents(const DataKey& key)
{
    std::vector<AgentHandle> out;
    std::lock_guard table(tableLock);
    CollectDependents(key, out);
    return out;
}

// Called after the trend's own OnTimer reported a change. A dependent K-line then takes its timer
// step and is announced only if that step changed it too.
void DataAgentMgr::PostTrendAndDependents(const DataKey& trendKey, DataAgent& trend)
{
    trend.PostSeriesUpdate();
    std::vector<AgentHandle> dependents;
    CollectDependents(trendKey, dependents);
    for (const AgentHandle& dependent : dependents) {
        if (IsIntradayKLine(dependent->Key()) && dependent->OnTimer()) dependent->PostSeriesUpdate();
    }
}

void DataAgentMgr::OnQuote(const STKPTR& stock, const Json::Value& flags, const void* payload)
{
    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">()) log->AddOrderTraceNode(0, 0, 5);
    const bool newTick = IsNewTick(flags);
    const bool newStatic = IsNewStatic(flags);

    std::lock_guard table(tableLock);
    ForEachOfStock(stock, [&](const DataKey& key, const AgentHandle& agent) {
        if (key.IsTrend()) {
            // A static change without a trade reaches trends and K-lines but not the tick and
            // price-volume agents, which would otherwise count a trade that did not happen. With
            // neither flag set, the push serves the trend as a timer step.
            if (newTick || newStatic) {
                agent->OnQuote(payload);
                agent->PostSeriesUpdate();
            } else if (agent->OnTimer()) {
                PostTrendAndDependents(key, *agent);
            }
        } else if ((IsTickKind(key) || key.DataType == L"PriceVolumeDistribution") && newTick) {
            agent->OnQuote(payload);
            agent->PostSeriesUpdate();
        }
    });
    if (!newTick && !newStatic) return;
    // K-lines get a second pass so that the stock's trend and tick agents have already taken in
    // this quote, whatever the map order.
    ForEachOfStock(stock, [&](const DataKey& key, const AgentHandle& agent) {
        if (!key.IsKLine()) return;
        agent->OnQuote(payload);
        agent->PostSeriesUpdate();
    });
}

bool DataAgentMgr::OnRequestData(const DataKey& key)
{
    const bool expires = key.IsTrend();
    // An agent that reports no change posts nothing. When trend history arrives, the expired
    // message follows the update for the dependent K-lines as well, because the test is on the
    // arrived key and not on the agent's own.
    const auto reload = [&](DataAgent& agent) {
        if (!agent.OnRequestData(key)) return;
        agent.PostSeriesUpdate();
        if (expires) agent.PostExpired();
    };
    std::lock_guard table(tableLock);
    // The key's own agent reloads before the agents built from its series. A key without an agent
    // can still have dependents, so they are visited either way.
    if (const auto found = agents.find(key); found != agents.end()) reload(*found->second);
    std::vector<AgentHandle> dependents;
    CollectDependents(key, dependents);
    for (const AgentHandle& dependent : dependents) reload(*dependent);
    return true;
}

void DataAgentMgr::OnTimer()
{
    std::lock_guard table(tableLock);
    for (const auto& [key, agent] : agents) {
        // Intraday K-lines are stepped through their trend, which Register guarantees them. Agents
        // of other kinds get no timer step here.
        if (key.IsTrend() && agent->OnTimer()) PostTrendAndDependents(key, *agent);
    }
}

void DataAgentMgr::OnMarketReinit(int marketId)
{
    std::lock_guard table(tableLock);
    for (const auto& [key, agent] : agents) {
        // The market is compared key by key, so agents of all kinds on its stocks are
        // re-initialised, in map order and under tableLock.
        if (key.Stock.MarketID == marketId) agent->Reinit();
    }
}

}  // namespace Veko
