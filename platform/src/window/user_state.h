// The window core's shared state: the window table, classes, thread queues, hooks and screens.
//
// Threading: one mutex (UserState::mutex) guards every field here. Window procedures, hooks,
// spies and timer callbacks are always called with the mutex released, and callers look windows
// up again by handle after every call out, because a handler may destroy the window.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/headless.h"
#include "platform/winuser.h"

// Internal to the library: calls between its files skip the symbol-interposition path.
#pragma GCC visibility push(hidden)

namespace platform::user {

struct ThreadQueue;

struct WindowClass {
    std::wstring name;
    ATOM atom { 0 };
    HINSTANCE module;
    enum class Scope { Local, Global, System } scope { Scope::Local };
    UINT style { 0 };
    WNDPROC proc { nullptr };
    int clsExtra { 0 };
    int wndExtra { 0 };
    HICON icon;
    HICON iconSmall;
    HCURSOR cursor;
    HBRUSH background;
    std::wstring menuName;
    int windows { 0 };
};

struct Window {
    HWND handle;
    std::shared_ptr<WindowClass> cls;
    std::shared_ptr<ThreadQueue> queue;
    DWORD tid { 0 };
    DWORD style { 0 };
    DWORD exStyle { 0 };
    WNDPROC proc { nullptr };
    LONG_PTR userData { 0 };
    LONG_PTR id { 0 };
    HINSTANCE instance;
    std::wstring text;
    std::map<std::wstring, HANDLE> props;
    std::vector<BYTE> extra;
    PurgedMessageCleanup purgeCleanup { nullptr };

    HWND parent;
    HWND owner;
    std::vector<HWND> children;  // z-order, topmost first
    RECT rcWindow;               // in the parent's client coordinates (screen for top-level windows)
    RECT rcClient;               // same coordinates
    RECT rcNormal;               // placement to restore from minimized or maximized

    cairo_region_t* update { nullptr };  // client coordinates
    bool erase { false };
    bool ncPaint { false };
    bool internalPaint { false };
    bool countedPaint { false };
    bool redrawOff { false };

    bool destroying { false };
    bool sizeMoveOnShow { false };
    bool nccreated { false };
    bool ncActive { false };

    cairo_surface_t* surface { nullptr };  // top-level windows only
    cairo_region_t* shape { nullptr };     // SetWindowRgn, window coordinates; none: the whole rectangle
    DWORD layeredFlags { 0 };
    BYTE alpha { 255 };
    COLORREF colorKey { 0 };
    std::vector<std::uint32_t> layeredImage;  // ARGB, premultiplied, window size
    SIZE layeredSize;
    bool perPixelAlpha { false };  // the content came with its own alpha (ULW_ALPHA, AC_SRC_ALPHA)
    bool everShown { false };
    bool shownWithoutActivation { false };  // how it was first shown: a menu, a tip, a drop list

    ~Window();
};

struct Timer {
    HWND hwnd;
    UINT_PTR id { 0 };
    UINT elapse { 0 };
    std::uint64_t due { 0 };
    TIMERPROC proc { nullptr };
};

struct SentMessage {
    HWND hwnd;
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
    LRESULT result { 0 };
    bool done { false };
    bool notify { false };  // SendNotifyMessageW: nobody waits
    std::shared_ptr<ThreadQueue> sender;
};

struct QueuedInput {
    MSG msg;
    LRESULT hit { HTCLIENT };
    int vk { 0 };  // key messages
};

// Posted messages, oldest first: a ring that doubles when full, so that a steady post-and-get
// loop never allocates.
class PostedRing {
public:
    bool empty() const { return m_head == m_tail; }
    std::size_t size() const { return m_tail - m_head; }
    MSG& front() { return m_items[m_head & m_mask]; }
    const MSG& front() const { return m_items[m_head & m_mask]; }
    MSG& operator[](std::size_t i) { return m_items[(m_head + i) & m_mask]; }
    const MSG& operator[](std::size_t i) const { return m_items[(m_head + i) & m_mask]; }

