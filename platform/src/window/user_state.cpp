// The window table, thread queues and the delivery path every message takes.
#include "user_state.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/clock.h"

namespace platform::user {
namespace {

// The low 16 bits hold the index plus one, so a low half of 0 can mean "no window" and FindLocked
// rejects it at once. Index 4 with generation 3 gives 0x30005.
HWND MakeHandle(std::uint32_t index, std::uint16_t generation)
{
    return HWND((static_cast<std::uint32_t>(generation) << kIndexBits) | (index + 1));
}

// Removes the thread's queue when the thread ends; its pending senders get 0.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        if (!queue) return;
        {
            auto& s = State();
            std::lock_guard<std::mutex> guard(s.mutex);
            queue->alive = false;
            for (auto& sent : queue->sends) {
                // Set under the mutex before the wake, so a sender that wakes finds its message
                // finished; the result keeps its initial 0.
                sent->done = true;
                if (sent->sender) WakeLocked(*sent->sender);
            }
            queue->sends.clear();
            FreeThreadWindowsLocked(queue->tid);
            s.queues.erase(queue->tid);
            t_currentQueue = nullptr;
        }
        // Stays outside the block above because it takes the mutex itself, and std::mutex cannot
        // be locked twice by one thread.
        RunPurgedCleanups();
    }
};

// The library is linked at start-up, so the cheaper initial-exec model is safe.
thread_local QueueHolder t_queue __attribute__((tls_model("initial-exec")));

void MakeDesktop(UserState& s)
{
    // Fills slot 0 by hand: AllocateHandleLocked calls State(), and g_state is still null here, so
    // that would re-enter MakeState. The desktop's handle comes out as 0x10001.
    auto desktop = std::make_shared<Window>();
    s.slots.push_back({ desktop, 1 });
    desktop->handle = MakeHandle(0, 1);
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    desktop->rcWindow = RECT { 0, 0, 1920, 1080 };
    desktop->rcClient = desktop->rcWindow;
    desktop->text = L"";
    s.desktop = desktop->handle;
    s.monitors.push_back({ RECT { 0, 0, 1920, 1080 }, RECT { 0, 0, 1920, 1040 }, true });
    s.cursor = POINT { 960, 540 };
}

}  // namespace

// The window holds its own reference to each cairo object through a raw pointer, so a Window must
// not be copied.
Window::~Window()
{
    if (update) cairo_region_destroy(update);
    if (surface) cairo_surface_destroy(surface);
    if (shape) cairo_region_destroy(shape);
}

UserState* g_state = nullptr;

UserState& MakeState()
{
    // The function-local static makes concurrent first callers wait for one initialisation. The
    // state is never deleted here, so thread-exit code such as ~QueueHolder can still use it.
    static UserState* state = [] {
        auto* s = new UserState;
        MakeDesktop(*s);
        g_state = s;
        // The listener locks the mutex, so clock listeners must be notified without it held.
        // WakeLocked skips queues whose thread is not waiting.
        AddClockListener([] {
            auto& st = State();
            std::lock_guard<std::mutex> guard(st.mutex);
            for (auto& [tid, q] : st.queues) WakeLocked(*q);
        });
        return s;
    }();
    return *state;
}

namespace {
thread_local DWORD t_tid __attribute__((tls_model("initial-exec"))) = 0;
}

DWORD CurrentThreadId()
{
    if (!t_tid) t_tid = static_cast<DWORD>(::syscall(SYS_gettid));
    return t_tid;
}

thread_local const std::shared_ptr<ThreadQueue>* t_currentQueue __attribute__((tls_model("initial-exec"))) = nullptr;

// Points t_currentQueue at the holder's own shared_ptr, so later CurrentQueue calls need neither
// the lock nor a reference count change. The reference returned is good only while this thread
// lives.
const std::shared_ptr<ThreadQueue>& MakeCurrentQueue()
{
    if (t_queue.queue) return t_queue.queue;
    auto q = std::make_shared<ThreadQueue>();
    q->tid = CurrentThreadId();
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.queues[q->tid] = q;
    t_queue.queue = q;
    t_currentQueue = &t_queue.queue;
    return t_queue.queue;
}

// Returns a counted reference, which keeps the queue object valid even if its thread ends after
// the mutex is released; null when the thread has no queue.
std::shared_ptr<ThreadQueue> QueueOfLocked(DWORD tid)
{
    auto& s = State();
    auto it = s.queues.find(tid);
    return it == s.queues.end() ? nullptr : it->second;
}

HWND AllocateHandleLocked(std::shared_ptr<Window> w)
{
    auto& s = State();
    std::uint32_t index;
    // Slots are reused oldest first so that a stale handle stays stale as long as possible.
    if (s.freeSlots.size() > 64) {
        index = s.freeSlots.front();
        s.freeSlots.pop_front();
    } else {
        index = static_cast<std::uint32_t>(s.slots.size());
        // The last usable index is 65534, stored as 0xFFFF; one more would carry into the
        // generation bits. At that limit even a short free list is used, and a null handle means
        // the table is full.
        if (index >= kIndexMask) {
            if (s.freeSlots.empty()) return HWND();
            index = s.freeSlots.front();
            s.freeSlots.pop_front();
        } else {
            s.slots.emplace_back();
        }
    }
    // Taken only after emplace_back, which may move the whole vector.
    auto& slot = s.slots[index];
    slot.window = std::move(w);
    slot.window->handle = MakeHandle(index, slot.generation);
    LayoutChanged();
    return slot.window->handle;
}

