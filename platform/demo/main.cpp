// The current end-to-end demonstration: what the platform layer can do so far. With a display
// (DISPLAY set, VEKO_HEADLESS unset) it also shows a window on the desktop backend until it
// has been drawn; VEKO_DISPLAY_CAPTURE=<file.png> keeps what the X server then showed.
#include <cstdio>

#include "platform/codec.h"
#include "platform/desktop.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace {

LRESULT DemoProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all;
    GetClientRect(hwnd, &all);
    FillRect(dc, &all, HBRUSH(static_cast<std::uint32_t>(COLOR_BTNFACE + 1)));
    SetBkMode(dc, TRANSPARENT);
    const wchar_t* lines[] = { L"行情 Quote  rb2705", L"最新 3,612   涨跌 +18   成交 128,450", L"desktop backend: GTK 3 on X11" };
    int y = 16;
    for (const wchar_t* line : lines) {
        TextOutW(dc, 16, y, line, static_cast<int>(std::wcslen(line)));
        y += 24;
    }
    EndPaint(hwnd, &ps);
    return 0;
}

void ShowOnDisplay()
{
    if (!platform::desktop::Start()) return;
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DemoProc;
    wc.lpszClassName = L"PlatformDemo";
    RegisterClassExW(&wc);
    HWND w = CreateWindowExW(0, L"PlatformDemo", L"Veko", WS_POPUP | WS_BORDER | WS_VISIBLE, 200, 150, 420, 110, HWND(),
                             HMENU(), HINSTANCE(), nullptr);
    UpdateWindow(w);
    platform::desktop::Flush();
    std::printf("a window was shown on the display\n");
    DestroyWindow(w);
    platform::desktop::Stop();
}

}  // namespace

int main()
{
    const std::wstring text = platform::GbkToWide("\xD6\xD0\xCE\xC4");
    std::printf("GBK D6D0 CEC4 -> UTF-8 \"%s\"\n", platform::WideToUtf8(text).c_str());
    ShowOnDisplay();
    return 0;
}
