// Activation, focus, capture, mouse tracking, injected input and the US keymap.
//
// Injected input is hit-tested and queued for the target window's thread (low-level hooks and
// double-click detection run at injection, as the hardware path does); mouse activation,
// WM_SETCURSOR and the WH_MOUSE / WH_KEYBOARD hooks run when the thread retrieves it.
#include "user_state.h"

#include <cstdlib>

#include "platform/clock.h"
#include "platform/winuser_controls.h"

namespace platform::user {
namespace {

// InjectMouse takes these values as a plain UINT, and mouse_event and SetCursorPos pass them as
// bare numbers (0 to 3), so the values must not be renumbered without changing those calls.
enum MouseKind { kMove = 0, kDown = 1, kUp = 2, kWheel = 3, kHWheel = 4 };

bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
bool IsMouseMessage(UINT m)
{
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}
// Double-click messages count as presses too, so the second press of a pair also goes through
// mouse activation in PreprocessInput.
bool IsButtonDown(UINT m)
{
    switch (m) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// The enabled window that `top` owns (directly or through its owned windows), topmost first,
// brought forward and activated: where a press on the disabled owner of a modal dialog goes.
void ActivateEnabledPopupOf(HWND top)
{
    HWND popup;
    DWORD tid = 0;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        for (HWND h : TopLevelWindowsLocked()) {
            const Window* w = FindLocked(h);
            if (!w || h == top || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) continue;
            const Window* o = FindLocked(w->owner);
            // Climbs the owner chain until it meets `top`, so a dialog owned by another dialog of
            // `top` also qualifies. The limit of 16 steps keeps a circular owner chain from
            // looping forever while the mutex is held.
            for (int depth = 0; o && o->handle != top && depth < 16; ++depth) o = FindLocked(o->owner);
            if (!o || o->handle != top) continue;
            popup = h;
            tid = w->tid;
            break;
        }
    }
    if (!popup) return;
    SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // SetActiveInternal refuses windows of another thread, so those go through
    // SetForegroundWindow. Both lock the state mutex themselves, which is why the search above
    // ends its lock scope first.
    if (tid == CurrentThreadId()) SetActiveInternal(popup, WA_CLICKACTIVE);
    else SetForegroundWindow(popup);
}

// Bit 0x80 means held and bit 0x01 is the toggle, which flips only on a change from up to down, so
// auto-repeat leaves it alone. Starting from 0x00: press gives 0x81, a repeat stays 0x81, release
// gives 0x01, and the next press gives 0x80.
void SetKeyDown(BYTE* state, int vk, bool down)
{
    if (down) {
        if (!(state[vk] & 0x80)) state[vk] ^= 0x01;
        state[vk] |= 0x80;
    } else {
        state[vk] &= static_cast<BYTE>(~0x80);
    }
}

// Keeps the generic VK_SHIFT/VK_CONTROL/VK_MENU in step with their left and right forms.
void SetKeyWithSides(BYTE* state, int vk, bool down)
{
    SetKeyDown(state, vk, down);
    auto generic = [&](int g, int l, int r) {
        if (vk == g || vk == l || vk == r) {
            // A key named only by its generic code is recorded as the left one, so code that looks
            // at the sides still sees a key held.
            if (vk == g) SetKeyDown(state, l, down);
            // The generic key stays down while either side is held: with both shifts down,
            // releasing VK_LSHIFT leaves VK_SHIFT down because VK_RSHIFT still has bit 0x80.
            const bool any = (state[l] & 0x80) || (state[r] & 0x80) || (vk == g && down);
            SetKeyDown(state, g, any);
        }
    };
    generic(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    generic(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    generic(VK_MENU, VK_LMENU, VK_RMENU);
}

// Builds the MK_ bits of a mouse message from a 256-entry key table. The callers here pass the
// async table while holding the state mutex, so the bits tell the state at injection, not at
// retrieval.
WPARAM MouseKeyFlags(const BYTE* keys)
{
    WPARAM f = 0;
    if (keys[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80) f |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80) f |= MK_CONTROL;
    return f;
}

// ---- US keymap ----
struct KeyChar {
    int vk;
    wchar_t plain;
    wchar_t shifted;
};
// Letters and numpad digits are missing here because CharOf computes them. VkKeyScanW searches the
// same table backwards and takes the first match, so the order of entries matters when two keys
// give the same character.
constexpr KeyChar kKeyChars[] = {
    { '0', L'0', L')' }, { '1', L'1', L'!' }, { '2', L'2', L'@' }, { '3', L'3', L'#' }, { '4', L'4', L'$' },
    { '5', L'5', L'%' }, { '6', L'6', L'^' }, { '7', L'7', L'&' }, { '8', L'8', L'*' }, { '9', L'9', L'(' },
    { VK_SPACE, L' ', L' ' }, { VK_OEM_1, L';', L':' }, { VK_OEM_PLUS, L'=', L'+' },
    { VK_OEM_COMMA, L',', L'<' }, { VK_OEM_MINUS, L'-', L'_' }, { VK_OEM_PERIOD, L'.', L'>' },
    { VK_OEM_2, L'/', L'?' }, { VK_OEM_3, L'`', L'~' }, { VK_OEM_4, L'[', L'{' }, { VK_OEM_5, L'\\', L'|' },
    { VK_OEM_6, L']', L'}' }, { VK_OEM_7, L'\'', L'"' }, { VK_RETURN, L'\r', L'\r' }, { VK_BACK, 8, 8 },
    { VK_TAB, L'\t', L'\t' }, { VK_ESCAPE, 27, 27 }, { VK_MULTIPLY, L'*', L'*' }, { VK_ADD, L'+', L'+' },
    { VK_SUBTRACT, L'-', L'-' }, { VK_DECIMAL, L'.', L'.' }, { VK_DIVIDE, L'/', L'/' },
};

struct ScanCode {
    int vk;
    UINT scan;
    // Tells apart keys that share a scan code, such as VK_RETURN's neighbour VK_CONTROL and
    // VK_RCONTROL, both 0x1D. It ends up as bit 24 of the key message's lParam.
    bool extended;
};
// Several keys share one scan code, and MapVirtualKeyW returns the first acceptable entry, so the
// order is part of its result. Lookups by virtual key are unaffected by it, as a key appears once.
constexpr ScanCode kScanCodes[] = {
    { VK_ESCAPE, 0x01, false }, { '1', 0x02, false }, { '2', 0x03, false }, { '3', 0x04, false },
    { '4', 0x05, false }, { '5', 0x06, false }, { '6', 0x07, false }, { '7', 0x08, false }, { '8', 0x09, false },
    { '9', 0x0A, false }, { '0', 0x0B, false }, { VK_OEM_MINUS, 0x0C, false }, { VK_OEM_PLUS, 0x0D, false },
    { VK_BACK, 0x0E, false }, { VK_TAB, 0x0F, false }, { 'Q', 0x10, false }, { 'W', 0x11, false },
    { 'E', 0x12, false }, { 'R', 0x13, false }, { 'T', 0x14, false }, { 'Y', 0x15, false }, { 'U', 0x16, false },
    { 'I', 0x17, false }, { 'O', 0x18, false }, { 'P', 0x19, false }, { VK_OEM_4, 0x1A, false },
    { VK_OEM_6, 0x1B, false }, { VK_RETURN, 0x1C, false }, { VK_CONTROL, 0x1D, false }, { VK_LCONTROL, 0x1D, false },
    { 'A', 0x1E, false }, { 'S', 0x1F, false }, { 'D', 0x20, false }, { 'F', 0x21, false }, { 'G', 0x22, false },
    { 'H', 0x23, false }, { 'J', 0x24, false }, { 'K', 0x25, false }, { 'L', 0x26, false }, { VK_OEM_1, 0x27, false },
    { VK_OEM_7, 0x28, false }, { VK_OEM_3, 0x29, false }, { VK_SHIFT, 0x2A, false }, { VK_LSHIFT, 0x2A, false },
    { VK_OEM_5, 0x2B, false }, { 'Z', 0x2C, false }, { 'X', 0x2D, false }, { 'C', 0x2E, false }, { 'V', 0x2F, false },
    { 'B', 0x30, false }, { 'N', 0x31, false }, { 'M', 0x32, false }, { VK_OEM_COMMA, 0x33, false },
    { VK_OEM_PERIOD, 0x34, false }, { VK_OEM_2, 0x35, false }, { VK_RSHIFT, 0x36, false },
    { VK_MULTIPLY, 0x37, false }, { VK_MENU, 0x38, false }, { VK_LMENU, 0x38, false }, { VK_SPACE, 0x39, false },
    { VK_CAPITAL, 0x3A, false }, { VK_F1, 0x3B, false }, { VK_F2, 0x3C, false }, { VK_F3, 0x3D, false },
    { VK_F4, 0x3E, false }, { VK_F5, 0x3F, false }, { VK_F6, 0x40, false }, { VK_F7, 0x41, false },
    { VK_F8, 0x42, false }, { VK_F9, 0x43, false }, { VK_F10, 0x44, false }, { VK_NUMLOCK, 0x45, false },
    { VK_SCROLL, 0x46, false }, { VK_HOME, 0x47, true }, { VK_UP, 0x48, true }, { VK_PRIOR, 0x49, true },
    { VK_SUBTRACT, 0x4A, false }, { VK_LEFT, 0x4B, true }, { VK_CLEAR, 0x4C, false }, { VK_RIGHT, 0x4D, true },
    { VK_ADD, 0x4E, false }, { VK_END, 0x4F, true }, { VK_DOWN, 0x50, true }, { VK_NEXT, 0x51, true },
    { VK_INSERT, 0x52, true }, { VK_DELETE, 0x53, true }, { VK_F11, 0x57, false }, { VK_F12, 0x58, false },
    { VK_NUMPAD0 + 7, 0x47, false }, { VK_NUMPAD0 + 8, 0x48, false }, { VK_NUMPAD9, 0x49, false },
    { VK_NUMPAD0 + 4, 0x4B, false }, { VK_NUMPAD0 + 5, 0x4C, false }, { VK_NUMPAD0 + 6, 0x4D, false },
    { VK_NUMPAD0 + 1, 0x4F, false }, { VK_NUMPAD0 + 2, 0x50, false }, { VK_NUMPAD0 + 3, 0x51, false },
    { VK_NUMPAD0, 0x52, false }, { VK_DECIMAL, 0x53, false }, { VK_RCONTROL, 0x1D, true }, { VK_RMENU, 0x38, true },
    { VK_DIVIDE, 0x35, true }, { VK_LWIN, 0x5B, true }, { VK_RWIN, 0x5C, true }, { VK_APPS, 0x5D, true },
};

// Returns null for a key without an entry. InjectKey then leaves the scan fields at their
// defaults, and MapVirtualKeyW answers 0.
const ScanCode* ScanOf(int vk)
{
    for (auto& s : kScanCodes)
        if (s.vk == vk) return &s;
    return nullptr;
}

// Gives the character for a key under the modifiers in `keys`, or 0 when it makes none.
// TranslateMessage passes the live queue state and so must hold the mutex during the call;
// MapVirtualKeyW passes an all-up table.
wchar_t CharOf(int vk, const BYTE* keys)
{
    const bool shift = keys[VK_SHIFT] & 0x80;
    const bool ctrl = keys[VK_CONTROL] & 0x80;
    const bool alt = keys[VK_MENU] & 0x80;
    // Caps Lock is read from the toggle bit, not the held bit, as it acts after the key is let go.
    const bool caps = keys[VK_CAPITAL] & 0x01;
    if (ctrl && alt) return 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives the control codes 1 to 26: 'C' becomes 67 - 65 + 1 = 3.
        if (ctrl) return static_cast<wchar_t>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other, so having both gives a lower-case letter. Caps
        // Lock matters only in this branch; digits and punctuation look at Shift alone.
        return static_cast<wchar_t>((shift != caps) ? vk : vk - 'A' + 'a');
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return ctrl ? 0 : static_cast<wchar_t>(L'0' + vk - VK_NUMPAD0);
    // With Ctrl held, only the keys listed produce a character. The branch must end before the
    // table lookup, or Ctrl+1 would type a '1'.
    if (ctrl) {
        switch (vk) {
        case VK_OEM_4: return 27;
        case VK_OEM_5: return 28;
        case VK_OEM_6: return 29;
        case VK_RETURN: return L'\n';
        case VK_BACK: return 0x7F;
        case VK_ESCAPE: return 27;
        case VK_SPACE: return L' ';
        default: return 0;
        }
    }
    for (auto& k : kKeyChars)
        if (k.vk == vk) return shift ? k.shifted : k.plain;
    return 0;
}

// Null means there is no foreground window or it has gone, in which case InjectHardwareKey drops
// the key. The caller must hold the state mutex.
std::shared_ptr<ThreadQueue> ForegroundQueueLocked()
{
    auto& s = State();
    if (Window* f = FindLocked(s.foreground)) return f->queue;
    return nullptr;
}

// Picks the window to activate once `leaving` goes. A visible, enabled owner comes first, so
// closing a dialog returns to the window it belongs to; otherwise the first suitable top-level
// window of the thread is taken. Null means nothing qualifies.
HWND ActivationCandidateLocked(HWND leaving, DWORD tid)
{
    Window* w = FindLocked(leaving);
    if (w) {
        Window* owner = FindLocked(w->owner);
        if (owner && (owner->style & WS_VISIBLE) && !(owner->style & WS_DISABLED) && !owner->destroying) return owner->handle;
    }
    for (HWND top : TopLevelWindowsLocked()) {
        Window* t = FindLocked(top);
        // A window being torn down can still be found in the table, so `destroying` is tested as
        // well as the lookup.
        if (!t || top == leaving || t->tid != tid || t->destroying) continue;
        if ((t->style & WS_VISIBLE) && !(t->style & (WS_DISABLED | WS_MINIMIZE)) && !(t->exStyle & WS_EX_NOACTIVATE))
            return top;
    }
    return HWND();
}

// Collects the thread's top-level windows under the lock and sends after releasing it. The
// handlers may call back into functions that take the same non-recursive mutex, and may change the
// window list being walked.
void SendActivateApp(DWORD tid, bool active, DWORD otherTid)
{
    std::vector<HWND> tops;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        for (HWND h : TopLevelWindowsLocked())
            if (Window* w = FindLocked(h); w && w->tid == tid && !w->destroying) tops.push_back(h);
    }
    for (HWND h : tops) SendMessageW(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, static_cast<LPARAM>(otherTid));
}

}  // namespace

// Makes `hwnd` the active and foreground window, or leaves none when it is null, then sends the
// messages. Returns the window that was active before, or null when `hwnd` is gone or belongs to
// another thread. It must be called without the state mutex, which it takes itself and releases
// before each send.
HWND SetActiveInternal(HWND hwnd, WPARAM how)
{
    const auto& q = CurrentQueue();
    auto& s = State();
    HWND old;
    DWORD oldTid = 0, newTid = 0;
    bool oldMin = false, newMin = false;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        old = q->active;
        if (Window* f = FindLocked(s.foreground)) {
            // A thread with no active window of its own takes the activation from the foreground
            // window, which may belong to another thread. That window then gets the deactivation
            // messages.
            if (!old) old = s.foreground;
            oldTid = f->tid;
        }
        if (hwnd) {
            Window* w = FindLocked(hwnd);
            if (!w || w->tid != q->tid) return HWND();
            // A child window cannot be active, so its top-level root takes its place.
            if (!IsDesktop(w->parent)) hwnd = RootLocked(*w), w = FindLocked(hwnd);
            // The raise comes before the check for an unchanged window, so activating the window
            // that is already active still brings it to the front.
            BringToTopLocked(*w);
            newTid = w->tid;
            newMin = (w->style & WS_MINIMIZE) != 0;
        }
        if (old == hwnd) return old;
        // An old window that no longer exists gets no messages, and clearing oldTid also keeps its
        // thread from being told of a deactivation.
        if (Window* o = FindLocked(old)) oldMin = (o->style & WS_MINIMIZE) != 0;
        else old = HWND(), oldTid = 0;
        // The new state is stored before anything is sent, so a handler that calls GetActiveWindow
        // or GetForegroundWindow already sees the result.
        q->active = hwnd;
        // When the activation crosses threads, the other queue must drop its active window too, or
        // both threads would claim one.
        if (old)
            if (Window* o = FindLocked(old); o && o->queue && o->queue != q) o->queue->active = HWND();
        s.foreground = hwnd;
        NoteTopLevelsChangedLocked();
    }
    if (old) {
        SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, oldMin), static_cast<LPARAM>(hwnd.value));
    }
    // An application is a thread here, so WM_ACTIVATEAPP goes out only when the activation passes
    // between threads: first to the windows losing it, then to those gaining it.
    if (oldTid != newTid) {
        if (oldTid) SendActivateApp(oldTid, false, newTid);
        if (newTid) SendActivateApp(newTid, true, oldTid);
    }
    // The handlers run so far may have destroyed `hwnd`, hence the fresh IsWindow test before the
    // activation messages.
    if (hwnd && IsWindow(hwnd)) {
        SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(how), newMin), static_cast<LPARAM>(old.value));
    } else {
        HWND focus;
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            focus = q->focus;
        }
        // With nothing left active, this thread's focus goes too. SetFocus with null skips its own
        // activation step, so this does not recurse.
        if (focus) SetFocus(HWND());
    }
    return old;
}

