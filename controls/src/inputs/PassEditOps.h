// The editing that both generations of password edit do on their stored text: keys from
// the hooks, paste, clear, on-screen keyboard keys and the context menu. `Edit` is
// CVkPassEdit2 or CVkPassEdit; selection and caret are the window's, whose text has as many
// characters as the stored one. UI thread only.
#pragma once

#include <openssl/crypto.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "controls/VkPassEditTypes.h"
#include "inputs/KeyCapture.h"
#include "inputs/KeyEvents.h"
#include "inputs/PassEditLog.h"
#include "inputs/SecretText.h"
#include "platform/afx/afxmenu.h"
#include "platform/afx/afxwin.h"
#include "theme/SharedHelpers.h"

namespace zrctrls {

// Context-menu commands (the framework's edit command ids).
constexpr UINT kIdEditClear = 57632;
constexpr UINT kIdEditClearAll = 57633;
constexpr UINT kIdEditPaste = 57637;
constexpr UINT kIdEditSelectAll = 57642;

template <class Edit>
struct PassEditOps {
    struct Selection {
        int start { 0 };
        int end { 0 };
    };

    static SecretText Text(Edit& e)
    {
        const int n = e.GetSafeTextLength();
        SecretText text(static_cast<std::size_t>(n) + 1, L'\0');
        e.GetSafeText(text.data(), n + 1);
        text.resize(std::wcslen(text.c_str()));
        return text;
    }

    static Selection SelectionOf(Edit& e)
    {
        DWORD start = 0, end = 0;
        ::SendMessageW(e.m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return { static_cast<int>(start), static_cast<int>(end) };
    }

    static std::size_t Limit(Edit& e) { return static_cast<std::size_t>(::SendMessageW(e.m_hWnd, EM_GETLIMITTEXT, 0, 0)); }

    static bool ReadOnly(Edit& e) { return (e.GetStyle() & (ES_READONLY | WS_DISABLED)) != 0; }

    static void Redraw(Edit& e) { e.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

    // Stores the edited text and puts the caret; false, nothing changed, when the text would
    // no longer fit the record (the same stop as the length limit).
    static bool Commit(Edit& e, const SecretText& text, int caret)
    {
        if (e.SafeMode() && !e.FitsRecord(text.c_str())) return false;
        e.StoreEdited(text.c_str());
        ::SendMessageW(e.m_hWnd, EM_SETSEL, static_cast<WPARAM>(caret), static_cast<LPARAM>(caret));
        ::SendMessageW(e.m_hWnd, EM_SCROLLCARET, 0, 0);
        return true;
    }

    // The text with [start, end) replaced by `ch`; false when that passes the limit.
    static bool ReplaceWithChar(Edit& e, wchar_t ch)
    {
        SecretText text = Text(e);
        Selection sel = Clamp(SelectionOf(e), text.size());
        if (static_cast<std::size_t>(sel.start) + 1 + (text.size() - sel.end) > Limit(e)) return false;
        text.replace(sel.start, sel.end - sel.start, 1, ch);
        return Commit(e, text, sel.start + 1);
    }

    static Selection Clamp(Selection sel, std::size_t size)
    {
        const int n = static_cast<int>(size);
        sel.start = std::max(0, std::min(sel.start, n));
        sel.end = std::max(sel.start, std::min(sel.end, n));
        return sel;
    }

    // Deletes the selection, or without one the character before (backwards) or after the caret.
    static void DeleteAround(Edit& e, bool backwards)
    {
        SecretText text = Text(e);
        Selection sel = Clamp(SelectionOf(e), text.size());
        if (sel.start == sel.end) {
            if (backwards && sel.start == 0) return;
            if (!backwards && static_cast<std::size_t>(sel.end) >= text.size()) return;
            if (backwards) --sel.start;
            else ++sel.end;
        }
        text.erase(sel.start, sel.end - sel.start);
        Commit(e, text, sel.start);
    }

    static void HandleKbdEvent(Edit& e, tagKBDEVENT* event)
    {
        if (!event) return;
        const KeyDecision decision = DecideKey(*event, e.m_nCharClass, e.SpaceTypesSpace());
        switch (decision.action) {
        case KeyAction::Nothing: return;
        case KeyAction::SelectAll:
            ::SendMessageW(e.m_hWnd, EM_SETSEL, 0, -1);
            ::SendMessageW(e.m_hWnd, EM_SCROLLCARET, 0, 0);
            Redraw(e);
            return;
        case KeyAction::Paste: ::SendMessageW(e.m_hWnd, WM_PASTE, 0, 0); return;
        case KeyAction::PassThrough: {
            WPARAM wParam = 0;
            LPARAM lParam = 0;
            EventToKeyParam(event, &wParam, &lParam);
            ::PostMessageW(e.m_hWnd, IsReleased(*event) ? WM_KEYUP : WM_KEYDOWN, wParam, lParam);
            Redraw(e);
            return;
        }
        case KeyAction::Delete:
        case KeyAction::Back:
            if (!ReadOnly(e)) DeleteAround(e, decision.action == KeyAction::Back);
            return;
        case KeyAction::Type: Type(e, decision.ch, IsReleased(*event)); return;
        }
    }

    // Refused characters beep on the press and again on the release; an accepted one types
    // on the press only. The limit and read-only state drop it silently.
    static void Type(Edit& e, wchar_t ch, bool released)
    {
        wchar_t accepted = ch;
        const bool printable = IsPrintableAscii(ch);
        const bool wanted = printable && e.IsCharNeed(ch, accepted);
        if (released || !wanted) {
            if (!wanted) ::MessageBeep(MB_ICONASTERISK);
            return;
        }
        if (ReadOnly(e)) return;
        ReplaceWithChar(e, accepted);
    }

    static void DrainQueue(Edit& e)
    {
        while (!e.m_lstKbdEvents.IsEmpty() && ::IsWindow(e.m_hWnd)) {
            tagKBDEVENT event = e.m_lstKbdEvents.RemoveHead();
            if (Edit::m_hHookKeyboardProcLL && !(event.state & KBDSTATE_FROMHOOK)) RefreshModifierFlags(&event);
            e.HandleKbdEvent(&event);
        }
        e.m_lstKbdEvents.RemoveAll();
    }

    // WM_PASTE in safe mode: printable characters the edit takes, up to the limit.
    static LRESULT Paste(Edit& e)
    {
        if (!::OpenClipboard(e.m_hWnd)) return 0;
        SecretText clip;
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
                clip.assign(chars);
                ::GlobalUnlock(data);
            }
        }
        if (clip.empty()) {
            ::CloseClipboard();
            return 0;
        }
        SecretText text = Text(e);
        Selection sel = Clamp(SelectionOf(e), text.size());
        const std::size_t limit = Limit(e);
        const bool readOnly = ReadOnly(e);
        int caret = sel.start;
        for (wchar_t ch : clip) {
            wchar_t accepted = ch;
            if (readOnly || !IsPrintableAscii(ch) || !e.IsCharNeed(ch, accepted)) continue;
            const std::size_t removed = caret == sel.start ? static_cast<std::size_t>(sel.end - sel.start) : 0;
            if (text.size() - removed + 1 > limit) continue;
            SecretText next = text;
            next.replace(caret, removed, 1, accepted);
            if (e.SafeMode() && !e.FitsRecord(next.c_str())) continue;
            text.swap(next);
            ++caret;
        }
        Commit(e, text, caret);
        ::CloseClipboard();
        return 0;
    }

