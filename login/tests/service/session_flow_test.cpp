// The login service's session flow over fakes: the states of the quote session, the change of
// servers, the retry timer, the login thread and the dialog run.
#include <gtest/gtest.h>

#include <future>

#include "../support/LoginStage.h"
#include "component/ThisComponent.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/kernel/JPath.h"
#include "service/LoginDialogRunner.h"
#include "service/LoginInterface.h"
#include "service/LoginMessages.h"
#include "service/LoginThreads.h"

namespace {

using namespace logintest;
using Veko::Interface::SessionStatusRecord;
using Veko::Login::LoginInterface;
using Veko::Login::ThisComponent;
using Veko::Login::WM_LOGIN_ERROR;
using Veko::Login::WM_LOGIN_PROGRESS;

// The number under which login states are posted on the normal message centre. States() filters
// the recorded posts by it.
constexpr std::uint32_t MsgLoginState = 10000103;

// Tests compare whole server objects, so both sides are built here: two calls with the same
// identity give equal values.
Json::Value Server(const wchar_t* identity)
{
    Json::Value server(Json::objectValue);
    server[L"Identity"] = identity;
    server[L"Name"] = L"测试服务器";
    return server;
}

// Drives the service without real timers or a network. StartLogin repeats the dialog's steps,
// State and Fire hand messages straight to the service's handlers, and the fakes record what the
// service did in return. Because these handlers are called directly, a test can check their
// effects on the next line; only work on the login thread has to be waited for.
class SessionFlow : public LoginStage {
protected:
    SessionFlow()
    {
        // The fakes go in before OnStart, because OnStart registers the service with both message
        // centres.
        AddEverything();
        service->OnStart();
        service->SetLoginDialogWindow(window.Handle());
    }
    ~SessionFlow() override
    {
        // The runner is global and its lambdas capture locals of the test by reference, so it must
        // not outlive the test. OnStop then also runs for tests that have already stopped the
        // service.
        Veko::Login::SetLoginDialogRunner({});
        service->OnStop();
    }

    // The dialog's steps: the window, the server count, the current server, the login.
    void StartLogin(const wchar_t* identity = L"a:1")
    {
        // Zero means "back to the configured number", not "none left": with the default setting, 5
        // changes are available after this call.
        servers->SetBackupServerCount(0);
        // The current server is set before the login, as a later failure is reported against its
        // identity.
        service->SetCurrentServer(Server(identity));
        service->StartQuoteLogin(Server(identity));
    }
    void State(int state, const std::wstring& type = L"QuoteSession")
    {
        // The record lives on this stack frame and is passed by address, so it is valid only
        // during the call.
        SessionStatusRecord record;
        record.sessionId = sessions->Session()->GetSessionID();
        record.sessionType = type;
        record.newState = state;
        service->OnHPMsg(Veko::Interface::MsgSessionStatus, &record, Json::Value());
    }
    void Fire(const Json::Value& timerId)
    {
        Json::Value payload(Json::objectValue);
        // A null id leaves the member out altogether, which gives a timer message without an id.
        if (!timerId.isNull()) payload[L"TimerID"] = timerId;
        service->OnVekoNotify(Veko::Interface::MsgTimerFired, payload, Json::Value());
    }
    // The error reports that reached the window since the last call: their texts and lParams.
    std::vector<std::pair<std::wstring, LPARAM>> Errors()
    {
        std::vector<std::pair<std::wstring, LPARAM>> errors;
        const auto messages = window.Messages();
        // The position is kept between calls, so each report is returned once. The message carries
        // only a number for its text, and TakeString fetches that text from the container's string
        // table.
        for (; m_seen < messages.size(); ++m_seen) {
            const auto& m = messages[m_seen];
            if (m.message == WM_LOGIN_ERROR) errors.emplace_back(container->TakeString(static_cast<std::int32_t>(m.wParam)), m.lParam);
        }
        return errors;
    }
    int Progress()
    {
        int steps = 0;
        // Unlike Errors, this counts from the window's first message on every call, so the result
        // is a running total.
        for (const auto& m : window.Messages()) steps += m.message == WM_LOGIN_PROGRESS && m.wParam == 1 ? 1 : 0;
        return steps;
    }
    bool Destroyed() const
    {
        for (const auto& line : sessions->Journal())
            if (line.starts_with(L"DestroySession")) return true;
        return false;
    }
    std::vector<Posted> States() { return normal->Of(MsgLoginState); }

