// The GTK 3 desktop backend: one undecorated X window per shown top-level window, at its
// screen rectangle, showing the top-level's retained surface; the UI thread's waits sleep in
// GLib's default main context.
#include "platform/desktop.h"

#include <cstdlib>

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/bitmap_pixels.h"
#include "platform/wingdi.h"
#include "platform/window_surface.h"
#include "platform/winmenu.h"
#include "user_state.h"

#if defined(VEKO_HAVE_GTK3)
#include <cairo-xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "desktop_gtk.h"

namespace platform::desktop::gtk {

using namespace platform::user;

namespace {

// What other threads hand to the UI thread: the windows changed, pixels changed.
struct Shared {
    std::mutex lock;
    std::atomic<bool> changed { false };
    std::atomic<bool> damaged { false };
    std::map<std::uint32_t, cairo_region_t*> damage;  // surface coordinates
} g_shared;

Desktop g_desktop;

// The X server went away (the display closed): the program ends as on WM_QUIT, or at once
// when the connection died in the middle of display work (see DisplayWork).
std::atomic<bool> g_displayLost { false };

// How deep the UI thread is in work that must not go on with a dead connection.
int g_displayWork = 0;

void ReportDisplayLost()
{
    static std::atomic<bool> reported { false };
    if (reported.exchange(true)) return;
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: the X display %s closed: the program ends\n", program_invocation_short_name,
                 name ? name : "");
    std::fflush(stderr);
}

int OnIoError(Display*)
{
    g_displayLost = true;
    return 0;
}

// GTK painting a window: from its frame clock's "before-paint" to its "after-paint".
bool g_painting = false;

void OnIoErrorExit(Display*, void*)
{
    g_displayLost = true;
    if (g_displayWork == 0 && !g_painting) return;
    // Back in GTK, cairo or Xlib the dead connection would hang or crash the program.
    ReportDisplayLost();
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

bool DisplayGone()
{
    if (g_displayLost) return true;
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
    pollfd p { ConnectionNumber(gdk_x11_display_get_xdisplay(display)), POLLIN, 0 };
    if (::poll(&p, 1, 0) <= 0) return false;
    char c;
    if ((p.revents & (POLLHUP | POLLERR)) || ::recv(p.fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0) g_displayLost = true;
    return g_displayLost;
}

namespace {

// Once the connection is dead, GTK's handlers of the events still queued would ask the X
// server again and read replies that never came: those events are dropped.
void OnGdkEvent(GdkEvent* event, gpointer)
{
    if (DisplayGone()) return;
    DisplayWork work;
    gtk_main_do_event(event);
}

// Runs the main context's ready sources, at most `limit` of them, until the display is lost.
void IterateReady(int limit)
{
    for (int i = 0; i < limit && !g_displayLost && g_main_context_iteration(nullptr, FALSE); ++i) {}
}

void LoseDisplay();

void Wake() { g_main_context_wakeup(nullptr); }

void Changed()
{
    g_shared.changed.store(true, std::memory_order_release);
    Wake();
}

void Damaged(HWND top, const cairo_region_t* region)
{
    {
        std::lock_guard<std::mutex> guard(g_shared.lock);
        cairo_region_t*& acc = g_shared.damage[top.value];
        if (!acc) acc = cairo_region_create();
        cairo_region_union(acc, region);
    }
    g_shared.damaged.store(true, std::memory_order_release);
    Wake();
}

void Warp(int x, int y)
{
    // Only the UI thread talks to the X server; other threads' warps are dropped.
    if (CurrentThreadId() != g_desktop.thread || !g_desktop.running) return;
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = gdk_display_get_default_seat(display);
    if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr)
        gdk_device_warp(pointer, gdk_display_get_default_screen(display), x, y);
}

void SyncWindows();
void FlushDamage();

void Wait(int timeoutMs)
{
    if (!g_desktop.running || g_displayLost) return;
    SyncWindows();
    FlushDamage();
    PlaceNativeChildren();
    guint timer = 0;
    if (timeoutMs > 0)
        timer = g_timeout_add(static_cast<guint>(timeoutMs), [](gpointer data) -> gboolean {
            *static_cast<guint*>(data) = 0;
            return G_SOURCE_REMOVE;
        }, &timer);
    // Keys held back for a click still to come wait with the thread.
    const bool ready = !g_desktop.events.empty() && !g_desktop.events.front().held;
    g_main_context_iteration(nullptr, timeoutMs != 0 && !ready);
    IterateReady(64);
    if (timer) g_source_remove(timer);
    if (g_displayLost) {
        LoseDisplay();
        return;
    }
    if (!g_desktop.running) return;
    DrainEvents();
    SyncWindows();
    FlushDamage();
    PlaceNativeChildren();
}

const Backend g_backend { 0, Wait, Wake, Changed, Damaged, Warp };
Backend g_backendWithThread;

// The X server's clock, read once at the start (a round trip, which a display that has gone
// away would never answer) and carried on by ours.
std::uint32_t g_serverTimeAtStart = 0;
std::uint64_t g_startMs = 0;

void ReadServerTime()
{
    GtkWidget* probe = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_widget_realize(probe);
    if (GdkWindow* gw = gtk_widget_get_window(probe); gw && GDK_IS_X11_WINDOW(gw)) {
        g_serverTimeAtStart = gdk_x11_get_server_time(gw);
        g_startMs = NowMs();
    }
    gtk_widget_destroy(probe);
}

guint32 ServerTimeNow()
{
    return g_serverTimeAtStart ? static_cast<guint32>(g_serverTimeAtStart + (NowMs() - g_startMs)) : GDK_CURRENT_TIME;
}

// ---- Drawing ----

// VEKO_DISPLAY_CAPTURE names a PNG file that gets what the display shows once the first
// window has been drawn (demonstrations without a screen).
void CaptureFirstWindow()
{
    static bool done = false;
    const char* path = std::getenv("VEKO_DISPLAY_CAPTURE");
    if (done || !path || !*path) return;
    done = true;
    g_idle_add_full(G_PRIORITY_LOW, [](gpointer data) -> gboolean {
        if (g_desktop.running && !g_displayLost) {
            gdk_display_sync(gdk_display_get_default());
            CaptureDisplayToPng(static_cast<const char*>(data));
        }
        return G_SOURCE_REMOVE;
    }, const_cast<char*>(path), nullptr);
}

gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer)
{
    DisplayWork work;
    TopWindow* tw = TopOfWidget(widget);
    if (!tw) return TRUE;
    tw->drawPending = false;
    CaptureFirstWindow();
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(tw->hwnd);
    if (!w || !w->surface) return TRUE;
    cairo_surface_flush(w->surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Without a compositor a window is opaque: alpha only decides its shape. The same pixels
    // read as RGB24 show the premultiplied colours over black, and match the X visual, so
    // they go to the server without a converted copy of the frame.
    const bool alpha = tw->rgba && (w->exStyle & WS_EX_LAYERED);
    cairo_surface_t* opaque = nullptr;
    if (!alpha && cairo_image_surface_get_format(w->surface) == CAIRO_FORMAT_ARGB32)
        opaque = cairo_image_surface_create_for_data(cairo_image_surface_get_data(w->surface), CAIRO_FORMAT_RGB24,
                                                     cairo_image_surface_get_width(w->surface),
                                                     cairo_image_surface_get_height(w->surface),
                                                     cairo_image_surface_get_stride(w->surface));
    cairo_set_source_surface(cr, opaque ? opaque : w->surface, 0, 0);
    cairo_paint(cr);
    if (opaque) cairo_surface_destroy(opaque);
    return TRUE;
}

// Damage of a mapped window is drawn at once rather than at the next frame, so that a repaint
// reaches the X server without waiting for the frame clock.
bool DrawNow(TopWindow& tw, const cairo_region_t* region)
{
    GdkWindow* gw = tw.mapped && tw.area ? gtk_widget_get_window(tw.area) : nullptr;
    if (!gw || !region || tw.rgba || DisplayGone()) return false;
    DisplayWork work;
    GdkDrawingContext* context = gdk_window_begin_draw_frame(gw, region);
    if (!context) return false;
    OnDraw(tw.area, gdk_drawing_context_get_cairo_context(context), nullptr);
    gdk_window_end_draw_frame(gw, context);
    return true;
}

// The whole surface straight to the X window, in the same request stream as the map that
// came just before, so that the window never shows without its pixels.
void DrawWhole(TopWindow& tw)
{
    GdkWindow* gw = tw.window ? gtk_widget_get_window(tw.window) : nullptr;
    if (!gw || tw.rgba || !GDK_IS_X11_WINDOW(gw) || DisplayGone()) return;
    DisplayWork work;
    const int width = gdk_window_get_width(gw), height = gdk_window_get_height(gw);
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* target = cairo_xlib_surface_create(GDK_WINDOW_XDISPLAY(gw), GDK_WINDOW_XID(gw),
                                                        gdk_x11_visual_get_xvisual(gdk_window_get_visual(gw)), width,
                                                        height);
    cairo_t* cr = cairo_create(target);
    OnDraw(tw.area, cr, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    tw.drawPending = true;  // GTK's own draw of the expose still follows
}

void QueueDraw(TopWindow& tw, const cairo_region_t* region)
{
    if (!tw.area) return;
    tw.drawPending = true;
    if (region) gtk_widget_queue_draw_region(tw.area, region);
    else gtk_widget_queue_draw(tw.area);
}

// ---- Shapes ----

// The pixels that stay: not the colour key, or at least half opaque.
cairo_region_t* ShapeOfPixels(cairo_surface_t* surface, bool keyed, COLORREF key, bool perPixel)
{
    cairo_region_t* shape = cairo_region_create();
    if (!surface) return shape;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const std::uint32_t keyRgb = (static_cast<std::uint32_t>(GetRValue(key)) << 16) |
                                 (static_cast<std::uint32_t>(GetGValue(key)) << 8) | GetBValue(key);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        int runStart = -1;
        for (int x = 0; x <= width; ++x) {
            bool keep = false;
            if (x < width) {
                const std::uint32_t p = row[x];
                keep = !(perPixel && (p >> 24) < 128) && !(keyed && (p >> 24) == 0xFF && (p & 0xFFFFFF) == keyRgb);
            }
            if (keep && runStart < 0) runStart = x;
            if (!keep && runStart >= 0) {
                cairo_rectangle_int_t r { runStart, y, x - runStart, 1 };
                cairo_region_union_rectangle(shape, &r);
                runStart = -1;
            }
        }
    }
    return shape;
}

bool SameRegion(const cairo_region_t* a, const cairo_region_t* b)
{
    if (!a || !b) return a == b;
    return cairo_region_equal(a, b);
}

void ApplyShape(TopWindow& tw, cairo_region_t* shape)
{
    if (SameRegion(tw.shape, shape)) {
        if (shape) cairo_region_destroy(shape);
        return;
    }
    if (tw.shape) cairo_region_destroy(tw.shape);
    tw.shape = shape;
    GdkWindow* gw = gtk_widget_get_window(tw.window);
    if (!gw) return;
    gdk_window_shape_combine_region(gw, shape, 0, 0);
    gdk_window_input_shape_combine_region(gw, shape, 0, 0);
}

// ---- Windows ----

struct Snapshot {
    HWND hwnd;
    HWND owner;
    RECT rect {};
    DWORD style { 0 };
    DWORD exStyle { 0 };
    bool show { false };
    bool popup { false };
    bool menu { false };        // a tracked pop-up menu's window
    bool pixelShape { false };  // shape from the pixels (layered, no compositor)
    double opacity { 1.0 };     // LWA_ALPHA, through the compositor
    cairo_region_t* shape { nullptr };
    std::wstring text;
    bool paintPending { false };  // it or a visible child still has to paint
};

// Whether a window or one of its visible children still has to paint.
bool PaintPendingLocked(const Window& w, int depth = 0)
{
    if ((w.update && !cairo_region_is_empty(w.update)) || w.ncPaint || w.internalPaint) return true;
    if (depth > 32) return false;
    for (HWND child : w.children)
        if (const Window* c = FindLocked(child); c && (c->style & WS_VISIBLE) && PaintPendingLocked(*c, depth + 1))
            return true;
    return false;
}

// A new window is held back until it has painted (or for this long), so that it never shows
// the X server's empty black frame.
constexpr std::uint64_t kFirstPaintWaitMs = 300;

gboolean OnMapEvent(GtkWidget* widget, GdkEvent*, gpointer)
{
    TopWindow* tw = TopOfWidget(widget);
    if (!tw) return FALSE;
    tw->mapped = true;
    tw->drawPending = true;  // the first expose follows
    // A managed window is mapped when its manager says so: its pixels go with that at once.
    if (!tw->popup) DrawWhole(*tw);
    // Mapped, it is where the X server (or a window manager) put it: no notice of what was
    // asked before need come back, and the window core learns where it is.
    tw->requested.clear();
    if (GdkWindow* gw = gtk_widget_get_window(tw->window)) {
        int x = 0, y = 0;
        gdk_window_get_origin(gw, &x, &y);
        Event placed(Event::Placed, tw->hwnd);
        placed.rect = RECT { x, y, x + gdk_window_get_width(gw), y + gdk_window_get_height(gw) };
        Push(std::move(placed));
    }
    if (tw->shape) {
        GdkWindow* gw = gtk_widget_get_window(tw->window);
        gdk_window_shape_combine_region(gw, tw->shape, 0, 0);
        gdk_window_input_shape_combine_region(gw, tw->shape, 0, 0);
    }
    // The core's foreground window gets the keyboard once it can take it.
    if (!tw->popup && tw->hwnd == g_desktop.foreground) gtk_window_present(GTK_WINDOW(tw->window));
    return FALSE;
}

void OnBeforePaint(GdkFrameClock*, gpointer) { g_painting = true; }
void OnAfterPaint(GdkFrameClock*, gpointer) { g_painting = false; }

void OnRealize(GtkWidget* widget, gpointer)
{
    GdkWindow* gw = gtk_widget_get_window(widget);
    if (GdkFrameClock* clock = gw ? gdk_window_get_frame_clock(gw) : nullptr) {
        g_signal_connect(clock, "before-paint", G_CALLBACK(OnBeforePaint), nullptr);
        g_signal_connect(clock, "after-paint", G_CALLBACK(OnAfterPaint), nullptr);
    }
}

gboolean OnUnmapEvent(GtkWidget* widget, GdkEvent*, gpointer)
{
    if (TopWindow* tw = TopOfWidget(widget)) tw->mapped = false;
    return FALSE;
}

TopWindow& MakeTop(const Snapshot& s)
{
    TopWindow& tw = g_desktop.windows[s.hwnd.value];
    tw.hwnd = s.hwnd;
    g_desktop.cursorStale = true;  // the new window takes the current cursor
    tw.popup = s.popup;
    tw.window = gtk_window_new(s.popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    g_object_set_data(G_OBJECT(tw.window), "veko-hwnd", GUINT_TO_POINTER(s.hwnd.value));
    gtk_window_set_decorated(GTK_WINDOW(tw.window), FALSE);
    gtk_window_set_title(GTK_WINDOW(tw.window), "Veko");
    GdkScreen* screen = gtk_widget_get_screen(tw.window);
    if ((s.exStyle & WS_EX_LAYERED) && g_desktop.composited) {
        if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) {
            gtk_widget_set_visual(tw.window, rgba);
            tw.rgba = true;
        }
    }
    gtk_widget_set_app_paintable(tw.window, TRUE);
    if (s.popup) {
        // A menu's window is a tool window on Windows too; it is still a menu to the desktop
        // (and to anyone asking what is open).
        const bool tip = (s.exStyle & WS_EX_TOOLWINDOW) && !s.menu;
        gtk_window_set_type_hint(GTK_WINDOW(tw.window), tip ? GDK_WINDOW_TYPE_HINT_TOOLTIP : GDK_WINDOW_TYPE_HINT_POPUP_MENU);
    } else {
        const bool dialog = (s.style & WS_POPUP) && s.owner;
        gtk_window_set_type_hint(GTK_WINDOW(tw.window), dialog ? GDK_WINDOW_TYPE_HINT_DIALOG : GDK_WINDOW_TYPE_HINT_NORMAL);
        if (s.exStyle & WS_EX_TOPMOST) gtk_window_set_keep_above(GTK_WINDOW(tw.window), TRUE);
        if (s.owner) {
            gtk_window_set_skip_taskbar_hint(GTK_WINDOW(tw.window), TRUE);
            HWND root = s.owner;
            if (TopWindow* owner = FindTop(root); owner && !owner->popup)
                gtk_window_set_transient_for(GTK_WINDOW(tw.window), GTK_WINDOW(owner->window));
        }
        if (s.exStyle & WS_EX_NOACTIVATE) gtk_window_set_accept_focus(GTK_WINDOW(tw.window), FALSE);
    }
    tw.overlay = gtk_overlay_new();
    tw.area = gtk_drawing_area_new();
    gtk_widget_set_can_focus(tw.area, TRUE);
    gtk_container_add(GTK_CONTAINER(tw.overlay), tw.area);
    gtk_container_add(GTK_CONTAINER(tw.window), tw.overlay);
    g_signal_connect(tw.area, "draw", G_CALLBACK(OnDraw), nullptr);
    g_signal_connect(tw.window, "map-event", G_CALLBACK(OnMapEvent), nullptr);
    g_signal_connect(tw.window, "unmap-event", G_CALLBACK(OnUnmapEvent), nullptr);
    g_signal_connect(tw.window, "realize", G_CALLBACK(OnRealize), nullptr);
    gtk_widget_add_events(tw.window, GDK_STRUCTURE_MASK);
    ConnectInput(tw);
    gtk_widget_show_all(tw.overlay);
    return tw;
}

void DestroyTop(std::uint32_t key)
{
    auto it = g_desktop.windows.find(key);
    if (it == g_desktop.windows.end()) return;
    TopWindow& tw = it->second;
    DisconnectInput(tw);
    DetachNativeChildren(tw);
    if (tw.window) gtk_widget_destroy(tw.window);
    if (tw.shape) cairo_region_destroy(tw.shape);
    g_desktop.windows.erase(it);
}

void Place(TopWindow& tw, const RECT& r)
{
    if (tw.rect == r) return;
    tw.rect = r;
    tw.requested.push_back(r);
    while (tw.requested.size() > 16) tw.requested.pop_front();
    gtk_window_move(GTK_WINDOW(tw.window), r.left, r.top);
    gtk_window_resize(GTK_WINDOW(tw.window), r.right - r.left, r.bottom - r.top);
    // GTK keeps a move of a window that is not mapped for its first map only: shown again, a
    // window it once mapped would come back where it was hidden (a menu reused under another
    // title). Its X window is put in place before the map.
    if (GdkWindow* gw = gtk_widget_get_window(tw.window); gw && !tw.mapped)
        gdk_window_move_resize(gw, r.left, r.top, r.right - r.left, r.bottom - r.top);
    QueueDraw(tw, nullptr);
}

// ---- Cursors ----

// A cursor's pixels, its colour bitmap's alpha or else its mask (black keeps the pixel).
GdkPixbuf* CursorPixels(HCURSOR cursor, int& hotX, int& hotY)
{
    ICONINFO info;
    if (!GetIconInfo(cursor, &info)) return nullptr;
    hotX = static_cast<int>(info.xHotspot);
    hotY = static_cast<int>(info.yHotspot);
    GdkPixbuf* pixbuf = nullptr;
    const PixelBuffer color = BitmapPixels(info.hbmColor);
    const PixelBuffer mask = BitmapPixels(info.hbmMask);
    if (!color.empty()) {
        const int w = color.width, h = color.height;
        const bool hasAlpha = std::any_of(color.pixels.begin(), color.pixels.end(), [](std::uint32_t p) { return p >> 24; });
        const bool hasMask = mask.width == w && mask.height == h;
        pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
        guchar* out = gdk_pixbuf_get_pixels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = color.at(x, y);
                guchar* o = out + static_cast<size_t>(y) * stride + x * 4;
                o[0] = (p >> 16) & 0xFF;
                o[1] = (p >> 8) & 0xFF;
                o[2] = p & 0xFF;
                o[3] = hasAlpha ? (p >> 24) : ((hasMask && (mask.at(x, y) & 0xFFFFFF)) ? 0 : 0xFF);
            }
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return pixbuf;
}

// System cursors by their theme names, other cursors from their pixels and hot spot. None
// yet set (null) leaves the display's default.
GdkCursor* CursorFor(HCURSOR cursor)
{
    GdkDisplay* display = gdk_display_get_default();
    if (!cursor) return nullptr;
    static const std::pair<ULONG_PTR, const char*> kNamed[] = {
        { 32512, "default" },     { 32513, "text" },        { 32514, "wait" },      { 32515, "crosshair" },
        { 32642, "nwse-resize" }, { 32643, "nesw-resize" }, { 32644, "ew-resize" }, { 32645, "ns-resize" },
        { 32646, "move" },        { 32648, "not-allowed" }, { 32649, "pointer" },
    };
    for (auto& [id, name] : kNamed) {
        if (platform::SystemCursor(id) != cursor) continue;
        if (GdkCursor* c = gdk_cursor_new_from_name(display, name)) return c;
        return gdk_cursor_new_for_display(display, GDK_LEFT_PTR);
    }
    int hotX = 0, hotY = 0;
    if (GdkPixbuf* pixels = CursorPixels(cursor, hotX, hotY)) {
        GdkCursor* c = gdk_cursor_new_from_pixbuf(display, pixels, hotX, hotY);
        g_object_unref(pixels);
        return c;
    }
    return gdk_cursor_new_for_display(display, GDK_LEFT_PTR);
}

void SyncWindows()
{
    if (!g_shared.changed.exchange(false, std::memory_order_acq_rel) || g_desktop.syncing) return;
    g_desktop.syncing = true;
    std::vector<Snapshot> snaps;
    HWND foreground, capture;
    HCURSOR cursor;
    std::uint32_t restacks = 0;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        auto& s = State();
        for (HWND h : TopLevelWindowsLocked()) {
            Window* w = FindLocked(h);
            if (!w) continue;
            Snapshot snap;
            snap.hwnd = h;
            snap.owner = w->owner;
            snap.rect = w->rcWindow;
            snap.style = w->style;
            snap.exStyle = w->exStyle;
            snap.text = w->text;
            snap.paintPending = PaintPendingLocked(*w);
            snap.show = (w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE) && w->rcWindow.right > w->rcWindow.left &&
                        w->rcWindow.bottom > w->rcWindow.top;
            snap.popup = w->shownWithoutActivation || (w->exStyle & WS_EX_NOACTIVATE);
            snap.menu = w->cls && w->cls->name == WC_MENU_POPUP;
            if (w->shape) snap.shape = cairo_region_copy(w->shape);
            // A layered image (UpdateLayeredWindow) carries per-pixel alpha; without a
            // compositor that and the colour key only shape the window.
            const bool layered = (w->exStyle & WS_EX_LAYERED) != 0;
            const bool perPixel = layered && w->layeredSize.cx > 0 && !g_desktop.composited;
            const bool keyed = layered && (w->layeredFlags & LWA_COLORKEY);
            snap.pixelShape = perPixel || keyed;
            if (layered && (w->layeredFlags & LWA_ALPHA) && g_desktop.composited) snap.opacity = w->alpha / 255.0;
            if (snap.pixelShape) {
                EnsureSurfaceLocked(*w);
                cairo_region_t* pixels = ShapeOfPixels(w->surface, keyed, w->colorKey, perPixel);
                if (snap.shape) {
                    cairo_region_intersect(snap.shape, pixels);
                    cairo_region_destroy(pixels);
                } else {
                    snap.shape = pixels;
                }
            }
            snaps.push_back(snap);
        }
        foreground = s.foreground;
        restacks = s.topLevelRestacks;
        for (auto& [tid, q] : s.queues)
            if (q->capture && FindLocked(q->capture)) capture = RootLocked(*FindLocked(q->capture));
        cursor = s.currentCursor;
    }
    // Gone windows first, then the rest in stacking order from the bottom.
    std::vector<std::uint32_t> gone;
    for (auto& [key, tw] : g_desktop.windows)
        if (std::none_of(snaps.begin(), snaps.end(), [&, key = key](const Snapshot& s) { return s.hwnd.value == key; }))
            gone.push_back(key);
    for (auto key : gone) DestroyTop(key);
    for (auto it = g_desktop.heldSince.begin(); it != g_desktop.heldSince.end();)
        it = std::none_of(snaps.begin(), snaps.end(), [&](const Snapshot& s) { return s.hwnd.value == it->first; })
                 ? g_desktop.heldSince.erase(it)
                 : std::next(it);
    std::vector<HWND> order;
    for (auto it = snaps.rbegin(); it != snaps.rend(); ++it) {
        Snapshot& s = *it;
        TopWindow* tw = FindTop(s.hwnd);
        if (!tw && !s.show) {
            if (s.shape) cairo_region_destroy(s.shape);
            continue;
        }
        if (s.show && (!tw || !tw->shown) && s.paintPending) {
            // Not mapped before its first paint: the paint's damage brings us back here.
            const std::uint64_t now = NowMs();
            auto& since = g_desktop.heldSince[s.hwnd.value];
            if (!since) {
                since = now;
                g_timeout_add(static_cast<guint>(kFirstPaintWaitMs + 20), [](gpointer) -> gboolean {
                    Changed();
                    return G_SOURCE_REMOVE;
                }, nullptr);
            }
            if (now - since < kFirstPaintWaitMs) {
                if (s.shape) cairo_region_destroy(s.shape);
                continue;
            }
        }
        g_desktop.heldSince.erase(s.hwnd.value);
        if (!tw) tw = &MakeTop(s);
        if (s.show) {
            Place(*tw, s.rect);
            tw->shapeFromPixels = s.pixelShape;
            ApplyShape(*tw, s.shape);
            if (!tw->popup) gtk_window_set_keep_above(GTK_WINDOW(tw->window), (s.exStyle & WS_EX_TOPMOST) != 0);
            // The window manager's lists (and anyone asking the X server) name it as the program does.
            if (s.text != tw->title) {
                tw->title = s.text;
                gtk_window_set_title(GTK_WINDOW(tw->window), s.text.empty() ? "Veko" : WideToUtf8(s.text).c_str());
            }
            if (g_desktop.composited) gtk_widget_set_opacity(tw->window, s.opacity);
            if (!tw->shown) {
                tw->shown = true;
                if (!tw->popup && s.hwnd == foreground) {
                    // A window manager that prevents focus stealing gives a new window the
                    // keyboard only when it says the user just acted: the active window of the
                    // program does, as on Windows.
                    gtk_widget_realize(tw->window);
                    if (GdkWindow* gw = gtk_widget_get_window(tw->window); gw && GDK_IS_X11_WINDOW(gw))
                        gdk_x11_window_set_user_time(gw, ServerTimeNow());
                }
                gtk_widget_show(tw->window);
                if (tw->shape) ApplyShape(*tw, cairo_region_copy(tw->shape));
                // An override-redirect window is mapped by this very request: its pixels follow
                // it at once, not a frame later.
                if (tw->popup) DrawWhole(*tw);
            }
            order.insert(order.begin(), s.hwnd);
        } else {
            if (s.shape) cairo_region_destroy(s.shape);
            if (tw->shown) {
                tw->shown = false;
                gtk_widget_hide(tw->window);
            }
        }
    }
    // The foreground window first: presenting it raises it, and without a window manager
    // nothing else would put the windows it owns back above it.
    bool presented = false;
    if (foreground != g_desktop.foreground) {
        g_desktop.foreground = foreground;
        if (TopWindow* tw = FindTop(foreground); tw && tw->shown && tw->mapped && !tw->popup &&
                                                  !gtk_window_is_active(GTK_WINDOW(tw->window))) {
            gtk_window_present(GTK_WINDOW(tw->window));
            presented = true;
        }
    }
    if (presented || order != g_desktop.order || restacks != g_desktop.restacks) {
        // Raised from the bottom up, so that the X stacking follows the core's. A window put on
        // top again is raised again: another client (or a manager that keeps no hints) may have
        // lowered it meanwhile.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (TopWindow* tw = FindTop(*it); tw && gtk_widget_get_window(tw->window))
                gdk_window_raise(gtk_widget_get_window(tw->window));
        g_desktop.order = order;
        g_desktop.restacks = restacks;
    }
    // SetCapture holds the pointer for its window.
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (capture != g_desktop.grabbed && seat) {
        if (g_desktop.grabbed) gdk_seat_ungrab(seat);
        g_desktop.grabbed = HWND();
        if (TopWindow* tw = FindTop(capture); tw && tw->mapped) {
            if (gdk_seat_grab(seat, gtk_widget_get_window(tw->window), GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr,
                              nullptr, nullptr, nullptr) == GDK_GRAB_SUCCESS)
                g_desktop.grabbed = capture;
        }
    }
    if (cursor != g_desktop.cursor || g_desktop.cursorStale) {
        g_desktop.cursor = cursor;
        g_desktop.cursorStale = false;
        GdkCursor* c = CursorFor(cursor);
        for (auto& [key, tw] : g_desktop.windows)
            if (GdkWindow* gw = gtk_widget_get_window(tw.window)) gdk_window_set_cursor(gw, c);
        if (c) g_object_unref(c);
    }
    SyncHotKeys();
    g_desktop.syncing = false;
}

void FlushDamage()
{
    if (!g_shared.damaged.exchange(false, std::memory_order_acq_rel)) return;
    std::map<std::uint32_t, cairo_region_t*> damage;
    {
        std::lock_guard<std::mutex> guard(g_shared.lock);
        damage.swap(g_shared.damage);
    }
    for (auto& [key, region] : damage) {
        if (TopWindow* tw = FindTop(HWND(key))) {
            // Pixels decide the shape of a keyed or per-pixel layered window.
            if (tw->shapeFromPixels) g_shared.changed.store(true, std::memory_order_release);
            if (!DrawNow(*tw, region)) QueueDraw(*tw, region);
        }
        cairo_region_destroy(region);
    }
    // A window held back for its first paint may have painted now.
    if (!g_desktop.heldSince.empty()) g_shared.changed.store(true, std::memory_order_release);
    if (g_shared.changed.load(std::memory_order_acquire)) SyncWindows();
}

void OnScreenChanged(GdkScreen*, gpointer) { Push(Event(Event::MonitorsChanged)); }
void OnMonitorsChanged(GdkDisplay*, GdkMonitor*, gpointer) { Push(Event(Event::MonitorsChanged)); }

}  // namespace

DisplayWork::DisplayWork() { ++g_displayWork; }
DisplayWork::~DisplayWork() { --g_displayWork; }

Desktop& D() { return g_desktop; }

TopWindow* FindTop(HWND hwnd)
{
    if (!hwnd) return nullptr;
    auto it = g_desktop.windows.find(hwnd.value);
    return it == g_desktop.windows.end() ? nullptr : &it->second;
}

TopWindow* TopOfWidget(GtkWidget* widget)
{
    GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
    if (!top) return nullptr;
    const auto value = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(top), "veko-hwnd"));
    return value ? FindTop(HWND(static_cast<std::uint32_t>(value))) : nullptr;
}

