// StrategyManager: the strategy platform's hub, one per process: the catalogue, the period
// list, the instance, factory and library tables, the worker pool, the script host, the
// message delegate and the instance store.
//
// The process's manager is held in shared ownership under a lock (Instance, Peek,
// ReleaseStrategyManager): a caller keeps the manager it got alive while it uses it, also
// while another thread releases it. Instance makes a fresh, not started manager when there is
// none; message paths use Peek, which never makes one, so a message that arrives after the
// release finds no manager and is dropped.
//
// Threads: InitStrategyManager and ShutdownStrategyManager on the thread that starts and stops
// the components; the rest on any thread. Each table has its own lock, held for one look-up,
// insertion, removal or copy; no two are held at once and no strategy is called under one.
// Loops over the instance table take its lock afresh for every element, or work on a copy of
// it, so that an instance that comes or goes meanwhile may be missed.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "manage/strategy/PeriodList.h"
#include "manage/strategy/StrategyList.h"
#include "manage/strategy/StrategyStore.h"
#include "sdk/component/StrategyI.h"

namespace Veko::Strategy {

class DlgStrategyDetail;
class DlgStrategyMgr;
class DllStgyModule;
class GuiStrategyProxyI;
class StrategyInst;
class StrategyMsgDelegate;
class StrategyPool;
class StrategyScriptHost;
struct Task;

class StrategyManager : public std::enable_shared_from_this<StrategyManager> {
public:
    StrategyManager();
    ~StrategyManager();
    StrategyManager(const StrategyManager&) = delete;
    StrategyManager& operator=(const StrategyManager&) = delete;

    // The process's manager, made when there is none.
    static std::shared_ptr<StrategyManager> Instance();
    // The process's manager, or none; never makes one.
    static std::shared_ptr<StrategyManager> Peek();

    // Start-up; true. No step's failure stops the later ones.
    bool InitStrategyManager();
    // Stops every instance and the pool and empties the tables; the stopping flag stays set.
    void ShutdownStrategyManager();

    // The new instance's identifier; empty when nothing was created. "StgyInstOldId" in the
    // parameters restores that saved instance's data keys and parameters.
    std::wstring CreateInstance(const std::wstring& name, const Json::Value& parameters);
    // Loads the strategy's code and builds an instance, not yet in the table.
    std::shared_ptr<StrategyInst> CreateInstanceObject(const std::wstring& name, const Json::Value& parameters);
    std::shared_ptr<StrategyInst> NewStrategyInstance(const StrategyItem& item, const Json::Value& properties);
    // 0, or -1 for none (and once the manager stops).
    std::int32_t AddInstance(std::shared_ptr<StrategyInst> instance);
    void RemoveInstance(const std::wstring& stgyId);
    void StartInstance(const std::wstring& stgyId, const Json::Value& parameter);
    void StopInstance(const std::wstring& stgyId, const Json::Value& parameter);
    void StopAllInstances();

    std::shared_ptr<StrategyInst> FindInstance(const std::wstring& stgyId);
    // In the text order of the identifiers; none past the end.
    std::shared_ptr<StrategyInst> InstanceAt(std::size_t index);
    std::size_t InstanceCount();
    // The table's instances as it holds them now, in its order.
    std::vector<std::shared_ptr<StrategyInst>> Instances();
    std::shared_ptr<StrategyInst> FindInstanceByStrategyName(const std::wstring& name);
    // Owned by the instance; null when no instance has the identifier.
    GuiStrategyProxyI* GetInstanceProxy(const std::wstring& stgyId);
    // Null when no instance has the identifier.
    Json::Value GetInstanceDesc(const std::wstring& stgyId);
    bool IsInstanceInGroup(const std::wstring& group, const std::wstring& stgyId);