    // Declared before the service, so the component is made first and destroyed last.
    Handle<ThisComponent> component { new ThisComponent(Handle<Veko::Interface::ContainerI>(container.get())) };
    Handle<LoginInterface> service { new LoginInterface };
    ReportWindow window;

private:
    std::size_t m_seen { 0 };
};

TEST_F(SessionFlow, StartAndStopHooksSubscribeAndLeave)
{
    EXPECT_EQ(service->GetName(), L"Veko.Platform.Service.LoginUI");
    EXPECT_EQ(service->GetFullName(), L"Veko.Platform.Service.LoginUI.1");
    EXPECT_EQ(service->GetProperties(), (std::map<std::wstring, std::wstring> { { L"Text", L"登录界面" } }));
    EXPECT_EQ(highPerformance->Registrations(Veko::Interface::MsgSessionStatus), 1u);
    EXPECT_EQ(normal->Registrations(Veko::Interface::MsgTimerFired), 1u);
    EXPECT_TRUE(service->CurrentServer().isNull());
    EXPECT_FALSE(service->IsLoggedIn() || service->IsLoginStarted() || service->IsDialogShown());

    StartLogin();
    State(0);
    // A live timer is needed here; without one, the check for no live timers after OnStop would
    // prove nothing.
    ASSERT_FALSE(service->RetryTimerId().isNull());
    service->OnStop();
    EXPECT_EQ(highPerformance->Registrations(Veko::Interface::MsgSessionStatus), 0u);
    EXPECT_EQ(normal->Registrations(Veko::Interface::MsgTimerFired), 0u);
    EXPECT_EQ(timers->LiveTimers(), 0);
}

TEST_F(SessionFlow, FailureWithChangesLeftTriesTheNextServerAfterTheInterval)
{
    // A value different from the default of 5000 shows that the timer uses the file's setting.
    WriteCfg("Server.ini", "[Option]\r\nChangeServerInterval=50\r\n");
    StartLogin();
    sessions->Session()->SetInfo(Json::Value(Json::objectValue));
    Json::Value info(Json::objectValue);
    info[L"ErrMsg"] = L"网络连接失败(111)";
    sessions->Session()->SetInfo(info);
    State(0);

    const Json::Value timerId = service->RetryTimerId();
    ASSERT_FALSE(timerId.isNull());
    EXPECT_EQ(timers->StartedOneShot(50), timerId);
    // The log gives the number before this failure is counted and the server manager's count the
    // number after it: 5, then 4. The log line of the change itself then says 4.
    EXPECT_TRUE(logger.Has(L"行情|设置更换服务器定时器|剩余次数5"));
    EXPECT_EQ(servers->count.load(), 4);
    EXPECT_EQ(servers->Calls().back(), L"ReportServerFailure a:1 1");
    // While a retry is pending, the text gets a suffix and lParam is 0. A login that has ended
    // reports the bare text with lParam 1.
    EXPECT_EQ(Errors(), (std::vector<std::pair<std::wstring, LPARAM>> { { L"网络连接失败(111) 等待重试", 0 } }));
    // The session is kept for the next attempt and no logout is announced, since the login is
    // still under way.
    EXPECT_FALSE(Destroyed());
    EXPECT_TRUE(States().empty());

    servers->next = Server(L"b:2");
    Fire(timerId);
    EXPECT_EQ(service->CurrentServer(), Server(L"b:2"));
    EXPECT_TRUE(logger.Has(L"行情|更换服务器|b:2|剩余次数4"));
    const auto logins = sessions->Session()->Logins();
    // Both logins are recorded on one session: changing the server logs in again on it and does
    // not create another.
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins.back()[L"Identity"], Json::Value(L"b:2"));
    // One step comes from StartLogin and one from the change of server.
    EXPECT_EQ(Progress(), 2);

    // The next failure's timer replaces the first, which is deleted.
    State(0);
    const Json::Value second = service->RetryTimerId();
    EXPECT_NE(second, timerId);
    EXPECT_TRUE(timers->timers[timerId.asString()].deleted);
    EXPECT_EQ(timers->LiveTimers(), 1);
    EXPECT_TRUE(logger.Has(L"行情|设置更换服务器定时器|剩余次数4"));
}

