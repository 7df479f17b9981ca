/*
 * Reads and writes child controls of a page by id, turning each request into a Win32 message. The
 * helpers resolve the control through one lookup that yields a null handle when the page has no
 * window or the id is absent. Setters then do nothing and getters return an empty, zero, false or
 * -1 result, so callers need no check of their own.
 */
#include "settings/dialog/PageControls.h"

#include <climits>

#include "platform/commctrl.h"
#include "platform/winuser_controls.h"

namespace zrconfig {

namespace {

HWND Control(CWnd& page, int id)
{
    // The page's own handle is tested first, because GetDlgItem needs a created window.
    CWnd* control = page.GetSafeHwnd() ? page.GetDlgItem(id) : nullptr;
    return control ? control->GetSafeHwnd() : HWND();
}

}  // namespace

bool Checked(CWnd& page, int id)
{
    const HWND control = Control(page, id);
    return control && ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(CWnd& page, int id, bool checked)
{
    if (const HWND control = Control(page, id)) ::SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::wstring FieldText(CWnd& page, int id)
{
    const HWND control = Control(page, id);
    if (!control) return {};
    const int length = ::GetWindowTextLengthW(control);
    // One extra character makes room for the terminator that the call writes; the resize below
    // drops it again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void SetFieldText(CWnd& page, int id, const std::wstring& text)
{
    if (const HWND control = Control(page, id)) ::SetWindowTextW(control, text.c_str());
}

int LeadingDigits(const std::wstring& text)
{
    // Leading spaces are skipped and reading stops at the first other character. "  12ab" gives
    // 12, while "-5" and an empty text give 0.
    std::size_t at = 0;
    while (at < text.size() && text[at] == L' ') ++at;
    long long value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        value = value * 10 + (text[at] - L'0');
        // Checking after each digit keeps the 64-bit value from overflowing however long the text
        // is. "99999999999" stops early and returns INT_MAX.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

int FieldNumber(CWnd& page, int id) { return LeadingDigits(FieldText(page, id)); }

void LimitField(CWnd& page, int id, int characters)
{
    if (const HWND control = Control(page, id)) ::SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(characters), 0);
}

void ShowControl(CWnd& page, int id, bool shown)
{
    if (const HWND control = Control(page, id)) ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

void EnableControl(CWnd& page, int id, bool enabled)
{
    if (const HWND control = Control(page, id)) ::EnableWindow(control, enabled ? TRUE : FALSE);
}

void FillList(CWnd& page, int id, const std::vector<std::pair<std::wstring, DWORD_PTR>>& items)
{
    const HWND control = Control(page, id);
    if (!control) return;
    ::SendMessageW(control, CB_RESETCONTENT, 0, 0);
    for (const auto& [text, data] : items) {
        const LRESULT index = ::SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The data goes to the index the control returned, since a sorted combo box may place the
        // text elsewhere than at the end. A negative index means the add failed, and there is no
        // item to attach to.
        if (index >= 0) ::SendMessageW(control, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
    }
}

int ListSelection(CWnd& page, int id)
{
    const HWND control = Control(page, id);
    // A combo box without a selection reports CB_ERR, which is -1, the same answer as for an
    // absent control.
    return control ? static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0)) : -1;
}

void SelectListItem(CWnd& page, int id, int index)
{
    if (const HWND control = Control(page, id)) ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

DWORD_PTR ListItemData(CWnd& page, int id, int index)
{
    const HWND control = Control(page, id);
    // Zero is returned for an absent control or a negative index, so it cannot be told apart from
    // an item whose data is 0.
    return control && index >= 0 ? static_cast<DWORD_PTR>(::SendMessageW(control, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)) : 0;
}

std::wstring ListItemText(CWnd& page, int id, int index)
{
    const HWND control = Control(page, id);
    if (!control || index < 0) return {};
    const LRESULT length = ::SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // CB_ERR for an index past the end must be caught before the length is used as a buffer size.
    if (length < 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void SetUpDownRange(CWnd& page, int id, int lower, int upper)
{
    if (const HWND control = Control(page, id)) ::SendMessageW(control, UDM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
}

}  // namespace zrconfig
