/*
 * Creates, starts and removes timers of the time service and ties each to a message proxy by a
 * filter named after the timer's id. TimerSet keeps the proxies by id; a proxy's destructor
 * removes filter and timer, so the message proxy must outlive the set.
 */
#include "smartorder/TimerSet.h"

#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "smartorder/StrategyMsgProxy.h"

namespace Veko::AutoOrder {

namespace {

Utility::Handle<Interface::TimeServiceI> TimeService()
{
    return Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
}

}  // namespace

TimerProxy::~TimerProxy()
{
    if (m_msgProxy)
        if (const auto proxy = m_msgProxy->GetMsgProxy()) proxy->RemoveFilterByName(m_timerId);
    if (const auto times = TimeService()) times->DeleteTimer(m_timerId);
}

bool TimerProxy::Create()
{
    const auto times = TimeService();
    if (!times || !m_msgProxy) return false;
    // Comes before the filter, which needs the id made here.
    m_timerId = times->CreateTimer(m_params);
    // The time service files each timer in the container under its id, as a filter.
    if (const auto proxy = m_msgProxy->GetMsgProxy()) proxy->AddFilterByName(m_timerId);
    return true;
}

bool TimerProxy::Enable()
{
    const auto times = TimeService();
    if (!times) return false;
    times->StartTimer(m_timerId);
    return true;
}

bool TimerProxy::Disable()
{
    const auto times = TimeService();
    if (!times) return false;
    times->StopTimer(m_timerId);
    return true;
}

// An id that is not text reads as empty.
std::wstring TimerProxy::GetTimerId() const { return m_timerId.isString() ? m_timerId.asString() : std::wstring(); }

TimerSet::~TimerSet() { m_msgProxy = nullptr; }

std::wstring TimerSet::AddTimer(const Json::Value& params)
{
    auto proxy = std::make_shared<TimerProxy>(m_msgProxy, params);
    if (proxy->Create()) proxy->Enable();
    const std::wstring id = proxy->GetTimerId();
    // Filed even when creation failed, under whatever id the proxy reports.
    m_timers.Set(id, std::move(proxy));
    return id;
}

void TimerSet::RemoveTimer(const std::wstring& id)
{
    // Stops the timer at once; deleting it waits for the proxy's last owner to let go.
    if (const auto proxy = m_timers.Get(id)) proxy->Disable();
    m_timers.Erase(id);
}

}  // namespace Veko::AutoOrder