TEST_F(SessionFlow, WithoutARetryTheSessionGoesAndTheControlsComeBack)
{
    struct Case {
        const char* name;
        int count;
        int closeReason;
        const wchar_t* identity;
        bool timeService;
        bool dialogShown;
    };
    // The first four rows each take away one condition for a retry: a change left, a close reason
    // that allows it, a server identity, and a time service. The last row repeats the first with
    // the dialog open, where the failure must not be announced to the rest of the program.
    const Case cases[] = {
        { "no changes left", 0, 0, L"a:1", true, false },
        { "failed with an error", 5, 4, L"a:1", true, false },
        { "no server identity", 5, 0, L"", true, false },
        { "no time service", 5, 0, L"a:1", false, false },
        { "dialog still shown", 0, 0, L"a:1", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.timeService) Remove(timers);
        // Set before StartLogin, because the reset in there takes over the configured number.
        servers->configured = c.count;
        StartLogin(c.identity);
        const auto session = sessions->Session();
        session->closeReason = c.closeReason;
        Json::Value info(Json::objectValue);
        info[L"ErrMsg"] = L"登录被拒绝(1001)";
        session->SetInfo(info);
        const std::size_t before = States().size();
        // ShowLoginDialog logs out before it calls the runner, so the session made above is gone
        // by then. The login and its error text therefore have to be set up again inside the
        // runner.
        if (c.dialogShown) {
            Veko::Login::SetLoginDialogRunner([&](LoginInterface&, const Json::Value&) {
                StartLogin(c.identity);
                sessions->Session()->SetInfo(info);
                State(0);
                return INT_PTR(IDCANCEL);
            });
            Errors();
            service->ShowLoginDialog(Json::Value());
        } else {
            State(0);
        }
        EXPECT_TRUE(service->RetryTimerId().isNull());
        EXPECT_TRUE(Destroyed());
        EXPECT_TRUE(logger.Has(L"行情|不再尝试更换服务器"));
        EXPECT_EQ(Errors(), (std::vector<std::pair<std::wstring, LPARAM>> { { L"登录被拒绝(1001)", 1 } }));
        const auto states = States();
        if (c.dialogShown) {
            // Only the logout before the dialog.
            ASSERT_EQ(states.size(), before + 1);
            // BreakNotify marks a logout caused by a failure. The logout before the dialog is a
            // plain one and lacks the member.
            EXPECT_FALSE(states.back().payload.isMember(L"BreakNotify"));
        } else {
            ASSERT_EQ(states.size(), before + 1);
            Json::Value expected(Json::objectValue);
            expected[L"SessionType"] = L"QuoteSession";
            expected[L"State"] = L"Logout";
            expected[L"BreakNotify"] = true;
            EXPECT_EQ(states.back().payload, expected);
            EXPECT_NE(states.back().sender, nullptr);
        }
        // The runner refers to this pass's variables, so it is removed before they go out of
        // scope.
        Veko::Login::SetLoginDialogRunner({});
        if (!c.timeService) Add(timers);
        // A new manager starts with an empty journal. With the old one, Destroyed() would already
        // be true in the next row. The old one is removed first, while the handle still refers to
        // it.
        Remove(sessions);
        sessions = Handle<FakeSessionMgr>(new FakeSessionMgr);
        Add(sessions);
    }
}

TEST_F(SessionFlow, TheIntervalIsReadWhenTheTimerIsMade)
{
    struct Case {
        const char* line;
        int dueTime;
    };
    const Case cases[] = {
        { "", 5000 },
        { "ChangeServerInterval=abc\r\n", 5000 },
        { "ChangeServerInterval=\r\n", 5000 },
        { "ChangeServerInterval=250\r\n", 250 },
        // The time service refuses a timer due at once; the next server is tried at once.
        { "ChangeServerInterval=0\r\n", 1 },
        { "ChangeServerInterval=-7\r\n", 1 },
    };
    for (const Case& c : cases) {
        // The service keeps running while the file changes, so a value read once at start would
        // fail from the second differing row on.
        WriteCfg("Server.ini", std::string("[Option]\r\n") + c.line);
        // Each login resets the number of changes. Without that, the six failures of this table
        // would use up the five changes and the last row would get no timer.
        StartLogin();
        State(0);
        const Json::Value timerId = service->RetryTimerId();
        ASSERT_FALSE(timerId.isNull()) << c.line;
        EXPECT_EQ(timers->StartedOneShot(c.dueTime), timerId) << c.line;
    }
}

