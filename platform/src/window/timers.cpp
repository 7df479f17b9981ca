// Window and thread timers on the layer's clock. A due timer yields one WM_TIMER at a time,
// at the lowest priority; periods missed while the thread was busy are not queued up.
#include "user_state.h"

#include <algorithm>

#include "platform/clock.h"

namespace platform::user {

bool TakeDueTimerLocked(ThreadQueue& q, HWND filter, bool remove, MSG& out)
{
    const std::uint64_t now = NowMs();
    Timer* best = nullptr;
    for (auto& t : q.timers) {
        if (t.due > now) continue;
        if (filter && filter != HWND(0xFFFFFFFFu) && t.hwnd != filter) continue;
        if (filter == HWND(0xFFFFFFFFu) && t.hwnd) continue;
        if (!best || t.due < best->due) best = &t;
    }
    if (!best) return false;
    out = MSG {};
    out.hwnd = best->hwnd;
    out.message = WM_TIMER;
    out.wParam = best->id;
    out.lParam = reinterpret_cast<LPARAM>(best->proc);
    if (remove) best->due = now + best->elapse;
    return true;
}

std::uint64_t NextTimerDueLocked(const ThreadQueue& q)
{
    std::uint64_t due = 0;
    for (auto& t : q.timers)
        if (due == 0 || t.due < due) due = t.due;
    return due;
}

void KillWindowTimersLocked(ThreadQueue& q, HWND hwnd)
{
    std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace platform::user

using namespace platform::user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    const auto& self = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    std::shared_ptr<ThreadQueue> q = self;
    if (hwnd) {
        Window* w = CheckLocked(hwnd);
        if (!w) return 0;
        if (w->tid != self->tid) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    elapseMs = std::max(elapseMs, USER_TIMER_MINIMUM);
    if (!hwnd) {
        // Thread timers get a fresh id unless an existing one is named.
        const bool exists = std::any_of(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == id; });
        if (!exists) {
            UINT_PTR next = 0x7FFF;
            for (;;) {
                ++next;
                if (std::none_of(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == next; }))
                    break;
            }
            id = next;
        }
    }
    const std::uint64_t due = platform::NowMs() + elapseMs;
    for (auto& t : q->timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapseMs;
            t.due = due;
            t.proc = proc;
            return hwnd ? (id ? id : 1) : id;
        }
    }
    q->timers.push_back({ hwnd, id, elapseMs, due, proc });
    WakeLocked(*q);
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    const auto before = q->timers.size();
    std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    // A WM_TIMER already taken for this timer is not withdrawn, as on Windows.
    if (q->timers.size() == before) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
