// LoginInterface: the login service "Veko.Platform.Service.LoginUI". It runs the login dialog,
// logs the quote session in through the session manager, follows the session's states and,
// after a failure, tries the next server of the same identity a bounded number of times, each
// after a delay; once the session is active it starts the login thread, which runs the
// post-login work and announces the quote login state.
//
//   40001     high-performance  SessionStatusRecord  states 0 (disconnected) and 5 (active)
//   10000003  normal            {"TimerID"}          the retry timer
//
// Threads: ShowLoginDialog, RestartLoginThread and QuoteLogout run on the user-interface
// thread; StartQuoteLogin there and on a normal-centre worker (the retry timer); the state
// handler on a high-performance worker. The receiver hands over one message at a time.
// m_lock guards currentServer, retryTimerId and loginDialogWindow and is held only to read
// or write them. m_threadLock serialises every replacement and stop of the login thread and is
// held while the old thread is waited for; the login thread takes neither lock. The login
// thread's slot is the component's, read and swapped under the component lock, never waited
// on under it. The three flags are atomic.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "platform/wintypes.h"
#include "sdk/component/LoginI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/SessionI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko::Login {

class ThisComponent;

class LoginInterface : public Kernel::ServiceInterface, public Interface::LoginI, public Kernel::MsgReceiver {
public:
    LoginInterface();
    ~LoginInterface() override;

    std::map<std::wstring, std::wstring> MakeProperties() override;
    // Subscribes to the session states and the timers and clears the state.
    void OnStart() override;
    // Leaves the centres, deletes the retry timer and stops the login thread.
    void OnStop() override;

    bool ShowLoginDialog(const Json::Value& parameters) override;
    void StartQuoteLogin(const Json::Value& request) override;
    void RestartLoginThread(const Json::Value& unused) override;
    void QuoteLogout(const Json::Value& unused) override;

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // What the login dialog hands over: the window that receives the reports, and the server
    // record of the login it starts.
    void SetLoginDialogWindow(HWND window);
    HWND LoginDialogWindow();
    void SetCurrentServer(const Json::Value& server);
    Json::Value CurrentServer();

    Json::Value RetryTimerId();
    bool IsDialogShown() const { return dialogShown.load(); }
    bool IsLoginStarted() const { return loginStarted.load(); }
    bool IsLoggedIn() const { return loggedIn.load(); }

private:
    void OnDisconnected(const Json::Value& sessionId);
    void OnConnected();
    void OnRetryTimer(const Json::Value& payload);
    // A new timer replaces (and deletes) the one kept; false when there is no time service or
    // the timer cannot be armed.
    bool ArmRetryTimer(int remaining);
    void DeleteRetryTimer();
    void ReplaceLoginThread(bool offlineMode);
    void StopLoginThread();
    // Under m_threadLock: takes the login thread out of its slot, stops it and waits for it.
    static void StopHeldLoginThread(ThisComponent& component);
    void ReportError(const std::wstring& text, bool retry);
    bool PostToDialog(UINT message, WPARAM wParam, LPARAM lParam);
    std::wstring CurrentIdentity();

    std::mutex m_lock;
    std::mutex m_threadLock;
    // Set by the stop hook, under m_threadLock: a state message still being handled then
    // starts no login thread.
    bool m_stopped { false };
    HWND loginDialogWindow {};
    Json::Value currentServer;
    Json::Value retryTimerId;
    // Never set: nothing tells the service that a login succeeded, so every login thread runs
    // as a first login.
    std::atomic<bool> loggedIn { false };
    std::atomic<bool> loginStarted { false };
    std::atomic<bool> dialogShown { false };
};

}  // namespace Veko::Login