void ActivateOnShow(HWND hwnd) { SetActiveInternal(hwnd, WA_ACTIVE); }

// Does nothing unless `hwnd` was this thread's active window, so hiding a background window does
// not move the activation. With no candidate, `next` is null and the thread ends up with no active
// window.
void ActivateOtherAfterHide(HWND hwnd)
{
    const auto& q = CurrentQueue();
    HWND next;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        if (q->active != hwnd) return;
        next = ActivationCandidateLocked(hwnd, q->tid);
    }
    SetActiveInternal(next, WA_ACTIVE);
}

// Windows tells each ancestor of a child pressed with a client-area button, nearest first and
// before the child gets the press: wParam the button message, lParam the cursor in that
// ancestor's client coordinates. A window with WS_EX_NOPARENTNOTIFY ends the chain.
void NotifyParentsOfPress(HWND hwnd, UINT message, POINT screen)
{
    // Double-click messages are left out, so a parent hears of the first press of a pair but not
    // of the second.
    if (message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN && message != WM_MBUTTONDOWN) return;
    for (HWND cur = hwnd; IsWindow(cur);) {
        if (!(GetWindowLongPtrW(cur, GWL_STYLE) & WS_CHILD) || (GetWindowLongPtrW(cur, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY))
            return;
        const HWND parent = GetParent(cur);
        if (!parent) return;
        // Each ancestor has its own client origin, so every step converts afresh from the screen
        // position.
        POINT p = screen;
        ScreenToClient(parent, &p);
        SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(message), 0),
                     MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        cur = parent;
    }
}

