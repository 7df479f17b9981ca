// Browser views of WebKitGTK: scripts on, a persistent data manager, and every decision that
// belongs to the owner (new windows, the context menu, downloads, keys) handed to its callbacks.
#include "webkit_browser.h"

#include <webkit2/webkit2.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vekoweb {
namespace {

// Builds a WebKitGTK view and ties a Browser record to it as object data under this key, so the
// record lives as long as the view. GTK and WebKit signals arrive with that record as their data
// and are turned into calls on the owner's callbacks, whose answers decide what happens next.
// Functions that need the record look it up from the view pointer and do nothing, or answer 0,
// when there is none. Views with the same pair of folders share one web context, so signals from
// that context must be filtered by view and disconnected by hand.
constexpr char BrowserKey[] = "veko-web-browser";
// The same name stands in FocusScript's messageHandlers call and in the detail of the
// script-message-received signal in CreateBrowser. All three must change together, or focus
// reports stop arriving.
constexpr char FocusChannel[] = "vekoFocus";
constexpr int MenuCapacity = 32;

// Reports whether the focused element takes text, in every frame, at every focus change.
constexpr char FocusScript[] =
    "(function(){function t(e){if(!e)return false;if(e.isContentEditable)return true;"
    "var n=e.tagName;if(n==='TEXTAREA')return !e.readOnly&&!e.disabled;"
    "if(n!=='INPUT')return false;var y=(e.type||'text').toLowerCase();"
    "return ['text','search','password','email','url','tel','number',''].indexOf(y)>=0&&!e.readOnly&&!e.disabled;}"
    "function s(){try{window.webkit.messageHandlers.vekoFocus.postMessage(t(document.activeElement));}catch(x){}}"
    "document.addEventListener('focusin',s,true);document.addEventListener('focusout',function(){setTimeout(s,0);},true);})();";

// One running download, kept from OnDownloadStarted until Forget.
struct Download {
    WebKitDownload* download { nullptr };  // a reference of ours
    // The byte count at the previous tick, from which OnSpeedTick takes the difference.
    long long lastReceived { 0 };
    long long speed { 0 };
    // Set by OnDownloadFailed alone, not by a normal end. OnDownloadFinished reads it as
    // "canceled".
    bool finished { false };
};

// State of one view. CreateBrowser allocates it and OnDestroyBrowser deletes it when the view lets
// go of its object data.
struct Browser {
    const VekoWebBrowserCallbacks* callbacks { nullptr };
    void* user { nullptr };
    GtkWidget* view { nullptr };
    WebKitWebContext* webContext { nullptr };       // one of ContextFor's, never freed
    WebKitUserContentManager* content { nullptr };  // a reference of ours
    // Our reference to the script last added by SetStartScript, or null. It is needed to remove
    // that script later.
    WebKitUserScript* startScript { nullptr };
    // The last answer of the focus script. OnKey and EditableFocus read it without asking the
    // page.
    bool editable { false };
    std::map<int, Download> downloads;
    // The source id of OnSpeedTick, 0 while no timer runs. One timer serves all downloads of the
    // view.
    guint speedTimer { 0 };
    std::vector<GtkWidget*> popups;  // windows of our own for pages that asked for one
    // The context of the menu on show, for its commands.
    VekoWebContext context {};
    // Own the characters that context.linkUri and context.sourceUri point to, so these stay valid
    // after the hit test result is gone, until the next menu.
    std::string linkUri, sourceUri;
};

// Shared by all views, so an id is not reused between them. It starts at 1 because IdOf answers 0
// for "not found".
int g_nextDownload = 1;

Browser* BrowserOf(void* view) { return static_cast<Browser*>(g_object_get_data(G_OBJECT(view), BrowserKey)); }

// One context per pair of folders: WebKit allows one data manager per folder.
WebKitWebContext* ContextFor(const char* cacheFolder, const char* dataFolder)
{
    static std::map<std::string, WebKitWebContext*> contexts;
    // Both folders must be given. If either is null or empty, the other is ignored and nothing is
    // kept on disk.
    const bool persistent = cacheFolder && *cacheFolder && dataFolder && *dataFolder;
    // The newline keeps pairs apart that would join to the same text: "ab" with "c" and "a" with
    // "bc" get different keys. All views without folders share the empty key, and so one ephemeral
    // context.
    const std::string key = persistent ? std::string(cacheFolder) + '\n' + dataFolder : std::string();
    if (auto found = contexts.find(key); found != contexts.end()) return found->second;
    WebKitWebContext* context = nullptr;
    if (persistent) {
        WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
            "base-cache-directory", cacheFolder, "base-data-directory", dataFolder, nullptr);
        context = webkit_web_context_new_with_website_data_manager(manager);
        // The context holds its own reference to the manager.
        g_object_unref(manager);
    } else {
        context = webkit_web_context_new_ephemeral();
    }
    // A certificate error fails the load rather than asking anyone.
    webkit_website_data_manager_set_tls_errors_policy(webkit_web_context_get_website_data_manager(context),
                                                      WEBKIT_TLS_ERRORS_POLICY_FAIL);
    contexts[key] = context;
    return context;
}

