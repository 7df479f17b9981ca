// The desktop backend's web views: a WebKitGTK view from libplatform_web.so per web view
// control, an overlay child of its top-level window's GTK window at the control's client
// rectangle, shown while the control is visible. The views are placed at each of the
// backend's waits, so that moves, shows and hides of the control or of any ancestor follow.
#include "web_native.h"

#include "platform/codec.h"

#if defined(VEKO_HAVE_GTK3)
#include <dlfcn.h>
#include <gdk/gdkx.h>

#include <chrono>
#include <climits>
#include <map>

#include "../../web/web_library.h"
#include "desktop_gtk.h"

namespace platform::desktop::gtk {
namespace {

using namespace platform::user;

struct NativeView {
    GtkWidget* widget { nullptr };  // a reference of ours
    std::uint32_t top { 0 };        // the top-level window whose overlay holds it
    RECT placed {};                 // in that window's coordinates
    bool shown { false };
};

std::map<std::uint32_t, NativeView> g_views;
std::string g_libraryPath;  // empty: beside the platform library

std::string FolderOfThisLibrary()
{
    Dl_info info {};
    if (!dladdr(reinterpret_cast<void*>(&FolderOfThisLibrary), &info) || !info.dli_fname) return {};
    const std::string file = info.dli_fname;
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

// Opened once per path asked for; a library that is missing or of another version is none.
const VekoWebLibrary* WebLibrary()
{
    static std::map<std::string, const VekoWebLibrary*> opened;
    const std::string path = g_libraryPath.empty() ? FolderOfThisLibrary() + "/libplatform_web.so" : g_libraryPath;
    if (const auto found = opened.find(path); found != opened.end()) return found->second;
    const VekoWebLibrary* library = nullptr;
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        auto* get = reinterpret_cast<const VekoWebLibrary* (*)()>(dlsym(handle, "VekoWebLibraryInterface"));
        library = get ? get() : nullptr;
        if (library && library->version != VekoWebLibraryVersion) library = nullptr;
    }
    opened[path] = library;
    return library;
}

void Detach(NativeView& view)
{
    if (GtkWidget* parent = gtk_widget_get_parent(view.widget)) gtk_container_remove(GTK_CONTAINER(parent), view.widget);
    view.top = 0;
    view.shown = false;
}

// A window of its own on the X server, so that the X server clips the top-level's drawing
// around it and a test can ask where it is.
void OnViewRealize(GtkWidget* widget, gpointer)
{
    if (GdkWindow* window = gtk_widget_get_window(widget)) gdk_window_ensure_native(window);
}

struct Placement {
    HWND root;
    RECT rect {};  // the client area in the top-level window's coordinates
    bool visible { false };
};

bool PlacementOf(HWND hwnd, Placement& placement)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    if (!w) return false;
    placement.root = RootLocked(*w);
    const Window* root = FindLocked(placement.root);
    if (!root) return false;
    const RECT client = ClientRectOnScreenLocked(*w);
    const RECT outer = WindowRectOnScreenLocked(*root);
    placement.rect = RECT { client.left - outer.left, client.top - outer.top, client.right - outer.left,
                            client.bottom - outer.top };
    placement.visible = IsVisibleLocked(*w) && placement.rect.right > placement.rect.left &&
                        placement.rect.bottom > placement.rect.top;
    return true;
}

// The overlay would give a view its natural size, which a web view takes from its page: each
// gets the control's rectangle instead.
gboolean OnChildPosition(GtkOverlay*, GtkWidget* widget, GdkRectangle* allocation, gpointer)
{
    for (const auto& [key, view] : g_views) {
        if (view.widget != widget) continue;
        *allocation = GdkRectangle { view.placed.left, view.placed.top, view.placed.right - view.placed.left,
                                     view.placed.bottom - view.placed.top };
        return TRUE;
    }
    return FALSE;
}

void AddToOverlay(GtkWidget* overlay, GtkWidget* widget)
{
    constexpr char connected[] = "veko-web-positions";
    if (!g_object_get_data(G_OBJECT(overlay), connected)) {
        g_signal_connect(overlay, "get-child-position", G_CALLBACK(OnChildPosition), nullptr);
        g_object_set_data(G_OBJECT(overlay), connected, GINT_TO_POINTER(1));
    }
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), widget);
}

void Place(NativeView& view, const Placement& placement)
{
    TopWindow* tw = FindTop(placement.root);
    const std::uint32_t top = tw && tw->overlay ? placement.root.value : 0;
    if (view.top != top) {
        Detach(view);
        if (!top) return;
        view.placed = placement.rect;
        AddToOverlay(tw->overlay, view.widget);
        view.top = top;
    }
    if (!top) return;
    if (!(view.placed == placement.rect)) {
        view.placed = placement.rect;
        gtk_widget_queue_resize(view.widget);
    }
    if (placement.visible != view.shown) {
        view.shown = placement.visible;
        placement.visible ? gtk_widget_show(view.widget) : gtk_widget_hide(view.widget);
    }
}