    // WM_CLEAR in safe mode: a non-empty selection leaves the stored text.
    static LRESULT Clear(Edit& e)
    {
        SecretText text = Text(e);
        Selection sel = Clamp(SelectionOf(e), text.size());
        if (sel.start == sel.end) return 0;
        text.erase(sel.start, sel.end - sel.start);
        Commit(e, text, sel.start);
        return 0;
    }

    static void PostCharKey(Edit& e, wchar_t ch)
    {
        wchar_t accepted = ch;
        if (IsPrintableAscii(ch) && e.IsCharNeed(ch, accepted)) ReplaceWithChar(e, accepted);
        else if (ch == 8) DeleteAround(e, true);
        e.SetFocus();
    }

    static HMENU BuildContextMenu(Edit& e)
    {
        const auto state = [](bool enabled) { return MF_STRING | (enabled ? 0u : MF_DISABLED | MF_GRAYED); };
        const Selection sel = SelectionOf(e);
        const bool hasText = e.GetSafeTextLength() > 0;
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuW(menu, state(::IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE), kIdEditPaste, L"粘贴(&V)\tCtrl+V");
        ::AppendMenuW(menu, state(sel.start != sel.end), kIdEditClear, L"删除(&D)");
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, state(hasText), kIdEditClearAll, L"全删(&E)");
        ::AppendMenuW(menu, state(hasText), kIdEditSelectAll, L"全选(&A)\tCtrl+A");
        return menu;
    }

    static void ContextMenu(Edit& e, CWnd* owner, CPoint point)
    {
        if (point.x == -1 && point.y == -1) {
            ::GetCaretPos(&point);
            e.ClientToScreen(&point);
        }
        HMENU menu = BuildContextMenu(e);
        ::TrackPopupMenu(menu, 0, point.x, point.y, 0, owner ? owner->GetSafeHwnd() : e.m_hWnd, nullptr);
        ::DestroyMenu(menu);
    }

