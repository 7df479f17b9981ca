// The GTK 3 desktop backend's own state, shared by its files. Everything here lives on the UI
// thread (the one that started the backend) unless marked otherwise.
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <map>
#include <string>

#include "user_state.h"

#pragma GCC visibility push(hidden)

namespace platform::desktop::gtk {

// The X window of one shown top-level window.
struct TopWindow {
    HWND hwnd;
    GtkWidget* window { nullptr };
    GtkWidget* overlay { nullptr };  // room for native children (the embedded browser)
    GtkWidget* area { nullptr };     // shows the retained surface
    GtkIMContext* im { nullptr };
    bool popup { false };            // override-redirect
    bool rgba { false };             // per-pixel alpha through the compositor
    bool shown { false };
    bool mapped { false };           // the X server mapped it
    bool drawPending { false };      // a draw was asked for and has not run yet
    RECT rect {};                    // the geometry last asked of the X server
    std::deque<RECT> requested;      // geometries asked and not yet confirmed
    cairo_region_t* shape { nullptr };  // the output shape last applied, window coordinates
    bool shapeFromPixels { false };  // colour key or per-pixel alpha without a compositor
    std::wstring title;              // the window text last given to the X server
};

// Input and notices gathered by GTK handlers, handed to the window core at a safe point: the
// handlers themselves never call into window procedures.
struct Event {
    enum Kind { MouseInput, KeyInput, ImeCommit, FocusGained, FocusLost, FocusCheck, PointerLeft, Placed, CloseAsked, MonitorsChanged,
                HotKeyInput /* mouseKind: MOD_*, button: virtual key, wheel: 1 for a repeat */ } kind;
    HWND hwnd;
    POINT pt {};
    UINT mouseKind { 0 };  // as InjectMouse takes it
    int button { 0 };

    explicit Event(Kind k, HWND h = HWND(), POINT p = {}, UINT mouse = 0, int b = 0)
        : kind(k), hwnd(h), pt(p), mouseKind(mouse), button(b) {}
    int wheel { 0 };
    guint state { 0 };          // the modifiers held at a button press or release
    std::uint32_t time { 0 };   // the X server's time of a button press or release
    GdkEvent* key { nullptr };  // owned copy
    bool held { false };        // a key waiting for a click the X server has not given us yet
    std::string text;
    RECT rect {};
};

struct Desktop {
    bool running { false };
    bool composited { false };
    DWORD thread { 0 };
    std::map<std::uint32_t, TopWindow> windows;
    std::deque<Event> events;
    bool draining { false };
    bool syncing { false };
    HWND foreground;        // the core's foreground window last presented
    HWND grabbed;           // the window whose capture holds the pointer grab
    HCURSOR cursor;
    bool cursorStale { false };
    std::vector<HWND> order;  // stacking last applied, topmost first
    std::uint32_t restacks { 0 };  // the core's count of restacks when it was applied
    std::map<std::uint32_t, std::uint64_t> heldSince;  // new windows waiting for their first paint
    int pointerInside { 0 };
    guint buttonsDown { 0 };     // the buttons (GDK masks) whose press came and whose release has not
    guint awaitedButtons { 0 };  // the buttons held keys showed, whose click has not come yet
    unsigned heldRound { 0 };    // counts the times keys began to wait
    double wheelAcc[2] {};  // smooth scrolling, summed up to whole notches
};

Desktop& D();

// Held over work that calls into GTK, cairo or Xlib beyond reading events. Neither copes with
// a connection that dies under it (replies never read, loops that never end), so the display
// going away inside such work ends the program at once; outside it the loop ends as on WM_QUIT.
class DisplayWork {
public:
    DisplayWork();
    ~DisplayWork();
    DisplayWork(const DisplayWork&) = delete;
    DisplayWork& operator=(const DisplayWork&) = delete;
};

// Whether the server has ended the connection (its socket reads as closed) though Xlib has not
// read that far yet: what would ask it something now is better left undone.
bool DisplayGone();

TopWindow* FindTop(HWND hwnd);
TopWindow* TopOfWidget(GtkWidget* widget);
void Push(Event e);

// desktop_gtk_input.cpp
struct KeyCode {
    int vk;
    UINT scan;
    bool extended;
};
KeyCode KeyOf(guint16 xcode, bool numLock);
void ConnectInput(TopWindow& tw);
void DisconnectInput(TopWindow& tw);
void DrainEvents();
void RefreshMonitors(bool announce);
// desktop_gtk_web.cpp: the web views over their controls, placed at each wait; a top-level
// window's views leave its overlay before it goes.
void PlaceNativeChildren();
void DetachNativeChildren(TopWindow& tw);
// Whether GTK's focus in the window is a browser's page, which then takes the keys itself.
bool BrowserHasFocus(GtkWidget* topLevel);
// desktop_gtk_clipboard.cpp
void StopClipboard();
// desktop_gtk_hotkeys.cpp: the registered hot keys as key grabs on the root window.
void SyncHotKeys();
void StopHotKeys(bool displayAlive);

}  // namespace platform::desktop::gtk

#pragma GCC visibility pop
