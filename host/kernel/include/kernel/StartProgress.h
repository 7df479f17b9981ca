// The start-up progress messages: window message 2024, sent (waiting for the window) to the
// container's progress window.
//
//   (1, total steps)  (2, step) loading an entry  (3, step) starting a component  (4, 0) done
//
// Tests replace the sender to record what the container reports.
#pragma once

#include "platform/winuser.h"

namespace Veko::Kernel {

inline constexpr UINT StartProgressMessage = WM_USER + 1000;

using StartProgressSender = void (*)(HWND window, WPARAM wParam, LPARAM lParam);

// Without a window the message reaches nobody.
void SendStartProgress(HWND window, WPARAM wParam, LPARAM lParam);

}  // namespace Veko::Kernel

namespace Veko::Kernel::Testing {

// Null puts the window message back.
void SetStartProgressSender(StartProgressSender sender);

}  // namespace Veko::Kernel::Testing
