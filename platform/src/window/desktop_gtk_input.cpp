// The desktop backend's input: GTK handlers only record what the X server reports; the
// records become hardware input of the window core when the UI thread's wait hands them over.
#if defined(VEKO_HAVE_GTK3)
#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdlib>

#include "desktop_gtk.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/winuser_controls.h"

namespace platform::desktop::gtk {

using namespace platform::user;

namespace {

enum MouseKind : UINT { kMove = 0, kDown = 1, kUp = 2, kWheel = 3, kHWheel = 4 };

POINT RootPoint(double x, double y) { return POINT { static_cast<LONG>(x), static_cast<LONG>(y) }; }

int ButtonOf(guint button) { return button == 3 ? 1 : (button == 2 ? 2 : 0); }

constexpr guint kButtonMasks = GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK;
constexpr guint kHoldKeysMs = 500;

// A window manager that takes clicks first (to focus or raise the window) freezes the pointer
// until it passes the press on, but not the keyboard: keys typed right after the click reach
// us ahead of it, and would go to the window that had the keyboard before the click. Such keys
// show it, as their state holds a button whose press has not come. They wait, and what came
// after them with them, until the click has come, press and release (both go ahead of them:
// a key between them would reach a button that its press has not clicked yet), until an event
// shows the button let go without it (the manager kept the click), or half a second at most.
void LetHeldKeysGo()
{
    auto& d = D();
    d.awaitedButtons = 0;
    for (Event& e : d.events) e.held = false;
}

// An event that shows none of the awaited buttons held comes after their release: a press
// that has not come by now went elsewhere.
void NoteButtonState(guint state)
{
    if (D().awaitedButtons && !(state & D().awaitedButtons)) LetHeldKeysGo();
}

void HoldKeysFor(guint buttons)
{
    auto& d = D();
    if (!d.awaitedButtons) {
        const unsigned round = ++d.heldRound;
        g_timeout_add(kHoldKeysMs, [](gpointer data) -> gboolean {
            if (D().heldRound == GPOINTER_TO_UINT(data)) LetHeldKeysGo();
            return G_SOURCE_REMOVE;
        }, GUINT_TO_POINTER(round));
    }
    d.awaitedButtons |= buttons;
}

gboolean OnButton(GtkWidget* widget, GdkEventButton* e, gpointer)
{
    // Double-clicks are the window core's to find.
    if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;
    if (e->button > 3) return TRUE;
    auto& d = D();
    const guint mask = GDK_BUTTON1_MASK << (e->button - 1);
    if (e->type == GDK_BUTTON_PRESS) d.buttonsDown |= mask;
    else d.buttonsDown &= ~mask;
    TopWindow* tw = TopOfWidget(widget);
    Event ev(Event::MouseInput, tw ? tw->hwnd : HWND(), RootPoint(e->x_root, e->y_root),
             e->type == GDK_BUTTON_PRESS ? kDown : kUp, ButtonOf(e->button));
    ev.state = e->state;
    ev.time = e->time;
    // Ahead of the keys that were typed after it.
    d.events.insert(std::find_if(d.events.begin(), d.events.end(), [](const Event& x) { return x.held; }),
                    std::move(ev));
    if ((d.awaitedButtons & mask) && e->type == GDK_BUTTON_RELEASE) {
        d.awaitedButtons &= ~mask;
        if (!d.awaitedButtons) LetHeldKeysGo();
    }
    return TRUE;
}

gboolean OnMotion(GtkWidget* widget, GdkEventMotion* e, gpointer)
{
    NoteButtonState(e->state);
    TopWindow* tw = TopOfWidget(widget);
    auto& events = D().events;
    const POINT pt = RootPoint(e->x_root, e->y_root);
    // Motions not yet handed over coalesce.
    if (!events.empty() && events.back().kind == Event::MouseInput && events.back().mouseKind == kMove) {
        events.back().pt = pt;
        return TRUE;
    }
    Push(Event(Event::MouseInput, tw ? tw->hwnd : HWND(), pt, kMove));
    return TRUE;
}

void PushWheel(TopWindow* tw, POINT pt, bool horizontal, double notches)
{
    // Windows counts up: a notch away from the user or to the right is positive.
    double& acc = D().wheelAcc[horizontal ? 1 : 0];
    acc += horizontal ? notches : -notches;
    const int whole = static_cast<int>(acc);
    if (whole == 0) return;
    acc -= whole;
    Event e(Event::MouseInput, tw ? tw->hwnd : HWND(), pt, horizontal ? kHWheel : kWheel);
    e.wheel = whole * WHEEL_DELTA;
    Push(std::move(e));
}

gboolean OnScroll(GtkWidget* widget, GdkEventScroll* e, gpointer)
{
    TopWindow* tw = TopOfWidget(widget);
    const POINT pt = RootPoint(e->x_root, e->y_root);
    switch (e->direction) {
    case GDK_SCROLL_UP: PushWheel(tw, pt, false, -1); break;
    case GDK_SCROLL_DOWN: PushWheel(tw, pt, false, 1); break;
    case GDK_SCROLL_LEFT: PushWheel(tw, pt, true, -1); break;
    case GDK_SCROLL_RIGHT: PushWheel(tw, pt, true, 1); break;
    case GDK_SCROLL_SMOOTH:
        if (e->delta_y != 0) PushWheel(tw, pt, false, e->delta_y);
        if (e->delta_x != 0) PushWheel(tw, pt, true, e->delta_x);
        break;
    }
    return TRUE;
}

gboolean OnKey(GtkWidget* widget, GdkEventKey* e, gpointer)
{
    if (BrowserHasFocus(widget)) return FALSE;
    NoteButtonState(e->state);
    if (const guint unseen = e->state & kButtonMasks & ~D().buttonsDown) HoldKeysFor(unseen);
    TopWindow* tw = TopOfWidget(widget);
    Event ev(Event::KeyInput, tw ? tw->hwnd : HWND());
    ev.key = gdk_event_copy(reinterpret_cast<GdkEvent*>(e));
    ev.held = D().awaitedButtons != 0;
    Push(std::move(ev));
    return TRUE;
}

gboolean OnFocus(GtkWidget* widget, GdkEventFocus* e, gpointer)
{
    TopWindow* tw = TopOfWidget(widget);
    if (!tw) return FALSE;
    if (tw->im) (e->in ? gtk_im_context_focus_in : gtk_im_context_focus_out)(tw->im);
    Push(Event(e->in ? Event::FocusGained : Event::FocusLost, tw->hwnd));
    return FALSE;
}

gboolean OnCrossing(GtkWidget* widget, GdkEventCrossing* e, gpointer)
{
    if (e->detail == GDK_NOTIFY_INFERIOR) return FALSE;
    TopWindow* tw = TopOfWidget(widget);
    if (e->type == GDK_ENTER_NOTIFY) {
        D().pointerInside++;
    } else {
        D().pointerInside = std::max(0, D().pointerInside - 1);
        Push(Event(Event::PointerLeft, tw ? tw->hwnd : HWND()));
    }
    return FALSE;
}

gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* e, gpointer)
{
    TopWindow* tw = TopOfWidget(widget);
    if (!tw) return FALSE;
    Event ev(Event::Placed, tw->hwnd);
    ev.rect = RECT { e->x, e->y, e->x + e->width, e->y + e->height };
    Push(std::move(ev));
    return FALSE;
}

gboolean OnDelete(GtkWidget* widget, GdkEvent*, gpointer)
{
    if (TopWindow* tw = TopOfWidget(widget)) Push(Event(Event::CloseAsked, tw->hwnd));
    return TRUE;  // the program decides
}

// Commits outside a key filter come from the input method on its own (a candidate picked).
std::string* g_capture = nullptr;

void OnCommit(GtkIMContext* im, gchar* text, gpointer)
{
    if (!text) return;
    if (g_capture) {
        *g_capture += text;
        return;
    }
    for (auto& [key, tw] : D().windows)
        if (tw.im == im) {
            Event ev(Event::ImeCommit, tw.hwnd);
            ev.text = text;
            Push(std::move(ev));
        }
}

// ---- Keys ----

// Evdev key codes of the X server (X key code less 8) that are not plain scan codes.
KeyCode ExtendedKey(int evdev)
{
    switch (evdev) {
    case 96: return { VK_RETURN, 0x1C, true };
    case 97: return { VK_RCONTROL, 0x1D, true };
    case 98: return { VK_DIVIDE, 0x35, true };
    case 99: return { VK_SNAPSHOT, 0x37, true };
    case 100: return { VK_RMENU, 0x38, true };
    case 102: return { VK_HOME, 0x47, true };
    case 103: return { VK_UP, 0x48, true };
    case 104: return { VK_PRIOR, 0x49, true };
    case 105: return { VK_LEFT, 0x4B, true };
    case 106: return { VK_RIGHT, 0x4D, true };
    case 107: return { VK_END, 0x4F, true };
    case 108: return { VK_DOWN, 0x50, true };
    case 109: return { VK_NEXT, 0x51, true };
    case 110: return { VK_INSERT, 0x52, true };
    case 111: return { VK_DELETE, 0x53, true };
    case 119: return { VK_PAUSE, 0x45, false };
    case 125: return { VK_LWIN, 0x5B, true };
    case 126: return { VK_RWIN, 0x5C, true };
    case 127: return { VK_APPS, 0x5D, true };
    default: return { 0, 0, false };
    }
}


}  // namespace