void Push(Event e) { g_desktop.events.push_back(std::move(e)); }

bool StartBackend()
{
    if (g_desktop.running) return true;
    if (std::getenv("VEKO_HEADLESS") || !std::getenv("DISPLAY")) return false;
    // Surface pixels are device pixels; the program scales itself.
    setenv("GDK_SCALE", "1", 1);
    setenv("GDK_DPI_SCALE", "1", 1);
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) return false;
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
    GdkScreen* screen = gdk_display_get_default_screen(display);
    g_desktop.composited = gdk_screen_is_composited(screen);
    XSetIOErrorHandler(OnIoError);
    XSetIOErrorExitHandler(gdk_x11_display_get_xdisplay(display), OnIoErrorExit, nullptr);
    gdk_event_handler_set(OnGdkEvent, nullptr, nullptr);
    g_desktop.thread = CurrentThreadId();
    g_desktop.running = true;
    g_signal_connect(screen, "size-changed", G_CALLBACK(OnScreenChanged), nullptr);
    g_signal_connect(screen, "monitors-changed", G_CALLBACK(OnScreenChanged), nullptr);
    g_signal_connect(display, "monitor-added", G_CALLBACK(OnMonitorsChanged), nullptr);
    g_signal_connect(display, "monitor-removed", G_CALLBACK(OnMonitorsChanged), nullptr);
    RefreshMonitors(false);
    ReadServerTime();
    g_backendWithThread = g_backend;
    g_backendWithThread.thread = g_desktop.thread;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        g_shared.changed = true;
        platform::user::g_backend.store(&g_backendWithThread, std::memory_order_release);
        // Whatever is already shown gets drawn.
        for (HWND h : TopLevelWindowsLocked())
            if (Window* w = FindLocked(h)) ReportDamageLocked(*w, nullptr);
    }
    SyncWindows();
    FlushDamage();
    return true;
}

