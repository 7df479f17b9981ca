// CWinThread and CWinApp: the application object, its pump and the pre-translation chain.
//
// The program's application object is the one built in the program itself; each component
// library may hold one too. A library's object gets InitInstance when LoadLibraryW has
// loaded the library (under the library's module state) and ExitInstance when FreeLibrary
// drops its last load, every object of the library, newest first; InitInstance answering FALSE
// or raising a CException fails the load (what did start ends again). A library that stays
// mapped after its last FreeLibrary starts its objects again at its next load.
// UI thread only.
#pragma once

#include <vector>

#include "platform/afx/afxres.h"
#include "platform/afx/afxwnd.h"

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWnd* m_pMainWnd { nullptr };
    BOOL m_bAutoDelete { TRUE };
    DWORD m_nThreadID { 0 };

    CWinThread();

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Pumps until WM_QUIT (idle work between messages), then ExitInstance.
    virtual int Run();
    // The entry of the pre-translation chain: the window and its parents up to the main
    // window, then the main window when the message's window lies outside it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd();

    int m_nExitCode { 0 };
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    const wchar_t* m_pszAppName { nullptr };
    HINSTANCE m_hInstance;
    DWORD m_dwRestartManagerSupportFlags { 0 };

    explicit CWinApp(const wchar_t* lpszAppName = nullptr);
    ~CWinApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    HICON LoadIcon(UINT nIDResource) const;
    HCURSOR LoadCursor(UINT nIDResource) const;

    // The module state this object belongs to.
    AFX_MODULE_STATE* GetModuleState() const { return m_moduleState; }

private:
    AFX_MODULE_STATE* m_moduleState { nullptr };
    std::wstring m_appName;
    bool m_initialised { false };
    friend struct AfxAppAccess;
};

CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
const wchar_t* AfxGetAppName();
// The pre-translation chain of the calling thread's application object.
BOOL AfxPreTranslateMessage(MSG* pMsg);
// One message through the chain: retrieved, pre-translated, translated and dispatched.
// FALSE on WM_QUIT.
BOOL AfxPumpMessage();
// Runs InitInstance of library application objects that no load has started yet (libraries
// the program links directly); FALSE when one fails.
BOOL AfxInitPendingLibraries();
// The program's start: pending libraries, then the application's InitInstance and Run.
int AfxWinMain();

namespace platform::afx {
// The started application objects of the module with that instance handle, oldest first.
std::vector<CWinApp*> StartedApplicationsOf(HINSTANCE instance);
}  // namespace platform::afx
