// The tests' own connection to the X server: what it shows and the X test extension's input.
#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <thread>

namespace desktoptest {

namespace {

// Describes windows, their properties, stacking and pixels, and drives the server with fake input,
// all over the connection in m_display. Queries on windows hold an XErrorsIgnored, so one that
// vanishes midway gives a neutral result. Button input goes through Send, which posts an XTest
// event and waits for the matching raw event that WatchButtons selected at construction; Click,
// DoubleClick and Drag rest on it, as Tap, Chord and Type rest on Key. TopLevels joins ClientIn,
// RootRect and the property readers into one record per window.
Display* Dpy(void* d) { return static_cast<Display*>(d); }

// Windows come and go while they are asked about: their errors are expected, and must not
// end the test through Xlib's default handler. The previous handler (a toolkit's) comes back.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Xlib's error handler belongs to the whole process, not to one connection, so errors on other
// connections are ignored too while this lives. Scopes may nest, as when AskToClose calls
// ManagerRunning: each puts back the handler it found.
class XErrorsIgnored {
public:
    explicit XErrorsIgnored(Display* d) : m_display(d) { m_previous = XSetErrorHandler(IgnoreXError); }
    ~XErrorsIgnored()
    {
        // Errors of requests that have no reply arrive later. The sync brings them in while they
        // are still ignored; restoring the handler first would pass them to the previous one.
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*) { nullptr };
};

// Reads up to 1024 units of 32 bits, so text beyond 4096 bytes is cut. A missing property, one of
// another type than asked for, or one not stored in 8-bit units gives an empty string.
std::string TextProperty(Display* d, ::Window w, const char* name, const char* type)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A null type accepts whatever type the property has; TopLevels uses that for WM_NAME, which
    // is not tied to one text encoding.
    const Atom want = type ? XInternAtom(d, type, False) : AnyPropertyType;
    std::string text;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, want, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
}

unsigned long WindowProperty(Display* d, ::Window w, const char* name, Atom type)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    // Xlib returns items of format 32 as longs, which take 8 bytes each on 64-bit Linux, hence the
    // read through unsigned long. Zero stands for a property that is absent, empty or of another
    // type.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return value;
}

bool HasWmState(Display* d, ::Window w)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A length of zero transfers no value: the type alone tells whether the property exists, and
    // it is None when it does not.
    const bool has = XGetWindowProperty(d, w, XInternAtom(d, "WM_STATE", False), 0, 0, False, AnyPropertyType, &actual,
                                        &format, &count, &after, &data) == Success &&
                     actual != None;
    if (data) XFree(data);
    return has;
}

// The program's window inside a manager's frame: the first one down the tree with WM_STATE.
::Window ClientIn(Display* d, ::Window w, int depth = 0)
{
    if (HasWmState(d, w)) return w;
    // The start is depth 0, so a window four levels down is still tested for WM_STATE, but its
    // children are not searched.
    if (depth > 3) return 0;
    ::Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    ::Window found = 0;
    // Depth first, and the loop ends at the first hit, so siblings above it in the stacking are
    // not asked.
    for (unsigned int i = 0; i < n && !found; ++i) found = ClientIn(d, children[i], depth + 1);
    if (children) XFree(children);
    return found;
}

