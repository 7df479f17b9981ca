// The desktop backend's web views: a WebKitGTK view from libplatform_web.so per web view
// control, an overlay child of its top-level window's GTK window at the control's client
// rectangle, shown while the control is visible. The views are placed at each of the
// backend's waits, so that moves, shows and hides of the control or of any ancestor follow.
#include "web_native.h"

#include "platform/codec.h"
#include "platform/commdlg.h"
#include "platform/winuser.h"

#if defined(VEKO_HAVE_GTK3)
#include <dlfcn.h>
#include <gdk/gdkx.h>

#include <chrono>
#include <climits>
#include <utility>
#include <cstring>
#include <map>

#include "../../web/web_library.h"
#include "desktop_gtk.h"

namespace platform::desktop::gtk {
namespace {

using namespace platform::user;

// The fields top, placed and shown record what was last applied to GTK. Place compares them with a
// fresh Placement and acts only on the differences.
struct NativeView {
    GtkWidget* widget { nullptr };  // a reference of ours
    std::uint32_t top { 0 };        // the top-level window whose overlay holds it
    RECT placed {};                 // in that window's coordinates
    bool shown { false };
    bool browser { false };
    bool focusWanted { false };     // the page took GTK's focus: the control takes ours
};

// Keyed by the control's handle value. There is no lock on it: Create and CreateBrowser add
// entries only on the backend's thread, and the other functions here have to keep to that thread
// too.
std::map<std::uint32_t, NativeView> g_views;
std::string g_libraryPath;  // empty: beside the platform library

std::string FolderOfThisLibrary()
{
    // dladdr maps the address of this very function to the file it was loaded from, so the folder
    // is found wherever the library is installed: "/opt/app/lib/libx.so" gives "/opt/app/lib". A
    // name without a slash gives ".", and a failed look-up gives an empty string.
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
    // A failure is remembered as a null entry as well, so a path that did not load once is not
    // tried again in this process.
    if (const auto found = opened.find(path); found != opened.end()) return found->second;
    const VekoWebLibrary* library = nullptr;
    // RTLD_NOW makes an unresolved dependency fail here, as a null handle, and not in the middle
    // of a later call. The handle is not closed after success, because the returned table and its
    // functions live in the library.
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        auto* get = reinterpret_cast<const VekoWebLibrary* (*)()>(dlsym(handle, "VekoWebLibraryInterface"));
        library = get ? get() : nullptr;
        // The version is compared before any function of the table is called, since a table of
        // another version may be laid out differently.
        if (library && library->version != VekoWebLibraryVersion) library = nullptr;
    }
    opened[path] = library;
    return library;
}

// Removing the widget from its container drops the container's reference; the widget lives on
// through ours and can go into another overlay. With top at 0, the next Place treats the view as
// not yet placed.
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

// Gathers under the state lock all that Place needs, so that the GTK calls run after the lock is
// released. False means that the control or its top-level window is gone, and the placement is
// then not to be used.
bool PlacementOf(HWND hwnd, Placement& placement)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    if (!w) return false;
    placement.root = RootLocked(*w);
    const Window* root = FindLocked(placement.root);
    if (!root) return false;
    // The origin is the top-level's whole window rectangle, not its client area. A client area at
    // (110,140)-(310,240) on the screen, in a window whose corner is at (100,100), becomes
    // (10,40)-(210,140).
    const RECT client = ClientRectOnScreenLocked(*w);
    const RECT outer = WindowRectOnScreenLocked(*root);
    placement.rect = RECT { client.left - outer.left, client.top - outer.top, client.right - outer.left,
                            client.bottom - outer.top };
    // A control with no width or height counts as hidden, so its view is hidden and not shown with
    // an empty rectangle.
    placement.visible = IsVisibleLocked(*w) && placement.rect.right > placement.rect.left &&
                        placement.rect.bottom > placement.rect.top;
    return true;
}

// The overlay would give a view its natural size, which a web view takes from its page: each
// gets the control's rectangle instead.
gboolean OnChildPosition(GtkOverlay*, GtkWidget* widget, GdkRectangle* allocation, gpointer)
{
    // The overlay asks this for each of its children. TRUE means the allocation was filled in;
    // FALSE, for a widget that is no view of ours, leaves the overlay to its own placing. The
    // answer comes from view.placed, so that field must be current before the overlay is made to
    // lay out.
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
    // The mark on the overlay keeps a second web view in the same window from connecting the
    // handler again. One handler serves all views of an overlay, because it looks them up in
    // g_views.
    constexpr char connected[] = "veko-web-positions";
    if (!g_object_get_data(G_OBJECT(overlay), connected)) {
        g_signal_connect(overlay, "get-child-position", G_CALLBACK(OnChildPosition), nullptr);
        g_object_set_data(G_OBJECT(overlay), connected, GINT_TO_POINTER(1));
    }
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), widget);
}

