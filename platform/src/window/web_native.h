// The desktop backend's side of the web view control (desktop_gtk_web.cpp): one native view per
// control, made at the control's creation and placed by the backend at each of its waits.
// Without the desktop backend (or without GTK) every call answers false or nothing.
//
// Threads: the desktop backend's UI thread only.
#pragma once

#include <string>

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

}  // namespace platform::web::native

#pragma GCC visibility pop