const char* Text(const char* text) { return text ? text : ""; }

// ---- load, address, title -------------------------------------------------------------

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    // The later load events are ignored. The signal concerns the main frame, hence the constant 1.
    if (event == WEBKIT_LOAD_STARTED && b->callbacks->loadStarted)
        b->callbacks->loadStarted(b->user, 1, Text(webkit_web_view_get_uri(view)));
}

void OnUri(WebKitWebView* view, GParamSpec*, gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    if (b->callbacks->addressChanged) b->callbacks->addressChanged(b->user, Text(webkit_web_view_get_uri(view)));
}

void OnTitle(WebKitWebView* view, GParamSpec*, gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    if (b->callbacks->titleChanged) b->callbacks->titleChanged(b->user, Text(webkit_web_view_get_title(view)));
}

// ---- new windows ------------------------------------------------------------------------

int KindOf(WebKitNavigationAction* action)
{
    // The numbering of platform::web::NewWindowKind.
    const auto type = webkit_navigation_action_get_navigation_type(action);
    // The middle button is tested before Shift, so a middle click with Shift held gives 1, not 3.
    // A plain click gives 0.
    if (type == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) {
        if (webkit_navigation_action_get_mouse_button(action) == 2) return 1;
        if (webkit_navigation_action_get_modifiers(action) & GDK_SHIFT_MASK) return 3;
        return 0;
    }
    if (type == WEBKIT_NAVIGATION_TYPE_OTHER) return 2;
    // What is left, such as a form submission, gives 4, the one kind for which OnCreate may open a
    // window itself.
    return 4;
}

void OnPopupTitle(WebKitWebView* view, GParamSpec*, gpointer window)
{
    gtk_window_set_title(GTK_WINDOW(window), Text(webkit_web_view_get_title(view)));
}

void OnPopupClose(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

// Answers WebKit's request for a new window. A null result means that no window is opened here,
// either because the owner handled the request or because the kind is not 4.
GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    const char* uri = Text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    const int kind = KindOf(action);
    if (b->callbacks->newWindow && b->callbacks->newWindow(b->user, uri, kind)) return nullptr;
    if (kind != 4) return nullptr;
    // A window of our own, which the page may close again.
    GtkWidget* related = webkit_web_view_new_with_related_view(view);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    gtk_container_add(GTK_CONTAINER(window), related);
    g_signal_connect(related, "notify::title", G_CALLBACK(OnPopupTitle), window);
    g_signal_connect(related, "close", G_CALLBACK(OnPopupClose), window);
    // Swapped, so that the window arrives as the first argument of gtk_widget_show_all. The window
    // stays hidden until WebKit is ready to show it.
    g_signal_connect_swapped(related, "ready-to-show", G_CALLBACK(gtk_widget_show_all), window);
    b->popups.push_back(window);
    // Drops a closed window from the list, whoever closed it. Otherwise OnDestroyBrowser would
    // destroy it a second time.
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer d) {
        auto& popups = static_cast<Browser*>(d)->popups;
        for (auto it = popups.begin(); it != popups.end(); ++it)
            if (*it == w) {
                popups.erase(it);
                break;
            }
    }), b);
    return related;
}