// Runs at each wait for each view, so it touches GTK only where something differs from the last
// time.
void Place(NativeView& view, const Placement& placement)
{
    TopWindow* tw = FindTop(placement.root);
    // Stays 0 while the top-level has no GTK window or no overlay. The view is then detached and
    // waits for a later call to find one.
    const std::uint32_t top = tw && tw->overlay ? placement.root.value : 0;
    // Also taken when the control has moved to another top-level window: the view leaves the old
    // overlay before it enters the new one, as a GTK widget can have only one parent.
    if (view.top != top) {
        Detach(view);
        if (!top) return;
        // Set before the view is added, so that the overlay's first question to OnChildPosition
        // gets this rectangle.
        view.placed = placement.rect;
        AddToOverlay(tw->overlay, view.widget);
        view.top = top;
    }
    if (!top) return;
    // The new rectangle is only stored here. The resize request makes the overlay lay out again
    // and fetch it through OnChildPosition.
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
    // The timer makes sure that the blocking iteration below returns even when nothing else
    // happens. Its callback sets the id to 0, which tells afterwards whether it has fired.
    guint timer = g_timeout_add(static_cast<guint>(ms), [](gpointer data) -> gboolean {
        *static_cast<guint*>(data) = 0;
        return G_SOURCE_REMOVE;
    }, &timer);
    // A single iteration, which any event can end early, so callers loop against a deadline of
    // their own.
    g_main_context_iteration(nullptr, TRUE);
    // A timer that has not fired must go before the return, since it holds a pointer to a local
    // variable of this call.
    if (timer) g_source_remove(timer);
}

// A page clicked into takes the control's focus; a control that lost ours gives GTK's back, so
// that keys go to whatever has the focus now.
void FollowFocus()
{
    // This pass comes before the focus is read below. A page just clicked thus has its control
    // focused first, and the second pass does not take GTK's focus away from it. The exchange
    // clears the request, so one focus-in leads to one SetFocus.
    for (auto& [key, view] : g_views) {
        if (!view.browser) continue;
        if (std::exchange(view.focusWanted, false)) ::SetFocus(HWND(key));
    }
    const HWND focus = ::GetFocus();
    for (auto& [key, view] : g_views) {
        // Only a view that has GTK's focus while its control lacks ours is acted on. Clearing the
        // window's focus widget stops GTK from sending further keys to the page.
        if (!view.browser || !gtk_widget_has_focus(view.widget) || focus == HWND(key)) continue;
        if (GtkWidget* top = gtk_widget_get_toplevel(view.widget); GTK_IS_WINDOW(top))
            gtk_window_set_focus(GTK_WINDOW(top), nullptr);
    }
}

}  // namespace

// Compares the window's focus widget with the browser views. Views made by Create do not count,
// and a null or non-window widget gives false.
bool BrowserHasFocus(GtkWidget* topLevel)
{
    if (!GTK_IS_WINDOW(topLevel)) return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(topLevel));
    if (!focus) return false;
    for (const auto& [key, view] : g_views)
        if (view.browser && view.widget == focus) return true;
    return false;
}

void PlaceNativeChildren()
{
    if (g_views.empty()) return;
    // Focus is settled before the views are placed, so a view hidden below has already had its
    // click taken into account.
    FollowFocus();
    DisplayWork work;
    for (auto& [key, view] : g_views) {
        Placement placement;
        // A view whose window can't be found is left as it was last placed; its entry goes only
        // with Destroy.
        if (PlacementOf(HWND(key), placement)) Place(view, placement);
    }
}

// To be called while the window's overlay still exists: destroying a GTK container destroys its
// children too, and a reference alone would not keep a view usable. The entries stay in g_views,
// so the views can be placed again later.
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
    // GTK is used from the backend's own thread only, so a call from another thread, or with no
    // backend running, is refused.
    if (!D().running || user::CurrentThreadId() != D().thread) return false;
    const VekoWebLibrary* library = WebLibrary();
    void* widget = library ? library->create() : nullptr;
    if (!widget) return false;
    g_signal_connect(widget, "realize", G_CALLBACK(OnViewRealize), nullptr);
    // The view is in no overlay yet; the next PlaceNativeChildren finds top at 0 and adds it.
    g_views[hwnd.value].widget = GTK_WIDGET(widget);
    return true;
}

