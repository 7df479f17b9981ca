// The web view control ("VekoWebView"): the control records what it was asked to show and
// paints white; on the desktop backend a native view shows the page over its client area.
#include <algorithm>
#include <mutex>

#include "controls_internal.h"
#include "platform/codec.h"
#include "platform/desktop.h"
#include "platform/web.h"
#include "../window/web_native.h"

namespace platform::controls {
namespace {

// Keeps a record for each web view window and routes what callers ask of it either to the native
// view or, when headless, into lists that can be read back. WebViewProc makes the record and
// decides at WM_CREATE whether a native view backs it. A view starts plain, taking Navigate, and
// OpenBrowser can turn it into a browser while it has no navigations yet. The browser functions
// find the record through BrowserOf, so they do nothing or answer false on a plain view. Events
// run the other way, from the raising functions to the handlers the owner gave to OpenBrowser.
struct WebView {
    std::vector<std::wstring> navigations;
    // Set once, in WM_CREATE; the other functions use it to choose between the native view and the
    // record.
    bool native { false };
    // Set by OpenBrowser and not cleared again while the record lives.
    bool browser { false };
    web::BrowserEvents events;
    std::vector<std::wstring> calls;  // headless
    // This and the two flags below answer for the page when there is no native view; the testing
    // functions set them.
    bool canGoBack { false };
    bool canGoForward { false };
    bool editable { false };
};

StateTable<WebView> g_webViews;

void PaintWebView(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT WebViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // WM_CREATE uses the record without a null check, so it has to be made here.
        g_webViews.Create(hwnd);
        break;
    case WM_CREATE: {
        WebView* view = g_webViews.Find(hwnd);
        // On a desktop the page needs its native view: without one the control cannot be.
        if (platform::desktop::IsRunning()) {
            // Returning -1 makes the window's creation fail. The native flag is still false then,
            // so WM_NCDESTROY will not try to destroy a view that was not made.
            if (!web::native::Create(hwnd)) return -1;
            view->native = true;
        }
        return 0;
    }
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area with white, so no separate erase is needed.
        return 1;
    case WM_PAINT:
        PaintWebView(hwnd);
        return 0;
    case WM_NCDESTROY:
        // The native view goes first, because the flag that says there is one is lost with the
        // record.
        if (WebView* view = g_webViews.Find(hwnd); view && view->native) web::native::Destroy(hwnd);
        g_webViews.Erase(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls

namespace platform::web {

// The path is recorded with or without a native view, and false means only that the window has no
// record. A recorded path also bars a later OpenBrowser.
bool Navigate(HWND hwnd, const std::wstring& path)
{
    controls::WebView* view = controls::g_webViews.Find(hwnd);
    if (!view) return false;
    view->navigations.push_back(path);
    if (view->native) native::Load(hwnd, path);
    return true;
}

std::vector<std::wstring> NavigationsOf(HWND hwnd)
{
    const controls::WebView* view = controls::g_webViews.Find(hwnd);
    return view ? view->navigations : std::vector<std::wstring>();
}

// Headless there is no page to read, so the text stays empty.
std::wstring TextOf(HWND hwnd, int timeoutMs)
{
    std::wstring text;
    const controls::WebView* view = controls::g_webViews.Find(hwnd);
    if (view && view->native) native::ReadText(hwnd, timeoutMs, text);
    return text;
}

unsigned long NativeWindowOf(HWND hwnd) { return native::XWindowOf(hwnd); }

// ---- browsers -----------------------------------------------------------------------------

namespace {

// Null both for a window without a record and for a view that has not been opened as a browser.
controls::WebView* BrowserOf(HWND hwnd)
{
    controls::WebView* view = controls::g_webViews.Find(hwnd);
    return view && view->browser ? view : nullptr;
}

// Headless, every call is kept; on the desktop it goes to the page.
controls::WebView* Call(HWND hwnd, const std::wstring& call)
{
    // The record is returned even when the call was not kept, so callers can test it and forward
    // to the native view themselves.
    controls::WebView* view = BrowserOf(hwnd);
    if (view && !view->native) view->calls.push_back(call);
    return view;
}

bool IsWebAddress(const std::wstring& url)
{
    for (const wchar_t* scheme : { L"http://", L"https://", L"file://", L"about:" })
        if (url.rfind(scheme, 0) == 0) return true;
    return false;
}

std::wstring Joined(const std::vector<std::wstring>& texts)
{
    std::wstring joined;
    // The comma goes before each text once something has been joined, so a and b give "a,b".
    for (const std::wstring& text : texts) joined += (joined.empty() ? L"" : L",") + text;
    return joined;
}

}  // namespace

// Reduces a suggested name to its last path part: "a/b\c.txt" gives "c.txt". A name that ends in a
// separator has nothing left and becomes "download".
std::wstring DownloadFileName(const std::wstring& suggested)
{
    const auto separator = suggested.find_last_of(L"/\\");
    std::wstring name = separator == std::wstring::npos ? suggested : suggested.substr(separator + 1);
    name.erase(std::remove_if(name.begin(), name.end(), [](wchar_t c) { return c < 0x20; }), name.end());
    // Tested after the control characters are gone, since removing them can leave an empty name or
    // just dots.
    if (name.empty() || name == L"." || name == L"..") return L"download";
    return name;
}

// Works once per view and only before its first navigation. Nothing in the record changes until
// the native browser has been made, so a failure leaves the view plain.
bool OpenBrowser(HWND hwnd, BrowserEvents events)
{
    controls::WebView* view = controls::g_webViews.Find(hwnd);
    if (!view || view->browser || !view->navigations.empty()) return false;
    if (view->native && !native::CreateBrowser(hwnd)) return false;
    view->browser = true;
    view->events = std::move(events);
    // The handler is copied out because it may destroy the window, and the record with it; view is
    // not touched after the call.
    if (const auto created = view->events.created) created();
    return true;
}

bool IsBrowser(HWND hwnd) { return BrowserOf(hwnd) != nullptr; }

bool LoadUrl(HWND hwnd, const std::wstring& url)
{
    // Checked before Call, so a refused address appears in neither list.
    if (!IsWebAddress(url)) return false;
    controls::WebView* view = Call(hwnd, L"LoadUrl " + url);
    if (!view) return false;
    // An accepted address is listed here in both modes; headless, it is also among the calls as
    // "LoadUrl " and the address.
    view->navigations.push_back(url);
    if (view->native) native::LoadUri(hwnd, WideToUtf8(url));
    return true;
}

void SetStartScript(HWND hwnd, const std::wstring& script, const std::vector<std::wstring>& origins)
{
    // Headless, script s with origins a and b is kept as "StartScript s|a,b".
    controls::WebView* view = Call(hwnd, L"StartScript " + script + L"|" + Joined(origins));
    if (!view || !view->native) return;
    std::vector<std::string> list;
    for (const std::wstring& origin : origins) list.push_back(WideToUtf8(origin));
    native::SetStartScript(hwnd, WideToUtf8(script), list);
}

void GoBack(HWND hwnd)
{
    if (controls::WebView* view = Call(hwnd, L"GoBack"); view && view->native) native::GoBack(hwnd);
}

void GoForward(HWND hwnd)
{
    if (controls::WebView* view = Call(hwnd, L"GoForward"); view && view->native) native::GoForward(hwnd);
}

void Reload(HWND hwnd)
{
    if (controls::WebView* view = Call(hwnd, L"Reload"); view && view->native) native::Reload(hwnd);
}

bool CanGoBack(HWND hwnd)
{
    const controls::WebView* view = BrowserOf(hwnd);
    return view && (view->native ? native::CanGoBack(hwnd) : view->canGoBack);
}

bool CanGoForward(HWND hwnd)
{
    const controls::WebView* view = BrowserOf(hwnd);
    return view && (view->native ? native::CanGoForward(hwnd) : view->canGoForward);
}

void EditingCommand(HWND hwnd, int command)
{
    // Commands outside the editing range are neither recorded nor sent. RaiseCommand relies on
    // this when it passes on whatever it does not know.
    if (command < CommandUndo || command > CommandSelectAll) return;
    if (controls::WebView* view = Call(hwnd, L"Editing " + std::to_wstring(command)); view && view->native)
        native::Editing(hwnd, command);
}

void Print(HWND hwnd)
{
    if (controls::WebView* view = Call(hwnd, L"Print"); view && view->native) native::Print(hwnd);
}

void CancelDownload(HWND hwnd, int id)
{
    if (controls::WebView* view = Call(hwnd, L"CancelDownload " + std::to_wstring(id)); view && view->native)
        native::CancelDownload(hwnd, id);
}

bool EditableFocus(HWND hwnd)
{
    const controls::WebView* view = BrowserOf(hwnd);
    return view && (view->native ? native::EditableFocus(hwnd) : view->editable);
}

namespace detail {

// Returned by value, so the handlers stay valid if the record goes away during a call. Without a
// browser the set is empty, and callers need to test only the handler they want.
BrowserEvents EventsOf(HWND hwnd)
{
    const controls::WebView* view = BrowserOf(hwnd);
    return view ? view->events : BrowserEvents {};
}

}  // namespace detail

namespace testing {

std::vector<std::wstring> CallsOf(HWND hwnd)
{
    const controls::WebView* view = BrowserOf(hwnd);
    return view ? view->calls : std::vector<std::wstring>();
}

void ClearCalls(HWND hwnd)
{
    if (controls::WebView* view = BrowserOf(hwnd)) view->calls.clear();
}

// Changes what CanGoBack and CanGoForward answer headless; with a native view they ask that
// instead.
void SetHistory(HWND hwnd, bool canGoBack, bool canGoForward)
{
    if (controls::WebView* view = BrowserOf(hwnd)) {
        view->canGoBack = canGoBack;
        view->canGoForward = canGoForward;
    }
}

void SetEditableFocus(HWND hwnd, bool editable)
{
    if (controls::WebView* view = BrowserOf(hwnd)) view->editable = editable;
}

// A copy of the handler: the owner may end the view while it runs.
void RaiseCreated(HWND hwnd)
{
    if (const auto e = detail::EventsOf(hwnd); e.created) e.created();
}

void RaiseLoadStarted(HWND hwnd, bool mainFrame, const std::wstring& url)
{
    if (const auto e = detail::EventsOf(hwnd); e.loadStarted) e.loadStarted(mainFrame, url);
}

void RaiseAddressChanged(HWND hwnd, const std::wstring& url)
{
    if (const auto e = detail::EventsOf(hwnd); e.addressChanged) e.addressChanged(url);
}

void RaiseTitleChanged(HWND hwnd, const std::wstring& title)
{
    if (const auto e = detail::EventsOf(hwnd); e.titleChanged) e.titleChanged(title);
}

bool RaiseNewWindow(HWND hwnd, const std::wstring& url, NewWindowKind kind)
{
    const auto e = detail::EventsOf(hwnd);
    // Without a handler the answer is false, the same as a handler that declines.
    return e.newWindow && e.newWindow(url, kind);
}

std::optional<std::vector<MenuItem>> RaiseContextMenu(HWND hwnd, const ContextInfo& context)
{
    const auto e = detail::EventsOf(hwnd);
    // No handler gives nullopt, which differs from a handler that returns an empty list of items.
    return e.contextMenu ? e.contextMenu(context) : std::nullopt;
}

bool RaiseCommand(HWND hwnd, int command, const ContextInfo& context)
{
    const auto e = detail::EventsOf(hwnd);
    // The owner's handler comes first, and true from it stops the default action. False is
    // returned below even when a default action ran, so the result tells only whether the owner
    // took the command.
    if (e.command && e.command(command, context)) return true;
    switch (command) {
    case CommandBack: GoBack(hwnd); break;
    case CommandForward: GoForward(hwnd); break;
    case CommandReloadNoCache: Reload(hwnd); break;
    case CommandPrint: Print(hwnd); break;
    default: EditingCommand(hwnd, command); break;
    }
    return false;
}

void RaiseKey(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool editable)
{
    if (const auto e = detail::EventsOf(hwnd); e.key) e.key(message, wParam, lParam, editable);
}

bool RaiseDownloadStarted(HWND hwnd, int id, const std::wstring& suggestedName)
{
    const auto e = detail::EventsOf(hwnd);
    return e.downloadStarted && e.downloadStarted(id, suggestedName);
}

void RaiseDownloadUpdated(HWND hwnd, const DownloadState& state)
{
    if (const auto e = detail::EventsOf(hwnd); e.downloadUpdated) e.downloadUpdated(state);
}

}  // namespace testing

void UseLibraryForTesting(const std::string& path) { native::SetLibraryPath(path); }

namespace {

// Guards g_dataFolders, which is shared by all views instead of belonging to one record.
std::mutex g_dataFoldersLock;
BrowserDataFolders g_dataFolders;

}  // namespace

void SetBrowserDataFolders(const std::wstring& cacheFolder, const std::wstring& storageFolder)
{
    std::lock_guard guard(g_dataFoldersLock);
    // Both folders are replaced under one lock, so a reader cannot see a new one paired with an
    // old one.
    g_dataFolders = { cacheFolder, storageFolder };
}

BrowserDataFolders GetBrowserDataFolders()
{
    std::lock_guard guard(g_dataFoldersLock);
    // The copy is made while the lock is still held.
    return g_dataFolders;
}

void EndBrowsers()
{
    std::lock_guard guard(g_dataFoldersLock);
    // Only the folders are reset; open views and their records are left as they are.
    g_dataFolders = {};
}

}  // namespace platform::web
