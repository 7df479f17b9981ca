// The test panel: a developer's window that starts and stops the container by hand, opens the
// login dialog and the main frame on their own, and runs instructions by name. It runs
// modally as the application's main window instead of the normal start.
//
// Threads: the main thread; between start and stop the interpreter lock is free for the
// components' threads.
#pragma once

#include "platform/afx/afxwin.h"
#include "sdk/core/Handle.h"
#include "sdk/kernel/ContainerI.h"

namespace Veko::Host {

class CTestPanelDlg : public CDialogEx {
public:
    // The container is the host's; the panel only starts and stops it.
    explicit CTestPanelDlg(Utility::Handle<Interface::ContainerI> container, CWnd* pParent = nullptr);

    // The instruction name, bound to the edit field.
    CString m_instruct;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnDestroy();
    afx_msg void OnStartContainer();
    afx_msg void OnStopContainer();
    afx_msg void OnShowLogin();
    afx_msg void OnShowFrame();
    afx_msg void OnOpenConsole();
    afx_msg void OnRunInstruct();
    DECLARE_MESSAGE_MAP()

private:
    void SetStarted(bool started);
    void StartBilling();
    void RunInstruct(const std::wstring& name);

    HICON m_hIcon;
    Utility::Handle<Interface::ContainerI> m_container;
};

}  // namespace Veko::Host
