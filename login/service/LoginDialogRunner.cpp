/*
 * Runs the login dialog through a replaceable function, and owns the atomic load state of the
 * second component list.
 */
#include "service/LoginDialogRunner.h"

#include <mutex>
#include <utility>

#include "dialog/DlgLogin.h"

namespace Veko::Login {

namespace {

std::mutex g_runnerLock;
LoginDialogRunner g_runner;

}  // namespace

void SetLoginDialogRunner(LoginDialogRunner runner)
{
    std::lock_guard lock(g_runnerLock);
    g_runner = std::move(runner);
}

INT_PTR RunLoginDialog(LoginInterface& service, const Json::Value& parameter)
{
    LoginDialogRunner runner;
    {
        std::lock_guard lock(g_runnerLock);
        // Copied out so that the lock is free while the modal dialog runs and SetLoginDialogRunner
        // is not blocked.
        runner = g_runner;
    }
    return runner ? runner(service, parameter) : RunDlgLogin(parameter);
}

std::atomic<int>& SecondComponentListState()
{
    static std::atomic<int> state { SecondListNotLoaded };
    return state;
}

}  // namespace Veko::Login