TEST_F(SessionFlow, AStoppedServiceStartsNoLoginThread)
{
    Veko::Login::SetLoginDialogRunner([&](LoginInterface& login, const Json::Value&) {
        // A started login with the dialog showing is the situation in which state 5 starts a
        // thread, so the stop alone has to prevent it here.
        StartLogin();
        login.OnStop();
        // A state message that was on its way when the service stopped.
        State(5);
        EXPECT_FALSE(component->LoginThread());
        return INT_PTR(IDCANCEL);
    });
    service->ShowLoginDialog(Json::Value());
}

TEST_F(SessionFlow, SomeDisconnectsChangeNothing)
{
    // Not started: no login since the service started.
    sessions->Session();
    // The session type and the state would count as a failure; only the missing login start holds
    // the service back.
    State(0);
    EXPECT_TRUE(servers->Calls().empty());

    StartLogin();
    // Taken after StartLogin, which itself calls the server manager.
    const auto before = servers->Calls().size();
    // Another session type, another state, no data.
    State(0, L"MsgSession");
    State(3);
    service->OnHPMsg(Veko::Interface::MsgSessionStatus, nullptr, Json::Value());
    service->OnHPMsg(40002, nullptr, Json::Value());
    EXPECT_EQ(servers->Calls().size(), before);

    // The server is locked: the session's own reconnection goes on.
    WriteCfg("Server.ini", "[Server]\r\nLockServerOnly=1\r\nLockedOnServer=a:1\r\n");
    State(0);
    EXPECT_EQ(servers->Calls().size(), before);
    // An empty LockedOnServer lifts the lock although LockServerOnly stays 1. The next check thus
    // depends on the missing manager and not on the lock.
    WriteCfg("Server.ini", "[Server]\r\nLockServerOnly=1\r\nLockedOnServer=\r\n");
    // Without the server manager nothing happens either.
    Remove(servers);
    State(0);
    Add(servers);
    EXPECT_EQ(servers->Calls().size(), before);

    // A session that logged out, or one the manager no longer knows, resets the count only.
    sessions->Session()->closeReason = 1;
    State(0);
    EXPECT_EQ(servers->Calls().back(), L"SetBackupServerCount 0");
    SessionStatusRecord unknown;
    unknown.sessionId = Json::Value(L"gone");
    unknown.sessionType = L"QuoteSession";
    service->OnHPMsg(Veko::Interface::MsgSessionStatus, &unknown, Json::Value());
    // One call for the session that logged out and one for the unknown id, both of them the reset
    // to the configured count.
    EXPECT_EQ(servers->Calls().size(), before + 2);
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(service->RetryTimerId().isNull());
    EXPECT_FALSE(Destroyed());
}

TEST_F(SessionFlow, AnErrorWithoutATextIsANetworkError)
{
    // With no change left, the report comes without the retry suffix, so the whole text can be
    // compared.
    servers->configured = 0;
    // Three ways to have no usable text: no member, a number, and an empty text.
    for (const Json::Value& message : { Json::Value(), Json::Value(42), Json::Value(L"") }) {
        StartLogin();
        Json::Value info(Json::objectValue);
        if (!message.isNull()) info[L"ErrMsg"] = message;
        sessions->Session()->SetInfo(info);
        State(0);
        EXPECT_EQ(Errors(), (std::vector<std::pair<std::wstring, LPARAM>> { { L"网络错误", 1 } }));
    }
    // With the window gone nothing is posted and no text waits in the string table.
    window.Destroy();
    StartLogin();
    State(0);
    // A text stored for a message that cannot be posted would never be taken. The count can be
    // zero because Errors() took the texts of the three passes above.
    EXPECT_EQ(container->StringCount(), 0u);
}

