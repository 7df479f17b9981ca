// CZRLoginApp: the login library's application object. It keeps the updater process the
// library started, so that the updater ends when the library is unloaded.
//
// Threads: the user-interface thread only.
#pragma once

#include "platform/afx/afxwin.h"

namespace Veko::Login {

class CZRLoginApp : public CWinApp {
public:
    // The application object of the library that compiles the call (the program's in a test
    // program), or null when there is none.
    static CZRLoginApp* Instance();

    // Starts GDI+ once for the process; the library never shuts it down.
    BOOL InitInstance() override;
    // Ends and collects the updater when one was started.
    int ExitInstance() override;

    // A later updater replaces the kept one, which runs on.
    void KeepUpdater(int process) { updaterProcess = process; }

    // The updater's process id; 0 while there is none.
    int updaterProcess { 0 };
};

}  // namespace Veko::Login
