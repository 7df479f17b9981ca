// The window messages through which the login service and its post-login work report to the
// login dialog, and the numbered messages the service posts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/winuser.h"

namespace Veko::Login {

// wParam the step (1 logging in to the current server), lParam its argument: a market
// identifier (steps 5 and 18), or for step 9 a std::wstring* naming the file, which the
// receiver owns (TakeProgressFileName); else 0.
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
// Normal centre, {"Step": name}: how far the post-login work has come, for other components.
inline constexpr std::uint32_t MsgLoginStep = 10000104;
// High-performance centre, no data: a normal run has declared the session's business complete.
inline constexpr std::uint32_t MsgLoginBusinessDone = 40004;

// The step-9 argument of WM_LOGIN_PROGRESS, and its release by the receiver.
inline LPARAM ProgressFileNameParam(std::wstring* name) { return reinterpret_cast<LPARAM>(name); }
inline std::wstring TakeProgressFileName(LPARAM argument)
{
    std::unique_ptr<std::wstring> name(reinterpret_cast<std::wstring*>(argument));
    return name ? *name : std::wstring();
}

}  // namespace Veko::Login