// The X input extension's opcode once this connection is told of every button the server
// passes on (raw events, which wait while a grab holds the pointer), -1 when the server cannot
// tell. Before version 2.1 a grab took raw events too.
int WatchButtons(Display* d)
{
    // The version numbers go in as what this client speaks and come back as what the server agrees
    // to.
    int opcode = 0, event = 0, error = 0, major = 2, minor = 2;
    // Version 2.1 counts as 201 and passes, 2.0 as 200 and does not. The null test comes first
    // because the constructors pass on the result of XOpenDisplay even when it failed.
    if (!d || !XQueryExtension(d, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(d, &major, &minor) != Success || major * 100 + minor < 201)
        return -1;
    // Sized by the release event, the higher numbered of the two, so both bits fit.
    unsigned char bits[XIMaskLen(XI_RawButtonRelease)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask { XIAllMasterDevices, static_cast<int>(sizeof bits), bits };
    // Raw events can be selected on root windows only. The sync after it puts the selection in
    // force before the first button is sent.
    XISelectEvents(d, DefaultRootWindow(d), &mask, 1);
    XSync(d, False);
    return opcode;
}

RECT RootRect(Display* d, ::Window w, const XWindowAttributes& a)
{
    int x = 0, y = 0;
    ::Window child;
    // The attributes give x and y relative to the parent, which is a frame for a managed window.
    // Translating the window's own (0, 0) gives its place on the root, without the border.
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return RECT { x, y, x + a.width, y + a.height };
}

}  // namespace

// The second initializer reads m_display, so m_display must stay declared ahead of m_inputOpcode
// in the class.
XServer::XServer() : m_display(XOpenDisplay(nullptr)), m_inputOpcode(WatchButtons(Dpy(m_display))) {}

XServer::XServer(const std::string& display)
    : m_display(XOpenDisplay(display.c_str())), m_inputOpcode(WatchButtons(Dpy(m_display)))
{
}

XServer::~XServer()
{
    if (m_display) XCloseDisplay(Dpy(m_display));
}

RECT XServer::Geometry(unsigned long xid) const
{
    XErrorsIgnored ignored(Dpy(m_display));
    XWindowAttributes a;
    // The empty rectangle covers a zero id, a window already gone, and one that is unmapped or has
    // an unmapped ancestor.
    if (!xid || !XGetWindowAttributes(Dpy(m_display), xid, &a) || a.map_state != IsViewable) return RECT {};
    return RootRect(Dpy(m_display), xid, a);
}

bool XServer::Viewable(unsigned long xid) const
{
    XErrorsIgnored ignored(Dpy(m_display));
    XWindowAttributes a;
    return xid && XGetWindowAttributes(Dpy(m_display), xid, &a) && a.map_state == IsViewable;
}

bool XServer::OverrideRedirect(unsigned long xid) const
{
    XErrorsIgnored ignored(Dpy(m_display));
    XWindowAttributes a;
    return xid && XGetWindowAttributes(Dpy(m_display), xid, &a) && a.override_redirect;
}

unsigned long XServer::Focus() const
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(Dpy(m_display), &focus, &revert);
    return focus;
}

int XServer::VisibleChildCount(unsigned long xid) const
{
    XErrorsIgnored ignored(Dpy(m_display));
    ::Window root, parent, *children = nullptr;
    unsigned int n = 0;
    // -1 tells a window that could not be queried from one that has no such children, which gives
    // 0.
    if (!XQueryTree(Dpy(m_display), xid, &root, &parent, &children, &n)) return -1;
    int visible = 0;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(Dpy(m_display), children[i], &a) && a.c_class == InputOutput) ++visible;
    }
    if (children) XFree(children);
    return visible;
}

std::vector<XTopLevel> XServer::TopLevels(bool all) const
{
    Display* d = Dpy(m_display);
    std::vector<XTopLevel> found;
    XErrorsIgnored ignored(d);
    ::Window root, parent, *children = nullptr;
    unsigned int n = 0;
    // XQueryTree lists children from the bottom of the stack to the top, and the result keeps that
    // order.
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return found;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes frame;
        // A child can be destroyed after the tree was read. It is skipped, and the rest of the
        // list still counts.
        if (!XGetWindowAttributes(d, children[i], &frame) || frame.c_class != InputOutput) continue;
        if (!all && frame.map_state != IsViewable) continue;
        // Override-redirect windows hold no client; managed ones are found inside their frames,
        // and without a manager the root's children are the programs' windows.
        ::Window client = frame.override_redirect ? children[i] : ClientIn(d, children[i]);
        // When no WM_STATE is found below, the root's child stands for itself, and xid and frame
        // are equal.
        if (!client) client = children[i];
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, client, &a)) continue;
        XTopLevel top;
        top.xid = client;
        top.frame = children[i];
        top.viewable = a.map_state == IsViewable && frame.map_state == IsViewable;
        top.overrideRedirect = frame.override_redirect;
        top.rect = RootRect(d, client, a);
        top.title = TextProperty(d, client, "_NET_WM_NAME", "UTF8_STRING");
        if (top.title.empty()) top.title = TextProperty(d, client, "WM_NAME", nullptr);
        ::Window transient = 0;
        if (XGetTransientForHint(d, client, &transient)) top.transientFor = transient;
        // Just the first atom is read. A window may list several types in order of preference, so
        // this is the one it prefers.
        if (const Atom type = WindowProperty(d, client, "_NET_WM_WINDOW_TYPE", XA_ATOM)) {
            if (char* name = XGetAtomName(d, type)) {
                top.type = name;
                XFree(name);
            }
        }
        found.push_back(top);
    }
    if (children) XFree(children);
    return found;
}

unsigned long XServer::RootChildOf(unsigned long xid) const
{
    Display* d = Dpy(m_display);
    XErrorsIgnored ignored(d);
    ::Window at = xid;
    // Climbs until the parent is the root: for a client directly in a frame, the second round
    // returns the frame. Ids 0 and 1, which Focus can return, are not windows and give 0, and so
    // does the root itself, whose parent is 0. The depth limit bounds a climb through a tree that
    // changes meanwhile.
    for (int depth = 0; at > 1 && depth < 16; ++depth) {
        ::Window root, parent, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, at, &root, &parent, &children, &n)) return 0;
        if (children) XFree(children);
        if (parent == root) return at;
        at = parent;
    }
    return 0;
}

