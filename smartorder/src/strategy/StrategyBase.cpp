/*
 * Holds what the two strategies share: the message proxy, the timers, registration for messages
 * and the rule that one instance per comment runs at a time. Start claims the comment in a
 * process-wide map and then registers the message numbers; OnStop removes them and gives the claim
 * back. MakeMsgProxy has to come before MakeTimers and Start, as both depend on the proxy.
 */
#include "smartorder/strategy/StrategyBase.h"

#include <map>
#include <mutex>

#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "smartorder/StrategyMsgProxy.h"
#include "smartorder/TimerSet.h"
#include "smartorder/reorder/ReorderNotices.h"

namespace Veko::AutoOrder {

namespace {

// The running instance of each strategy, by its comment.
std::mutex g_runningLock;
// The pointers do not own the strategies, so an instance has to take itself out before it is
// destroyed. Access needs g_runningLock.
std::map<std::wstring, const StrategyBase*> g_running;

}  // namespace

StrategyBase::StrategyBase(std::wstring comment, std::vector<std::uint32_t> numbers, std::vector<std::uint32_t> stopOrder,
                           std::int32_t withoutProxy)
    : m_comment(std::move(comment)), m_numbers(std::move(numbers)), m_stopOrder(std::move(stopOrder)),
      m_withoutProxy(withoutProxy)
{
}

// Covers an instance that is destroyed without OnStop or OnDestroy, which would otherwise leave a
// dangling pointer in the map.
StrategyBase::~StrategyBase() { LeaveRunning(); }

// Empty until the platform has set an instance, so that has to happen before MakeMsgProxy puts the
// id into the user data.
std::wstring StrategyBase::stgyId() const { return m_inst ? m_inst->GetStgyInfo().StgyId : std::wstring(); }

bool StrategyBase::MakeMsgProxy()
{
    Json::Value user(Json::objectValue);
    user[L"StrategyID"] = stgyId();
    user[L"Comment"] = m_comment;
    m_msgProxy = std::make_unique<StrategyMsgProxy>(user);
    m_msgProxy->Init();
    return static_cast<bool>(m_msgProxy);
}

bool StrategyBase::MakeTimers()
{
    m_timers = std::make_unique<TimerSet>(m_msgProxy.get());
    return static_cast<bool>(m_timers);
}

void StrategyBase::DropTimers() { m_timers.reset(); }

void StrategyBase::DropMsgProxy()
{
    // Without a proxy the instance can no longer receive messages, so it also gives up its claim.
    LeaveRunning();
    m_msgProxy.reset();
}

std::int32_t StrategyBase::Start()
{
    if (!m_msgProxy) return m_withoutProxy;
    {
        std::lock_guard lock(g_runningLock);
        const auto running = g_running.find(m_comment);
        // The same instance may start again; only a different one under this comment is refused,
        // before it has registered for any message.
        if (running != g_running.end() && running->second != this) {
            LogText(1, m_comment + L"已有一个运行中的实例，不再启动第二个：" + stgyId());
            return -1;
        }
        g_running[m_comment] = this;
    }
    for (const std::uint32_t number : m_numbers)
        if (const auto proxy = m_msgProxy->GetMsgProxy()) proxy->AddMsg(number, Json::Value());
    return 0;
}

std::int32_t StrategyBase::OnStop(const Json::Value&)
{
    if (!m_msgProxy) return m_withoutProxy;
    for (const std::uint32_t number : m_stopOrder)
        if (const auto proxy = m_msgProxy->GetMsgProxy()) proxy->RemoveMsg(number);
    // The claim is released after the messages are removed, so a successor does not start while
    // this instance is still registered.
    LeaveRunning();
    return 0;
}

void StrategyBase::NoteMessage(const wchar_t* who, long type) const
{
    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
        log->Reserved9(15, Json::Value(), std::wstring(who) + L"::OnMsg,m_iMsg=" + std::to_wstring(type), std::wstring(),
                       PlugInModule);
}

void StrategyBase::LeaveRunning()
{
    std::lock_guard lock(g_runningLock);
    const auto running = g_running.find(m_comment);
    // The entry is erased only if it is this instance's own. A second instance that was refused
    // can therefore be destroyed without ending the claim of the first.
    if (running != g_running.end() && running->second == this) g_running.erase(running);
}

}  // namespace Veko::AutoOrder
