// The web view control ("VekoWebView"): the control records what it was asked to show and
// paints white; on the desktop backend a native view shows the page over its client area.
#include <mutex>

#include "controls_internal.h"
#include "platform/desktop.h"
#include "platform/web.h"
#include "../window/web_native.h"

namespace platform::controls {
namespace {

struct WebView {
    std::vector<std::wstring> navigations;
    bool native { false };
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
        g_webViews.Create(hwnd);
        break;
    case WM_CREATE: {
        WebView* view = g_webViews.Find(hwnd);
        // On a desktop the page needs its native view: without one the control cannot be.
        if (platform::desktop::IsRunning()) {
            if (!web::native::Create(hwnd)) return -1;
            view->native = true;
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintWebView(hwnd);
        return 0;
    case WM_NCDESTROY:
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

std::wstring TextOf(HWND hwnd, int timeoutMs)
{
    std::wstring text;
    const controls::WebView* view = controls::g_webViews.Find(hwnd);
    if (view && view->native) native::ReadText(hwnd, timeoutMs, text);
    return text;
}

unsigned long NativeWindowOf(HWND hwnd) { return native::XWindowOf(hwnd); }

void UseLibraryForTesting(const std::string& path) { native::SetLibraryPath(path); }

namespace {

std::mutex g_dataFoldersLock;
BrowserDataFolders g_dataFolders;

}  // namespace

void SetBrowserDataFolders(const std::wstring& cacheFolder, const std::wstring& storageFolder)
{
    std::lock_guard guard(g_dataFoldersLock);
    g_dataFolders = { cacheFolder, storageFolder };
}

BrowserDataFolders GetBrowserDataFolders()
{
    std::lock_guard guard(g_dataFoldersLock);
    return g_dataFolders;
}

void EndBrowsers()
{
    std::lock_guard guard(g_dataFoldersLock);
    g_dataFolders = {};
}

}  // namespace platform::web