    // ---- The stored text ----
    // Rebuilds the record of `text`; false, the old text kept and the refusal logged, when its
    // ANSI form would not fit. A failed allocation leaves the empty text.
    static bool StoreRecord(Edit& e, const wchar_t* text, const wchar_t* className)
    {
        const std::uint32_t size = e.DoEncryptBuffer(text, nullptr);
        if (size == 0) {
            LogTextTooLong(className, Edit::MaxAnsiBytes);
            return false;
        }
        e.FreeRecord();
        e.m_nTextLen = 0;
        e.m_nRecordSize = 0;
        auto* record = static_cast<unsigned char*>(std::malloc(size));
        if (!record) return true;
        e.m_pRecord = record;
        e.m_nRecordSize = e.DoEncryptBuffer(text, record);
        e.m_nTextLen = static_cast<std::int32_t>(std::wcslen(text));
        return true;
    }

    static void FreeRecord(Edit& e)
    {
        if (!e.m_pRecord) return;
        OPENSSL_cleanse(e.m_pRecord, e.m_nRecordSize);
        std::free(e.m_pRecord);
        e.m_pRecord = nullptr;
    }

    // U+2020 for each stored character (none when the record could not be allocated).
    static SecretText Placeholders(Edit& e)
    {
        return SecretText(static_cast<std::size_t>(e.m_pRecord ? e.m_nTextLen : 0), L'\x2020');
    }

    // Safe mode: the stored length; the text into the buffer when given.
    static int ReadStored(Edit& e, wchar_t* buffer, int size)
    {
        if (!buffer || size < 1) return static_cast<int>(e.DoDecryptBuffer(e.m_pRecord, e.m_nRecordSize, nullptr, 0));
        buffer[0] = L'\0';
        // The record holds at most its size in characters: one decryption gives length and text.
        const std::size_t chars = e.m_nRecordSize + 1;
        auto* whole = static_cast<wchar_t*>(std::calloc(chars, sizeof(wchar_t)));
        if (!whole) return 0;
        const std::uint32_t length = e.DoDecryptBuffer(e.m_pRecord, e.m_nRecordSize, whole, static_cast<int>(chars));
        CopyWideStringTruncated(buffer, size, whole);
        OPENSSL_cleanse(whole, chars * sizeof(wchar_t));
        std::free(whole);
        return static_cast<int>(length);
    }

    static int ReadInto(Edit& e, CString& out)
    {
        const int n = e.GetSafeTextLength();
        if (n == 0) {
            out = L"";
            return 0;
        }
        SecretText buffer(static_cast<std::size_t>(n) + 1, L'\0');
        e.GetSafeText(buffer.data(), n + 1);
        out = buffer.c_str();
        return out.GetLength();
    }

    static void GetContent(Edit& e, _VKEncrypt_stru* record)
    {
        if (!record || e.m_nContentCheck != 1) return;
        std::memset(record, 0, sizeof *record);
        const SecretText text = Text(e);
        if (text.size() >= 256) return;
        std::wmemcpy(record->text, text.c_str(), text.size());
        record->length = static_cast<std::int32_t>(text.size());
    }

    static int CheckContent(Edit& e, const wchar_t* other)
    {
        if (!other || e.m_nContentCheck != 1) return 0;
        return Text(e) == other ? 1 : 0;
    }

    // 1 when the record holds the current text and its length.
    static int CheckContent(Edit& e, const _VKEncrypt_stru* record)
    {
        if (!record || e.m_nContentCheck != 1) return 0;
        const SecretText text = Text(e);
        if (record->length < 0 || record->length >= 256 || static_cast<std::size_t>(record->length) != text.size())
            return 0;
        return std::wmemcmp(record->text, text.c_str(), text.size()) == 0 ? 1 : 0;
    }

