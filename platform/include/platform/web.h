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
// Threads: the control's own thread, which is the backend's UI thread on the desktop.
#pragma once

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

}  // namespace platform::web
