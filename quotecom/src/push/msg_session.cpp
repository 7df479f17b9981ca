#include "quotecom/push/msg_session.h"

#include <algorithm>
#include <exception>

#include "platform/crt.h"
#include "platform/format.h"
#include "quotecom/net/connect_mgr.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SysMgrServiceI.h"
#include "sdk/core/Lock.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::QuoteCom {

namespace {

using Veko::Utility::Handle;
using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

constexpr std::size_t kLogLineLimit = 1023;

Json::Value SessionInfo()
{
    Json::Value info(Json::objectValue);
    info[L"SessionType"] = L"MsgSession";
    return info;
}

std::wstring Text(const Json::Value& from, const wchar_t* key, const wchar_t* fallback = L"")
{
    return JsonGetWString(from, key, fallback);
}

// The logged login: no password, no token, no refresh token.
std::wstring LoggedParameters(Json::Value parameters)
{
    if (parameters.isObject()) {
        parameters.removeMember(L"Password");
        parameters.removeMember(L"token");
        parameters.removeMember(L"rtoken");
    }
    std::wstring text = Json::FastWriter().write(parameters);
    if (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

// "<Identity> <Version>" of the product, or nothing without the system information service.
bool ClientVersion(std::wstring& out)
{
    const auto system = Veko::Kernel::GetNamedService<Veko::Interface::SysMgrServiceI, L"SysMgrSvc">();
    if (!system) return false;
    const Json::Value product = system->GetProductInfo();
    out = Text(product, L"Identity", L"未知") + L" " + Text(product, L"Version", L"未知");
    return true;
}

// A request body on the wire: the fast writer's text, line feed included, in UTF-8.
std::vector<std::uint8_t> WireBody(const Json::Value& body)
{
    const std::string text = Json::FastWriter().writeUtf8(body);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A received body as UTF-8 JSON; false for anything that does not read (nesting too deep
// included).
bool ReadBody(const std::uint8_t* body, std::size_t length, Json::Value& out)
{
    const auto* begin = reinterpret_cast<const char*>(body);
    try {
        return Json::Reader().parseUtf8(begin, begin + length, out);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

MsgSession::MsgSession() : Session(SessionInfo()) { }

// The connection is released, not closed: Logout closes it.
MsgSession::~MsgSession() = default;

MsgSession::PushHandle MsgSession::Connection()
{
    LockT<RecMutex> guard(m_connectionLock);
    return m_connection;
}

Json::Value MsgSession::LoginParameters()
{
    LockT<RecMutex> guard(m_stateLock);
    return m_parameters;
}

Json::Value MsgSession::PublicSubscription(const Json::Value& parameters)
{
    const std::wstring last = Text(parameters, L"LastPublicMsgID");
    Json::Value body(Json::objectValue);
    body[L"uuid"] = Text(parameters, L"UUID");
    body[L"device_type"] = L"3";
    body[L"orgcode"] = Text(parameters, L"BrokerID", L"0");
    body[L"client_code"] = L"VEKO";
    std::wstring version;
    if (ClientVersion(version)) body[L"client_ver"] = version;
    body[L"device_token "] = L"";
    body[L"method"] = last.empty() ? L"0" : L"1";
    body[L"last_msg_id"] = last;
    return body;
}

Json::Value MsgSession::PrivateSubscription(const Json::Value& parameters)
{
    const std::wstring last = Text(parameters, L"LastPrivateMsgID");
    Json::Value body(Json::objectValue);
    body[L"user_id"] = Text(parameters, L"userId");
    body[L"auth_token"] = Text(parameters, L"token");
    body[L"orgcode"] = Text(parameters, L"BrokerID", L"0");
    body[L"method"] = last.empty() ? L"0" : L"1";
    body[L"last_msg_id"] = last;
    return body;
}

// Login and logout.

bool MsgSession::Login(const Json::Value& parameters, const Json::Value&)
{
    Log((L"Login:" + LoggedParameters(parameters)).substr(0, kLogLineLimit));
    bool changed = false;
    {
        LockT<RecMutex> guard(m_stateLock);
        changed = !(parameters == m_parameters);
    }
    if (changed) Logout(Json::Value());
    {
        // Kept before the connect, so that a fast connected event subscribes with them.
        LockT<RecMutex> guard(m_stateLock);
        m_parameters = parameters;
    }
    if (GetStatus() == 4) {
        SendSubscriptions(true);
        return true;
    }

    const Json::Value& p = parameters;
    {
        LockT<RecMutex> guard(m_stateLock);
        m_server = Json::Value(Json::objectValue);
        m_server[L"Port"] = JsonGetInt(p, L"Port", 0);
        m_server[L"PushPort"] = JsonGetInt(p, L"PushPort", 0);
        m_server[L"Address"] = Text(p, L"Address");
        m_server[L"EnableProxy"] = JsonGetBool(p, L"EnableProxy", false);
        m_server[L"ProxyServer"] = JsonGetValue(p, L"ProxyServer", Json::Value());

        m_userData = Json::Value(Json::objectValue);
        m_userData[L"Username"] = Text(p, L"Username");
        m_userData[L"Password"] = Text(p, L"Password");
        m_userData[L"BrokerID"] = Text(p, L"BrokerID");
        m_userData[L"SoftwareVersion"] = JsonGetInt(p, L"SoftwareVersion", 0);
        m_userData[L"SoftwareID"] = JsonGetInt(p, L"SoftwareID", 0);
        m_userData[L"LastMsgID"] = Text(p, L"LastMsgID", L"0");
    }
    SetInfoValue(L"ServerAddr", Json::Value(Text(p, L"Address")));
    SetInfoValue(L"ServerPort", Json::Value(JsonGetInt(p, L"Port", 0)));
    SetInfoValue(L"Username", Json::Value(Text(p, L"Username")));
    SetInfoValue(L"BrokerID", Json::Value(Text(p, L"BrokerID")));

    SetRetrySettings(JsonGetInt(p, L"RetryConnectTimes", 3), JsonGetBool(p, L"RetryConnectNoLimit", false));
    SetFlag(JsonGetBool(p, L"EnableRelogin", false));
    SetStatus(1);
    SetCloseReason(0);
    Connect();
    return true;
}

void MsgSession::Logout(const Json::Value& options)
{
    if (JsonGetBool(options, L"UnsubscribePrivateMsg", false)) {
        Queue(PushPrivateUnsubscribe, nullptr);
        return;
    }
    SetCloseReason(CloseByLogout);
    PushHandle old;
    {
        LockT<RecMutex> guard(m_connectionLock);
        if (m_connection) {
            ConnectMgr::Instance().RemoveConnect(ConnectionHandle(m_connection.get()));
            if (m_connection->State() == StateReady) {
                m_connection->Requests().Clear();
                m_connection->Disconnect();
            }
        }
        old = Detach();
    }
    // Closing joins the worker, which may be in a handler that takes the connection lock.
    if (old) old->Close();
    // A connect or reconnect still pending would undo the log-out; the tick timer stays.
    StopConnectTimer();
    StopReconnectTimer();
    SetRetryCount(0);
    SetFlag(false);
    SetStatus(0);
}

MsgSession::PushHandle MsgSession::Detach()
{
    LockT<RecMutex> guard(m_connectionLock);
    PushHandle detached = std::exchange(m_connection, {});
    // A dropped connection's late events must not reach the session that replaced it.
    if (detached) detached->SetOwner(Handle<ConnectionObserver>());
    m_queued.clear();
    return detached;
}

// Connections.

void MsgSession::Connect()
{
    SetCloseReason(0);
    PushHandle old;
    {
        LockT<RecMutex> guard(m_connectionLock);
        old = Detach();
        if (old) ConnectMgr::Instance().RemoveConnect(ConnectionHandle(old.get()));

        Json::Value config(Json::objectValue);
        {
            LockT<RecMutex> state(m_stateLock);
            config[L"Address"] = Text(m_server, L"Address");
            config[L"Port"] = JsonGetInt(m_server, L"Port", 0);
            if (JsonGetBool(m_server, L"EnableProxy", false))
                config[L"ProxyServer"] = JsonGetValue(m_server, L"ProxyServer", Json::Value());
        }
        m_connection = PushHandle(new MsgConnect());
        m_connection->SetOwner(Handle<ConnectionObserver>(this));
        Log(platform::FormatW(L"尝试连接云服务推送服务器，请求端口|%s:%d", Text(config, L"Address").c_str(),
                              JsonGetInt(config, L"Port", 0))
                .substr(0, kLogLineLimit));
        m_connection->SetConfig(config);
        ConnectMgr::Instance().AddConnect(ConnectionHandle(m_connection.get()));
        StartConnectTimer();
    }
    if (old) old->Close();
}

void MsgSession::CloseConnections(int reason)
{
    Session::CloseConnections(reason);
    LockT<RecMutex> guard(m_connectionLock);
    if (m_connection) m_connection->Disconnect();
}

bool MsgSession::AreConnectionsUp()
{
    LockT<RecMutex> guard(m_connectionLock);
    return m_connection && m_connection->State() == StateReady;
}

bool MsgSession::AreConnectionsDown()
{
    LockT<RecMutex> guard(m_connectionLock);
    return m_connection && m_connection->State() == StateClosed;
}

void MsgSession::OnConnected(const ConnectionHandle& connection)
{
    if (!connection || connection->State() != StateReady) return;
    if (!AreConnectionsUp()) {
        SetStatus(2);
        return;
    }
    SetStatus(4);
    SetCloseReason(0);
    StopConnectTimer();
    SendSubscriptions(false);
    Log(L"云服务推送端口连接成功");
}

void MsgSession::OnLoginAccepted(const Json::Value&)
{
    SetStatus(4);
    SetCloseReason(0);
}

void MsgSession::OnConnectTimer()
{
    StopConnectTimer();
    if (AreConnectionsUp())
        SetLastError(5, L"网络请求超时");
    else
        SetLastError(2, L"网络连接超时");
    CloseConnections(CloseByConnectTimer);
}

void MsgSession::OnTickTimer()
{
    LockT<RecMutex> guard(m_connectionLock);
    if (!m_connection) return;
    RequestTable& table = m_connection->Requests();
    table.CheckTimeouts();
    // Nothing answers these requests: once failed (or cleared) they leave the table.
    const auto gone = [&table](std::int32_t id) {
        if (table.GetPacketType(id) >= 0 && !table.IsDone(id)) return false;
        table.Remove(id);
        return true;
    };
    m_queued.erase(std::remove_if(m_queued.begin(), m_queued.end(), gone), m_queued.end());
}

// Requests.

bool MsgSession::Queue(std::uint8_t packetType, const Json::Value* body)
{
    LockT<RecMutex> guard(m_connectionLock);
    if (!m_connection || m_connection->State() != StateReady) return false;
    const std::uint16_t requestId = m_connection->NextRequestId();
    std::vector<std::uint8_t> bytes = body ? WireBody(*body) : std::vector<std::uint8_t>();
    // Never answered: the tick timer fails it after 5 s, and only then the next one goes.
    if (!m_connection->Requests().Add(requestId, packetType, 0, std::move(bytes), false, nullptr, nullptr)) return false;
    m_queued.push_back(requestId);
    return true;
}

void MsgSession::SendSubscriptions(bool unsubscribeFirst)
{
    const Json::Value parameters = LoginParameters();
    const Json::Value publicBody = PublicSubscription(parameters);
    const Json::Value privateBody = PrivateSubscription(parameters);
    LockT<RecMutex> guard(m_connectionLock);
    if (unsubscribeFirst) Queue(PushPrivateUnsubscribe, nullptr);
    Queue(PushPublicSubscribe, &publicBody);
    Queue(PushPrivateSubscribe, &privateBody);
}

bool MsgSession::CallFunction(const Json::Value& function, const Json::Value& parameters, const Json::Value&)
{
    const std::wstring name = function.isString() ? function.asString() : L"";
    if (name != L"ReportMsgState" && name != L"QueryFullMsgContent") return false;
    return Queue(PushFunctionCall, &parameters);
}

void MsgSession::SetHighSpeedMode(bool on)
{
    LockT<RecMutex> guard(m_connectionLock);
    if (!m_connection) return;
    if (on)
        m_connection->Requests().SetLimits(3, 3, true);
    else
        m_connection->Requests().SetLimits(5, 20, false);
}

// Answers and pushes.

void MsgSession::OnPacket(const ConnectionHandle& connection, const std::uint8_t* bytes, std::size_t length)
{
    if (!connection || !bytes || length < MsgConnect::kHeaderSize || connection->State() != StateReady) return;
    const int packetType = static_cast<std::int8_t>(bytes[8]);
    if (packetType != 1 && packetType != 2 && packetType != 3 && packetType != PushFunctionCall) return;
    Json::Value root;
    if (!ReadBody(bytes + MsgConnect::kHeaderSize, length - MsgConnect::kHeaderSize, root)) return;
    if (packetType == PushFunctionCall) {
        if (JsonGetInt(root, L"error", -1) == 0) Dispatch(JsonGetValue(root, L"result", Json::Value()));
        return;
    }
    if (!root.isObject() || !root.isMember(L"msg_list")) {
        Dispatch(root);
        return;
    }
    const Json::Value& list = root[L"msg_list"];
    if (!list.isArray() && !list.isObject()) return;
    for (const Json::Value& message : list) Dispatch(message);
}

void MsgSession::Dispatch(const Json::Value& message)
{
    const int kind = _wtoi(Text(message, L"msg_type", L"-1").c_str());
    const auto centre = GetNormalMsgCenter();
    if (!centre) return;
    if (kind >= 1 && kind <= 3)
        centre->Send(MsgPushSystemMessage, message, this);
    else if (kind >= 4 && kind <= 6)
        centre->Post(MsgPushTradeMessage, message, this);
}

}  // namespace Veko::QuoteCom