// Applies a key message to the queue's key state alone, with no hooks and no delivery. A message
// other than the two key-down kinds counts as a release. The caller must hold the state mutex.
void NoteGoneKeyLocked(ThreadQueue& q, const QueuedInput& in)
{
    SetKeyWithSides(q.keyState, in.vk, in.msg.message == WM_KEYDOWN || in.msg.message == WM_SYSKEYDOWN);
}

// Runs on the retrieving thread for each queued input. True means the message is to be delivered;
// false means it is used up, by a hook, by the activation answer or because its window has gone.
// Hooks and sends run outside the mutex, so window handles are tested again after them.
bool PreprocessInput(const QueuedInput& in, bool remove)
{
    const MSG& msg = in.msg;
    // A peek that leaves the message queued must have no effects, or hooks and activation would
    // run again when it is really removed.
    if (!remove) return true;
    const auto& q = CurrentQueue();
    if (IsKeyMessage(msg.message)) {
        {
            std::lock_guard<std::mutex> guard(State().mutex);
            // The queue's key state moves only as messages are retrieved, so GetKeyState matches
            // the message being handled even when later keys are already injected. The update
            // comes before the hook, so a key the hook eats still counts in the state.
            SetKeyWithSides(q->keyState, in.vk, msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN);
            // Such a message carries VK_PROCESSKEY instead of the key, so the real key is kept for
            // ImmGetVirtualKey.
            if (msg.wParam == VK_PROCESSKEY) q->processKeyVk = in.vk;
        }
        if (AnyHooks(WH_KEYBOARD) && CallHooks(WH_KEYBOARD, HC_ACTION, static_cast<WPARAM>(in.vk), msg.lParam))
            return false;
        return IsWindow(msg.hwnd);
    }
    if (!IsMouseMessage(msg.message)) return IsWindow(msg.hwnd);
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        // VK_LBUTTON is 1 and VK_MBUTTON is 4, so this copies four entries, 1 to 4, which cover
        // the left, right and middle buttons.
        std::copy_n(State().asyncKeys + VK_LBUTTON, VK_MBUTTON, q->keyState + VK_LBUTTON);
    }
    if (AnyHooks(WH_MOUSE)) {
        MOUSEHOOKSTRUCT mh { msg.pt, msg.hwnd, static_cast<UINT>(in.hit), 0 };
        if (CallHooks(WH_MOUSE, HC_ACTION, msg.message, reinterpret_cast<LPARAM>(&mh))) return false;
    }
    if (!IsWindow(msg.hwnd)) return false;
    HWND capture;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        capture = q->capture;
    }
    // While the mouse is captured the normal path applies, as the captor gets the mouse whatever
    // lies under the pointer.
    if (in.hit == HTERROR && !capture) {
        // A press on a window disabled by its modal dialog is not delivered: the dialog comes
        // forward and takes the activation instead.
        SendMessageW(msg.hwnd, WM_SETCURSOR, static_cast<WPARAM>(msg.hwnd.value),
                     MAKELPARAM(static_cast<WORD>(HTERROR), static_cast<WORD>(msg.message)));
        if (IsButtonDown(msg.message)) ActivateEnabledPopupOf(GetAncestor(msg.hwnd, GA_ROOT));
        return false;
    }
    if (IsButtonDown(msg.message)) {
        const HWND top = GetAncestor(msg.hwnd, GA_ROOT);
        if (top && top != GetActiveWindow()) {
            // The pressed window is asked, with its top-level window in wParam, and only when that
            // top-level window is not yet active. Further presses in the active window skip the
            // question.
            const LRESULT r = SendMessageW(msg.hwnd, WM_MOUSEACTIVATE, static_cast<WPARAM>(top.value),
                                           MAKELPARAM(static_cast<WORD>(in.hit), static_cast<WORD>(msg.message)));
            // A no-activate window (a tool palette, a resize frame) takes the click but not the
            // activation, which stays where it was.
            const bool activatable = !(static_cast<DWORD>(GetWindowLongW(top, GWL_EXSTYLE)) & WS_EX_NOACTIVATE);
            if (activatable && (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT)) SetActiveInternal(top, WA_CLICKACTIVE);
            // The two "eat" answers drop the press itself. Returning here also skips the notice to
            // the parents and WM_SETCURSOR.
            if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return false;
        }
        NotifyParentsOfPress(msg.hwnd, msg.message, msg.pt);
    }
    // A captor keeps control of the cursor, so WM_SETCURSOR is sent only without capture. The
    // window is tested again because activation or a parent's handler may have destroyed it.
    if (!capture && IsWindow(msg.hwnd))
        SendMessageW(msg.hwnd, WM_SETCURSOR, static_cast<WPARAM>(msg.hwnd.value),
                     MAKELPARAM(static_cast<WORD>(in.hit), static_cast<WORD>(msg.message)));
    return IsWindow(msg.hwnd);
}

