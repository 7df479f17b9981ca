#include "sdk/window/HiddenMessageWindow.h"

namespace Veko::Kernel {

HWND CreateHiddenMessageWindow(HINSTANCE instance, const wchar_t* className, WNDPROC procedure)
{
    WNDCLASSEXW existing;
    if (!::GetClassInfoExW(instance, className, &existing)) {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = procedure;
        wc.hInstance = instance;
        wc.lpszClassName = className;
        ::RegisterClassExW(&wc);
    }
    return ::CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, HMENU(), instance, nullptr);
}

}  // namespace Veko::Kernel
