// Finds the quote login dialog and its controls from anywhere in the program, for the players
// that act as its user (the end-to-end test's, the demo's).
#pragma once

#include <functional>
#include <string>

#include "platform/winuser.h"

namespace logintest {

// The dialog's inputs are panels holding the real controls, each by its id.
inline constexpr int LoginAccountPanel = 5019;
inline constexpr int LoginPasswordPanel = 5025;
inline constexpr int LoginPanelEdit = 5019;
inline constexpr int LoginRememberCheck = 5027;
inline constexpr int LoginButton = 5003;

inline std::wstring WindowText(HWND window)
{
    wchar_t text[256] {};
    GetWindowTextW(window, text, 256);
    return text;
}

inline bool IsQuoteLoginDialog(HWND window) { return !GetParent(window) && WindowText(window).ends_with(L"行情登录"); }

inline HWND QuoteLoginDialog()
{
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsQuoteLoginDialog(w)) return w;
    return HWND();
}

inline std::function<HWND()> LoginControl(int id)
{
    return [=] { return GetDlgItem(QuoteLoginDialog(), id); };
}

inline std::function<HWND()> LoginPanelControl(int panel, int control)
{
    return [=] { return GetDlgItem(GetDlgItem(QuoteLoginDialog(), panel), control); };
}

}  // namespace logintest
