// How ShowLoginDialog runs the login dialog, and the process-wide state of the second
// component list that the dialog loads.
//
// ShowLoginDialog runs the login dialog CDlgLogin, unless a runner was set (tests of the service
// set one that plays the dialog).
#pragma once

#include <atomic>
#include <functional>

#include "platform/wintypes.h"
#include "sdk/json/value.h"

namespace Veko::Login {

class LoginInterface;

// Runs the dialog modally on the calling thread with a copy of the dialog parameter; the
// dialog's result (IDOK after a login).
using LoginDialogRunner = std::function<INT_PTR(LoginInterface& service, const Json::Value& parameter)>;

void SetLoginDialogRunner(LoginDialogRunner runner);
INT_PTR RunLoginDialog(LoginInterface& service, const Json::Value& parameter);

inline constexpr int SecondListNotLoaded = 0;
inline constexpr int SecondListLoading = 1;
inline constexpr int SecondListLoaded = 2;
std::atomic<int>& SecondComponentListState();

}  // namespace Veko::Login