// Posts WM_MOUSEHOVER once the pointer has rested long enough, and returns true when it did.
// InjectMouse pushes hoverDue forward whenever the pointer strays too far. The caller must hold
// the state mutex.
bool CheckHoverLocked(ThreadQueue& q)
{
    if (!(q.trackFlags & TME_HOVER) || NowMs() < q.hoverDue) return false;
    Window* w = FindLocked(q.trackWindow);
    // Hovering is reported once: the flag is cleared here, and the window must call
    // TrackMouseEvent again for another.
    q.trackFlags &= ~TME_HOVER;
    if (!w) {
        q.trackFlags = 0;
        return false;
    }
    const POINT o = ClientOriginOnScreenLocked(*w);
    const POINT c = State().cursor;
    PostLocked(q, q.trackWindow, WM_MOUSEHOVER, MouseKeyFlags(State().asyncKeys),
               MAKELPARAM(static_cast<WORD>(c.x - o.x), static_cast<WORD>(c.y - o.y)));
    // The window stays tracked while TME_LEAVE is still set, so its leave message can follow the
    // hover.
    if (!q.trackFlags) q.trackWindow = HWND();
    return true;
}

// Drops the references this queue holds to a window and sends no messages. Clearing
// lastClickWindow also keeps an earlier press there from pairing into a double-click. The caller
// must hold the state mutex.
void ForgetWindowInputLocked(ThreadQueue& q, HWND hwnd)
{
    if (q.trackWindow == hwnd) q.trackWindow = HWND(), q.trackFlags = 0;
    if (q.active == hwnd) q.active = HWND();
    if (q.focus == hwnd) q.focus = HWND();
    if (q.capture == hwnd) q.capture = HWND();
    if (q.lastClickWindow == hwnd) q.lastClickWindow = HWND();
}

// Turns one mouse event into a queued message. The order is clipping, low-level hooks, shared
// cursor and button state, choice of target, tracking, double-click detection, then the queue. The
// mutex is released for the hooks and hit test, so the target is looked up again before use.
void InjectMouse(POINT pt, UINT kind, int button, int wheelDelta, std::uint32_t deviceTime)
{
    auto& s = State();
    static constexpr UINT kDownMsg[3] = { WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN };
    static constexpr UINT kUpMsg[3] = { WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP };
    static constexpr int kVk[3] = { VK_LBUTTON, VK_RBUTTON, VK_MBUTTON };
    // Keeps the index inside the three-entry tables; a button number beyond them counts as the
    // nearest one.
    button = std::clamp(button, 0, 2);
    UINT llMsg = WM_MOUSEMOVE;
    if (kind == kDown) llMsg = kDownMsg[button];
    if (kind == kUp) llMsg = kUpMsg[button];
    if (kind == kWheel) llMsg = WM_MOUSEWHEEL;
    if (kind == kHWheel) llMsg = WM_MOUSEHWHEEL;
    const bool wheel = kind == kWheel || kind == kHWheel;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        if (s.cursorClipped) {
            // The clip's right and bottom edges are exclusive: a clip from 0 to 100 lets the
            // pointer reach 99.
            pt.x = std::clamp(pt.x, s.cursorClip.left, s.cursorClip.right - 1);
            pt.y = std::clamp(pt.y, s.cursorClip.top, s.cursorClip.bottom - 1);
        }
    }
    if (AnyHooks(WH_MOUSE_LL)) {
        MSLLHOOKSTRUCT ll;
        ll.pt = pt;
        // The wheel distance sits in the high word, so 120 becomes 0x00780000.
        ll.mouseData = wheel ? static_cast<DWORD>(wheelDelta << 16) : 0;
        ll.flags = LLKHF_INJECTED;
        ll.time = static_cast<DWORD>(NowMs());
        // A hook that returns non-zero swallows the event before the cursor or button state
        // changes. CallHooks takes the state mutex itself and so must run outside the lock.
        if (CallHooks(WH_MOUSE_LL, HC_ACTION, llMsg, reinterpret_cast<LPARAM>(&ll))) return;
    }
    HWND capture;
    std::shared_ptr<ThreadQueue> captureQueue;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        s.cursor = pt;
        // Updated before the message is built, so a button-down carries its own MK_ flag and a
        // button-up does not.
        if (kind == kDown) s.asyncKeys[kVk[button]] |= 0x80;
        if (kind == kUp) s.asyncKeys[kVk[button]] &= static_cast<BYTE>(~0x80);
        // Capture held by any thread counts, not just the caller's, since the event may be
        // injected from a different thread than the captor's.
        for (auto& [tid, q] : s.queues)
            if (q->capture && FindLocked(q->capture)) {
                capture = q->capture;
                captureQueue = q;
                break;
            }
    }
    LRESULT hit = HTCLIENT;
    HWND target = capture;
    if (wheel) {
        std::lock_guard<std::mutex> guard(s.mutex);
        // The wheel goes to the focus window of the foreground thread, even over capture. Without
        // a live focus it falls back to the captor, then to the window under the pointer.
        if (auto fq = ForegroundQueueLocked(); fq && FindLocked(fq->focus)) target = fq->focus;
    }
    if (!target) target = WindowFromPointHit(pt, hit);

    std::lock_guard<std::mutex> guard(s.mutex);
    const std::uint64_t now = NowMs();
    // Leaving and hovering are judged against every thread's tracked window.
    for (auto& [tid, q] : s.queues) {
        if (!q->trackWindow) continue;
        // Moving between the client area and the frame of one window also counts as leaving, since
        // tracking covers just one of the two.
        if (q->trackWindow != target || (hit != HTCLIENT) != q->trackNonClient) {
            if (q->trackFlags & TME_LEAVE) PostLocked(*q, q->trackWindow, WM_MOUSELEAVE, 0, 0);
            q->trackWindow = HWND();
            q->trackFlags = 0;
        } else if ((q->trackFlags & TME_HOVER) &&
                   (std::abs(pt.x - q->hoverPoint.x) > MetricLocked(SM_CXDOUBLECLK) / 2 ||
                    std::abs(pt.y - q->hoverPoint.y) > MetricLocked(SM_CYDOUBLECLK) / 2)) {
            q->hoverPoint = pt;
            q->hoverDue = now + q->hoverTime;
        }
    }
    Window* w = FindLocked(target);
    if (!w || !w->queue) return;
    ThreadQueue& q = *w->queue;
    // Captured input is always reported as client messages, even when the pointer is outside the
    // window.
    const bool client = hit == HTCLIENT || capture;
    UINT msg = llMsg;
    if (kind == kDown) {
        // Each double-click message lies two above its button-down message: WM_LBUTTONDOWN 0x201
        // gives 0x203.
        const UINT dbl = kDownMsg[button] + 2;
        // Client double-clicks need the CS_DBLCLKS class style; on the frame they are always
        // recognised.
        const bool dblClass = !client || (w->cls && (w->cls->style & CS_DBLCLKS));
        // A zero deviceTime means the event has no device time stamp and our own clock is used.
        // The two clocks are not comparable, so a pair must use the same one.
        const bool onDeviceClock = deviceTime != 0;
        const std::uint64_t clickTime = onDeviceClock ? deviceTime : now;
        // The second press must hit the same window with the same button, within 500 ms and half
        // the double-click box. A time earlier than the stored one, as when a 32-bit device clock
        // wraps, fails the test and starts a new pair.
        if (dblClass && q.lastClickWindow == target && q.lastClickMessage == msg && q.lastClickTime &&
            q.lastClickOnDeviceClock == onDeviceClock && clickTime >= q.lastClickTime &&
            clickTime - q.lastClickTime <= GetDoubleClickTime() &&
            std::abs(pt.x - q.lastClickPoint.x) <= MetricLocked(SM_CXDOUBLECLK) / 2 &&
            std::abs(pt.y - q.lastClickPoint.y) <= MetricLocked(SM_CYDOUBLECLK) / 2) {
            msg = dbl;
            // Clears the pair so that a third press starts over: presses at 1000, 1300 and 1500 ms
            // give down, double-click, down.
            q.lastClickTime = 0;
        } else {
            q.lastClickWindow = target;
            q.lastClickMessage = msg;
            // Zero marks that no first press is pending, so a real time of 0 is stored as 1.
            q.lastClickTime = clickTime ? clickTime : 1;
            q.lastClickOnDeviceClock = onDeviceClock;
            q.lastClickPoint = pt;
        }
    }
    QueuedInput in;
    in.hit = hit;
    in.msg.hwnd = target;
    in.msg.time = static_cast<DWORD>(now);
    in.msg.pt = pt;
    if (wheel) {
        in.msg.message = llMsg;
        in.msg.wParam = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags(s.asyncKeys)), static_cast<WORD>(wheelDelta));
        // Wheel messages carry screen coordinates, unlike the client messages below.
        in.msg.lParam = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
    } else if (client) {
        const POINT o = ClientOriginOnScreenLocked(*w);
        in.msg.message = msg;
        in.msg.wParam = MouseKeyFlags(s.asyncKeys);
        // Positions left of or above the client origin wrap into the 16-bit half: x 90 with origin
        // 100 is -10, stored as 0xFFF6, which the receiver must read as signed.
        in.msg.lParam = MAKELPARAM(static_cast<WORD>(pt.x - o.x), static_cast<WORD>(pt.y - o.y));
    } else {
        // The non-client messages run in the same order as the client ones: WM_LBUTTONDOWN 0x201 -
        // 0x200 + 0xA0 gives WM_NCLBUTTONDOWN 0xA1.
        in.msg.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        in.msg.wParam = static_cast<WPARAM>(hit);
        in.msg.lParam = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
    }
    // Mouse moves coalesce, as on Windows: only the latest position waits in the queue.
    if (in.msg.message == WM_MOUSEMOVE && !q.input.empty() && q.input.back().msg.message == WM_MOUSEMOVE &&
        q.input.back().msg.hwnd == target) {
        // Only the newest entry is replaced, and only for the same window, so moves keep their
        // order relative to presses and keys queued between them.
        q.input.back() = in;
        return;
    }
    PostInputLocked(q, in);
}

