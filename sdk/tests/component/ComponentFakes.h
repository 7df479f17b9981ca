// A container with a real name registry and a switchable running flag, a counting API
// registry that looks names up in it, and centres that record what reaches them.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/component/APIMgrI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/kernel/HPMsgCenterI.h"
#include "sdk/kernel/MsgCenterI.h"

namespace componenttest {

using Veko::Utility::Handle;
using Veko::Utility::Shared;

class FakeContainer : public Veko::Interface::ContainerI {
public:
    std::atomic<bool> running { false };
    std::atomic<int> serviceLookups { 0 };

    void Start() override {}
    void Stop() override {}
    void LoadComponentList(const std::wstring&, LoadCallback) override {}
    std::int32_t AddString(std::wstring&&) override { return 0; }
    std::int32_t AddString(const std::wstring&) override { return 0; }
    void RemoveString(std::int32_t) override {}
    std::wstring GetString(std::int32_t) override { return {}; }
    std::int32_t GetServiceNameId(const std::wstring&) override { return 0; }
    std::wstring TakeString(std::int32_t) override { return {}; }
    std::int32_t RegisterService(std::wstring&& name, Handle<Shared> service) override
    {
        return RegisterService(static_cast<const std::wstring&>(name), std::move(service));
    }
    std::int32_t RegisterService(const std::wstring& name, Handle<Shared> service) override
    {
        Handle<Shared> replaced;
        std::lock_guard lock(m_lock);
        replaced = std::exchange(m_services[name], std::move(service));
        return 0;
    }
    void UnregisterService(const std::wstring& name) override
    {
        Handle<Shared> removed;
        std::lock_guard lock(m_lock);
        if (auto found = m_services.find(name); found != m_services.end()) {
            removed = std::move(found->second);
            m_services.erase(found);
        }
    }
    Handle<Shared> GetService(const std::wstring& name) override
    {
        ++serviceLookups;
        std::lock_guard lock(m_lock);
        const auto found = m_services.find(name);
        return found == m_services.end() ? Handle<Shared>() : found->second;
    }
    std::wstring GetServiceName(Handle<Shared>) override { return {}; }
    Handle<Shared> TakeService(const std::wstring&) override { return {}; }
    // A value the test stored with SetStoredJPath; else the default. Writes are dropped.
    Json::Value GetJPathValue(const std::wstring& address, const Json::Value& defaultValue) override
    {
        std::lock_guard lock(m_lock);
        const auto found = m_jpaths.find(address);
        return found == m_jpaths.end() ? defaultValue : found->second;
    }
    void SetStoredJPath(const std::wstring& address, Json::Value value)
    {
        std::lock_guard lock(m_lock);
        m_jpaths[address] = std::move(value);
    }
    bool SetJPathValue(const std::wstring&, Json::Value&&) override { return false; }
    bool SetJPathValue(const std::wstring&, const Json::Value&) override { return false; }
    bool IsRunning() override { return running; }
    Handle<Shared> GetServiceAlias(const std::wstring& name) override { return GetService(name); }
    bool LoadComponent(const std::wstring&) override { return false; }
    bool UnloadComponent(const std::wstring&) override { return false; }
    std::vector<Json::Value> GetComponentConfigs() override { return {}; }
    bool IsReady() override { return running; }
    void SetProgressWindow(HWND) override {}

private:
    std::mutex m_lock;
    std::map<std::wstring, Handle<Shared>> m_services;
    std::map<std::wstring, Json::Value> m_jpaths;
};

// Registers under name and full name, as the platform services' registry does, and counts
// the look-ups the getters make.
class CountingAPIMgr : public Veko::Interface::APIMgrI {
public:
    explicit CountingAPIMgr(Veko::Interface::ContainerI& container) : m_container(container) {}

    std::atomic<int> asks { 0 };