// The key at an X key code on a US keyboard; the keypad follows Num Lock.
KeyCode KeyOf(guint16 xcode, bool numLock)
{
    const int evdev = static_cast<int>(xcode) - 8;
    if (evdev <= 0) return { 0, 0, false };
    if (evdev > 88) return ExtendedKey(evdev);
    const UINT scan = static_cast<UINT>(evdev);
    static constexpr int kPad[] = { VK_NUMPAD0 + 7, VK_NUMPAD0 + 8, VK_NUMPAD0 + 9, 0, VK_NUMPAD0 + 4, VK_NUMPAD0 + 5,
                                    VK_NUMPAD0 + 6, 0, VK_NUMPAD0 + 1, VK_NUMPAD0 + 2, VK_NUMPAD0 + 3, VK_NUMPAD0,
                                    VK_DECIMAL };
    if (scan >= 0x47 && scan <= 0x53 && kPad[scan - 0x47]) {
        if (numLock) return { kPad[scan - 0x47], scan, false };
        if (scan == 0x4C) return { VK_CLEAR, scan, false };
    }
    if (scan == 0x56) return { 0xE2 /* VK_OEM_102 */, scan, false };
    return { static_cast<int>(MapVirtualKeyW(scan, MAPVK_VSC_TO_VK_EX)), scan, false };
}

