/*
 * Shows the progress of a download in a small modeless dialog whose template is built in memory.
 * The Pause button and the cancel command only set flags, so whoever runs the transfer has to read
 * those flags and act on them.
 */
#include "tools/dialogs/DlgProgressBar.h"

#include "platform/commctrl.h"
#include "platform/winuser.h"

namespace zrtools {

BEGIN_MESSAGE_MAP(CDlgProgressBar, CDialogEx)
    ON_BN_CLICKED(PauseId, OnPause)
END_MESSAGE_MAP()

CDlgProgressBar::CDlgProgressBar(CWnd* parent) : m_parent(parent) {}

const platform::DialogTemplate& CDlgProgressBar::Template()
{
    // Built on the first call and kept for the rest of the process, so the pointer given to
    // CreateIndirect stays valid while the dialog exists.
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 260, 70, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"DownLoad");
        t.Font(L"宋体", 9);
        t.Control(ProgressId, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 7, 26, 246, 12);
        t.Control(FileNameId, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 7, 246, 14);
        t.Control(SpeedId, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 44, 180, 14);
        t.Control(PauseId, L"Button", L"Pause", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 196, 44, 57, 16);
        return t;
    }();
    return dialog;
}

bool CDlgProgressBar::CreateBar() { return CreateIndirect(&Template(), m_parent) != FALSE && GetSafeHwnd(); }

void CDlgProgressBar::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, ProgressId, m_progress);
    DDX_Control(dx, FileNameId, m_fileName);
}

BOOL CDlgProgressBar::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Both requests are cleared for each new window, so one left over from an earlier window of
    // the same object is not taken for a new one.
    m_pauseRequested = false;
    m_cancelRequested = false;
    return FALSE;
}

void CDlgProgressBar::OnPause() { m_pauseRequested = true; }

void CDlgProgressBar::OnCancel()
{
    m_cancelRequested = true;
    // Hidden, as a modeless dialog's end is: the browser destroys it.
    ShowWindow(SW_HIDE);
}

}  // namespace zrtools
