// Per-thread message queues and the pump.
//
// Retrieval order follows Windows: incoming sends run first (they are never returned), then
// posted messages, input, WM_QUIT, WM_PAINT and last WM_TIMER. A cross-thread send queues a
// SentMessage on the receiver and waits; the receiver runs it inside its own retrieval calls
// or inside its own cross-thread send wait, so nested modal loops answer sends as well.
#include "user_state.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/clock.h"
#include "platform/window_surface.h"

namespace platform::user {

std::atomic<std::uint64_t> g_procEpoch { 1 };
std::atomic<const Backend*> g_backend { nullptr };

namespace {

// The procedure of the window whose message Retrieve returned last, so that the usual
// Get-then-Dispatch pair takes the lock once.
struct DispatchCache {
    HWND hwnd;
    WNDPROC proc { nullptr };
    std::uint64_t epoch { 0 };
};
thread_local DispatchCache t_dispatch __attribute__((tls_model("initial-exec")));
// The same for the window of the last same-thread send, so that repeated sends skip the lock.
thread_local DispatchCache t_send __attribute__((tls_model("initial-exec")));

bool InRange(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

bool MatchesWindowLocked(HWND msgHwnd, HWND filter)
{
    if (!filter) return true;
    if (filter == HWND(0xFFFFFFFFu)) return !msgHwnd;
    if (msgHwnd == filter) return true;
    for (Window* w = FindLocked(msgHwnd); w && (w->style & WS_CHILD); w = FindLocked(w->parent))
        if (w->parent == filter) return true;
    return false;
}

void RunIncomingSend(const std::shared_ptr<SentMessage>& sent)
{
    auto& q = *CurrentQueue();
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        q.inSend++;
    }
    const LRESULT result = SendSameThread(sent->hwnd, sent->message, sent->wParam, sent->lParam);
    std::lock_guard<std::mutex> guard(State().mutex);
    q.inSend--;
    sent->result = result;
    sent->done = true;
    if (sent->sender) WakeLocked(*sent->sender);
}

// Runs every pending incoming send; the lock is released around each.
bool RunIncomingSends(ThreadQueue& q, std::unique_lock<std::mutex>& lock)
{
    bool any = false;
    while (!q.sends.empty()) {
        auto sent = q.sends.front();
        q.sends.pop_front();
        lock.unlock();
        RunIncomingSend(sent);
        lock.lock();
        any = true;
    }
    return any;
}

void StampLocked(ThreadQueue& q, MSG& msg)
{
    msg.time = MessageTime();
    msg.pt = State().cursor;
    (void)q;
}

// Book-keeping of a retrieved message, read from the queued copy before it is handed out.
[[gnu::always_inline]] inline void NoteRetrievedLocked(ThreadQueue& q, const MSG& m)
{
    q.lastMessageTime = m.time;
    q.lastMessagePos = m.pt;
    if (t_dispatch.hwnd == m.hwnd && t_dispatch.epoch == g_procEpoch.load(std::memory_order_relaxed)) return;
    if (Window* w = FindLocked(m.hwnd); w && w->tid == q.tid)
        t_dispatch = DispatchCache { m.hwnd, w->proc, g_procEpoch.load(std::memory_order_relaxed) };
}

// Milliseconds until a timer falls due, for a wait in the display's loop (-1: none, or the
// virtual clock, whose moves wake every queue).
int TimeoutUntil(std::uint64_t due)
{
    if (due == 0 || IsVirtualClock()) return -1;
    const std::uint64_t now = NowMs();
    return due > now ? static_cast<int>(std::min<std::uint64_t>(due - now, 1u << 30)) : 0;
}

// The backend's thread sleeps in the display's main loop instead of on its condition variable;
// posts, sends and timers from other threads wake it there.
void WaitForDisplayLocked(ThreadQueue& q, std::unique_lock<std::mutex>& lock, const Backend& backend, int timeoutMs)
{
    q.waiting++;
    q.displayWait = true;
    lock.unlock();
    ReportHeldDcDamage();
    backend.wait(timeoutMs);
    lock.lock();
    q.displayWait = false;
    q.waiting--;
}

enum class Found { None, Message, Retry };

// One pass over the queue in priority order. The lock may be released (input preprocessing).
Found TakeOne(ThreadQueue& q, std::unique_lock<std::mutex>& lock, MSG& out, HWND filter, UINT lo, UINT hi,
              bool remove)
{
    if (!filter && lo == 0 && hi == 0 && !q.posted.empty()) {
        // The usual unfiltered GetMessage: the oldest posted message.
        NoteRetrievedLocked(q, q.posted.front());
        out = q.posted.front();
        if (remove) q.posted.pop_front();
        return Found::Message;
    }
    for (std::size_t i = 0; i < q.posted.size(); ++i) {
        const MSG& m = q.posted[i];
        if (!InRange(m.message, lo, hi) || !MatchesWindowLocked(m.hwnd, filter)) continue;
        NoteRetrievedLocked(q, m);
        out = m;
        if (remove) {
            if (i == 0) q.posted.pop_front();
            else q.posted.erase(i);
        }
        return Found::Message;
    }
    for (auto it = q.input.begin(); it != q.input.end(); ++it) {
        if (!InRange(it->msg.message, lo, hi) || !MatchesWindowLocked(it->msg.hwnd, filter)) continue;
        const QueuedInput in = *it;
        if (remove) q.input.erase(it);
        lock.unlock();
        const bool keep = PreprocessInput(in, remove);
        lock.lock();
        if (!keep) return Found::Retry;
        NoteRetrievedLocked(q, in.msg);
        out = in.msg;
        return Found::Message;
    }
    if (q.quit && InRange(WM_QUIT, lo, hi)) {
        out = MSG {};
        out.message = WM_QUIT;
        out.wParam = static_cast<WPARAM>(q.quitCode);
        StampLocked(q, out);
        NoteRetrievedLocked(q, out);
        if (remove) q.quit = false;
        return Found::Message;
    }
    if (q.paintCount > 0 && InRange(WM_PAINT, lo, hi)) {
        if (HWND h = FindWindowToPaintLocked(q, filter)) {
            out = MSG {};
            out.hwnd = h;
            out.message = WM_PAINT;
            StampLocked(q, out);
            NoteRetrievedLocked(q, out);
            return Found::Message;
        }
    }
    // A hover falling due is posted now and taken in the next pass; messages the filters passed
    // over are no reason to look again.
    if (CheckHoverLocked(q)) return Found::Retry;
    if (!q.timers.empty() && InRange(WM_TIMER, lo, hi) && TakeDueTimerLocked(q, filter, remove, out)) {
        StampLocked(q, out);
        NoteRetrievedLocked(q, out);
        return Found::Message;
    }
    return Found::None;
}

// Everything but the usual case: filters, sends to run, input, timers, painting and waits.
[[gnu::noinline]] bool RetrieveSlowLocked(ThreadQueue& q, std::unique_lock<std::mutex>& lock, MSG& found, HWND filter,
                                          UINT lo, UINT hi, bool remove, bool wait)
{
    bool polled = false;
    for (;;) {
        if (!q.sends.empty()) RunIncomingSends(q, lock);
        const Found f = TakeOne(q, lock, found, filter, lo, hi, remove);
        if (f == Found::Message) return true;
        if (f == Found::Retry) continue;
        if (!q.sends.empty()) continue;
        const Backend* backend = ActiveBackend();
        const bool display = backend && backend->thread == q.tid;
        if (!wait) {
            // A peek also looks at what the display has for us, once.
            if (!display || polled) return false;
            polled = true;
            WaitForDisplayLocked(q, lock, *backend, 0);
            continue;
        }
        const std::uint64_t due = NextTimerDueLocked(q);
        if (display) {
            WaitForDisplayLocked(q, lock, *backend, TimeoutUntil(due));
            continue;
        }
        q.waiting++;
        if (due == 0 || IsVirtualClock()) {
            q.cv.wait(lock);
        } else {
            const std::uint64_t now = NowMs();
            if (due > now) q.cv.wait_for(lock, std::chrono::milliseconds(due - now));
        }
        q.waiting--;
    }
}

bool Retrieve(MSG* msg, HWND filter, UINT lo, UINT hi, UINT flags, bool wait)
{
    ThreadQueue& q = *CurrentQueue();
    const bool remove = (flags & PM_REMOVE) != 0;
    {
        std::unique_lock<std::mutex> lock(State().mutex);
        if (!filter && lo == 0 && hi == 0 && q.sends.empty() && !q.posted.empty()) [[likely]] {
            // The usual unfiltered loop with a posted message waiting and no send to run first.
            const MSG& m = q.posted.front();
            NoteRetrievedLocked(q, m);
            *msg = m;
            if (remove) q.posted.pop_front();
        } else if (!RetrieveSlowLocked(q, lock, *msg, filter, lo, hi, remove, wait)) {
            return false;
        }
    }
    if (AnyHooks(WH_GETMESSAGE))
        CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(msg));
    return true;
}

}  // namespace

