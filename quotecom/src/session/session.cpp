#include "quotecom/session/session.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "quotecom/session/login_timeout.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/core/Lock.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::QuoteCom {

namespace {

using Veko::Interface::SessionStatusRecord;
using Veko::Utility::Handle;
using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

constexpr int kDefaultReconnectMs = 5000;
constexpr std::uint32_t kDefaultRequestTimeoutMs = 12000;

Handle<Veko::Interface::TimeServiceI> TimeService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
}

Json::Value TimerOptions(int dueTime, int period)
{
    Json::Value options(Json::objectValue);
    options[L"DueTime"] = dueTime;
    if (period > 0) options[L"Period"] = period;
    return options;
}

// Null ids match nothing: a message without "TimerID" must not start a reconnection.
bool SameTimer(const Json::Value& kept, const Json::Value& fired)
{
    return !kept.isNull() && kept == fired;
}

Json::Value WithoutPassword(Json::Value value)
{
    if (!value.isObject()) return value;
    value.removeMember(L"Password");
    if (value.isMember(L"ProxyServer") && value[L"ProxyServer"].isObject()) value[L"ProxyServer"].removeMember(L"Password");
    return value;
}

}  // namespace

std::wstring SessionStateText(int state)
{
    static const wchar_t* const texts[] = { L"已断线", L"连接中", L"半连接", L"认证中",
                                            L"已认证", L"活动",   L"等待重连", L"重连中" };
    return state >= 0 && state <= 7 ? texts[state] : L"";
}

Session::Session(const Json::Value& sessionInfo)
{
    // The centre's handle may be the only one while the constructor runs.
    SetNoDelete(true);
    m_statusInfo = Json::Value(Json::objectValue);
    m_sessionInfo = sessionInfo.isObject() ? sessionInfo : Json::Value(Json::objectValue);
    AddMsg(Veko::Interface::MsgTimerFired);
    m_sessionId = Json::Value(CreateGuidString());
    SetStatus(0);
    m_closeReason = 0;
    m_retryCount = 0;
    m_relogin = false;
    if (const auto time = TimeService()) {
        LockT<RecMutex> guard(m_timerLock);
        m_tickTimer = time->CreateTimer(TimerOptions(1000, 1000));
        time->StartTimer(m_tickTimer);
    }
    SetNoDelete(false);
}

Session::~Session()
{
    StopConnectTimer();
    StopTickTimer();
    StopReconnectTimer();
}

void Session::Dispose()
{
    StopConnectTimer();
    StopTickTimer();
    StopReconnectTimer();
    RemoveAllMsgs();
}

std::wstring Session::SessionType()
{
    LockT<RecMutex> guard(m_stateLock);
    return JsonGetWString(m_sessionInfo, L"SessionType", L"");
}

void Session::Log(const std::wstring& text)
{
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
    if (log) log->WriteToSystemLog(1, text, L"", SessionType());
}

void Session::SetStatus(int state)
{
    const std::wstring text = SessionStateText(state);
    if (text.empty()) return;
    std::wstring type;
    Json::Value identity;
    {
        LockT<RecMutex> guard(m_stateLock);
        m_statusInfo[L"StatusCode"] = state;
        m_statusInfo[L"StatusDesc"] = text;
        type = JsonGetWString(m_sessionInfo, L"SessionType", L"");
        identity = m_sessionId;
        if (state != 5) m_statusInfo.removeMember(L"LoginBusinessOK");
    }
    const int old = m_status.exchange(state);
    if (state == 5) {
        // An active session has every wanted stock and request sent again.
        const auto subscribe = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
        if (subscribe) {
            Json::Value status(Json::objectValue);
            status[L"OldStatus"] = old;
            status[L"NewStatus"] = state;
            subscribe->OnSessionStatus(identity, status);
        }
    }
    if (old != state) {
        auto* record = new SessionStatusRecord { identity, type, old, state };
        if (GetHPMsgCenter())
            PostHPMsg(Veko::Interface::MsgSessionStatus, record, this, Handle<Veko::Interface::MsgRecycleI>(this));
        else
            delete record;
    }
    Log(L"会话状态变更为[" + text + L"]");
}

