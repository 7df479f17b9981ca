// Creation and destruction in Windows' message order, window data and window text.
#include "user_state.h"

#include <algorithm>
#include <cstring>

namespace platform::user {
namespace {

// Changed only under the state mutex in CreateWindowExW; one counter serves the windows of all
// threads.
int g_cascade = 0;

// Walks up from the window and tells each ancestor in turn. The walk ends at a window that is not
// a child, that has WS_EX_NOPARENTNOTIFY or whose parent is the desktop. The message always names
// the window where the walk began, so a WM_CREATE (1) for a child with id 100 reaches every
// ancestor with wParam 0x00640001.
void SendParentNotify(HWND hwnd, UINT event)
{
    HWND cur = hwnd;
    for (;;) {
        HWND parent;
        LONG_PTR id = 0;
        {
            // Held only for the look-up. Handlers of the message below may call functions that
            // take this mutex, and they may destroy windows, so each round looks up its handles
            // afresh.
            std::lock_guard<std::mutex> guard(State().mutex);
            Window* w = FindLocked(cur);
            if (!w || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
            parent = w->parent;
            if (cur == hwnd) id = w->id;
            else if (Window* self = FindLocked(hwnd)) id = self->id;
            if (IsDesktop(parent)) return;
        }
        SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(event), static_cast<WORD>(id)),
                     static_cast<LPARAM>(hwnd.value));
        cur = parent;
    }
}

// Supplies the limits that a WM_GETMINMAXINFO handler may then change. A maximized window hangs
// its borders over the work area: with a 1920 by 1040 work area at the origin and side insets of
// 8, the size is 1936 by 1056 at (-8, -8).
MINMAXINFO DefaultMinMaxLocked(const Window& w)
{
    const RECT work = PrimaryMonitorLocked().rcWork;
    const RECT in = FrameInsets(w.style, w.exStyle);
    MINMAXINFO mmi;
    mmi.ptMaxSize = POINT { work.right - work.left + in.left + in.right, work.bottom - work.top + in.left + in.right };
    mmi.ptMaxPosition = POINT { work.left - in.left, work.top - in.left };
    mmi.ptMinTrackSize = POINT { MetricLocked(SM_CXMINTRACK), MetricLocked(SM_CYMINTRACK) };
    const RECT vs = VirtualScreenLocked();
    mmi.ptMaxTrackSize = POINT { vs.right - vs.left + in.left + in.right + 24, vs.bottom - vs.top + in.top + in.bottom + 24 };
    return mmi;
}

// Detaches the window from the tree and releases its slot; the Window object may outlive
// this while a caller still holds it.
void FreeWindowLocked(Window& w)
{
    if (Window* p = FindLocked(w.parent)) std::erase(p->children, w.handle);
    // Messages, timers and input state that refer to the handle go while the handle is still
    // valid.
    if (w.queue) {
        PurgeWindowLocked(w);
        KillWindowTimersLocked(*w.queue, w.handle);
        ForgetWindowInputLocked(*w.queue, w.handle);
        // The flag records that this window is included in the queue's paintCount, so the count
        // drops once at most.
        if (w.countedPaint) {
            w.queue->paintCount--;
            w.countedPaint = false;
        }
    }
    auto& s = State();
    if (s.foreground == w.handle) s.foreground = HWND();
    std::erase_if(s.hotKeys, [&](const HotKey& k) { return k.hwnd == w.handle; });
    if (w.cls) w.cls->windows--;
    g_procEpoch.fetch_add(1, std::memory_order_relaxed);
    // Read before the handle is released, because the slot may hold the last reference to the
    // Window.
    const bool topLevel = IsDesktop(w.parent);
    FreeHandleLocked(w.handle);
    if (topLevel) NoteTopLevelsChangedLocked();
}

// First of the two destruction passes: a window hears WM_DESTROY before its children do, and
// nothing is freed yet. FreeTree follows once the whole tree has been told.
void SendDestroyTree(HWND hwnd)
{
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = FindLocked(hwnd);
        if (!w) return;
        // A copy, since handlers may add or remove children while the loop below sends.
        children = w->children;
        for (HWND c : children)
            if (Window* cw = FindLocked(c)) cw->destroying = true;
    }
    // Bottom of the z-order first, as children are destroyed in creation order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) SendDestroyTree(*it);
}