    std::int32_t RegisterStrategyFactory(const std::wstring& name, std::shared_ptr<StrategyFactoryI> factory);
    // None without a factory of that name.
    std::shared_ptr<StrategyI> CreateStrategyObject(const std::wstring& name, const Json::Value& parameters);
    // Whatever the item's code needs before an instance is made; false when it cannot be had.
    bool LoadStrategyModule(const std::wstring& name);
    // Creates what the built-in group lacks, and starts each.
    void StartBuiltinStrategies();
    // Re-creates the stored instances (not the chart strategies'), stopped, under new
    // identifiers.
    void RestoreStrategyInstances();
    // Queues the message for the instance its option names ("UserData"."StrategyID"); -1 once
    // the manager stops. Without a pool the message is dropped.
    std::int32_t DispatchStrategyMessage(TMsgParam message);
    // X, then X_1, X_2, ... : the first name no instance bears.
    std::wstring MakeUniqueInstanceName(const std::wstring& name);

    // The manager window: made once (with the frame's main window as its parent), shown and
    // centred on every call. UI thread.
    void ShowManagerWindow();
    // The instance's parameter dialog, modal; true. UI thread.
    bool ShowParamDialog(const std::wstring& stgyId);
    // Opens the running-detail tip of the instance at the point {"PointX", "PointY"}, or closes
    // the open one (whichever instance it shows). UI thread.
    void ToggleDetailWindow(const std::wstring& stgyId, const Json::Value& position);
    // None until first shown.
    DlgStrategyMgr* ManagerWindow() const { return m_managerWindow.get(); }
    // None while no detail tip is open.
    DlgStrategyDetail* DetailWindow() const { return m_detailWindow.get(); }

    // Writes the instance's record to the store.
    void SaveInstance(StrategyInst& instance);

    // The longest a call into a script may run ("ScriptTimeLimitMs" of the catalogue file,
    // 5000 by default; 0: no limit).
    std::uint32_t ScriptTimeLimitMs() const { return m_scriptTimeLimitMs.load(); }
    // None without an interpreter, before start-up and after shut-down.
    std::shared_ptr<StrategyScriptHost> ScriptHost();

    StrategyStore& Store() { return m_store; }
    // None before start-up.
    StrategyPool* Pool() const { return m_poolInUse.load(std::memory_order_acquire); }
    StrategyList& GetStrategyList() { return m_catalogue; }
    const PeriodList& GetPeriodList() const { return m_periods; }
    const std::wstring& ProgramFolder() const { return m_programFolder; }
    bool IsStopping() const { return m_stopping.load(); }

private:
    // Empties the instance table; the instances end outside its lock.
    void ClearInstances();
    std::wstring StrategyFile(const wchar_t* name) const;
    bool LoadDllStrategy(const StrategyItem& item);
    bool LoadScriptStrategy(const StrategyItem& item);
    void StartScriptHost();
    void RegisterMsgDelegate();
    void UnregisterMsgDelegate();

    std::wstring m_programFolder;
    StrategyList m_catalogue;
    PeriodList m_periods;
    std::atomic<bool> m_stopping { false };

    std::mutex m_instancesLock;
    std::map<std::wstring, std::shared_ptr<StrategyInst>> m_instances;
    // The ids in the order they were added: ids are random, and lists show instances as added.
    std::vector<std::wstring> m_addedOrder;
    std::mutex m_factoriesLock;
    std::map<std::wstring, std::shared_ptr<StrategyFactoryI>> m_factories;
    std::mutex m_librariesLock;
    std::map<std::wstring, std::shared_ptr<DllStgyModule>> m_libraries;

    std::mutex m_scriptHostLock;
    std::shared_ptr<StrategyScriptHost> m_scriptHost;
    std::atomic<std::uint32_t> m_scriptTimeLimitMs { 5000 };

    std::unique_ptr<DlgStrategyMgr> m_managerWindow;
    std::unique_ptr<DlgStrategyDetail> m_detailWindow;

    StrategyStore m_store;
    // Made by start-up before any message path exists and kept until the manager goes, so a
    // poster holding the manager always finds a pool (a stopped one refuses its task).
    std::unique_ptr<StrategyPool> m_pool;
    std::atomic<StrategyPool*> m_poolInUse { nullptr };
};

// Shuts the process's manager down and lets it go; a later Instance makes a new one.
void ReleaseStrategyManager();

// The catalogue's kind (as an unsigned byte): "后台策略", "界面策略", "预警", "条件单", else "Dummy".
std::wstring StrategyTypeText(std::int32_t type);
// "运行中" for a running instance, else "已停止".
std::wstring InstanceStateText(std::int32_t state);

}  // namespace Veko::Strategy
