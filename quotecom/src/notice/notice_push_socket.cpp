#include "quotecom/notice/notice_push_socket.h"

#include <pthread.h>

#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/ini.h"
#include "platform/winuser.h"
#include "quotecom/session/login_timeout.h"
#include "sdk/component/NoticeSessionI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/json/reader.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/Folders.h"

namespace Veko::QuoteCom {

namespace {

using Veko::Interface::NoticeArrivedMsg;

constexpr std::int64_t kRoundSeconds = 3;
constexpr std::int64_t kHeartbeatSeconds = 15;
constexpr std::int64_t kSilenceSeconds = 30;
constexpr int kReadableWaitMs = 50;

// Null for a text that is not JSON (or nests past the reader's limit).
Json::Value ParseGbk(std::string_view text)
{
    Json::Value value;
    try {
        Json::Reader reader;
        if (!reader.parse(AnsiToWide(std::string(text)), value)) return Json::Value();
    } catch (const std::exception&) {
        return Json::Value();
    }
    return value;
}

Json::Value ParseUtf8(std::string_view text)
{
    Json::Value value;
    try {
        Json::Reader reader;
        if (!reader.parseUtf8(text.data(), text.data() + text.size(), value)) return Json::Value();
    } catch (const std::exception&) {
        return Json::Value();
    }
    return value;
}

// An id as the server sent it: a text, or the decimal text of a whole number; null reads as
// empty. Anything else is no id.
std::optional<std::string> IdText(const Json::Value& id)
{
    if (id.isNull()) return std::string();
    if (id.isString()) return WideToAnsi(id.asString().c_str());
    if (id.isInt64()) return std::to_string(id.asInt64());
    if (id.isUInt64()) return std::to_string(id.asUInt64());
    return std::nullopt;
}

bool IsTrue(const Json::Value& value)
{
    if (value.isBool()) return value.asBool();
    if (value.isInt64()) return value.asInt64() != 0;
    if (value.isUInt64()) return value.asUInt64() != 0;
    if (value.isDouble()) return value.asDouble() != 0;
    return false;
}

}  // namespace

MThread::~MThread()
{
    Join();
}

int MThread::Start(std::function<void()> procedure)
{
    Join();
    try {
        m_thread = std::thread([procedure = std::move(procedure)] {
            pthread_setname_np(pthread_self(), kNoticeThreadName);
            procedure();
        });
    } catch (const std::system_error& error) {
        return error.code().value();
    }
    return 1;
}

void MThread::Join()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

NoticePushSocket::NoticePushSocket(NoticeHooks hooks) : m_hooks(std::move(hooks))
{
    m_receiveBuffer.reserve(kNoticeReceiveSize);
}

NoticePushSocket::~NoticePushSocket()
{
    m_running = false;
    m_wake.notify_all();
    m_worker.Join();
}

void NoticePushSocket::AddServer(NoticeServerEntry entry)
{
    std::lock_guard guard(m_lock);
    m_servers.push_back(std::move(entry));
}

void NoticePushSocket::SetLoginText(std::string text)
{
    std::lock_guard guard(m_lock);
    m_loginText = std::move(text);
}

void NoticePushSocket::StartWorker()
{
    if (m_running.exchange(true)) return;
    m_worker.Join();
    if (m_worker.Start([this] { Run(); }) != 1) m_running = false;
}

void NoticePushSocket::StopWorker()
{
    m_command = 0;
    m_running = false;
    m_wake.notify_all();
    m_worker.Join();

    std::string id;
    {
        std::lock_guard guard(m_lock);
        if (!m_idKnown) return;
        id = m_lastNoticeId;
    }
    const std::wstring file = NoticeFile();
    if (file.empty()) return;
    CreateDirectoryPath(GetParentFolder(file));
    WritePrivateProfileStringW(L"Notice", L"LastMsgID", AnsiToWide(id).c_str(), file.c_str());
}

std::string NoticePushSocket::LastNoticeId() const
{
    std::lock_guard guard(m_lock);
    return m_lastNoticeId;
}

int NoticePushSocket::Method() const
{
    std::lock_guard guard(m_lock);
    return m_method;
}

std::vector<NoticeServerEntry> NoticePushSocket::Servers() const
{
    std::lock_guard guard(m_lock);
    return m_servers;
}

void NoticePushSocket::FeedForTesting(std::string_view bytes)
{
    const std::size_t room = kNoticeReceiveSize - m_receiveBuffer.size();
    m_receiveBuffer.append(bytes.substr(0, room));
    Parse();
    // As the worker does: a full buffer leaves the next receive no room.
    if (m_receiveBuffer.size() == kNoticeReceiveSize) Reset();
}

std::string NoticePushSocket::PendingForTesting() const
{
    return m_sendBuffer;
}

std::int64_t NoticePushSocket::Now() const
{
    return m_hooks.clock ? m_hooks.clock() : static_cast<std::int64_t>(std::time(nullptr));
}

void NoticePushSocket::Sleep50()
{
    std::unique_lock guard(m_lock);
    m_wake.wait_for(guard, std::chrono::milliseconds(50), [this] { return !m_running; });
}

void NoticePushSocket::Run()
{
    m_random.seed(static_cast<std::uint32_t>(Now()));
    while (m_running) {
        const int command = m_command;
        if (command == 1) {
            if (IsOpen())
                Reset();
            else
                Sleep50();
            m_lastAttempt = 0;
        } else if (command == 2 && !IsOpen()) {
            bool connected = false;
            bool haveServers = false;
            {
                std::lock_guard guard(m_lock);
                haveServers = !m_servers.empty();
            }
            if (haveServers && Now() - m_lastAttempt >= kRoundSeconds) {
                m_lastAttempt = Now();
                connected = ConnectAny() == kSocketOk;
                if (connected) {
                    m_lastReceive = Now();
                    QueueLogin();
                } else {
                    Reset();
                }
            }
            if (!connected) Sleep50();
        } else if (command == 2) {
            RunConnected();
        } else {
            // No command yet: nothing to do but wait for one.
            Sleep50();
        }
    }
}

void NoticePushSocket::RunConnected()
{
    if (m_loggedIn && m_answered && Now() - m_lastHeartbeat >= kHeartbeatSeconds) {
        m_lastHeartbeat = Now();
        m_sendBuffer += BuildNoticeHeartbeat();
    }
    while (!m_sendBuffer.empty()) {
        const int sent = SendAll(m_sendBuffer.data(), m_sendBuffer.size(), kSendTimeoutSeconds);
        if (sent < 0) {
            Reset();
            Sleep50();
            return;
        }
        m_sendBuffer.erase(0, static_cast<std::size_t>(sent));
    }

    if (!m_loggedIn && Now() >= m_loginDeadline) {
        Reset();
        Sleep50();
        return;
    }
    const int readable = WaitReadable(kReadableWaitMs);
    if (readable == 0) {
        if (Now() - m_lastReceive >= kSilenceSeconds) {
            Reset();
            Sleep50();
        }
        return;
    }
    const std::size_t held = m_receiveBuffer.size();
    const std::size_t room = kNoticeReceiveSize - held;
    long received = -1;
    if (readable > 0 && room > 0) {
        m_receiveBuffer.resize(kNoticeReceiveSize);
        received = Receive(m_receiveBuffer.data() + held, room);
        m_receiveBuffer.resize(held + static_cast<std::size_t>(received > 0 ? received : 0));
    }
    // A frame longer than the buffer fills it, and the next receive has no room.
    if (received <= 0) {
        Reset();
        Sleep50();
        return;
    }
    Parse();
}

int NoticePushSocket::ConnectAny()
{
    auto valid = [this](int i) {
        std::lock_guard guard(m_lock);
        return m_servers[static_cast<std::size_t>(i)].valid;
    };
    auto markInvalid = [this](int i) {
        std::lock_guard guard(m_lock);
        m_servers[static_cast<std::size_t>(i)].valid = false;
    };
    int count = 0;
    {
        std::lock_guard guard(m_lock);
        count = static_cast<int>(m_servers.size());
    }
    if (count == 0) return kSocketAllFailed;

    const int current = m_currentServer;
    if (current >= 0 && current < count && valid(current)) {
        const TryResult tried = TryServer(current);
        if (tried == TryResult::Connected) return kSocketOk;
        if (tried == TryResult::NoSocket) return kSocketFailed;
        Reset();
        markInvalid(current);
    }
    int invalid = 0;
    for (int i = 0; i < count; ++i) invalid += valid(i) ? 0 : 1;
    for (int tries = count - invalid; tries > 0 && m_running; --tries) {
        int index = 0;
        do index = static_cast<int>(m_random() % static_cast<unsigned>(count));
        while (!valid(index));
        const TryResult tried = TryServer(index);
        if (tried == TryResult::Connected) {
            m_currentServer = index;
            return kSocketOk;
        }
        if (tried == TryResult::NoSocket) return kSocketFailed;
        Reset();
        markInvalid(index);
    }
    Reset();
    std::lock_guard guard(m_lock);
    for (auto& server : m_servers) server.valid = true;
    return kSocketAllFailed;
}

// A socket that cannot even be made ends the whole round.
NoticePushSocket::TryResult NoticePushSocket::TryServer(int index)
{
    NoticeServerEntry server;
    {
        std::lock_guard guard(m_lock);
        server = m_servers[static_cast<std::size_t>(index)];
    }
    if (Create() != kSocketOk) return TryResult::NoSocket;
    return Connect(server.host, server.port, server.connectTimeout) == kSocketOk ? TryResult::Connected
                                                                                  : TryResult::Failed;
}

void NoticePushSocket::Reset()
{
    m_sendBuffer.clear();
    m_receiveBuffer.clear();
    m_loggedIn = false;
    m_answered = false;
    m_lastHeartbeat = 0;
    m_lastReceive = Now();
    Close();
}

void NoticePushSocket::QueueLogin()
{
    m_loginDeadline = Now() + (LoginTimeoutMs() + 999) / 1000;
    std::lock_guard guard(m_lock);
    m_sendBuffer = BuildNoticeFrame(NoticeLogin, m_loginText);
}

void NoticePushSocket::QueueQuery()
{
    std::string text;
    {
        std::lock_guard guard(m_lock);
        if (m_method == 3 && !m_lastNoticeId.empty())
            text = "{\"Method\":" + std::to_string(m_method) + ", \"LastMsgId\":\"" + m_lastNoticeId + "\"}";
        else
            text = "{\"Method\":2}";
    }
    m_sendBuffer += BuildNoticeFrame(NoticeQuery, text);
}

void NoticePushSocket::Parse()
{
    bool wasReset = false;
    const std::size_t used = SplitNoticeFrames(m_receiveBuffer, [&](const NoticeFrame& frame) {
        wasReset = !Handle(frame);
        return !wasReset;
    });
    if (!wasReset) m_receiveBuffer.erase(0, used);
}

bool NoticePushSocket::Handle(const NoticeFrame& frame)
{
    const int type = frame.type;
    if (type == NoticeHeartbeat) {
        m_lastReceive = Now();
        return true;
    }
    if (type != NoticeLogin && type != NoticeQuery && type != NoticeOne && !IsNoticeListType(type)) return true;
    // A body that cannot be read (a bad stream, or one inflating past the limit) is skipped.
    const auto body = NoticeBodyBytes(frame);
    if (!body) return true;
    switch (type) {
    case NoticeLogin:
        OnLoginAnswer(*body);
        return m_loggedIn;
    case NoticeQuery:
        OnQueryAnswer(*body);
        return true;
    case NoticeOne:
        OnNotice(*body);
        return true;
    default:
        OnList(*body);
        return true;
    }
}

void NoticePushSocket::OnLoginAnswer(const std::string& body)
{
    const Json::Value answer = ParseGbk(NoticeBodyText(body));
    m_loggedIn = answer.isObject() && IsTrue(answer.get(L"Success", Json::Value()));
    m_lastReceive = Now();
    if (!m_loggedIn) {
        Reset();
        return;
    }
    LoadLastNoticeId();
    {
        std::lock_guard guard(m_lock);
        if (!m_lastNoticeId.empty()) m_method = 3;
    }
    QueueQuery();
}

void NoticePushSocket::OnQueryAnswer(const std::string& body)
{
    const Json::Value answer = ParseGbk(NoticeBodyText(body));
    if (const auto id = IdText(answer.isObject() ? answer.get(L"LatestMsgId", Json::Value()) : Json::Value()))
        SetLastNoticeId(*id);
    m_lastReceive = Now();
    m_answered = true;
    std::lock_guard guard(m_lock);
    m_method = 3;
}

void NoticePushSocket::OnNotice(const std::string& body)
{
    m_lastReceive = Now();
    Json::Value notice = ParseUtf8(NoticeBodyText(body));
    if (!notice.isObject()) return;
    if (notice.isMember(L"id"))
        if (const auto id = IdText(notice[L"id"])) SetLastNoticeId(*id);
    Post(std::move(notice));
}

void NoticePushSocket::OnList(const std::string& body)
{
    m_lastReceive = Now();
    const std::uint32_t count = NoticeListCount(body);
    Json::Value list = ParseUtf8(NoticeListText(body));
    if (!list.isArray()) return;
    if (count >= 1 && count - 1 < list.size()) {
        const Json::Value& last = list[static_cast<Json::ArrayIndex>(count - 1)];
        if (last.isObject() && last.isMember(L"id"))
            if (const auto id = IdText(last[L"id"])) SetLastNoticeId(*id);
    }
    Post(std::move(list));
}

void NoticePushSocket::SetLastNoticeId(const std::string& id)
{
    if (id.size() > kNoticeIdLimit) return;
    std::lock_guard guard(m_lock);
    m_lastNoticeId = id;
    m_idKnown = true;
}

// The receiver owns the copy; one that cannot be posted is freed here.
void NoticePushSocket::Post(Json::Value value)
{
    const HWND window(m_notifyWindow.load());
    auto* copy = new Json::Value(std::move(value));
    const WPARAM wParam = reinterpret_cast<WPARAM>(copy);
    const BOOL posted = !window ? FALSE
                        : m_hooks.post ? m_hooks.post(window, NoticeArrivedMsg, wParam, 0)
                                       : PostMessageW(window, NoticeArrivedMsg, wParam, 0);
    if (!posted) delete copy;
}

std::wstring NoticePushSocket::NoticeFile() const
{
    // Without the user manager the file is neither read nor written.
    std::wstring folder;
    if (const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">())
        folder = users->GetUserDataPathFor(users->GetUserInfo());
    return folder.empty() ? std::wstring() : folder + L"/Notice/notice.ini";
}

void NoticePushSocket::LoadLastNoticeId()
{
    const std::wstring file = NoticeFile();
    if (file.empty()) return;
    std::wstring text(kNoticeIdLimit * 2 + 2, L'\0');
    const DWORD length = GetPrivateProfileStringW(L"Notice", L"LastMsgID", L"", text.data(),
                                                  static_cast<DWORD>(text.size()), file.c_str());
    text.resize(length);
    std::string id = WideToAnsi(text.c_str());
    if (id.size() > kNoticeIdLimit) return;
    std::lock_guard guard(m_lock);
    m_lastNoticeId = std::move(id);
    m_idKnown = true;
}

}  // namespace Veko::QuoteCom
