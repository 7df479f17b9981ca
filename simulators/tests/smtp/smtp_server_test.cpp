// The alert-mail server with a real client: plain and upgraded sessions, scripted refusals,
// a stalled server, and clients that misbehave.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "smtp/smtp_server.h"

namespace sim {
namespace {

using namespace std::chrono_literals;

// A self-signed certificate for 127.0.0.1 in a temporary folder.
struct SmtpTestCertificate {
    std::string folder, cert, key;
    // The key pair and certificate are built in memory and then written as two PEM files, whose
    // paths a test copies into the server's options.
    SmtpTestCertificate()
    {
        char pattern[] = "/tmp/vksim-smtp-XXXXXX";
        folder = ::mkdtemp(pattern) ? pattern : "";
        cert = folder + "/cert.pem";
        key = folder + "/key.pem";
        EVP_PKEY* pkey = EVP_RSA_gen(2048);
        X509* x = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Both offsets are seconds from now, so the certificate is valid from this moment for one
        // hour.
        X509_gmtime_adj(X509_getm_notBefore(x), 0);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600);
        X509_set_pubkey(x, pkey);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(x, name);
        // Signing comes last because the signature covers the serial number, the dates, the public
        // key and both names. Changing one of them afterwards would make the signature invalid.
        X509_sign(x, pkey, EVP_sha256());
        std::FILE* c = std::fopen(cert.c_str(), "w");
        PEM_write_X509(c, x);
        std::fclose(c);
        std::FILE* k = std::fopen(key.c_str(), "w");
        // With no cipher and no passphrase the key is written unencrypted, so it can be loaded
        // without a prompt.
        PEM_write_PrivateKey(k, pkey, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(k);
        X509_free(x);
        EVP_PKEY_free(pkey);
    }
    ~SmtpTestCertificate() { std::system(("rm -rf " + folder).c_str()); }
};

// A client that works in lockstep over loopback. Send and Reply use the plain socket until Upgrade
// sets m_ssl, and TLS on the same socket from then on, so a test reads the same on both sides of
// STARTTLS.
class SmtpTestClient {
public:
    explicit SmtpTestClient(std::uint16_t port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connect is only recorded, and it is up to the test to check it.
        connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~SmtpTestClient()
    {
        // SSL_set_fd does not hand over the descriptor, so freeing the TLS object leaves the
        // socket open and it is closed separately at the end.
        if (m_ssl)
            SSL_free(m_ssl);
        if (m_ctx)
            SSL_CTX_free(m_ctx);
        ::close(m_fd);
    }
    void Send(const std::string& text)
    {
        // On the plain path MSG_NOSIGNAL turns a write to a closed peer into an error instead of a
        // SIGPIPE that would end the whole test program. The result is not looked at; a lost
        // connection shows up as an empty Reply.
        if (m_ssl)
            SSL_write(m_ssl, text.data(), int(text.size()));
        else
            ::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL);
    }
    // One whole reply (every line of a multi-line one); empty on time-out or a closed socket.
    std::string Reply(std::chrono::milliseconds wait = 3000ms)
    {
        // One deadline covers the whole reply, however many pieces it arrives in.
        const auto until = std::chrono::steady_clock::now() + wait;
        for (;;) {
            // Looks for the last line of a reply, the one with a space after its three-digit code;
            // a dash there means more lines follow. For "250-a\r\n250 b\r\n" the first line ends
            // at 5 and has '-' at index 3, so the search moves to 7. Index 10 holds a space and
            // the line ends at 12, so the first 12 characters are returned. The length check keeps
            // the index inside the line.
            for (std::size_t at = 0, end; (end = m_buffer.find("\r\n", at)) != std::string::npos; at = end + 2)
                if (end - at >= 4 && m_buffer[at + 3] == ' ') {
                    const std::string reply = m_buffer.substr(0, end);
                    // Bytes after this reply stay in the buffer for the next call.
                    m_buffer.erase(0, end + 2);
                    return reply;
                }
            // The deadline is tested after the buffer, so a complete reply that has already
            // arrived is returned even when the time is up.
            if (std::chrono::steady_clock::now() >= until)
                return {};
            // OpenSSL may hold bytes it has already decrypted, which poll cannot see on the
            // socket. Polling first would then wait for data that is already here.
            if (!(m_ssl && SSL_pending(m_ssl) > 0)) {
                pollfd p { m_fd, POLLIN, 0 };
                // Waiting in slices of 20 ms brings control back to the deadline test.
                if (::poll(&p, 1, 20) <= 0)
                    continue;
            }
            char chunk[4096];
            const int n = m_ssl ? SSL_read(m_ssl, chunk, sizeof chunk) : int(::recv(m_fd, chunk, sizeof chunk, 0));
            if (n <= 0)
                return {};
            m_buffer.append(chunk, std::size_t(n));
        }
    }
    std::string Ask(const std::string& line)
    {
        Send(line + "\r\n");
        return Reply();
    }
    // Call this only after the reply to STARTTLS has been read, since the handshake uses the same
    // socket. A new client context does not verify its peer by default, so a self-signed
    // certificate is accepted.
    bool Upgrade()
    {
        m_ctx = SSL_CTX_new(TLS_client_method());
        m_ssl = SSL_new(m_ctx);
        SSL_set_fd(m_ssl, m_fd);
        return SSL_connect(m_ssl) == 1;
    }
    bool connected { false };

private:
    int m_fd { -1 };
    SSL_CTX* m_ctx { nullptr };
    SSL* m_ssl { nullptr };
    // Received bytes that no Reply has returned yet.
    std::string m_buffer;
};

// Matches a piece of a line, so a test can name just the fields it cares about.
bool LogHas(const SmtpServer& server, const std::string& part)
{
    for (const auto& line : server.LogLines())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// For what a session's own thread logs once it sees its client gone: it may come after the
// test's next exchange, on another connection.
bool SmtpLogComes(const SmtpServer& server, const std::string& part)
{
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!LogHas(server, part)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(SmtpServer, APlainSessionSendsAMailAndLogsAuthAsLengths)
{
    SmtpServer server;
    // The test asks for port 0 and learns from Port() where to connect.
    ASSERT_TRUE(server.Start(0));
    SmtpTestClient c(server.Port());
    ASSERT_TRUE(c.connected);
    // The greeting has to be read first, or the next Ask would take it for the answer to its own
    // command.
    EXPECT_EQ(c.Reply().substr(0, 4), "220 ");
    const std::string ehlo = c.Ask("EHLO terminal");
    EXPECT_EQ(ehlo.substr(0, 4), "250-");
    EXPECT_NE(ehlo.find("250-AUTH LOGIN"), std::string::npos);
    EXPECT_EQ(ehlo.find("STARTTLS"), std::string::npos);  // no certificate
    EXPECT_EQ(c.Ask("AUTH LOGIN"), "334 VXNlcm5hbWU6");
    EXPECT_EQ(c.Ask("c2VjcmV0dXNlcg=="), "334 UGFzc3dvcmQ6");
    EXPECT_EQ(c.Ask("c2VjcmV0cGFzcw==").substr(0, 4), "235 ");
    EXPECT_EQ(c.Ask("MAIL FROM:<a@b.c>").substr(0, 4), "250 ");
    EXPECT_EQ(c.Ask("RCPT TO:<d@e.f>").substr(0, 4), "250 ");
    EXPECT_EQ(c.Ask("DATA").substr(0, 4), "354 ");
    // A leading dot is doubled on the wire and a lone dot ends the mail. The server therefore logs
    // "..starts" as ".starts", and the whole text gets a single reply.
    c.Send("Subject: alert\r\n\r\n..starts with a dot\r\nrb2705 3600\r\n.\r\n");
    EXPECT_EQ(c.Reply().substr(0, 4), "250 ");
    EXPECT_EQ(c.Ask("QUIT").substr(0, 4), "221 ");

    EXPECT_TRUE(LogHas(server, "\"data\":\".starts with a dot\""));
    EXPECT_TRUE(LogHas(server, "\"tls\":false,\"command\":\"EHLO terminal\""));
    // The logged number is the length of the answer as sent: both encoded answers above have 16
    // characters.
    EXPECT_TRUE(LogHas(server, "{\"user\":16}"));
    EXPECT_TRUE(LogHas(server, "{\"pass\":16}"));
    // Both answers begin with these eight characters, so one search shows that neither was logged.
    EXPECT_FALSE(LogHas(server, "c2VjcmV0"));
}

TEST(SmtpServer, AnUpgradedClientGetsTheScriptedRefusals)
{
    // Declared before the servers, so the folder outlives each of them.
    SmtpTestCertificate certificate;
    SmtpOptions options;
    options.certFile = certificate.cert;
    options.keyFile = certificate.key;
    // Pads the EHLO reply to 2000 characters or more, which the size check below relies on.
    options.longReply = 2000;
    const struct {
        const char* step;
        const char* reply;
        // Tells whether the dialogue gets as far as the password: a refusal at "user" ends it one
        // step earlier.
        bool askPassword;
    } cases[] = { { "user", "550 5.7.1 no such user", false }, { "pass", "535 5.7.8 bad password", true } };
    for (const auto& k : cases) {
        SmtpServer server(options);
        ASSERT_TRUE(server.Start(0));
        ASSERT_TRUE(server.SetReply(k.step, k.reply));
        SmtpTestClient c(server.Port());
        c.Reply();
        const std::string plain = c.Ask("EHLO terminal");
        EXPECT_NE(plain.find("250-STARTTLS"), std::string::npos);
        EXPECT_GE(plain.size(), 2000u);
        EXPECT_EQ(c.Ask("STARTTLS").substr(0, 4), "220 ");
        ASSERT_TRUE(c.Upgrade());
        // The client introduces itself again after the handshake, and STARTTLS must no longer be
        // on offer.
        const std::string upgraded = c.Ask("EHLO terminal");
        EXPECT_EQ(upgraded.find("STARTTLS"), std::string::npos);
        EXPECT_EQ(c.Ask("AUTH LOGIN"), "334 VXNlcm5hbWU6");
        if (k.askPassword) {
            EXPECT_EQ(c.Ask("dXNlcg=="), "334 UGFzc3dvcmQ6");
            EXPECT_EQ(c.Ask("cGFzcw=="), k.reply);
        } else {
            EXPECT_EQ(c.Ask("dXNlcg=="), k.reply);
        }
        EXPECT_EQ(c.Ask("QUIT").substr(0, 4), "221 ");
        // The user step is logged with its length of 8 in both cases, even when that step is the
        // one refused.
        EXPECT_TRUE(LogHas(server, "\"tls\":true,\"auth\":{\"user\":8}"));
        // The STARTTLS command itself still travelled in plain text, so its line says false.
        EXPECT_TRUE(LogHas(server, "\"tls\":false,\"command\":\"STARTTLS\""));
    }
}

TEST(SmtpServer, StallsDropsAndBadClientsAreRefusedNeverFatal)
{
    // One server takes all the connections below, so each block also shows that it survived the
    // one before.
    SmtpServer server;
    ASSERT_TRUE(server.Start(0));
    {
        SmtpTestClient c(server.Port());
        c.Reply();
        // Control returns an empty text on success and an error text otherwise.
        EXPECT_EQ(server.Control("stall"), "");
        c.Send("EHLO terminal\r\n");
        EXPECT_EQ(c.Reply(300ms), "");  // the client's wait runs out
        EXPECT_EQ(server.Control("stall off"), "");
        // A late answer to the stalled EHLO would start with "250-", so the space checked here
        // also shows that this is the reply to NOOP.
        EXPECT_EQ(c.Ask("NOOP").substr(0, 4), "250 ");
    }
    {
        SmtpTestClient c(server.Port());
        c.Reply();
        // Both commands go out in one write, so the second is there before the first has been
        // answered.
        c.Send("NOOP\r\nNOOP\r\n");
        EXPECT_EQ(c.Reply().substr(0, 4), "503 ");  // pipelined
        EXPECT_EQ(c.Ask("RCPT TO:<x@y.z>").substr(0, 4), "503 ");  // out of order
        EXPECT_EQ(c.Ask("AUTH PLAIN x").substr(0, 4), "503 ");
        // 1 << 20 is 1,048,576 characters without a line end.
        std::string tooLong(1 << 20, 'A');
        tooLong += "\r\n";
        c.Send(tooLong);
        EXPECT_EQ(c.Reply().substr(0, 4), "500 ");
        EXPECT_EQ(c.Reply(500ms), "");  // closed
    }
    {
        SmtpTestClient c(server.Port());
        c.Reply();
        c.Ask("EHLO terminal");
        c.Ask("MAIL FROM:<a@b.c>");
        c.Ask("RCPT TO:<d@e.f>");
        c.Ask("DATA");
        c.Send("half a mail\r\n");
    }  // gone inside DATA
    {
        SmtpTestClient c(server.Port());
        EXPECT_EQ(c.Reply().substr(0, 4), "220 ");
        // The greeting has already been taken, so the empty reply that follows comes from the
        // dropped connection.
        EXPECT_EQ(server.Control("drop"), "");
        EXPECT_EQ(c.Reply(1000ms), "");
    }
    // Each text must be rejected: an unknown command, a wrong or missing argument, a step that
    // cannot be scripted, a code that is not a number, and a step without a reply.
    for (const char* bad : { "jump", "stall maybe", "reply", "reply quit 250 ok", "reply user 55x no", "reply user" })
        EXPECT_NE(server.Control(bad), "") << bad;
    EXPECT_EQ(server.Control("reply mail 451 4.3.0 try later"), "");
    SmtpTestClient c(server.Port());
    c.Reply();
    c.Ask("EHLO terminal");
    EXPECT_EQ(c.Ask("MAIL FROM:<a@b.c>"), "451 4.3.0 try later");
    // This line belongs to the client that closed its socket in the middle of its mail, two
    // connections earlier.
    EXPECT_TRUE(SmtpLogComes(server, "the client left inside DATA"));

    // A certificate path without a key, pointing at no file: Start must fail and say why.
    SmtpOptions lonely;
    lonely.certFile = "/nonexistent/cert.pem";
    SmtpServer broken(lonely);
    std::string error;
    EXPECT_FALSE(broken.Start(0, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace sim
