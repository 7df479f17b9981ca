// How ShowLoginDialog runs the login dialog, and the process-wide state of the second
// component list that the dialog loads.
//
// The login dialog itself is not built yet: until it is, ShowLoginDialog runs whatever runner
// was set (tests set one that plays the dialog), and without one the dialog ends at once with
// IDCANCEL.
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
