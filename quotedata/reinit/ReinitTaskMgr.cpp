/*
 * Gathers markets in a set and hands them to one re-initialisation thread when a delay has passed.
 * AddMarket fills the set and starts the timer, whose tick is recognised by IsMyTimer and leads to
 * RunNow, which ends the previous thread before it starts the next. Reset, also run by the
 * destructor, stops timer and thread. Queue, timer and thread each have their own lock, and a
 * further one guards the shared instance.
 */
#include "reinit/ReinitTaskMgr.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"

namespace Veko {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

constexpr const wchar_t* ReinitTaskMgrModuleName = L"ReinitTaskMgr";
constexpr int QueueLogLevel = 5;
constexpr int TimerLogLevel = 1;
constexpr int TracedDelaySeconds = 5;
constexpr int MinDelaySeconds = 60;
constexpr int DelaySpanSeconds = 240;

std::mutex g_instanceLock;
std::shared_ptr<ReinitTaskMgr> g_instance;

void SystemLog(int level, const std::wstring& text)
{
    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(level, text, L"", ReinitTaskMgrModuleName);
}

Utility::Handle<MarketReinitThread> MakeServiceThread(const ReinitTaskMgr::MarketSet& markets)
{
    return Utility::Handle<MarketReinitThread>(new MarketReinitThread(markets));
}

}  // namespace

long TracerPidOf(const std::string& statusText)
{
    static constexpr std::string_view Label = "TracerPid:";
    std::istringstream lines(statusText);
    std::string line;
    while (std::getline(lines, line)) {
        // The label must begin the line. For "TracerPid:\t1234" strtol skips the tab and gives
        // 1234; without a tracer the value is 0.
        if (line.compare(0, Label.size(), Label) != 0) continue;
        return std::strtol(line.c_str() + Label.size(), nullptr, 10);
    }
    return 0;
}

bool IsTracerAttached()
{
    std::ifstream status("/proc/self/status");
    // A status file that cannot be opened counts as no tracer, which leads to the long delay.
    if (!status) return false;
    const std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    return TracerPidOf(text) != 0;
}

ReinitTaskMgr::DelaySource ReinitTaskMgr::DefaultDelaySource()
{
    return { IsTracerAttached, [] { return std::rand(); } };
}

ReinitTaskMgr::ReinitTaskMgr() : ReinitTaskMgr(MakeServiceThread, DefaultDelaySource()) {}

ReinitTaskMgr::ReinitTaskMgr(ThreadMaker maker, DelaySource delays)
    : m_maker(maker ? std::move(maker) : ThreadMaker(MakeServiceThread)), m_delays(std::move(delays))
{
    // Empty functions are filled in here, so NextDelaySeconds can call both without a test.
    const DelaySource defaults = DefaultDelaySource();
    if (!m_delays.tracerAttached) m_delays.tracerAttached = defaults.tracerAttached;
    if (!m_delays.random) m_delays.random = defaults.random;
}

ReinitTaskMgr::~ReinitTaskMgr() { Reset(); }

// The reference does not keep the manager alive; a caller that may overlap with DestroyInstance
// needs SharedInstance.
ReinitTaskMgr& ReinitTaskMgr::Instance() { return *SharedInstance(); }

std::shared_ptr<ReinitTaskMgr> ReinitTaskMgr::SharedInstance()
{
    std::lock_guard guard(g_instanceLock);
    if (!g_instance) g_instance = std::make_shared<ReinitTaskMgr>();
    return g_instance;
}

void ReinitTaskMgr::DestroyInstance()
{
    // Declared before the guard and so destroyed after it: if this is the last holder, the wait
    // for the running thread happens with the instance lock already released.
    std::shared_ptr<ReinitTaskMgr> ending;
    std::lock_guard guard(g_instanceLock);
    ending = std::move(g_instance);
}

