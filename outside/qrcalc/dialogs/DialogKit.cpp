/*
 * Carries text and numbers between dialog controls and the strings and doubles the dialogs work
 * with. Carriage returns exist only on the control's side: setting a text adds them and reading it
 * removes them.
 */
#include "DialogKit.h"

#include <charconv>
#include <cmath>

#include "FormulaDialogs.h"
#include "Text.h"
#include "platform/afx/afxwin.h"
#include "platform/windlg.h"

namespace qrcalc::dialogs {

std::wstring ControlText(HWND dialog, int id)
{
    const HWND control = ::GetDlgItem(dialog, id);
    if (!control) return {};
    const int length = ::GetWindowTextLengthW(control);
    // One extra place for the terminating null; the resize below then cuts to what was really
    // copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
    std::erase(text, L'\r');
    return text;
}

void SetControlText(HWND dialog, int id, std::wstring_view text)
{
    std::wstring shown;
    shown.reserve(text.size());
    for (const wchar_t c : text) {
        // Otherwise a text that already has "\r\n" would end its lines with "\r\r\n".
        if (c == L'\r') continue;
        if (c == L'\n') shown += L"\r\n";
        else shown.push_back(c);
    }
    ::SetDlgItemTextW(dialog, id, shown.c_str());
}

std::optional<double> ParseTypedNumber(std::wstring_view text)
{
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
    return ParseNumber(text);
}

std::wstring NumberText(double value)
{
    char buffer[64];
    // to_chars ignores the locale, so the decimal sign is a point everywhere.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::wstring(buffer, end) : L"0";
}

CWnd* DialogOwner()
{
    const HWND active = ::GetActiveWindow();
    return active ? CWnd::FromHandle(active) : nullptr;
}

int Notice(HWND owner, const std::wstring& text, unsigned type)
{
    // MB_OK is itself 0, so passing it alone also brings the information icon.
    return ::MessageBoxW(owner, text.c_str(), NoticeCaption, type ? type : MB_OK | MB_ICONINFORMATION);
}

}  // namespace qrcalc::dialogs