// Second pass, in the opposite direction: the children are freed first, then the window gets
// WM_NCDESTROY while its handle still resolves, and only then does its slot go. CreateWindowExW
// also uses it alone when WM_NCCREATE is refused.
void FreeTree(HWND hwnd)
{
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = FindLocked(hwnd);
        if (!w) return;
        children = w->children;
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) FreeTree(*it);
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        // Looked up again because the WM_NCDESTROY handler ran without the lock.
        if (Window* w = FindLocked(hwnd)) FreeWindowLocked(*w);
    }
    RunPurgedCleanups();
}

}  // namespace

// The caller holds the state mutex. No message may be sent from here, both for that reason and
// because the owning thread can no longer answer.
void FreeThreadWindowsLocked(DWORD tid)
{
    // The thread is gone: its windows go without messages, children before parents.
    auto& s = State();
    // Handles are gathered first, since freeing a window changes the slots being walked.
    std::vector<HWND> doomed;
    for (auto& slot : s.slots)
        if (slot.window && slot.window->tid == tid && !IsDesktop(slot.window->handle)) doomed.push_back(slot.window->handle);
    std::function<void(HWND)> free = [&](HWND h) {
        Window* w = FindLocked(h);
        // The list can hold a parent and its child. With A and its child B, free(A) releases both,
        // and the later free(B) finds nothing and returns.
        if (!w) return;
        // Iterates over a copy because FreeWindowLocked erases each child from its parent's list.
        for (HWND c : std::vector<HWND>(w->children)) free(c);
        FreeWindowLocked(*w);
    };
    for (HWND h : doomed) free(h);
}

}  // namespace platform::user

using namespace platform::user;

