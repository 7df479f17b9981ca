#include "kernel/StartProgress.h"

#include <atomic>

namespace Veko::Kernel {

namespace {

void SendToWindow(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (window) SendMessageW(window, StartProgressMessage, wParam, lParam);
}

std::atomic<StartProgressSender> g_sender { SendToWindow };

}  // namespace

void SendStartProgress(HWND window, WPARAM wParam, LPARAM lParam) { g_sender.load()(window, wParam, lParam); }

}  // namespace Veko::Kernel

namespace Veko::Kernel::Testing {

void SetStartProgressSender(StartProgressSender sender) { g_sender = sender ? sender : SendToWindow; }

}  // namespace Veko::Kernel::Testing