void InjectKey(int vk, bool up)
{
    HardwareKey key;
    key.vk = vk & 0xFF;
    key.up = up;
    // Marks the key so that hooks see LLKHF_INJECTED and InjectHardwareKey keeps the given code in
    // the message, without turning a left or right modifier into the generic one.
    key.injected = true;
    if (const ScanCode* sc = ScanOf(key.vk)) key.scan = sc->scan, key.extended = sc->extended;
    InjectHardwareKey(key);
}

// Posts WM_HOTKEY when the key with these modifiers is registered; true when it is (a repeat
// of a MOD_NOREPEAT key is eaten).
bool PostHotKeyLocked(UINT mods, UINT vk, bool repeat)
{
    for (auto& hk : State().hotKeys) {
        // The modifiers must match exactly, with MOD_NOREPEAT ignored as it is an option, not a
        // key. Ctrl+Shift+F5 does not fire a hot key registered as Ctrl+F5.
        if (hk.vk != vk || (hk.modifiers & ~MOD_NOREPEAT) != mods) continue;
        if ((hk.modifiers & MOD_NOREPEAT) && repeat) return true;
        Window* w = hk.hwnd ? FindLocked(hk.hwnd) : nullptr;
        // A hot key without a window goes to the queue of the thread that registered it. If the
        // window or queue has gone nothing is posted, yet the result is still true and the key is
        // swallowed.
        if (auto q = hk.hwnd ? (w ? w->queue : nullptr) : QueueOfLocked(hk.tid))
            PostLocked(*q, hk.hwnd, WM_HOTKEY, static_cast<WPARAM>(hk.id),
                       MAKELPARAM(static_cast<WORD>(mods), static_cast<WORD>(vk)));
        return true;
    }
    return false;
}

// For callers that do not hold the state mutex. InjectHardwareKey already does and calls
// PostHotKeyLocked directly, as locking twice would hang.
bool FireHotKey(UINT mods, UINT vk, bool repeat)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    return PostHotKeyLocked(mods, vk, repeat);
}