// ---- context menu -----------------------------------------------------------------------

unsigned EditFlagsOf(WebKitWebView* view)
{
    WebKitEditorState* state = webkit_web_view_get_editor_state(view);
    if (!state) return 64;
    unsigned flags = 64;  // select all
    if (webkit_editor_state_is_undo_available(state)) flags |= 1;
    if (webkit_editor_state_is_redo_available(state)) flags |= 2;
    // One WebKit state drives two bits, as both follow from whether a cut is possible.
    if (webkit_editor_state_is_cut_available(state)) flags |= 4 | 32;
    if (webkit_editor_state_is_copy_available(state)) flags |= 8;
    if (webkit_editor_state_is_paste_available(state)) flags |= 16;
    return flags;
}

// Runs when a menu item built by OnContextMenu is chosen. The owner is asked first, with the
// context saved when the menu opened; only what it declines reaches the switch, where unknown
// numbers do nothing.
void OnMenuAction(GSimpleAction* action, GVariant*, gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    const int command = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(action), "veko-command"));
    if (b->callbacks->command && b->callbacks->command(b->user, command, &b->context)) return;
    WebKitWebView* view = WEBKIT_WEB_VIEW(b->view);
    switch (command) {
    case 100: webkit_web_view_go_back(view); break;
    case 101: webkit_web_view_go_forward(view); break;
    case 103: webkit_web_view_reload_bypass_cache(view); break;
    case 110: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_UNDO); break;
    case 111: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_REDO); break;
    case 112: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_CUT); break;
    case 113: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_COPY); break;
    case 114: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_PASTE); break;
    case 115: webkit_web_view_execute_editing_command(view, "Delete"); break;
    case 116: webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_SELECT_ALL); break;
    case 131: Print(view); break;
    default: break;
    }
}

// Describes the click to the owner and replaces WebKit's menu with the owner's items. Returning
// FALSE shows the menu as it then stands, TRUE shows none.
gboolean OnContextMenu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    if (!b->callbacks->contextMenu) return FALSE;
    unsigned flags = 0;
    int media = 0;
    if (webkit_hit_test_result_context_is_link(hit)) flags |= 4;
    // Bits add up: an image inside a link gives 4 + 8 = 12 with media 1. The image test comes
    // first, and other media give the same bit with media 2.
    if (webkit_hit_test_result_context_is_image(hit)) {
        flags |= 8;
        media = 1;
    } else if (webkit_hit_test_result_context_is_media(hit)) {
        flags |= 8;
        media = 2;
    }
    if (webkit_hit_test_result_context_is_selection(hit)) flags |= 16;
    if (webkit_hit_test_result_context_is_editable(hit)) flags |= 32;
    // Bit 1 appears only alone, when nothing more specific was hit.
    if (flags == 0) flags = 1;
    b->linkUri = Text(webkit_hit_test_result_get_link_uri(hit));
    const char* source = media == 1 ? webkit_hit_test_result_get_image_uri(hit) : webkit_hit_test_result_get_media_uri(hit);
    b->sourceUri = Text(source);
    // Both strings must be assigned before this line, since a later assignment could move the
    // characters that the context points to. Edit bits are worked out only when bit 32 marks an
    // editable target.
    b->context = VekoWebContext { flags, (flags & 32) ? EditFlagsOf(view) : 0u, b->linkUri.c_str(), b->sourceUri.c_str(),
                                  media };
    VekoWebMenuItem items[MenuCapacity] {};
    const int count = b->callbacks->contextMenu(b->user, &b->context, items, MenuCapacity);
    // The menu must still be untouched here, because a negative count keeps WebKit's own items.
    if (count < 0) return FALSE;
    webkit_context_menu_remove_all(menu);
    // The second bound holds even if the callback answers more items than the array has.
    for (int i = 0; i < count && i < MenuCapacity; ++i) {
        if (items[i].command == 0) {
            webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
            continue;
        }
        const std::string name = "veko-" + std::to_string(items[i].command);
        GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
        // Carries the number to OnMenuAction, which reads it back from the action rather than
        // parsing the name.
        g_object_set_data(G_OBJECT(action), "veko-command", GINT_TO_POINTER(items[i].command));
        g_simple_action_set_enabled(action, items[i].enabled != 0);
        g_signal_connect(action, "activate", G_CALLBACK(OnMenuAction), b);
        webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(G_ACTION(action), Text(items[i].text), nullptr));
        // The menu item keeps the action alive from here on.
        g_object_unref(action);
    }
    // An empty menu would show as a sliver.
    return count == 0 ? TRUE : FALSE;
}