    Handle<Veko::Interface::ServiceInterfaceI> GetAPI(const std::wstring& name, std::int32_t version) override
    {
        ++asks;
        return Handle<Veko::Interface::ServiceInterfaceI>::DynamicCast(
            m_container.GetService(name + L"." + std::to_wstring(version)));
    }
    void RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI> service) override
    {
        m_container.RegisterService(service->GetName(), service);
        m_container.RegisterService(service->GetFullName(), service);
    }
    void UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI> service) override
    {
        m_container.UnregisterService(service->GetName());
        m_container.UnregisterService(service->GetFullName());
    }
    std::map<std::wstring, std::set<std::int32_t>> GetAPIList() override { return {}; }
    bool HasAPI(const std::wstring&) override { return false; }
    std::set<std::int32_t> GetAPIInfo(const std::wstring&) override { return {}; }
    bool IsAPIAvailable(const std::wstring& name, std::int32_t version) override { return GetAPI(name, version).get(); }
    bool IsAPIAvailable(const std::wstring& fullName) override { return GetAPI(fullName).get(); }
    Handle<Veko::Interface::ServiceInterfaceI> GetAPI(const std::wstring& fullName) override
    {
        return Handle<Veko::Interface::ServiceInterfaceI>::DynamicCast(m_container.GetService(fullName));
    }

    std::wstring GetName() override { return L"Veko.Platform.Service.APIMgr"; }
    std::wstring GetFullName() override { return L"Veko.Platform.Service.APIMgr.1"; }
    std::int32_t GetVersion() override { return 1; }
    std::map<std::wstring, std::wstring> GetProperties() override { return {}; }
    void OnStart() override {}
    void OnStop() override {}

private:
    Veko::Interface::ContainerI& m_container;
};

// What reached a fake centre.
struct CentreCall {
    std::string operation;
    std::uint32_t msgId { 0 };
    Veko::Interface::MsgHandlerI* handler { nullptr };  // registered handler, or the sender
    Json::Value payload;
    void* data { nullptr };
    Veko::Interface::MsgRecycleI* recycler { nullptr };
};

// Keeps a handle per registration, as the real centres do.
template <class Base>
class RecordingCentreBase : public Base {
public:
    std::vector<CentreCall> calls;
    std::map<std::uint32_t, std::vector<Handle<Veko::Interface::MsgHandlerI>>> registered;

    void Start() override {}
    void Stop() override {}
    void Register(std::uint32_t msgId, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        calls.push_back({ "Register", msgId, handler.get(), Json::Value(), nullptr, nullptr });
        registered[msgId].push_back(handler);
    }
    void Unregister(std::uint32_t msgId, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        calls.push_back({ "Unregister", msgId, handler.get(), Json::Value(), nullptr, nullptr });
        auto& list = registered[msgId];
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == handler.get()) {
                list.erase(it);
                break;
            }
        }
    }
};

class RecordingMsgCenter : public RecordingCentreBase<Veko::Interface::MsgCenterI> {
public:
    void Post(std::uint32_t msgId, Json::Value&& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        calls.push_back({ "Post(take)", msgId, sender, std::move(payload), nullptr, nullptr });
        payload = Json::Value();
    }
    void Post(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        calls.push_back({ "Post(copy)", msgId, sender, payload, nullptr, nullptr });
    }
    void Send(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        calls.push_back({ "Send", msgId, sender, payload, nullptr, nullptr });
    }
};

class RecordingHPMsgCenter : public RecordingCentreBase<Veko::Interface::HPMsgCenterI> {
public:
    void PostAsync(std::uint32_t msgId, void* data, Handle<Veko::Interface::MsgRecycleI> recycler,
                   Veko::Interface::MsgHandlerI* sender) override
    {
        calls.push_back({ "PostAsync", msgId, sender, Json::Value(), data, recycler.get() });
    }
    void Send(std::uint32_t msgId, void* data, Handle<Veko::Interface::MsgRecycleI> recycler,
              Veko::Interface::MsgHandlerI* sender) override
    {
        calls.push_back({ "Send", msgId, sender, Json::Value(), data, recycler.get() });
    }
};

// Points this library's container global elsewhere for the life of the scope.
class ContainerGlobalScope {
public:
    explicit ContainerGlobalScope(Veko::Interface::ContainerI* container)
        : m_previous(Veko::Kernel::g_container.exchange(container))
    {
    }
    ~ContainerGlobalScope() { Veko::Kernel::g_container = m_previous; }

private:
    Veko::Interface::ContainerI* m_previous;
};

// A fake container with its counting registry, this library's container while the stage lives
// (it does not run unless a test says so); services enter and leave the registry by Add and
// Remove.
class ServiceRegistryStage {
public:
    ServiceRegistryStage() : m_scope(container.get())
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
    }
    template <class T>
    void Add(const Handle<T>& service)
    {
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
    }
    template <class T>
    void Remove(const Handle<T>& service)
    {
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
    }

    Handle<FakeContainer> container { new FakeContainer };
    Handle<CountingAPIMgr> registry { new CountingAPIMgr(*container) };

private:
    ContainerGlobalScope m_scope;
};

}  // namespace componenttest