// Expects a handle that FindLocked still accepts, as nothing is checked here. The Window itself
// lives on while someone else holds a shared_ptr to it.
void FreeHandleLocked(HWND hwnd)
{
    auto& s = State();
    const std::uint32_t index = (hwnd.value & kIndexMask) - 1;
    auto& slot = s.slots[index];
    slot.window.reset();
    LayoutChanged();
    // Generations stay below 0x8000 so that no handle ever equals HWND_TOPMOST and its kin.
    slot.generation = static_cast<std::uint16_t>(slot.generation % 0x7FFF + 1);
    s.freeSlots.push_back(index);
}

// Adds up client offsets through the parents until the desktop, which counts as (0, 0). A child
// client area at (10, 20) in a top-level one at (100, 130) yields (110, 150).
POINT ClientOriginOnScreenLocked(const Window& w)
{
    if (IsDesktop(w.handle)) return POINT {};
    POINT origin {};
    if (const Window* p = FindLocked(w.parent)) origin = ClientOriginOnScreenLocked(*p);
    return POINT { origin.x + w.rcClient.left, origin.y + w.rcClient.top };
}

static POINT ParentOriginLocked(const Window& w)
{
    if (const Window* p = FindLocked(w.parent)) return ClientOriginOnScreenLocked(*p);
    return POINT {};
}

RECT WindowRectOnScreenLocked(const Window& w)
{
    if (IsDesktop(w.handle)) return w.rcWindow;
    const POINT o = ParentOriginLocked(w);
    return RECT { w.rcWindow.left + o.x, w.rcWindow.top + o.y, w.rcWindow.right + o.x, w.rcWindow.bottom + o.y };
}

RECT ClientRectOnScreenLocked(const Window& w)
{
    if (IsDesktop(w.handle)) return w.rcClient;
    const POINT o = ParentOriginLocked(w);
    return RECT { w.rcClient.left + o.x, w.rcClient.top + o.y, w.rcClient.right + o.x, w.rcClient.bottom + o.y };
}

// A parent chain that breaks before reaching the desktop counts as hidden.
bool IsVisibleLocked(const Window& w)
{
    const Window* cur = &w;
    while (cur) {
        if (!(cur->style & WS_VISIBLE)) return false;
        if (IsDesktop(cur->handle)) return true;
        cur = FindLocked(cur->parent);
    }
    return false;
}

// If a parent can't be found, the last window reached is the answer; the desktop yields itself.
HWND RootLocked(const Window& w)
{
    const Window* cur = &w;
    while (cur && !IsDesktop(cur->parent)) {
        const Window* p = FindLocked(cur->parent);
        if (!p) break;
        cur = p;
    }
    return cur ? cur->handle : HWND();
}

std::vector<HWND> TopLevelWindowsLocked()
{
    auto& s = State();
    if (Window* d = FindLocked(s.desktop)) return d->children;
    return {};
}

RECT FrameInsets(DWORD style, DWORD exStyle)
{
    int border = 0;
    if (style & WS_THICKFRAME)
        border = MetricLocked(SM_CXSIZEFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        border = MetricLocked(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        border = MetricLocked(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE) border += MetricLocked(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) border += MetricLocked(SM_CXBORDER);
    RECT insets { border, border, border, border };
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits are compared; a plain bit
    // test would give a caption to a window with only a border.
    if ((style & WS_CAPTION) == WS_CAPTION)
        insets.top += MetricLocked((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    return insets;
}

// Reads the procedure under the mutex but calls it unlocked, since it may re-enter the window
// core. A stale handle or the desktop yields 0.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool sent)
{
    auto& s = State();
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* w = FindLocked(hwnd);
        if (!w || IsDesktop(hwnd)) return 0;
        proc = w->proc;
    }
    return CallProcDirect(proc, hwnd, msg, wParam, lParam, sent);
}

void RunSpies(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool sent)
{
    auto& s = State();
    // Copied so the spies run unlocked and may change the list; one removed meanwhile can still
    // get this message.
    std::vector<std::function<void(const headless::SpyRecord&)>> spies;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        for (auto& [id, fn] : s.spies) spies.push_back(fn);
    }
    const headless::SpyRecord record { hwnd, msg, wParam, lParam, sent };
    for (auto& fn : spies) fn(record);
}

LRESULT SendSameThread(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const bool before = AnyHooks(WH_CALLWNDPROC);
    // Read before the procedure runs, so a first hook of this kind installed by the procedure does
    // not see this message return.
    const bool after = AnyHooks(WH_CALLWNDPROCRET);
    if (before) {
        CWPSTRUCT cwp { lParam, wParam, msg, hwnd };
        CallHooks(WH_CALLWNDPROC, HC_ACTION, 0, reinterpret_cast<LPARAM>(&cwp));
    }
    const LRESULT result = CallProc(hwnd, msg, wParam, lParam, true);
    if (after) {
        CWPRETSTRUCT ret { result, lParam, wParam, msg, hwnd };
        CallHooks(WH_CALLWNDPROCRET, HC_ACTION, 0, reinterpret_cast<LPARAM>(&ret));
    }
    return result;
}

// Values below 0x10000 are atoms, not pointers, and must not be dereferenced. An atom with no
// class, say 49200, becomes "#49200"; null gives an empty name.
std::wstring ClassNameFromArg(LPCWSTR name)
{
    const auto value = reinterpret_cast<std::uintptr_t>(name);
    if (value == 0) return {};
    if (value < 0x10000) {
        auto& s = State();
        for (auto& c : s.classes)
            if (c->atom == value) return c->name;
        return L"#" + std::to_wstring(value);
    }
    return name;
}

}  // namespace platform::user