namespace {

struct KeyFilter {
    HWND top;
    GdkEventKey* event;
    std::string committed;
};

void PlaceCandidates(TopWindow& tw, HWND focus)
{
    // The input method shows its pre-edit and candidates at the caret.
    POINT caret {};
    const HWND owner = platform::CaretWindow();
    if (!GetCaretPos(&caret)) return;
    RECT top {};
    GetWindowRect(tw.hwnd, &top);
    ClientToScreen(owner ? owner : focus, &caret);
    GdkRectangle where { caret.x - top.left, caret.y - top.top, 1, 16 };
    gtk_im_context_set_cursor_location(tw.im, &where);
}

// Runs after the low-level hooks, for a focus window with an input context. A key the input
// method only turned into its own character stays an ordinary key.
bool FilterKey(void* context, HWND focus)
{
    auto* f = static_cast<KeyFilter*>(context);
    TopWindow* tw = FindTop(f->top);  // looked up again: a hook may have closed it
    if (!tw || !tw->im) return false;
    PlaceCandidates(*tw, focus);
    g_capture = &f->committed;
    const bool taken = gtk_im_context_filter_keypress(tw->im, f->event);
    g_capture = nullptr;
    if (!taken) return false;
    const gunichar own = gdk_keyval_to_unicode(f->event->keyval);
    if (f->event->type == GDK_KEY_PRESS && own && !f->committed.empty()) {
        char utf8[8] {};
        g_unichar_to_utf8(own, utf8);
        if (f->committed == utf8) {
            f->committed.clear();
            return false;
        }
    }
    return true;
}

// The X modifier bits of the left and right Shift, Ctrl and Alt keys, from the server's
// modifier map (read once); 0 for a key that no modifier holds.
std::map<int, guint> SidedModifierMasks()
{
    std::map<int, guint> masks { { VK_LSHIFT, 0 }, { VK_RSHIFT, 0 }, { VK_LCONTROL, 0 },
                                 { VK_RCONTROL, 0 }, { VK_LMENU, 0 }, { VK_RMENU, 0 } };
    if (DisplayGone()) return masks;
    DisplayWork work;
    XModifierKeymap* map = XGetModifierMapping(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()));
    if (!map) return masks;
    for (int mod = 0; mod < 8; ++mod)
        for (int i = 0; i < map->max_keypermod; ++i) {
            const unsigned char code = map->modifiermap[mod * map->max_keypermod + i];
            if (!code) continue;
            const auto found = masks.find(KeyOf(code, false).vk);
            if (found != masks.end()) found->second |= 1u << mod;
        }
    XFreeModifiermap(map);
    return masks;
}

