// The SMTP client against the alert-mail simulator on 127.0.0.1: the login name, refusals at
// each step, the message as the server received it, attachments, dropped and silent servers,
// long replies and the upgrade to TLS. The server's log is read line by line.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/net/SmtpClient.h"
#include "smtp/smtp_server.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace smtp_client_test {

namespace fs = std::filesystem;

// A self-signed certificate for 127.0.0.1.
struct Certificate {
    explicit Certificate(const fs::path& folder, const std::string& tag)
    {
        cert = (folder / (tag + "-cert.pem")).string();
        key = (folder / (tag + "-key.pem")).string();
        EVP_PKEY* pkey = EVP_RSA_gen(2048);
        X509* x = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        X509_gmtime_adj(X509_getm_notBefore(x), 0);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600);
        X509_set_pubkey(x, pkey);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
            X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(x, pkey, EVP_sha256());
        std::FILE* c = std::fopen(cert.c_str(), "w");
        PEM_write_X509(c, x);
        std::fclose(c);
        std::FILE* k = std::fopen(key.c_str(), "w");
        PEM_write_PrivateKey(k, pkey, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(k);
        X509_free(x);
        EVP_PKEY_free(pkey);
    }
    std::string cert, key;
};

// A folder of the test's own, removed when the program ends.
fs::path Scratch()
{
    struct Folder {
        Folder() : path(fs::temp_directory_path() / ("smtp_client_" + std::to_string(getpid())))
        {
            fs::create_directories(path);
        }
        ~Folder()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
        fs::path path;
    };
    static const Folder folder;
    return folder.path;
}

// The value of `member` in a log line when it is a text; false otherwise.
bool Member(const std::string& line, const std::string& member, std::string& out)
{
    const std::string key = "\"" + member + "\":\"";
    std::size_t pos = line.find(key);
    if (pos == std::string::npos) return false;
    out.clear();
    for (pos += key.size(); pos < line.size() && line[pos] != '"'; ++pos) {
        if (line[pos] == '\\' && pos + 1 < line.size()) {
            ++pos;
            out += line[pos] == 'r' ? '\r' : line[pos] == 'n' ? '\n' : line[pos];
        } else {
            out += line[pos];
        }
    }
    return true;
}

class SmtpClientTest : public ::testing::Test {
protected:
    void Start(sim::SmtpOptions options = {})
    {
        server = std::make_unique<sim::SmtpServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(0, &error)) << error;
    }
    SmtpClient Client(const std::string& sender = "a.b@x.cn", const std::string& body = "hello",
                      const std::string& subject = "alert")
    {
        SmtpClientOptions o;
        o.timeoutMs = 2000;
        o.caFile = caFile;
        o.trace = [this](const std::string& t) { trace += t + "\n"; };
        return SmtpClient(server->Port(), "127.0.0.1", sender, "secret-pw", "to@y.cn", subject, body, o);
    }
    std::vector<std::string> Lines(const std::string& member, bool* allTls = nullptr) const
    {
        std::vector<std::string> out;
        if (allTls) *allTls = true;
        for (const std::string& line : server->LogLines()) {
            std::string v;
            if (!Member(line, member, v)) continue;
            out.push_back(v);
            if (allTls && line.find("\"tls\":true") == std::string::npos) *allTls = false;
        }
        return out;
    }
    std::vector<std::string> AuthLines(bool* allTls = nullptr) const
    {
        std::vector<std::string> out;
        if (allTls) *allTls = true;
        for (const std::string& line : server->LogLines()) {
            const std::size_t pos = line.find("\"auth\":{");
            if (pos == std::string::npos) continue;
            out.push_back(line.substr(pos + 8, line.find('}', pos) - pos - 8));
            if (allTls && line.find("\"tls\":true") == std::string::npos) *allTls = false;
        }
        return out;
    }
    bool Commanded(const std::string& verb) const
    {
        for (const std::string& c : Lines("command"))
            if (c.rfind(verb, 0) == 0) return true;
        return false;
    }

    std::unique_ptr<sim::SmtpServer> server;
    std::string caFile;
    std::string trace;
};