void StopBackend()
{
    if (g_displayLost) LoseDisplay();
    if (!g_desktop.running) return;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        platform::user::g_backend.store(nullptr, std::memory_order_release);
    }
    StopClipboard();
    StopHotKeys(true);
    std::vector<std::uint32_t> keys;
    for (auto& [key, tw] : g_desktop.windows) keys.push_back(key);
    for (auto key : keys) DestroyTop(key);
    for (auto& e : g_desktop.events)
        if (e.key) gdk_event_free(e.key);
    g_desktop.events.clear();
    g_desktop.order.clear();
    g_desktop.foreground = g_desktop.grabbed = HWND();
    {
        std::lock_guard<std::mutex> guard(g_shared.lock);
        for (auto& [key, region] : g_shared.damage) cairo_region_destroy(region);
        g_shared.damage.clear();
    }
    while (g_main_context_iteration(nullptr, FALSE)) {}
    gdk_display_flush(gdk_display_get_default());
    g_desktop.running = false;
}

namespace {

void LoseDisplay()
{
    // Nothing more may be asked of the dead connection: the windows are simply forgotten.
    if (!g_desktop.running) return;
    ReportDisplayLost();
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        platform::user::g_backend.store(nullptr, std::memory_order_release);
    }
    g_desktop.running = false;
    g_desktop.windows.clear();
    g_desktop.events.clear();
    StopHotKeys(false);
    PostQuitMessage(0);
}

}  // namespace