// Keys let go of while another client held the keyboard never reach us: a window manager that
// runs Alt+F4 itself keeps the Alt release when Alt is let go of before F4. Every key and
// button event tells which modifiers were held when it happened; one that the window core
// still counts as held but the event does not name was let go of unseen, and counts as
// released before the event is handed over, as Windows' key state follows the keyboard. Left
// held, Alt would make every later key a system key.
void ReleaseModifiersLetGo(guint state)
{
    static const std::map<int, guint> masks = SidedModifierMasks();
    std::array<bool, 256> held;
    held.fill(true);
    for (const auto& [vk, mask] : masks)
        if (mask && !(state & mask)) held[vk] = false;
    // The generic keys follow their sides.
    held[VK_SHIFT] = held[VK_CONTROL] = held[VK_MENU] = false;
    ReleaseKeysNotHeld(held);
}

void HandleKey(const Event& e)
{
    auto* key = reinterpret_cast<GdkEventKey*>(e.key);
    ReleaseModifiersLetGo(key->state);
    const bool numLock = (key->state & GDK_MOD2_MASK) != 0;
    SetLockKeys((key->state & GDK_LOCK_MASK) != 0, numLock, false);
    KeyCode code = KeyOf(key->hardware_keycode, numLock);
    if (!code.vk) return;
    HardwareKey hk;
    hk.vk = code.vk;
    hk.up = key->type == GDK_KEY_RELEASE;
    hk.scan = code.scan;
    hk.extended = code.extended;
    KeyFilter filter { e.hwnd, key, {} };
    hk.inputMethod = FilterKey;
    hk.context = &filter;
    InjectHardwareKey(hk);
    if (!filter.committed.empty()) CommitImeText(Utf8ToWide(filter.committed));
}

void Activate(HWND hwnd)
{
    DWORD tid = 0;
    bool activatable = false;
    HWND giveBack;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = FindLocked(hwnd);
        if (!w || State().foreground == hwnd) return;
        // The keyboard reaching a window hidden meanwhile is the X server's late report too (a
        // dialog hidden by its close button while the X server still gave it the keyboard):
        // the window activated in its place stays active.
        if (!(w->style & WS_VISIBLE)) return;
        // The keyboard reaching the owner of our active window (a menu, a dialog) is the X
        // server's late report of an earlier state: the owned window keeps the activation.
        // An owner disabled by its modal dialog never takes the keyboard: a window manager
        // that gave it (on a click) has the dialog's X window given it back.
        const Window* active = FindLocked(State().foreground);
        for (int depth = 0; active && depth < 16; ++depth) {
            if (active->owner == hwnd) {
                if (w->style & WS_DISABLED) giveBack = State().foreground;
                break;
            }
            active = FindLocked(active->owner);
        }
        if (active && active->owner == hwnd && !giveBack) return;
        tid = w->tid;
        activatable = !(w->exStyle & WS_EX_NOACTIVATE) && !(w->style & WS_DISABLED);
    }
    if (giveBack) {
        if (TopWindow* tw = FindTop(giveBack); tw && tw->shown && tw->mapped && !tw->popup)
            gtk_window_present(GTK_WINDOW(tw->window));
        return;
    }
    if (!activatable) return;
    if (tid == CurrentThreadId()) SetActiveInternal(hwnd, WA_ACTIVE);
    else SetForegroundWindow(hwnd);
}

