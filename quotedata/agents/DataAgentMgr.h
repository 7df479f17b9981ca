// The process-wide registry of data agents: one agent per DataKey, counted registrations,
// and the dispatch of quote pushes, arrived history and timer steps to the agents.
//
// Lock order: registerLock before tableLock, then an agent's own series locks. Register builds
// and initialises a new agent outside tableLock but inside registerLock, so one key never
// gets two agents. Agent operations called by OnQuote, OnRequestData, OnTimer and
// OnMarketReinit run under tableLock.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "agents/DataAgent.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"

namespace Veko {

class DataAgentMgr {
public:
    using AgentHandle = Utility::Handle<DataAgent>;
    // Makes the agent of a K-line key in place of KLineDataAgent (tests).
    using AgentMaker = std::function<AgentHandle(const DataKey&)>;

    static DataAgentMgr* Instance();
    // Ends the instance (the component's uninitialisation).
    static void Destroy();

    DataAgentMgr() = default;
    DataAgentMgr(const DataAgentMgr&) = delete;
    DataAgentMgr& operator=(const DataAgentMgr&) = delete;

    // Empty when no agent kind exists for the key's DataType.
    AgentHandle Register(const DataKey& key);
    void Unregister(const DataKey& key);
    AgentHandle GetAgent(const DataKey& key);
    // The agents whose series are built from the series of `key`, in map order.
    std::vector<AgentHandle> GetDependents(const DataKey& key);
    void OnQuote(const STKPTR& stock, const Json::Value& flags, const void* payload);
    bool OnRequestData(const DataKey& key);
    void OnTimer();
    void OnMarketReinit(int marketId);
    AgentHandle CreateAgent(const DataKey& key);

    void SetKLineMaker(AgentMaker maker);
    // Replaces the whole kind table (tests).
    void SetAgentFactory(AgentMaker factory);
    int RefCount(const DataKey& key);

    // Set by the market re-initialisation test instruction; the trend agent then ignores history.
    bool FakeDataClear { false };

    static bool IsNewTick(const Json::Value& flags);
    static bool IsNewStatic(const Json::Value& flags);
    // The key whose series `key` is built from, or false.
    static bool SourceKeyOf(const DataKey& key, DataKey& source);
    static bool IsIntradayKLine(const DataKey& key);

private:
    // The keys' own order; a stock stands for the place before the first key of that stock, so
    // a stock's range is found without building a key.
    struct AgentOrder {
        using is_transparent = void;
        bool operator()(const DataKey& a, const DataKey& b) const { return a < b; }
        bool operator()(const DataKey& a, const STKPTR& b) const { return a.Stock < b; }
        bool operator()(const STKPTR& a, const DataKey& b) const { return !(b.Stock < a); }
    };
    using AgentMap = std::map<DataKey, AgentHandle, AgentOrder>;

    // The agents of one stock: a contiguous range of the ordered map.
    template <class Visit>
    void ForEachOfStock(const STKPTR& stock, Visit visit);
    void CollectDependents(const DataKey& key, std::vector<AgentHandle>& out);
    void PostTrendAndDependents(const DataKey& trendKey, DataAgent& trend);

    AgentMap agents;
    std::map<DataKey, int> refCounts;
    Utility::RecMutex tableLock;
    Utility::RecMutex registerLock;
    AgentMaker klineMaker;
    AgentMaker factory;
};

}  // namespace Veko