    // The new last slot, left as it was; the caller fills every field.
    MSG& emplace_back()
    {
        if (size() == m_capacity) grow();
        return m_items[m_tail++ & m_mask];
    }
    void push_front(const MSG& m)
    {
        if (size() == m_capacity) grow();
        m_items[--m_head & m_mask] = m;
    }
    void pop_front() { ++m_head; }
    // Removes the i-th message; the later ones move up.
    void erase(std::size_t i)
    {
        for (std::size_t k = i; k + 1 < size(); ++k) (*this)[k] = (*this)[k + 1];
        --m_tail;
    }
    template <typename Pred>
    void eraseIf(Pred pred)
    {
        std::size_t kept = 0;
        for (std::size_t k = 0; k < size(); ++k)
            if (!pred((*this)[k])) (*this)[kept++] = (*this)[k];
        m_tail = m_head + kept;
    }

private:
    void grow()
    {
        std::vector<MSG> items(m_capacity == 0 ? 16 : m_capacity * 2);
        const std::size_t n = size();
        for (std::size_t k = 0; k < n; ++k) items[k] = (*this)[k];
        m_items.swap(items);
        m_capacity = m_items.size();
        m_mask = m_capacity - 1;
        m_head = 0;
        m_tail = n;
    }

    std::vector<MSG> m_items;
    std::size_t m_capacity { 0 };
    std::size_t m_mask { 0 };
    // Positions count up without bound and are masked on use.
    std::size_t m_head { 0 };
    std::size_t m_tail { 0 };
};

struct ThreadQueue {
    DWORD tid { 0 };
    bool alive { true };
    std::condition_variable cv;
    PostedRing posted;
    std::deque<QueuedInput> input;
    std::deque<std::shared_ptr<SentMessage>> sends;
    bool quit { false };
    int quitCode { 0 };
    std::vector<Timer> timers;
    int paintCount { 0 };
    int inSend { 0 };
    int waiting { 0 };        // the owner thread sleeps on cv
    bool displayWait { false };  // ... or in the desktop backend's main loop
    int processKeyVk { 0 };   // the real key of the last VK_PROCESSKEY retrieved

    HWND focus;
    HWND active;
    HWND capture;
    BYTE keyState[256] {};
    DWORD lastMessageTime { 0 };
    POINT lastMessagePos;

    HWND trackWindow;
    DWORD trackFlags { 0 };
    UINT hoverTime { 400 };
    std::uint64_t hoverDue { 0 };
    POINT hoverPoint;
    bool trackNonClient { false };

    HWND lastClickWindow;
    UINT lastClickMessage { 0 };
    std::uint64_t lastClickTime { 0 };
    bool lastClickOnDeviceClock { false };  // lastClickTime is the input device's time
    POINT lastClickPoint;
};

struct Hook {
    HHOOK handle;
    int kind { 0 };
    HOOKPROC proc { nullptr };
    DWORD tid { 0 };  // 0: every thread
    bool removed { false };
};

struct Monitor {
    RECT rcMonitor;
    RECT rcWork;
    bool primary { false };
};

// An adapter that a test listed in place of the default one per monitor.
struct DisplayDevice {
    std::wstring name;
    DWORD stateFlags { 0 };
};

struct HotKey {
    HWND hwnd;
    DWORD tid { 0 };
    int id { 0 };
    UINT modifiers { 0 };
    UINT vk { 0 };
};

constexpr int kHookKinds = 16;  // WH_MSGFILTER (-1) .. WH_MOUSE_LL (14), shifted by one

struct UserState {
    std::mutex mutex;

    struct Slot {
        std::shared_ptr<Window> window;
        std::uint16_t generation { 1 };
    };
    std::vector<Slot> slots;
    std::deque<std::uint32_t> freeSlots;
    HWND desktop;

    std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom { 0xC000 };

    std::vector<std::shared_ptr<Hook>> hooks[kHookKinds];  // most recent first
    std::atomic<int> hookCount[kHookKinds] {};
    std::uint32_t nextHook { 1 };

    std::map<int, std::function<void(const headless::SpyRecord&)>> spies;
    std::atomic<int> spyCount { 0 };
    int nextSpy { 1 };

    HWND foreground;
    // Top-level windows restacked so far: a desktop restacks its windows again on each, since
    // another client may have moved them since the last.
    std::uint32_t topLevelRestacks { 0 };
    POINT cursor;
    RECT cursorClip;
    bool cursorClipped { false };
    HCURSOR currentCursor;
    int cursorShowCount { 0 };
    BYTE asyncKeys[256] {};
    std::vector<HotKey> hotKeys;
    // Posted messages dropped with their window, waiting for its cleanup outside the lock.
    std::vector<std::pair<PurgedMessageCleanup, MSG>> purged;

    std::vector<Monitor> monitors;
    std::vector<DisplayDevice> displayDevices;  // empty: one adapter per monitor
    int dpi { 96 };