TEST_F(SessionFlow, OnlyTheRetryTimerOfAStartedLoginChangesServers)
{
    // No retry timer yet: a timer message without an id is not taken for it.
    StartLogin();
    // With no timer, the service's timer id is null, and so is the id missing from this payload. A
    // bare comparison would find them equal and change the server.
    Fire(Json::Value());
    State(0);
    const Json::Value timerId = service->RetryTimerId();
    servers->next = Server(L"b:2");
    Fire(Json::Value(L"T999"));
    Fire(Json::Value());
    // A payload that is not an object has no TimerID to look up and must simply be ignored.
    service->OnVekoNotify(Veko::Interface::MsgTimerFired, Json::Value(L"text"), Json::Value());
    for (const auto& call : servers->Calls()) EXPECT_FALSE(call.starts_with(L"GetNextRTDataServer"));

    // Showing the dialog again takes the timer down before it can fire.
    Veko::Login::SetLoginDialogRunner([&](LoginInterface&, const Json::Value&) {
        // This plays a timer message that was already on its way when ShowLoginDialog dropped the
        // timer: the old id no longer matches.
        Fire(timerId);
        return INT_PTR(IDCANCEL);
    });
    service->ShowLoginDialog(Json::Value());
    for (const auto& call : servers->Calls()) EXPECT_FALSE(call.starts_with(L"GetNextRTDataServer"));
    EXPECT_EQ(service->CurrentServer(), Server(L"a:1"));

    // A failed look-up leaves the server as it was, and the login goes on with it.
    Veko::Login::SetLoginDialogRunner({});
    StartLogin();
    State(0);
    // A null answer plays the failed look-up. The attempt is still used up, so the log shows 4
    // changes left for the unchanged server.
    servers->next = Json::Value();
    Fire(service->RetryTimerId());
    EXPECT_EQ(service->CurrentServer(), Server(L"a:1"));
    EXPECT_TRUE(logger.Has(L"行情|更换服务器|a:1|剩余次数4"));
}

TEST_F(SessionFlow, ActiveSessionStartsTheLoginThreadOnlyWhileTheDialogShows)
{
    // After the login (no dialog): the count is reset, no thread starts.
    StartLogin();
    State(5);
    EXPECT_TRUE(logger.Has(L"行情|会话已连接"));
    EXPECT_TRUE(logger.Has(L"行情|重置服务器更换次数|5"));
    EXPECT_FALSE(component->LoginThread());
    // Counted from the end of the record: exactly two calls follow the selection of the server.
    EXPECT_EQ(servers->Calls()[servers->Calls().size() - 3], L"SelectServer a:1");

    Veko::Login::SetLoginDialogRunner([&](LoginInterface& login, const Json::Value& parameter) {
        EXPECT_TRUE(login.IsDialogShown());
        EXPECT_EQ(parameter, Json::Value(L"p"));
        StartLogin();
        State(5);
        // The handle keeps the first thread object alive after its replacement, so its state can
        // still be asked for.
        const auto first = component->LoginThread();
        EXPECT_TRUE(first);
        // A second activation replaces the thread once the first has ended.
        State(5);
        EXPECT_FALSE(first->IsRunning());
        EXPECT_NE(component->LoginThread().get(), first.get());
        return INT_PTR(IDOK);
    });
    EXPECT_TRUE(service->ShowLoginDialog(Json::Value(L"p")));
    EXPECT_FALSE(service->IsDialogShown());
    EXPECT_TRUE(logger.Has(L"行情|启动数据下载及初始化线程"));

    // QuoteLogout's "Logout" (with the service as sender), then each thread's (without one).
    const auto states = normal->WaitFor(MsgLoginState, 3);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_NE(states[0].sender, nullptr);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(states[i].payload[L"State"], Json::Value(L"Logout"));
        EXPECT_EQ(states[i].sender, nullptr);
    }
}

TEST_F(SessionFlow, ShowLoginDialogLogsOutFirstAndAnswersOnlyAnOk)
{
    SetTree(L"jpath://KRLT/Veko/System/Quote/QuoteLoginPwd", Json::Value(L"p1"));
    // Held here so that its logout count can be read after the manager has destroyed the session.
    const auto session = sessions->Session();
    struct Case {
        bool runner;
        INT_PTR result;
        bool answer;
    };
    // The first case takes the session down. The later ones find none, so the journal still ends
    // with S1 and the logout count stays 1. The result -1 shows that any value other than IDOK
    // counts as "no", not just a cancel.
    for (const Case c : { Case { false, 0, false }, Case { true, IDCANCEL, false }, Case { true, IDOK, true }, Case { true, -1, false } }) {
        bool ran = false;
        if (c.runner) {
            Veko::Login::SetLoginDialogRunner([&](LoginInterface&, const Json::Value&) {
                ran = true;
                // The earlier session was taken down before the dialog opened.
                EXPECT_EQ(sessions->Journal().back(), L"DestroySession S1");
                EXPECT_EQ(session->logouts.load(), 1);
                return c.result;
            });
        } else {
            // Without a runner the login dialog itself runs; unattended, it is closed unanswered.
            Veko::Login::SetLoginDialogRunner({});
            platform::headless::SetUnattended(true);
        }
        EXPECT_EQ(service->ShowLoginDialog(Json::Value()), c.answer);
        platform::headless::SetUnattended(false);
        EXPECT_EQ(ran, c.runner);
        EXPECT_TRUE(logger.Has(L"行情|弹出登录对话框"));
    }
    // The fallback "?" tells a missing value from an emptied one: the password entry is still
    // there but holds no text.
    EXPECT_EQ(GetJPathString(L"jpath://KRLT/Veko/System/Quote/QuoteLoginPwd", L"?"), L"");
}