// Takes one key event through the low-level hooks, the async key state, hot keys and the input
// method, in that order, and queues what is left for the foreground thread. A step that claims the
// key ends the path, except the input method, which only changes the message's wParam.
void InjectHardwareKey(const HardwareKey& key)
{
    auto& s = State();
    const int vk = key.vk & 0xFF;
    const bool up = key.up;
    // Messages name the generic modifier; the low-level hooks see the side.
    int messageVk = vk;
    if (!key.injected) {
        if (vk == VK_LSHIFT || vk == VK_RSHIFT) messageVk = VK_SHIFT;
        if (vk == VK_LCONTROL || vk == VK_RCONTROL) messageVk = VK_CONTROL;
        if (vk == VK_LMENU || vk == VK_RMENU) messageVk = VK_MENU;
    }
    bool wasDown;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        // Read before the state is updated below, as it decides whether a press is a repeat and
        // sets the previous-state bit of lParam.
        wasDown = (s.asyncKeys[vk] & 0x80) != 0;
    }
    if (AnyHooks(WH_KEYBOARD_LL)) {
        KBDLLHOOKSTRUCT kb;
        kb.vkCode = static_cast<DWORD>(vk);
        kb.scanCode = key.scan;
        kb.flags = (key.injected ? LLKHF_INJECTED : 0) | (up ? LLKHF_UP : 0) | (key.extended ? LLKHF_EXTENDED : 0);
        kb.time = static_cast<DWORD>(NowMs());
        bool alt;
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            alt = (s.asyncKeys[VK_MENU] & 0x80) != 0;
        }
        if (alt) kb.flags |= LLKHF_ALTDOWN;
        // A key swallowed here leaves the async key state untouched, so GetAsyncKeyState does not
        // show it.
        if (CallHooks(WH_KEYBOARD_LL, HC_ACTION, up ? WM_KEYUP : WM_KEYDOWN, reinterpret_cast<LPARAM>(&kb))) return;
    }
    HWND target;
    bool sys;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        SetKeyWithSides(s.asyncKeys, vk, !up);
        if (messageVk != vk) SetKeyWithSides(s.asyncKeys, messageVk, (s.asyncKeys[vk] & 0x80) != 0);
        if (!up) {
            UINT mods = 0;
            if (s.asyncKeys[VK_MENU] & 0x80) mods |= MOD_ALT;
            if (s.asyncKeys[VK_CONTROL] & 0x80) mods |= MOD_CONTROL;
            if (s.asyncKeys[VK_SHIFT] & 0x80) mods |= MOD_SHIFT;
            if ((s.asyncKeys[VK_LWIN] & 0x80) || (s.asyncKeys[VK_RWIN] & 0x80)) mods |= MOD_WIN;
            // The hot key takes the press before a window is chosen, so it works with no
            // foreground window. The async state already shows the key as down by then.
            if (PostHotKeyLocked(mods, static_cast<UINT>(messageVk), wasDown)) return;
        }
        auto fq = ForegroundQueueLocked();
        if (!fq) return;
        target = fq->focus;
        // On the release of Alt the state above already shows it up, so the second test is what
        // still makes that release a system key.
        const bool alt = (s.asyncKeys[VK_MENU] & 0x80) || (messageVk == VK_MENU && up);
        const bool ctrl = (s.asyncKeys[VK_CONTROL] & 0x80) != 0;
        // Alt+F gives WM_SYSKEYDOWN, while Ctrl+Alt+F gives WM_KEYDOWN. F10 counts as a system key
        // with or without modifiers.
        sys = (alt && !ctrl) || messageVk == VK_F10;
        if (!FindLocked(target)) {
            // With no focus the active window gets the keys, as system keys.
            target = fq->active;
            sys = true;
            if (!FindLocked(target)) return;
        }
    }
    // The input method sees what the hooks left, and only for a window with an input context.
    bool processed = false;
    // Runs without the state mutex, so the callback is free to call functions that lock it. The
    // target may vanish meanwhile and is looked up again below.
    if (key.inputMethod && !sys && ImmGetContext(target)) processed = key.inputMethod(key.context, target);

    std::lock_guard<std::mutex> guard(s.mutex);
    Window* w = FindLocked(target);
    if (!w || !w->queue) return;
    QueuedInput in;
    // Keeps the real key even when wParam becomes VK_PROCESSKEY; PreprocessInput needs it for the
    // key state, the hooks and ImmGetVirtualKey.
    in.vk = messageVk;
    in.msg.hwnd = target;
    in.msg.message = sys ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    in.msg.wParam = static_cast<WPARAM>(processed ? VK_PROCESSKEY : messageVk);
    // Packs a repeat count of 1, the scan code from bit 16, then the extended, Alt, previous-state
    // and release bits. 'A' with scan code 0x1E gives 0x001E0001 on a first press and 0xC01E0001
    // on release.
    LPARAM lp = 1 | (static_cast<LPARAM>(key.scan & 0xFF) << 16);
    if (key.extended) lp |= 1L << 24;
    if (s.asyncKeys[VK_MENU] & 0x80) lp |= 1L << 29;
    if (wasDown || up) lp |= 1L << 30;
    if (up) lp |= static_cast<LPARAM>(1u << 31);
    in.msg.lParam = static_cast<LPARAM>(static_cast<std::uint32_t>(lp));
    in.msg.time = static_cast<DWORD>(NowMs());
    in.msg.pt = s.cursor;
    PostInputLocked(*w->queue, in);
}

// Sets the toggle bits to match the given lock states and leaves the held bits as they are. Every
// queue is updated as well as the async table, since CharOf reads Caps Lock from the queue's copy.
void SetLockKeys(bool caps, bool num, bool scroll)
{
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    auto set = [&](int vk, bool on) {
        s.asyncKeys[vk] = static_cast<BYTE>((s.asyncKeys[vk] & 0x80) | (on ? 1 : 0));
        for (auto& [tid, q] : s.queues) q->keyState[vk] = static_cast<BYTE>((q->keyState[vk] & 0x80) | (on ? 1 : 0));
    };
    set(VK_CAPITAL, caps);
    set(VK_NUMLOCK, num);
    set(VK_SCROLL, scroll);
}

// The empty braces give an array of all false, so no key counts as held.
void ReleaseAllKeys() { ReleaseKeysNotHeld({}); }

// Clears keys that `held`, indexed by virtual key, does not list. No key-up messages are sent;
// only the async table and each queue's key state change.
void ReleaseKeysNotHeld(const std::array<bool, 256>& held)
{
    auto still = held;
    // The generic modifiers follow their sides, so a held VK_LSHIFT alone keeps VK_SHIFT down.
    still[VK_SHIFT] = held[VK_SHIFT] || held[VK_LSHIFT] || held[VK_RSHIFT];
    still[VK_CONTROL] = held[VK_CONTROL] || held[VK_LCONTROL] || held[VK_RCONTROL];
    still[VK_MENU] = held[VK_MENU] || held[VK_LMENU] || held[VK_RMENU];
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    for (int vk = 0; vk < 256; ++vk) {
        // Mouse buttons live in the same table but are not keys, so a drag in progress keeps its
        // button.
        if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON || still[vk]) continue;
        // Only the toggle bit survives, so Caps Lock stays on after its key is cleared.
        s.asyncKeys[vk] &= 0x01;
        for (auto& [tid, q] : s.queues) q->keyState[vk] &= 0x01;
    }
}

// Ends tracking for all threads at once. Only windows that asked for TME_LEAVE get WM_MOUSELEAVE;
// a pending hover is dropped without a message.
void EndMouseTracking()
{
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    for (auto& [tid, q] : s.queues) {
        if (!q->trackWindow) continue;
        if (q->trackFlags & TME_LEAVE) PostLocked(*q, q->trackWindow, WM_MOUSELEAVE, 0, 0);
        q->trackWindow = HWND();
        q->trackFlags = 0;
    }
}

}  // namespace platform::user

using namespace platform::user;

HWND SetCapture(HWND hwnd)
{
    const auto& q = CurrentQueue();
    HWND old;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = CheckLocked(hwnd);
        // A thread can capture only for its own windows. The null returned here looks the same as
        // having had no earlier captor.
        if (!w || w->tid != q->tid) return HWND();
        old = q->capture;
        q->capture = hwnd;
        NoteTopLevelsChangedLocked();
    }
    if (old && old != hwnd) SendMessageW(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hwnd.value));
    return old;
}

