// CZRApp: the host program's application object. InitInstance is the whole start-up, with the
// main frame's modal loop inside it, and always answers false; ExitInstance shuts the system
// down, starts a new copy when a relogin was asked for, and ends the process with code 1.
//
// Threads: the main thread, which is also every window's thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "InstanceGuard.h"
#include "StartupDialogs.h"
#include "Switches.h"
#include "kernel/Container.h"
#include "platform/afx/afxwin.h"
#include "sdk/core/Handle.h"
#include "sdk/data/JsonDataUnit.h"

namespace Veko::Host {

// The code of every end of the host, a normal one included.
inline constexpr int HostExitCode = 1;

class CZRApp : public CWinApp {
public:
    CZRApp();

    // The process's arguments, the program path first.
    void SetArguments(std::vector<std::wstring> arguments);

    BOOL InitInstance() override;
    [[noreturn]] int ExitInstance() override;

private:
    bool ShowLoadingDialog();
    void DestroyLoadingDialog();
    void InstallCrashHandling();
    void CreateContainer();
    void RegisterMemDataTree();
    bool GuardSingleInstance();
    bool IsReloginStart() const;
    void RunTestPanel();
    void RunNormalStart();
    void LoginAndRunFrame();

    std::unique_ptr<CDlgLoading> m_loading;
    Utility::Handle<Kernel::Container> m_container;
    Utility::Handle<Utility::JsonDataUnit> m_memDataTree;
    bool m_relogin { false };
    SwitchTable m_switches;
    std::vector<std::wstring> m_arguments;
    InstanceGuard m_instance;
};

}  // namespace Veko::Host
