// A program on the desktop backend that shows a window, says "shown", and pumps messages until
// WM_QUIT; then says "quit" and ends with the quit code.
#include <cstdio>

#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/winuser.h"

int main()
{
    if (!platform::desktop::Start()) return 2;
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"DisplayProbe";
    RegisterClassExW(&wc);
    HWND w = CreateWindowExW(0, L"DisplayProbe", L"probe", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, HWND(), HMENU(),
                             HINSTANCE(), nullptr);
    if (!w) return 3;
    // "shown" once the window is painted and on the screen with nothing left to do: a display
    // taken away then finds the program waiting for input, not midway through drawing.
    platform::headless::PumpUntilIdle();
    platform::desktop::Flush();
    platform::headless::PumpUntilIdle();
    std::printf("shown\n");
    std::fflush(stdout);
    MSG msg;
    while (GetMessageW(&msg, HWND(), 0, 0) > 0) DispatchMessageW(&msg);
    std::printf("quit\n");
    std::fflush(stdout);
    return static_cast<int>(msg.wParam);
}
