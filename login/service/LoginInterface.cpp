/*
 * Drives the quote login: it opens the dialog, logs the quote session in, and reacts to the
 * session's status messages. A connected session starts the login thread while the dialog is
 * shown; a lost one either arms a timer that tries the next backup server or is destroyed and
 * reported. The timer leads back into StartQuoteLogin, which closes the retry loop. m_lock guards
 * the window handle, the current server and the timer id, m_threadLock guards the replacing of the
 * login thread, and the flags loggedIn, loginStarted and dialogShown are atomic.
 */
#include "service/LoginInterface.h"

#include <chrono>
#include <thread>
#include <utility>

#include "component/LoginLog.h"
#include "component/ThisComponent.h"
#include "platform/windlg.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServerManageSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"
#include "service/LoginDialogRunner.h"
#include "service/LoginMessages.h"
#include "service/LoginRequest.h"
#include "service/LoginSettings.h"
#include "service/LoginThreads.h"

namespace Veko::Login {

namespace {

using Utility::Handle;

constexpr const wchar_t* QuoteSessionType = L"QuoteSession";
constexpr const wchar_t* QuotePasswordAddress = L"jpath://KRLT/Veko/System/Quote/QuoteLoginPwd";
// Session kinds the server change tells apart (the session's close reasons).
constexpr int KindLoggedOut = 1;
constexpr int KindFailedWithError = 4;
constexpr int StateDisconnected = 0;
constexpr int StateActive = 5;
constexpr int StepLoggingIn = 1;

Handle<Interface::SessionMgrI> SessionManager() { return Kernel::GetNamedService<Interface::SessionMgrI, L"QuoteSessionMgr">(); }
Handle<Interface::ServerManageSvcI> ServerManager()
{
    return Kernel::GetNamedService<Interface::ServerManageSvcI, L"ServerManageSvc">();
}
Handle<Interface::TimeServiceI> TimeService() { return Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">(); }

// The session must not be null. A missing or empty ErrMsg becomes the general network error text,
// so the dialog never gets an empty message.
std::wstring ErrorTextOf(const Handle<Interface::SessionI>& session)
{
    const std::wstring text = JsonGetWString(session->GetSessionInfo(), L"ErrMsg", L"");
    return text.empty() ? L"网络错误" : text;
}

}  // namespace

LoginInterface::LoginInterface() : ServiceInterface(LoginServiceName, 1) {}

// Detached while the locks and fields that the message handlers use still exist.
LoginInterface::~LoginInterface() { DetachHandler(); }

std::map<std::wstring, std::wstring> LoginInterface::MakeProperties() { return { { L"Text", L"登录界面" } }; }

// Session status arrives through OnHPMsg and timer events through OnVekoNotify, so the two are
// subscribed in different ways. Clearing m_stopped comes last and lets ReplaceLoginThread create
// threads again.
void LoginInterface::OnStart()
{
    if (m_msgHandler) {
        m_msgHandler->AddHPMsg(Interface::MsgSessionStatus);
        m_msgHandler->AddMsg(Interface::MsgTimerFired);
    }
    {
        std::lock_guard lock(m_lock);
        currentServer = Json::Value();
        retryTimerId = Json::Value();
    }
    loggedIn.exchange(false);
    loginStarted.exchange(false);
    dialogShown.exchange(false);
    std::lock_guard threads(m_threadLock);
    m_stopped = false;
}

void LoginInterface::OnStop()
{
    // Messages go first, so that no new disconnect arms another timer after the deletion below.
    if (m_msgHandler) m_msgHandler->RemoveAllMsgs();
    DeleteRetryTimer();
    {
        std::lock_guard threads(m_threadLock);
        // Set under the thread lock before the thread is stopped: a ReplaceLoginThread that waited
        // for the lock then sees the flag and starts nothing behind the stop.
        m_stopped = true;
    }
    StopLoginThread();
}

// Blocks until the dialog is closed, and after that for as long as the second component list is
// still loading, looking again every 10 ms. True means the dialog ended with IDOK.
bool LoginInterface::ShowLoginDialog(const Json::Value& parameters)
{
    LogLoginLine(L"行情|弹出登录对话框");
    dialogShown.exchange(true);
    // Cleared before the logout, because OnDisconnected ignores disconnects while it is false;
    // ending the old session thus causes no retry.
    loginStarted.exchange(false);
    QuoteLogout(Json::Value());
    const INT_PTR result = RunLoginDialog(*this, parameters);
    dialogShown.exchange(false);
    while (SecondComponentListState().load() == SecondListLoading) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return result == IDOK;
}

// Used for the first login and again by OnRetryTimer with the next server. When no manager or
// session can be had, the dialog is told through WM_LOGIN_ENABLE.
void LoginInterface::StartQuoteLogin(const Json::Value& request)
{
    // Set before Login, so that even an early disconnect passes the test in OnDisconnected.
    loginStarted.exchange(true);
    PostToDialog(WM_LOGIN_PROGRESS, StepLoggingIn, 0);
    const Json::Value completed = CompleteLoginRequest(request);

    const auto manager = SessionManager();
    if (!manager) {
        PostToDialog(WM_LOGIN_ENABLE, 0, 1);
        return;
    }
    // An existing quote session is logged in again, which is why a disconnect that will be retried
    // leaves it undestroyed. A new one is created just for the first login or after a logout.
    Handle<Interface::SessionI> session = manager->FindSessionByType(QuoteSessionType);
    if (!session) {
        Json::Value parameters(Json::objectValue);
        parameters[L"Default"] = true;
        parameters[L"SessionType"] = QuoteSessionType;
        session = manager->CreateSession(parameters);
    }
    if (!session) {
        PostToDialog(WM_LOGIN_ENABLE, 0, 1);
        return;
    }
    session->Login(completed);
    LogLoginLine(L"行情|开始行情登录");
}

void LoginInterface::RestartLoginThread(const Json::Value&)
{
    // A new thread, in offline mode, is started only while the dialog is shown; the two messages
    // below go out in either case.
    if (dialogShown.load()) ReplaceLoginThread(true);
    PostToDialog(WM_LOGIN_PROGRESS, StepLoggingIn, 0);
    PostJsonMsg(MsgReloadItemRecords, Json::Value());
}

// Takes things down in order: the timer, so that no retry logs in again meanwhile, then the login
// thread, then the session it may be working with. The logged-out state is posted at the end even
// when there was no session.
void LoginInterface::QuoteLogout(const Json::Value&)
{
    DeleteRetryTimer();
    StopLoginThread();
    if (const auto manager = SessionManager()) {
        if (const auto session = manager->FindSessionByType(QuoteSessionType)) {
            // The local handle keeps the session usable for the Logout call after the manager has
            // given it up.
            manager->DestroySession(session->GetSessionID());
            session->Logout(Json::Value());
        }
    }
    // The password is not needed once the session is gone; it must not wait in the tree.
    if (!GetJPathString(QuotePasswordAddress, L"").empty())
        if (const auto container = GetContainer()) container->SetJPathValue(QuotePasswordAddress, Json::Value(L""));
    PostJsonMsgMove(MsgQuoteLoginState, QuoteLoginState(false, false), m_msgHandler.get());
}

void LoginInterface::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    // The id is tested before the cast, since it alone tells what data points to.
    if (msgId != Interface::MsgSessionStatus || !data) return;
    const auto& record = *static_cast<const Interface::SessionStatusRecord*>(data);
    if (record.sessionType != QuoteSessionType) return;
    if (record.newState == StateDisconnected) OnDisconnected(record.sessionId);
    else if (record.newState == StateActive) OnConnected();
}

void LoginInterface::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId == Interface::MsgTimerFired) OnRetryTimer(payload);
}