void FlushBackend()
{
    if (!g_desktop.running || CurrentThreadId() != g_desktop.thread) return;
    // What DCs still out drew is shown too, as the thread's next wait would show it.
    platform::ReportHeldDcDamage();
    const std::uint64_t deadline = NowMs() + 2000;
    auto settled = [] {
        for (auto& [key, tw] : g_desktop.windows)
            if (tw.shown && (!tw.mapped || tw.drawPending)) return false;
        return true;
    };
    for (;;) {
        SyncWindows();
        FlushDamage();
        PlaceNativeChildren();
        IterateReady(INT_MAX);
        if (g_displayLost || (settled() && !g_shared.changed && !g_shared.damaged)) break;
        // Not yet mapped or drawn: the X server's answers are awaited.
        gdk_display_sync(gdk_display_get_default());
        IterateReady(INT_MAX);
        if (g_displayLost || (settled() && !g_shared.changed && !g_shared.damaged) || NowMs() >= deadline) break;
        g_usleep(2000);
    }
    if (g_displayLost) {
        LoseDisplay();
        return;
    }
    DrainEvents();
    if (g_desktop.running) gdk_display_sync(gdk_display_get_default());
}

}  // namespace platform::desktop::gtk

namespace platform::desktop {

using namespace platform::desktop::gtk;

bool Start() { return StartBackend(); }
bool IsRunning() { return D().running; }
void Stop() { StopBackend(); }
void Flush() { FlushBackend(); }

PixelBuffer CaptureDisplay(const RECT* area)
{
    PixelBuffer out;
    if (!D().running || user::CurrentThreadId() != D().thread) return out;
    GdkWindow* root = gdk_get_default_root_window();
    const int rootW = gdk_window_get_width(root), rootH = gdk_window_get_height(root);
    RECT r = area ? *area : RECT { 0, 0, rootW, rootH };
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, rootW);
    r.bottom = std::min<LONG>(r.bottom, rootH);
    if (r.right <= r.left || r.bottom <= r.top) return out;
    DisplayWork work;
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (!pixbuf) return out;
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* data = gdk_pixbuf_read_pixels(pixbuf);
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const guchar* row = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const guchar* p = row + x * channels;
            out.pixels[static_cast<size_t>(y) * width + x] = 0xFF000000u | (std::uint32_t(p[0]) << 16) |
                                                            (std::uint32_t(p[1]) << 8) | p[2];
        }
    }
    g_object_unref(pixbuf);
    return out;
}

