/*
 * Runs a scriptable SMTP server on the loopback address: Start binds the socket and starts one
 * accepting thread, which hands each client to a thread of its own running Serve. Serve reads one
 * line at a time through Session, which hides whether the bytes come plain or through TLS, and
 * takes the answer to a named step from the script if there is one. The script, the open
 * connections, the threads and the log are shared under m_lock, while m_stop and m_stall are
 * atomics read without it. Stop ends the accepting thread first, then wakes and joins the
 * connection threads.
 */
#include "smtp/smtp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <sstream>

namespace sim {
namespace {

// Bounds how long the accepting loop or an idle ReadLine waits before it looks at the stop flag
// again.
constexpr int kPollMs = 100;

// The cast to unsigned char is needed because toupper is undefined for negative char values, which
// bytes from 0x80 up would be on platforms with a signed char.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Escapes text for the inside of a JSON string; the caller adds the quotes. Bytes from 0x80 up
// pass unchanged, so the result is UTF-8 only if the input was.
std::string JsonEscaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

// Accepts a single-line reply only: "550 no" passes, while "550" is too short and "550-no" has no
// space in the fourth place. Line breaks are refused because Serve adds the one CRLF itself, and a
// second line would be taken for the answer to a later command.
bool IsReply(const std::string& reply)
{
    return reply.size() >= 4 && std::isdigit(static_cast<unsigned char>(reply[0])) &&
           std::isdigit(static_cast<unsigned char>(reply[1])) && std::isdigit(static_cast<unsigned char>(reply[2])) &&
           reply[3] == ' ' && reply.find_first_of("\r\n") == std::string::npos;
}

// Looks at the first character without a length check, so the reply must not be empty; scripted
// ones have passed IsReply and the others are literals in Serve.
bool Succeeds(const std::string& reply)
{
    return reply[0] == '2' || reply[0] == '3';
}

}  // namespace

// One client: its socket, the TLS layer once upgraded, and what it has said.
struct SmtpServer::Session {
    // Not closed by the destructor: Serve closes it under m_lock, together with removing it from
    // m_open.
    int fd { -1 };
    // Null while the connection is plain; owned by the session once STARTTLS has set it.
    SSL* ssl { nullptr };
    // Bytes received but not yet handed out as lines; one read may bring several lines or a part
    // of one.
    std::string buffer;
    bool greeted { false };
    bool authenticated { false };
    bool mail { false };
    // Counts only recipients whose reply was a success, so DATA needs at least one accepted RCPT.
    int recipients { 0 };

    // Closed stands for the end of the stream, a read error and a requested stop alike, as the
    // caller ends the session in each case.
    enum class Read { Line, TooLong, Closed };

    ~Session()
    {
        if (ssl)
            SSL_free(ssl);
    }
    // True when more input is already here after the line just taken, either in buffer or
    // decrypted inside the TLS layer.
    bool Pending() const { return !buffer.empty() || (ssl && SSL_pending(ssl) > 0); }

    // Hands out the next line without its LF or CRLF. Complete lines in the buffer come first,
    // before the stop flag or the socket is looked at.
    Read ReadLine(std::string& line, const std::atomic<bool>& stop, std::size_t limit = kMaxLine)
    {
        for (;;) {
            const std::size_t end = buffer.find('\n');
            if (end != std::string::npos) {
                line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return line.size() > limit ? Read::TooLong : Read::Line;
            }
            // No line end yet and already too much: refusing here keeps a client that never sends
            // a newline from growing the buffer without end.
            if (buffer.size() > limit)
                return Read::TooLong;
            if (stop)
                return Read::Closed;
            // Bytes that TLS has already decrypted no longer make the socket readable, so polling
            // for them could wait although data is at hand.
            if (!(ssl && SSL_pending(ssl) > 0)) {
                pollfd p { fd, POLLIN, 0 };
                const int ready = ::poll(&p, 1, kPollMs);
                // A timeout or an interrupting signal is no error; going round again checks the
                // stop flag.
                if (ready == 0 || (ready < 0 && errno == EINTR))
                    continue;
                if (ready < 0)
                    return Read::Closed;
            }
            char chunk[8192];
            const int n = ssl ? SSL_read(ssl, chunk, sizeof chunk) : int(::recv(fd, chunk, sizeof chunk, 0));
            if (n <= 0)
                return Read::Closed;
            buffer.append(chunk, std::size_t(n));
        }
    }
    // Repeats until everything is sent, since one call may take only part of the text. Serve does
    // not look at the result for its replies: a broken connection shows in the next ReadLine.
    bool Write(const std::string& text)
    {
        std::size_t done = 0;
        while (done < text.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
            // SIGPIPE that would end the process.
            const int n = ssl ? SSL_write(ssl, text.data() + done, int(text.size() - done))
                              : int(::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL));
            if (n <= 0)
                return false;
            done += std::size_t(n);
        }
        return true;
    }
};

