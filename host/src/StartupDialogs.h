// The windows the host shows before the main frame exists: the loading dialog, the old-system
// disclaimer, the multi-instance warning and the test panel's About box. UI thread only.
#pragma once

#include "platform/afx/afxwin.h"

namespace Veko::Host {

// Modeless; a text and a progress bar that stays hidden.
class CDlgLoading : public CDialogEx {
public:
    CDlgLoading();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CProgressCtrl m_progress;
    CStatic m_text;
};

// Run modally; afterwards m_continueAnyway tells whether "仍然继续运行" was ticked on OK.
class CWaringMultiDlg : public CDialogEx {
public:
    CWaringMultiDlg();

    int m_continueAnyway { 0 };

protected:
    // The box starts unticked; OK reads it (the framework's OK), any other close leaves it 0.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CStatic m_icon;
};

class CAboutDlg : public CDialogEx {
public:
    CAboutDlg();
};

// The operating system's major version, read once per process (0 when the probe fails).
int SystemMajorVersion();
// Tests stand in for an old system; 0 goes back to the probe.
void SetSystemMajorVersionForTesting(int major);
// Windows XP and Server 2003.
inline bool IsOldSystem(int major) { return major == 5; }

extern const wchar_t* const OldSystemDisclaimerText;
// On an old system, the disclaimer (OK and Cancel) with the user's choice in the host's log;
// false when the user cancelled. Elsewhere true at once.
bool ConfirmOldSystem();

}  // namespace Veko::Host
