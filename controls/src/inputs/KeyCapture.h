// The class-wide key capture of a password edit class: its registry of protected windows,
// its hooks and their procedures. `Edit` names the class whose static members hold the set
// (CVkPassEdit2 and CVkPassEdit each have their own) and says which message carries a key to
// a registered window of another kind.
//
// Here the hooks work inside the process only: the low-level keyboard hook sees each key the
// backend delivers before it is queued, so keys meant for a protected window never become
// WM_KEYDOWN or WM_CHAR messages. What a desktop-wide hook would add is not to be had: keys
// pass the X server, any client listening on the display and, with an input method on, its
// daemon before the process sees them, and reinstalling puts the hooks first in their chains
// within this process only. UI thread only.
#pragma once

#include <unistd.h>

#include "inputs/KeyEvents.h"
#include "platform/afx/afxwin.h"
#include "platform/module.h"
#include "platform/sync.h"

namespace zrctrls {

template <class Edit>
struct KeyCapture {
    static void* Key(HWND hwnd) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(hwnd.value)); }
    static bool IsRegistered(HWND hwnd) { return hwnd && Edit::m_lstInsts.Find(Key(hwnd)) != nullptr; }
    static bool Register(HWND hwnd)
    {
        if (IsRegistered(hwnd)) return false;
        Edit::m_lstInsts.AddTail(Key(hwnd));
        return true;
    }
    // True when the registry became empty.
    static bool Unregister(HWND hwnd)
    {
        if (POSITION pos = Edit::m_lstInsts.Find(Key(hwnd))) {
            Edit::m_lstInsts.RemoveAt(pos);
            return Edit::m_lstInsts.IsEmpty() != FALSE;
        }
        return false;
    }

    // Registers a window; the first one of the class, or `force`, (re)installs every hook,
    // which puts them first in their chains again (within this process). 0 for no window.
    static int InstallDaemon(HWND hwnd, int force)
    {
        if (!hwnd) return 0;
        if (force || Edit::m_lstInsts.IsEmpty()) {
            Uninstall();
            Install();
        }
        Register(hwnd);
        return 1;
    }

    // The hooks go with the last registered window.
    static void UninstallDaemon(HWND hwnd)
    {
        if (Unregister(hwnd)) Uninstall();
    }

    static void Install()
    {
        const DWORD thread = GetCurrentThreadId();
        Edit::m_hHookCallWndProc = SetWindowsHookExW(WH_CALLWNDPROC, &Edit::OurCallWndProc, HINSTANCE(), thread);
        Edit::m_hHookCallWndRetProc = SetWindowsHookExW(WH_CALLWNDPROCRET, &Edit::OurCallWndRetProc, HINSTANCE(), thread);
        Edit::m_hHookCBTProc = SetWindowsHookExW(WH_CBT, &Edit::OurCBTProc, HINSTANCE(), thread);
        Edit::m_hHookGetMsgProc = SetWindowsHookExW(WH_GETMESSAGE, &Edit::OurGetMsgProc, HINSTANCE(), thread);
        // Journal hooks and the system message filter are global-only: null handles here.
        Edit::m_hHookJournalPlaybackProc =
            SetWindowsHookExW(WH_JOURNALPLAYBACK, &Edit::OurJournalPlaybackProc, HINSTANCE(), thread);
        Edit::m_hHookJournalRecordProc =
            SetWindowsHookExW(WH_JOURNALRECORD, &Edit::OurJournalRecordProc, HINSTANCE(), thread);
        Edit::m_hHookKeyboardProc = SetWindowsHookExW(WH_KEYBOARD, &Edit::OurKeyboardProc, HINSTANCE(), thread);
        Edit::m_hHookKeyboardProcLL =
            SetWindowsHookExW(WH_KEYBOARD_LL, &Edit::OurKeyboardProcLL, GetModuleHandleW(nullptr), 0);
        Edit::m_hHookMouseProc = SetWindowsHookExW(WH_MOUSE, &Edit::OurMouseProc, HINSTANCE(), thread);
        Edit::m_hHookMessageProc = SetWindowsHookExW(WH_MSGFILTER, &Edit::OurMessageProc, HINSTANCE(), thread);
        Edit::m_hHookShellProc = SetWindowsHookExW(WH_SHELL, &Edit::OurShellProc, HINSTANCE(), thread);
        Edit::m_hHookSysMsgProc = SetWindowsHookExW(WH_SYSMSGFILTER, &Edit::OurSysMsgProc, HINSTANCE(), thread);
    }

    static void Uninstall()
    {
        for (HHOOK* hook : { &Edit::m_hHookCallWndProc, &Edit::m_hHookCallWndRetProc, &Edit::m_hHookCBTProc,
                             &Edit::m_hHookGetMsgProc, &Edit::m_hHookJournalPlaybackProc,
                             &Edit::m_hHookJournalRecordProc, &Edit::m_hHookKeyboardProc,
                             &Edit::m_hHookKeyboardProcLL, &Edit::m_hHookMouseProc, &Edit::m_hHookMessageProc,
                             &Edit::m_hHookShellProc, &Edit::m_hHookSysMsgProc }) {
            if (*hook) UnhookWindowsHookEx(*hook);
            *hook = HHOOK();
        }
    }

    static bool ForegroundIsOurs()
    {
        const HWND foreground = GetForegroundWindow();
        if (!foreground) return false;
        DWORD process = 0;
        GetWindowThreadProcessId(foreground, &process);
        return process == static_cast<DWORD>(::getpid());
    }

    // The focused edit of this class queues the event; any other registered window gets it
    // by message, valid only during the call.
    static void Deliver(HWND focus, tagKBDEVENT& event)
    {
        event.state |= KBDSTATE_FROMHOOK;
        CWnd* object = CWnd::FromHandlePermanent(focus);
        if (object && object->IsKindOf(Edit::OwnRuntimeClass())) {
            static_cast<Edit*>(object)->PostKbdEvent(&event);
            return;
        }
        SendMessageW(focus, Edit::KeyEventMessage, reinterpret_cast<WPARAM>(&event), 0);
    }

    static LRESULT KeyboardLL(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* hook = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const HWND focus = GetFocus();
        if (code >= 0 && hook && ForegroundIsOurs() && IsRegistered(focus) && !IsModifierOrLockKey(hook->vkCode)) {
            if (code == HC_ACTION) {
                tagKBDEVENT event;
                LowLevelParamToEvent(wParam, hook, &event);
                Deliver(focus, event);
            }
            return 1;
        }
        return CallNextHookEx(Edit::m_hHookKeyboardProcLL, code, wParam, lParam);
    }

    static LRESULT Keyboard(int code, WPARAM wParam, LPARAM lParam)
    {
        const HWND focus = GetFocus();
        if (code >= 0 && !Edit::m_hHookKeyboardProcLL && ForegroundIsOurs() && IsRegistered(focus)) {
            if (code == HC_ACTION) {
                tagKBDEVENT event;
                KeyboardParamToEvent(static_cast<UINT>(wParam), lParam, &event);
                Deliver(focus, event);
            }
            return 1;
        }
        return CallNextHookEx(Edit::m_hHookKeyboardProc, code, wParam, lParam);
    }

    // Key messages the thread sends to a protected window go no further down the chain.
    template <class Record>
    static LRESULT CallWnd(HHOOK self, int code, WPARAM wParam, LPARAM lParam)
    {
        if (Edit::HooksCheckNullHandle && !self) return 0;
        const auto* record = reinterpret_cast<const Record*>(lParam);
        if (code >= 0 && wParam && record && record->message >= WM_KEYFIRST && record->message <= WM_KEYLAST &&
            IsRegistered(record->hwnd))
            return 0;
        return CallNextHookEx(self, code, wParam, lParam);
    }

    static LRESULT PassOn(HHOOK self, int code, WPARAM wParam, LPARAM lParam)
    {
        return CallNextHookEx(self, code, wParam, lParam);
    }
};

