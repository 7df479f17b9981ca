// CVkPassEdit's key capture (a set of its own, apart from CVkPassEdit2's): the class registry, its hooks and the key-event queue.
#include "controls/VkPassEdit.h"

#include "inputs/KeyCapture.h"
#include "inputs/KeyEvents.h"
#include "inputs/PassEditOps.h"

using VkPassEditKeysCapture = zrctrls::KeyCapture<CVkPassEdit>;

CPtrList CVkPassEdit::m_lstInsts;
HHOOK CVkPassEdit::m_hHookCallWndProc;
HHOOK CVkPassEdit::m_hHookCallWndRetProc;
HHOOK CVkPassEdit::m_hHookCBTProc;
HHOOK CVkPassEdit::m_hHookGetMsgProc;
HHOOK CVkPassEdit::m_hHookJournalPlaybackProc;
HHOOK CVkPassEdit::m_hHookJournalRecordProc;
HHOOK CVkPassEdit::m_hHookKeyboardProc;
HHOOK CVkPassEdit::m_hHookKeyboardProcLL;
HHOOK CVkPassEdit::m_hHookMouseProc;
HHOOK CVkPassEdit::m_hHookMessageProc;
HHOOK CVkPassEdit::m_hHookShellProc;
HHOOK CVkPassEdit::m_hHookSysMsgProc;

ZRCTRLS_DEFINE_KEY_CAPTURE_PROCS(CVkPassEdit)

void CVkPassEdit::InstallHook() { VkPassEditKeysCapture::Install(); }

void CVkPassEdit::UninstallHook() { VkPassEditKeysCapture::Uninstall(); }

void CVkPassEdit::PostKbdEvent(const tagKBDEVENT* event) { zrctrls::PassEditOps<CVkPassEdit>::PostKbdEvent(*this, event); }

int CVkPassEdit::InstallDaemon(HWND hwnd, int force)
{
    if (m_nSafeMode != 1) return 0;
    return VkPassEditKeysCapture::InstallDaemon(hwnd, force);
}

void CVkPassEdit::ForceUninstallHook()
{
    UninstallDaemon(m_hWnd);
    m_nSafeMode = 0;
}

void CVkPassEdit::UninstallDaemon(HWND hwnd) { VkPassEditKeysCapture::UninstallDaemon(hwnd); }

LRESULT CVkPassEdit::OnKeyBoardEvent(WPARAM wParam, LPARAM)
{
    PostKbdEvent(reinterpret_cast<const tagKBDEVENT*>(wParam));
    return 0;
}

void CVkPassEdit::KbdProcParamToKbdEvent(UINT vkCode, LPARAM keystroke, tagKBDEVENT* event)
{
    if (event) zrctrls::KeyboardParamToEvent(vkCode, keystroke, event);
}

void CVkPassEdit::KbdProcLLParamToKbdEvent(WPARAM message, const KBDLLHOOKSTRUCT* hook, tagKBDEVENT* event)
{
    if (event && hook) zrctrls::LowLevelParamToEvent(message, hook, event);
}

void CVkPassEdit::KbdEventToKeyParam(const tagKBDEVENT* event, WPARAM* wParam, LPARAM* lParam)
{
    if (event) zrctrls::EventToKeyParam(event, wParam, lParam);
}