void Session::Recycle(std::uint32_t msgId, void* data)
{
    if (msgId == Veko::Interface::MsgSessionStatus) delete static_cast<SessionStatusRecord*>(data);
}

void Session::SetLastError(int code, const std::wstring& text)
{
    LockT<RecMutex> guard(m_stateLock);
    m_statusInfo[L"ErrCode"] = code;
    m_statusInfo[L"ErrMsg"] = text;
}

Json::Value Session::GetSessionInfo()
{
    LockT<RecMutex> guard(m_stateLock);
    return m_statusInfo;
}

Json::Value Session::GetSessionID()
{
    LockT<RecMutex> guard(m_stateLock);
    return m_sessionId;
}

void Session::SetInfoValue(const std::wstring& key, const Json::Value& value)
{
    LockT<RecMutex> guard(m_stateLock);
    m_statusInfo[key] = value;
}

Json::Value Session::GetInfoValue(const std::wstring& selector)
{
    LockT<RecMutex> guard(m_stateLock);
    if (selector == L"Server") return WithoutPassword(m_server);
    if (selector == L"UserData") return WithoutPassword(m_userData);
    if (selector == L"SessionInfo") return m_sessionInfo;
    return Json::Value();
}

// Timers.

Json::Value Session::CreateTimer(const Json::Value& options)
{
    const auto time = TimeService();
    if (!time) return Json::Value();
    const Json::Value id = time->CreateTimer(options);
    time->StartTimer(id);
    return id;
}

void Session::StopTimer(Json::Value& id)
{
    LockT<RecMutex> guard(m_timerLock);
    if (id.isNull()) return;
    if (const auto time = TimeService()) {
        time->StopTimer(id);
        time->DeleteTimer(id);
    }
    id = Json::Value();
}

void Session::StartConnectTimer()
{
    LockT<RecMutex> guard(m_timerLock);
    StopTimer(m_connectTimer);
    m_connectTimer = CreateTimer(TimerOptions(3000, 3000));
}

void Session::StartLoginDeadline()
{
    LockT<RecMutex> guard(m_timerLock);
    StopTimer(m_connectTimer);
    m_connectTimer = CreateTimer(TimerOptions(LoginTimeoutMs(), 0));
}

void Session::StopConnectTimer()
{
    StopTimer(m_connectTimer);
}

void Session::StopTickTimer()
{
    StopTimer(m_tickTimer);
}

void Session::StopReconnectTimer()
{
    StopTimer(m_reconnectTimer);
}

void Session::ArmReconnectTimer(int ms)
{
    {
        LockT<RecMutex> guard(m_timerLock);
        // A timer still held would fire a second reconnection.
        StopTimer(m_reconnectTimer);
        // The time service refuses a due time below 1 ms; 0 means "at once".
        m_reconnectTimer = CreateTimer(TimerOptions(std::max(ms, 1), 0));
    }
    Log(L"设置断线重连定时任务");
}

void Session::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId != Veko::Interface::MsgTimerFired || !payload.isObject() || !payload.isMember(L"TimerID")) return;
    const Json::Value fired = payload[L"TimerID"];
    Json::Value reconnect, connect, tick;
    {
        LockT<RecMutex> guard(m_timerLock);
        reconnect = m_reconnectTimer;
        connect = m_connectTimer;
        tick = m_tickTimer;
    }
    if (SameTimer(reconnect, fired))
        OnReconnectTimer();
    else if (SameTimer(connect, fired))
        OnConnectTimer();
    else if (SameTimer(tick, fired))
        OnTickTimer();
}

// Hooks the subclasses fill.

void Session::Connect() { }

void Session::CloseConnections(int reason)
{
    m_closeReason = reason;
}

bool Session::AreConnectionsUp()
{
    return false;
}

bool Session::AreConnectionsDown()
{
    return false;
}

void Session::OnConnectionCheck()
{
    if (!AreConnectionsDown()) CloseConnections(CloseByConnectionCheck);
}

void Session::OnConnectTimer() { }

void Session::OnTickTimer() { }

