#include "manager/RequestWaitTable.h"

#include <utility>

#include "platform/clock.h"
#include "platform/sync.h"
#include "sdk/core/Lock.h"

namespace Veko::Account {

namespace {

using Guard = Utility::LockT<Utility::RecMutex>;

}  // namespace

WaitEvent::WaitEvent() : m_event(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

WaitEvent::~WaitEvent()
{
    if (m_event) ::CloseHandle(m_event);
}

void WaitEvent::Signal()
{
    if (m_event) ::SetEvent(m_event);
}

void WaitEvent::Release()
{
    m_released = true;
    Signal();
}

bool WaitEvent::Wait(DWORD milliseconds, std::uint64_t sinceMs)
{
    return m_event && ::WaitForSingleObjectSince(m_event, milliseconds, sinceMs) == WAIT_OBJECT_0;
}

bool WaitEvent::Wait(DWORD milliseconds)
{
    return Wait(milliseconds, platform::NowMs());
}

void RequestWaitTable::Create(const Json::Value& key)
{
    Utility::Handle<WaitEvent> event(new WaitEvent());
    Guard guard(m_lock);
    m_events[key] = std::move(event);
}

void RequestWaitTable::Remove(const Json::Value& key)
{
    Guard guard(m_lock);
    m_events.erase(key);
}

bool RequestWaitTable::Has(const Json::Value& key)
{
    Guard guard(m_lock);
    return m_events.contains(key);
}

std::size_t RequestWaitTable::Size()
{
    Guard guard(m_lock);
    return m_events.size();
}

Utility::Handle<WaitEvent> RequestWaitTable::Get(const Json::Value& key)
{
    Guard guard(m_lock);
    const auto found = m_events.find(key);
    return found == m_events.end() ? Utility::Handle<WaitEvent>() : found->second;
}

Json::Value RequestWaitTable::SendAndWait(const std::function<Json::Value()>& send, bool& answered,
                                          DWORD milliseconds)
{
    answered = false;
    Json::Value result;
    Json::Value key;
    Utility::Handle<WaitEvent> event;
    std::uint64_t filedAt = 0;
    {
        Guard guard(m_lock);
        result = send();
        if (!result.isObject()) return result;
        // Read without adding the member.
        key = std::as_const(result)[L"5"];
        if (key.isNull()) return result;
        event = new WaitEvent();
        m_events[key] = event;
        filedAt = platform::NowMs();
    }
    answered = event->Wait(milliseconds, filedAt) && !event->Released();
    Guard guard(m_lock);
    // Only our own entry: a later request under the same number keeps its event.
    if (const auto found = m_events.find(key); found != m_events.end() && found->second == event)
        m_events.erase(found);
    return result;
}

bool RequestWaitTable::Signal(const Json::Value& key)
{
    Guard guard(m_lock);
    const auto found = m_events.find(key);
    if (found == m_events.end()) return false;
    found->second->Signal();
    return true;
}

void RequestWaitTable::ReleaseAll()
{
    Guard guard(m_lock);
    for (auto& [key, event] : m_events) event->Release();
}

}  // namespace Veko::Account
