#include "manage/strategy/StrategyManager.h"

#include <utility>
#include <vector>

#include "manage/strategy/StrategyInst.h"
#include "platform/paths.h"
#include "platform/format.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Strategy {

namespace {

std::mutex g_managerLock;
std::shared_ptr<StrategyManager> g_manager;

void PostInstanceNotice(std::uint32_t msgId, const std::wstring& stgyId)
{
    Json::Value payload(Json::objectValue);
    payload[L"StgyId"] = stgyId;
    PostJsonMsgMove(msgId, std::move(payload));
}

}  // namespace

StrategyManager::StrategyManager() = default;

StrategyManager::~StrategyManager() = default;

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
    ReadPeriodList(StrategyFile(L"periodcfg.json"), m_periods);
    m_catalogue.Load(StrategyFile(L"stgyCfg.json"));
    StartBuiltinStrategies();
    return true;
}

void StrategyManager::ShutdownStrategyManager()
{
    m_stopping = true;
    StopAllInstances();
    std::map<std::wstring, std::shared_ptr<StrategyInst>> instances;
    {
        std::lock_guard lock(m_instancesLock);
        instances.swap(m_instances);
    }
    // Each instance ends here unless another holder keeps it; its strategy's OnDestroy runs
    // outside the table's lock.
    instances.clear();
    std::map<std::wstring, std::shared_ptr<StrategyFactoryI>> factories;
    {
        std::lock_guard lock(m_factoriesLock);
        factories.swap(m_factories);
    }
    factories.clear();
}

std::wstring StrategyManager::CreateInstance(const std::wstring& name, const Json::Value& parameters)
{
    std::shared_ptr<StrategyInst> instance = CreateInstanceObject(name, parameters);
    if (!instance) return {};
    const std::wstring oldId = JsonGetWString(parameters, L"StgyInstOldId", L"");
    if (!oldId.empty()) {
        // Restoring an instance saved under oldId comes with the instance store.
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
        m_instances.insert_or_assign(id, instance);
    }
    SaveInstance(*instance);
    PostInstanceNotice(Interface::MsgStrategyAdded, id);
    return 0;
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
    }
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
    if (index >= m_instances.size()) return nullptr;
    return std::next(m_instances.begin(), static_cast<std::ptrdiff_t>(index))->second;
}

std::size_t StrategyManager::InstanceCount()
{
    std::lock_guard lock(m_instancesLock);
    return m_instances.size();
}

std::shared_ptr<StrategyInst> StrategyManager::FindInstanceByStrategyName(const std::wstring& name)
{
    for (std::size_t i = 0; i < InstanceCount(); ++i) {
        auto instance = InstanceAt(i);
        if (instance && instance->Item().Name == name) return instance;
    }
    return nullptr;
}

GuiStrategyProxyI* StrategyManager::GetInstanceProxy(const std::wstring&) { return nullptr; }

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
    return factory->Create(parameters);
}

bool StrategyManager::LoadStrategyModule(const std::wstring& name)
{
    StrategyItem item;
    if (!m_catalogue.FindItem(name, item)) return false;
    switch (item.FileType) {
    case 0:
        return true;
    default:
        // Scripts and plug-in libraries load once their hosts are there.
        return false;
    }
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
    std::wstring candidate = name;
    for (int counter = 1; IsInstanceNameTaken(candidate); ++counter)
        candidate = name + platform::FormatW(L"_%d", counter);
    return candidate;
}

bool StrategyManager::IsInstanceNameTaken(const std::wstring& instanceName)
{
    for (std::size_t i = 0; i < InstanceCount(); ++i) {
        const auto instance = InstanceAt(i);
        if (instance && instance->GetStgyInfo().InstName == instanceName) return true;
    }
    return false;
}

void StrategyManager::SaveInstance(StrategyInst&) {}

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
