// Veko::Kernel::Container: the host's one container. It keeps the registry of named shared
// objects with its string table, the four shared data trees read and written by `jpath://`
// address, the window that follows start-up progress, and recycles the payloads of its own
// kernel events. It owns the two message centres and loads, starts and stops the component
// libraries of the component list (ContainerComponents.cpp).
//
// Component libraries are never unmapped: objects they made may still be held elsewhere
// (services cached by other libraries, handlers still registered), so an unloaded component
// only leaves the table. An identity already in the table is never loaded a second time.
//
// Threads: Start, Stop and LoadComponentList on the main (user-interface) thread, the last one
// from the login dialog while it runs, whose callback keeps the thread's messages moving; any thread
// may call the registry, the string table and the trees. Lock order: m_tableLock (recursive,
// held for the whole of Start, Stop, LoadComponentList and GetComponentConfigs, and only
// around table updates in LoadComponent and UnloadComponent; components run and kernel events
// are sent under it), then m_registryLock, then m_stringLock; a tree lock is taken alone and
// only for one walk. Objects that leave the registry are released after its lock, so their
// destructors may call back in.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/ComponentListXMLParser.h"
#include "kernel/JPathAddress.h"
#include "kernel/StringTable.h"
#include "platform/wintypes.h"
#include "sdk/component/Component.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/SpinLock.h"
#include "sdk/json/value.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/kernel/MsgRecycleI.h"

namespace Veko::Kernel {

class Container : public Interface::ContainerI, public Interface::MsgRecycleI {
public:
    // The kernel events whose payload is a configuration copy that Recycle frees.
    static constexpr std::uint32_t FirstConfigEvent = 10005;
    static constexpr std::uint32_t LastConfigEvent = 10012;

    // Both make this the kernel's container (g_kernel). Configuration keys (texts):
    // "ComponentLibPath" (default ".\Components", relative to the program folder) and
    // "ComponentListFile" (default "ComponentList.xml", inside that folder).
    Container();
    explicit Container(const Json::Value& configuration);
    ~Container() override;

    // Components. Start runs once; Stop stops the components in reverse load order and
    // neither uninitialises nor unloads them. Folder names must stay inside the component
    // folder (no separator, no "..", not absolute).
    void Start() override;
    void Stop() override;
    void LoadComponentList(const std::wstring& listFile, LoadCallback callback) override;
    bool IsRunning() override;
    bool LoadComponent(const std::wstring& folderName) override;
    bool UnloadComponent(const std::wstring& folderName) override;
    std::vector<Json::Value> GetComponentConfigs() override;
    bool IsReady() override;

    // String table: ids from 1, never given out twice.
    std::int32_t AddString(std::wstring&& text) override;
    std::int32_t AddString(const std::wstring& text) override;
    void RemoveString(std::int32_t id) override;
    // The empty text for an id not in the table.
    std::wstring GetString(std::int32_t id) override;
    std::wstring TakeString(std::int32_t id) override;

    // Registry. A name keeps its id for good, also after it is unregistered (whose text
    // then leaves the string table); registering it again answers the same id.
    std::int32_t RegisterService(std::wstring&& name, Utility::Handle<Utility::Shared> service) override;
    std::int32_t RegisterService(const std::wstring& name, Utility::Handle<Utility::Shared> service) override;
    void UnregisterService(const std::wstring& name) override;
    Utility::Handle<Utility::Shared> GetService(const std::wstring& name) override;
    Utility::Handle<Utility::Shared> GetServiceAlias(const std::wstring& name) override;
    // One name under which this very object is registered; empty when none.
    std::wstring GetServiceName(Utility::Handle<Utility::Shared> service) override;
    // 0 for a name never registered.
    std::int32_t GetServiceNameId(const std::wstring& name) override;
    Utility::Handle<Utility::Shared> TakeService(const std::wstring& name) override;

    // Data trees. Reads never create anything; writes use the default write options.
    Json::Value GetJPathValue(const std::wstring& address, const Json::Value& defaultValue) override;
    bool SetJPathValue(const std::wstring& address, Json::Value&& value) override;
    bool SetJPathValue(const std::wstring& address, const Json::Value& value) override;

    void SetProgressWindow(HWND window) override;
    HWND GetProgressWindow() const;

    // Frees the configuration copy of a kernel event 10005-10012; anything else is left alone.
    void Recycle(std::uint32_t msgId, void* data) override;

private:
    // Where a component's library lies and what it is configured with.
    struct ComponentSource {
        std::wstring identity;
        std::wstring folder;
        std::wstring fileName;
        Json::Value configuration;
    };

    template <class Value>
    std::int32_t Register(Value&& name, Utility::Handle<Utility::Shared> service);

    void StartCentres();
    std::wstring ComponentFolder() const;
    bool IsLoaded(const std::wstring& identity);
    bool DescribeEntry(const ComponentListEntry& entry, int version, const std::wstring& componentFolder,
                       ComponentSource& source) const;
    bool DescribeFolder(const std::wstring& folder, ComponentSource& source) const;
    // Loads the library, creates and configures its component; empty when any step fails.
    Utility::Handle<Component> CreateFromLibrary(ComponentSource& source);
    // Enters an initialised component; false when its identity is there already.
    bool Enter(const std::wstring& identity, const Utility::Handle<Component>& component);
    void Notify(std::uint32_t eventId);
    void Notify(std::uint32_t eventId, const Json::Value& configuration);

    // Components.
    std::atomic<std::int32_t> m_started { 0 };
    std::atomic<std::int32_t> m_ready { 0 };
    std::atomic<std::int32_t> m_running { 0 };
    Json::Value m_configuration;
    std::unordered_map<std::wstring, Utility::Handle<Component>> m_components;
    std::vector<std::wstring> m_loadOrder;
    Utility::RecMutex m_tableLock;

    // String table, under m_stringLock: a spin lock, as every quote push to an info panel
    // passes through it and each section is a few reads and one short copy.
    StringTable m_strings;
    Utility::SpinLock m_stringLock;
    std::int32_t m_lastId { 0 };
    const std::wstring m_emptyText;

    // Registry, under m_registryLock.
    std::unordered_map<std::wstring, Utility::Handle<Utility::Shared>> m_services;
    std::unordered_map<std::wstring, std::int32_t> m_nameIds;
    Utility::RecMutex m_registryLock;

    std::atomic<HWND> m_progressWindow { HWND() };

    // Data trees, each under its own lock.
    std::array<Json::Value, JPathTreeCount> m_trees;
    std::array<Utility::RecMutex, JPathTreeCount> m_treeLocks;
};

}  // namespace Veko::Kernel
