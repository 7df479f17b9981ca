#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "vekopython/ScriptWatchdog.h"

namespace Veko::Python {

namespace {

using Clock = std::chrono::steady_clock;

struct Call {
    unsigned long thread { 0 };
    Clock::time_point deadline {};
    bool limited { false };
    std::function<void()> onExpiry;
    bool expired { false };
    bool excPending { false };
};

// The guarded calls and the thread that watches their deadlines. One per library, made on
// first use and never destroyed: its thread may still wait when the library's statics go.
// m_lock guards the table; the watcher takes the GIL only without m_lock, and the callers hold
// the GIL when they take m_lock, so the watcher's hand-over of TimeoutError and a call's end
// never overlap.
class Watchdog {
public:
    static Watchdog& Instance()
    {
        static Watchdog* const watchdog = new Watchdog();
        return *watchdog;
    }

    std::uint64_t Enter(std::uint32_t limitMs, std::function<void()> onExpiry)
    {
        std::lock_guard lock(m_lock);
        const std::uint64_t id = ++m_nextId;
        Call& call = m_calls[id];
        call.thread = PyThread_get_thread_ident();
        call.limited = limitMs > 0;
        call.deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        call.onExpiry = std::move(onExpiry);
        if (!m_thread.joinable()) m_thread = std::thread([this] { Watch(); });
        // A watcher that wakes before this deadline sees the call then; waking it for every call
        // would cost a thread switch per call into a script.
        if (call.limited && call.deadline < m_wakeAt) m_changed.notify_all();
        return id;
    }

    // The caller holds the GIL.
    void Leave(std::uint64_t id)
    {
        std::lock_guard lock(m_lock);
        const auto found = m_calls.find(id);
        if (found == m_calls.end()) return;
        // A TimeoutError handed over as the call ended would hit the caller's next script.
        if (found->second.excPending) PyThreadState_SetAsyncExc(found->second.thread, nullptr);
        m_calls.erase(found);
    }

    bool Expired(std::uint64_t id)
    {
        std::lock_guard lock(m_lock);
        const auto found = m_calls.find(id);
        return found != m_calls.end() && found->second.expired;
    }

    void InterruptAll()
    {
        std::vector<std::uint64_t> ids;
        {
            std::lock_guard lock(m_lock);
            for (auto& [id, call] : m_calls) {
                if (ExpireUnderLock(call)) ids.push_back(id);
            }
        }
        HandOver(ids);
    }

private:
    Watchdog() = default;

    // Marks the call expired and runs its callback, once; true the first time.
    static bool ExpireUnderLock(Call& call)
    {
        if (call.expired) return false;
        call.expired = true;
        if (call.onExpiry) call.onExpiry();
        return true;
    }

    // The error a stopped call raises: a TimeoutError that names itself in its text, since
    // the reports of errors give the value's text only. Made once; the caller holds the GIL.
    static PyObject* TimeoutErrorClass()
    {
        static PyObject* made = nullptr;
        if (made) return made;
        PyObject* globals = PyDict_New();
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
        PyObject* result = PyRun_String("class TimeoutError(TimeoutError):\n"
                                        "    def __str__(self):\n"
                                        "        return 'TimeoutError: the script ran past its time limit'\n",
                                        Py_file_input, globals, globals);
        if (result) {
            made = PyDict_GetItemString(globals, "TimeoutError");
            Py_XINCREF(made);
            Py_DECREF(result);
        } else {
            PyErr_Clear();
        }
        Py_DECREF(globals);
        return made ? made : PyExc_TimeoutError;
    }

    // Hands TimeoutError to the threads of the calls still running.
    void HandOver(const std::vector<std::uint64_t>& ids)
    {
        if (ids.empty() || !Py_IsInitialized()) return;
        const PyGILState_STATE gil = PyGILState_Ensure();
        PyObject* const error = TimeoutErrorClass();
        {
            std::lock_guard lock(m_lock);
            for (const std::uint64_t id : ids) {
                const auto found = m_calls.find(id);
                if (found == m_calls.end()) continue;
                found->second.excPending = PyThreadState_SetAsyncExc(found->second.thread, error) > 0;
            }
        }
        PyGILState_Release(gil);
    }

    void Watch()
    {
        std::unique_lock lock(m_lock);
        for (;;) {
            const Clock::time_point now = Clock::now();
            std::vector<std::uint64_t> due;
            Clock::time_point next = Clock::time_point::max();
            for (auto& [id, call] : m_calls) {
                if (!call.limited || call.expired) continue;
                if (call.deadline <= now) {
                    if (ExpireUnderLock(call)) due.push_back(id);
                } else {
                    next = std::min(next, call.deadline);
                }
            }
            if (!due.empty()) {
                lock.unlock();
                HandOver(due);
                lock.lock();
                continue;
            }
            m_wakeAt = next;
            if (next == Clock::time_point::max()) m_changed.wait(lock);
            else m_changed.wait_until(lock, next);
            m_wakeAt = Clock::time_point::min();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<std::uint64_t, Call> m_calls;
    std::uint64_t m_nextId { 0 };
    // When the watcher wakes by itself; min() while it runs (or before it first waits).
    Clock::time_point m_wakeAt { Clock::time_point::min() };
    std::thread m_thread;
};

// The outermost guard of the calling thread; 0 when none stands.
thread_local std::uint64_t t_outer = 0;

}  // namespace

ScriptCallGuard::ScriptCallGuard(std::uint32_t limitMs, std::function<void()> onExpiry)
{
    if (t_outer != 0 || !Py_IsInitialized()) return;
    m_id = Watchdog::Instance().Enter(limitMs, std::move(onExpiry));
    t_outer = m_id;
}

ScriptCallGuard::~ScriptCallGuard()
{
    if (m_id == 0) return;
    Watchdog::Instance().Leave(m_id);
    t_outer = 0;
}

bool ScriptCallGuard::Expired() const
{
    return Watchdog::Instance().Expired(m_id != 0 ? m_id : t_outer);
}

void InterruptAllScriptCalls() { Watchdog::Instance().InterruptAll(); }

}  // namespace Veko::Python