// Runs the main context for at most `ms`.
void IterateFor(int ms)
{
    guint timer = g_timeout_add(static_cast<guint>(ms), [](gpointer data) -> gboolean {
        *static_cast<guint*>(data) = 0;
        return G_SOURCE_REMOVE;
    }, &timer);
    g_main_context_iteration(nullptr, TRUE);
    if (timer) g_source_remove(timer);
}

}  // namespace

void PlaceNativeChildren()
{
    if (g_views.empty()) return;
    DisplayWork work;
    for (auto& [key, view] : g_views) {
        Placement placement;
        if (PlacementOf(HWND(key), placement)) Place(view, placement);
    }
}

void DetachNativeChildren(TopWindow& tw)
{
    for (auto& [key, view] : g_views)
        if (view.top == tw.hwnd.value) Detach(view);
}

}  // namespace platform::desktop::gtk

namespace platform::web::native {

using namespace platform::desktop::gtk;

bool Create(HWND hwnd)
{
    if (!D().running || user::CurrentThreadId() != D().thread) return false;
    const VekoWebLibrary* library = WebLibrary();
    void* widget = library ? library->create() : nullptr;
    if (!widget) return false;
    g_signal_connect(widget, "realize", G_CALLBACK(OnViewRealize), nullptr);
    g_views[hwnd.value].widget = GTK_WIDGET(widget);
    return true;
}

void Destroy(HWND hwnd)
{
    const auto found = g_views.find(hwnd.value);
    if (found == g_views.end()) return;
    Detach(found->second);
    if (const VekoWebLibrary* library = WebLibrary()) library->destroy(found->second.widget);
    g_views.erase(found);
}

bool Exists(HWND hwnd) { return g_views.count(hwnd.value) != 0; }

void Load(HWND hwnd, const std::wstring& path)
{
    const auto found = g_views.find(hwnd.value);
    const VekoWebLibrary* library = WebLibrary();
    if (found == g_views.end() || !library) return;
    std::string uri = "about:blank";
    if (!path.empty()) {
        gchar* fileUri = g_filename_to_uri(platform::WideToUtf8(path).c_str(), nullptr, nullptr);
        if (fileUri) uri = fileUri;
        g_free(fileUri);
    }
    library->load(found->second.widget, uri.c_str());
}

bool ReadText(HWND hwnd, int timeoutMs, std::wstring& text)
{
    const auto found = g_views.find(hwnd.value);
    const VekoWebLibrary* library = WebLibrary();
    if (found == g_views.end() || !library) return false;
    void* widget = found->second.widget;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto left = [&] {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
    };
    while (library->loading(widget) && left() > 0) IterateFor(std::min(left(), 50));
    // Kept on the heap: an answer that comes after the wait ended frees it.
    struct Read {
        bool done { false };
        bool abandoned { false };
        bool ok { false };
        std::string utf8;
    };
    auto* read = new Read;
    library->readText(widget, [](void* user, const char* utf8) {
        auto* r = static_cast<Read*>(user);
        if (r->abandoned) {
            delete r;
            return;
        }
        r->done = true;
        r->ok = utf8 != nullptr;
        if (utf8) r->utf8 = utf8;
    }, read);
    while (!read->done && left() > 0) IterateFor(std::min(left(), 50));
    if (!read->done) {
        read->abandoned = true;
        return false;
    }
    text = platform::Utf8ToWide(read->utf8);
    const bool ok = read->ok;
    delete read;
    return ok;
}

unsigned long XWindowOf(HWND hwnd)
{
    const auto found = g_views.find(hwnd.value);
    if (found == g_views.end() || !found->second.shown) return 0;
    GdkWindow* window = gtk_widget_get_window(found->second.widget);
    return window && GDK_IS_X11_WINDOW(window) && gdk_window_has_native(window) ? gdk_x11_window_get_xid(window) : 0;
}

void SetLibraryPath(const std::string& path) { g_libraryPath = path; }

}  // namespace platform::web::native

#else

namespace platform::web::native {
bool Create(HWND) { return false; }
void Destroy(HWND) {}
bool Exists(HWND) { return false; }
void Load(HWND, const std::wstring&) {}
bool ReadText(HWND, int, std::wstring&) { return false; }
unsigned long XWindowOf(HWND) { return 0; }
void SetLibraryPath(const std::string&) {}
}  // namespace platform::web::native

#endif