void Destroy(HWND hwnd)
{
    const auto found = g_views.find(hwnd.value);
    if (found == g_views.end()) return;
    // The view leaves its overlay first, then the library gives up the widget, and the entry goes
    // last because both steps read the widget from it.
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

// Waits by running the main context, so other events and callbacks are handled before this
// returns.
bool ReadText(HWND hwnd, int timeoutMs, std::wstring& text)
{
    const auto found = g_views.find(hwnd.value);
    const VekoWebLibrary* library = WebLibrary();
    if (found == g_views.end() || !library) return false;
    void* widget = found->second.widget;
    // One deadline covers both waits: of 1000 ms, a page that loads for 700 leaves 300 for its
    // answer. If loading uses up all the time, the text is still asked for, but only an answer
    // given during the readText call itself counts.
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
    // The lambda captures nothing, so it converts to a plain function pointer; its state travels
    // through the user argument. A null text ends the wait but counts as failure.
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
        // From here on the callback owns the Read, and this function must not touch it again. The
        // caller's text is left unchanged.
        read->abandoned = true;
        return false;
    }
    // An answer without text gets here as well: text becomes empty and the result is false.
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
    // Gives 0 too when the view is not realized yet, when the display is not X11, or when GDK has
    // given the view no X window of its own.
    return window && GDK_IS_X11_WINDOW(window) && gdk_window_has_native(window) ? gdk_x11_window_get_xid(window) : 0;
}

// The path is read at each WebLibrary call, also for views that exist already, so it has to be set
// before the first view is made.
void SetLibraryPath(const std::string& path) { g_libraryPath = path; }

namespace {

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }
std::wstring Wide(const char* text) { return platform::Utf8ToWide(text ? text : ""); }
// The user pointer is the handle's number, cast in CreateBrowser, and not an address. It must not
// be dereferenced, and a late callback only looks up a handle.
HWND HwndOf(void* user) { return HWND(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(user))); }

// Copies the strings out of the library's struct, so a handler may keep the result after the
// callback returns.
ContextInfo ContextFrom(const VekoWebContext* c)
{
    return ContextInfo { c->typeFlags, c->editFlags, Wide(c->linkUri), Wide(c->sourceUri), static_cast<MediaKind>(c->media) };
}

// The texts of the menu on show, which the library copies into its items.
std::vector<std::string> g_menuTexts;

