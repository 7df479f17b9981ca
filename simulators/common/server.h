// A simulator's TCP server: listens on 127.0.0.1 only, reads frames of one wire, logs every
// request, lets scenario hooks change the answer and sends it back.
//
// HTTP: one request per connection. An answer (the handler's Answer body holds its whole
// bytes) closes the connection after it; a request that cannot be framed gets a 400 with the
// reason before the connection closes; a head that asks for "100 Continue" gets it. A handler
// that answers nothing leaves the connection open.
//
// Wires whose framing depends on what came before on a connection (Wire::Front: a hello, then
// frames under that connection's key) give each connection a session that reads its frames and
// frames what is sent on it.
//
// Threads: one accept thread, one reader thread per connection (the handler runs there) and
// one scheduler thread for late answers. Each connection has one writer: a packet's frames
// go out under the connection's write lock, so fragments of two answers never interleave.
// The server's connection table is guarded by m_lock; hooks and log guard themselves.
//
// TLS (SetTls): the reader thread runs the handshake (at most 5 s) before any framing; then
// every SSL_read and SSL_write of the connection goes under its TLS lock, so the reader and
// the writers never use the session at once. The write lock comes before the TLS lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

#include "common/body_fields.h"
#include "common/framing.h"
#include "common/hooks.h"
#include "common/request_log.h"

using SSL = struct ssl_st;

namespace sim {

class TlsContext;

struct ServerLimits {
    std::size_t maxConnections { 64 };
    std::size_t maxBody { 1 << 20 };   // a request body above this closes the connection
    std::uint64_t lifetimeMs { 0 };    // the server stops itself after this long; 0 never
};

struct Answer {
    int type { 0 };
    std::string body;
    FragmentOptions options;           // quote answers only
};

class Server;

// A connection's own framing state. Read runs on the connection's reader thread only; Encode
// may run on any thread and must guard what Read changes.
class WireSession {
public:
    virtual ~WireSession() = default;
    // One frame from the start of `buffer` (or bytes to skip), as ReadFrame does.
    virtual ReadResult Read(std::string_view buffer, Frame& out) = 0;
    // The frames that carry an answer on this connection; empty when it cannot be framed.
    virtual std::vector<std::string> Encode(const Answer& answer) = 0;
    // What the request log keeps of a frame that Read gave, its secrets masked.
    virtual std::string LogText(const Frame& frame) const = 0;
    // Why the connection should close while nothing arrives (a hello that never came whole);
    // nullopt keeps it. Asked on the reader thread.
    virtual std::optional<std::string> Stale() const { return std::nullopt; }
};

class Connection {
public:
    Connection(Server& server, int id, int fd, std::unique_ptr<WireSession> session = nullptr);
    ~Connection();

    int Id() const { return m_id; }
    bool IsOpen() const { return !m_closed.load(); }

    // All bytes under the connection's one write lock; false when the connection is gone.
    bool SendRaw(std::string_view bytes);
    bool SendFrames(const std::vector<std::string>& frames);
    // The bytes in segments of `segment` bytes, `pauseMs` apart, so that the peer reads them
    // apart; under the write lock, like every send.
    bool SendSegmented(std::string_view bytes, std::size_t segment, int pauseMs);
    // Frames an answer for this connection (its session's framing, else the server's wire).
    std::vector<std::string> Encode(const Answer& answer, std::uint32_t requestId);
    // Null on a wire without sessions.
    WireSession* Session() const { return m_session.get(); }
    // Whether the connection speaks TLS (its handshake done).
    bool IsTls() const { return m_tlsReady.load(); }
    // Frames an answer for the server's wire and sends it.
    bool SendAnswer(const Answer& answer, std::uint32_t requestId);
    // An unasked packet: pushes carry request id 0.
    bool Push(const Answer& answer) { return SendAnswer(answer, 0); }
    void Close();

private:
    friend class Server;
    bool SendLocked(std::string_view bytes);
    bool SendTls(std::string_view bytes);
    // Bytes read, 0 at the end of the stream, -1 with errno (EAGAIN: nothing yet).
    ssize_t Receive(char* buffer, std::size_t size);
    bool TlsPending();
    bool Handshake(TlsContext& tls);
    void ReadLoop();