void Session::OnReconnectTimer()
{
    Reconnect(Json::Value());
}

void Session::OnLoginAccepted(const Json::Value&) { }

void Session::OnConnected(const ConnectionHandle&) { }

void Session::OnPacket(const ConnectionHandle&, const std::uint8_t*, std::size_t) { }

void Session::PostNotice(const std::wstring& text)
{
    PostJsonMsgMove(Veko::Interface::MsgSessionNotice, Json::Value(text), this);
}

void Session::OnError(const Json::Value& error)
{
    const int code = JsonGetInt(error, L"ErrorCode", -1);
    const std::wstring description = JsonGetWString(error, L"ErrorDescription", L"");
    SetLastError(4, description + L"(" + std::to_wstring(code) + L")");
    // A login deadline still running would overwrite this error with its own.
    StopConnectTimer();
    CloseConnections(CloseAfterError);
    PostJsonMsg(Veko::Interface::MsgSessionError, error);
}

void Session::OnConnectionEvent(const ConnectionHandle& connection, int event, const Json::Value& details)
{
    if (!connection) return;
    switch (event) {
    case EventConnected: {
        // A connection's report that it is up is decided in turn with the reports of failures:
        // one that closed meanwhile must not set "half connected" over the failure's decision.
        LockT<RecMutex> guard(m_failureLock);
        OnConnected(connection);
        break;
    }
    case EventConnectFailed: {
        Json::Value error = details.isObject() ? details : Json::Value(Json::objectValue);
        if (!error.isMember(L"SocketError")) error[L"SocketError"] = connection->SocketError();
        OnConnectFailed(&error);
        break;
    }
    case EventDisconnected: OnDisconnected(connection); break;
    case 5: OnConnectionCheck(); break;
    case EventProxyUnreachable: SetLastError(13, L"无法连接代理服务器"); break;
    case EventProxyAuthFailed: SetLastError(14, L"代理服务器认证失败"); break;
    case EventProxyAuthRequired: SetLastError(15, L"代理服务器需要身份验证"); break;
    case EventProxyConnectFailed: SetLastError(16, L"通过代理连接服务器失败"); break;
    default: break;
    }
}

// Reconnection.

bool Session::CanRetry()
{
    if (!m_relogin) return false;
    return m_noRetryLimit || m_retryCount.load() <= m_retryLimit.load();
}

int Session::ReconnectInterval()
{
    const std::wstring file = platform::JoinPath(platform::GetCfgFolder(), L"Server.ini");
    return static_cast<int>(GetPrivateProfileIntW(L"Option", L"ReconnectInterval", kDefaultReconnectMs, file.c_str()));
}

void Session::OnConnectFailed(const Json::Value* error)
{
    if (!error) return;
    LockT<RecMutex> guard(m_failureLock);
    const int reason = m_closeReason.load();
    const std::wstring text = JsonGetWString(*error, L"ErrMsg", L"");
    if (text.empty())
        SetLastError(3, L"网络连接失败(" + std::to_wstring(JsonGetInt(*error, L"SocketError", 0)) + L")");
    std::wstring identity;
    {
        LockT<RecMutex> guard(m_stateLock);
        identity = m_sessionId.isString() ? m_sessionId.asString() : L"";
    }
    Log(platform::FormatW(L"%s;%s;%s", SessionType().c_str(), identity.c_str(), text.c_str()).substr(0, 1024));
    DecideAfterFailure(reason);
}

void Session::OnDisconnected(const ConnectionHandle& connection)
{
    if (!connection) return;
    LockT<RecMutex> guard(m_failureLock);
    const int reason = m_closeReason.load();
    connection->Requests().Clear();
    Log(L"连接已断开，原因：" + std::to_wstring(reason));
    if (reason == CloseAfterError) {
        SetStatus(0);
        StopConnectTimer();
        return;
    }
    DecideAfterFailure(reason);
}

