#include "sdk/net/SmtpClient.h"

#include "sdk/net/SmtpReplies.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

namespace {

const char SmtpBoundary[] = "qwertyuiop";

std::int64_t SmtpNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// OpenSSL writes to the socket with write(): a peer that left would raise SIGPIPE. The signal
// is held back on this thread for the call and a pending one taken away.
class SmtpNoSigpipe {
public:
    SmtpNoSigpipe()
    {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &block, &m_old);
    }
    ~SmtpNoSigpipe()
    {
        if (!m_wasPending) {
            sigset_t pending;
            sigemptyset(&pending);
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                sigset_t only;
                sigemptyset(&only);
                sigaddset(&only, SIGPIPE);
                const timespec zero {};
                sigtimedwait(&only, nullptr, &zero);
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }

private:
    sigset_t m_old;
    bool m_wasPending { false };
};

bool SmtpIsLoopback(const sockaddr_storage& peer)
{
    if (peer.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&peer);
        return (ntohl(a->sin_addr.s_addr) >> 24) == 127;
    }
    if (peer.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&peer);
        if (IN6_IS_ADDR_LOOPBACK(&a->sin6_addr)) return true;
        return IN6_IS_ADDR_V4MAPPED(&a->sin6_addr) && a->sin6_addr.s6_addr[12] == 127;
    }
    return false;
}

