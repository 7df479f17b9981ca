// libplatform_web.so: web views of WebKitGTK 4.1 for the desktop backend (web_library.h).
#include <webkit2/webkit2.h>

#include <cstring>
#include <string>

#include "web_library.h"
#include "webkit_browser.h"

namespace {

constexpr char ViewStateKey[] = "veko-web-view";
// The text is read in a world of its own, apart from whatever the page holds.
constexpr char ReadWorld[] = "veko-read";

struct ViewState {
    std::string allowed;  // the page last loaded, without its fragment
    bool loading { false };
};

ViewState* StateOf(void* view) { return static_cast<ViewState*>(g_object_get_data(G_OBJECT(view), ViewStateKey)); }

std::string WithoutFragment(const char* uri)
{
    std::string text = uri ? uri : "";
    const auto hash = text.find('#');
    return hash == std::string::npos ? text : text.substr(0, hash);
}

// Only the page we loaded may be shown: links, forms and redirects go nowhere, no window opens.
gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer state)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (WithoutFragment(uri) == static_cast<ViewState*>(state)->allowed) return FALSE;
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer state)
{
    if (event == WEBKIT_LOAD_FINISHED && !webkit_web_view_is_loading(view)) static_cast<ViewState*>(state)->loading = false;
}

// Right-click offers reload, back and inspection, none of which belongs here.
gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) { return TRUE; }

WebKitWebContext* SharedContext()
{
    // Ephemeral: nothing of the pages (caches, cookies, storage) is written to disk.
    static WebKitWebContext* context = webkit_web_context_new_ephemeral();
    return context;
}

void* Create()
{
    WebKitSettings* settings = webkit_settings_new_with_settings(
        "enable-javascript-markup", FALSE, "allow-file-access-from-file-urls", FALSE,
        "allow-universal-access-from-file-urls", FALSE, "javascript-can-open-windows-automatically", FALSE,
        "enable-developer-extras", FALSE, nullptr);
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedContext(), "settings", settings, nullptr));
    g_object_unref(settings);
    if (!view) return nullptr;
    g_object_ref_sink(view);
    auto* state = new ViewState;
    g_object_set_data_full(G_OBJECT(view), ViewStateKey, state, [](gpointer p) { delete static_cast<ViewState*>(p); });
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), state);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), state);
    g_signal_connect(view, "context-menu", G_CALLBACK(OnContextMenu), nullptr);
    return view;
}

void Destroy(void* view)
{
    gtk_widget_destroy(GTK_WIDGET(view));
    g_object_unref(view);
}

void Load(void* view, const char* uri)
{
    // A browser goes wherever it is sent.
    if (ViewState* state = StateOf(view)) {
        state->allowed = WithoutFragment(uri);
        state->loading = true;
    }
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
}

int Loading(void* view)
{
    const ViewState* state = StateOf(view);
    return state ? (state->loading ? 1 : 0) : (webkit_web_view_is_loading(WEBKIT_WEB_VIEW(view)) ? 1 : 0);
}

struct TextRead {
    void (*done)(void*, const char*);
    void* user;
};

void OnTextRead(GObject* view, GAsyncResult* result, gpointer data)
{
    auto* read = static_cast<TextRead*>(data);
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
    char* text = value && jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
    read->done(read->user, text);
    g_free(text);
    if (value) g_object_unref(value);
    delete read;
}

void ReadText(void* view, void (*done)(void*, const char*), void* user)
{
    static const char script[] = "document.body ? document.body.innerText : ''";
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script, -1, ReadWorld, nullptr, nullptr, OnTextRead,
                                        new TextRead { done, user });
}

const VekoWebLibrary Library { VekoWebLibraryVersion, Create, Destroy, Load, Loading, ReadText,
                               vekoweb::CreateBrowser, vekoweb::SetStartScript, vekoweb::GoBack, vekoweb::GoForward,
                               vekoweb::Reload, vekoweb::CanGoBack, vekoweb::CanGoForward, vekoweb::Editing,
                               vekoweb::Print, vekoweb::CancelDownload, vekoweb::EditableFocus };

}  // namespace

extern "C" __attribute__((visibility("default"))) const VekoWebLibrary* VekoWebLibraryInterface() { return &Library; }