void ReinitTaskMgr::AddMarket(int marketId)
{
    bool wasEmpty = false;
    bool known = false;
    {
        Guard guard(m_queueLock);
        // Read before the insertion: with an empty queue, adding 5 starts the timer, adding 7 only
        // joins the queue, and adding 5 again is not even logged.
        wasEmpty = m_queue.empty();
        known = !m_queue.insert(marketId).second;
    }
    if (wasEmpty) StartTimer();
    if (!known) {
        SystemLog(QueueLogLevel,
                  L"市场加入待重新初始化列表|" + std::to_wstring(marketId) + L"|" + (wasEmpty ? L"Start" : L""));
    }
}

void ReinitTaskMgr::RunNow()
{
    StopTimer();
    Guard threadGuard(m_threadLock);
    EndThread();
    // Taken only after the old thread has ended, so AddMarket is not held up by that wait. It is
    // then kept until the queue is cleared, or a market added between the copy and the clearing
    // would be lost.
    Guard queueGuard(m_queueLock);
    m_thread = m_maker(m_queue);
    if (m_thread) m_threadControl = m_thread->Start();
    m_queue.clear();
}

bool ReinitTaskMgr::IsMyTimer(const Json::Value& timerId)
{
    Guard guard(m_timerLock);
    // Without a timer nothing is this manager's: a tick without an identifier is nobody's.
    return m_timerRunning && timerId == m_timerId;
}

void ReinitTaskMgr::Reset()
{
    StopTimer();
    Guard guard(m_threadLock);
    EndThread();
}

int ReinitTaskMgr::NextDelaySeconds() const
{
    if (m_delays.tracerAttached()) return TracedDelaySeconds;
    // Taken as unsigned, so a negative number from a replaced generator stays in the span.
    return MinDelaySeconds + static_cast<int>(static_cast<unsigned>(m_delays.random()) % DelaySpanSeconds);
}

ReinitTaskMgr::MarketSet ReinitTaskMgr::QueuedMarkets() const
{
    Guard guard(m_queueLock);
    return m_queue;
}

Json::Value ReinitTaskMgr::TimerId() const
{
    Guard guard(m_timerLock);
    return m_timerId;
}

bool ReinitTaskMgr::HasThread() const
{
    Guard guard(m_threadLock);
    return static_cast<bool>(m_thread);
}

void ReinitTaskMgr::StartTimer()
{
    Guard guard(m_timerLock);
    if (m_timerRunning) return;
    const auto timers = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    if (!timers) return;
    const int delay = NextDelaySeconds();
    Json::Value options(Json::objectValue);
    // In milliseconds: a delay of 75 seconds becomes 75000.
    options[L"DueTime"] = delay * 1000;
    m_timerId = timers->CreateTimer(options);
    // Identifier and flag are both set under the timer lock, so a tick that comes at once waits in
    // IsMyTimer until they are complete.
    timers->StartTimer(m_timerId);
    m_timerRunning = true;
    SystemLog(TimerLogLevel, L"重新初始化任务定时器启动|" + std::to_wstring(delay) + L"s");
}

void ReinitTaskMgr::StopTimer()
{
    Guard guard(m_timerLock);
    // The flag first: at process end the manager stops with no services left to ask.
    if (!m_timerRunning) return;
    const auto timers = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    if (!timers) return;
    timers->StopTimer(m_timerId);
    timers->DeleteTimer(m_timerId);
    m_timerId = Json::Value();
    m_timerRunning = false;
    SystemLog(TimerLogLevel, L"重新初始化任务定时器停止");
}

void ReinitTaskMgr::EndThread()
{
    if (!m_thread) return;
    // The flag has to come before the join, which otherwise lasts for the whole run; even so it
    // waits for the step in progress. The re-initialisation thread must never get here itself, as
    // it would wait for its own end.
    m_thread->Stop();
    m_threadControl.Join();
    m_thread = Utility::Handle<MarketReinitThread>();
}

}  // namespace Veko