// Builds and links the window under the lock, then sends the creation messages without it:
// WM_GETMINMAXINFO (not for children), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, then usually WM_SIZE
// and WM_MOVE. A handler may destroy the window at any of these, so later steps look the handle up
// again instead of relying on w, which keeps the object alive but not the window.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    const auto& q = CurrentQueue();
    auto& s = State();
    auto w = std::make_shared<Window>();
    bool defaultSize = false;
    const bool child = (style & WS_CHILD) != 0;
    const bool overlapped = !child && !(style & WS_POPUP);
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        w->cls = FindClassLocked(ClassNameFromArg(className), instance);
        if (!w->cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return HWND();
        }
        // A window without WS_CHILD keeps the desktop as its parent; the parent argument then only
        // determines its owner.
        w->parent = s.desktop;
        if (child) {
            if (!parent || parent == HWND_MESSAGE) {
                SetLastError(ERROR_TLW_WITH_WSCHILD);
                return HWND();
            }
            Window* p = CheckLocked(parent);
            if (!p) return HWND();
            w->parent = parent;
        } else if (parent && parent != HWND_MESSAGE) {
            Window* p = CheckLocked(parent);
            if (!p) return HWND();
            w->owner = RootLocked(*p);
        }
        if (overlapped) {
            // Overlapped windows always have a caption and clip their siblings.
            style |= WS_CAPTION | WS_CLIPSIBLINGS;
            const RECT work = PrimaryMonitorLocked().rcWork;
            if (x == CW_USEDEFAULT) {
                // Steps run 0, 26, 52 up to 182, and the ninth window starts at 0 again. The
                // caller's y is ignored when x is CW_USEDEFAULT.
                const int step = 26 * (g_cascade++ % 8);
                x = work.left + step;
                y = work.top + step;
            }
            if (width == CW_USEDEFAULT) {
                defaultSize = true;
                // A 1920 by 1040 work area gives 1440 by 780; the caller's height is ignored here.
                width = (work.right - work.left) * 3 / 4;
                height = (work.bottom - work.top) * 3 / 4;
            }
        } else {
            if (x == CW_USEDEFAULT) x = y = 0;
            if (width == CW_USEDEFAULT) width = height = 0;
        }
        // The window starts hidden even if WS_VISIBLE was asked for. ShowWindow at the end makes
        // it visible, after the creation messages have run.
        w->style = style & ~WS_VISIBLE;
        w->exStyle = exStyle;
        w->proc = w->cls->proc;
        // Zeroed bytes that GetWindowLongPtrW and SetWindowLongPtrW address with indexes from 0
        // up.
        w->extra.assign(static_cast<size_t>(w->cls->wndExtra), 0);
        w->instance = instance;
        // For a child the menu argument carries the control id that GetDlgItem searches for.
        w->id = child ? static_cast<LONG_PTR>(menu.value) : 0;
        w->queue = q;
        w->tid = q->tid;
        // Negative sizes become 0, so right and bottom never lie before left and top.
        w->rcWindow = RECT { x, y, x + std::max(width, 0), y + std::max(height, 0) };
        w->rcClient = w->rcWindow;
        w->rcNormal = w->rcWindow;
        if (!AllocateHandleLocked(w)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return HWND();
        }
        // Counted only once the handle exists, so the failure returns above have nothing to undo.
        // FreeWindowLocked takes it back.
        w->cls->windows++;
        Window* p = FindLocked(w->parent);
        if (child) {
            p->children.push_back(w->handle);
        } else {
            // New top-level windows go on top of their band (topmost or not).
            auto& list = p->children;
            auto it = list.begin();
            // The front of the list is the top. With two topmost windows followed by a normal one,
            // a new normal window goes in at index 2 and a new topmost one at index 0.
            if (!(exStyle & WS_EX_TOPMOST))
                while (it != list.end() && FindLocked(*it) && (FindLocked(*it)->exStyle & WS_EX_TOPMOST)) ++it;
            list.insert(it, w->handle);
        }
    }
    const HWND hwnd = w->handle;
    CREATESTRUCTW cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    // Handlers see the parent as the caller passed it, not the owner worked out above. The style
    // below likewise still includes WS_VISIBLE, and also the bits added for overlapped windows.
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (!child) {
        MINMAXINFO mmi;
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            mmi = DefaultMinMaxLocked(*w);
        }
        SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        std::lock_guard<std::mutex> guard(s.mutex);
        if (Window* cur = FindLocked(hwnd)) {
            // The lower bound is never above the requested size, so a window asked to be smaller
            // than the minimum stays small: 50 with a minimum of 120 remains 50. Only the maximum
            // cuts the size.
            cs.cx = std::clamp<int>(cs.cx, std::min<int>(cs.cx, mmi.ptMinTrackSize.x), mmi.ptMaxTrackSize.x);
            cs.cy = std::clamp<int>(cs.cy, std::min<int>(cs.cy, mmi.ptMinTrackSize.y), mmi.ptMaxTrackSize.y);
            cur->rcWindow.right = cur->rcWindow.left + cs.cx;
            cur->rcWindow.bottom = cur->rcWindow.top + cs.cy;
            cur->rcClient = cur->rcWindow;
            cur->rcNormal = cur->rcWindow;
        }
    }
    // A refusal here skips WM_DESTROY; the window gets WM_NCDESTROY only and is freed.
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        FreeTree(hwnd);
        return HWND();
    }
    RECT client;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* cur = FindLocked(hwnd);
        if (!cur) return HWND();
        cur->nccreated = true;
        // WM_NCCALCSIZE receives the full window rectangle and shrinks it in place to the client
        // area.
        client = cur->rcWindow;
    }
    SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* cur = FindLocked(hwnd);
        if (!cur) return HWND();
        cur->rcClient = client;
    }
    // From this point a failure takes the full DestroyWindow path, so the window procedure gets
    // WM_DESTROY as well and can release what WM_CREATE set up.
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return HWND();
    }
    if (!IsWindow(hwnd)) return HWND();

    const bool visible = (style & WS_VISIBLE) != 0;
    // A visible overlapped window of default size gets no WM_SIZE or WM_MOVE here; the flag leaves
    // them to the time it is shown.
    if (overlapped && visible && defaultSize) {
        std::lock_guard<std::mutex> guard(s.mutex);
        if (Window* cur = FindLocked(hwnd)) cur->sizeMoveOnShow = true;
    } else {
        RECT rc;
        GetClientRect(hwnd, &rc);
        SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(rc.right), static_cast<WORD>(rc.bottom)));
        POINT origin {};
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            if (Window* cur = FindLocked(hwnd)) origin = POINT { cur->rcClient.left, cur->rcClient.top };
        }
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
    if (child) SendParentNotify(hwnd, WM_CREATE);
    if (visible && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : HWND();
}