void Session::DecideAfterFailure(int reason)
{
    LockT<RecMutex> guard(m_failureLock);
    if (reason == CloseByLogout) {
        SetStatus(0);
        StopConnectTimer();
        return;
    }
    if (!AreConnectionsDown()) {
        SetStatus(2);
        if (reason != CloseRemainingHalf) CloseConnections(CloseRemainingHalf);
        return;
    }
    ++m_retryCount;
    if (CanRetry()) {
        ArmReconnectTimer(ReconnectInterval());
        SetStatus(6);
        return;
    }
    m_retryCount = 0;
    StopReconnectTimer();
    SetStatus(0);
    StopConnectTimer();
}

void Session::Reconnect(const Json::Value& options)
{
    StopReconnectTimer();
    Log(L"触发断线重连定时任务");
    SetStatus(7);
    if (options.isObject()) {
        // A member of another kind reads as its default.
        if (options.isMember(L"RetryConnectTimes")) m_retryLimit = JsonGetInt(options, L"RetryConnectTimes", 3);
        if (options.isMember(L"RetryConnectNoLimit")) m_noRetryLimit = JsonGetBool(options, L"RetryConnectNoLimit", false);
        if (options.isMember(L"EnableRelogin")) SetFlag(JsonGetBool(options, L"EnableRelogin", false));
    }
    std::wstring identity;
    {
        LockT<RecMutex> guard(m_stateLock);
        identity = m_sessionId.isString() ? m_sessionId.asString() : L"";
    }
    Log(platform::FormatW(L"%s;%s;启动断线重连", SessionType().c_str(), identity.c_str()).substr(0, 1024));
    Connect();
}

// Requests.

bool Session::SendRequest(std::int32_t requestId, std::uint8_t packetType, std::int32_t templateId,
                          std::vector<std::uint8_t> body, const Json::Value& options, AnswerHolder* holder,
                          const ConnectionHandle& connection)
{
    if (!connection || connection->State() != StateReady) return false;
    if (body.empty()) return true;
    RequestTable& table = connection->Requests();
    if (!JsonGetBool(options, L"Sync", false)) return table.Add(requestId, packetType, templateId, std::move(body), false, nullptr, nullptr);

    auto event = std::make_shared<RequestEvent>();
    if (!table.Add(requestId, packetType, templateId, std::move(body), true, event, holder)) return false;
    const int timeout = JsonGetInt(options, L"Timeout", static_cast<int>(kDefaultRequestTimeoutMs));
    return WaitRequest(table, requestId, event, static_cast<std::uint32_t>(std::max(timeout, 0)));
}

bool Session::WaitRequest(RequestTable& table, std::int32_t requestId, const std::shared_ptr<RequestEvent>& event,
                          std::uint32_t timeoutMs)
{
    switch (event->Wait(timeoutMs)) {
    case RequestEvent::WaitResult::Signalled: return true;
    case RequestEvent::WaitResult::Abandoned:
        table.Detach(requestId);
        SetLastError(11, L"工作线程已关闭");
        return false;
    case RequestEvent::WaitResult::TimedOut: break;
    }
    table.Detach(requestId);
    SetLastError(5, L"网络请求超时");
    return false;
}

// The operations each session answers itself.

void Session::SetHighSpeedMode(bool) { }

bool Session::Login(const Json::Value&, const Json::Value&)
{
    return false;
}

void Session::Logout(const Json::Value&) { }

bool Session::UnsubscribeAll()
{
    return false;
}

bool Session::Subscribe(const StockList&)
{
    return false;
}

bool Session::Unsubscribe(const StockList&)
{
    return false;
}

bool Session::RequestNameTables(const Json::Value&)
{
    return false;
}

bool Session::RequestNameTableStatus(const Json::Value&)
{
    return false;
}

bool Session::CheckNameTable(std::int32_t, const Json::Value&)
{
    return false;
}

Json::Value Session::RequestDynData(const StockList&, const Json::Value&)
{
    return Json::Value();
}

Json::Value Session::RequestDynDataJson(const Json::Value&)
{
    return Json::Value();
}

bool Session::RequestHistory(const DataKey&, const Json::Value&)
{
    return false;
}

bool Session::CallFunction(const Json::Value&, const Json::Value&, const Json::Value&)
{
    return false;
}

}  // namespace Veko::QuoteCom
