#include "manage/strategy/StrategyManager.h"

#include <set>
#include <utility>
#include <vector>

#include "manage/canvas/GuiStrategyProxy.h"
#include "manage/python/ScriptCall.h"
#include "manage/python/StrategyScriptHost.h"
#include "manage/strategy/DllStgyModule.h"
#include "manage/strategy/StrategyInst.h"
#include "manage/strategy/StrategyMsgDelegate.h"
#include "manage/strategy/StrategyTask.h"
#include "manage/strategy/RunningInfoHtml.h"
#include "manage/strategywin/DlgStrategyDetail.h"
#include "manage/strategywin/DlgStrategyMgr.h"
#include "manage/strategywin/DlgStrategyParam.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/Folders.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/JsonGetters.h"
#include "vekopython/Gil.h"

namespace Veko::Strategy {

namespace {

std::mutex g_managerLock;
std::shared_ptr<StrategyManager> g_manager;

constexpr const wchar_t* StoreName = L"StrategyMgr";
constexpr std::uint32_t DefaultScriptTimeLimitMs = 5000;

// Libraries that a worker may still be running when shut-down gave up waiting: they stay
// loaded for the life of the process.
void KeepLoaded(std::map<std::wstring, std::shared_ptr<DllStgyModule>>&& libraries)
{
    static auto* const kept = new std::vector<std::shared_ptr<DllStgyModule>>();
    static std::mutex keptLock;
    std::lock_guard lock(keptLock);
    for (auto& entry : libraries) kept->push_back(std::move(entry.second));
}

template <class Table>
void ClearOutsideLock(std::mutex& lock, Table& table)
{
    Table taken;
    {
        std::lock_guard guard(lock);
        taken.swap(table);
    }
}

void PostInstanceNotice(std::uint32_t msgId, const std::wstring& stgyId)
{
    Json::Value payload(Json::objectValue);
    payload[L"StgyId"] = stgyId;
    PostJsonMsgMove(msgId, std::move(payload));
}

}  // namespace

StrategyManager::StrategyManager() = default;

StrategyManager::~StrategyManager()
{
    // What a manager that never shut down still holds ends here; the pool goes last.
    m_instances.clear();
    m_addedOrder.clear();
    m_factories.clear();
    m_libraries.clear();
    m_poolInUse = nullptr;
}

std::shared_ptr<StrategyManager> StrategyManager::Instance()
{
    std::lock_guard lock(g_managerLock);
    if (!g_manager) g_manager = std::make_shared<StrategyManager>();
    return g_manager;
}

std::shared_ptr<StrategyManager> StrategyManager::Peek()
{
    std::lock_guard lock(g_managerLock);
    return g_manager;
}

void ReleaseStrategyManager()
{
    Python::GilGuard gil;
    std::shared_ptr<StrategyManager> manager = StrategyManager::Peek();
    if (!manager) return;
    manager->ShutdownStrategyManager();
    std::lock_guard lock(g_managerLock);
    if (g_manager == manager) g_manager.reset();
}

std::wstring StrategyManager::StrategyFile(const wchar_t* name) const
{
    return platform::JoinPath(m_programFolder, std::wstring(L"..\\cfg\\Strategy\\") + name);
}

bool StrategyManager::InitStrategyManager()
{
    m_programFolder = GetModuleDirectory();
    if (!m_pool) {
        m_pool = std::make_unique<StrategyPool>();
        m_poolInUse.store(m_pool.get(), std::memory_order_release);
    }
    StartScriptHost();
    RegisterMsgDelegate();
    ReadPeriodList(StrategyFile(L"periodcfg.json"), m_periods);
    m_catalogue.Load(StrategyFile(L"stgyCfg.json"));
    RestoreStrategyInstances();
    StartBuiltinStrategies();
    return true;
}

void StrategyManager::StartScriptHost()
{
    const Json::Value catalogue = Utility::ReadJsonFile(StrategyFile(L"stgyCfg.json"), {});
    const Json::Value limit = JsonGetValue(catalogue, L"ScriptTimeLimitMs", Json::Value());
    m_scriptTimeLimitMs = limit.isIntegral() && limit.asInt64() >= 0 && limit.asInt64() <= UINT32_MAX
        ? static_cast<std::uint32_t>(limit.asInt64()) : DefaultScriptTimeLimitMs;
    if (!Python::InterpreterRuns()) return;
    auto host = std::make_shared<StrategyScriptHost>(m_programFolder, m_scriptTimeLimitMs.load());
    std::lock_guard lock(m_scriptHostLock);
    m_scriptHost = std::move(host);
}

std::shared_ptr<StrategyScriptHost> StrategyManager::ScriptHost()
{
    std::lock_guard lock(m_scriptHostLock);
    return m_scriptHost;
}

void StrategyManager::ShutdownStrategyManager()
{
    // The GIL throughout, but for the pool's stop: its queued script tasks need it to end.
    Python::GilGuard gil;
    m_stopping = true;
    StopAllInstances();
    InterruptScriptCalls();
    StrategyPool* const pool = Pool();
    if (pool) {
        Python::GilRelease release;
        pool->Stop();
    }
    // Each instance ends as its table lets go unless another holder keeps it; its strategy's
    // OnDestroy runs outside the table's lock.
    ClearInstances();
    UnregisterMsgDelegate();
    ClearInstances();
    ClearOutsideLock(m_factoriesLock, m_factories);
    std::shared_ptr<StrategyScriptHost> host;
    {
        std::lock_guard lock(m_scriptHostLock);
        host.swap(m_scriptHost);
    }
    host.reset();
    std::map<std::wstring, std::shared_ptr<DllStgyModule>> libraries;
    {
        std::lock_guard lock(m_librariesLock);
        libraries.swap(m_libraries);
    }
    // A worker that outlived the pool's waits may still be inside a library's code.
    if (pool && pool->WorkerCount() > 0) KeepLoaded(std::move(libraries));
    m_detailWindow.reset();
    m_managerWindow.reset();
}

namespace {

HWND FrameMainWindow()
{
    const auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    const HWND main = frame ? frame->GetMainWnd() : HWND();
    return main && ::IsWindow(main) ? main : HWND();
}

// A member as text, read as a decimal integer (0 without leading digits or without the member).
int PointMember(const Json::Value& position, const wchar_t* name)
{
    const Json::Value member = JsonGetValue(position, name, Json::Value());
    if (member.isString()) return _wtoi(member.asString().c_str());
    if (member.isIntegral() || member.isDouble()) return _wtoi(member.asString().c_str());
    return 0;
}

}  // namespace

void StrategyManager::ShowManagerWindow()
{
    if (!m_managerWindow) {
        m_managerWindow = std::make_unique<DlgStrategyMgr>();
        if (const HWND main = FrameMainWindow()) m_managerWindow->Create(CWnd::FromHandle(main));
    }
    if (!m_managerWindow->m_hWnd) return;
    m_managerWindow->ShowWindow(SW_SHOW);
    m_managerWindow->CenterWindow();
}

bool StrategyManager::ShowParamDialog(const std::wstring& stgyId)
{
    const HWND main = FrameMainWindow();
    DlgStrategyParam dialog(main ? CWnd::FromHandle(main) : nullptr);
    dialog.SetStgyId(stgyId);
    dialog.DoModal();
    return true;
}

void StrategyManager::ToggleDetailWindow(const std::wstring& stgyId, const Json::Value& position)
{
    if (stgyId.empty()) return;
    const std::shared_ptr<StrategyInst> instance = FindInstance(stgyId);
    if (!instance) return;
    const std::wstring html = RunningInfoToHtml(instance->GetRunningInfo());
    if (m_detailWindow) {
        m_detailWindow.reset();
        return;
    }
    m_detailWindow = std::make_unique<DlgStrategyDetail>();
    m_detailWindow->SetDetailText(html);
    m_detailWindow->SetPoint(PointMember(position, L"PointX"), PointMember(position, L"PointY"));
    if (const HWND main = FrameMainWindow()) m_detailWindow->CreateHidden(CWnd::FromHandle(main));
}

void StrategyManager::RegisterMsgDelegate()
{
    const auto container = GetContainer();
    if (!container) return;
    container->RegisterService(StrategyMsgDelegateName,
                               Utility::Handle<Utility::Shared>(new StrategyMsgDelegate(weak_from_this())));
}

void StrategyManager::UnregisterMsgDelegate()
{
    if (const auto container = GetContainer()) container->UnregisterService(StrategyMsgDelegateName);
}

std::wstring StrategyManager::CreateInstance(const std::wstring& name, const Json::Value& parameters)
{
    std::shared_ptr<StrategyInst> instance = CreateInstanceObject(name, parameters);
    if (!instance) return {};
    const std::wstring oldId = JsonGetWString(parameters, L"StgyInstOldId", L"");
    if (!oldId.empty()) {
        const Json::Value record = m_store.Read(oldId);
        if (!record.isNull()) instance->FromJson(record);
        m_store.Remove(oldId);
    }
    const std::wstring id = instance->Id();
    if (AddInstance(std::move(instance)) != 0) return {};
    return id;
}

std::shared_ptr<StrategyInst> StrategyManager::CreateInstanceObject(const std::wstring& name, const Json::Value& parameters)
{
    if (!LoadStrategyModule(name)) return nullptr;
    StrategyItem item;
    if (!m_catalogue.FindItem(name, item)) return nullptr;
    return NewStrategyInstance(item, parameters);
}

std::shared_ptr<StrategyInst> StrategyManager::NewStrategyInstance(const StrategyItem& item, const Json::Value& properties)
{
    auto instance = std::make_shared<StrategyInst>(weak_from_this(), item, properties);
    instance->Initialize(*this, MakeUniqueInstanceName(item.Name));
    return instance;
}

std::int32_t StrategyManager::AddInstance(std::shared_ptr<StrategyInst> instance)
{
    // Once shut-down began, an instance added would stay in a table nobody empties.
    if (!instance || m_stopping.load()) return -1;
    const std::wstring id = instance->Id();
    {
        std::lock_guard lock(m_instancesLock);
        if (!m_instances.insert_or_assign(id, instance).second) std::erase(m_addedOrder, id);
        m_addedOrder.push_back(id);
    }
    SaveInstance(*instance);
    PostInstanceNotice(Interface::MsgStrategyAdded, id);
    return 0;
}

void StrategyManager::ClearInstances()
{
    decltype(m_instances) taken;
    {
        std::lock_guard lock(m_instancesLock);
        taken.swap(m_instances);
        m_addedOrder.clear();
    }
    // The instances end here, outside the lock.
}

void StrategyManager::RemoveInstance(const std::wstring& stgyId)
{
    std::shared_ptr<StrategyInst> removed;
    {
        std::lock_guard lock(m_instancesLock);
        const auto found = m_instances.find(stgyId);
        if (found == m_instances.end()) return;
        removed = std::move(found->second);
        m_instances.erase(found);
        std::erase(m_addedOrder, stgyId);
    }
    m_store.Remove(stgyId);
    PostInstanceNotice(Interface::MsgStrategyRemoved, stgyId);
    // The instance ends here, outside the lock, unless another holder keeps it.
}

void StrategyManager::StartInstance(const std::wstring& stgyId, const Json::Value& parameter)
{
    if (const auto instance = FindInstance(stgyId)) instance->Start(parameter);
}

void StrategyManager::StopInstance(const std::wstring& stgyId, const Json::Value& parameter)
{
    if (const auto instance = FindInstance(stgyId)) instance->Stop(parameter);
}

void StrategyManager::StopAllInstances()
{
    for (std::size_t i = 0; i < InstanceCount(); ++i) {
        if (const auto instance = InstanceAt(i)) instance->Stop(Json::Value());
    }
}

std::shared_ptr<StrategyInst> StrategyManager::FindInstance(const std::wstring& stgyId)
{
    std::lock_guard lock(m_instancesLock);
    const auto found = m_instances.find(stgyId);
    return found == m_instances.end() ? nullptr : found->second;
}

std::shared_ptr<StrategyInst> StrategyManager::InstanceAt(std::size_t index)
{
    std::lock_guard lock(m_instancesLock);
    if (index >= m_addedOrder.size()) return nullptr;
    return m_instances.at(m_addedOrder[index]);
}

std::size_t StrategyManager::InstanceCount()
{
    std::lock_guard lock(m_instancesLock);
    return m_instances.size();
}

std::shared_ptr<StrategyInst> StrategyManager::FindInstanceByStrategyName(const std::wstring& name)
{
    for (auto& instance : Instances())
        if (instance->Item().Name == name) return std::move(instance);
    return nullptr;
}

std::vector<std::shared_ptr<StrategyInst>> StrategyManager::Instances()
{
    std::vector<std::shared_ptr<StrategyInst>> instances;
    std::lock_guard lock(m_instancesLock);
    instances.reserve(m_addedOrder.size());
    for (const auto& id : m_addedOrder) instances.push_back(m_instances.at(id));
    return instances;
}

GuiStrategyProxyI* StrategyManager::GetInstanceProxy(const std::wstring& stgyId)
{
    const auto instance = FindInstance(stgyId);
    return instance ? instance->Proxy() : nullptr;
}

Json::Value StrategyManager::GetInstanceDesc(const std::wstring& stgyId)
{
    const auto instance = FindInstance(stgyId);
    return instance ? instance->GetStrategyDesc() : Json::Value();
}

bool StrategyManager::IsInstanceInGroup(const std::wstring& group, const std::wstring& stgyId)
{
    const auto instance = FindInstance(stgyId);
    return instance && instance->Item().GroupName == group;
}

std::int32_t StrategyManager::RegisterStrategyFactory(const std::wstring& name, std::shared_ptr<StrategyFactoryI> factory)
{
    std::shared_ptr<StrategyFactoryI> replaced;
    {
        std::lock_guard lock(m_factoriesLock);
        std::shared_ptr<StrategyFactoryI>& slot = m_factories[name];
        replaced = std::exchange(slot, std::move(factory));
    }
    return 0;
}

std::shared_ptr<StrategyI> StrategyManager::CreateStrategyObject(const std::wstring& name, const Json::Value& parameters)
{
    std::shared_ptr<StrategyFactoryI> factory;
    {
        std::lock_guard lock(m_factoriesLock);
        const auto found = m_factories.find(name);
        if (found != m_factories.end()) factory = found->second;
    }
    if (!factory) return nullptr;
    // A script factory's error is reported and makes nothing.
    std::shared_ptr<StrategyI> made;
    CallScript(ScriptTimeLimitMs(), [&] {
        made = factory->Create(parameters);
        return 0;
    }, -1);
    return made;
}

bool StrategyManager::LoadStrategyModule(const std::wstring& name)
{
    StrategyItem item;
    if (!m_catalogue.FindItem(name, item)) return false;
    switch (item.FileType) {
    case 0:
        return true;
    case 1:
        return LoadScriptStrategy(item);
    case 2:
        return LoadDllStrategy(item);
    default:
        return false;
    }
}

bool StrategyManager::LoadScriptStrategy(const StrategyItem& item)
{
    const auto host = ScriptHost();
    return host && host->LoadStrategyScript(item.FileName);
}

bool StrategyManager::LoadDllStrategy(const StrategyItem& item)
{
    auto module = std::make_shared<DllStgyModule>(item.Name);
    const std::wstring path = DllStgyModule::PathFor(m_programFolder, item.FileName);
    if (!module->Load(path)) {
        // Nothing is shown to the user; the log says which library kept the strategy from running.
        if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
            log->WriteToSystemLog(1, L"策略管理|策略库载入失败，" + item.Name + L"不能运行：" + path + L"（" + module->Failure() + L"）",
                                  L"", L"ZRManage");
        return false;
    }
    module->Init();
    RegisterStrategyFactory(item.Name, module->Factory());
    std::shared_ptr<DllStgyModule> replaced;
    {
        std::lock_guard lock(m_librariesLock);
        replaced = std::exchange(m_libraries[item.Name], std::move(module));
    }
    // The replaced load ends here, outside the lock: its ReleaseModule, then its library.
    return true;
}

void StrategyManager::RestoreStrategyInstances()
{
    m_store.Open(StoreName);
    const Json::Value keys = m_store.GetKeys();
    for (Json::ArrayIndex i = 0; keys.isArray() && i < keys.size(); ++i) {
        const std::wstring unit = keys[i].isString() ? keys[i].asString() : std::wstring();
        if (unit.empty()) continue;
        const Json::Value record = m_store.Read(unit);
        const std::wstring name = JsonGetWString(record, L"StgyName", L"");
        const int type = JsonGetInt(record, L"StgyType", -1);
        if (name.empty() || type == -1 || type == 1) continue;
        Json::Value parameters(Json::objectValue);
        parameters[L"StgyInstOldId"] = unit;
        CreateInstance(name, parameters);
    }
}

std::int32_t StrategyManager::DispatchStrategyMessage(TMsgParam message)
{
    if (m_stopping.load()) return -1;
    Task task;
    task.StgyId = JsonGetWString(JsonGetValue(message.option, L"UserData", Json::Value()), L"StrategyID", L"");
    task.Message = std::move(message);
    if (StrategyPool* const pool = Pool()) {
        pool->Grow();
        pool->Push(std::move(task));
        pool->ReapFinished();
    }
    return 0;
}

void StrategyManager::StartBuiltinStrategies()
{
    std::vector<StrategyItem> items;
    m_catalogue.GetItemsOfGroup(BuiltinStrategyGroup, items);
    for (const StrategyItem& item : items) {
        std::shared_ptr<StrategyInst> instance = FindInstanceByStrategyName(item.Name);
        if (!instance) {
            instance = CreateInstanceObject(item.Name, Json::Value());
            if (instance && AddInstance(instance) != 0) instance.reset();
        }
        if (instance) instance->Start(Json::Value());
    }
}

std::wstring StrategyManager::MakeUniqueInstanceName(const std::wstring& name)
{
    // The names as the table holds them now; an instance that comes or goes meanwhile may be
    // missed, as with a walk that takes the lock for each element.
    std::set<std::wstring> taken;
    for (const auto& instance : Instances()) taken.insert(instance->GetStgyInfo().InstName);
    std::wstring candidate = name;
    for (int counter = 1; taken.count(candidate) != 0; ++counter)
        candidate = name + platform::FormatW(L"_%d", counter);
    return candidate;
}

void StrategyManager::SaveInstance(StrategyInst& instance) { m_store.Write(instance.Id(), instance.ToJson()); }

std::wstring StrategyTypeText(std::int32_t type)
{
    switch (static_cast<std::uint8_t>(type)) {
    case 0: return L"后台策略";
    case 1: return L"界面策略";
    case 2: return L"预警";
    case 3: return L"条件单";
    default: return L"Dummy";
    }
}

std::wstring InstanceStateText(std::int32_t state) { return state == 1 ? L"运行中" : L"已停止"; }

}  // namespace Veko::Strategy