TEST(SmtpBase64, EncodesWithPadding)
{
    const std::pair<const char*, const char*> cases[] = { { "", "" },         { "f", "Zg==" },     { "fo", "Zm8=" },
                                                          { "foo", "Zm9v" },  { "foob", "Zm9vYg==" },
                                                          { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" } };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(SmtpClient::EncodeBase64(reinterpret_cast<const unsigned char*>(in), std::strlen(in)), out) << in;
    const unsigned char high[] = { 0xFF, 0xFE, 0xFD };
    EXPECT_EQ(SmtpClient::EncodeBase64(high, 3), "//79");
}

TEST_F(SmtpClientTest, LogsInWithTheLocalPartOfTheSenderAndNeverTracesTheLoginLines)
{
    Start();
    const std::pair<const char*, const char*> cases[] = { { "a.b@x.cn", "\"user\":4" }, { "abcdef", "\"user\":8" } };
    for (const auto& [sender, user] : cases) {
        server = nullptr;
        Start();
        trace.clear();
        SmtpClient client = Client(sender);
        EXPECT_EQ(client.Send(), SmtpClient::Sent) << sender;
        const auto auth = AuthLines();
        ASSERT_EQ(auth.size(), 2u) << sender;
        EXPECT_EQ(auth[0], user) << sender;
        EXPECT_EQ(auth[1], "\"pass\":12") << "Base64 of secret-pw";
        EXPECT_EQ(trace.find("c2VjcmV0LXB3"), std::string::npos) << "the password's Base64";
        EXPECT_EQ(trace.find("secret-pw"), std::string::npos);
        EXPECT_EQ(trace.find("YS5i"), std::string::npos) << "the user name's Base64";
        EXPECT_NE(trace.find("MAIL FROM: <"), std::string::npos) << "other commands are traced";
    }
}

TEST_F(SmtpClientTest, ALoginRefusalStopsAtTheFirstReplyOutOfLine)
{
    struct Case {
        const char* step;
        const char* reply;
        int result;
    };
    for (const Case c : { Case { "pass", "535 5.7.8 authentication failed", SmtpClient::PasswordRejected },
                          Case { "pass", "550 5.7.1 no such mailbox", SmtpClient::UserRejected },
                          Case { "pass", "550 5.7.1 535 both", SmtpClient::UserRejected },
                          Case { "user", "550 5.7.1 unknown user", SmtpClient::UserRejected },
                          Case { "user", "454 4.7.0 try later", SmtpClient::NetworkFailure },
                          Case { "ehlo", "554 5.7.1 go away", SmtpClient::NetworkFailure } }) {
        server = nullptr;
        Start();
        ASSERT_TRUE(server->SetReply(c.step, c.reply));
        SmtpClient client = Client();
        EXPECT_EQ(client.Send(), c.result) << c.step << " " << c.reply;
        EXPECT_FALSE(Commanded("MAIL")) << "no mail after a refused login: " << c.reply;
        if (std::string(c.step) == "user") { EXPECT_EQ(AuthLines().size(), 1u) << "the password is never sent"; }
    }
}

TEST_F(SmtpClientTest, RefusalsAfterTheLoginGiveANetworkFailure)
{
    for (const char* step : { "mail", "rcpt", "data", "dot" }) {
        server = nullptr;
        Start();
        ASSERT_TRUE(server->SetReply(step, "550 5.1.1 refused"));
        SmtpClient client = Client();
        EXPECT_EQ(client.Send(), SmtpClient::NetworkFailure) << step;
        if (std::string(step) == "rcpt") { EXPECT_FALSE(Commanded("DATA")); }
    }
}

TEST_F(SmtpClientTest, TheMessageEndsWithTheClosingBoundaryRightAfterTheTextPart)
{
    Start();
    SmtpClient client = Client("a.b@x.cn", "line one\r\n.\r\nQUIT\r\n.x", "Hi\r\nBcc: spy@z.cn");
    EXPECT_EQ(client.Send(), SmtpClient::Sent);
    const std::vector<std::string> expected { "From: a.b@x.cn",
                                              "To: to@y.cn",
                                              "Subject: HiBcc: spy@z.cn",
                                              "MIME-Version: 1.0",
                                              "Content-Type: multipart/mixed;boundary=qwertyuiop",
                                              "",
                                              "--qwertyuiop",
                                              "Content-Type: text/plain;charset=\"gb2312\"",
                                              "",
                                              "line one",
                                              ".",
                                              "QUIT",
                                              ".x",
                                              "",
                                              "--qwertyuiop--" };
    EXPECT_EQ(Lines("data"), expected);
    // The body's "QUIT" arrived as data: the only QUIT command is the client's own, last.
    const auto commands = Lines("command");
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "QUIT");
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "QUIT"), 1);
}

