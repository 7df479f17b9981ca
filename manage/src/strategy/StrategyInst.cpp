#include "manage/strategy/StrategyInst.h"

#include <chrono>
#include <exception>
#include <optional>
#include <thread>

#include "manage/canvas/GuiStrategyProxy.h"
#include "manage/python/ScriptCall.h"
#include "manage/strategy/StgyParamSet.h"
#include "manage/strategy/StrategyManager.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/util/ModuleInfo.h"
#include "vekopython/Gil.h"

namespace Veko::Strategy {

namespace {

constexpr std::chrono::milliseconds BusyPoll { 50 };

// The fixed parameter of Create, OnInitialize and OnDestroy.
Json::Value DumpParam()
{
    Json::Value param(Json::objectValue);
    param[L"Dump"] = 1;
    return param;
}

}  // namespace

StrategyInst::StrategyInst(std::weak_ptr<StrategyManager> manager, const StrategyItem& item,
                           const Json::Value& properties)
    : m_manager(std::move(manager)), m_script(item.FileType == 1), m_gui(item.Type == 1)
{
    m_info.Item = item;
    m_info.Properties = properties;
}

StrategyInst::~StrategyInst()
{
    while (m_busy.load())
        std::this_thread::sleep_for(BusyPoll);
    // A script's objects go with the GIL, whichever thread lets the instance go.
    std::optional<Python::GilGuard> gil;
    if (m_script) gil.emplace();
    if (m_strategy) Invoke([&] { return m_strategy->OnDestroy(DumpParam()); }, -1);
    m_strategy.reset();
    m_paramSet.reset();
    m_proxy.reset();
}

std::int32_t StrategyInst::Invoke(const std::function<std::int32_t()>& call, std::int32_t fallback)
{
    if (!m_script) return call();
    return CallScript(m_scriptLimitMs, call, fallback).value;
}

void StrategyInst::StopAfterTimeout()
{
    std::int32_t running = Running;
    if (m_state.compare_exchange_strong(running, Stopped)) Post(Interface::MsgStrategyStopped);
}

void StrategyInst::Initialize(StrategyManager& manager, const std::wstring& instanceName)
{
    m_id = CreateGuidString();
    m_scriptLimitMs = manager.ScriptTimeLimitMs();
    m_paramSet = std::make_shared<StgyParamSet>();
    {
        std::lock_guard lock(m_infoLock);
        m_info.StgyId = m_id;
        m_info.InstName = instanceName;
    }
    m_proxy = std::make_unique<GuiStrategyProxy>(this);
    StrategyIndicatorInfo indicator;
    indicator.IndicatorId = manager.GetStrategyList().GetItemId(m_info.Item.Name);
    indicator.Name = m_info.Item.Name;
    indicator.Title = m_info.Item.Name;
    m_proxy->SetIndicatorInfo(indicator);
    m_strategy = manager.CreateStrategyObject(m_info.Item.Name, DumpParam());
    if (m_strategy) {
        Invoke([&] {
            m_strategy->SetStrategyInst(this);
            return 0;
        }, 0);
        Invoke([&] { return m_strategy->OnInitialize(DumpParam()); }, -1);
    }
    m_state = Created;
}

std::int32_t StrategyInst::Start(const Json::Value& param)
{
    const std::int32_t state = m_state.load();
    if (!m_strategy || (state != Created && state != Stopped)) return -1;
    if (Invoke([&] { return m_strategy->OnStart(param); }, -1) != 0) return -1;
    m_state = Running;
    Post(Interface::MsgStrategyStarted);
    return 0;
}

std::int32_t StrategyInst::Stop(const Json::Value& param)
{
    if (!m_strategy || m_state.load() != Running) return -1;
    Invoke([&] { return m_strategy->OnStop(param); }, -1);
    m_state = Stopped;
    Post(Interface::MsgStrategyStopped);
    return 0;
}

std::int32_t StrategyInst::HandleMessage(const TMsgParam& message)
{
    try {
        return CallOnMsg(message);
    } catch (...) {
        // A strategy that lets an exception out ends the process: the host's terminate handler
        // writes the crash report with the exception's text and ends by SIGABRT. Faults in
        // OnMsg reach the host's signal handlers by themselves.
        std::terminate();
    }
}

std::int32_t StrategyInst::CallOnMsg(const TMsgParam& message)
{
    if (!m_strategy || m_state.load() != Running) return -1;
    if (m_script) {
        std::lock_guard lock(m_lock);
        // A message that waited for the lock behind a call that was stopped is dropped.
        if (m_state.load() != Running) return -1;
        CallScript(m_scriptLimitMs, [&] { return m_strategy->OnMsg(message); }, -1, [this] { StopAfterTimeout(); });
    } else {
        m_busy = true;
        {
            std::lock_guard lock(m_lock);
            m_strategy->OnMsg(message);
        }
        m_busy = false;
    }
    if (m_gui) Post(Interface::MsgGuiStrategyHandled);
    return 0;
}

void StrategyInst::SetDataKey(const DataKey& key)
{
    {
        std::lock_guard lock(m_infoLock);
        if (m_dataKeys.empty()) m_dataKeys.push_back(key);
        else m_dataKeys.front() = key;
    }
    Save();
}

void StrategyInst::AddDataKey(const DataKey& key)
{
    {
        std::lock_guard lock(m_infoLock);
        m_dataKeys.push_back(key);
    }
    Save();
}

Json::Value StrategyInst::GetRunningInfo()
{
    std::lock_guard lock(m_runningLock);
    return m_runningInfo;
}

Json::Value StrategyInst::GetStrategyDesc()
{
    std::lock_guard lock(m_infoLock);
    return m_info.Item.Desc;
}

Json::Value StrategyInst::ToJson()
{
    Json::Value record(Json::objectValue);
    record[L"StgyInstId"] = m_id;
    {
        std::lock_guard lock(m_infoLock);
        record[L"StgyName"] = m_info.Item.Name;
        record[L"StgyType"] = m_info.Item.Type;
        Json::Value keys;
        for (const DataKey& key : m_dataKeys)
            keys.append(key.ToJson());
        record[L"DataKeyList"] = std::move(keys);
    }
    record[L"StgyParamSet"] = m_paramSet ? m_paramSet->ToVekoVar() : Json::Value();
    return record;
}

void StrategyInst::FromJson(const Json::Value& record)
{
    if (!record.isObject()) return;
    if (record.isMember(L"DataKeyList")) {
        const Json::Value& keys = record[L"DataKeyList"];
        std::lock_guard lock(m_infoLock);
        m_dataKeys.clear();
        if (keys.isArray()) {
            for (const Json::Value& element : keys) {
                DataKey key;
                key.FromJson(element);
                m_dataKeys.push_back(std::move(key));
            }
        }
    }
    if (record.isMember(L"StgyParamSet") && m_paramSet) m_paramSet->FromVekoVar(record[L"StgyParamSet"]);
}

StrategyItem StrategyInst::Item()
{
    std::lock_guard lock(m_infoLock);
    return m_info.Item;
}

std::shared_ptr<StrategyI> StrategyInst::GetStrategy() { return m_strategy; }

std::shared_ptr<StgyParamSetI> StrategyInst::GetStgyParamSet() { return m_paramSet; }

StrategyInfo StrategyInst::GetStgyInfo()
{
    std::lock_guard lock(m_infoLock);
    return m_info;
}

void StrategyInst::SetStgyInfo(const StrategyInfo& info)
{
    std::lock_guard lock(m_infoLock);
    m_info = info;
}

std::shared_ptr<CanvasI> StrategyInst::GetCanvas() { return m_proxy ? m_proxy->GetCanvas() : nullptr; }

std::uint32_t StrategyInst::GetDataKeyCounter()
{
    std::lock_guard lock(m_infoLock);
    return static_cast<std::uint32_t>(m_dataKeys.size());
}

DataKey StrategyInst::GetDataKey(std::uint32_t index)
{
    std::lock_guard lock(m_infoLock);
    return index < m_dataKeys.size() ? m_dataKeys[index] : DataKey();
}

std::vector<DataKey> StrategyInst::GetDataKeyList()
{
    std::lock_guard lock(m_infoLock);
    return m_dataKeys;
}

void StrategyInst::WriteRunningInfo(const Json::Value& info)
{
    std::lock_guard lock(m_runningLock);
    m_runningInfo = info;
    Post(Interface::MsgStrategyRunningInfo);
}

void StrategyInst::Save()
{
    if (const auto manager = m_manager.lock()) manager->SaveInstance(*this);
}

void StrategyInst::Post(std::uint32_t msgId) const
{
    Json::Value payload(Json::objectValue);
    payload[L"StgyId"] = m_id;
    PostJsonMsgMove(msgId, std::move(payload));
}

}  // namespace Veko::Strategy
