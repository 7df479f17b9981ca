// CVkPassEdit2's key capture: the class registry, its hooks and the key-event queue.
#include "controls/VkPassEdit2.h"

#include "inputs/KeyCapture.h"
#include "inputs/KeyEvents.h"
#include "inputs/PassEditOps.h"

using Capture = zrctrls::KeyCapture<CVkPassEdit2>;

CPtrList CVkPassEdit2::m_lstInsts;
HHOOK CVkPassEdit2::m_hHookCallWndProc;
HHOOK CVkPassEdit2::m_hHookCallWndRetProc;
HHOOK CVkPassEdit2::m_hHookCBTProc;
HHOOK CVkPassEdit2::m_hHookGetMsgProc;
HHOOK CVkPassEdit2::m_hHookJournalPlaybackProc;
HHOOK CVkPassEdit2::m_hHookJournalRecordProc;
HHOOK CVkPassEdit2::m_hHookKeyboardProc;
HHOOK CVkPassEdit2::m_hHookKeyboardProcLL;
HHOOK CVkPassEdit2::m_hHookMouseProc;
HHOOK CVkPassEdit2::m_hHookMessageProc;
HHOOK CVkPassEdit2::m_hHookShellProc;
HHOOK CVkPassEdit2::m_hHookSysMsgProc;

ZRCTRLS_DEFINE_KEY_CAPTURE_PROCS(CVkPassEdit2)

void CVkPassEdit2::InstallHook() { Capture::Install(); }

void CVkPassEdit2::UninstallHook() { Capture::Uninstall(); }

void CVkPassEdit2::PostKbdEvent(const tagKBDEVENT* event) { zrctrls::PassEditOps<CVkPassEdit2>::PostKbdEvent(*this, event); }

int CVkPassEdit2::InstallDaemon(HWND hwnd, int force)
{
    const bool reinstalls = force || m_lstInsts.IsEmpty();
    const int installed = Capture::InstallDaemon(hwnd, force);
    if (installed && reinstalls) m_nSafeMode = 1;
    return installed;
}

void CVkPassEdit2::ForceUninstallHook()
{
    UninstallDaemon(m_hWnd);
    m_nSafeMode = 0;
}

void CVkPassEdit2::UninstallDaemon(HWND hwnd) { Capture::UninstallDaemon(hwnd); }

LRESULT CVkPassEdit2::OnKeyBoardEvent(WPARAM wParam, LPARAM)
{
    PostKbdEvent(reinterpret_cast<const tagKBDEVENT*>(wParam));
    return 0;
}

void CVkPassEdit2::KbdProcParamToKbdEvent(UINT vkCode, LPARAM keystroke, tagKBDEVENT* event)
{
    if (event) zrctrls::KeyboardParamToEvent(vkCode, keystroke, event);
}

void CVkPassEdit2::KbdProcLLParamToKbdEvent(WPARAM message, const KBDLLHOOKSTRUCT* hook, tagKBDEVENT* event)
{
    if (event && hook) zrctrls::LowLevelParamToEvent(message, hook, event);
}

void CVkPassEdit2::KbdEventToKeyParam(const tagKBDEVENT* event, WPARAM* wParam, LPARAM* lParam)
{
    if (event) zrctrls::EventToKeyParam(event, wParam, lParam);
}