DWORD MessageTime()
{
    if (IsVirtualClock()) return static_cast<DWORD>(NowMs());
    // Message times have the tick count's coarse resolution, as on Windows; the coarse clock
    // shares the steady clock's origin and costs far less per message.
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<DWORD>(static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000);
}

namespace {

[[gnu::always_inline]] inline void PostInPlaceLocked(ThreadQueue& q, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                                     DWORD time)
{
    // Filled in place: building the message aside and copying it in stalls on store forwarding.
    MSG& m = q.posted.emplace_back();
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = time;
    m.pt = State().cursor;
    WakeLocked(q);
}

}  // namespace

void PostLocked(ThreadQueue& q, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    PostInPlaceLocked(q, hwnd, msg, wParam, lParam, MessageTime());
}

void PostInputLocked(ThreadQueue& q, const QueuedInput& in)
{
    q.input.push_back(in);
    WakeLocked(q);
}

void PurgeWindowLocked(Window& w)
{
    auto& q = *w.queue;
    q.posted.eraseIf([&](const MSG& m) {
        if (m.hwnd != w.handle) return false;
        if (w.purgeCleanup) State().purged.emplace_back(w.purgeCleanup, m);
        return true;
    });
    // The window's keys still reach the thread's key state, so that a release queued for a
    // closing window does not leave its key held; later input of the same key sets it itself.
    const auto isKey = [](const QueuedInput& k) { return k.msg.message >= WM_KEYFIRST && k.msg.message <= WM_KEYLAST; };
    for (const QueuedInput& in : q.input) {
        if (in.msg.hwnd != w.handle || !isKey(in)) continue;
        const bool other = std::any_of(q.input.begin(), q.input.end(), [&](const QueuedInput& o) {
            return o.msg.hwnd != w.handle && isKey(o) && o.vk == in.vk;
        });
        if (!other) NoteGoneKeyLocked(q, in);
    }
    std::erase_if(q.input, [&](const QueuedInput& m) { return m.msg.hwnd == w.handle; });
}