    Server& m_server;
    const int m_id;
    int m_fd;
    const std::unique_ptr<WireSession> m_session;
    std::mutex m_writeLock;
    std::recursive_mutex m_tlsLock;
    SSL* m_ssl { nullptr };
    std::atomic<bool> m_tlsReady { false };
    std::atomic<bool> m_closed { false };
    std::thread m_reader;
};

class Server {
public:
    using Handler = std::function<std::optional<Answer>(Connection&, const Frame&, const BodyFields&)>;

    Server(std::string name, Wire wire, ServerLimits limits = {});
    ~Server();

    void SetHandler(Handler handler);
    void SetHooks(std::shared_ptr<ScenarioHooks> hooks);
    void SetLog(std::shared_ptr<RequestLog> log);
    // Builds the body of an error answer (quote type 203) from a rule's code and text.
    void SetErrorBody(std::function<Answer(int code, const std::string& text)> builder);
    // Each new connection's session (wires whose framing depends on the connection).
    void SetSessions(std::function<std::unique_ptr<WireSession>()> make);
    // Where log lines go besides the request log (stderr by default).
    void SetLogLine(std::function<void(const std::string&)> sink);
    // Connections speak TLS; set before Start.
    void SetTls(std::shared_ptr<TlsContext> tls);
    // Masks what the request log keeps of a request beyond the log's own rules.
    void SetLogMask(RequestLog::Mask mask);

    bool Start(std::uint16_t port = 0, std::string* error = nullptr);
    void Stop();
    // Stopped by Stop or at the end of its lifetime.
    bool Done() const { return m_done.load(); }
    std::uint16_t Port() const { return m_port; }
    const std::string& Name() const { return m_name; }
    Wire WireKind() const { return m_wire; }
    std::size_t ConnectionCount() const;
    std::shared_ptr<Connection> FindConnection(int id) const;
    void ForEachConnection(const std::function<void(Connection&)>& visit) const;

    // Frames an answer for this server's wire; empty for a wire whose framing is the
    // connection's (Connection::Encode).
    std::vector<std::string> Encode(const Answer& answer, std::uint32_t requestId) const;
    // Sends the frames on the scheduler thread after `delayMs`, then closes the connection
    // when asked; nothing when the connection is gone by then.
    void SendLater(int connection, std::vector<std::string> frames, std::uint64_t delayMs, bool closeAfter = false);
    // A line in the request log and on the log line sink, about a connection.
    void Note(int connection, const std::string& text);

private:
    friend class Connection;
    struct Late {
        std::uint64_t dueMs;
        std::weak_ptr<Connection> connection;
        std::vector<std::string> frames;
        bool dropAfter;
    };

    void AcceptLoop();
    void SchedulerLoop();
    void OnFrame(Connection& connection, const Frame& frame);
    void Deliver(Connection& connection, std::vector<std::string> frames, const ScenarioRule* rule, bool closeAfter);
    void ReapClosed();

    const std::string m_name;
    const Wire m_wire;
    const ServerLimits m_limits;
    Handler m_handler;
    std::shared_ptr<ScenarioHooks> m_hooks;
    std::shared_ptr<RequestLog> m_log;
    std::function<Answer(int, const std::string&)> m_errorBody;
    std::function<void(const std::string&)> m_logLine;
    std::function<std::unique_ptr<WireSession>()> m_makeSession;
    std::shared_ptr<TlsContext> m_tls;
    RequestLog::Mask m_logMask;

    int m_listenFd { -1 };
    int m_wakeFd { -1 };
    std::uint16_t m_port { 0 };
    std::atomic<bool> m_stopping { false };
    std::atomic<bool> m_done { false };
    std::uint64_t m_startMs { 0 };
    std::thread m_acceptThread;
    std::thread m_schedulerThread;
    int m_clockListener { -1 };

    mutable std::mutex m_lock;
    std::map<int, std::shared_ptr<Connection>> m_connections;
    int m_nextConnection { 1 };

    std::mutex m_lateLock;
    std::condition_variable m_lateChanged;
    std::vector<Late> m_late;
};

}  // namespace sim
