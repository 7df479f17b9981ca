// The tests' own connection to the X server: what it shows and the X test extension's input.
#include "desktop_fixture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace desktoptest {

namespace {
// Asks an X server about windows and feeds it fake input, over one connection opened in the
// constructor and closed in the destructor. Geometry, Viewable and OverrideRedirect give an empty
// or false answer for a zero id or a window whose attributes can't be read. Each fake event is
// followed by XSync, so the server has processed the request before the call returns. Tap and Drag
// are built from these single steps.
Display* Dpy(void* d) { return static_cast<Display*>(d); }
}  // namespace

XServer::XServer() : m_display(XOpenDisplay(nullptr)) {}

XServer::~XServer()
{
    if (m_display) XCloseDisplay(Dpy(m_display));
}

RECT XServer::Geometry(unsigned long xid) const
{
    XWindowAttributes a;
    if (!xid || !XGetWindowAttributes(Dpy(m_display), xid, &a) || a.map_state != IsViewable) return RECT {};
    int x = 0, y = 0;
    ::Window child;
    // The attributes' own x and y are relative to the parent, which may be a manager's frame, so
    // the origin is translated to the root window.
    XTranslateCoordinates(Dpy(m_display), xid, DefaultRootWindow(Dpy(m_display)), 0, 0, &x, &y, &child);
    return RECT { x, y, x + a.width, y + a.height };
}

bool XServer::Viewable(unsigned long xid) const
{
    XWindowAttributes a;
    return xid && XGetWindowAttributes(Dpy(m_display), xid, &a) && a.map_state == IsViewable;
}

bool XServer::OverrideRedirect(unsigned long xid) const
{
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
    ::Window root, parent, *children = nullptr;
    unsigned int n = 0;
    // -1 marks a failed query, apart from 0 for a window without such children.
    if (!XQueryTree(Dpy(m_display), xid, &root, &parent, &children, &n)) return -1;
    int visible = 0;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(Dpy(m_display), children[i], &a) && a.c_class == InputOutput) ++visible;
    }
    if (children) XFree(children);
    return visible;
}

void XServer::Move(int x, int y)
{
    XTestFakeMotionEvent(Dpy(m_display), -1, x, y, CurrentTime);
    XSync(Dpy(m_display), False);
}

void XServer::Button(unsigned int button, bool down)
{
    XTestFakeButtonEvent(Dpy(m_display), button, down, CurrentTime);
    XSync(Dpy(m_display), False);
}

void XServer::Key(unsigned long keysym, bool down)
{
    XTestFakeKeyEvent(Dpy(m_display), XKeysymToKeycode(Dpy(m_display), keysym), down, CurrentTime);
    XSync(Dpy(m_display), False);
}

void XServer::Tap(unsigned long keysym)
{
    Key(keysym, true);
    Key(keysym, false);
}

void XServer::Drag(POINT from, int dx, int dy)
{
    Move(from.x, from.y);
    Button(1, true);
    for (int i = 1; i <= 10; ++i) {
        // Multiplying before dividing makes the last step land exactly: dx = 25 gives offsets 2,
        // 5, 7 and so on up to 25.
        Move(from.x + dx * i / 10, from.y + dy * i / 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    Button(1, false);
}

}  // namespace desktoptest
