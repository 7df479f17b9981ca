// The thin GTK 3 desktop backend: one window showing the composed virtual screen.
#include "platform/desktop.h"

#include <cstdlib>

#include "platform/clock.h"
#include "platform/headless.h"
#include "user_state.h"

#if defined(VEKO_HAVE_GTK3)
#include <gtk/gtk.h>

namespace platform::desktop {
namespace {

using namespace platform::user;

GtkWidget* g_window = nullptr;
GtkWidget* g_area = nullptr;
bool g_running = false;
std::uint64_t g_lastFrame = 0;

int VirtualKeyOf(guint keyval)
{
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return static_cast<int>('A' + keyval - GDK_KEY_a);
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return static_cast<int>('A' + keyval - GDK_KEY_A);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return static_cast<int>('0' + keyval - GDK_KEY_0);
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return static_cast<int>(VK_F1 + keyval - GDK_KEY_F1);
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return static_cast<int>(VK_NUMPAD0 + keyval - GDK_KEY_KP_0);
    switch (keyval) {
    case GDK_KEY_Return: case GDK_KEY_KP_Enter: return VK_RETURN;
    case GDK_KEY_BackSpace: return VK_BACK;
    case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: return VK_TAB;
    case GDK_KEY_Escape: return VK_ESCAPE;
    case GDK_KEY_space: return VK_SPACE;
    case GDK_KEY_Shift_L: return VK_LSHIFT;
    case GDK_KEY_Shift_R: return VK_RSHIFT;
    case GDK_KEY_Control_L: return VK_LCONTROL;
    case GDK_KEY_Control_R: return VK_RCONTROL;
    case GDK_KEY_Alt_L: return VK_LMENU;
    case GDK_KEY_Alt_R: return VK_RMENU;
    case GDK_KEY_Caps_Lock: return VK_CAPITAL;
    case GDK_KEY_Left: return VK_LEFT;
    case GDK_KEY_Right: return VK_RIGHT;
    case GDK_KEY_Up: return VK_UP;
    case GDK_KEY_Down: return VK_DOWN;
    case GDK_KEY_Home: return VK_HOME;
    case GDK_KEY_End: return VK_END;
    case GDK_KEY_Page_Up: return VK_PRIOR;
    case GDK_KEY_Page_Down: return VK_NEXT;
    case GDK_KEY_Insert: return VK_INSERT;
    case GDK_KEY_Delete: return VK_DELETE;
    case GDK_KEY_minus: case GDK_KEY_underscore: return VK_OEM_MINUS;
    case GDK_KEY_equal: case GDK_KEY_plus: return VK_OEM_PLUS;
    case GDK_KEY_comma: case GDK_KEY_less: return VK_OEM_COMMA;
    case GDK_KEY_period: case GDK_KEY_greater: return VK_OEM_PERIOD;
    case GDK_KEY_slash: case GDK_KEY_question: return VK_OEM_2;
    case GDK_KEY_semicolon: case GDK_KEY_colon: return VK_OEM_1;
    case GDK_KEY_apostrophe: case GDK_KEY_quotedbl: return VK_OEM_7;
    case GDK_KEY_bracketleft: case GDK_KEY_braceleft: return VK_OEM_4;
    case GDK_KEY_bracketright: case GDK_KEY_braceright: return VK_OEM_6;
    case GDK_KEY_backslash: case GDK_KEY_bar: return VK_OEM_5;
    case GDK_KEY_grave: case GDK_KEY_asciitilde: return VK_OEM_3;
    case GDK_KEY_KP_Add: return VK_ADD;
    case GDK_KEY_KP_Subtract: return VK_SUBTRACT;
    case GDK_KEY_KP_Multiply: return VK_MULTIPLY;
    case GDK_KEY_KP_Divide: return VK_DIVIDE;
    case GDK_KEY_KP_Decimal: return VK_DECIMAL;
    default: return 0;
    }
}

POINT ScreenPoint(double x, double y)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    const RECT vs = VirtualScreenLocked();
    return POINT { vs.left + static_cast<LONG>(x), vs.top + static_cast<LONG>(y) };
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer)
{
    const PixelBuffer screen = headless::CaptureScreen();
    if (screen.empty()) return TRUE;
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(screen.pixels.data())), CAIRO_FORMAT_RGB24,
        screen.width, screen.height, screen.width * 4);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(s);
    return TRUE;
}

