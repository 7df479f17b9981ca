// StrategyInst: one live copy of a catalogue strategy, with its state machine (0 created,
// 1 running, 2 stopped), its strategy object, parameter set, data keys and running
// information, and the notices it posts.
//
// A script instance (catalogue FileType 1) calls its strategy under the GIL and the script
// watchdog's limit, with Python errors reported and ignored; an OnMsg that outlives the limit
// stops the instance (a script stuck in a C call cannot be interrupted, but its instance stops
// taking messages).
//
// Threads: Start, Stop, SetDataKey, AddDataKey and SetStgyInfo on their callers' threads (UI,
// start-up); HandleMessage on worker-pool threads, several at once. m_lock, the instance lock,
// is held around every OnMsg (then the GIL, for a script); Start, Stop and the end call their
// strategy without it.
// m_infoLock guards m_info and m_dataKeys, m_runningLock the running information; none is
// held while a strategy is called. The state is atomic and read without a lock, so a message
// that passed the check may still be handled just after Stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/component/StrategyI.h"

namespace Veko::Strategy {

class GuiStrategyProxy;
class StgyParamSet;
class StrategyManager;

class StrategyInst : public StrategyInstI {
public:
    enum State : std::int32_t { Created = 0, Running = 1, Stopped = 2 };

    // The manager makes instances (NewStrategyInstance), which runs Initialize.
    StrategyInst(std::weak_ptr<StrategyManager> manager, const StrategyItem& item, const Json::Value& properties);
    // Waits for a plug-in's OnMsg, then OnDestroy (never OnStop).
    ~StrategyInst() override;
    StrategyInst(const StrategyInst&) = delete;
    StrategyInst& operator=(const StrategyInst&) = delete;

    // Identifier, name, chart proxy and strategy object; called once, before the instance joins
    // a table.
    void Initialize(StrategyManager& manager, const std::wstring& instanceName);

    // 0, or -1 without a strategy, from the wrong state or when OnStart refuses.
    std::int32_t Start(const Json::Value& param);
    // 0, or -1 without a strategy or unless running.
    std::int32_t Stop(const Json::Value& param);
    // CallOnMsg; an exception out of the strategy ends the process with a crash report.
    std::int32_t HandleMessage(const TMsgParam& message);
    // -1 unless running; messages for other states are dropped.
    std::int32_t CallOnMsg(const TMsgParam& message);

    // Both save the instance's record.
    void SetDataKey(const DataKey& key);
    void AddDataKey(const DataKey& key);
    Json::Value GetRunningInfo();
    Json::Value GetStrategyDesc();
    // The stored record {"StgyInstId", "StgyName", "StgyType", "DataKeyList", "StgyParamSet"}.
    Json::Value ToJson();
    // Data keys and parameters only; the record's identifier, name and type are not applied.
    void FromJson(const Json::Value& record);

    // The identifier the instance was registered under.
    const std::wstring& Id() const { return m_id; }
    std::int32_t GetState() const { return m_state.load(); }
    bool IsScript() const { return m_script; }
    StrategyItem Item();
    // The chart's proxy, made by Initialize and ended with the instance.
    GuiStrategyProxy* Proxy() const { return m_proxy.get(); }

    std::shared_ptr<StrategyI> GetStrategy() override;
    std::shared_ptr<StgyParamSetI> GetStgyParamSet() override;
    StrategyInfo GetStgyInfo() override;
    void SetStgyInfo(const StrategyInfo& info) override;
    // The proxy's canvas.
    std::shared_ptr<CanvasI> GetCanvas() override;
    std::uint32_t GetDataKeyCounter() override;
    DataKey GetDataKey(std::uint32_t index) override;
    std::vector<DataKey> GetDataKeyList() override;
    // Stores a copy and posts 10000314 while the lock is held.
    void WriteRunningInfo(const Json::Value& info) override;

private:
    void Save();
    void Post(std::uint32_t msgId) const;
    // The call into the strategy; for a script, guarded, with `fallback` after a Python error.
    std::int32_t Invoke(const std::function<std::int32_t()>& call, std::int32_t fallback);
    // Running to stopped, from the script watchdog's thread: the limit of an OnMsg passed.
    void StopAfterTimeout();

    std::weak_ptr<StrategyManager> m_manager;
    const bool m_script;
    // A chart strategy: every handled message is announced.
    const bool m_gui;
    std::uint32_t m_scriptLimitMs { 0 };
    std::wstring m_id;
    std::mutex m_lock;
    std::atomic<std::int32_t> m_state { Created };
    std::atomic<bool> m_busy { false };
    std::mutex m_infoLock;
    StrategyInfo m_info;
    std::vector<DataKey> m_dataKeys;
    std::shared_ptr<StrategyI> m_strategy;
    std::shared_ptr<StgyParamSet> m_paramSet;
    std::unique_ptr<GuiStrategyProxy> m_proxy;
    std::mutex m_runningLock;
    Json::Value m_runningInfo;
};

}  // namespace Veko::Strategy
