// Test doubles for the platform services shell: a container with a real name registry and
// data tree, and two message centres that deliver on the test's own thread (posts wait in a
// queue until Deliver), so that orders and senders can be checked exactly.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/kernel/HPMsgCenterI.h"
#include "sdk/kernel/MsgCenterI.h"

namespace shellkit {

using Veko::Interface::MsgHandlerI;
using Veko::Interface::MsgRecycleI;
using Veko::Utility::Handle;
using Veko::Utility::Shared;

class TestContainer : public Veko::Interface::ContainerI {
public:
    bool running { true };
    std::map<std::wstring, Json::Value> tree;

    void Start() override {}
    void Stop() override {}
    void LoadComponentList(const std::wstring&, LoadCallback) override {}
    // The string table: ids from 1; a removed or unknown id reads empty.
    std::map<std::int32_t, std::wstring> strings;
    std::int32_t lastStringId { 0 };
    std::int32_t AddString(std::wstring&& text) override { return AddString(static_cast<const std::wstring&>(text)); }
    std::int32_t AddString(const std::wstring& text) override
    {
        std::lock_guard guard(stringsLock);
        strings[++lastStringId] = text;
        return lastStringId;
    }
    void RemoveString(std::int32_t id) override
    {
        std::lock_guard guard(stringsLock);
        strings.erase(id);
    }
    std::wstring GetString(std::int32_t id) override
    {
        std::lock_guard guard(stringsLock);
        const auto found = strings.find(id);
        return found == strings.end() ? std::wstring() : found->second;
    }
    std::int32_t GetServiceNameId(const std::wstring&) override { return 0; }
    std::wstring TakeString(std::int32_t id) override
    {
        std::wstring text = GetString(id);
        RemoveString(id);
        return text;
    }
    std::mutex stringsLock;
    std::int32_t RegisterService(std::wstring&& name, Handle<Shared> service) override
    {
        return RegisterService(static_cast<const std::wstring&>(name), std::move(service));
    }
    std::int32_t RegisterService(const std::wstring& name, Handle<Shared> service) override
    {
        Handle<Shared> replaced;
        std::lock_guard lock(m_lock);
        replaced = std::exchange(m_services[name], std::move(service));
        return 1;
    }
    void UnregisterService(const std::wstring& name) override
    {
        Handle<Shared> removed;
        std::lock_guard lock(m_lock);
        if (const auto found = m_services.find(name); found != m_services.end()) {
            removed = std::move(found->second);
            m_services.erase(found);
        }
    }
    Handle<Shared> GetService(const std::wstring& name) override
    {
        std::lock_guard lock(m_lock);
        const auto found = m_services.find(name);
        return found == m_services.end() ? Handle<Shared>() : found->second;
    }
    std::wstring GetServiceName(Handle<Shared>) override { return {}; }
    Handle<Shared> TakeService(const std::wstring&) override { return {}; }
    Json::Value GetJPathValue(const std::wstring& address, const Json::Value& defaultValue) override
    {
        const auto found = tree.find(address);
        return found == tree.end() ? defaultValue : found->second;
    }
    bool SetJPathValue(const std::wstring& address, Json::Value&& value) override
    {
        tree[address] = std::move(value);
        return true;
    }
    bool SetJPathValue(const std::wstring& address, const Json::Value& value) override
    {
        tree[address] = value;
        return true;
    }
    bool IsRunning() override { return running; }
    Handle<Shared> GetServiceAlias(const std::wstring& name) override { return GetService(name); }
    bool LoadComponent(const std::wstring&) override { return false; }
    bool UnloadComponent(const std::wstring&) override { return false; }
    std::vector<Json::Value> GetComponentConfigs() override { return {}; }
    bool IsReady() override { return running; }
    void SetProgressWindow(HWND) override {}

    // Every key the registry holds, in key order.
    std::vector<std::wstring> Keys()
    {
        std::lock_guard lock(m_lock);
        std::vector<std::wstring> keys;
        for (const auto& entry : m_services) keys.push_back(entry.first);
        return keys;
    }

private:
    std::mutex m_lock;
    std::map<std::wstring, Handle<Shared>> m_services;
};

// One message as a centre saw it.
struct Message {
    std::string operation;  // "Post", "Send", "Register", "Unregister"
    std::uint32_t msgId { 0 };
    Json::Value payload;
    void* data { nullptr };
    Handle<MsgRecycleI> recycler;
    MsgHandlerI* who { nullptr };  // the sender, or the handler that registered
};

template <class Base>
class LoopbackCentreBase : public Base {
public:
    std::vector<Message> log;