// The entries are matched to the struct's members by position, so their order must follow its
// declaration. Each looks up the control's handlers by handle and falls back to a default answer
// when the handler is not set.
const VekoWebBrowserCallbacks g_callbacks {
    [](void* user, int mainFrame, const char* uri) {
        if (auto e = platform::web::detail::EventsOf(HwndOf(user)); e.loadStarted) e.loadStarted(mainFrame != 0, Wide(uri));
    },
    [](void* user, const char* uri) {
        if (auto e = platform::web::detail::EventsOf(HwndOf(user)); e.addressChanged) e.addressChanged(Wide(uri));
    },
    [](void* user, const char* title) {
        if (auto e = platform::web::detail::EventsOf(HwndOf(user)); e.titleChanged) e.titleChanged(Wide(title));
    },
    [](void* user, const char* uri, int kind) -> int {
        auto e = platform::web::detail::EventsOf(HwndOf(user));
        return e.newWindow && e.newWindow(Wide(uri), static_cast<NewWindowKind>(kind)) ? 1 : 0;
    },
    [](void* user, const VekoWebContext* context, VekoWebMenuItem* items, int capacity) -> int {
        auto e = platform::web::detail::EventsOf(HwndOf(user));
        // -1 stands for no menu from us, from a missing handler or from one that declined. An
        // empty menu returns 0 and is a different answer.
        if (!e.contextMenu) return -1;
        const auto menu = e.contextMenu(ContextFrom(context));
        if (!menu) return -1;
        g_menuTexts.clear();
        // All texts are stored before the first c_str() is taken below. A vector that grows in
        // between would move its strings and leave earlier pointers dangling.
        for (const MenuItem& item : *menu) g_menuTexts.push_back(Utf8(item.text));
        int count = 0;
        for (const MenuItem& item : *menu) {
            // Items beyond the library's array are dropped: five items with a capacity of three
            // give the first three.
            if (count == capacity) break;
            items[count] = VekoWebMenuItem { item.command, g_menuTexts[static_cast<std::size_t>(count)].c_str(), item.enabled ? 1 : 0 };
            ++count;
        }
        return count;
    },
    [](void* user, int command, const VekoWebContext* context) -> int {
        auto e = platform::web::detail::EventsOf(HwndOf(user));
        return e.command && e.command(command, ContextFrom(context)) ? 1 : 0;
    },
    [](void* user, int press, unsigned keycode, unsigned state, int editable) {
        auto e = platform::web::detail::EventsOf(HwndOf(user));
        if (!e.key) return;
        // Mod2 is where X keyboards usually have Num Lock, which decides what the keypad's keys
        // mean.
        const KeyCode key = KeyOf(static_cast<guint16>(keycode), (state & GDK_MOD2_MASK) != 0);
        // A key without a virtual key code is not reported.
        if (!key.vk) return;
        // Built like the lParam of a Windows key message: repeat count 1, scan code in bits 16 to
        // 23, extended flag in bit 24. Scan code 0x1E gives 0x001E0001 when pressed and 0xC01E0001
        // when released, with bits 30 and 31 set.
        LPARAM lParam = 1 | (static_cast<LPARAM>(key.scan & 0xFF) << 16) | (key.extended ? (LPARAM(1) << 24) : 0);
        if (!press) lParam |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
        e.key(press ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(key.vk), lParam, editable != 0);
    },
    [](void* user, int id, const char* name) -> int {
        auto e = platform::web::detail::EventsOf(HwndOf(user));
        return e.downloadStarted && e.downloadStarted(id, DownloadFileName(Wide(name))) ? 1 : 0;
    },
    [](void* user, const char* name) -> char* {
        // The suggested name alone, never a path of the server's: the user picks the folder.
        std::wstring file = DownloadFileName(Wide(name));
        // The dialog reads the suggested name from this buffer and writes the chosen path into it,
        // so it is widened with zeros beyond the name.
        file.resize(4096, L'\0');
        OPENFILENAMEW ofn {};
        ofn.hwndOwner = ::GetAncestor(HwndOf(user), GA_ROOT);
        ofn.lpstrFile = file.data();
        ofn.nMaxFile = static_cast<DWORD>(file.size());
        ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
        if (!GetSaveFileNameW(&ofn)) return nullptr;
        // c_str() cuts the string at its first zero. The string itself still has 4096 characters,
        // and the padding must not reach the conversion.
        gchar* uri = g_filename_to_uri(Utf8(file.c_str()).c_str(), nullptr, nullptr);
        if (!uri) return nullptr;
        // The receiver gets memory from malloc that it owns, while the URI itself goes back to
        // GLib with g_free.
        char* copy = strdup(uri);
        g_free(uri);
        return copy;
    },
    [](void* user, const VekoWebDownload* d) {
        auto e = platform::web::detail::EventsOf(HwndOf(user));
        if (e.downloadUpdated)
            e.downloadUpdated(DownloadState { d->id, d->received, d->total, d->speed, d->complete != 0, d->canceled != 0 });
    },
};

// Null for a view made by Create, so the browser calls below do nothing on it. A browser exists
// only after WebLibrary() has returned a library, which is why those calls use it without a test.
void* BrowserWidget(HWND hwnd)
{
    const auto found = g_views.find(hwnd.value);
    return found == g_views.end() || !found->second.browser ? nullptr : found->second.widget;
}

gboolean OnBrowserFocusIn(GtkWidget*, GdkEvent*, gpointer user)
{
    // Only notes the wish; FollowFocus moves the focus at the next placing, outside GTK's signal.
    // FALSE lets the view handle the event itself.
    if (const auto found = g_views.find(HwndOf(user).value); found != g_views.end()) found->second.focusWanted = true;
    return FALSE;
}

}  // namespace

