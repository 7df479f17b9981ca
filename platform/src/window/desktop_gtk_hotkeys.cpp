// Registered hot keys as passive key grabs on the root window, so that they reach the program
// while another one has the keyboard. The grabs live on a connection of their own: the server
// reports a grabbed key to the grabbing connection, and GDK's, speaking the X input extension,
// would not be told. A grab another client already holds is skipped: that key then works only
// while one of our windows has the keyboard.
#if defined(VEKO_HAVE_GTK3)
#include <X11/XKBlib.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "desktop_gtk.h"

namespace platform::desktop::gtk {

using namespace platform::user;

namespace {

struct Grab {
    int keycode;
    unsigned modifiers;  // X modifier masks
    UINT mods;           // MOD_* without MOD_NOREPEAT
    UINT vk;
    bool operator==(const Grab&) const = default;
};

Display* g_connection { nullptr };
guint g_watch { 0 };
std::vector<Grab> g_grabs;
std::vector<std::pair<UINT, UINT>> g_registered;  // the keys `g_grabs` was made for
std::set<int> g_held;  // grabbed key codes pressed and not yet released

// Caps Lock and Num Lock must not hide a hot key: each grab is made with every mix of them.
constexpr unsigned kLockMixes[] = { 0, LockMask, Mod2Mask, LockMask | Mod2Mask };

unsigned XModifiers(UINT mods)
{
    return ((mods & MOD_ALT) ? Mod1Mask : 0u) | ((mods & MOD_CONTROL) ? ControlMask : 0u) |
           ((mods & MOD_SHIFT) ? ShiftMask : 0u) | ((mods & MOD_WIN) ? Mod4Mask : 0u);
}

UINT ModsOf(unsigned state)
{
    return ((state & Mod1Mask) ? MOD_ALT : 0u) | ((state & ControlMask) ? MOD_CONTROL : 0u) |
           ((state & ShiftMask) ? MOD_SHIFT : 0u) | ((state & Mod4Mask) ? MOD_WIN : 0u);
}

// The X key code of a virtual key: the reverse of the keyboard's own mapping.
int KeycodeOf(UINT vk)
{
    for (int xcode = 9; xcode < 256; ++xcode)
        for (bool numLock : { false, true })
            if (KeyOf(static_cast<guint16>(xcode), numLock).vk == static_cast<int>(vk)) return xcode;
    return 0;
}

void OnKeyEvent(const XKeyEvent& key, bool press)
{
    const int keycode = static_cast<int>(key.keycode);
    if (!press) {
        g_held.erase(keycode);
        return;
    }
    const UINT mods = ModsOf(key.state);
    const auto grab = std::find_if(g_grabs.begin(), g_grabs.end(),
                                   [&](const Grab& g) { return g.keycode == keycode && g.mods == mods; });
    if (grab == g_grabs.end()) return;
    Event e(Event::HotKeyInput, HWND(), {}, grab->mods, static_cast<int>(grab->vk));
    e.wheel = g_held.insert(keycode).second ? 0 : 1;
    Push(std::move(e));
}

gboolean OnReadable(gint, GIOCondition, gpointer)
{
    if (!g_connection) return G_SOURCE_REMOVE;
    while (XPending(g_connection)) {
        XEvent e;
        XNextEvent(g_connection, &e);
        if (e.type == KeyPress || e.type == KeyRelease) OnKeyEvent(e.xkey, e.type == KeyPress);
    }
    return G_SOURCE_CONTINUE;
}

// Another client's grab is reported as BadAccess; it must not end the program.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool Connect()
{
    if (g_connection) return true;
    const char* name = gdk_display_get_name(gdk_display_get_default());
    g_connection = XOpenDisplay(name);
    if (!g_connection) return false;
    // A held key repeats as presses alone, so a repeat can be told from a new press.
    XkbSetDetectableAutoRepeat(g_connection, True, nullptr);
    g_watch = g_unix_fd_add(ConnectionNumber(g_connection), G_IO_IN, OnReadable, nullptr);
    return true;
}

void Ungrab(const Grab& g)
{
    for (unsigned lock : kLockMixes)
        XUngrabKey(g_connection, g.keycode, g.modifiers | lock, DefaultRootWindow(g_connection));
}

}  // namespace

void SyncHotKeys()
{
    // Runs at every change of the top-level windows: the key codes are looked up only when the
    // registered keys themselves changed.
    std::vector<std::pair<UINT, UINT>> keys;  // MOD_* without MOD_NOREPEAT, virtual key
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        for (const HotKey& hk : State().hotKeys) keys.emplace_back(hk.modifiers & ~MOD_NOREPEAT, hk.vk);
    }
    if (keys == g_registered) return;
    std::vector<Grab> wanted;
    for (const auto& [mods, vk] : keys)
        if (const int keycode = KeycodeOf(vk)) wanted.push_back({ keycode, XModifiers(mods), mods, vk });
    if (!Connect()) return;
    g_registered = std::move(keys);
    for (const Grab& g : g_grabs)
        if (std::find(wanted.begin(), wanted.end(), g) == wanted.end()) Ungrab(g);
    auto* previous = XSetErrorHandler(IgnoreErrors);
    for (const Grab& g : wanted) {
        if (std::find(g_grabs.begin(), g_grabs.end(), g) != g_grabs.end()) continue;
        for (unsigned lock : kLockMixes)
            XGrabKey(g_connection, g.keycode, g.modifiers | lock, DefaultRootWindow(g_connection), False,
                     GrabModeAsync, GrabModeAsync);
    }
    XSync(g_connection, False);
    XSetErrorHandler(previous);
    g_grabs = std::move(wanted);
    g_held.clear();
}

void StopHotKeys(bool displayAlive)
{
    if (g_watch) g_source_remove(g_watch);
    g_watch = 0;
    // Closing the connection ends its grabs; a lost display's connection is dead as well.
    if (g_connection && displayAlive) XCloseDisplay(g_connection);
    g_connection = nullptr;
    g_grabs.clear();
    g_registered.clear();
    g_held.clear();
}

}  // namespace platform::desktop::gtk

#endif
