// Stand-ins for the main frame's cell operations and its messages and keys until their own
// files come: each does the least the rest of the frame relies on, so that the frame links and
// runs. Deleted when the real ones arrive.
#include "frame/main/DlgFrame.h"

#include "frame/options/FrameOptions.h"
#include "frame/theme/TransparentImage.h"
#include "platform/winuser.h"

// frame-cell operations
void CDlgFrame::ShowHideCell(ContentWindowHolder*, bool, bool) {}
void CDlgFrame::MinMaxCell(ContentWindowHolder*, bool) {}
void CDlgFrame::PopCell(ContentWindowHolder*, bool, const Json::Value&) {}
void CDlgFrame::CloseCell(ContentWindowHolder*) {}
void CDlgFrame::RestoreCell(ContentWindowHolder*) {}
void CDlgFrame::ShowHideCells(const Json::Value&) {}
void CDlgFrame::AnnounceFrameCW(const std::wstring&, const std::wstring&, const std::wstring&) {}
void CDlgFrame::ApplyNavigationBarShowStatus() {}

LRESULT CDlgFrame::OnShowCellMsg(WPARAM, LPARAM text)
{
    TakeParameterText(text);
    return 1;
}
LRESULT CDlgFrame::OnHideCellMsg(WPARAM, LPARAM text)
{
    TakeParameterText(text);
    return 1;
}
LRESULT CDlgFrame::OnMinimiseCellMsg(WPARAM, LPARAM text)
{
    TakeParameterText(text);
    return 1;
}
LRESULT CDlgFrame::OnMaximiseCellMsg(WPARAM, LPARAM text)
{
    TakeParameterText(text);
    return 1;
}
LRESULT CDlgFrame::OnPopOutCellMsg(WPARAM, LPARAM text)
{
    TakeParameterText(text);
    return 1;
}
LRESULT CDlgFrame::OnPushInCellMsg(WPARAM, LPARAM text)
{
    TakeParameterText(text);
    return 1;
}
LRESULT CDlgFrame::OnCloseCellMsg(WPARAM, LPARAM text)
{
    TakeParameterText(text);
    return 1;
}
LRESULT CDlgFrame::OnRestoreCellMsg(WPARAM, LPARAM text)
{
    TakeParameterText(text);
    return 1;
}
LRESULT CDlgFrame::OnShowHideCellsMsg(WPARAM, LPARAM text)
{
    TakeParameterText(text);
    return 1;
}

// messages and keys
void CDlgFrame::OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) {}

BOOL CDlgFrame::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP) {
        POINT p = msg->pt;
        ::ScreenToClient(GetSafeHwnd(), &p);
        if (HandleSplitLine(msg->message, msg->wParam, p)) return TRUE;
    }
    return CDialogEx::PreTranslateMessage(msg);
}

bool CDlgFrame::HandleShortcutKey(MSG*) { return false; }

void CDlgFrame::PlaceCollapseButton() {}

LRESULT CDlgFrame::OnOptionsChangedMsg(WPARAM, LPARAM) { return 1; }
LRESULT CDlgFrame::OnTopmostMsg(WPARAM, LPARAM) { return 0; }
LRESULT CDlgFrame::OnCollapsePlaceMsg(WPARAM, LPARAM) { return 0; }
LRESULT CDlgFrame::OnCollapseShowMsg(WPARAM, LPARAM) { return 1; }
LRESULT CDlgFrame::OnCollapseHeightMsg(WPARAM, LPARAM) { return 0; }
LRESULT CDlgFrame::OnNoticeMsg(WPARAM, LPARAM json)
{
    delete reinterpret_cast<Json::Value*>(json);
    return 1;
}
LRESULT CDlgFrame::OnForwardedMsg(WPARAM, LPARAM) { return 0; }
LRESULT CDlgFrame::OnHotKeyMsg(WPARAM, LPARAM) { return 1; }
LRESULT CDlgFrame::OnMovingMsg(WPARAM, LPARAM) { return Default(); }
LRESULT CDlgFrame::OnHelpMsg(WPARAM, LPARAM) { return TRUE; }

void CDlgFrame::OnSysCommand(UINT, LPARAM) { Default(); }
void CDlgFrame::OnActivate(UINT, CWnd*, BOOL) {}

void CDlgFrame::OnShowWindow(BOOL show, UINT)
{
    Default();
    if (!show || !m_firstShowPending) return;
    if (FrameOptions::Values().frameMaximised && m_firstSizePending) ShowWindow(SW_SHOWMAXIMIZED);
    m_firstSizePending = false;
    m_firstShowPending = false;
    PostMessage(FrameStartupWorkMsg, 0, 0);
}

void CDlgFrame::OnMove(int, int)
{
    Default();
    if (!IsZoomed() && !IsIconic() && !m_firstSizePending) GetWindowRect(&m_restoreRect);
}

void CDlgFrame::OnTimer(UINT_PTR) { Default(); }
void CDlgFrame::OnEnable(BOOL) { Default(); }
