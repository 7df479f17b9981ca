// The host program Veko. main plays the framework's part: the application's start-up, which
// always answers false, then its shut-down, which ends the process.
#include <cstdlib>
#include <iostream>

#include "HostLogger.h"
#include "ZRApp.h"
#include "platform/codec.h"
#include "platform/desktop.h"
#include "sdk/core/HeapPages.h"

namespace {

Veko::Host::CZRApp theApp;

// Headless only when asked for (VEKO_HEADLESS); otherwise the program needs its display.
bool OpenDisplay()
{
    if (std::getenv("VEKO_HEADLESS")) return true;
    if (platform::desktop::Start()) return true;
    std::cerr << "Veko: no display could be opened (DISPLAY or WAYLAND_DISPLAY); "
                 "set VEKO_HEADLESS=1 to run without one.\n";
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    // Before any component starts: the heap keeps its pages for the merges, saves and texts.
    Veko::Utility::KeepHeapPages();
    if (!OpenDisplay()) return 2;
    std::vector<std::wstring> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(platform::Utf8ToWide(argv[i]));
    theApp.SetArguments(std::move(arguments));
    if (!AfxInitPendingLibraries()) theApp.ExitInstance();
    try {
        theApp.InitInstance();
    } catch (const Veko::ParamConflictException& conflict) {
        const std::wstring text = L"参数冲突：--TestPanel 与 --NoTestPanel 不能同时使用。";
        std::cerr << "Veko: " << conflict.what() << ": --TestPanel and --NoTestPanel cannot be used together.\n";
        MessageBoxW(HWND(), text.c_str(), L"参数错误", MB_OK | MB_ICONERROR);
    }
    theApp.ExitInstance();
}
