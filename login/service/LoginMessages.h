// The window messages through which the login service and its post-login work report to the
// login dialog, and the numbered messages the service posts.
#pragma once

#include <cstdint>

#include "platform/winuser.h"

namespace Veko::Login {

// wParam the step (1 logging in to the current server), lParam its argument.
inline constexpr UINT WM_LOGIN_PROGRESS = WM_USER + 1;
inline constexpr UINT WM_LOGIN_DONE = WM_USER + 2;
// wParam the container string-table id of the text, lParam non-zero when the controls come back.
inline constexpr UINT WM_LOGIN_ERROR = WM_USER + 3;
// lParam non-zero enables the controls.
inline constexpr UINT WM_LOGIN_ENABLE = WM_USER + 4;
inline constexpr UINT WM_LOGIN_NOTIFY = WM_USER + 6;

// Normal centre: {"SessionType": "QuoteSession", "State": "Login" or "Logout"} with "Relogin"
// or "BreakNotify" when they apply.
inline constexpr std::uint32_t MsgQuoteLoginState = 10000103;
// Normal centre, no body: the data component reloads each market's saved item records.
inline constexpr std::uint32_t MsgReloadItemRecords = 10000860;

}  // namespace Veko::Login