// The twelve procedures of a class, forwarding to its key capture.
#define ZRCTRLS_DEFINE_KEY_CAPTURE_PROCS(Edit)                                                                   \
    LRESULT Edit::OurKeyboardProcLL(int c, WPARAM w, LPARAM l) { return zrctrls::KeyCapture<Edit>::KeyboardLL(c, w, l); } \
    LRESULT Edit::OurKeyboardProc(int c, WPARAM w, LPARAM l) { return zrctrls::KeyCapture<Edit>::Keyboard(c, w, l); }     \
    LRESULT Edit::OurCallWndProc(int c, WPARAM w, LPARAM l)                                               \
    {                                                                                                              \
        return zrctrls::KeyCapture<Edit>::CallWnd<CWPSTRUCT>(m_hHookCallWndProc, c, w, l);                         \
    }                                                                                                              \
    LRESULT Edit::OurCallWndRetProc(int c, WPARAM w, LPARAM l)                                            \
    {                                                                                                              \
        return zrctrls::KeyCapture<Edit>::CallWnd<CWPRETSTRUCT>(m_hHookCallWndRetProc, c, w, l);                   \
    }                                                                                                              \
    LRESULT Edit::OurCBTProc(int c, WPARAM w, LPARAM l)                                                   \
    {                                                                                                              \
        if (HooksCheckNullHandle && !m_hHookCBTProc) return 0;                                                     \
        return zrctrls::KeyCapture<Edit>::PassOn(m_hHookCBTProc, c, w, l);                                         \
    }                                                                                                              \
    LRESULT Edit::OurGetMsgProc(int c, WPARAM w, LPARAM l) { return zrctrls::KeyCapture<Edit>::PassOn(m_hHookGetMsgProc, c, w, l); } \
    LRESULT Edit::OurJournalPlaybackProc(int c, WPARAM w, LPARAM l) { return zrctrls::KeyCapture<Edit>::PassOn(m_hHookJournalPlaybackProc, c, w, l); } \
    LRESULT Edit::OurJournalRecordProc(int c, WPARAM w, LPARAM l) { return zrctrls::KeyCapture<Edit>::PassOn(m_hHookJournalRecordProc, c, w, l); } \
    LRESULT Edit::OurMouseProc(int c, WPARAM w, LPARAM l) { return zrctrls::KeyCapture<Edit>::PassOn(m_hHookMouseProc, c, w, l); } \
    LRESULT Edit::OurMessageProc(int c, WPARAM w, LPARAM l) { return zrctrls::KeyCapture<Edit>::PassOn(m_hHookMessageProc, c, w, l); } \
    LRESULT Edit::OurShellProc(int c, WPARAM w, LPARAM l) { return zrctrls::KeyCapture<Edit>::PassOn(m_hHookShellProc, c, w, l); } \
    LRESULT Edit::OurSysMsgProc(int c, WPARAM w, LPARAM l) { return zrctrls::KeyCapture<Edit>::PassOn(m_hHookSysMsgProc, c, w, l); }

}  // namespace zrctrls