// Decides between trying another server and giving up. With a count of 1 it is lowered to 0 and
// one more attempt is armed; if that fails too, the next disconnect finds 0, destroys the session
// and reports a final error. Nothing happens while the server is locked or no login has been
// started.
void LoginInterface::OnDisconnected(const Json::Value& sessionId)
{
    if (IsServerLocked() || !loginStarted.load()) return;
    const auto servers = ServerManager();
    const auto manager = SessionManager();
    if (!servers || !manager) return;
    const auto session = manager->GetSession(sessionId);
    // A session the manager no longer knows counts as logged out and returns below, so the code
    // after that return can use session without a test.
    const int kind = session ? session->GetCloseReason() : KindLoggedOut;
    if (kind == KindLoggedOut) {
        servers->SetBackupServerCount(0);
        return;
    }

    bool retry = false;
    const int remaining = servers->GetBackupServerCount();
    if (remaining > 0) {
        servers->DecreaseBackupServerCount(1);
        const std::wstring identity = CurrentIdentity();
        // A close with an error is not retried, and without an identity there is no server to
        // report as failed. Otherwise the timer decides: retry stays false if it cannot be armed.
        if (kind != KindFailedWithError && !identity.empty()) {
            servers->ReportServerFailure(identity, 1);
            retry = ArmRetryTimer(remaining);
        }
    }
    // Read before the session is taken down, which may change it.
    const std::wstring error = ErrorTextOf(session);
    if (!retry) {
        manager->DestroySession(session->GetSessionID());
        LogLoginLine(L"行情|不再尝试更换服务器");
        // With the dialog open, ReportError below is enough; without it, the break is announced by
        // a state message.
        if (!dialogShown.load()) {
            Json::Value state = QuoteLoginState(false, false);
            state[L"BreakNotify"] = true;
            PostJsonMsgMove(MsgQuoteLoginState, std::move(state), m_msgHandler.get());
        }
    }
    ReportError(error, retry);
}