bool XServer::ManagerRunning() const
{
    Display* d = Dpy(m_display);
    XErrorsIgnored ignored(d);
    const unsigned long check = WindowProperty(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // The named window must carry the same property pointing to itself. This rejects a value left
    // on the root by a manager that has ended, since its window no longer answers.
    return check && WindowProperty(d, check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
}

unsigned long XServer::ActiveWindow() const
{
    Display* d = Dpy(m_display);
    XErrorsIgnored ignored(d);
    return WindowProperty(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
}

bool XServer::ManagerFrames(int ms) const
{
    Display* d = Dpy(m_display);
    XErrorsIgnored ignored(d);
    const ::Window root = DefaultRootWindow(d);
    XSetWindowAttributes attributes {};
    const ::Window probe = XCreateWindow(d, root, 0, 0, 8, 8, 0, CopyFromParent, InputOutput, CopyFromParent, 0,
                                         &attributes);
    XStoreName(d, probe, "manager probe");
    XMapWindow(d, probe);
    XSync(d, False);
    bool framed = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!framed) {
        ::Window r = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        // A manager frames a window by giving it a new parent, so any parent other than the root
        // counts.
        if (XQueryTree(d, probe, &r, &parent, &children, &n) && parent != r) framed = true;
        if (children) XFree(children);
        // The time is tested after the query, so even a limit of 0 asks once.
        if (framed || std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    return framed;
}

SIZE XServer::ScreenSize() const
{
    Display* d = Dpy(m_display);
    return SIZE { DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)) };
}

std::vector<std::uint32_t> XServer::Pixels(const RECT& area) const
{
    Display* d = Dpy(m_display);
    const SIZE screen = ScreenSize();
    std::vector<std::uint32_t> out;
    // XGetImage fails for an area that reaches off the root window, so the bounds are tested
    // beforehand. Right and bottom are exclusive: on a screen 1024 wide, right = 1024 is accepted
    // and 1025 is not.
    if (area.left < 0 || area.top < 0 || area.right > screen.cx || area.bottom > screen.cy || area.right <= area.left ||
        area.bottom <= area.top)
        return out;
    XErrorsIgnored ignored(d);
    XImage* image = XGetImage(d, DefaultRootWindow(d), area.left, area.top, static_cast<unsigned>(area.right - area.left),
                              static_cast<unsigned>(area.bottom - area.top), AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(static_cast<size_t>(image->width) * image->height);
    // The pixel at (x, y) within the area ends up at index y * width + x, and the mask keeps its
    // low 24 bits.
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) out.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

POINT XServer::Pointer() const
{
    Display* d = Dpy(m_display);
    ::Window root, child;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask);
    return POINT { x, y };
}

void XServer::Move(int x, int y)
{
    XTestFakeMotionEvent(Dpy(m_display), -1, x, y, CurrentTime);
    XSync(Dpy(m_display), False);
}

bool XServer::Button(unsigned int button, bool down) { return Send(button, down).has_value(); }

// Empties the event queue, posts the button and waits up to five seconds for the raw event of the
// same kind and button. The result is the server's time of that event, or nothing when the wait
// ran out.
std::optional<unsigned long> XServer::Send(unsigned int button, bool down)
{
    Display* d = Dpy(m_display);
    // What an earlier button left (one not waited for to the end) is no answer to this one.
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == GenericEvent && XGetEventData(d, &e.xcookie)) XFreeEventData(d, &e.xcookie);
    }
    XTestFakeButtonEvent(d, button, down, CurrentTime);
    XSync(d, False);
    // Without raw events there is nothing to wait for. The 0 still counts as passed on, so Button
    // returns true and DoubleClick reports 0 milliseconds.
    if (m_inputOpcode < 0) return 0ul;
    const int wanted = down ? XI_RawButtonPress : XI_RawButtonRelease;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        // The queue must be emptied before poll: events that Xlib has already read from the socket
        // no longer make it readable, and poll would sleep while the answer sat in memory.
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != GenericEvent || e.xcookie.extension != m_inputOpcode || !XGetEventData(d, &e.xcookie)) continue;
            const auto* raw = static_cast<const XIRawEvent*>(e.xcookie.data);
            const bool passed = e.xcookie.evtype == wanted && raw->detail == static_cast<int>(button);
            // Copied before the free, because raw points into the event's data.
            const unsigned long time = raw->time;
            XFreeEventData(d, &e.xcookie);
            if (passed) return time;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        // The result of poll is not needed. After data, a timeout or a signal alike, the loop
        // looks at the queue and the clock again.
        pollfd ready { ConnectionNumber(d), POLLIN, 0 };
        ::poll(&ready, 1, static_cast<int>(left.count()));
    }
}