// ---- keys and focus ---------------------------------------------------------------------

gboolean OnKey(GtkWidget*, GdkEventKey* e, gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    if (b->callbacks->key)
        b->callbacks->key(b->user, e->type == GDK_KEY_PRESS ? 1 : 0, e->hardware_keycode, e->state, b->editable ? 1 : 0);
    return FALSE;  // the page gets the key as well
}

// Anything other than a boolean true counts as not editable. The script runs in every frame, and
// the latest message wins.
void OnFocusMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    G_GNUC_END_IGNORE_DEPRECATIONS
    static_cast<Browser*>(data)->editable = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
}

// ---- downloads --------------------------------------------------------------------------

int IdOf(Browser* b, WebKitDownload* download)
{
    for (const auto& [id, d] : b->downloads)
        if (d.download == download) return id;
    return 0;
}

// Sends the owner a snapshot that lives on the stack, valid only during the callback. The total is
// 0 as long as no response has arrived.
void Report(Browser* b, int id, const Download& d, bool complete, bool canceled)
{
    if (!b->callbacks->downloadUpdated) return;
    WebKitURIResponse* response = webkit_download_get_response(d.download);
    const long long total = response ? static_cast<long long>(webkit_uri_response_get_content_length(response)) : 0;
    const VekoWebDownload state { id, static_cast<long long>(webkit_download_get_received_data_length(d.download)), total,
                                  d.speed, complete ? 1 : 0, canceled ? 1 : 0 };
    b->callbacks->downloadUpdated(b->user, &state);
}

// Ends our interest in a download: handlers off first, then our reference, then the entry.
// References to the entry are invalid afterwards, and an unknown id is ignored.
void Forget(Browser* b, int id)
{
    auto found = b->downloads.find(id);
    if (found == b->downloads.end()) return;
    g_signal_handlers_disconnect_by_data(found->second.download, b);
    g_object_unref(found->second.download);
    b->downloads.erase(found);
}

// The last second's bytes, as WebKit tells no speed.
gboolean OnSpeedTick(gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    for (auto& [id, d] : b->downloads) {
        const auto received = static_cast<long long>(webkit_download_get_received_data_length(d.download));
        // The timer fires each second, so the difference is bytes per second: 30000 at the last
        // tick and 50000 now give 20000.
        d.speed = received - d.lastReceived;
        d.lastReceived = received;
        Report(b, id, d, false, false);
    }
    if (!b->downloads.empty()) return G_SOURCE_CONTINUE;
    // Removing the source makes its id stale. The zero lets the next download start a new timer
    // and keeps OnDestroyBrowser from removing a source that is gone.
    b->speedTimer = 0;
    return G_SOURCE_REMOVE;
}

// Asks the owner twice, first whether to download at all and then where to. Returning TRUE tells
// WebKit that the decision is made, also when the answer was to cancel.
gboolean OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    const int id = IdOf(b, download);
    // A copy that also turns a null name into an empty one for the callbacks.
    const std::string name = Text(suggested);
    if (!id || !b->callbacks->downloadStarted || !b->callbacks->downloadStarted(b->user, id, name.c_str())) {
        webkit_download_cancel(download);
        return TRUE;
    }
    char* path = b->callbacks->chooseFile ? b->callbacks->chooseFile(b->user, name.c_str()) : nullptr;
    if (!path) {
        webkit_download_cancel(download);
        return TRUE;
    }
    // Without this WebKit fails the download when the chosen file already exists.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, path);
    std::free(path);
    if (!b->speedTimer) b->speedTimer = g_timeout_add(1000, OnSpeedTick, b);
    return TRUE;
}