// Focus went to another program: our active window deactivates.
void CheckFocus()
{
    for (auto& [key, tw] : D().windows)
        if (tw.shown && gtk_window_is_active(GTK_WINDOW(tw.window))) return;
    HWND foreground;
    DWORD tid = 0;
    bool visible = false;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        foreground = State().foreground;
        if (Window* w = FindLocked(foreground)) {
            tid = w->tid;
            visible = (w->style & WS_VISIBLE) != 0;
        }
    }
    ReleaseAllKeys();
    // The keyboard left with the window before our foreground one (the login dialog going
    // while the frame still waits for its first paint): the foreground window takes it as it
    // is mapped, so it stays active. No other program took it.
    if (const TopWindow* tw = FindTop(foreground); visible && (!tw || !tw->mapped)) return;
    if (foreground && tid == CurrentThreadId()) SetActiveInternal(HWND(), WA_INACTIVE);
}

void ApplyConfigure(const Event& e)
{
    TopWindow* tw = FindTop(e.hwnd);
    if (!tw) return;
    // Our own requests come back first; anything else the window manager imposed.
    for (auto it = tw->requested.begin(); it != tw->requested.end(); ++it) {
        if (*it == e.rect) {
            tw->requested.erase(tw->requested.begin(), it + 1);
            return;
        }
    }
    if (!tw->requested.empty()) return;
    RECT now {};
    if (!GetWindowRect(e.hwnd, &now) || now == e.rect) return;
    tw->rect = e.rect;
    SetWindowPos(e.hwnd, HWND(), e.rect.left, e.rect.top, e.rect.right - e.rect.left, e.rect.bottom - e.rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void ConnectInput(TopWindow& tw)
{
    GtkWidget* w = tw.window;
    gtk_widget_add_events(w, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                 GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                 GDK_FOCUS_CHANGE_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK |
                                 GDK_STRUCTURE_MASK);
    static const std::pair<const char*, GCallback> kHandlers[] = {
        { "button-press-event", G_CALLBACK(OnButton) },   { "button-release-event", G_CALLBACK(OnButton) },
        { "motion-notify-event", G_CALLBACK(OnMotion) },  { "scroll-event", G_CALLBACK(OnScroll) },
        { "key-press-event", G_CALLBACK(OnKey) },         { "key-release-event", G_CALLBACK(OnKey) },
        { "focus-in-event", G_CALLBACK(OnFocus) },        { "focus-out-event", G_CALLBACK(OnFocus) },
        { "enter-notify-event", G_CALLBACK(OnCrossing) }, { "leave-notify-event", G_CALLBACK(OnCrossing) },
        { "configure-event", G_CALLBACK(OnConfigure) },   { "delete-event", G_CALLBACK(OnDelete) },
    };
    for (auto& [signal, handler] : kHandlers) g_signal_connect(w, signal, handler, nullptr);
    tw.im = gtk_im_multicontext_new();
    g_signal_connect(tw.im, "commit", G_CALLBACK(OnCommit), nullptr);
    g_signal_connect_swapped(w, "realize", G_CALLBACK(+[](TopWindow* t) {
        if (t->im) gtk_im_context_set_client_window(t->im, gtk_widget_get_window(t->window));
    }), &tw);
}

void DisconnectInput(TopWindow& tw)
{
    if (!tw.im) return;
    gtk_im_context_set_client_window(tw.im, nullptr);
    g_signal_handlers_disconnect_by_data(tw.window, &tw);
    g_object_unref(tw.im);
    tw.im = nullptr;
}

void DrainEvents()
{
    auto& d = D();
    if (d.draining) return;
    d.draining = true;
    while (!d.events.empty() && !d.events.front().held) {
        Event e = std::move(d.events.front());
        d.events.pop_front();
        // As on Windows, input is taken one press at a time: the keys after a click go to the
        // window the click focused, so the rest waits until the thread has handled this one.
        // The window core aims mouse input when it is handed over, Windows when the thread
        // takes it: a move is handled before what follows it is handed over, or a press right
        // after it would go to a capture that the move's handling lets go (a status-bar item
        // holds the pointer only while it is over it).
        const bool press = e.kind == Event::KeyInput || e.kind == Event::ImeCommit || e.kind == Event::MouseInput;
        switch (e.kind) {
        case Event::MouseInput:
            if (e.mouseKind == kDown || e.mouseKind == kUp) ReleaseModifiersLetGo(e.state);
            InjectMouse(e.pt, e.mouseKind, e.button, e.wheel, e.time);
            break;
        case Event::KeyInput: HandleKey(e); break;
        case Event::ImeCommit: CommitImeText(Utf8ToWide(e.text)); break;
        case Event::FocusGained: Activate(e.hwnd); break;
        case Event::FocusLost:
            // Decided a moment later: focus often moves between two of our windows.
            g_timeout_add(100, [](gpointer) -> gboolean {
                Push(Event(Event::FocusCheck, HWND()));
                return G_SOURCE_REMOVE;
            }, nullptr);
            break;
        case Event::FocusCheck: CheckFocus(); break;
        case Event::PointerLeft:
            if (d.pointerInside == 0) EndMouseTracking();
            break;
        case Event::Placed: ApplyConfigure(e); break;
        case Event::CloseAsked: PostMessageW(e.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
        case Event::MonitorsChanged: RefreshMonitors(true); break;
        case Event::HotKeyInput: FireHotKey(e.mouseKind, static_cast<UINT>(e.button), e.wheel != 0); break;
        }
        if (e.key) gdk_event_free(e.key);
        if (press) break;
    }
    d.draining = false;
}

void RefreshMonitors(bool announce)
{
    GdkDisplay* display = gdk_display_get_default();
    std::vector<headless::MonitorConfig> monitors;
    const int n = gdk_display_get_n_monitors(display);
    for (int i = 0; i < n; ++i) {
        GdkMonitor* m = gdk_display_get_monitor(display, i);
        GdkRectangle g, work;
        gdk_monitor_get_geometry(m, &g);
        gdk_monitor_get_workarea(m, &work);
        headless::MonitorConfig c { RECT { g.x, g.y, g.x + g.width, g.y + g.height },
                                    RECT { work.x, work.y, work.x + work.width, work.y + work.height } };
        // The primary monitor comes first.
        if (gdk_monitor_is_primary(m)) monitors.insert(monitors.begin(), c);
        else monitors.push_back(c);
    }
    headless::SetMonitors(monitors);
    int dpi = 0;
    if (const char* setting = std::getenv("VEKO_DPI")) dpi = std::atoi(setting);
    if (dpi <= 0) {
        const double resolution = gdk_screen_get_resolution(gdk_display_get_default_screen(display));
        if (resolution > 0) dpi = static_cast<int>(resolution + 0.5);
    }
    if (dpi <= 0) {
        Display* x = gdk_x11_display_get_xdisplay(display);
        const int screen = DefaultScreen(x);
        const int mm = DisplayWidthMM(x, screen);
        if (mm > 0) dpi = static_cast<int>(DisplayWidth(x, screen) * 25.4 / mm + 0.5);
    }
    headless::SetScreenDpi(dpi > 0 ? dpi : 96);
    if (announce) {
        const RECT primary = monitors.empty() ? RECT { 0, 0, 1920, 1080 } : monitors.front().rcMonitor;
        PostMessageW(HWND_BROADCAST, WM_DISPLAYCHANGE, 24,
                     MAKELPARAM(static_cast<WORD>(primary.right - primary.left), static_cast<WORD>(primary.bottom - primary.top)));
    }
}

}  // namespace platform::desktop::gtk

#endif