bool SmtpIsAddressText(const std::string& host)
{
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// CR and LF would start new header lines.
std::string SmtpHeaderText(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// A line that starts with "." gets another, so that no body line ends the data early.
std::string SmtpDotStuffed(const std::string& body)
{
    std::string out;
    out.reserve(body.size() + 8);
    bool lineStart = true;
    for (char c : body) {
        if (lineStart && c == '.') out += '.';
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

}  // namespace

struct SmtpClient::Tls {
    SSL_CTX* context { nullptr };
    SSL* ssl { nullptr };
    ~Tls()
    {
        if (ssl) SSL_free(ssl);
        if (context) SSL_CTX_free(context);
    }
};

SmtpClient::SmtpClient(int port, const std::string& host, const std::string& sender, const std::string& password,
                       const std::string& recipient, const std::string& subject, const std::string& body,
                       SmtpClientOptions options)
    : m_port(port), m_host(host), m_sender(sender), m_password(password), m_recipient(recipient),
      m_subject(subject), m_body(body), m_options(std::move(options))
{
}

SmtpClient::~SmtpClient() { Close(); }

void SmtpClient::AddAttachment(const std::string& name, const std::string& path)
{
    m_attachments.push_back(Attachment { name.substr(0, 127), path });
}

void SmtpClient::ClearAttachments() { m_attachments.clear(); }

void SmtpClient::Close()
{
    ClearAttachments();
    CloseSocket();
}

void SmtpClient::CloseSocket()
{
    if (m_tls && m_tls->ssl) {
        SmtpNoSigpipe guard;
        SSL_shutdown(m_tls->ssl);
    }
    m_tls.reset();
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
    m_pending.clear();
}

void SmtpClient::Trace(const std::string& text) const
{
    if (m_options.trace) m_options.trace(text);
}

std::string SmtpClient::EncodeBase64(const unsigned char* bytes, std::size_t length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    if (length - i == 1) {
        const unsigned v = bytes[i] << 16;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (length - i == 2) {
        const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

int SmtpClient::Send()
{
    if (!Connect()) return NetworkFailure;
    int result = Login();
    if (result != Sent) return result;
    if (!SendEnvelope() || !SendTextPart()) return NetworkFailure;
    result = SendAttachments();
    if (result != Sent) return result;
    return Finish() ? Sent : NetworkFailure;
}

bool SmtpClient::Connect()
{
    CloseSocket();
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(m_port);
    if (m_port <= 0 || m_port > 65535 || getaddrinfo(m_host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        Trace("smtp: cannot resolve " + m_host);
        return false;
    }
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool connected = false;
    if (fd >= 0) {
        int rc = ::connect(fd, found->ai_addr, found->ai_addrlen);
        if (rc == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            pollfd p { fd, POLLOUT, 0 };
            int error = 0;
            socklen_t size = sizeof error;
            connected = ::poll(&p, 1, m_options.timeoutMs) == 1 &&
                        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
    }
    freeaddrinfo(found);
    if (!connected) {
        Trace("smtp: cannot connect to " + m_host + ":" + port);
        if (fd >= 0) ::close(fd);
        return false;
    }
    // Blocking from here, each wait bounded by poll and the socket's own time-outs.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    timeval limit { m_options.timeoutMs / 1000, (m_options.timeoutMs % 1000) * 1000 };
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_storage peer {};
    socklen_t peerSize = sizeof peer;
    m_loopback = getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0 && SmtpIsLoopback(peer);
    m_socket = fd;
    if (!ReceiveReply()) {
        CloseSocket();
        return false;
    }
    return true;
}

bool SmtpClient::WaitFor(short events)
{
    pollfd p { m_socket, events, 0 };
    int rc;
    do {
        rc = ::poll(&p, 1, m_options.timeoutMs);
    } while (rc < 0 && errno == EINTR);
    return rc == 1;
}

bool SmtpClient::SendText(const std::string& text, bool secret)
{
    if (m_socket < 0) return false;
    Trace(secret ? std::string("C: (login line not traced)") : "C: " + text);
    std::size_t sent = 0;
    const std::int64_t deadline = SmtpNowMs() + m_options.timeoutMs;
    while (sent < text.size()) {
        if (SmtpNowMs() > deadline) return false;
        long n;
        if (m_tls) {
            SmtpNoSigpipe guard;
            n = SSL_write(m_tls->ssl, text.data() + sent, static_cast<int>(text.size() - sent));
            if (n <= 0) return false;
        } else {
            if (!WaitFor(POLLOUT)) return false;
            n = ::send(m_socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool SmtpClient::ReceiveReply()
{
    m_reply[0] = 0;
    m_lastReply.clear();
    if (m_socket < 0) return false;
    const std::int64_t deadline = SmtpNowMs() + m_options.timeoutMs;
    for (;;) {
        if (TakeSmtpReply(m_pending, m_lastReply)) {
            const std::size_t kept = std::min(m_lastReply.size(), ReplySize);
            std::memcpy(m_reply, m_lastReply.data(), kept);
            m_reply[kept] = 0;
            Trace("S: " + m_lastReply);
            return true;
        }
        if (m_pending.size() > ReplyLimit) {
            Trace("smtp: a reply over the limit");
            return false;
        }
        const std::int64_t left = deadline - SmtpNowMs();
        if (left <= 0) {
            Trace("smtp: no reply in time");
            return false;
        }
        char chunk[4096];
        long n;
        if (m_tls) {
            if (SSL_pending(m_tls->ssl) <= 0) {
                pollfd p { m_socket, POLLIN, 0 };
                const int rc = ::poll(&p, 1, static_cast<int>(left));
                if (rc < 0 && errno == EINTR) continue;
                if (rc != 1) continue;
            }
            n = SSL_read(m_tls->ssl, chunk, sizeof chunk);
        } else {
            pollfd p { m_socket, POLLIN, 0 };
            const int rc = ::poll(&p, 1, static_cast<int>(left));
            if (rc < 0 && errno == EINTR) continue;
            if (rc != 1) continue;
            n = ::recv(m_socket, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
        }
        if (n <= 0) {
            Trace("smtp: the connection ended");
            return false;
        }
        m_pending.append(chunk, static_cast<std::size_t>(n));
    }
}

int SmtpClient::ReplyCode() const
{
    return SmtpReplyCode(m_lastReply);
}

// `expect` 2 wants 2xx, 3 wants 3xx, 23 either.
bool SmtpClient::Exchange(const std::string& command, int expect)
{
    if (!SendText(command) || !ReceiveReply()) return false;
    const int cls = ReplyCode() / 100;
    return expect == 23 ? cls == 2 || cls == 3 : cls == expect;
}

bool SmtpClient::StartTls()
{
    if (!Exchange("STARTTLS\r\n", 2)) return false;
    auto tls = std::make_unique<Tls>();
    tls->context = SSL_CTX_new(TLS_client_method());
    if (!tls->context) return false;
    SSL_CTX_set_min_proto_version(tls->context, TLS1_2_VERSION);
    SSL_CTX_set_verify(tls->context, SSL_VERIFY_PEER, nullptr);
    const bool trusted = m_options.caFile.empty()
                             ? SSL_CTX_set_default_verify_paths(tls->context) == 1
                             : SSL_CTX_load_verify_locations(tls->context, m_options.caFile.c_str(), nullptr) == 1;
    if (!trusted) {
        Trace("smtp: cannot read the trusted certificates");
        return false;
    }
    tls->ssl = SSL_new(tls->context);
    if (!tls->ssl) return false;
    if (SmtpIsAddressText(m_host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls->ssl), m_host.c_str());
    } else {
        SSL_set_tlsext_host_name(tls->ssl, m_host.c_str());
        SSL_set1_host(tls->ssl, m_host.c_str());
    }
    SSL_set_fd(tls->ssl, m_socket);
    int rc;
    {
        SmtpNoSigpipe guard;
        rc = SSL_connect(tls->ssl);
    }
    if (rc != 1) {
        Trace("smtp: the TLS handshake failed");
        ERR_clear_error();
        return false;
    }
    m_pending.clear();
    m_tls = std::move(tls);
    return true;
}

int SmtpClient::Login()
{
    // The first reply out of line ends the login: a refused user name (550) or password (535).
    const auto refused = [this] {
        if (m_lastReply.find("550") != std::string::npos) return int(UserRejected);
        if (m_lastReply.find("535") != std::string::npos) return int(PasswordRejected);
        return int(NetworkFailure);
    };
    const std::string hello = "EHLO " + SmtpHeaderText(m_sender) + "\r\n";
    if (!Exchange(hello, 2)) return m_lastReply.empty() ? int(NetworkFailure) : refused();
    if (SmtpOffersStartTls(m_lastReply)) {
        if (!StartTls()) return NetworkFailure;
        if (!Exchange(hello, 2)) return m_lastReply.empty() ? int(NetworkFailure) : refused();
    } else if (!m_loopback && !m_options.allowPlainLogin) {
        Trace("smtp: the server offers no TLS; a plain login is not allowed");
        return NetworkFailure;
    }
    if (!Exchange("AUTH LOGIN\r\n", 3)) return m_lastReply.empty() ? int(NetworkFailure) : refused();
    const std::string user = m_sender.substr(0, m_sender.find('@'));
    const std::string lines[2] = { user, m_password };
    for (int i = 0; i < 2; ++i) {
        const std::string line =
            EncodeBase64(reinterpret_cast<const unsigned char*>(lines[i].data()), lines[i].size()) + "\r\n";
        if (!SendText(line, true) || !ReceiveReply()) return NetworkFailure;
        if (ReplyCode() / 100 != (i == 0 ? 3 : 2)) return refused();
    }
    return Sent;
}

bool SmtpClient::SendEnvelope()
{
    const std::string from = SmtpHeaderText(m_sender), to = SmtpHeaderText(m_recipient);
    if (!Exchange("MAIL FROM: <" + from + ">\r\n", 23)) return false;
    if (!Exchange("RCPT TO: <" + to + ">\r\n", 23)) return false;
    if (!Exchange("DATA\r\n", 23)) return false;
    return SendText("From: " + from + "\r\nTo: " + to + "\r\nSubject: " + SmtpHeaderText(m_subject) +
                    "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed;boundary=" + SmtpBoundary + "\r\n\r\n");
}

bool SmtpClient::SendTextPart()
{
    return SendText(std::string("--") + SmtpBoundary + "\r\nContent-Type: text/plain;charset=\"gb2312\"\r\n\r\n" +
                    SmtpDotStuffed(m_body) + "\r\n\r\n");
}

int SmtpClient::SendAttachments()
{
    for (const Attachment& a : m_attachments) {
        Trace("Attachment is sending ~~~~~");
        Trace("Please be patient!");
        const std::string name = SmtpHeaderText(a.name);
        if (!SendText(std::string("--") + SmtpBoundary +
                      "\r\nContent-Type: application/octet-stream;\r\n name=\"" + name +
                      "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n filename=\"" +
                      name + "\"\r\n\r\n"))
            return NetworkFailure;
        std::ifstream file(a.path, std::ios::binary);
        if (!file) return AttachmentMissing;
        std::string block(AttachmentBlock, '\0');
        for (;;) {
            file.read(block.data(), static_cast<std::streamsize>(block.size()));
            const auto got = static_cast<std::size_t>(file.gcount());
            const bool last = got < AttachmentBlock;
            if (!SendText(EncodeBase64(reinterpret_cast<const unsigned char*>(block.data()), got) + "\r\n")) {
                if (last) Trace("文件传送出错!");
                return NetworkFailure;
            }
            if (last) break;
        }
    }
    return Sent;
}

bool SmtpClient::Finish()
{
    if (!Exchange(std::string("--") + SmtpBoundary + "--\r\n.\r\n", 23)) return false;
    return SendText("QUIT\r\n") && ReceiveReply();
}
