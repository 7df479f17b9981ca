// The desktop backend: shows the virtual screen in one window on a real display (GTK 3) and
// feeds that window's mouse and keyboard input to the window core, as injected input.
//
// Headless stays the default: the backend starts only when asked, with a display present and
// VEKO_HEADLESS unset. Call on the UI thread before its message loop; the loop then also runs
// the display's events while it waits.
#pragma once

namespace platform::desktop {

bool Start();
bool IsRunning();
void Stop();

}  // namespace platform::desktop