    std::uint32_t nextDeferId { 1 };
};

extern UserState* g_state;
UserState& MakeState();
inline UserState& State() { return g_state ? *g_state : MakeState(); }

constexpr std::uint32_t kIndexBits = 16;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;

// Look-ups with the mutex held. Null for a stale, foreign or destroyed handle.
inline Window* FindLocked(HWND hwnd)
{
    const std::uint32_t v = hwnd.value;
    const std::uint32_t low = v & kIndexMask;
    if (low == 0) return nullptr;
    auto& s = State();
    const std::uint32_t index = low - 1;
    if (index >= s.slots.size()) return nullptr;
    auto& slot = s.slots[index];
    if (!slot.window || slot.generation != (v >> kIndexBits)) return nullptr;
    return slot.window.get();
}
inline bool IsDesktop(HWND hwnd) { return hwnd && hwnd == State().desktop; }

// The calling thread's queue, made on first use. Call without the mutex held.
const std::shared_ptr<ThreadQueue>& MakeCurrentQueue();
extern thread_local const std::shared_ptr<ThreadQueue>* t_currentQueue;
inline const std::shared_ptr<ThreadQueue>& CurrentQueue()
{
    return t_currentQueue ? *t_currentQueue : MakeCurrentQueue();
}
DWORD CurrentThreadId();
std::shared_ptr<ThreadQueue> QueueOfLocked(DWORD tid);

// Windows' handle-to-window mapping that every entry point starts with: sets
// ERROR_INVALID_WINDOW_HANDLE when the handle is stale.
inline Window* CheckLocked(HWND hwnd)
{
    Window* w = FindLocked(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}
HWND AllocateHandleLocked(std::shared_ptr<Window> w);
void FreeHandleLocked(HWND hwnd);
void FreeThreadWindowsLocked(DWORD tid);

// Geometry helpers (mutex held).
POINT ClientOriginOnScreenLocked(const Window& w);
RECT WindowRectOnScreenLocked(const Window& w);
RECT ClientRectOnScreenLocked(const Window& w);
bool IsVisibleLocked(const Window& w);  // itself and every ancestor
HWND RootLocked(const Window& w);       // the top-level ancestor (itself for top-level windows)
RECT FrameInsets(DWORD style, DWORD exStyle);
std::vector<HWND> TopLevelWindowsLocked();

// Message delivery: spies, then the window procedure. Used by sends and dispatch.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool sent);
// Hands a message to the installed spies (only called when there are any).
[[gnu::noinline]] void RunSpies(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool sent);
// The same once the procedure has been read under the mutex; inline, so that the usual
// case without spies is a plain call of the procedure.
inline LRESULT CallProcDirect(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool sent)
{
    if (State().spyCount.load(std::memory_order_relaxed) > 0) [[unlikely]]
        RunSpies(hwnd, msg, wParam, lParam, sent);
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}
// Same-thread send with the WH_CALLWNDPROC / WH_CALLWNDPROCRET hooks.
LRESULT SendSameThread(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Hooks (hooks.cpp).
inline bool AnyHooks(int kind) { return State().hookCount[kind + 1].load(std::memory_order_relaxed) > 0; }
LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);

// Queues (queue.cpp), mutex held.
// Bumped whenever a window procedure may have changed or a window went, so that the
// dispatch cache of each thread knows to look again.
extern std::atomic<std::uint64_t> g_procEpoch;

// The desktop backend, while one runs. Its functions stay callable after it stops.
struct Backend {
    DWORD thread { 0 };
    // Runs the display's main loop on the backend's thread for at most `timeoutMs` (-1: until
    // woken, 0: only what is ready), then hands the input it gathered to the window core.
    void (*wait)(int timeoutMs) { nullptr };
    void (*wake)() { nullptr };     // any thread: ends a wait
    void (*changed)() { nullptr };  // any thread, mutex held: top-level windows changed
    // Any thread, mutex held: pixels of a top-level window's surface changed (surface coordinates).
    void (*damaged)(HWND top, const cairo_region_t* region) { nullptr };
    void (*warp)(int x, int y) { nullptr };  // moves the pointer
};
extern std::atomic<const Backend*> g_backend;
inline const Backend* ActiveBackend() { return g_backend.load(std::memory_order_acquire); }
// Wakes a queue's thread, wherever it sleeps (mutex held).
inline void WakeLocked(ThreadQueue& q)
{
    if (!q.waiting) return;
    q.cv.notify_all();
    if (q.displayWait)
        if (const Backend* b = ActiveBackend()) b->wake();
}
inline void NoteTopLevelsChangedLocked()
{
    if (const Backend* b = ActiveBackend()) [[unlikely]] b->changed();
}

// The time stamp of a message (GetMessageTime).
DWORD MessageTime();
void PostLocked(ThreadQueue& q, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostInputLocked(ThreadQueue& q, const QueuedInput& in);
void PurgeWindowLocked(Window& w);
// Runs the cleanups of the messages purged so far; takes the lock itself, so call it unlocked.
void RunPurgedCleanups();

// Painting (paint.cpp), mutex held.
void InvalidateLocked(Window& w, const cairo_region_t* region, UINT flags);
void ValidateLocked(Window& w, const cairo_region_t* region, UINT flags);
void UpdatePaintCountLocked(Window& w);
bool NeedsPaintLocked(const Window& w);
HWND FindWindowToPaintLocked(ThreadQueue& q, HWND filter);
void EnsureSurfaceLocked(Window& top);
// Tells the display which pixels of a top-level surface changed (surface coordinates; null: all).
void ReportDamageLocked(Window& top, const cairo_region_t* region);
void InvalidateUncoveredLocked(Window& parentOrDesktop, const RECT& rectInParentClient);
// Bumped whenever a window's place, size, visibility, styles or surface may have changed, so
// that device contexts kept across messages find their window again (WindowLayoutEpoch).
void LayoutChanged();

// The caret (caret.cpp) leaves the surface while its window paints.
void CaretBeforePaint(HWND hwnd);
void CaretAfterPaint(HWND hwnd);

// Timers (timers.cpp), mutex held.
bool TakeDueTimerLocked(ThreadQueue& q, HWND filter, bool remove, MSG& out);
std::uint64_t NextTimerDueLocked(const ThreadQueue& q);
void KillWindowTimersLocked(ThreadQueue& q, HWND hwnd);

// Input (input.cpp).
bool PreprocessInput(const QueuedInput& in, bool remove);  // false: the message is eaten
// A key queued for a window that goes: the thread's key state learns of it all the same.
void NoteGoneKeyLocked(ThreadQueue& q, const QueuedInput& in);
bool CheckHoverLocked(ThreadQueue& q);  // true: WM_MOUSEHOVER was posted
void ForgetWindowInputLocked(ThreadQueue& q, HWND hwnd);
void ActivateOnShow(HWND hwnd);
void ActivateOtherAfterHide(HWND hwnd);

// Screens (screens.cpp), mutex held.
RECT VirtualScreenLocked();
const Monitor& PrimaryMonitorLocked();
int MetricLocked(int index);  // GetSystemMetrics with the mutex held


// Placement (placement.cpp), mutex held.
void BringToTopLocked(Window& w);
WPARAM SizeKindOf(DWORD style);

// Activation and injection (input.cpp).
HWND SetActiveInternal(HWND hwnd, WPARAM how);
// `deviceTime`, when not 0, is the millisecond time the input device gave a press: double clicks
// are judged on it, so a second click that waited while the thread handled the first still
// counts as a double click, as with Windows' message times.
void InjectMouse(POINT screen, UINT kind, int button, int wheelDelta, std::uint32_t deviceTime = 0);
void InjectKey(int vk, bool up);
// A key as the keyboard delivers it. `inputMethod`, when set, sees the key after the low-level
// hooks and hot keys, only when the focus window has an input context; it answers whether it
// took the key (then the window gets VK_PROCESSKEY).
struct HardwareKey {
    int vk { 0 };       // the sided form for modifiers (VK_LSHIFT); messages carry the generic one
    bool up { false };
    UINT scan { 0 };
    bool extended { false };
    bool injected { false };
    bool (*inputMethod)(void* context, HWND focus) { nullptr };
    void* context { nullptr };
};
void InjectHardwareKey(const HardwareKey& key);
bool PostHotKeyLocked(UINT mods, UINT vk, bool repeat);
// A hot key the display grabbed for us: WM_HOTKEY as if typed; true when it is registered.
bool FireHotKey(UINT mods, UINT vk, bool repeat);
// Sets the toggled state of Caps, Num and Scroll Lock as the keyboard reports it.
void SetLockKeys(bool caps, bool num, bool scroll);
// The pointer left every window of the program: tracking ends with WM_MOUSELEAVE.
void EndMouseTracking();
// Every key counts as released (the keyboard went to another program).
void ReleaseAllKeys();
// Every key that `held` (by virtual key, sided modifiers) does not name counts as released,
// quietly: the keyboard was let go of while another client held it.
void ReleaseKeysNotHeld(const std::array<bool, 256>& held);

// Hit-testing of the window tree from a screen point: sends WM_NCHITTEST.
HWND WindowFromPointHit(POINT screen, LRESULT& hit);

// Class name or atom argument as a name (mutex held).
std::wstring ClassNameFromArg(LPCWSTR name);
std::shared_ptr<WindowClass> FindClassLocked(const std::wstring& name, HINSTANCE module);

}  // namespace platform::user

#pragma GCC visibility pop
