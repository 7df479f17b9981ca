#include <mutex>
#include <utility>

#include "kernel/Container.h"
#include "kernel/KernelEvents.h"
#include "sdk/core/Lock.h"

namespace Veko::Kernel {

using Utility::Handle;
using Utility::LockT;
using Utility::RecMutex;
using Utility::Shared;

Container::Container() { g_kernel = this; }

Container::Container(const Json::Value& configuration) : m_configuration(configuration) { g_kernel = this; }

std::int32_t Container::AddString(std::wstring&& text)
{
    std::lock_guard lock(m_stringLock);
    const std::int32_t id = ++m_lastId;
    m_strings.Add(id, std::move(text));
    text.clear();
    return id;
}

std::int32_t Container::AddString(const std::wstring& text)
{
    // Copied through a room of this thread's, which the table copies into a slot's kept room
    // when it fits: no allocation in the steady state.
    thread_local std::wstring scratch;
    scratch.assign(text);
    std::lock_guard lock(m_stringLock);
    const std::int32_t id = ++m_lastId;
    m_strings.Add(id, std::move(scratch));
    return id;
}

void Container::RemoveString(std::int32_t id)
{
    std::lock_guard lock(m_stringLock);
    m_strings.Remove(id);
}

std::wstring Container::GetString(std::int32_t id)
{
    std::lock_guard lock(m_stringLock);
    const std::wstring* found = m_strings.Find(id);
    return found ? *found : m_emptyText;
}

std::wstring Container::TakeString(std::int32_t id)
{
    std::lock_guard lock(m_stringLock);
    std::wstring text;
    if (!m_strings.Take(id, text)) return m_emptyText;
    return text;
}

template <class Value>
std::int32_t Container::Register(Value&& name, Handle<Shared> service)
{
    Handle<Shared> replaced;
    LockT<RecMutex> lock(m_registryLock);
    replaced = std::exchange(m_services[name], std::move(service));
    if (const auto known = m_nameIds.find(name); known != m_nameIds.end()) return known->second;
    const std::int32_t id = AddString(static_cast<const std::wstring&>(name));
    m_nameIds.emplace(std::forward<Value>(name), id);
    return id;
}

std::int32_t Container::RegisterService(std::wstring&& name, Handle<Shared> service)
{
    return Register(std::move(name), std::move(service));
}

std::int32_t Container::RegisterService(const std::wstring& name, Handle<Shared> service)
{
    return Register(name, std::move(service));
}

void Container::UnregisterService(const std::wstring& name)
{
    Handle<Shared> removed;
    LockT<RecMutex> lock(m_registryLock);
    if (const auto found = m_services.find(name); found != m_services.end()) {
        removed = std::move(found->second);
        m_services.erase(found);
    }
    if (const auto known = m_nameIds.find(name); known != m_nameIds.end()) RemoveString(known->second);
}

Handle<Shared> Container::GetService(const std::wstring& name)
{
    LockT<RecMutex> lock(m_registryLock);
    const auto found = m_services.find(name);
    return found == m_services.end() ? Handle<Shared>() : found->second;
}

Handle<Shared> Container::GetServiceAlias(const std::wstring& name) { return GetService(name); }

std::wstring Container::GetServiceName(Handle<Shared> service)
{
    LockT<RecMutex> lock(m_registryLock);
    for (const auto& [name, registered] : m_services) {
        if (registered.get() == service.get()) return name;
    }
    return m_emptyText;
}

std::int32_t Container::GetServiceNameId(const std::wstring& name)
{
    LockT<RecMutex> lock(m_registryLock);
    const auto known = m_nameIds.find(name);
    return known == m_nameIds.end() ? 0 : known->second;
}

Handle<Shared> Container::TakeService(const std::wstring& name)
{
    Handle<Shared> service = GetService(name);
    UnregisterService(name);
    return service;
}

void Container::SetProgressWindow(HWND window) { m_progressWindow = window; }

HWND Container::GetProgressWindow() const { return m_progressWindow.load(); }

void Container::Recycle(std::uint32_t msgId, void* data)
{
    if (msgId < FirstConfigEvent || msgId > LastConfigEvent || !data) return;
    delete static_cast<Json::Value*>(data);
}

}  // namespace Veko::Kernel