BOOL ReleaseCapture()
{
    const auto& q = CurrentQueue();
    HWND old;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        old = q->capture;
        q->capture = HWND();
        if (old) NoteTopLevelsChangedLocked();
    }
    // The capture is cleared before this is sent, so a handler that calls ReleaseCapture again
    // finds none and sends nothing more.
    if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    // A handle left over from a window that has gone reads as null.
    return FindLocked(q->capture) ? q->capture : HWND();
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme)
{
    if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto& q = CurrentQueue();
    auto& s = State();
    if (tme->dwFlags & TME_QUERY) {
        std::lock_guard<std::mutex> guard(s.mutex);
        tme->dwFlags = q->trackFlags | (q->trackNonClient ? TME_NONCLIENT : 0);
        tme->hwndTrack = q->trackWindow;
        tme->dwHoverTime = q->hoverTime;
        return TRUE;
    }
    POINT cursor;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* w = CheckLocked(tme->hwndTrack);
        if (!w) return FALSE;
        // A cancel applies only to the window being tracked and only to the named flags. For
        // another window it changes nothing and still succeeds.
        if (tme->dwFlags & TME_CANCEL) {
            if (q->trackWindow == tme->hwndTrack) {
                q->trackFlags &= ~(tme->dwFlags & (TME_HOVER | TME_LEAVE));
                if (!q->trackFlags) q->trackWindow = HWND();
            }
            return TRUE;
        }
        cursor = s.cursor;
    }
    LRESULT hit;
    const HWND under = WindowFromPointHit(cursor, hit);
    std::lock_guard<std::mutex> guard(s.mutex);
    const bool nonClient = (tme->dwFlags & TME_NONCLIENT) != 0;
    // If the pointer is not over the requested part of the window, the leave is posted at once and
    // nothing is armed, so a caller waiting for WM_MOUSELEAVE still gets it.
    if (under != tme->hwndTrack || (hit != HTCLIENT) != nonClient) {
        if (tme->dwFlags & TME_LEAVE) PostLocked(*q, tme->hwndTrack, WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    // A queue tracks one window at a time; the flags of the previous one are dropped without a
    // message. For the same window, hover and leave requests add up.
    if (q->trackWindow != tme->hwndTrack) q->trackFlags = 0;
    q->trackWindow = tme->hwndTrack;
    q->trackNonClient = nonClient;
    q->trackFlags |= tme->dwFlags & (TME_HOVER | TME_LEAVE);
    if (tme->dwFlags & TME_HOVER) {
        q->hoverTime = tme->dwHoverTime == HOVER_DEFAULT ? 400 : tme->dwHoverTime;
        q->hoverDue = platform::NowMs() + q->hoverTime;
        q->hoverPoint = cursor;
    }
    return TRUE;
}

// Moves this thread's focus, activating the window's top-level parent first when needed. Returns
// the previous focus, or null when the window is gone or belongs to another thread. Null for
// `hwnd` just clears the focus.
HWND SetFocus(HWND hwnd)
{
    const auto& q = CurrentQueue();
    auto& s = State();
    HWND top;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        if (hwnd) {
            Window* w = CheckLocked(hwnd);
            if (!w || w->tid != q->tid) return HWND();
            top = RootLocked(*w);
            if (top == q->active) top = HWND();
        }
    }
    if (top) SetActiveInternal(top, WA_ACTIVE);
    HWND old;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        // Activation ran handlers that may have destroyed the window or moved the focus, so the
        // window is tested again and the old focus is read only now.
        if (hwnd && !FindLocked(hwnd)) return HWND();
        old = q->focus;
        if (old == hwnd) return old;
        q->focus = hwnd;
    }
    if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, static_cast<WPARAM>(hwnd.value), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; the window is told of gaining
    // it only if it still has it.
    if (hwnd && GetFocus() == hwnd) SendMessageW(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old.value), 0);
    return old;
}

HWND GetFocus()
{
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    return FindLocked(q->focus) ? q->focus : HWND();
}

HWND SetActiveWindow(HWND hwnd)
{
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return HWND();
    }
    return SetActiveInternal(hwnd, WA_ACTIVE);
}

HWND GetActiveWindow()
{
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    return FindLocked(q->active) ? q->active : HWND();
}

