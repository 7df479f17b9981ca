// The alert-mail server: SMTP on 127.0.0.1 for the terminal's mail alerts.
//
// Greeting 220; EHLO answers several lines (AUTH LOGIN, STARTTLS while a certificate is set and
// the session is plain; EHLO again after the handshake); AUTH LOGIN prompts with 334 twice and
// accepts with 235; MAIL, RCPT, DATA (354, dot-unstuffed lines up to CRLF.CRLF, then 250), RSET,
// NOOP, QUIT (221). A script replaces the reply of a step (ehlo, user, pass, mail, rcpt, data,
// dot): a reply that is no 2xx or 3xx ends the step there, so a test answers the user name with
// 550 and the password with 535 on their own. The log has one JSON line per command and DATA
// line, marked inside TLS or not; the AUTH lines keep only their lengths.
//
// Refused: lines over 4096 bytes, 16 384 inside DATA (500, the connection closed), commands sent before the reply
// to the one before (503: no PIPELINING), commands out of order (503).
//
// Threads: one accepts, one per connection; any thread may call the switches.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace sim {

struct SmtpOptions {
    std::string certFile;    // PEM; with the key, STARTTLS is offered
    std::string keyFile;
    std::size_t longReply { 0 };  // the EHLO reply padded to at least this many bytes
    std::size_t maxConnections { 64 };
};

class SmtpServer {
public:
    static constexpr std::size_t kMaxLine = 4096;
    // Lines inside DATA: the terminal's attachments come as Base64 lines of 8 000 characters.
    static constexpr std::size_t kMaxDataLine = 16384;
    static const std::set<std::string>& Steps();

    explicit SmtpServer(SmtpOptions options = {});
    ~SmtpServer();
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    bool Start(std::uint16_t port, std::string* error = nullptr);
    void Stop();
    std::uint16_t Port() const { return m_port; }

    // The reply to a step from now on; false for an unknown step or a reply that is no
    // three-digit code and text.
    bool SetReply(const std::string& step, const std::string& reply);
    void DropAll();
    void Stall(bool on);      // read on, answer nothing
    bool SetJsonLog(const std::string& path);
    // The log lines so far (the JSON texts).
    std::vector<std::string> LogLines() const;

    // One control line: drop | stall [on|off] | reply STEP TEXT. Empty when it took effect.
    std::string Control(const std::string& line);

private:
    struct Session;
    void AcceptLoop();
    void Serve(int fd, int id);
    std::optional<std::string> Scripted(const std::string& step) const;
    void Log(int connection, bool tls, const std::string& member, const std::string& value);

    SmtpOptions m_options;
    SSL_CTX* m_tls { nullptr };
    int m_listen { -1 };
    std::uint16_t m_port { 0 };
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_stall { false };
    std::thread m_acceptor;

    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_replies;
    std::map<int, int> m_open;  // connection id -> fd
    std::map<int, std::thread> m_threads;
    std::vector<int> m_finished;  // connections whose thread has ended, to be joined
    int m_nextId { 1 };
    std::vector<std::string> m_log;
    std::FILE* m_file { nullptr };
};

// `vksim smtp`: the arguments after "smtp".
int RunSmtpCommand(const std::vector<std::string>& args);

}  // namespace sim
