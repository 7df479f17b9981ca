#include "common/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "common/http_message.h"
#include "common/tls.h"
#include "platform/clock.h"

namespace sim {
namespace {

constexpr int kPollMs = 50;
constexpr std::uint64_t kHandshakeMs = 5000;
// One SSL_write at most; a retry repeats the same piece.
constexpr std::size_t kTlsWriteMax = std::size_t(1) << 20;

std::string TlsFailure(SSL* ssl, int result)
{
    const int code = SSL_get_error(ssl, result);
    const unsigned long error = ERR_get_error();
    ERR_clear_error();
    if (error != 0) {
        char text[256] = {};
        ERR_error_string_n(error, text, sizeof text);
        return text;
    }
    if (code == SSL_ERROR_SYSCALL || code == SSL_ERROR_ZERO_RETURN)
        return "the peer went away";
    return "TLS error " + std::to_string(code);
}

}  // namespace

Connection::Connection(Server& server, int id, int fd, std::unique_ptr<WireSession> session)
    : m_server(server), m_id(id), m_fd(fd), m_session(std::move(session))
{
}

Connection::~Connection()
{
    Close();
    if (m_reader.joinable() && m_reader.get_id() != std::this_thread::get_id())
        m_reader.join();
    else if (m_reader.joinable())
        m_reader.detach();
    if (m_ssl)
        SSL_free(m_ssl);
    ::close(m_fd);
}

bool Connection::SendTls(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (m_closed.load())
            return false;
        const int piece = int(std::min(bytes.size(), kTlsWriteMax));
        int n = 0, code = SSL_ERROR_NONE;
        {
            std::lock_guard guard(m_tlsLock);
            ERR_clear_error();
            n = SSL_write(m_ssl, bytes.data(), piece);
            if (n <= 0)
                code = SSL_get_error(m_ssl, n);
        }
        if (n > 0) {
            bytes.remove_prefix(std::size_t(n));
            continue;
        }
        if (code != SSL_ERROR_WANT_WRITE && code != SSL_ERROR_WANT_READ)
            return false;
        pollfd p { m_fd, short(code == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0 };
        ::poll(&p, 1, kPollMs);
    }
    return true;
}

bool Connection::SendLocked(std::string_view bytes)
{
    if (m_server.m_tls)
        return m_tlsReady.load() && SendTls(bytes);
    while (!bytes.empty()) {
        if (m_closed.load())
            return false;
        const ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p { m_fd, POLLOUT, 0 };
            ::poll(&p, 1, kPollMs);
            continue;
        }
        if (n <= 0)
            return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

bool Connection::SendRaw(std::string_view bytes)
{
    std::lock_guard guard(m_writeLock);
    return SendLocked(bytes);
}

bool Connection::SendFrames(const std::vector<std::string>& frames)
{
    std::lock_guard guard(m_writeLock);
    for (const auto& f : frames)
        if (!SendLocked(f))
            return false;
    return true;
}

bool Connection::SendSegmented(std::string_view bytes, std::size_t segment, int pauseMs)
{
    std::lock_guard guard(m_writeLock);
    segment = std::max<std::size_t>(1, segment);
    while (!bytes.empty()) {
        if (!SendLocked(bytes.substr(0, segment)))
            return false;
        bytes.remove_prefix(std::min(segment, bytes.size()));
        if (!bytes.empty() && pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return true;
}

std::vector<std::string> Connection::Encode(const Answer& answer, std::uint32_t requestId)
{
    return m_session ? m_session->Encode(answer) : m_server.Encode(answer, requestId);
}

bool Connection::SendAnswer(const Answer& answer, std::uint32_t requestId)
{
    const auto frames = Encode(answer, requestId);
    return !frames.empty() && SendFrames(frames);
}

void Connection::Close()
{
    if (m_closed.exchange(true))
        return;
    if (m_tlsReady.load()) {
        // The peer learns that the answer is whole: close_notify before the socket goes.
        std::lock_guard guard(m_tlsLock);
        SSL_shutdown(m_ssl);
    }
    ::shutdown(m_fd, SHUT_RDWR);
}

bool Connection::Handshake(TlsContext& tls)
{
    m_ssl = tls.NewSession(m_fd);
    if (!m_ssl) {
        m_server.Note(m_id, "closing: no TLS session");
        return false;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    const std::uint64_t deadline = platform::NowMs() + kHandshakeMs;
    while (!m_closed.load()) {
        int result = 0, code = SSL_ERROR_NONE;
        {
            std::lock_guard guard(m_tlsLock);
            ERR_clear_error();
            result = SSL_accept(m_ssl);
            if (result != 1)
                code = SSL_get_error(m_ssl, result);
        }
        if (result == 1) {
            m_tlsReady.store(true);
            return true;
        }
        if (code != SSL_ERROR_WANT_READ && code != SSL_ERROR_WANT_WRITE) {
            std::lock_guard guard(m_tlsLock);
            m_server.Note(m_id, "closing: TLS handshake failed: " + TlsFailure(m_ssl, result));
            return false;
        }
        const std::uint64_t now = platform::NowMs();
        if (now >= deadline) {
            m_server.Note(m_id, "closing: no TLS handshake within " + std::to_string(kHandshakeMs) + " ms");
            return false;
        }
        pollfd p { m_fd, short(code == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT), 0 };
        ::poll(&p, 1, int(std::min<std::uint64_t>(kPollMs, deadline - now)));
    }
    return false;
}

bool Connection::TlsPending()
{
    std::lock_guard guard(m_tlsLock);
    return SSL_has_pending(m_ssl) == 1;
}

ssize_t Connection::Receive(char* buffer, std::size_t size)
{
    if (!m_ssl)
        return ::recv(m_fd, buffer, size, 0);
    int n = 0, code = SSL_ERROR_NONE;
    {
        std::lock_guard guard(m_tlsLock);
        ERR_clear_error();
        n = SSL_read(m_ssl, buffer, int(size));
        if (n <= 0)
            code = SSL_get_error(m_ssl, n);
    }
    if (n > 0)
        return n;
    if (code == SSL_ERROR_ZERO_RETURN)
        return 0;
    if (code == SSL_ERROR_WANT_WRITE) {
        pollfd p { m_fd, POLLOUT, 0 };
        ::poll(&p, 1, kPollMs);
    }
    errno = code == SSL_ERROR_WANT_READ || code == SSL_ERROR_WANT_WRITE ? EAGAIN : ECONNRESET;
    return -1;
}

void Connection::ReadLoop()
{
    if (m_server.m_tls && !Handshake(*m_server.m_tls)) {
        m_closed.store(true);
        return;
    }
    std::string buffer;
    char chunk[16384];
    Frame frame;
    const bool http = m_server.m_wire == Wire::Http;
    bool continued = false;  // "100 Continue" sent for the request being read
    while (!m_closed.load()) {
        // Bytes the TLS session already holds are not seen by a poll of the socket.
        int ready = 1;
        if (!m_ssl || !TlsPending()) {
            pollfd p { m_fd, POLLIN, 0 };
            ready = ::poll(&p, 1, kPollMs);
        }
        if (ready == 0 && m_session)
            if (const auto why = m_session->Stale()) {
                m_server.Note(m_id, "closing: " + *why);
                Close();
                break;
            }
        if (ready == 0 || (ready < 0 && errno == EINTR))
            continue;
        const ssize_t n = ready < 0 ? -1 : Receive(chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            if (!buffer.empty() && !m_closed.load())
                m_server.Note(m_id, "closing: end of stream in mid-frame (" + std::to_string(buffer.size()) +
                                        " bytes pending)");
            break;
        }
        buffer.append(chunk, std::size_t(n));
        std::size_t offset = 0;
        while (!m_closed.load()) {
            const std::string_view rest = std::string_view(buffer).substr(offset);
            const ReadResult r = m_session ? m_session->Read(rest, frame)
                                           : ReadFrame(m_server.m_wire, rest, m_server.m_limits.maxBody, frame);
            if (r.status == ReadStatus::Skip) {
                offset += r.used;
                continue;
            }
            if (r.status == ReadStatus::NeedMore) {
                if (http && !continued && HttpWantsContinue(std::string_view(buffer).substr(offset)))
                    continued = SendRaw("HTTP/1.1 100 Continue\r\n\r\n");
                break;
            }
            if (r.status == ReadStatus::Bad) {
                m_server.Note(m_id, "closing: " + r.why);
                if (http)
                    SendRaw(HttpAnswer("HTTP/1.1", 400, { { "Content-Type", "text/plain; charset=utf-8" }, { "Connection", "close" } },
                                       r.why + "\n"));
                Close();
                break;
            }
            continued = false;
            offset += r.used;
            m_server.OnFrame(*this, frame);
        }
        buffer.erase(0, offset);
    }
    m_closed.store(true);
}

Server::Server(std::string name, Wire wire, ServerLimits limits)
    : m_name(std::move(name)), m_wire(wire), m_limits(limits)
{
    m_errorBody = [](int, const std::string&) { return Answer { 203, {}, {} }; };
    m_logLine = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

Server::~Server()
{
    Stop();
}

void Server::SetHandler(Handler handler) { m_handler = std::move(handler); }
void Server::SetHooks(std::shared_ptr<ScenarioHooks> hooks) { m_hooks = std::move(hooks); }
void Server::SetLog(std::shared_ptr<RequestLog> log) { m_log = std::move(log); }
void Server::SetErrorBody(std::function<Answer(int, const std::string&)> builder) { m_errorBody = std::move(builder); }
void Server::SetLogLine(std::function<void(const std::string&)> sink) { m_logLine = std::move(sink); }
void Server::SetSessions(std::function<std::unique_ptr<WireSession>()> make) { m_makeSession = std::move(make); }
void Server::SetTls(std::shared_ptr<TlsContext> tls) { m_tls = std::move(tls); }
void Server::SetLogMask(RequestLog::Mask mask) { m_logMask = std::move(mask); }

bool Server::Start(std::uint16_t port, std::string* error)
{
    auto fail = [&](const char* what) {
        if (error)
            *error = std::string(what) + ": " + std::strerror(errno);
        if (m_listenFd >= 0)
            ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    };
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return fail("socket");
    const int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return fail("bind");
    // Many clients may connect at once (a batch of requests): a short backlog would drop their SYNs.
    if (::listen(m_listenFd, SOMAXCONN) != 0)
        return fail("listen");
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_startMs = platform::NowMs();
    m_clockListener = platform::AddClockListener([this] { m_lateChanged.notify_all(); });
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    m_schedulerThread = std::thread([this] { SchedulerLoop(); });
    return true;
}

void Server::Stop()
{
    if (m_stopping.exchange(true))
        return;
    if (m_wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(m_wakeFd, &one, sizeof one);
    }
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    m_lateChanged.notify_all();
    if (m_schedulerThread.joinable())
        m_schedulerThread.join();
    if (m_clockListener >= 0)
        platform::RemoveClockListener(m_clockListener);
    std::map<int, std::shared_ptr<Connection>> connections;
    {
        std::lock_guard guard(m_lock);
        connections.swap(m_connections);
    }
    for (auto& [id, c] : connections)
        c->Close();
    connections.clear();
    {
        std::lock_guard guard(m_lateLock);
        m_late.clear();
    }
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    m_listenFd = m_wakeFd = -1;
    m_done.store(true);
}

std::size_t Server::ConnectionCount() const
{
    std::lock_guard guard(m_lock);
    return std::size_t(std::count_if(m_connections.begin(), m_connections.end(),
                                     [](const auto& c) { return c.second->IsOpen(); }));
}

std::shared_ptr<Connection> Server::FindConnection(int id) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_connections.find(id);
    return it == m_connections.end() ? nullptr : it->second;
}

void Server::ForEachConnection(const std::function<void(Connection&)>& visit) const
{
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard guard(m_lock);
        for (const auto& [id, c] : m_connections)
            if (c->IsOpen())
                open.push_back(c);
    }
    for (const auto& c : open)
        visit(*c);
}

std::vector<std::string> Server::Encode(const Answer& answer, std::uint32_t requestId) const
{
    switch (m_wire) {
    case Wire::Quote:
        return QuoteAnswer(answer.type, std::uint16_t(requestId), answer.body, answer.options);
    case Wire::Push:
        return { PushFrame(requestId, answer.type, answer.body, answer.options.compression == Compression::Zlib) };
    case Wire::Notice: {
        std::string frame = NoticeFrame(answer.type, answer.body, answer.options.compression == Compression::Zlib);
        if (frame.size() > kNoticeFrameMax)
            return {};
        return { std::move(frame) };
    }
    case Wire::Http:
        return { answer.body };
    case Wire::Step:
        if (answer.body.empty() || answer.body.size() > kStepBodyMax)
            return {};
        return { StepFrame(answer.body) };
    case Wire::Front:
        return {};
    }
    return {};
}

void Server::Note(int connection, const std::string& text)
{
    if (m_log)
        m_log->AddNote(m_name, connection, text);
    if (m_logLine)
        m_logLine(m_name + " connection " + std::to_string(connection) + ": " + text);
}

void Server::ReapClosed()
{
    std::vector<std::shared_ptr<Connection>> closed;
    {
        std::lock_guard guard(m_lock);
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            if (it->second->IsOpen()) {
                ++it;
                continue;
            }
            closed.push_back(std::move(it->second));
            it = m_connections.erase(it);
        }
    }
    // `closed` goes out of scope here: the readers are joined outside the table lock.
}

void Server::AcceptLoop()
{
    while (!m_stopping.load()) {
        if (m_limits.lifetimeMs != 0 && platform::NowMs() - m_startMs >= m_limits.lifetimeMs) {
            Note(0, "lifetime of " + std::to_string(m_limits.lifetimeMs) + " ms over, stopping");
            ForEachConnection([](Connection& c) { c.Close(); });
            m_done.store(true);
            return;
        }
        pollfd p[2] = { { m_listenFd, POLLIN, 0 }, { m_wakeFd, POLLIN, 0 } };
        const int ready = ::poll(p, 2, kPollMs);
        ReapClosed();
        if (ready <= 0 || !(p[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (ConnectionCount() >= m_limits.maxConnections) {
            Note(0, "refusing a connection: limit of " + std::to_string(m_limits.maxConnections) + " reached");
            ::close(fd);
            continue;
        }
        std::lock_guard guard(m_lock);
        const int id = m_nextConnection++;
        auto connection = std::make_shared<Connection>(*this, id, fd, m_makeSession ? m_makeSession() : nullptr);
        m_connections[id] = connection;
        connection->m_reader = std::thread([c = connection.get()] { c->ReadLoop(); });
    }
}

void Server::OnFrame(Connection& connection, const Frame& frame)
{
    if (m_log && connection.Session())
        m_log->AddRequest(m_name, connection.Id(), frame, connection.Session()->LogText(frame));
    else if (m_log)
        m_log->AddRequest(m_name, m_wire, connection.Id(), frame, m_logMask);
    std::string_view text = frame.body;
    if (m_wire == Wire::Notice && !text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    // Notice and HTTP bodies are checked by their handlers, which log bad text and go on.
    if (m_wire == Wire::Quote && !IsGbkText(text)) {
        Note(connection.Id(), "closing: body of packet type " + std::to_string(frame.type) + " is not GBK text");
        connection.Close();
        return;
    }
    BodyFields fields;
    if (m_wire == Wire::Quote)
        fields.Parse(frame.body);

    std::optional<ScenarioRule> rule;
    if (m_hooks)
        rule = m_hooks->Take({ m_name, connection.Id(), frame.type, frame.requestId,
                               m_wire == Wire::Quote ? &fields : nullptr });
    using Reply = ScenarioRule::Reply;
    std::optional<Answer> answer;
    if (!rule || rule->reply == Reply::Normal) {
        if (m_handler)
            answer = m_handler(connection, frame, fields);
    } else if (rule->reply == Reply::Bytes && rule->raw) {
        Deliver(connection, { rule->bytes }, &*rule, false);
        return;
    } else if (rule->reply == Reply::Bytes) {
        answer = Answer { frame.type, rule->bytes, {} };
    } else if (rule->reply == Reply::Error) {
        answer = m_errorBody(rule->errorCode, rule->errorText);
    }
    if (rule && answer && rule->compression)
        answer->options.compression = *rule->compression;
    if (rule && answer && rule->fragmentSize != 0)
        answer->options.fragmentSize = rule->fragmentSize;
    std::vector<std::string> frames;
    if (answer) {
        frames = connection.Encode(*answer, frame.requestId);
        if (frames.empty())
            Note(connection.Id(), "answer to packet type " + std::to_string(frame.type) + " could not be framed");
    }
    // An HTTP answer ends its connection; no answer leaves it open.
    const bool closeAfter = m_wire == Wire::Http && !frames.empty();
    Deliver(connection, std::move(frames), rule ? &*rule : nullptr, closeAfter);
}

void Server::Deliver(Connection& connection, std::vector<std::string> frames, const ScenarioRule* rule, bool closeAfter)
{
    bool dropAfter = closeAfter || (rule && rule->dropAfter);
    if (rule && rule->truncateTo >= 0) {
        std::string all;
        for (const auto& f : frames)
            all += f;
        all.resize(std::min(all.size(), std::size_t(rule->truncateTo)));
        frames = { std::move(all) };
        dropAfter = true;
    }
    if (rule && rule->delayMs > 0) {
        SendLater(connection.Id(), std::move(frames), std::uint64_t(rule->delayMs), dropAfter);
        return;
    }
    if (!frames.empty())
        connection.SendFrames(frames);
    if (dropAfter)
        connection.Close();
}

void Server::SendLater(int connection, std::vector<std::string> frames, std::uint64_t delayMs, bool closeAfter)
{
    auto shared = FindConnection(connection);
    {
        std::lock_guard guard(m_lateLock);
        m_late.push_back({ platform::NowMs() + delayMs, shared, std::move(frames), closeAfter });
    }
    m_lateChanged.notify_all();
}

void Server::SchedulerLoop()
{
    std::unique_lock guard(m_lateLock);
    while (!m_stopping.load()) {
        const std::uint64_t now = platform::NowMs();
        auto due = std::min_element(m_late.begin(), m_late.end(),
                                    [](const Late& a, const Late& b) { return a.dueMs < b.dueMs; });
        if (due == m_late.end() || due->dueMs > now) {
            // A virtual clock wakes us through its listener; a real one needs no more than this.
            const std::uint64_t wait = due == m_late.end() ? kPollMs : std::min<std::uint64_t>(kPollMs, due->dueMs - now);
            m_lateChanged.wait_for(guard, std::chrono::milliseconds(wait));
            continue;
        }
        Late late = std::move(*due);
        m_late.erase(due);
        guard.unlock();
        if (auto c = late.connection.lock()) {
            if (!late.frames.empty())
                c->SendFrames(late.frames);
            if (late.dropAfter)
                c->Close();
        }
        guard.lock();
    }
}

}  // namespace sim