void RunPurgedCleanups()
{
    std::vector<std::pair<PurgedMessageCleanup, MSG>> purged;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        purged.swap(State().purged);
    }
    for (const auto& [cleanup, message] : purged) cleanup(message);
}

}  // namespace platform::user

using namespace platform::user;

BOOL SetPurgedMessageCleanup(HWND hwnd, PurgedMessageCleanup cleanup)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    if (!w) return FALSE;
    w->purgeCleanup = cleanup;
    return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!hwnd) return PostThreadMessageW(CurrentThreadId(), msg, wParam, lParam);
    auto& s = State();
    // The clock is read before the lock is taken, which keeps the lock's hold short.
    const DWORD time = MessageTime();
    std::lock_guard<std::mutex> guard(s.mutex);
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : TopLevelWindowsLocked())
            if (Window* w = FindLocked(top); w && w->queue) PostInPlaceLocked(*w->queue, top, msg, wParam, lParam, time);
        return TRUE;
    }
    Window* w = CheckLocked(hwnd);
    if (!w || !w->queue || !w->queue->alive) return FALSE;
    PostInPlaceLocked(*w->queue, hwnd, msg, wParam, lParam, time);
    return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (threadId == CurrentThreadId()) CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    auto q = QueueOfLocked(threadId);
    if (!q || !q->alive) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    PostLocked(*q, HWND(), msg, wParam, lParam);
    return TRUE;
}

static LRESULT SendCrossThread(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool notify)
{
    const auto& self = CurrentQueue();
    auto& s = State();
    std::unique_lock<std::mutex> lock(s.mutex);
    Window* w = CheckLocked(hwnd);
    if (!w || IsDesktop(hwnd)) return 0;
    if (w->tid == self->tid) {
        const WNDPROC proc = w->proc;
        t_send = DispatchCache { hwnd, proc, g_procEpoch.load(std::memory_order_relaxed) };
        lock.unlock();
        if (AnyHooks(WH_CALLWNDPROC) || AnyHooks(WH_CALLWNDPROCRET)) return SendSameThread(hwnd, msg, wParam, lParam);
        return CallProcDirect(proc, hwnd, msg, wParam, lParam, true);
    }
    auto target = w->queue;
    if (!target || !target->alive) return 0;
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = msg;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->notify = notify;
    if (!notify) sent->sender = self;
    target->sends.push_back(sent);
    WakeLocked(*target);
    if (notify) return TRUE;
    while (!sent->done) {
        // Sends to us while we wait are answered, so two threads sending to each other never deadlock.
        if (RunIncomingSends(*self, lock)) continue;
        if (const Backend* b = ActiveBackend(); b && b->thread == self->tid) {
            WaitForDisplayLocked(*self, lock, *b, -1);
            continue;
        }
        self->waiting++;
        self->cv.wait(lock);
        self->waiting--;
    }
    return sent->result;
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> tops;
        {
            std::lock_guard<std::mutex> guard(State().mutex);
            tops = TopLevelWindowsLocked();
        }
        for (HWND h : tops) SendCrossThread(h, msg, wParam, lParam, false);
        return 0;
    }
    const DispatchCache& cache = t_send;
    if (cache.hwnd == hwnd && cache.epoch == g_procEpoch.load(std::memory_order_relaxed) &&
        !AnyHooks(WH_CALLWNDPROC) && !AnyHooks(WH_CALLWNDPROCRET))
        return CallProcDirect(cache.proc, hwnd, msg, wParam, lParam, true);
    return SendCrossThread(hwnd, msg, wParam, lParam, false);
}

BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SendCrossThread(hwnd, msg, wParam, lParam, true);
    return TRUE;
}

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (hwnd && hwnd != HWND(0xFFFFFFFFu) && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    Retrieve(msg, hwnd, filterMin, filterMax, PM_REMOVE, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg) return FALSE;
    return Retrieve(msg, hwnd, filterMin, filterMax, removeFlags, false) ? TRUE : FALSE;
}

BOOL WaitMessage()
{
    const auto& q = CurrentQueue();
    std::unique_lock<std::mutex> lock(State().mutex);
    for (;;) {
        RunIncomingSends(*q, lock);
        if (!q->posted.empty() || !q->input.empty() || q->quit || q->paintCount > 0) return TRUE;
        const std::uint64_t due = NextTimerDueLocked(*q);
        if (due && platform::NowMs() >= due) return TRUE;
        if (const Backend* b = ActiveBackend(); b && b->thread == q->tid) {
            WaitForDisplayLocked(*q, lock, *b, TimeoutUntil(due));
            continue;
        }
        q->waiting++;
        if (due == 0 || platform::IsVirtualClock()) q->cv.wait(lock);
        else q->cv.wait_for(lock, std::chrono::milliseconds(due - platform::NowMs()));
        q->waiting--;
    }
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (msg->hwnd && !IsWindow(msg->hwnd)) return 0;
        proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(platform::NowMs()));
        return 0;
    }
    if (!msg->hwnd) return 0;
    const DispatchCache& cache = t_dispatch;
    if (cache.hwnd == msg->hwnd && cache.epoch == g_procEpoch.load(std::memory_order_relaxed))
        return CallProcDirect(cache.proc, msg->hwnd, msg->message, msg->wParam, msg->lParam, false);
    WNDPROC proc;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = CheckLocked(msg->hwnd);
        if (!w || IsDesktop(msg->hwnd)) return 0;
        if (w->tid != CurrentThreadId()) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return 0;
        }
        proc = w->proc;
    }
    return CallProcDirect(proc, msg->hwnd, msg->message, msg->wParam, msg->lParam, false);
}

void PostQuitMessage(int exitCode)
{
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    q->quit = true;
    q->quitCode = exitCode;
    WakeLocked(*q);
}

BOOL InSendMessage()
{
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    return q->inSend > 0;
}

DWORD GetQueueStatus(UINT flags)
{
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    DWORD status = 0;
    if (!q->posted.empty()) status |= QS_POSTMESSAGE;
    if (!q->sends.empty()) status |= QS_SENDMESSAGE;
    if (q->paintCount > 0) status |= QS_PAINT;
    for (auto& in : q->input) {
        const UINT m = in.msg.message;
        if (m >= WM_KEYFIRST && m <= WM_KEYLAST) status |= QS_KEY;
        else if (m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE) status |= QS_MOUSEMOVE;
        else status |= QS_MOUSEBUTTON;
    }
    const std::uint64_t due = NextTimerDueLocked(*q);
    if (due && platform::NowMs() >= due) status |= QS_TIMER;
    status &= flags;
    return MAKELONG(static_cast<WORD>(status), static_cast<WORD>(status));
}

DWORD GetMessageTime()
{
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    return q->lastMessageTime;
}

DWORD GetMessagePos()
{
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    return MAKELONG(static_cast<WORD>(q->lastMessagePos.x), static_cast<WORD>(q->lastMessagePos.y));
}

BOOL CallMsgFilterW(MSG* msg, int code)
{
    if (!msg || !AnyHooks(WH_MSGFILTER)) return FALSE;
    return CallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}
