// The desktop tests' own connection to an X server: what it shows (windows, their stacking,
// geometry and hints, the root window's pixels) and input through the X test extension. Xlib
// and its macros stay in x_server.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace desktoptest {

// A top-level window as the X server and a window manager see it.
struct XTopLevel {
    unsigned long xid { 0 };          // the program's own window
    unsigned long frame { 0 };        // the child of the root window holding it (a manager's frame, or itself)
    std::string title;                // _NET_WM_NAME, else WM_NAME
    RECT rect {};                     // on the root window
    bool viewable { false };
    bool overrideRedirect { false };
    unsigned long transientFor { 0 };
    std::string type;                 // the first _NET_WM_WINDOW_TYPE, e.g. "_NET_WM_WINDOW_TYPE_DIALOG"
};

class XServer {
public:
    // The display of $DISPLAY, or the one named.
    XServer();
    explicit XServer(const std::string& display);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool connected() const { return m_display != nullptr; }
    // The window's rectangle on the root window; empty when it is not viewable.
    RECT Geometry(unsigned long xid) const;
    bool Viewable(unsigned long xid) const;
    bool OverrideRedirect(unsigned long xid) const;
    // The X window that has the keyboard (0 for none, 1 for whatever the pointer is on).
    unsigned long Focus() const;
    // Child windows that show pixels (input-only helpers left out).
    int VisibleChildCount(unsigned long xid) const;

    // The top-level windows in stacking order, bottom first; a manager's frames are looked
    // through to the windows they hold. Only viewable ones unless `all`.
    std::vector<XTopLevel> TopLevels(bool all = false) const;
    // The child of the root window that holds `xid` (a manager's frame, or the window itself).
    unsigned long RootChildOf(unsigned long xid) const;
    // Whether the keyboard is on the top-level window (or inside it, or on its frame).
    // The holder is looked up now: a window first seen on its own may since have been framed by
    // a window manager (or framed again).
    bool HasKeyboard(const XTopLevel& window) const
    {
        const unsigned long holder = RootChildOf(window.xid);
        return holder && RootChildOf(Focus()) == holder;
    }
    // Whether a window manager runs (it announces itself on the root window).
    bool ManagerRunning() const;
    // The window the manager counts as active (_NET_ACTIVE_WINDOW), 0 for none or no manager.
    // A manager acts on its own record of it: its key bindings (Alt+F4) reach that window, which
    // lags the keyboard's focus while a closed window's focus falls back.
    unsigned long ActiveWindow() const;
    // Whether the manager frames a new window within `ms`: a probe window is mapped, waited
    // for and destroyed. A manager announces itself before it has finished starting, and a map
    // request that arrives meanwhile can wait in its queue until some later event wakes it:
    // call this until it holds before the program maps windows of its own. Each call maps a
    // new probe, whose request also wakes a manager stuck that way.
    bool ManagerFrames(int ms = 500) const;
    // The root window's size.
    SIZE ScreenSize() const;
    // What the screen shows in `area` (on the root window), 0x00RRGGBB row by row; empty when
    // the area is off the screen.
    std::vector<std::uint32_t> Pixels(const RECT& area) const;
    POINT Pointer() const;

    void Move(int x, int y);
    // A button pressed or let go of; returns once the server has passed it on (false when that
    // took more than five seconds). A window manager that takes each press first, to focus the
    // window under it, holds the pointer until it lets the press go on: openbox now and then
    // loses a click that comes right behind one it is letting go on, as no hand's click does.
    bool Button(unsigned int button, bool down);
    // Pressed and let go of at `at`, each passed on before the next (false when one was not).
    bool Click(POINT at, unsigned int button = 1);
    // Two clicks at `at`: the server's milliseconds between the presses, nothing when one of
    // the four was not passed on. A loaded machine may keep them further apart than a double
    // click's time.
    std::optional<unsigned long> DoubleClick(POINT at, unsigned int button = 1);
    void Key(unsigned long keysym, bool down);
    void Tap(unsigned long keysym);
    // `keysym` pressed while `modifier` (a modifier's keysym) is held.
    void Chord(unsigned long modifier, unsigned long keysym);
    // Letters, digits and a few signs of a US keyboard, key by key.
    void Type(const std::string& ascii);
    // A drag in small steps, as a hand makes it.
    void Drag(POINT from, int dx, int dy);

    // What another client (or a window manager that keeps no hints) may do to a window behind
    // its program's back: put it under its siblings, or somewhere else.
    void Lower(unsigned long xid);
    void MoveWindow(unsigned long xid, int x, int y);
    // The window asked to close as a desktop asks it: through the window manager when one runs
    // (a pager's or a task bar's close), else with the WM_DELETE_WINDOW a manager would send.
    void AskToClose(unsigned long xid);
    // This connection holds the keyboard, as a window manager does while it runs one of its
    // own key bindings: keys pressed or let go of meanwhile reach no other client.
    bool GrabKeyboard();
    void UngrabKeyboard();

private:
    // The button's event, sent and waited for: the server's time of it once passed on.
    std::optional<unsigned long> Send(unsigned int button, bool down);

    void* m_display { nullptr };
    int m_inputOpcode { -1 };  // the X input extension's, whose raw button events this connection gets
};

}  // namespace desktoptest