BOOL SetForegroundWindow(HWND hwnd)
{
    DWORD tid;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = CheckLocked(hwnd);
        if (!w) return FALSE;
        tid = w->tid;
    }
    // Another thread's window becomes foreground without its activation messages running here.
    if (tid != CurrentThreadId()) {
        // The lock was released after the first lookup, so the window is looked up again before
        // its queue is touched.
        std::lock_guard<std::mutex> guard(State().mutex);
        State().foreground = hwnd;
        if (Window* w = FindLocked(hwnd)) w->queue->active = hwnd;
        return TRUE;
    }
    SetActiveInternal(hwnd, WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow()
{
    std::lock_guard<std::mutex> guard(State().mutex);
    return FindLocked(State().foreground) ? State().foreground : HWND();
}

// Answers from the thread's own queue, which changes as input is retrieved. A held key with its
// toggle on, 0x81, gives 0x8001, which is negative as a SHORT.
SHORT GetKeyState(int vk)
{
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    const BYTE v = q->keyState[vk & 0xFF];
    return static_cast<SHORT>(((v & 0x80) ? 0x8000 : 0) | (v & 0x01));
}

// Answers from the shared table written at injection, so it can be ahead of GetKeyState. Only the
// held bit is reported.
SHORT GetAsyncKeyState(int vk)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    return static_cast<SHORT>((State().asyncKeys[vk & 0xFF] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* keys)
{
    if (!keys) return FALSE;
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    std::copy_n(q->keyState, 256, keys);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    // Relies on the queue's key state set when the key message was removed, so Shift counts as it
    // was at that point in the input.
    const wchar_t ch = CharOf(static_cast<int>(msg->wParam & 0xFF), q->keyState);
    // The key was still translated, so the answer is TRUE even when no character results, as for
    // F1 or VK_PROCESSKEY.
    if (!ch) return TRUE;
    MSG c = *msg;
    c.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    c.wParam = static_cast<WPARAM>(ch);
    // The character comes next, before anything posted earlier.
    q->posted.push_front(c);
    return TRUE;
}

// Returns the key in the low byte and the modifiers in the high byte, 1 for Shift and 2 for Ctrl:
// 'a' gives 0x41, 'A' gives 0x141 and character 3 gives 0x243. A character no key makes gives -1.
SHORT VkKeyScanW(WCHAR ch)
{
    if (ch >= L'a' && ch <= L'z') return static_cast<SHORT>(ch - L'a' + 'A');
    if (ch >= L'A' && ch <= L'Z') return static_cast<SHORT>(0x100 | ch);
    if (ch >= 1 && ch <= 26) return static_cast<SHORT>(0x200 | (ch - 1 + 'A'));
    for (auto& k : kKeyChars) {
        // Skips the numpad operators, so '*' is reported as Shift+8 (0x138) and not as
        // VK_MULTIPLY.
        if (k.vk >= VK_MULTIPLY && k.vk <= VK_DIVIDE) continue;
        if (k.plain == ch) return static_cast<SHORT>(k.vk);
        if (k.shifted == ch) return static_cast<SHORT>(0x100 | k.vk);
    }
    return -1;
}

UINT MapVirtualKeyW(UINT code, UINT type)
{
    switch (type) {
    case MAPVK_VK_TO_VSC:
        if (const ScanCode* s = ScanOf(static_cast<int>(code))) return s->scan;
        return 0;
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX:
        for (auto& s : kScanCodes) {
            // The first pass prefers plain keys: scan code 0x1D gives VK_CONTROL, or VK_LCONTROL
            // for the _EX type, which wants the side.
            if (s.scan != code || s.extended) continue;
            if (type == MAPVK_VSC_TO_VK && (s.vk == VK_LSHIFT || s.vk == VK_RSHIFT)) return VK_SHIFT;
            if (type == MAPVK_VSC_TO_VK_EX && (s.vk == VK_SHIFT || s.vk == VK_CONTROL || s.vk == VK_MENU)) continue;
            if (s.vk >= VK_NUMPAD0 && s.vk <= VK_NUMPAD9) continue;
            if (s.vk == VK_DECIMAL) continue;
            return static_cast<UINT>(s.vk);
        }
        // Takes codes the first pass rejected altogether. Scan code 0x47 belongs to VK_HOME
        // (extended) and numpad 7, both skipped above, and gives VK_HOME here as the earlier
        // entry.
        for (auto& s : kScanCodes)
            if (s.scan == code) return static_cast<UINT>(s.vk);
        return 0;
    case MAPVK_VK_TO_CHAR: {
        if (code >= 'A' && code <= 'Z') return code;
        // An all-up key table asks for the unshifted character. Letters are answered above, as
        // CharOf would give them in lower case.
        const BYTE none[256] {};
        return CharOf(static_cast<int>(code), none);
    }
    default: return 0;
    }
}

void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR)
{
    POINT pt;
    {
        auto& s = State();
        std::lock_guard<std::mutex> guard(s.mutex);
        pt = s.cursor;
        if (flags & MOUSEEVENTF_ABSOLUTE) {
            const RECT m = PrimaryMonitorLocked().rcMonitor;
            // Absolute positions span the primary monitor in 65536 steps: 32768 on a width of 1920
            // gives 960. The wider type keeps the product from overflowing 32 bits.
            pt.x = m.left + static_cast<LONG>(static_cast<long long>(dx) * (m.right - m.left) / 65536);
            pt.y = m.top + static_cast<LONG>(static_cast<long long>(dy) * (m.bottom - m.top) / 65536);
        } else if (flags & MOUSEEVENTF_MOVE) {
            // The offsets arrive unsigned, so the cast restores negative moves to the left and up.
            pt.x += static_cast<LONG>(dx);
            pt.y += static_cast<LONG>(dy);
        }
    }
    // One call can hold several flags; each becomes its own event at the same point, with the move
    // first and a press before its release.
    if (flags & MOUSEEVENTF_MOVE) InjectMouse(pt, 0, 0, 0);
    if (flags & MOUSEEVENTF_LEFTDOWN) InjectMouse(pt, 1, 0, 0);
    if (flags & MOUSEEVENTF_LEFTUP) InjectMouse(pt, 2, 0, 0);
    if (flags & MOUSEEVENTF_RIGHTDOWN) InjectMouse(pt, 1, 1, 0);
    if (flags & MOUSEEVENTF_RIGHTUP) InjectMouse(pt, 2, 1, 0);
    if (flags & MOUSEEVENTF_MIDDLEDOWN) InjectMouse(pt, 1, 2, 0);
    if (flags & MOUSEEVENTF_MIDDLEUP) InjectMouse(pt, 2, 2, 0);
    if (flags & MOUSEEVENTF_WHEEL) InjectMouse(pt, 3, 0, static_cast<int>(static_cast<std::int32_t>(data)));
}

// The scan code argument is ignored; InjectKey takes it from the keymap.
void keybd_event(BYTE vk, BYTE, DWORD flags, ULONG_PTR) { InjectKey(vk, (flags & KEYEVENTF_KEYUP) != 0); }

UINT GetDoubleClickTime() { return 500; }

BOOL GetCursorPos(POINT* point)
{
    if (!point) return FALSE;
    std::lock_guard<std::mutex> guard(State().mutex);
    *point = State().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    if (const Backend* b = ActiveBackend()) {
        // The pointer moves on the display; the motion comes back as input.
        {
            std::lock_guard<std::mutex> guard(State().mutex);
            // Stored before the warp so that GetCursorPos answers with the new position at once,
            // without waiting for the motion to come back.
            State().cursor = POINT { x, y };
        }
        b->warp(x, y);
        return TRUE;
    }
    // With no display attached the move is injected directly, so clipping, hooks and tracking
    // apply as for any other mouse move.
    InjectMouse(POINT { x, y }, 0, 0, 0);
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    const HCURSOR old = State().currentCursor;
    State().currentCursor = cursor;
    if (old != cursor) NoteTopLevelsChangedLocked();
    return old;
}

// Gives the real key behind the last VK_PROCESSKEY message this thread retrieved, as noted by
// PreprocessInput.
UINT ImmGetVirtualKey(HWND hwnd)
{
    const auto& q = CurrentQueue();
    std::lock_guard<std::mutex> guard(State().mutex);
    if (!CheckLocked(hwnd)) return 0;
    return static_cast<UINT>(q->processKeyVk);
}

HCURSOR GetCursor()
{
    std::lock_guard<std::mutex> guard(State().mutex);
    return State().currentCursor;
}

BOOL ClipCursor(const RECT* rect)
{
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.cursorClipped = rect != nullptr;
    if (rect) {
        s.cursorClip = *rect;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires: with left and right both 10 the bounds are 10 and 10, not 10 and 9. The
        // pointer is pulled inside at once, without a mouse move.
        s.cursor.x = std::clamp(s.cursor.x, rect->left, std::max(rect->left, rect->right - 1));
        s.cursor.y = std::clamp(s.cursor.y, rect->top, std::max(rect->top, rect->bottom - 1));
    }
    return TRUE;
}

BOOL GetClipCursor(RECT* rect)
{
    if (!rect) return FALSE;
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    *rect = s.cursorClipped ? s.cursorClip : VirtualScreenLocked();
    return TRUE;
}

int ShowCursor(BOOL show)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    // This is a counter, not a switch, so hides and shows must balance; the new count is returned.
    return State().cursorShowCount += show ? 1 : -1;
}

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk)
{
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    if (hwnd && !CheckLocked(hwnd)) return FALSE;
    for (auto& hk : s.hotKeys) {
        // A combination can be taken once across all threads and windows, whether or not
        // MOD_NOREPEAT differs. The check comes before the removal below, so a refused call leaves
        // the caller's earlier hot key in place.
        if ((hk.modifiers & ~MOD_NOREPEAT) == (modifiers & ~MOD_NOREPEAT) && hk.vk == vk) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    }
    // Registering an id again for the same window replaces its former combination.
    std::erase_if(s.hotKeys, [&](const HotKey& k) { return k.hwnd == hwnd && k.id == id; });
    s.hotKeys.push_back({ hwnd, CurrentThreadId(), id, modifiers, vk });
    NoteTopLevelsChangedLocked();  // the display's key grabs follow
    return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id)
{
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    const auto before = s.hotKeys.size();
    std::erase_if(s.hotKeys, [&](const HotKey& k) { return k.hwnd == hwnd && k.id == id; });
    // An unchanged size is how a missing registration is noticed, as erase_if removes nothing
    // then.
    if (s.hotKeys.size() == before) {
        SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    NoteTopLevelsChangedLocked();
    return TRUE;
}

BOOL DragDetect(HWND hwnd, POINT)
{
    // Without a live mouse the drag is decided by the queued input: a button-up first means no drag.
    MSG msg;
    // The messages read are removed, including the one that decides; other mouse messages before
    // it are discarded. An empty queue ends the loop and counts as no drag.
    while (PeekMessageW(&msg, hwnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        if (msg.message == WM_LBUTTONUP) return FALSE;
        if (msg.message == WM_MOUSEMOVE) return TRUE;
    }
    return FALSE;
}
