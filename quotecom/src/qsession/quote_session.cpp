// Configuration, connect and login, the answer dispatcher, log-out and the timers.
#include "quotecom/qsession/quote_session.h"
#include "quotecom/qsession/quote_packet_types.h"

#include "platform/codec.h"
#include "quotecom/net/connect_mgr.h"
#include "quotecom/request_bodies.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/SessionI.h"
#include "sdk/core/Lock.h"
#include "sdk/json/writer.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::QuoteCom {

namespace {

using Veko::Utility::Handle;
using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

constexpr std::uint8_t kPacketMark = 0x40;
constexpr std::size_t kNoticeTextAt = 48;
constexpr int kDefaultProtocol = 1511;
const wchar_t* const kQuoteTree = L"jpath://KRLT/Veko/System/Quote/";

// A member of another type than asked reads as absent.
Json::Value IntOr(const Json::Value& from, const wchar_t* key, int fallback)
{
    return Json::Value(JsonGetInt(from, key, fallback));
}

Json::Value TextOr(const Json::Value& from, const wchar_t* key)
{
    return Json::Value(JsonGetWString(from, key, L""));
}

Json::Value BoolOr(const Json::Value& from, const wchar_t* key, bool fallback)
{
    return Json::Value(JsonGetBool(from, key, fallback));
}

std::wstring CompactWithoutPasswords(Json::Value value)
{
    if (value.isObject()) {
        value.removeMember(L"Password");
        if (value[L"ProxyServer"].isObject()) value[L"ProxyServer"].removeMember(L"Password");
        else if (value[L"ProxyServer"].isNull()) value.removeMember(L"ProxyServer");
    }
    std::wstring text = Json::FastWriter().write(value);
    if (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

// The notice text runs to its terminator, but never past the packet.
std::wstring NoticeText(const std::uint8_t* bytes, std::size_t length)
{
    std::u16string units;
    for (std::size_t at = kNoticeTextAt; at + 1 < length; at += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
        if (unit == 0) break;
        units.push_back(unit);
    }
    return platform::Utf16ToWide(units);
}

Json::Value QuoteSessionSessionInfo()
{
    Json::Value info(Json::objectValue);
    info[L"SessionType"] = L"QuoteSession";
    return info;
}

Json::Value ErrorObject(const Json::Value& decoded)
{
    Json::Value error(Json::objectValue);
    error[L"ErrorCode"] = JsonGetInt(decoded, L"ErrorCode", -1);
    error[L"ErrorDescription"] = JsonGetWString(decoded, L"ErrorDescription", L"");
    return error;
}

}  // namespace

QuoteAnswerDecoders& InstalledQuoteDecoders()
{
    static QuoteAnswerDecoders decoders;
    return decoders;
}

QuoteSession::QuoteSession() : Session(QuoteSessionSessionInfo())
{
    m_decoders = InstalledQuoteDecoders();
}

// The connections are released, not closed: Logout closes them.
QuoteSession::~QuoteSession() = default;

QuoteSession::QuoteHandle QuoteSession::MainConnection()
{
    LockT<RecMutex> guard(m_connectionLock);
    return m_main;
}

QuoteSession::QuoteHandle QuoteSession::PushConnection()
{
    LockT<RecMutex> guard(m_connectionLock);
    return m_push;
}

QuoteSession::QuoteHandle QuoteSession::ReadyMain()
{
    LockT<RecMutex> guard(m_connectionLock);
    return m_main && m_main->State() == StateReady ? m_main : QuoteHandle();
}

QuoteSession::QuoteHandle QuoteSession::ReadyPush()
{
    LockT<RecMutex> guard(m_connectionLock);
    return m_push && m_push->State() == StateReady ? m_push : QuoteHandle();
}

QuoteSession::Side QuoteSession::SideOf(const VekoConnect* connection) const
{
    if (connection == m_mainIdentity.load()) return Side::Main;
    if (connection == m_pushIdentity.load()) return Side::Push;
    return Side::Neither;
}

void QuoteSession::RecordForged(const wchar_t* field)
{
    SetLastError(ErrForgedField, std::wstring(L"字段含有非法字符\"|\":") + field);
}

// Configuration and login.

bool QuoteSession::Login(const Json::Value& settings, const Json::Value&)
{
    const Json::Value config = settings.isObject() ? settings : Json::Value(Json::objectValue);
    Log(L"Login:" + CompactWithoutPasswords(config));

    // The user name goes into the login body unescaped.
    if (JsonGetWString(config, L"Username", L"").find(L'|') != std::wstring::npos) {
        RecordForged(L"Username");
        return false;
    }
    {
        LockT<RecMutex> guard(m_stateLock);
        m_server = Json::Value(Json::objectValue);
        m_server[L"Port"] = IntOr(config, L"Port", 0);
        m_server[L"PushPort"] = IntOr(config, L"PushPort", 0);
        m_server[L"Address"] = TextOr(config, L"Address");
        m_server[L"Name"] = TextOr(config, L"Name");
        m_server[L"EnableProxy"] = BoolOr(config, L"EnableProxy", false);
        m_server[L"ProxyServer"] = config.get(L"ProxyServer", Json::Value());
        m_server[L"ProtocolVersion"] = IntOr(config, L"ProtocolVersion", kDefaultProtocol);

        m_userData = Json::Value(Json::objectValue);
        m_userData[L"Username"] = TextOr(config, L"Username");
        m_userData[L"Password"] = TextOr(config, L"Password");
        m_userData[L"BrokerID"] = IntOr(config, L"BrokerID", 0);
        m_userData[L"SoftwareVersion"] = IntOr(config, L"SoftwareVersion", 0);
        m_userData[L"SoftwareID"] = IntOr(config, L"SoftwareID", 0);
    }
    SetInfoValue(L"ServerAddr", TextOr(config, L"Address"));
    SetInfoValue(L"ServerPort", IntOr(config, L"Port", 0));
    SetInfoValue(L"Username", TextOr(config, L"Username"));
    SetInfoValue(L"BrokerID", IntOr(config, L"BrokerID", 0));

    SetRetrySettings(JsonGetInt(config, L"RetryConnectTimes", 3), JsonGetBool(config, L"RetryConnectNoLimit", false));
    SetFlag(JsonGetBool(config, L"EnableRelogin", false));

    SetStatus(1);
    SetCloseReason(0);
    m_downloads.ClearFinished();
    Connect();
    return true;
}

QuoteSession::QuoteHandle QuoteSession::NewConnection(const char* logTag, const wchar_t* portKey)
{
    Json::Value config(Json::objectValue);
    {
        LockT<RecMutex> guard(m_stateLock);
        config[L"Address"] = TextOr(m_server, L"Address");
        config[L"Port"] = IntOr(m_server, portKey, 0);
        if (JsonGetBool(m_server, L"EnableProxy", false)) config[L"ProxyServer"] = m_server.get(L"ProxyServer", Json::Value());
    }
    QuoteHandle connection(new QuoteConnect());
    connection->SetOwner(Handle<ConnectionObserver>(this));
    connection->SetConfig(config);
    Log(platform::Utf8ToWide(logTag) + L":" + CompactWithoutPasswords(config));
    ConnectMgr::Instance().AddConnect(ConnectionHandle(connection.get()));
    return connection;
}

QuoteSession::QuoteHandle QuoteSession::DetachConnection(QuoteHandle& connection, std::atomic<const VekoConnect*>& identity)
{
    QuoteHandle detached = connection;
    // A dropped connection's late events must not reach the session that replaced it.
    if (detached) detached->SetOwner(Handle<ConnectionObserver>());
    identity = nullptr;
    connection = QuoteHandle();
    return detached;
}

void QuoteSession::CloseDetached(const QuoteHandle& connection)
{
    // Closing waits for the connection's worker, which may be delivering an answer that takes
    // the connection lock: never close while holding it.
    if (connection) connection->Close();
}

void QuoteSession::Connect()
{
    SetCloseReason(0);
    QuoteHandle oldMain;
    QuoteHandle oldPush;
    {
        LockT<RecMutex> guard(m_connectionLock);
        oldMain = DetachConnection(m_main, m_mainIdentity);
        m_main = NewConnection("222", L"Port");
        m_mainIdentity = m_main.get();
        oldPush = DetachConnection(m_push, m_pushIdentity);
        m_push = NewConnection("111", L"PushPort");
        m_pushIdentity = m_push.get();
        m_loginSent = false;
        StartConnectTimer();
    }
    CloseDetached(oldMain);
    CloseDetached(oldPush);
}

void QuoteSession::CloseConnections(int reason)
{
    Session::CloseConnections(reason);
    LockT<RecMutex> guard(m_connectionLock);
    if (m_main) m_main->Disconnect();
    if (m_push) m_push->Disconnect();
}

bool QuoteSession::AreConnectionsUp()
{
    LockT<RecMutex> guard(m_connectionLock);
    return m_main && m_push && m_main->State() == StateReady && m_push->State() == StateReady;
}

bool QuoteSession::AreConnectionsDown()
{
    LockT<RecMutex> guard(m_connectionLock);
    return m_main && m_push && m_main->State() == StateClosed && m_push->State() == StateClosed;
}

void QuoteSession::OnConnected(const ConnectionHandle& connection)
{
    if (!connection || connection->State() != StateReady) return;
    if (!AreConnectionsUp()) {
        SetStatus(2);
        return;
    }
    if (m_loginSent.exchange(true)) return;
    SetStatus(3);
    StartLoginDeadline();
    SendLogin();
}

void QuoteSession::SendLogin()
{
    LockT<RecMutex> guard(m_connectionLock);
    const QuoteHandle main = ReadyMain();
    if (!main) return;
    std::wstring user, password;
    int brokerId = 0, softwareVersion = 0, softwareId = 0, protocol = kDefaultProtocol;
    {
        LockT<RecMutex> state(m_stateLock);
        user = JsonGetWString(m_userData, L"Username", L"");
        password = JsonGetWString(m_userData, L"Password", L"");
        brokerId = JsonGetInt(m_userData, L"BrokerID", 0);
        softwareVersion = JsonGetInt(m_userData, L"SoftwareVersion", 0);
        softwareId = JsonGetInt(m_userData, L"SoftwareID", 0);
        protocol = JsonGetInt(m_server, L"ProtocolVersion", kDefaultProtocol);
    }
    SetJPathValue(kQuoteTree + std::wstring(L"QuoteBrokerID"), brokerId);
    const std::uint16_t requestId = main->NextRequestId();
    const auto body = BuildPasswordLoginBody(user, password, brokerId, softwareVersion,
                                             static_cast<unsigned>(softwareId), L"", static_cast<unsigned>(protocol));
    if (!body) {
        RecordForged(L"Username");
        return;
    }
    SendRequest(requestId, PacketLogin, 0, std::vector<std::uint8_t>(body->begin(), body->end()), Json::Value(),
                nullptr, ConnectionHandle(main.get()));
}

void QuoteSession::SendTokenLogin()
{
    LockT<RecMutex> guard(m_connectionLock);
    const QuoteHandle push = ReadyPush();
    if (!push) return;
    unsigned token = 0;
    int brokerId = 0, protocol = kDefaultProtocol;
    {
        LockT<RecMutex> state(m_stateLock);
        // Tokens are unsigned 32-bit numbers; one above the int range is a token all the same.
        const Json::Value kept = m_userData.get(L"Token", Json::Value(0));
        token = kept.isUInt() ? kept.asUInt() : 0;
        brokerId = JsonGetInt(m_userData, L"BrokerID", 0);
        protocol = JsonGetInt(m_server, L"ProtocolVersion", kDefaultProtocol);
    }
    const std::uint16_t requestId = push->NextRequestId();
    const std::string body =
        BuildTokenLoginBody(token, brokerId, static_cast<unsigned>(protocol));
    SendRequest(requestId, PacketLogin, 0, std::vector<std::uint8_t>(body.begin(), body.end()), Json::Value(), nullptr,
                ConnectionHandle(push.get()));
}

void QuoteSession::StoreLoginAnswer(const Json::Value& answer)
{
    static const wchar_t* const keys[] = { L"TokenCode", L"UserType", L"UserLevel", L"ExpireDate", L"MarketRights",
                                           L"RB",        L"RS",       L"RI",        L"UserRights", L"SrvInfos" };
    for (const wchar_t* key : keys) SetJPathValue(kQuoteTree + std::wstring(key), answer.isObject() ? answer.get(key, Json::Value()) : Json::Value());
    // The token is an unsigned 32-bit number on the wire; it is kept as it came.
    const Json::Value token = answer.isObject() ? answer.get(L"Token", Json::Value(0)) : Json::Value(0);
    LockT<RecMutex> guard(m_stateLock);
    m_userData[L"Token"] = token.isIntegral() ? token : Json::Value(0);
}

void QuoteSession::OnLoginAccepted(const Json::Value& answer)
{
    StoreLoginAnswer(answer);
    SetStatus(4);
    SetCloseReason(0);
    SendTokenLogin();
    if (Relogin()) RequestNameTableStatus(Json::Value());
}

void QuoteSession::PostLoginStep(const Json::Value& step)
{
    PostJsonMsg(Veko::Interface::MsgQuoteRequestResult, step);
}

void QuoteSession::SetJPathValue(const std::wstring& address, const Json::Value& value)
{
    if (const auto container = GetContainer()) container->SetJPathValue(address, value);
}

void QuoteSession::SetJPathValue(const std::wstring& address, int value)
{
    SetJPathValue(address, Json::Value(value));
}

void QuoteSession::Activate()
{
    StopConnectTimer();
    SetStatus(5);
    SetRetryCount(0);
    SetHighSpeedMode(false);
}

void QuoteSession::Logout(const Json::Value&)
{
    Log(L"行情会话被手动断开");
    Session::CloseConnections(CloseByLogout);
    QuoteHandle oldMain;
    QuoteHandle oldPush;
    {
        LockT<RecMutex> guard(m_connectionLock);
        for (QuoteHandle* connection : { &m_main, &m_push }) {
            if (!*connection) continue;
            ConnectMgr::Instance().RemoveConnect(ConnectionHandle(connection->get()));
            if ((*connection)->State() == StateReady) {
                (*connection)->Requests().Clear();
                (*connection)->Disconnect();
            }
        }
        oldMain = DetachConnection(m_main, m_mainIdentity);
        oldPush = DetachConnection(m_push, m_pushIdentity);
    }
    CloseDetached(oldMain);
    CloseDetached(oldPush);
    m_tasks.DeleteAll();
    StopConnectTimer();
    StopTickTimer();
    StopReconnectTimer();
    SetRetryCount(0);
    SetFlag(false);
    SetStatus(0);
}

void QuoteSession::SetHighSpeedMode(bool on)
{
    LockT<RecMutex> guard(m_connectionLock);
    for (const QuoteHandle& connection : { m_main, m_push }) {
        if (!connection) continue;
        if (on)
            connection->Requests().SetLimits(3, 3, true);
        else
            connection->Requests().SetLimits(5, 50, false);
    }
}

void QuoteSession::OnConnectTimer()
{
    StopConnectTimer();
    bool anyReady = false;
    {
        LockT<RecMutex> guard(m_connectionLock);
        anyReady = ReadyMain() || ReadyPush();
    }
    if (anyReady)
        SetLastError(ErrRequestTimeout, L"网络请求超时");
    else
        SetLastError(ErrConnectTimeout, L"网络连接超时");
    CloseConnections(CloseByConnectTimer);
}

void QuoteSession::OnTickTimer()
{
    LockT<RecMutex> guard(m_connectionLock);
    if (m_push) m_push->Requests().CheckTimeouts();
    if (m_main) m_main->Requests().CheckTimeouts();
}

// The answer dispatcher.

void QuoteSession::OnPacket(const ConnectionHandle& connection, const std::uint8_t* bytes, std::size_t length)
{
    if (!connection || !bytes || connection->State() != StateReady) return;
    if (length < QuoteConnect::kHeaderSize || bytes[0] != kPacketMark) return;
    const int packetType = bytes[1];
    const std::int32_t requestId = bytes[8] | bytes[9] << 8;
    if (packetType == PacketNotice) {
        if (length >= kNoticeTextAt + 2) PostNotice(NoticeText(bytes, length));
        return;
    }
    const int pendingType = connection->Requests().GetPacketType(requestId);
    const Side side = SideOf(connection.get());
    if (pendingType < 0) {
        if (m_decoders.packet) m_decoders.packet(bytes, length, connection);
        return;
    }
    DispatchAnswer(connection, side, bytes, length, packetType, pendingType, requestId);
}

void QuoteSession::DispatchAnswer(const ConnectionHandle& connection, Side side, const std::uint8_t* bytes,
                                  std::size_t length, int packetType, int pendingType, std::int32_t requestId)
{
    RequestTable& table = connection->Requests();
    bool finished = false;
    const auto finish = [&](bool ok, int error) {
        // Finishing twice would release a second waiting request.
        if (finished) return;
        finished = true;
        table.Complete(requestId, ok, error);
    };

    bool ok = true;
    Json::Value error;
    if (packetType == PacketError) {
        ok = false;
        error = ErrorObject(m_decoders.errorAnswer ? m_decoders.errorAnswer(bytes, length) : Json::Value());
        if (pendingType != PacketFile) finish(false, error[L"ErrorCode"].asInt());
    }
    const int errorCode = ok ? 0 : error[L"ErrorCode"].asInt();

    switch (pendingType) {
    case PacketLogin: {
        Json::Value answer;
        if (ok && side != Side::Neither) {
            answer = m_decoders.loginAnswer ? m_decoders.loginAnswer(bytes, length) : Json::Value();
            if (!answer.isObject()) {
                ok = false;
                error = ErrorObject(Json::Value());
                error[L"ErrorDescription"] = L"登录应答无法读取";
            }
        }
        if (!ok || side == Side::Neither) {
            finish(false, ok ? -1 : error[L"ErrorCode"].asInt());
            if (side != Side::Neither) OnError(error);
            break;
        }
        finish(true, 0);
        if (side == Side::Main)
            OnLoginAccepted(answer);
        else
            Activate();
        break;
    }
    case PacketMarketInfo:
        finish(ok, errorCode);
        if (ok && m_decoders.marketInfo) m_decoders.marketInfo(bytes, length);
        break;
    case PacketFile: {
        AnswerHolder* holder = table.GetAnswerHolder(requestId);
        FileDownloadTask* task = holder ? holder->downloadTask : nullptr;
        if (task && ok && m_decoders.fileAnswer) m_decoders.fileAnswer(bytes, length, *task, *this);
        if (task && !ok) task->failed = true;
        if (task && ok && task->list && !task->done && !task->failed) {
            // More files follow under the same id: wake the download loop, keep the request.
            table.Progress(requestId);
            return;
        }
        finish(ok, errorCode);
        break;
    }
    case PacketData: {
        const auto task = m_tasks.FindTaskByRequestId(static_cast<std::uint16_t>(requestId));
        if (task) task->NoteAnswerArriving(static_cast<std::uint16_t>(requestId));
        const bool decoded = ok && m_decoders.packet && m_decoders.packet(bytes, length, connection);
        finish(ok, errorCode);
        if (task) task->HandleAnswer(static_cast<std::uint16_t>(requestId), ok && decoded, connection);
        break;
    }
    case PacketPassword: {
        Json::Value result(Json::objectValue);
        const Json::Value decoded = ok ? (m_decoders.errorAnswer ? m_decoders.errorAnswer(bytes, length) : Json::Value())
                                       : error;
        if (decoded.isNull()) {
            result[L"ErrorCode"] = 0;
        } else {
            result[L"ErrorCode"] = JsonGetInt(decoded, L"ErrorCode", -1);
            result[L"ErrorDescription"] = JsonGetWString(decoded, L"ErrorDescription", L"");
        }
        finish(ok, errorCode);
        result[L"ReqType"] = PacketPassword;
        PostJsonMsgMove(Veko::Interface::MsgQuoteRequestResult, std::move(result));
        break;
    }
    case PacketRemoteLog:
        finish(ok, errorCode);
        // A synchronous uploader reads the outcome and removes the record itself.
        if (table.IsSync(requestId))
            table.Signal(requestId);
        else
            table.Remove(requestId);
        return;
    default: finish(ok, errorCode); break;
    }
    table.Signal(requestId);
    table.Remove(requestId);
}

}  // namespace Veko::QuoteCom
