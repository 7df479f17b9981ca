// The login's own threads: LoginThread runs the post-login work once and announces the quote
// login state; VLoginThread logs the virtual-instrument session in and checks its name tables.
//
// Both are stopped cooperatively through the run flag of StoppableThread.
#pragma once

#include <functional>

#include "platform/wintypes.h"
#include "sdk/json/value.h"
#include "threads/StoppableThread.h"

namespace Veko::Login {

class LoginThread : public StoppableThread {
public:
    // The post-login work: true when the whole sequence ran to its end.
    using Business = std::function<bool(LoginThread&)>;

    LoginThread(HWND loginDialogWindow, bool reloginMode, bool offlineMode);
    // Tests give the work to run.
    LoginThread(HWND loginDialogWindow, bool reloginMode, bool offlineMode, Business business);

    // The work, then 10000103 on the normal centre: "Login" (with "Relogin" for a relogin)
    // when it succeeded, else "Logout".
    void run() override;

    const HWND loginDialogWindow;
    const bool reloginMode;
    const bool offlineMode;

private:
    Business m_business;
};

class VLoginThread : public StoppableThread {
public:
    explicit VLoginThread(Json::Value sessionId) : sessionId(std::move(sessionId)) {}

    void run() override;

    const Json::Value sessionId;
};

// The body of a 10000103 message.
Json::Value QuoteLoginState(bool loggedIn, bool relogin);

}  // namespace Veko::Login
