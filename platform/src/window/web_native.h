// The desktop backend's side of the web view control (desktop_gtk_web.cpp): one native view per
// control, made at the control's creation and placed by the backend at each of its waits.
// Without the desktop backend (or without GTK) every call answers false or nothing.
//
// Threads: the desktop backend's UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/web.h"
#include "platform/wintypes.h"

#pragma GCC visibility push(hidden)

namespace platform::web::native {

// Makes the control's native view; false when the backend does not run on this thread or the
// web library cannot be opened.
bool Create(HWND hwnd);
void Destroy(HWND hwnd);
bool Exists(HWND hwnd);
// `path`: an absolute file path, or empty for a blank page.
void Load(HWND hwnd, const std::wstring& path);
bool ReadText(HWND hwnd, int timeoutMs, std::wstring& text);
unsigned long XWindowOf(HWND hwnd);
void SetLibraryPath(const std::string& path);

// Replaces the control's view by a browser view; false without one.
bool CreateBrowser(HWND hwnd);
void LoadUri(HWND hwnd, const std::string& uri);
void SetStartScript(HWND hwnd, const std::string& script, const std::vector<std::string>& origins);
void GoBack(HWND hwnd);
void GoForward(HWND hwnd);
void Reload(HWND hwnd);
bool CanGoBack(HWND hwnd);
bool CanGoForward(HWND hwnd);
void Editing(HWND hwnd, int command);
void Print(HWND hwnd);
void CancelDownload(HWND hwnd, int id);
bool EditableFocus(HWND hwnd);

}  // namespace platform::web::native

namespace platform::web::detail {

// The events of the browser on the control (web_view.cpp); empty members once it is gone.
BrowserEvents EventsOf(HWND hwnd);

}  // namespace platform::web::native

#pragma GCC visibility pop
