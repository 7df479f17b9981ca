// Unattended headless runs: a modal dialog nobody can see ends with its default answer and
// says so on standard error, instead of waiting for input that never comes.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialog_state.h"
#include "platform/codec.h"
#include "platform/headless.h"

namespace {

// -1: not chosen yet, the environment decides; 0 and 1: set by the program.
std::atomic<int> g_unattended { -1 };

std::wstring TextOf(HWND hwnd)
{
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
    return text;
}

bool IsStatic(HWND hwnd)
{
    wchar_t name[32] {};
    GetClassNameW(hwnd, name, 32);
    return std::wstring(name) == L"Static";
}

// The caption, the texts the dialog shows and the answer, on one line.
void Report(HWND dialog, const std::wstring& answer)
{
    std::wstring line = L"[" + TextOf(dialog) + L"]";
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const std::wstring text = TextOf(c);
        if (IsStatic(c) && !text.empty()) line += L" " + text;
    }
    for (wchar_t& ch : line)
        if (ch == L'\r' || ch == L'\n') ch = L' ';
    line += L" -> " + answer;
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, platform::WideToUtf8(line).c_str());
    std::fflush(stderr);
}

}  // namespace

namespace platform::headless {

void SetUnattended(bool unattended) { g_unattended = unattended ? 1 : 0; }

bool IsUnattended()
{
    const int chosen = g_unattended.load();
    if (chosen >= 0) return chosen == 1 && IsHeadless();
    return IsHeadless() && std::getenv("VEKO_HEADLESS");
}

}  // namespace platform::headless

namespace platform::dialogs {

void AnswerUnattended(HWND dialog, const std::function<bool()>& ended, const std::function<void(INT_PTR)>& end)
{
    const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    const int id = HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(def)) : IDOK;
    const HWND button = GetDlgItem(dialog, id);
    std::wstring name = button ? TextOf(button) : L"";
    if (name.empty()) name = L"#" + std::to_wstring(id);
    Report(dialog, name);
    // As Enter on the default button, so the dialog's own handler reads its controls; a dialog
    // that ignores it gets Esc, and one that ignores both is ended.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), static_cast<LPARAM>(button.value));
    if (!ended() && IsWindow(dialog)) SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (!ended() && IsWindow(dialog)) end(IDCANCEL);
}

}  // namespace platform::dialogs
