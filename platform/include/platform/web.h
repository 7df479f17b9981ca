// The web view: a child control of window class "VekoWebView" that shows one page, a local
// HTML file or "about:blank". Its page runs no scripts of its own, reaches no other local file
// through the page, and cannot navigate away from what it was told to show.
//
// On the desktop backend the page is shown by a WebKitGTK view (libplatform_web.so, opened at
// the first web view) placed over the control's client area in its top-level window, following
// its moves, shows, hides and destruction; without that library the control cannot be made
// (CreateWindowExW fails). Headless, the control paints white, records its navigations and
// never loads WebKit.
//
// A web view opened with OpenBrowser is a browser instead: it runs the pages' scripts, follows
// links, keeps its pages' stored data in the browser data folders and tells its owner what
// happens through BrowserEvents. Headless, a browser loads nothing: its calls are recorded and
// tests raise its events (platform::web::testing).
//
// Threads: the control's own thread, which is the backend's UI thread on the desktop; every
// event of a browser is raised on that thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform::web {

inline constexpr wchar_t WebViewClass[] = L"VekoWebView";

// Shows the page at `path` (an absolute file path; empty shows a blank page). False when
// `hwnd` is no web view.
bool Navigate(HWND hwnd, const std::wstring& path);

// Every path Navigate was given for the view, in order.
std::vector<std::wstring> NavigationsOf(HWND hwnd);

// For tests: the shown page's document.body.innerText, once its load has finished (waiting
// up to `timeoutMs`); empty headless, or when nothing could be read in time.
std::wstring TextOf(HWND hwnd, int timeoutMs = 10000);

// For tests: the X window showing the page on the desktop backend, 0 while there is none.
unsigned long NativeWindowOf(HWND hwnd);

// For tests: the web library to open at the next first web view ("" for the one beside the
// platform library), as if the installation held only that file.
void UseLibraryForTesting(const std::string& path);

// The folders where the browser keeps its cache and its stored page data, as the tools
// component chose them at its start; empty texts until then and after EndBrowsers. The views
// shown now are ephemeral and write nothing there. Any thread.
struct BrowserDataFolders {
    std::wstring cache;
    std::wstring storage;
};
void SetBrowserDataFolders(const std::wstring& cacheFolder, const std::wstring& storageFolder);
BrowserDataFolders GetBrowserDataFolders();
// The browser side of the process ends (the tools component's stop, once its browser windows
// are gone): the data folders are forgotten. WebKit's own processes end with the views.
void EndBrowsers();

// ---- Browsers -------------------------------------------------------------------------------

// How a page asks for a new window.
enum class NewWindowKind {
    ForegroundTab,  // a user's click on a link with a target of its own
    BackgroundTab,  // a middle click on a link
    Popup,          // window.open
    Window,         // a click with Shift
    Other,          // anything else: a window of the browser's own, with a view of its own
};

// What lies under the pointer at a right click (flags and media types numbered as the
// browser menus of Windows number them).
inline constexpr unsigned ContextPage = 1;
inline constexpr unsigned ContextFrame = 2;
inline constexpr unsigned ContextLink = 4;
inline constexpr unsigned ContextMedia = 8;
inline constexpr unsigned ContextSelection = 16;
inline constexpr unsigned ContextEditable = 32;
inline constexpr unsigned EditCanUndo = 1;
inline constexpr unsigned EditCanRedo = 2;
inline constexpr unsigned EditCanCut = 4;
inline constexpr unsigned EditCanCopy = 8;
inline constexpr unsigned EditCanPaste = 16;
inline constexpr unsigned EditCanDelete = 32;
inline constexpr unsigned EditCanSelectAll = 64;
enum class MediaKind { None, Image, Video, Audio };

struct ContextInfo {
    unsigned typeFlags { 0 };
    unsigned editFlags { 0 };
    std::wstring linkUrl;
    std::wstring sourceUrl;  // the image's or the media's address
    MediaKind media { MediaKind::None };
};

// The browser's own commands; a menu item of another number is its owner's.
inline constexpr int CommandBack = 100;
inline constexpr int CommandForward = 101;
inline constexpr int CommandReloadNoCache = 103;
inline constexpr int CommandUndo = 110;
inline constexpr int CommandRedo = 111;
inline constexpr int CommandCut = 112;
inline constexpr int CommandCopy = 113;
inline constexpr int CommandPaste = 114;
inline constexpr int CommandDelete = 115;
inline constexpr int CommandSelectAll = 116;
inline constexpr int CommandPrint = 131;
inline constexpr int CommandViewSource = 132;