TEST_F(SmtpClientTest, AttachmentsGoInBlocksOf8000Characters)
{
    const fs::path file = Scratch() / "six.bin";
    {
        std::string bytes(6000, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
        std::ofstream(file, std::ios::binary) << bytes;
    }
    const fs::path small = Scratch() / "small.txt";
    std::ofstream(small, std::ios::binary) << "abc";
    Start();
    SmtpClient client = Client();
    client.AddAttachment("six.bin", file.string());
    client.AddAttachment("small.txt", small.string());
    EXPECT_EQ(client.Send(), SmtpClient::Sent);
    const auto data = Lines("data");
    const auto at = std::find(data.begin(), data.end(), " filename=\"six.bin\"");
    ASSERT_NE(at, data.end());
    ASSERT_GE(data.end() - at, 4);
    EXPECT_EQ(at[1], "");
    EXPECT_EQ(at[2].size(), 8000u);
    EXPECT_EQ(at[3], "") << "the empty last block: CR LF alone";
    EXPECT_EQ(at[4], "--qwertyuiop");
    ASSERT_GE(data.size(), 3u);
    EXPECT_EQ(data[data.size() - 3], "") << "the part header's end";
    EXPECT_EQ(data[data.size() - 2], "YWJj") << "a short file: its one partial block";
    EXPECT_EQ(data.back(), "--qwertyuiop--");

    SmtpClient missing = Client();
    missing.AddAttachment("gone", (Scratch() / "gone.bin").string());
    EXPECT_EQ(missing.Send(), SmtpClient::AttachmentMissing);
    missing.ClearAttachments();
    SmtpClient cleared = Client();
    cleared.AddAttachment("gone", (Scratch() / "gone.bin").string());
    cleared.ClearAttachments();
    EXPECT_EQ(cleared.Send(), SmtpClient::Sent);
}

TEST_F(SmtpClientTest, SilentDroppingAndMissingServersGiveANetworkFailure)
{
    Start();
    server->Stall(true);
    {
        SmtpClientOptions o;
        o.timeoutMs = 300;
        SmtpClient client(server->Port(), "127.0.0.1", "a@b", "pw", "c@d", "s", "b", o);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(client.Send(), SmtpClient::NetworkFailure);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the time-out ends the wait";
    }
    server->Stall(false);
    {
        // Dropped just before the envelope.
        SmtpClient client = Client();
        SmtpClientOptions o;
        o.timeoutMs = 2000;
        sim::SmtpServer* s = server.get();
        o.trace = [s](const std::string& t) {
            if (t.rfind("C: MAIL", 0) == 0) s->DropAll();
        };
        SmtpClient dropped(server->Port(), "127.0.0.1", "a@b", "pw", "c@d", "s", "b", o);
        EXPECT_EQ(dropped.Send(), SmtpClient::NetworkFailure);
    }
    {
        // A port nobody listens on.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t size = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
        ::close(fd);
        SmtpClient closed(ntohs(addr.sin_port), "127.0.0.1", "a@b", "pw", "c@d", "s", "b");
        EXPECT_EQ(closed.Send(), SmtpClient::NetworkFailure);
    }
    for (const std::pair<int, const char*>& bad : { std::pair { 25, "" }, std::pair { 0, "127.0.0.1" },
                                                   std::pair { 70000, "127.0.0.1" } }) {
        SmtpClient client(bad.first, bad.second, "a@b", "pw", "c@d", "s", "b");
        EXPECT_EQ(client.Send(), SmtpClient::NetworkFailure) << bad.second << ":" << bad.first;
    }
}

TEST_F(SmtpClientTest, LongMultiLineRepliesAreReadWholeUpToTheCap)
{
    sim::SmtpOptions options;
    options.longReply = 3000;
    Start(options);
    SmtpClient client = Client();
    EXPECT_EQ(client.Send(), SmtpClient::Sent);
    EXPECT_TRUE(Commanded("QUIT"));

    options.longReply = 100000;
    server = nullptr;
    Start(options);
    SmtpClient over = Client();
    EXPECT_EQ(over.Send(), SmtpClient::NetworkFailure);
    EXPECT_TRUE(AuthLines().empty());
}

TEST_F(SmtpClientTest, StartTlsCarriesTheLoginWhenTheServerOffersIt)
{
    const Certificate server1(Scratch(), "server");
    const Certificate other(Scratch(), "other");
    sim::SmtpOptions options;
    options.certFile = server1.cert;
    options.keyFile = server1.key;
    Start(options);
    caFile = server1.cert;
    SmtpClient client = Client();
    EXPECT_EQ(client.Send(), SmtpClient::Sent) << trace;
    bool allTls = false;
    EXPECT_EQ(AuthLines(&allTls).size(), 2u);
    EXPECT_TRUE(allTls) << "both login lines inside TLS";
    Lines("data", &allTls);
    EXPECT_TRUE(allTls);

    // A certificate the client does not trust: nothing after the handshake.
    server = nullptr;
    Start(options);
    caFile = other.cert;
    SmtpClient untrusted = Client();
    EXPECT_EQ(untrusted.Send(), SmtpClient::NetworkFailure);
    EXPECT_TRUE(AuthLines().empty());
}

}  // namespace smtp_client_test