bool CreateBrowser(HWND hwnd)
{
    if (!D().running || user::CurrentThreadId() != D().thread) return false;
    const VekoWebLibrary* library = WebLibrary();
    if (!library) return false;
    const BrowserDataFolders folders = GetBrowserDataFolders();
    void* user = reinterpret_cast<void*>(static_cast<std::uintptr_t>(hwnd.value));
    // The converted folder strings are temporaries that live until this call returns. An empty
    // folder is passed as null.
    void* widget = library->createBrowser(&g_callbacks, user, folders.cache.empty() ? nullptr : Utf8(folders.cache).c_str(),
                                          folders.storage.empty() ? nullptr : Utf8(folders.storage).c_str());
    if (!widget) return false;
    // Done only once the new widget exists, so a failure above leaves the control's earlier view
    // in place. The entry made below then starts with default values and is placed afresh.
    Destroy(hwnd);
    g_signal_connect(widget, "realize", G_CALLBACK(OnViewRealize), nullptr);
    g_signal_connect(widget, "focus-in-event", G_CALLBACK(OnBrowserFocusIn), user);
    NativeView& view = g_views[hwnd.value];
    view.widget = GTK_WIDGET(widget);
    view.browser = true;
    return true;
}

// Passes the address on as it is, without the file path conversion that Load does.
void LoadUri(HWND hwnd, const std::string& uri)
{
    if (void* widget = BrowserWidget(hwnd)) WebLibrary()->load(widget, uri.c_str());
}

void SetStartScript(HWND hwnd, const std::string& script, const std::vector<std::string>& origins)
{
    void* widget = BrowserWidget(hwnd);
    if (!widget) return;
    std::vector<const char*> list;
    for (const std::string& origin : origins) list.push_back(origin.c_str());
    // The null entry ends the list, so no count is passed. The pointers refer to the caller's
    // strings and hold for this call only.
    list.push_back(nullptr);
    WebLibrary()->setStartScript(widget, script.c_str(), list.data());
}

void GoBack(HWND hwnd)
{
    if (void* widget = BrowserWidget(hwnd)) WebLibrary()->goBack(widget);
}
void GoForward(HWND hwnd)
{
    if (void* widget = BrowserWidget(hwnd)) WebLibrary()->goForward(widget);
}
void Reload(HWND hwnd)
{
    if (void* widget = BrowserWidget(hwnd)) WebLibrary()->reload(widget);
}
bool CanGoBack(HWND hwnd)
{
    void* widget = BrowserWidget(hwnd);
    return widget && WebLibrary()->canGoBack(widget);
}
bool CanGoForward(HWND hwnd)
{
    void* widget = BrowserWidget(hwnd);
    return widget && WebLibrary()->canGoForward(widget);
}

void Editing(HWND hwnd, int command)
{
    // The values are WebKit's names for its editing commands. A command not in the table is
    // ignored.
    static const std::map<int, const char*> names { { CommandUndo, "Undo" }, { CommandRedo, "Redo" }, { CommandCut, "Cut" },
                                                    { CommandCopy, "Copy" }, { CommandPaste, "Paste" },
                                                    { CommandDelete, "Delete" }, { CommandSelectAll, "SelectAll" } };
    void* widget = BrowserWidget(hwnd);
    const auto name = names.find(command);
    if (widget && name != names.end()) WebLibrary()->editing(widget, name->second);
}

void Print(HWND hwnd)
{
    if (void* widget = BrowserWidget(hwnd)) WebLibrary()->print(widget);
}

void CancelDownload(HWND hwnd, int id)
{
    if (void* widget = BrowserWidget(hwnd)) WebLibrary()->cancelDownload(widget, id);
}

bool EditableFocus(HWND hwnd)
{
    void* widget = BrowserWidget(hwnd);
    return widget && WebLibrary()->editableFocus(widget);
}

}  // namespace platform::web::native

#else

namespace platform::web::native {
// Without GTK the same functions exist and answer as if no view could be made, so callers need no
// condition of their own. A function added above needs its counterpart here.
bool Create(HWND) { return false; }
void Destroy(HWND) {}
bool Exists(HWND) { return false; }
void Load(HWND, const std::wstring&) {}
bool ReadText(HWND, int, std::wstring&) { return false; }
unsigned long XWindowOf(HWND) { return 0; }
void SetLibraryPath(const std::string&) {}
bool CreateBrowser(HWND) { return false; }
void LoadUri(HWND, const std::string&) {}
void SetStartScript(HWND, const std::string&, const std::vector<std::string>&) {}
void GoBack(HWND) {}
void GoForward(HWND) {}
void Reload(HWND) {}
bool CanGoBack(HWND) { return false; }
bool CanGoForward(HWND) { return false; }
void Editing(HWND, int) {}
void Print(HWND) {}
void CancelDownload(HWND, int) {}
bool EditableFocus(HWND) { return false; }
}  // namespace platform::web::native

#endif