struct MenuItem {
    int command { 0 };  // 0: a separator
    std::wstring text;
    bool enabled { true };
};

struct DownloadState {
    int id { 0 };
    long long received { 0 };
    long long total { 0 };  // 0 while unknown
    long long speed { 0 };  // bytes in the last second
    bool complete { false };
    bool canceled { false };
};

// Each member may be empty.
struct BrowserEvents {
    std::function<void()> created;
    // A load starts; sub-frames are reported where the browser tells them apart.
    std::function<void(bool mainFrame, const std::wstring& url)> loadStarted;
    std::function<void(const std::wstring& url)> addressChanged;  // the main frame's
    std::function<void(const std::wstring& title)> titleChanged;
    // True: handled by the owner, nothing opens; false: Other opens the browser's own window.
    std::function<bool(const std::wstring& url, NewWindowKind kind)> newWindow;
    // The menu to show; nullopt keeps the browser's own.
    std::function<std::optional<std::vector<MenuItem>>(const ContextInfo& context)> contextMenu;
    // A chosen item; false leaves a browser command to the browser.
    std::function<bool(int command, const ContextInfo& context)> command;
    // A key pressed or released with the focus on the page (WM_KEYDOWN or WM_KEYUP and their
    // wParam and lParam); `editable`: the page's focus is in a field that takes text.
    std::function<void(UINT message, WPARAM wParam, LPARAM lParam, bool editable)> key;
    // A download asks where to go (`suggestedName` a bare file name); false cancels it, true
    // lets the user choose the file in the save dialog.
    std::function<bool(int id, const std::wstring& suggestedName)> downloadStarted;
    std::function<void(const DownloadState& state)> downloadUpdated;
};

// The bare file name a download may suggest for `suggested` (a server's attachment name): what
// follows its last separator, "download" for none, "." or "..".
std::wstring DownloadFileName(const std::wstring& suggested);

// Makes the web view `hwnd` a browser (before its first page); false when it is no web view
// or already shows a page. The browser raises `created` before this returns.
bool OpenBrowser(HWND hwnd, BrowserEvents events);
bool IsBrowser(HWND hwnd);
// An http, https, file or about address; false for a view that is no browser.
bool LoadUrl(HWND hwnd, const std::wstring& url);
// A script that runs at the start of every document of the main frame whose origin
// ("scheme://host:port") is one of `origins`; empty script: none.
void SetStartScript(HWND hwnd, const std::wstring& script, const std::vector<std::wstring>& origins);
void GoBack(HWND hwnd);
void GoForward(HWND hwnd);
void Reload(HWND hwnd);  // without the cache
bool CanGoBack(HWND hwnd);
bool CanGoForward(HWND hwnd);
// One of the editing commands 110 to 116.
void EditingCommand(HWND hwnd, int command);
void Print(HWND hwnd);
void CancelDownload(HWND hwnd, int id);
// Whether the page's focus is in a field that takes text.
bool EditableFocus(HWND hwnd);

namespace testing {

// Every call made on the browser, in order: "LoadUrl URL", "StartScript SCRIPT|ORIGIN,ORIGIN",
// "GoBack", "GoForward", "Reload", "Editing N", "Print", "CancelDownload ID".
std::vector<std::wstring> CallsOf(HWND hwnd);
void ClearCalls(HWND hwnd);
// Headless: what CanGoBack, CanGoForward and EditableFocus answer.
void SetHistory(HWND hwnd, bool canGoBack, bool canGoForward);
void SetEditableFocus(HWND hwnd, bool editable);
// Raise the browser's events as the browser would; answers are the owner's.
void RaiseCreated(HWND hwnd);
void RaiseLoadStarted(HWND hwnd, bool mainFrame, const std::wstring& url);
void RaiseAddressChanged(HWND hwnd, const std::wstring& url);
void RaiseTitleChanged(HWND hwnd, const std::wstring& title);
bool RaiseNewWindow(HWND hwnd, const std::wstring& url, NewWindowKind kind);
std::optional<std::vector<MenuItem>> RaiseContextMenu(HWND hwnd, const ContextInfo& context);
// The owner's answer; a browser command it leaves runs as the browser would run it.
bool RaiseCommand(HWND hwnd, int command, const ContextInfo& context);
void RaiseKey(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool editable);
bool RaiseDownloadStarted(HWND hwnd, int id, const std::wstring& suggestedName);
void RaiseDownloadUpdated(HWND hwnd, const DownloadState& state);

}  // namespace testing

}  // namespace platform::web