void LoginInterface::OnConnected()
{
    LogLoginLine(L"行情|会话已连接", LogLevelInfo);
    const auto servers = ServerManager();
    if (servers) {
        // The count is cleared after a success, so the attempts left over from this login are not
        // used by a later disconnect.
        servers->SelectServer(CurrentIdentity());
        servers->SetBackupServerCount(0);
        LogLoginLine(L"行情|暂时清零剩余服务器更换次数");
    }
    // Only a connection made with the dialog open starts the data thread, in normal mode.
    if (dialogShown.load()) {
        ReplaceLoginThread(false);
        LogLoginLine(L"行情|启动数据下载及初始化线程");
    } else if (servers) {
        servers->SetBackupServerCount(0);
        LogLoginLine(L"行情|重置服务器更换次数|" + std::to_wstring(servers->GetBackupServerCount()));
    }
}

void LoginInterface::OnRetryTimer(const Json::Value& payload)
{
    const Json::Value timerId = payload.isObject() ? payload.get(L"TimerID", Json::Value()) : Json::Value();
    {
        std::lock_guard lock(m_lock);
        // The null test is needed because a payload without TimerID also yields null and would
        // equal an empty id. The comparison drops other timers and a late event of a timer already
        // replaced or deleted.
        if (retryTimerId.isNull() || timerId != retryTimerId) return;
    }
    if (!loginStarted.load()) return;
    const auto servers = ServerManager();
    if (!servers) return;
    const std::wstring identity = CurrentIdentity();
    if (identity.empty()) return;
    Json::Value next = CurrentServer();
    // Gets the identity of the server that failed, and the current entry by reference to turn into
    // the next one.
    servers->GetNextRTDataServer(identity, next);
    // Stored before the login starts, so that OnConnected or a further OnDisconnected reads the
    // identity of the new server.
    SetCurrentServer(next);
    LogLoginLine(L"行情|更换服务器|" + JsonGetWString(next, L"Identity", L"") + L"|剩余次数" +
                 std::to_wstring(servers->GetBackupServerCount()));
    StartQuoteLogin(next);
}