int ButtonOf(guint button) { return button == 3 ? 1 : (button == 2 ? 2 : 0); }

gboolean OnButton(GtkWidget*, GdkEventButton* e, gpointer)
{
    if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;  // we detect double-clicks
    InjectMouse(ScreenPoint(e->x, e->y), e->type == GDK_BUTTON_PRESS ? 1 : 2, ButtonOf(e->button), 0);
    return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* e, gpointer)
{
    InjectMouse(ScreenPoint(e->x, e->y), 0, 0, 0);
    return TRUE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* e, gpointer)
{
    if (e->direction == GDK_SCROLL_UP || e->direction == GDK_SCROLL_DOWN)
        InjectMouse(ScreenPoint(e->x, e->y), 3, 0, e->direction == GDK_SCROLL_UP ? WHEEL_DELTA : -WHEEL_DELTA);
    return TRUE;
}

gboolean OnKey(GtkWidget*, GdkEventKey* e, gpointer)
{
    if (const int vk = VirtualKeyOf(e->keyval)) InjectKey(vk, e->type == GDK_KEY_RELEASE);
    return TRUE;
}

// Runs from the message loop while it waits: the display's events, and a new frame now and then.
void Pump()
{
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    const std::uint64_t now = NowMs();
    if (g_area && now - g_lastFrame >= 40) {
        g_lastFrame = now;
        gtk_widget_queue_draw(g_area);
    }
}

}  // namespace

bool Start()
{
    if (g_running) return true;
    if (std::getenv("VEKO_HEADLESS") || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))) return false;
    if (!gtk_init_check(nullptr, nullptr)) return false;
    RECT vs;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        vs = VirtualScreenLocked();
    }
    g_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(g_window), "Veko");
    g_area = gtk_drawing_area_new();
    gtk_widget_set_size_request(g_area, vs.right - vs.left, vs.bottom - vs.top);
    gtk_widget_set_can_focus(g_area, TRUE);
    gtk_widget_add_events(g_area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                      GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
    g_signal_connect(g_area, "draw", G_CALLBACK(OnDraw), nullptr);
    g_signal_connect(g_area, "button-press-event", G_CALLBACK(OnButton), nullptr);
    g_signal_connect(g_area, "button-release-event", G_CALLBACK(OnButton), nullptr);
    g_signal_connect(g_area, "motion-notify-event", G_CALLBACK(OnMotion), nullptr);
    g_signal_connect(g_area, "scroll-event", G_CALLBACK(OnScroll), nullptr);
    g_signal_connect(g_area, "key-press-event", G_CALLBACK(OnKey), nullptr);
    g_signal_connect(g_area, "key-release-event", G_CALLBACK(OnKey), nullptr);
    gtk_container_add(GTK_CONTAINER(g_window), g_area);
    gtk_widget_show_all(g_window);
    gtk_widget_grab_focus(g_area);
    g_running = true;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        g_backendPump = Pump;
        g_backendThread = CurrentThreadId();
    }
    Pump();
    return true;
}

bool IsRunning() { return g_running; }

void Stop()
{
    if (!g_running) return;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        g_backendPump = nullptr;
    }
    gtk_widget_destroy(g_window);
    g_window = g_area = nullptr;
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    g_running = false;
}

}  // namespace platform::desktop

#else

namespace platform::desktop {
bool Start() { return false; }
bool IsRunning() { return false; }
void Stop() {}
}  // namespace platform::desktop

#endif
