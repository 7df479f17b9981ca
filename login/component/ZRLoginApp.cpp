/*
 * Ties the updater process and GDI+ to the library's application object: InitInstance starts GDI+,
 * and ExitInstance ends the updater it was given.
 */
#include "component/ZRLoginApp.h"

#include <signal.h>

#include <mutex>

#include "platform/gdiplus.h"
#include "platform/process.h"

namespace Veko::Login {

CZRLoginApp* CZRLoginApp::Instance() { return dynamic_cast<CZRLoginApp*>(AfxGetStaticModuleState()->m_pCurrentWinApp); }

BOOL CZRLoginApp::InitInstance()
{
    CWinApp::InitInstance();
    static std::once_flag started;
    std::call_once(started, [] {
        ULONG_PTR token = 0;
        const Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    });
    return TRUE;
}

int CZRLoginApp::ExitInstance()
{
    if (updaterProcess > 0) {
        ::kill(updaterProcess, SIGKILL);
        // The wait collects the killed child, and the zeroed id keeps a second call from
        // signalling a process that has since received the same number.
        int exitCode = 0;
        platform::WaitProcess(updaterProcess, INFINITE, exitCode);
        updaterProcess = 0;
    }
    return CWinApp::ExitInstance();
}

}  // namespace Veko::Login