void OnDownloadFinished(WebKitDownload* download, gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    const int id = IdOf(b, download);
    auto found = b->downloads.find(id);
    // A download that Forget has removed gives id 0, which is never a key, so nothing is reported
    // twice.
    if (found == b->downloads.end()) return;
    // Exactly one of complete and canceled is set. The report must come before Forget, which
    // erases the entry it reads.
    Report(b, id, found->second, !found->second.finished, found->second.finished);
    Forget(b, id);
}

void OnDownloadFailed(WebKitDownload* download, GError*, gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    const int id = IdOf(b, download);
    // "finished" follows every failure: it reports the cancellation.
    if (auto found = b->downloads.find(id); found != b->downloads.end()) found->second.finished = true;
}

void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    // The context is shared, so each Browser on it hears of every download. This test leaves each
    // one to the view that started it.
    if (webkit_download_get_web_view(download) != WEBKIT_WEB_VIEW(b->view)) return;
    const int id = g_nextDownload++;
    // Held until Forget, so the pointer that IdOf compares stays valid.
    b->downloads[id].download = WEBKIT_DOWNLOAD(g_object_ref(download));
    g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), b);
    g_signal_connect(download, "failed", G_CALLBACK(OnDownloadFailed), b);
    g_signal_connect(download, "finished", G_CALLBACK(OnDownloadFinished), b);
}

// Runs when the view releases its object data. Everything that could still call back with this
// record has to be stopped before the delete at the end.
void OnDestroyBrowser(gpointer data)
{
    auto* b = static_cast<Browser*>(data);
    // The ids are collected first because Forget erases from the map, which would break a loop
    // running over it.
    std::vector<int> ids;
    for (const auto& [id, d] : b->downloads) ids.push_back(id);
    for (const int id : ids) {
        webkit_download_cancel(b->downloads[id].download);
        Forget(b, id);
    }
    if (b->speedTimer) g_source_remove(b->speedTimer);
    // Loops over a copy, since each window's "destroy" handler erases it from b->popups.
    for (GtkWidget* popup : std::vector<GtkWidget*>(b->popups)) gtk_widget_destroy(popup);
    // The context outlives the view, so its "download-started" handler would otherwise be called
    // with a deleted record.
    g_signal_handlers_disconnect_by_data(b->webContext, b);
    g_signal_handlers_disconnect_by_data(b->content, b);
    if (b->startScript) webkit_user_script_unref(b->startScript);
    g_object_unref(b->content);
    delete b;
}

}  // namespace

// Returns a view with a reference for the caller, or null. No page is loaded here; the scripts and
// handlers are in place before the first load.
void* CreateBrowser(const VekoWebBrowserCallbacks* callbacks, void* user, const char* cacheFolder, const char* dataFolder)
{
    WebKitWebContext* context = ContextFor(cacheFolder, dataFolder);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitSettings* settings = webkit_settings_new_with_settings("enable-developer-extras", FALSE,
                                                                 "javascript-can-open-windows-automatically", TRUE, nullptr);
    // Context and content manager can be set only at construction, so both have to exist before
    // the view.
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                              "user-content-manager", content, nullptr));
    g_object_unref(settings);
    if (!view) {
        g_object_unref(content);
        return nullptr;
    }
    // A new widget starts with a floating reference. Sinking it makes it the caller's own, which
    // holds even if the view is never put in a container.
    g_object_ref_sink(view);
    auto* b = new Browser;
    b->callbacks = callbacks;
    b->user = user;
    b->view = view;
    b->webContext = context;
    b->content = content;
    // From here on the view owns the record, and OnDestroyBrowser also drops the reference to the
    // content manager.
    g_object_set_data_full(G_OBJECT(view), BrowserKey, b, OnDestroyBrowser);

    // The two null lists put no limit on addresses, so the script runs on every page and in all
    // its frames.
    WebKitUserScript* focus = webkit_user_script_new(FocusScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, focus);
    // The content manager keeps its own reference to the script.
    webkit_user_script_unref(focus);
    webkit_user_content_manager_register_script_message_handler(content, FocusChannel);
    g_signal_connect(content, "script-message-received::vekoFocus", G_CALLBACK(OnFocusMessage), b);

    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), b);
    g_signal_connect(view, "notify::uri", G_CALLBACK(OnUri), b);
    g_signal_connect(view, "notify::title", G_CALLBACK(OnTitle), b);
    g_signal_connect(view, "create", G_CALLBACK(OnCreate), b);
    g_signal_connect(view, "context-menu", G_CALLBACK(OnContextMenu), b);
    g_signal_connect(view, "key-press-event", G_CALLBACK(OnKey), b);
    g_signal_connect(view, "key-release-event", G_CALLBACK(OnKey), b);
    g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted), b);
    return view;
}

