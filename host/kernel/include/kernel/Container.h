// Veko::Kernel::Container: the host's one container. It keeps the registry of named shared
// objects with its string table, the four shared data trees read and written by `jpath://`
// address, the window that follows start-up progress, and recycles the payloads of its own
// kernel events. Component loading is added to this class by its own source file.
//
// Threads: any thread may call the registry, the string table and the trees. Locks, each a
// recursive lock held only for one table access or one tree walk, in this order: m_registryLock
// before m_stringLock (registering a name adds its text); a tree lock is taken alone. Objects
// that leave the registry are released after its lock, so their destructors may call back in.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/JPathAddress.h"
#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/kernel/MsgRecycleI.h"

namespace Veko::Kernel {

class Container : public Interface::ContainerI, public Interface::MsgRecycleI {
public:
    // The kernel events whose payload is a configuration copy that Recycle frees.
    static constexpr std::uint32_t FirstConfigEvent = 10005;
    static constexpr std::uint32_t LastConfigEvent = 10012;

    Container();
    explicit Container(const Json::Value& configuration);
    ~Container() override;

    // Components.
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
    template <class Value>
    std::int32_t Register(Value&& name, Utility::Handle<Utility::Shared> service);

    // Components.
    std::atomic<std::int32_t> m_started { 0 };
    std::atomic<std::int32_t> m_ready { 0 };
    std::atomic<std::int32_t> m_running { 0 };
    Json::Value m_configuration;

    // String table, under m_stringLock.
    std::unordered_map<std::int32_t, std::wstring> m_strings;
    Utility::RecMutex m_stringLock;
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
