// The desktop backend: every shown top-level window becomes a window of the X server (GTK 3),
// child windows stay drawn into their top-level's surface, and the display's mouse, keyboard,
// input methods, clipboard and monitors feed the window core as hardware would.
//
// Headless stays the default: the backend starts only when asked, with a display present and
// VEKO_HEADLESS unset. Start it on the UI thread before the message loop; that thread's waits
// (GetMessageW, WaitMessage, modal loops, cross-thread sends) then sleep in the display's main
// loop and it presents the windows of every thread. VEKO_DPI, when set, overrides the
// resolution the X server reports.
#pragma once

#include <string>

#include "platform/image.h"
#include "platform/wintypes.h"

namespace platform::desktop {

bool Start();
bool IsRunning();
void Stop();

// Applies pending placement and drawing and waits (two seconds at most) until the X server
// shows them. Call on the UI thread; captures and tests use it.
void Flush();

// What the X server shows (every program's windows), over `area` in screen coordinates or
// the whole screen when null; empty when the backend does not run.
PixelBuffer CaptureDisplay(const RECT* area = nullptr);
bool CaptureDisplayToPng(const std::string& utf8Path, const RECT* area = nullptr);

// The X window presenting `hwnd`'s top-level window, 0 while it has none.
unsigned long NativeWindowOf(HWND hwnd);

// Emits a "commit" of `utf8` on the input-method context of `hwnd`'s top-level window, as an
// input method does when the user picks a candidate. False when there is no such window.
bool EmitInputMethodCommit(HWND hwnd, const std::string& utf8);

}  // namespace platform::desktop