// Only CreateBrowser sets the key, so other web views answer false.
bool IsBrowserView(void* view) { return BrowserOf(view) != nullptr; }

// Replaces the script that runs at document start in the top frame. The old one is removed before
// the arguments are checked, so a null or empty script, or an empty origin list, leaves none. A
// page already loaded is not affected until its next load.
void SetStartScript(void* view, const char* script, const char* const* origins)
{
    Browser* b = BrowserOf(view);
    if (!b) return;
    if (b->startScript) {
        webkit_user_content_manager_remove_script(b->content, b->startScript);
        webkit_user_script_unref(b->startScript);
        b->startScript = nullptr;
    }
    if (!script || !*script || !origins || !*origins) return;
    std::vector<std::string> patterns;
    for (const char* const* o = origins; *o; ++o) patterns.push_back(std::string(*o) + "/*");
    // The pointers are taken only after patterns is complete. Taken while it grew, they could
    // dangle when the vector moved its strings.
    std::vector<const char*> allow;
    for (const std::string& p : patterns) allow.push_back(p.c_str());
    allow.push_back(nullptr);
    b->startScript = webkit_user_script_new(script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow.data(), nullptr);
    webkit_user_content_manager_add_script(b->content, b->startScript);
}

void GoBack(void* view) { webkit_web_view_go_back(WEBKIT_WEB_VIEW(view)); }
void GoForward(void* view) { webkit_web_view_go_forward(WEBKIT_WEB_VIEW(view)); }
// Fetches the page anew instead of using cached data, as menu command 103 does.
void Reload(void* view) { webkit_web_view_reload_bypass_cache(WEBKIT_WEB_VIEW(view)); }
int CanGoBack(void* view) { return webkit_web_view_can_go_back(WEBKIT_WEB_VIEW(view)) ? 1 : 0; }
int CanGoForward(void* view) { return webkit_web_view_can_go_forward(WEBKIT_WEB_VIEW(view)) ? 1 : 0; }

// The name goes to WebKit unchanged, so it must be one of its editing commands. Null and empty
// names are ignored.
void Editing(void* view, const char* command)
{
    if (command && *command) webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(view), command);
}

void Print(void* view)
{
    WebKitPrintOperation* operation = webkit_print_operation_new(WEBKIT_WEB_VIEW(view));
    // For a view outside a window GTK returns the topmost widget, possibly the view itself, hence
    // the type check before it serves as the dialog's parent.
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    webkit_print_operation_run_dialog(operation, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
    g_object_unref(operation);
}

// Only asks WebKit to stop. The entry stays until "failed" and then "finished" arrive, when
// OnDownloadFinished reports the cancellation and forgets it. Unknown ids do nothing.
void CancelDownload(void* view, int id)
{
    Browser* b = BrowserOf(view);
    if (!b) return;
    if (auto found = b->downloads.find(id); found != b->downloads.end()) webkit_download_cancel(found->second.download);
}

// Answers from the last focus message, so it is 0 before the first one arrives and for a view
// without a record.
int EditableFocus(void* view)
{
    Browser* b = BrowserOf(view);
    return b && b->editable ? 1 : 0;
}

}  // namespace vekoweb