bool CaptureDisplayToPng(const std::string& path, const RECT* area)
{
    const PixelBuffer image = CaptureDisplay(area);
    return !image.empty() && SaveImageFile(image, ImageFormat::Png, path);
}

unsigned long NativeWindowOf(HWND hwnd)
{
    if (!D().running) return 0;
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    TopWindow* tw = FindTop(root);
    GdkWindow* gw = tw && tw->window ? gtk_widget_get_window(tw->window) : nullptr;
    return gw ? gdk_x11_window_get_xid(gw) : 0;
}

bool EmitInputMethodCommit(HWND hwnd, const std::string& utf8)
{
    if (!D().running) return false;
    TopWindow* tw = FindTop(GetAncestor(hwnd, GA_ROOT));
    if (!tw || !tw->im) return false;
    g_signal_emit_by_name(tw->im, "commit", utf8.c_str());
    return true;
}

}  // namespace platform::desktop

#else

namespace platform::desktop {
bool Start() { return false; }
bool IsRunning() { return false; }
void Stop() {}
void Flush() {}
PixelBuffer CaptureDisplay(const RECT*) { return {}; }
bool CaptureDisplayToPng(const std::string&, const RECT*) { return false; }
unsigned long NativeWindowOf(HWND) { return 0; }
bool EmitInputMethodCommit(HWND, const std::string&) { return false; }
}  // namespace platform::desktop

#endif