// Creates the one-shot wait before the next server is tried; false makes the caller give up. The
// remaining count is used for the log line alone.
bool LoginInterface::ArmRetryTimer(int remaining)
{
    const auto timers = TimeService();
    if (!timers) return false;
    Json::Value options(Json::objectValue);
    options[L"DueTime"] = ChangeServerInterval();
    const Json::Value timerId = timers->CreateTimer(options);
    Json::Value replaced;
    {
        std::lock_guard lock(m_lock);
        // The new id is in place before the timer starts, so OnRetryTimer recognizes even an
        // immediate event. The old timer is deleted after the lock is released.
        replaced = std::exchange(retryTimerId, timerId);
    }
    if (!replaced.isNull()) timers->DeleteTimer(replaced);
    if (!timers->StartTimer(timerId)) {
        DeleteRetryTimer();
        return false;
    }
    LogLoginLine(L"行情|设置更换服务器定时器|剩余次数" + std::to_wstring(remaining));
    return true;
}

void LoginInterface::DeleteRetryTimer()
{
    Json::Value timerId;
    {
        std::lock_guard lock(m_lock);
        // Taking the id out and clearing it in one step means that of two concurrent calls just
        // one deletes the timer.
        timerId = std::exchange(retryTimerId, Json::Value());
    }
    if (timerId.isNull()) return;
    if (const auto timers = TimeService()) timers->DeleteTimer(timerId);
}

// The lock spans stopping, testing and starting, so two callers cannot each leave a thread
// running.
void LoginInterface::ReplaceLoginThread(bool offlineMode)
{
    ThisComponent* component = ThisComponent::Instance();
    if (!component) return;
    std::lock_guard threads(m_threadLock);
    StopHeldLoginThread(*component);
    if (m_stopped) return;
    const ThreadSlot thread(new LoginThread(LoginDialogWindow(), loggedIn.load(), offlineMode));
    // Handed to the component before it starts, so a later stop finds it there.
    component->PutLoginThread(thread);
    thread->Start();
}

void LoginInterface::StopLoginThread()
{
    ThisComponent* component = ThisComponent::Instance();
    if (!component) return;
    std::lock_guard threads(m_threadLock);
    StopHeldLoginThread(*component);
}

// The caller holds m_threadLock. Join waits for the thread to end, so code running on the login
// thread itself must not come here.
void LoginInterface::StopHeldLoginThread(ThisComponent& component)
{
    if (const ThreadSlot old = component.TakeLoginThread()) {
        old->RequestStop();
        old->Join();
    }
}

void LoginInterface::ReportError(const std::wstring& text, bool retry)
{
    const HWND window = LoginDialogWindow();
    const auto container = GetContainer();
    if (!container || !IsWindow(window)) return;
    // The text waits in the container and its id travels in the message. If the post fails, nobody
    // will receive the id, so the string is removed here. The last parameter is 0 when a retry
    // follows and 1 when the error is final.
    const std::int32_t id = container->AddString(retry ? text + L" 等待重试" : text);
    if (!PostMessageW(window, WM_LOGIN_ERROR, static_cast<WPARAM>(id), retry ? 0 : 1)) container->RemoveString(id);
}

bool LoginInterface::PostToDialog(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = LoginDialogWindow();
    return IsWindow(window) && PostMessageW(window, message, wParam, lParam);
}

// Empty when no server has been set, as after OnStart; callers take that as no server to report or
// replace.
std::wstring LoginInterface::CurrentIdentity() { return JsonGetWString(CurrentServer(), L"Identity", L""); }

void LoginInterface::SetLoginDialogWindow(HWND window)
{
    std::lock_guard lock(m_lock);
    loginDialogWindow = window;
}

HWND LoginInterface::LoginDialogWindow()
{
    std::lock_guard lock(m_lock);
    return loginDialogWindow;
}

void LoginInterface::SetCurrentServer(const Json::Value& server)
{
    std::lock_guard lock(m_lock);
    currentServer = server;
}

// Returns a copy made under the lock, so the caller can read or change it freely.
Json::Value LoginInterface::CurrentServer()
{
    std::lock_guard lock(m_lock);
    return currentServer;
}

Json::Value LoginInterface::RetryTimerId()
{
    std::lock_guard lock(m_lock);
    return retryTimerId;
}

}  // namespace Veko::Login
