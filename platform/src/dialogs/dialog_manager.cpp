// The dialog manager: keyboard navigation, the default button and the item helpers.
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "dialog_state.h"
#include "platform/windlg.h"

namespace {

std::vector<HWND> Children(HWND dialog)
{
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

// The control's own style counts, so a hidden dialog still has an order.
bool CanTakeFocus(HWND hwnd) { return (StyleOf(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

bool IsControlParent(HWND hwnd)
{
    return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && CanTakeFocus(hwnd);
}

// The dialog's controls in tab order: children of a control parent (a child dialog) take its
// place, as if they were the dialog's own.
void Flatten(HWND parent, std::vector<HWND>& out)
{
    for (HWND c : Children(parent)) {
        if (IsControlParent(c)) Flatten(c, out);
        else out.push_back(c);
    }
}

std::vector<HWND> Controls(HWND dialog)
{
    std::vector<HWND> out;
    Flatten(dialog, out);
    return out;
}

// The control of the dialog's tab order that is or holds `control`, or null.
HWND ControlOf(HWND dialog, const std::vector<HWND>& controls, HWND control)
{
    for (HWND h = control; h && h != dialog; h = GetParent(h))
        if (std::find(controls.begin(), controls.end(), h) != controls.end()) return h;
    return HWND();
}

// The direct child of `dialog` that holds `control`, or null.
HWND ChildOfDialog(HWND dialog, HWND control)
{
    return ControlOf(dialog, Controls(dialog), control);
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> items = Controls(dialog);
    if (items.empty()) return HWND();
    int n = static_cast<int>(items.size());
    control = ControlOf(dialog, items, control);
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (items[i] == control) start = i;
    int step = previous ? -1 : 1;
    if (start < 0) start = previous ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        HWND c = items[((start + step * k) % n + n) % n];
        if ((StyleOf(c) & WS_TABSTOP) && CanTakeFocus(c)) return c;
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    control = ChildOfDialog(dialog, control);
    if (!control) {
        std::vector<HWND> all = Controls(dialog);
        return all.empty() ? HWND() : all[0];
    }
    // Groups live among the siblings of one parent (the dialog or a child dialog).
    std::vector<HWND> items = Children(GetParent(control));
    int n = static_cast<int>(items.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (items[i] == control) at = i;
    if (at < 0) return control;
    // The group runs from the item with WS_GROUP at or before `control` up to the next WS_GROUP.
    int first = at;
    while (first > 0 && !(StyleOf(items[first]) & WS_GROUP)) --first;
    int last = at + 1;
    while (last < n && !(StyleOf(items[last]) & WS_GROUP)) ++last;
    int size = last - first;
    int step = previous ? -1 : 1;
    for (int k = 1; k < size; ++k) {
        HWND c = items[first + ((at - first + step * k) % size + size) % size];
        if (CanTakeFocus(c)) return c;
    }
    return control;
}

namespace {

void ClickDefault(HWND dialog, HWND focus, LRESULT focusCode)
{
    int id = IDOK;
    if (focus && (focusCode & DLGC_DEFPUSHBUTTON)) {
        id = GetDlgCtrlID(focus);
    } else {
        LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID) id = LOWORD(static_cast<DWORD>(def));
    }
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) return;
    if (button && (SendMessageW(button, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        SendMessageW(button, BM_CLICK, 0, 0);
        return;
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), static_cast<LPARAM>(button.value));
}

// The letter after a single '&' in a control's text, lower-cased; 0 when there is none.
wchar_t MnemonicOf(HWND control)
{
    wchar_t text[256] {};
    GetWindowTextW(control, text, 256);
    for (int i = 0; text[i] && text[i + 1]; ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        return static_cast<wchar_t>(std::towlower(text[i + 1]));
    }
    return 0;
}

// A mnemonic letter: a label moves the focus to the control after it, a button is clicked
// (or only focused when several share the letter). False when no control has the letter.
bool HandleMnemonic(HWND dialog, HWND focus, wchar_t ch)
{
    wchar_t key = static_cast<wchar_t>(std::towlower(ch));
    std::vector<HWND> items = Controls(dialog);
    std::vector<HWND> matches;
    for (HWND c : items) {
        if ((StyleOf(c) & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) continue;
        LRESULT code = SendMessageW(c, WM_GETDLGCODE, 0, 0);
        if ((code & DLGC_STATIC) && (StyleOf(c) & SS_NOPREFIX)) continue;
        if (!(code & (DLGC_STATIC | DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON))) continue;
        if (MnemonicOf(c) == key) matches.push_back(c);
    }
    if (matches.empty()) return false;
    // Several with one letter: each press moves to the next of them after the focus.
    HWND target = matches.front();
    HWND current = ChildOfDialog(dialog, focus);
    for (size_t i = 0; i < matches.size(); ++i)
        if (matches[i] == current && i + 1 < matches.size()) target = matches[i + 1];
    LRESULT code = SendMessageW(target, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_STATIC) {
        auto at = std::find(items.begin(), items.end(), target);
        for (++at; at != items.end(); ++at) {
            if ((StyleOf(*at) & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) continue;
            if (SendMessageW(*at, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) continue;
            SendMessageW(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(at->value), TRUE);
            break;
        }
        return true;
    }
    SendMessageW(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(target.value), TRUE);
    if (matches.size() == 1) SendMessageW(target, BM_CLICK, 0, 0);
    return true;
}

}  // namespace

BOOL IsDialogMessageW(HWND dialog, MSG* msg)
{
    if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    // A child dialog (a page) navigates as part of the dialog that holds it.
    while ((StyleOf(dialog) & WS_CHILD) && (GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && GetParent(dialog))
        dialog = GetParent(dialog);
    if (CallMsgFilterW(msg, MSGF_DIALOGBOX)) return TRUE;

    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
        HWND focus = msg->hwnd;
        LRESULT code = SendMessageW(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
        int key = static_cast<int>(msg->wParam);
        if (msg->message == WM_KEYDOWN && !wantsAll) {
            switch (key) {
            case VK_TAB:
                if (code & DLGC_WANTTAB) break;
                SendMessageW(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN: {
                if (code & DLGC_WANTARROWS) break;
                HWND next = GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
                if (next && next != ChildOfDialog(dialog, focus)) {
                    SendMessageW(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(next.value), TRUE);
                    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessageW(next, BM_CLICK, 0, 0);
                }
                return TRUE;
            }
            case VK_RETURN:
                ClickDefault(dialog, focus, code);
                return TRUE;
            case VK_ESCAPE: {
                HWND cancel = GetDlgItem(dialog, IDCANCEL);
                if (cancel && !IsWindowEnabled(cancel)) return TRUE;
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), static_cast<LPARAM>(cancel.value));
                return TRUE;
            }
            default:
                break;
            }
        }
        if (msg->message == WM_CHAR && !wantsAll && !(code & DLGC_WANTCHARS)) {
            // Tab, Enter and Esc characters belong to the dialog manager, not to the control.
            if (key == L'\t' || key == L'\r' || key == 0x1B) return TRUE;
            if (key > L' ' && HandleMnemonic(dialog, focus, static_cast<wchar_t>(key))) return TRUE;
        }
    }
    // Alt+letter reaches the control of that letter; Alt+Space and others go on to the system.
    if (msg->message == WM_SYSCHAR && msg->wParam > L' ' && HandleMnemonic(dialog, msg->hwnd, static_cast<wchar_t>(msg->wParam)))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageW(item, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    std::wstring text = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
    return SetDlgItemTextW(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated) *translated = FALSE;
    wchar_t buffer[64] {};
    HWND item = GetDlgItem(dialog, id);
    if (!item || GetWindowTextW(item, buffer, 64) <= 0) return 0;
    const wchar_t* p = buffer;
    while (*p == L' ' || *p == L'\t') ++p;
    bool negative = false;
    if (isSigned && *p == L'-') {
        negative = true;
        ++p;
    }
    if (*p < L'0' || *p > L'9') return 0;
    unsigned long long v = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        v = v * 10 + static_cast<unsigned>(*p - L'0');
        if (v > (isSigned ? 0x80000000ULL : 0xFFFFFFFFULL)) return 0;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    if (*p) return 0;
    if (isSigned && !negative && v > 0x7FFFFFFFULL) return 0;
    if (translated) *translated = TRUE;
    return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessageW(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    bool any = false;
    for (HWND c : Children(dialog)) {
        int id = GetDlgCtrlID(c);
        if (id < firstId || id > lastId) continue;
        SendMessageW(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
        any = true;
    }
    return any ? TRUE : FALSE;
}