void XServer::Lower(unsigned long xid)
{
    XErrorsIgnored ignored(Dpy(m_display));
    XLowerWindow(Dpy(m_display), xid);
    XSync(Dpy(m_display), False);
}

void XServer::MoveWindow(unsigned long xid, int x, int y)
{
    XErrorsIgnored ignored(Dpy(m_display));
    XMoveWindow(Dpy(m_display), xid, x, y);
    XSync(Dpy(m_display), False);
}

void XServer::AskToClose(unsigned long xid)
{
    Display* d = Dpy(m_display);
    XErrorsIgnored ignored(d);
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = xid;
    e.xclient.format = 32;
    // The two requests differ in where they go. The manager's is sent to the root with the
    // substructure masks, which managers listen for; the other goes to the window with an empty
    // mask, which delivers it to the client that created the window.
    if (ManagerRunning()) {
        e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
        e.xclient.data.l[0] = CurrentTime;
        e.xclient.data.l[1] = 2;  // from a pager
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, xid, False, NoEventMask, &e);
    }
    XSync(d, False);
}

bool XServer::GrabKeyboard()
{
    Display* d = Dpy(m_display);
    // The grab fails when another client already holds the keyboard, and the caller then gets
    // false.
    const int result = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XSync(d, False);
    return result == GrabSuccess;
}

void XServer::UngrabKeyboard()
{
    XUngrabKeyboard(Dpy(m_display), CurrentTime);
    XSync(Dpy(m_display), False);
}

bool XServer::Click(POINT at, unsigned int button)
{
    Move(at.x, at.y);
    const bool pressed = Button(button, true);
    // Button stands first so that the release is sent even when the press was not confirmed. With
    // the operands swapped, a failed press would leave the button held down.
    return Button(button, false) && pressed;
}

std::optional<unsigned long> XServer::DoubleClick(POINT at, unsigned int button)
{
    Move(at.x, at.y);
    const auto first = Send(button, true);
    const bool released = Send(button, false).has_value();
    const auto second = Send(button, true);
    // The last release is sent before the earlier results are tested, so a failure among them does
    // not leave the button down. For the wrap, presses at 4294967200 and 104 differ by 200 once
    // cut to 32 bits.
    if (!Send(button, false) || !first || !released || !second) return std::nullopt;
    // Server times are 32 bits of milliseconds, and wrap.
    return static_cast<std::uint32_t>(*second - *first);
}

void XServer::Key(unsigned long keysym, bool down)
{
    // A keycode names a physical key, not a shift level: the keysyms of a and A usually press the
    // same key, and holding Shift is left to the caller.
    XTestFakeKeyEvent(Dpy(m_display), XKeysymToKeycode(Dpy(m_display), keysym), down, CurrentTime);
    XSync(Dpy(m_display), False);
}

void XServer::Tap(unsigned long keysym)
{
    Key(keysym, true);
    Key(keysym, false);
}

void XServer::Chord(unsigned long modifier, unsigned long keysym)
{
    Key(modifier, true);
    Tap(keysym);
    Key(modifier, false);
}

void XServer::Type(const std::string& ascii)
{
    for (const char c : ascii) {
        // These are the signs that need Shift on a US layout; another layout in the server would
        // give other characters.
        const bool shifted = (c >= 'A' && c <= 'Z') || std::string("!@#$%^&*()_+{}|:\"<>?~").find(c) != std::string::npos;
        const std::string name(1, c);
        KeySym keysym = XStringToKeysym(name.c_str());
        // XStringToKeysym knows letters and digits by the character itself but signs by names such
        // as exclam. So "!" finds nothing and falls back to its code 0x21, which equals its
        // keysym, as Latin-1 keysyms match their character codes.
        if (keysym == NoSymbol) keysym = static_cast<KeySym>(static_cast<unsigned char>(c));
        if (shifted) Key(XK_Shift_L, true);
        Tap(keysym);
        if (shifted) Key(XK_Shift_L, false);
    }
}

void XServer::Drag(POINT from, int dx, int dy)
{
    Move(from.x, from.y);
    // Button waits for the press to be passed on, for up to five seconds, so the moves come after
    // it and count as a drag.
    Button(1, true);
    for (int i = 1; i <= 10; ++i) {
        // The offset is computed from the start each time, so rounding does not add up: dy = -25
        // gives -2, -5, -7 and ends at -25.
        Move(from.x + dx * i / 10, from.y + dy * i / 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    Button(1, false);
}

}  // namespace desktoptest