TEST_F(SessionFlow, ShowLoginDialogWaitsWhileTheSecondListLoads)
{
    auto& state = Veko::Login::SecondComponentListState();
    state = Veko::Login::SecondListLoading;
    std::atomic<bool> returned { false };
    Veko::Login::SetLoginDialogRunner([&](LoginInterface&, const Json::Value&) { return INT_PTR(IDOK); });
    // The helper thread checks that the call is still waiting before it releases it. The flag is
    // set only after the call returns, so a ShowLoginDialog that did not wait would be noticed
    // after the 100 ms.
    auto loaded = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(returned.load());
        state = Veko::Login::SecondListLoaded;
    });
    EXPECT_TRUE(service->ShowLoginDialog(Json::Value()));
    returned = true;
    // The helper must be finished before the global state is put back, or it could still write to
    // it.
    loaded.get();
    state = Veko::Login::SecondListNotLoaded;
}

TEST_F(SessionFlow, QuoteLogoutStopsEverythingAndAlwaysAnnouncesTheLogout)
{
    // There is no session to end here, yet the logout is announced and the session manager is left
    // alone.
    service->QuoteLogout(Json::Value());
    ASSERT_EQ(States().size(), 1u);
    Json::Value logout(Json::objectValue);
    logout[L"SessionType"] = L"QuoteSession";
    logout[L"State"] = L"Logout";
    EXPECT_EQ(States()[0].payload, logout);
    EXPECT_TRUE(sessions->Journal().empty());

    SetTree(L"jpath://KRLT/Veko/System/Quote/QuoteLoginPwd", Json::Value(L"p1"));
    StartLogin();
    State(0);
    const Json::Value timerId = service->RetryTimerId();
    Veko::Login::SetLoginDialogRunner([&](LoginInterface&, const Json::Value&) {
        State(5);
        return INT_PTR(IDCANCEL);
    });
    service->ShowLoginDialog(Json::Value());
    StartLogin();
    const auto session = sessions->Session();
    service->QuoteLogout(Json::Value());
    // The timer belongs to the failure before the dialog. By now it has to be deleted and its id
    // forgotten, although a new login has been started since.
    EXPECT_TRUE(timers->timers[timerId.asString()].deleted);
    EXPECT_TRUE(service->RetryTimerId().isNull());
    EXPECT_FALSE(component->LoginThread());
    EXPECT_EQ(sessions->Journal().back(), L"DestroySession " + session->GetSessionID().asString());
    EXPECT_EQ(session->logouts.load(), 1);
    EXPECT_EQ(GetJPathString(L"jpath://KRLT/Veko/System/Quote/QuoteLoginPwd", L"?"), L"");
}

TEST_F(SessionFlow, OfflineRestartRunsTheWorkWithoutASession)
{
    // Without a dialog the work runs inside the call: the reload message is there on return and
    // the component holds no thread.
    service->RestartLoginThread(Json::Value());
    EXPECT_FALSE(component->LoginThread());
    EXPECT_EQ(Progress(), 1);
    EXPECT_EQ(normal->Of(Veko::Login::MsgReloadItemRecords).size(), 1u);

    Veko::Login::SetLoginDialogRunner([&](LoginInterface& login, const Json::Value&) {
        login.RestartLoginThread(Json::Value());
        // The component hands out the thread under a more general type; the cast gives access to
        // the mode flags.
        const auto thread = Handle<Veko::Login::LoginThread>::DynamicCast(component->LoginThread());
        EXPECT_TRUE(thread && thread->offlineMode && !thread->reloginMode);
        EXPECT_EQ(thread->loginDialogWindow, window.Handle());
        return INT_PTR(IDCANCEL);
    });
    service->ShowLoginDialog(Json::Value());
    // Read without waiting, so the thread started in the runner must have done its work by the
    // time ShowLoginDialog returns.
    EXPECT_EQ(normal->Of(Veko::Login::MsgReloadItemRecords).size(), 2u);
    EXPECT_TRUE(sessions->Journal().empty());
}

}  // namespace