// Owned windows go first, then the window is hidden, focus and capture leave its tree, and the two
// passes run. Only the owning thread may do this. Returns TRUE if a handler has already finished
// the destruction on the way.
BOOL DestroyWindow(HWND hwnd)
{
    auto& s = State();
    std::vector<HWND> owned;
    bool visible = false;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* w = CheckLocked(hwnd);
        if (!w) return FALSE;
        if (IsDesktop(hwnd) || w->tid != CurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Stops a second destruction when a handler calls DestroyWindow again during the first.
        if (w->destroying) return FALSE;
        w->destroying = true;
        visible = (w->style & WS_VISIBLE) != 0;
        // Gathered under the lock and destroyed after it, since each DestroyWindow call locks and
        // sends messages itself.
        for (HWND top : TopLevelWindowsLocked())
            if (Window* t = FindLocked(top); t && t->owner == hwnd) owned.push_back(top);
    }
    for (HWND o : owned) DestroyWindow(o);
    SendParentNotify(hwnd, WM_DESTROY);
    if (!IsWindow(hwnd)) return TRUE;
    if (visible)
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        ActivateOtherAfterHide(hwnd);
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        auto& q = *CurrentQueue();
        Window* w = FindLocked(hwnd);
        if (!w) return TRUE;
        // Climbs the parent chain, so focus or capture held by a deeply nested child counts too.
        auto inTree = [&](HWND h) {
            for (Window* cur = FindLocked(h); cur; cur = FindLocked(cur->parent))
                if (cur->handle == hwnd) return true;
            return false;
        };
        if (inTree(q.focus)) q.focus = HWND();
        if (q.capture && inTree(q.capture)) {
            const HWND old = q.capture;
            // Cleared before the send, so the handler already finds no capture, and the lock is
            // dropped because the handler may take it.
            q.capture = HWND();
            lock.unlock();
            SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
        }
    }
    if (!IsWindow(hwnd)) return TRUE;
    SendDestroyTree(hwnd);
    FreeTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    return FindLocked(hwnd) != nullptr;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA: return w->userData;
    // Passing through LONG extends the sign: a style with WS_POPUP (0x80000000) comes back
    // negative.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_ID: return w->id;
    case GWLP_HINSTANCE: return static_cast<LONG_PTR>(w->instance.value);
    case GWLP_HWNDPARENT: return static_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent.value : w->owner.value);
    default: break;
    }
    // At least a LONG must fit. With a 4-byte LONG, an 8-byte LONG_PTR and 12 extra bytes, indexes
    // 0 to 4 read 8 bytes, 5 to 8 read 4, and 9 fails. SetWindowLongPtrW uses the same limits.
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        // Copied bytewise because the index need not be aligned.
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    LONG v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    auto& s = State();
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        STYLESTRUCT ss;
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            Window* w = CheckLocked(hwnd);
            if (!w) return 0;
            ss.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
        }
        ss.styleNew = static_cast<DWORD>(value);
        // The handler may edit styleNew; whatever it leaves there is stored. The lock is free
        // meanwhile, so the window is looked up again afterwards.
        SendMessageW(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            Window* w = FindLocked(hwnd);
            if (!w) return 0;
            (index == GWL_STYLE ? w->style : w->exStyle) = ss.styleNew;
            if (IsDesktop(w->parent)) NoteTopLevelsChangedLocked();
            LayoutChanged();
        }
        SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        return static_cast<LONG_PTR>(static_cast<LONG>(ss.styleOld));
    }
    std::lock_guard<std::mutex> guard(s.mutex);
    Window* w = CheckLocked(hwnd);
    if (!w) return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        g_procEpoch.fetch_add(1, std::memory_order_relaxed);
        return old;
    case GWLP_USERDATA: old = w->userData; w->userData = value; return old;
    case GWLP_ID: old = w->id; w->id = value; return old;
    case GWLP_HINSTANCE:
        old = static_cast<LONG_PTR>(w->instance.value);
        w->instance = HINSTANCE(static_cast<std::uint32_t>(value));
        return old;
    case GWLP_HWNDPARENT:
        // A child's parent is not changed through this index; the call just returns it. For other
        // windows the index sets the owner.
        if (w->style & WS_CHILD) return static_cast<LONG_PTR>(w->parent.value);
        old = static_cast<LONG_PTR>(w->owner.value);
        w->owner = HWND(static_cast<std::uint32_t>(value));
        return old;
    default: break;
    }
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    LONG old32;
    // Near the end of the extra bytes only the low part of the value fits and is stored.
    const LONG v32 = static_cast<LONG>(value);
    std::memcpy(&old32, w->extra.data() + index, sizeof old32);
    std::memcpy(w->extra.data() + index, &v32, sizeof v32);
    return old32;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A null text is sent as an empty string, so handlers always get a valid pointer.
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount)
{
    if (!buffer || maxCount <= 0) return 0;
    buffer[0] = 0;
    bool otherThread = false;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = CheckLocked(hwnd);
        if (!w) return 0;
        otherThread = w->tid != CurrentThreadId();
        if (otherThread) {
            // Another thread's window answers from its stored text, without a send.
            const int n = std::min<int>(static_cast<int>(w->text.size()), maxCount - 1);
            std::copy_n(w->text.data(), n, buffer);
            buffer[n] = 0;
            return n;
        }
    }
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd)
{
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = CheckLocked(hwnd);
        if (!w) return 0;
        if (w->tid != CurrentThreadId()) return static_cast<int>(w->text.size());
    }
    // Sent only after the lock is released, as the window's own procedure computes the answer.
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w) return 0;
    // Every window in this state belongs to the current process, so its id fits them all.
    if (processId) *processId = static_cast<DWORD>(::getpid());
    return w->tid;
}

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w || !name) return FALSE;
    // Replaces an existing entry. All three property functions convert the name the same way, so
    // they agree on the key.
    w->props[ClassNameFromArg(name)] = data;
    return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    if (!w || !name) return HANDLE();
    auto it = w->props.find(ClassNameFromArg(name));
    return it == w->props.end() ? HANDLE() : it->second;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    if (!w || !name) return HANDLE();
    auto it = w->props.find(ClassNameFromArg(name));
    if (it == w->props.end()) return HANDLE();
    HANDLE data = it->second;
    w->props.erase(it);
    return data;
}

int GetDlgCtrlID(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    // Yields 0 for a window without WS_CHILD as well as for a bad handle.
    return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND parent, int id)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* p = CheckLocked(parent);
    if (!p) return HWND();
    // Looks at direct children only; if several share the id, the first in the list wins.
    for (HWND c : p->children)
        if (Window* w = FindLocked(c); w && w->id == id) return c;
    return HWND();
}