// The names a script may replace, each matching a step call or a Scripted lookup in Serve; a new
// step needs both.
const std::set<std::string>& SmtpServer::Steps()
{
    static const std::set<std::string> steps { "ehlo", "user", "pass", "mail", "rcpt", "data", "dot" };
    return steps;
}

SmtpServer::SmtpServer(SmtpOptions options) : m_options(std::move(options)) {}

SmtpServer::~SmtpServer()
{
    Stop();
    if (m_tls)
        SSL_CTX_free(m_tls);
    if (m_file)
        std::fclose(m_file);
}

// Sets up TLS, if asked for, before the socket, so a bad certificate fails without a port being
// taken. On failure the reason goes to error, which may be null, and no thread has been started.
bool SmtpServer::Start(std::uint16_t port, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    // Both names empty means a plain server; just one of them is an error.
    if (!m_options.certFile.empty() || !m_options.keyFile.empty()) {
        if (m_options.certFile.empty() || m_options.keyFile.empty())
            return fail("--cert and --key go together");
        m_tls = SSL_CTX_new(TLS_server_method());
        if (!m_tls || SSL_CTX_use_certificate_chain_file(m_tls, m_options.certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(m_tls, m_options.keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_check_private_key(m_tls) != 1)
            return fail("cannot use the certificate " + m_options.certFile + " with the key " + m_options.keyFile);
    }
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Lets a restarted server bind the same port while old connections still linger in TIME_WAIT.
    const int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed socket call ends here too, because bind refuses the descriptor -1.
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 16) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return fail("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // With port 0 the system picks a free port, so the real number is read back for Port().
    socklen_t length = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &length);
    m_port = ntohs(addr.sin_port);
    m_acceptor = std::thread([this] { AcceptLoop(); });
    return true;
}

// The order matters: the acceptor goes first, so that no connection can be added after DropAll has
// gone through the open ones.
void SmtpServer::Stop()
{
    // Only the first call does the work, which lets the destructor follow an explicit Stop. The
    // flag is never cleared, so a stopped server does not serve again.
    if (m_stop.exchange(true))
        return;
    if (m_acceptor.joinable())
        m_acceptor.join();
    DropAll();
    // The threads are moved out and joined without the lock, because each of them needs m_lock to
    // log and to take itself off m_open; joining under it would deadlock.
    std::map<int, std::thread> threads;
    {
        std::lock_guard guard(m_lock);
        threads.swap(m_threads);
        m_finished.clear();
    }
    for (auto& [id, t] : threads)
        t.join();
    if (m_listen >= 0)
        ::close(m_listen);
    m_listen = -1;
}

void SmtpServer::AcceptLoop()
{
    while (!m_stop) {
        pollfd p { m_listen, POLLIN, 0 };
        // The timeout brings the loop back to m_stop even when no client comes.
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Threads of connections that ended are joined here, so a long run keeps none.
        std::vector<std::thread> ended;
        {
            std::lock_guard guard(m_lock);
            // Serve puts its id here as its last locked step, so these joins wait only for the
            // thread to return. They happen when the next client arrives, or in Stop.
            for (int id : m_finished) {
                const auto found = m_threads.find(id);
                if (found != m_threads.end()) {
                    ended.push_back(std::move(found->second));
                    m_threads.erase(found);
                }
            }
            m_finished.clear();
        }
        for (auto& t : ended)
            t.join();
        // Held until the thread is stored in m_threads: a very short connection cannot report
        // itself finished before its entry exists, as Serve needs this lock for that.
        std::lock_guard guard(m_lock);
        // A client over the limit gets a 421 and is closed here, without an id or a thread.
        if (m_open.size() >= m_options.maxConnections) {
            const char busy[] = "421 4.3.2 too many connections\r\n";
            ::send(fd, busy, sizeof busy - 1, MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        const int id = m_nextId++;
        m_open[id] = fd;
        m_threads.emplace(id, std::thread([this, fd, id] { Serve(fd, id); }));
    }
}

// Stores the reply until another one for the same step replaces it. Sessions already running use
// it too, as they look it up at each step.
bool SmtpServer::SetReply(const std::string& step, const std::string& reply)
{
    if (!Steps().count(step) || !IsReply(reply))
        return false;
    std::lock_guard guard(m_lock);
    m_replies[step] = reply;
    return true;
}

// Returns a copy, so the reply stays valid after the lock is released even if another thread
// replaces it.
std::optional<std::string> SmtpServer::Scripted(const std::string& step) const
{
    std::lock_guard guard(m_lock);
    const auto found = m_replies.find(step);
    return found == m_replies.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Shuts the connections down but leaves closing to their threads. A thread waiting in poll or recv
// wakes, reads the end of the stream and leaves Serve the usual way.
void SmtpServer::DropAll()
{
    std::lock_guard guard(m_lock);
    for (const auto& [id, fd] : m_open)
        ::shutdown(fd, SHUT_RDWR);
}

void SmtpServer::Stall(bool on)
{
    m_stall = on;
}

// Opens the new file before touching the old one, so a path that cannot be opened leaves the
// current log going. Existing content is kept, as the file is opened for appending.
bool SmtpServer::SetJsonLog(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file)
        return false;
    std::lock_guard guard(m_lock);
    if (m_file)
        std::fclose(m_file);
    m_file = file;
    return true;
}

std::vector<std::string> SmtpServer::LogLines() const
{
    std::lock_guard guard(m_lock);
    return m_log;
}

// The value goes in as it stands, so it must be finished JSON: a quoted, escaped string or an
// object. A NOOP on connection 1 gives
// {"server":"smtp","connection":1,"tls":false,"command":"NOOP"}.
void SmtpServer::Log(int connection, bool tls, const std::string& member, const std::string& value)
{
    const std::string line = "{\"server\":\"smtp\",\"connection\":" + std::to_string(connection) +
                             ",\"tls\":" + (tls ? "true" : "false") + ",\"" + member + "\":" + value + "}";
    std::lock_guard guard(m_lock);
    // Drops the older half at 10000 lines, so the memory stays bounded and the cost of moving is
    // paid once in 5000 lines. The file keeps every line.
    if (m_log.size() >= 10000)
        m_log.erase(m_log.begin(), m_log.begin() + 5000);
    m_log.push_back(line);
    if (m_file) {
        std::fprintf(m_file, "%s\n", line.c_str());
        // Flushed at each line so that another process reading the file sees it at once.
        std::fflush(m_file);
    }
}

// Returns an empty string on success and the reason otherwise. "reply user 550 no such user"
// splits into the word reply, the step user and the text "550 no such user".
std::string SmtpServer::Control(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::string rest;
    std::getline(in >> std::ws, rest);
    if (word == "drop") {
        DropAll();
    } else if (word == "stall") {
        if (rest != "" && rest != "on" && rest != "off")
            return "stall takes on or off";
        // A bare "stall" counts as on.
        Stall(rest != "off");
    } else if (word == "reply") {
        std::istringstream parts(rest);
        std::string step;
        parts >> step;
        std::string text;
        std::getline(parts >> std::ws, text);
        if (!SetReply(step, text))
            return "reply takes a step (ehlo, user, pass, mail, rcpt, data, dot) and a reply \"NNN text\"";
    } else {
        return "unknown control line (drop, stall, reply, stop)";
    }
    return {};
}

void SmtpServer::Serve(int fd, int id)
{
    Session s;
    s.fd = fd;
    auto text = [](const std::string& value) { return "\"" + JsonEscaped(value) + "\""; };
    // A stalled server reads on and answers nothing: the client's wait runs out.
    auto reply = [&](const std::string& line) { return m_stall || s.Write(line + "\r\n"); };
    // Answers a step with the scripted reply or the normal one, and tells whether the session may
    // move on. While stalled it sends nothing but still returns the outcome, so the state advances
    // as usual.
    auto step = [&](const std::string& name, const std::string& normal) {
        const std::string r = Scripted(name).value_or(normal);
        reply(r);
        return Succeeds(r);
    };
    // Logs only the length of a credential line. A line that is too long or a closed connection
    // gives false, and the caller then ends the session without a reply.
    auto readAuthLine = [&](const char* which, std::string& line) {
        if (s.ReadLine(line, m_stop) != Session::Read::Line)
            return false;
        Log(id, s.ssl != nullptr, "auth", "{\"" + std::string(which) + "\":" + std::to_string(line.size()) + "}");
        return true;
    };

    reply("220 127.0.0.1 vksim ESMTP ready");
    std::string line;
    bool open = true;
    while (open && !m_stop) {
        const Session::Read r = s.ReadLine(line, m_stop);
        if (r == Session::Read::Closed)
            break;
        if (r == Session::Read::TooLong) {
            Log(id, s.ssl != nullptr, "refused", text("a line over " + std::to_string(kMaxLine) + " bytes"));
            reply("500 5.5.2 line too long");
            // Ends the connection, because the rest of the long line would otherwise be read as
            // commands.
            break;
        }
        // Without a space the whole line is the verb: "rcpt to:<x>" gives RCPT and "to:<x>",
        // "quit" gives QUIT and an empty argument.
        const std::string verb = Upper(line.substr(0, line.find(' ')));
        const std::string arg = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
        // Keeps a user name sent along with AUTH out of the log: an argument of LOGIN, a space and
        // eight characters is logged as "AUTH LOGIN (8 bytes)", from 14 - 5 - 1.
        if (verb == "AUTH")
            Log(id, s.ssl != nullptr, "command",
                text("AUTH " + Upper(arg.substr(0, arg.find(' '))) +
                     (arg.find(' ') == std::string::npos ? "" : " (" + std::to_string(arg.size() - arg.find(' ') - 1) + " bytes)")));
        else
            Log(id, s.ssl != nullptr, "command", text(line));
        // The command just read is not carried out either; the 503 answers it, and the session
        // goes on.
        if (s.Pending()) {
            // Without PIPELINING a client waits for each reply.
            s.buffer.clear();
            Log(id, s.ssl != nullptr, "refused", text("commands sent before the reply"));
            reply("503 5.5.0 one command at a time: PIPELINING is not offered");
            continue;
        }
        if (verb == "EHLO" || verb == "HELO") {
            std::vector<std::string> lines { "127.0.0.1 greets " + (arg.empty() ? std::string("you") : arg) };
            if (verb == "EHLO") {
                lines.push_back("8BITMIME");
                lines.push_back("AUTH LOGIN");
                if (m_tls && !s.ssl)
                    lines.push_back("STARTTLS");
                std::size_t size = 0;
                // The 6 covers what each line gains on the wire: "250-" or "250 " in front and
                // CRLF behind.
                for (const auto& l : lines)
                    size += l.size() + 6;
                // With longReply 200, no certificate and a bare EHLO, the lines so far make 26 +
                // 14 + 16 = 56 bytes; each filler adds 83, so two of them reach 222 and the loop
                // stops. The default of 0 adds none.
                for (int n = 0; size < m_options.longReply; ++n) {
                    lines.push_back("X-VKSIM-FILLER-" + std::to_string(n) + " " + std::string(60, 'x'));
                    size += lines.back().size() + 6;
                }
                lines.push_back("SIZE 10485760");
            }
            // HELO shares this script. A scripted reply replaces the whole list by one line, and a
            // refusal also takes back an earlier greeting.
            const auto scripted = Scripted("ehlo");
            if (scripted) {
                reply(*scripted);
                s.greeted = Succeeds(*scripted);
                continue;
            }
            std::string all;
            for (std::size_t i = 0; i < lines.size(); ++i)
                all += "250" + std::string(i + 1 < lines.size() ? "-" : " ") + lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
            reply(all);
            s.greeted = true;
        } else if (verb == "STARTTLS") {
            if (!m_tls || s.ssl) {
                reply("502 5.5.1 STARTTLS is not offered here");
                continue;
            }
            // This reply must still go out plain, before s.ssl is set and Write switches to TLS.
            // The Pending check above guarantees an empty buffer, so no line read before the
            // handshake is run after it.
            reply("220 2.0.0 ready to start TLS");
            s.ssl = SSL_new(m_tls);
            SSL_set_fd(s.ssl, fd);
            if (SSL_accept(s.ssl) != 1) {
                Log(id, true, "refused", text("the TLS handshake failed"));
                break;
            }
            // A new session: the client greets again.
            s.greeted = s.authenticated = s.mail = false;
            s.recipients = 0;
        } else if (verb == "AUTH") {
            if (!s.greeted || s.authenticated) {
                reply("503 5.5.1 EHLO first, and only once authenticated");
                continue;
            }
            if (Upper(arg.substr(0, arg.find(' '))) != "LOGIN") {
                reply("504 5.5.4 only AUTH LOGIN");
                continue;
            }
            std::string user, password;
            // A user name already given on the AUTH line makes the first prompt unnecessary.
            if (arg.find(' ') == std::string::npos) {
                reply("334 VXNlcm5hbWU6");
                if (!readAuthLine("user", user)) {
                    open = false;
                    continue;
                }
            }
            // A scripted refusal of the user name ends the exchange before the password is asked
            // for; the connection stays open for another AUTH.
            if (!step("user", "334 UGFzc3dvcmQ6"))
                continue;
            if (!readAuthLine("pass", password)) {
                open = false;
                continue;
            }
            s.authenticated = step("pass", "235 2.7.0 authentication successful");
        } else if (verb == "MAIL") {
            // rfind with position 0 matches at the start only, so this tests for the prefix in
            // either case of letters.
            if (!s.greeted || Upper(arg).rfind("FROM:", 0) != 0) {
                reply("503 5.5.1 EHLO first, then MAIL FROM:<address>");
                continue;
            }
            s.mail = step("mail", "250 2.1.0 sender ok");
            // A new MAIL starts a new message, so recipients of an earlier one do not count.
            s.recipients = 0;
        } else if (verb == "RCPT") {
            if (!s.mail || Upper(arg).rfind("TO:", 0) != 0) {
                reply("503 5.5.1 MAIL first, then RCPT TO:<address>");
                continue;
            }
            s.recipients += step("rcpt", "250 2.1.5 recipient ok") ? 1 : 0;
        } else if (verb == "DATA") {
            if (!s.mail || s.recipients == 0) {
                reply("503 5.5.1 MAIL and RCPT first");
                continue;
            }
            // A refused DATA leaves sender and recipients in place, so the client may try it
            // again.
            if (!step("data", "354 end data with <CR><LF>.<CR><LF>"))
                continue;
            bool whole = false;
            for (;;) {
                const Session::Read d = s.ReadLine(line, m_stop, kMaxDataLine);
                if (d == Session::Read::Closed) {
                    Log(id, s.ssl != nullptr, "refused", text("the client left inside DATA"));
                    open = false;
                    break;
                }
                if (d == Session::Read::TooLong) {
                    reply("500 5.5.2 line too long");
                    open = false;
                    break;
                }
                // Tested before the extra dot is removed: ".." becomes a logged "." and does not
                // end the message.
                if (line == ".") {
                    whole = true;
                    break;
                }
                if (!line.empty() && line[0] == '.')
                    line.erase(0, 1);
                Log(id, s.ssl != nullptr, "data", text(line));
            }
            if (whole)
                step("dot", "250 2.0.0 queued");
            // The envelope is used up whatever the reply to the final dot was; the next message
            // needs its own MAIL and RCPT.
            s.mail = false;
            s.recipients = 0;
        } else if (verb == "RSET") {
            s.mail = false;
            s.recipients = 0;
            reply("250 2.0.0 reset");
        } else if (verb == "NOOP") {
            reply("250 2.0.0 ok");
        } else if (verb == "QUIT") {
            reply("221 2.0.0 bye");
            open = false;
        } else {
            reply("500 5.5.1 unknown command");
        }
    }
    if (s.ssl)
        SSL_shutdown(s.ssl);
    {
        // Removing the entry and closing the descriptor form one step under the lock. Otherwise
        // DropAll could shut down a number the system has already given to another connection.
        std::lock_guard guard(m_lock);
        m_open.erase(id);
        ::close(fd);
        m_finished.push_back(id);
    }
}

}  // namespace sim