    void Start() override {}
    void Stop() override {}
    void Register(std::uint32_t msgId, Handle<MsgHandlerI> handler) override
    {
        std::lock_guard lock(m_centreLock);
        log.push_back({ "Register", msgId, {}, nullptr, {}, handler.get() });
        m_handlers[msgId].push_back(handler);
    }
    void Unregister(std::uint32_t msgId, Handle<MsgHandlerI> handler) override
    {
        std::lock_guard lock(m_centreLock);
        log.push_back({ "Unregister", msgId, {}, nullptr, {}, handler.get() });
        auto& list = m_handlers[msgId];
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == handler.get()) {
                list.erase(it);
                break;
            }
        }
    }

    // Ids of the messages posted or sent, in order.
    std::vector<std::uint32_t> Ids(const std::string& operation) const
    {
        std::lock_guard lock(m_centreLock);
        std::vector<std::uint32_t> ids;
        for (const Message& message : log)
            if (message.operation == operation) ids.push_back(message.msgId);
        return ids;
    }
    std::size_t Registrations(std::uint32_t msgId) const
    {
        std::lock_guard lock(m_centreLock);
        const auto found = m_handlers.find(msgId);
        return found == m_handlers.end() ? 0 : found->second.size();
    }
    // Delivers every queued post, oldest first, including posts made while delivering.
    void Deliver()
    {
        while (true) {
            Message message;
            {
                std::lock_guard lock(m_centreLock);
                if (m_queue.empty()) return;
                message = std::move(m_queue.front());
                m_queue.erase(m_queue.begin());
            }
            Dispatch(message);
        }
    }

protected:
    void Queue(Message message)
    {
        std::lock_guard lock(m_centreLock);
        log.push_back(message);
        m_queue.push_back(std::move(message));
    }
    void Note(const Message& message)
    {
        std::lock_guard lock(m_centreLock);
        log.push_back(message);
    }
    // Handlers run outside the lock: they may post, register or wait on other threads.
    void Dispatch(const Message& message)
    {
        std::vector<Handle<MsgHandlerI>> handlers;
        {
            std::lock_guard lock(m_centreLock);
            const auto found = m_handlers.find(message.msgId);
            if (found != m_handlers.end()) handlers = found->second;
        }
        for (const auto& handler : handlers)
            if (handler.get() != message.who) DeliverTo(*handler, message);
        if (message.recycler) message.recycler->Recycle(message.msgId, message.data);
    }
    virtual void DeliverTo(MsgHandlerI& handler, const Message& message) = 0;

    // Components reach the centre from their own threads as well as the test's.
    mutable std::recursive_mutex m_centreLock;
    std::map<std::uint32_t, std::vector<Handle<MsgHandlerI>>> m_handlers;
    std::vector<Message> m_queue;
};

class LoopbackMsgCenter : public LoopbackCentreBase<Veko::Interface::MsgCenterI> {
public:
    void Post(std::uint32_t msgId, Json::Value&& payload, MsgHandlerI* sender) override
    {
        Queue({ "Post", msgId, std::move(payload), nullptr, {}, sender });
        payload = Json::Value();
    }
    void Post(std::uint32_t msgId, const Json::Value& payload, MsgHandlerI* sender) override
    {
        Queue({ "Post", msgId, payload, nullptr, {}, sender });
    }
    void Send(std::uint32_t msgId, const Json::Value& payload, MsgHandlerI* sender) override
    {
        Message message { "Send", msgId, payload, nullptr, {}, sender };
        Note(message);
        Dispatch(message);
    }

protected:
    void DeliverTo(MsgHandlerI& handler, const Message& message) override
    {
        handler.OnVekoNotify(message.msgId, message.payload, Json::Value());
    }
};

class LoopbackHPMsgCenter : public LoopbackCentreBase<Veko::Interface::HPMsgCenterI> {
public:
    void PostAsync(std::uint32_t msgId, void* data, Handle<MsgRecycleI> recycler, MsgHandlerI* sender) override
    {
        Queue({ "Post", msgId, {}, data, std::move(recycler), sender });
    }
    void Send(std::uint32_t msgId, void* data, Handle<MsgRecycleI> recycler, MsgHandlerI* sender) override
    {
        Message message { "Send", msgId, {}, data, std::move(recycler), sender };
        Note(message);
        Dispatch(message);
    }

protected:
    void DeliverTo(MsgHandlerI& handler, const Message& message) override
    {
        handler.OnHPMsg(message.msgId, message.data, Json::Value());
    }
};

// A container with both centres, made this library's container for the scope's life.
class ContainerScope {
public:
    ContainerScope()
    {
        container->RegisterService(std::wstring(NormalMsgCenterName), normal);
        container->RegisterService(std::wstring(HPMsgCenterName), highPerformance);
        m_previous = Veko::Kernel::g_container.exchange(container.get());
    }
    ~ContainerScope()
    {
        // Let the getters' caches drop this container's objects (a component that ended
        // cleared the global already): the next test's container is asked afresh.
        Veko::Kernel::g_container = container.get();
        container->running = false;
        GetNormalMsgCenter();
        GetHPMsgCenter();
        GetAPIMgr();
        Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
        Veko::Kernel::g_container = m_previous;
        // Queued records go back to their recyclers.
        highPerformance->Deliver();
    }
    ContainerScope(const ContainerScope&) = delete;
    ContainerScope& operator=(const ContainerScope&) = delete;

    Handle<TestContainer> container { new TestContainer };
    Handle<LoopbackMsgCenter> normal { new LoopbackMsgCenter };
    Handle<LoopbackHPMsgCenter> highPerformance { new LoopbackHPMsgCenter };

private:
    Veko::Interface::ContainerI* m_previous { nullptr };
};

}  // namespace shellkit
