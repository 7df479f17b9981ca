// The component side of the container: the list and descriptors, the two passes of Start,
// Stop, and loading and unloading at run time.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "kernel/ComponentXMLParser.h"
#include "kernel/Container.h"
#include "kernel/CrashReport.h"
#include "kernel/HPMsgCenter.h"
#include "kernel/KernelEvents.h"
#include "kernel/MsgCenter.h"
#include "kernel/StartProgress.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/core/Lock.h"
#include "sdk/util/MapText.h"

namespace Veko::Kernel {

using Utility::Handle;
using Utility::LockT;
using Utility::RecMutex;

namespace {

const wchar_t* const DefaultComponentFolder = L".\\Components";
const wchar_t* const DefaultComponentList = L"ComponentList.xml";
const wchar_t* const DescriptorFile = L"Component.xml";

std::wstring TextMember(const Json::Value& object, const wchar_t* key, const wchar_t* fallback)
{
    if (!object.isObject()) return fallback;
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::wstring(fallback);
}

// A folder or file name from a list or descriptor never leaves its folder.
bool StaysInFolder(const std::wstring& name) { return platform::IsSafeFileName(name); }

ComponentListXMLParser ReadComponentList(const std::wstring& path)
{
    ComponentListXMLParser parser;
    parser.ParseFile(path);
    return parser;
}

// The log line of one component, cut to the 128 characters the line buffer holds.
std::wstring LogLine(const wchar_t* format, const std::wstring& name, DWORD milliseconds)
{
    wchar_t buffer[128];
    _snwprintf(buffer, 127, format, name.c_str(), static_cast<int>(milliseconds));
    buffer[127] = L'\0';
    return buffer;
}

// The debugger output of Windows: the lines go to stderr.
void WriteDebugOutput(const std::vector<std::wstring>& lines)
{
    for (std::wstring line : lines) {
        std::erase(line, L'\r');
        std::fputs(platform::WideToUtf8(line).c_str(), stderr);
    }
}

bool AfterLibraryCode(bool answer)
{
    // A library's code may have replaced the crash handlers.
    ReassertCrashHandlers();
    return answer;
}

}  // namespace

Container::~Container()
{
    // Components and centres released below may reach this container through the globals
    // while it goes; transient handles must not delete it a second time.
    SetNoDelete(true);
    Interface::ContainerI* self = this;
    g_kernel.compare_exchange_strong(self, nullptr);
    ForgetKernelHPMsgCenter(this);
    std::unordered_map<std::wstring, Handle<Component>> components;
    {
        LockT<RecMutex> lock(m_tableLock);
        components.swap(m_components);
    }
}

void Container::StartCentres()
{
    Handle<MsgCenter> normal(new MsgCenter);
    RegisterService(std::wstring(NormalMsgCenterName), normal);
    normal->Start();
    Handle<HPMsgCenter> highPerformance(new HPMsgCenter);
    RegisterService(std::wstring(HPMsgCenterName), highPerformance);
    highPerformance->Start();
}

std::wstring Container::ComponentFolder() const
{
    const std::wstring folder = TextMember(m_configuration, L"ComponentLibPath", DefaultComponentFolder);
    if (!folder.empty() && folder.front() == L'/') return folder;
    // Relative to the program, never to the current folder, where anyone could plant a library.
    return platform::JoinPath(platform::GetProgramFolder(), folder);
}

bool Container::IsLoaded(const std::wstring& identity)
{
    LockT<RecMutex> lock(m_tableLock);
    return m_components.count(identity) != 0;
}

bool Container::DescribeFolder(const std::wstring& folder, ComponentSource& source) const
{
    ComponentXMLParser parser;
    parser.ParseFile(platform::JoinPath(folder, DescriptorFile));
    source.configuration = parser.GetConfiguration();
    source.identity = TextMember(source.configuration, L"Identity", L"");
    source.fileName = TextMember(source.configuration, L"FileName", L"");
    source.folder = folder;
    return !source.identity.empty() && !source.fileName.empty();
}

bool Container::DescribeEntry(const ComponentListEntry& entry, int version, const std::wstring& componentFolder,
                              ComponentSource& source) const
{
    if (version < ComponentListXMLParser::AttributeListVersion) {
        if (!StaysInFolder(entry.name)) return false;
        return DescribeFolder(platform::JoinPath(componentFolder, entry.name), source);
    }
    const auto identity = entry.attributes.find(L"Identity");
    const auto fileName = entry.attributes.find(L"FileName");
    if (identity == entry.attributes.end() || fileName == entry.attributes.end()) return false;
    const std::wstring& dir = GetMapText(entry.attributes, L"Dir");
    if (!dir.empty() && !StaysInFolder(dir)) return false;
    source.identity = identity->second;
    source.fileName = fileName->second;
    source.folder = dir.empty() ? componentFolder : platform::JoinPath(componentFolder, dir);
    source.configuration = Json::Value();
    return true;
}

Handle<Component> Container::CreateFromLibrary(ComponentSource& source)
{
    if (!StaysInFolder(source.fileName)) return {};
    const std::wstring libraryPath = platform::JoinPath(source.folder, source.fileName);
    // Never freed: see the class comment.
    const HMODULE library = LoadLibraryW(libraryPath.c_str());
    if (!AfterLibraryCode(static_cast<bool>(library))) return {};
    const auto create = reinterpret_cast<CreateComponentFn>(GetProcAddress(library, "CreateComponent"));
    if (!create) return {};
    const Handle<Interface::ComponentI> created(create(Handle<Interface::ContainerI>(this)));
    if (!AfterLibraryCode(static_cast<bool>(created))) return {};
    // An object that is not a Component goes with this handle.
    const auto component = Handle<Component>::DynamicCast(created);
    if (!component) return {};
    source.configuration[L"ModuleFilePath"] = platform::Utf8ToWide(platform::ModuleFileFor(libraryPath));
    component->SetConfig(source.configuration);
    return component;
}

bool Container::Enter(const std::wstring& identity, const Handle<Component>& component)
{
    LockT<RecMutex> lock(m_tableLock);
    if (!m_components.emplace(identity, component).second) return false;
    // After an unload the identity is in the order already; Stop must not stop it twice.
    if (std::find(m_loadOrder.begin(), m_loadOrder.end(), identity) == m_loadOrder.end())
        m_loadOrder.push_back(identity);
    return true;
}

void Container::Notify(std::uint32_t eventId) { NotifyKernelEvent(eventId, nullptr, Handle<Interface::MsgRecycleI>(this), nullptr); }

void Container::Notify(std::uint32_t eventId, const Json::Value& configuration)
{
    // Without a centre the copy would be neither delivered nor freed.
    if (!GetKernelHPMsgCenter()) return;
    NotifyKernelEvent(eventId, new Json::Value(configuration), Handle<Interface::MsgRecycleI>(this), nullptr);
}

void Container::Start()
{
    if (m_started.exchange(1) != 0) return;
    m_running = 1;
    StartCentres();
    if (const auto hook = Testing::GetKernelStartHook()) hook();
    Notify(KernelStarting);

    const std::wstring folder = ComponentFolder();
    const std::wstring listFile = TextMember(m_configuration, L"ComponentListFile", DefaultComponentList);
    LockT<RecMutex> lock(m_tableLock);
    m_loadOrder.clear();
    const ComponentListXMLParser list = ReadComponentList(platform::JoinPath(folder, listFile));
    const HWND window = GetProgressWindow();
    SendStartProgress(window, 1, static_cast<LPARAM>(2 * list.GetEntries().size()));
    LPARAM step = 0;
    std::vector<std::wstring> logLines;

    for (const ComponentListEntry& entry : list.GetEntries()) {
        const DWORD begin = GetTickCount();
        SendStartProgress(window, 2, ++step);
        ComponentSource source;
        if (!DescribeEntry(entry, list.GetVersion(), folder, source) || IsLoaded(source.identity)) continue;
        const Handle<Component> component = CreateFromLibrary(source);
        if (!component) continue;
        Notify(ComponentCreated, component->GetConfig());
        if (AfterLibraryCode(component->Initialize()) && Enter(source.identity, component))
            Notify(ComponentInitialized, component->GetConfig());
        logLines.push_back(LogLine(L"加载 %s %d\r\n", entry.name, GetTickCount() - begin));
    }

    for (const std::wstring& identity : std::vector<std::wstring>(m_loadOrder)) {
        const DWORD begin = GetTickCount();
        SendStartProgress(window, 3, ++step);
        const auto found = m_components.find(identity);
        if (found == m_components.end()) continue;
        const Handle<Component> component = found->second;
        const Json::Value configuration = component->GetConfig();
        Notify(ComponentStarting, configuration);
        if (AfterLibraryCode(component->Start())) Notify(ComponentStarted, configuration);
        logLines.push_back(LogLine(L"启动组件%s %d\r\n", identity, GetTickCount() - begin));
    }

    WriteDebugOutput(logLines);
    m_ready = 1;
    Notify(KernelStarted);
    SendStartProgress(window, 4, 0);
}

void Container::Stop()
{
    if (m_started.load() == 0) return;
    m_ready = 0;
    Notify(KernelStopping);
    m_running = 0;
    LockT<RecMutex> lock(m_tableLock);
    const std::vector<std::wstring> order = m_loadOrder;
    for (auto identity = order.rbegin(); identity != order.rend(); ++identity) {
        const auto found = m_components.find(*identity);
        if (found == m_components.end()) continue;
        const Handle<Component> component = found->second;
        const Json::Value configuration = component->GetConfig();
        Notify(ComponentStopping, configuration);
        if (AfterLibraryCode(component->Stop())) Notify(ComponentStopped, configuration);
    }
}

void Container::LoadComponentList(const std::wstring& listFile, LoadCallback callback)
{
    if (m_started.load() == 0) return;
    const std::wstring folder = ComponentFolder();
    const ComponentListXMLParser list = ReadComponentList(platform::JoinPath(folder, listFile));
    LockT<RecMutex> lock(m_tableLock);
    std::vector<Handle<Component>> initialized;
    for (const ComponentListEntry& entry : list.GetEntries()) {
        ComponentSource source;
        if (!DescribeEntry(entry, list.GetVersion(), folder, source) || IsLoaded(source.identity)) continue;
        const Handle<Component> component = CreateFromLibrary(source);
        if (!component) continue;
        if (AfterLibraryCode(component->Initialize()) && Enter(source.identity, component)) initialized.push_back(component);
        if (callback) callback(0);
    }
    for (const Handle<Component>& component : initialized) {
        if (AfterLibraryCode(component->Start()) && callback) callback(0);
    }
}

bool Container::IsRunning() { return m_running.load() != 0; }

bool Container::LoadComponent(const std::wstring& folderName)
{
    if (m_started.load() == 0 || !StaysInFolder(folderName)) return false;
    ComponentSource source;
    if (!DescribeFolder(platform::JoinPath(ComponentFolder(), folderName), source)) return false;
    if (IsLoaded(source.identity)) return false;
    const Handle<Component> component = CreateFromLibrary(source);
    if (!component) return false;
    const Json::Value configuration = component->GetConfig();
    Notify(ComponentCreated, configuration);
    if (!AfterLibraryCode(component->Initialize())) return false;
    {
        LockT<RecMutex> lock(m_tableLock);
        if (!Enter(source.identity, component)) return false;
        Notify(ComponentInitialized, configuration);
    }
    Notify(ComponentStarting, configuration);
    if (!AfterLibraryCode(component->Start())) return false;
    Notify(ComponentStarted, configuration);
    return true;
}

bool Container::UnloadComponent(const std::wstring& folderName)
{
    // "FreeLibraryNow" is not read: libraries are never unmapped, so there is nothing to free.
    if (m_started.load() == 0 || !StaysInFolder(folderName)) return false;
    ComponentSource source;
    DescribeFolder(platform::JoinPath(ComponentFolder(), folderName), source);
    if (source.identity.empty()) return false;
    Handle<Component> component;
    {
        LockT<RecMutex> lock(m_tableLock);
        const auto found = m_components.find(source.identity);
        if (found == m_components.end()) return false;
        component = found->second;
    }
    const Json::Value configuration = component->GetConfig();
    Notify(ComponentStopping, configuration);
    if (!AfterLibraryCode(component->Stop())) return false;
    Notify(ComponentStopped, configuration);
    Notify(ComponentUninitializing, configuration);
    if (!AfterLibraryCode(component->Uninitialize())) return false;
    Notify(ComponentUninitialized, configuration);
    LockT<RecMutex> lock(m_tableLock);
    m_components.erase(source.identity);
    return true;
}

std::vector<Json::Value> Container::GetComponentConfigs()
{
    LockT<RecMutex> lock(m_tableLock);
    std::vector<Json::Value> configurations;
    for (const std::wstring& identity : m_loadOrder) {
        if (const auto found = m_components.find(identity); found != m_components.end())
            configurations.push_back(found->second->GetConfig());
    }
    return configurations;
}

bool Container::IsReady() { return m_ready.load() != 0; }

}  // namespace Veko::Kernel