    static void SetStyle(Edit& e, int contentCheck, int maxLength, int charClass)
    {
        e.m_nContentCheck = contentCheck;
        if (e.m_hWnd) e.SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);
        e.m_nCharClass = charClass == 1 || charClass == 2 ? charClass : 0;
    }

    static int IsCharNeed(Edit& e, wchar_t ch, wchar_t& out)
    {
        out = ch;
        const bool number = e.m_hWnd && (e.GetStyle() & ES_NUMBER);
        return CharAllowed(ch, e.m_nCharClass, number) ? 1 : 0;
    }

    // ---- Attaching and the messages safe mode takes over ----
    static void Attach(Edit& e)
    {
        if (e.SafeMode()) {
            if (!e.m_hWnd) {
                e.OnSystemNotSafe();
            } else {
                if (Edit::m_lstInsts.IsEmpty()) {
                    Edit::UninstallHook();
                    Edit::InstallHook();
                }
                KeyCapture<Edit>::Register(e.m_hWnd);
                // No input method may commit text into the window past the hooks.
                ::ImmAssociateContext(e.m_hWnd, HIMC());
            }
        }
        if (CWnd* parent = e.GetParent()) {
            const LRESULT font = parent->SendMessage(WM_GETFONT);
            e.SendMessage(WM_SETFONT, static_cast<WPARAM>(font), TRUE);
        }
    }

    // Letters and digits reach the control only through its own key handling.
    static bool DiscardsKeyMessage(Edit& e, const MSG* msg)
    {
        if (!msg || msg->hwnd != e.m_hWnd || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
        const auto ch = static_cast<wchar_t>(msg->wParam);
        return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9');
    }

    // The edit messages safe mode answers itself; false for the others.
    static bool SafeModeMessage(Edit& e, UINT message, LRESULT& result)
    {
        result = 0;
        switch (message) {
        case WM_PASTE: result = Paste(e); return true;
        case WM_COPY:
        case WM_CUT:
        case EM_UNDO:
        case EM_CANUNDO: return true;
        case WM_CLEAR: result = Clear(e); return true;
        default: return false;
        }
    }

    static void PostKbdEvent(Edit& e, const tagKBDEVENT* event)
    {
        if (!event) return;
        e.m_lstKbdEvents.AddTail(*event);
        e.PostMessage(Edit::WM_KBDEVENT_NOTIFY, 0, 0);
    }

    static void NotifyChanged(Edit& e)
    {
        if (CWnd* parent = e.GetParent()) parent->PostMessage(Edit::WM_PASSWORD_CHANGED, 0, 0);
    }

    // ---- The soft-keyboard button (in the non-client area; points in client coordinates) ----
    static void RedrawFrame(Edit& e) { e.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE); }

    static bool InButton(Edit& e, POINT clientPoint) { return ::PtInRect(&e.m_rcButton, clientPoint) != FALSE; }

    static void NcMouseMove(Edit& e, CPoint screenPoint)
    {
        CPoint point = screenPoint;
        e.ScreenToClient(&point);
        if (!e.m_bButtonPressed && InButton(e, point)) {
            e.SetCapture();
            e.m_bButtonHover = 1;
            RedrawFrame(e);
        }
        e.Default();
    }

    static void LButtonDown(Edit& e, CPoint point)
    {
        if (!InButton(e, point)) {
            e.Default();
            Redraw(e);
            return;
        }
        e.SetFocus();
        e.m_bButtonHot = 1;
        e.m_bButtonPressed = 1;
        e.SetCapture();
        e.ShowButtonPicture(2);
        RedrawFrame(e);
    }

    static void MouseMove(Edit& e, CPoint point)
    {
        e.Default();
        if (e.m_bButtonPressed) {
            const int hot = InButton(e, point) ? 1 : 0;
            if (hot != e.m_bButtonHot) {
                e.m_bButtonHot = hot;
                RedrawFrame(e);
            }
        } else if (e.m_bButtonHover) {
            if (InButton(e, point)) {
                e.ShowButtonPicture(1);
            } else {
                e.m_bButtonHover = 0;
                ::ReleaseCapture();
                e.ShowButtonPicture(0);
                RedrawFrame(e);
            }
        }
        if (::GetCapture()) Redraw(e);
    }

    static void LButtonUp(Edit& e, CPoint point)
    {
        if (!e.m_bButtonPressed) {
            e.Default();
            Redraw(e);
            return;
        }
        ::ReleaseCapture();
        e.m_bButtonHot = 0;
        e.m_bButtonPressed = 0;
        e.m_bButtonHover = 0;
        RedrawFrame(e);
        if (!InButton(e, point)) {
            e.ShowButtonPicture(0);
            return;
        }
        e.ShowButtonPicture(1);
        e.m_bKeyBoardShown = e.m_bKeyBoardShown ? 0 : 1;
        if (CWnd* parent = e.GetParent())
            parent->SendMessage(Edit::KeyboardShowMessage, static_cast<WPARAM>(e.m_bKeyBoardShown),
                                static_cast<LPARAM>(e.GetDlgCtrlID()));
    }

    static void SelectAll(Edit& e)
    {
        ::SendMessageW(e.m_hWnd, EM_SETSEL, 0, -1);
        ::SendMessageW(e.m_hWnd, EM_SCROLLCARET, 0, 0);
    }

    // The menu's "全删" and "全选".
    static void ClearAll(Edit& e)
    {
        SelectAll(e);
        ::SendMessageW(e.m_hWnd, WM_CLEAR, 0, 0);
    }

    static void SelectAllShown(Edit& e)
    {
        SelectAll(e);
        Redraw(e);
    }
};

}  // namespace zrctrls
