// The formula alert mail against the staged `vksim smtp` program on 127.0.0.1, with STARTTLS
// over a certificate the test makes: what is sent and shown for each setting and each answer
// of the server, that the sending never holds up the user-interface thread, that the password
// reaches neither the server's record nor the chart log, and the formula kind that sends it.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "charts/component/AlertMail.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/layers/FormulaOutputRenderer.h"
#include "platform/headless.h"
#include "platform/protect.h"
#include "platform/windlg.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/codec/ProtectedText.h"
#include "sdk/net/SmtpClient.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"
#include "testing/ChartTheme.h"
#include "veko_mail_server.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace alert_mail_test {

namespace fs = std::filesystem;
namespace hl = platform::headless;

// Sends alert mails through the real client to a local server process, then compares the server's
// log and the message boxes with what each case should give. The fixture sets up one chart stage
// for the program and restores the mail transport before each test. A mail goes from the settings
// in the property manager to a worker; a test waits for the worker to be idle and then pumps
// messages, which is when a box appears. Certificate, protection keys and server logs lie in one
// scratch folder.
constexpr const char* Password = "Pa55-w0rd!";

// A folder of the test's own, removed when the program ends.
fs::path Scratch()
{
    struct Folder {
        // The process id in the name keeps test programs running at the same time out of each
        // other's folder.
        Folder() : path(fs::temp_directory_path() / ("alert_mail_" + std::to_string(getpid())))
        {
            fs::create_directories(path);
        }
        ~Folder()
        {
            // The overload with an error code does not throw; an exception leaving this destructor
            // would end the program.
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
        fs::path path;
    };
    // Made on the first call and destroyed at program exit, which is what removes the folder.
    static const Folder folder;
    return folder.path;
}

// A self-signed certificate for 127.0.0.1, made once.
struct Certificate {
    // Both paths are set first, then the certificate is filled in, signed and written out as PEM
    // files for the server and the client to read.
    Certificate()
    {
        cert = (Scratch() / "cert.pem").string();
        key = (Scratch() / "key.pem").string();
        EVP_PKEY* pkey = EVP_RSA_gen(2048);
        X509* x = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        X509_gmtime_adj(X509_getm_notBefore(x), 0);
        // Valid for one hour from its making, which has to cover every test that uses it.
        X509_gmtime_adj(X509_getm_notAfter(x), 3600);
        X509_set_pubkey(x, pkey);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, which makes it self-signed; the client can
        // therefore be given this same file as its CA file.
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        // A client that connects to an IP address checks it against the subject alternative names,
        // so the address is needed here besides the common name.
        if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
            X509_add_ext(x, ext, -1);
            // X509_add_ext stored a copy, so this one is still ours to free.
            X509_EXTENSION_free(ext);
        }
        // The signature covers all the fields above, so it has to come after them; a later change
        // would make it invalid.
        X509_sign(x, pkey, EVP_sha256());
        std::FILE* c = std::fopen(cert.c_str(), "w");
        PEM_write_X509(c, x);
        std::fclose(c);
        std::FILE* k = std::fopen(key.c_str(), "w");
        // No cipher and no passphrase: the key is written in plain PEM, so the server can load it
        // without asking.
        PEM_write_PrivateKey(k, pkey, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(k);
        X509_free(x);
        EVP_PKEY_free(pkey);
    }
    std::string cert, key;
};

// Server and client both take the file paths from here, so the certificate shown is the one the
// client was told to accept. It is made on first use.
const Certificate& TestCertificate()
{
    static const Certificate made;
    return made;
}

// `vksim smtp` of the staged installation with STARTTLS and a JSON log.
class MailServer : public vekotest::MailServer {
public:
    explicit MailServer(std::vector<std::string> args = {})
        : vekotest::MailServer(vekotest::StagedVksim(), NextLog(), WithCertificate(std::move(args)))
    {
    }

private:
    static fs::path NextLog()
    {
        // log1.json, log2.json and so on: a log per server, so that counts in one test do not
        // include lines of an earlier one.
        static int n = 0;
        return Scratch() / ("log" + std::to_string(++n) + ".json");
    }
    static std::vector<std::string> WithCertificate(std::vector<std::string> args)
    {
        // Put in front, leaving the test's own arguments last and in their order.
        args.insert(args.begin(), { "--cert", TestCertificate().cert, "--key", TestCertificate().key });
        return args;
    }
};

// A port on 127.0.0.1 that nobody listens on.
int ClosedPort()
{
    // The zeroed address asks for port 0, so the kernel picks a free one and getsockname reads it
    // back. The socket never listens and is closed again, so a connection is refused. Nothing
    // reserves the number afterwards; use it at once.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t size = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class AlertMailTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Stage(); }
    static chartstest::ChartStage& Stage()
    {
        // Built by the first call and shared by all tests of the program. It is held by a pointer
        // and not deleted, so no stage is torn down during static destruction at exit.
        static chartstest::ChartStage* const stage = [] {
            setenv("VEKO_HEADLESS", "1", 1);
            // Fixes the resolution at 96 by 96, whatever screen the test runs on. Set before the
            // stage is made, so that nothing in it starts with another value.
            Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
                x = y = 96;
                return true;
            });
            auto* made = new chartstest::ChartStage(chartstest::FolderWorld {});
            GetWndMsgAgent();
            GetUIPropertyMgr();
            return made;
        }();
        return stage->Current();
    }
    void SetUp() override
    {
        Stage();
        // Set again for every test, because the transport is global and the stalled-server test
        // leaves a limit of 300 ms behind.
        zrgraph::AlertMailTransport transport;
        transport.timeoutMs = 5000;
        transport.caFile = TestCertificate().cert;
        zrgraph::SetAlertMailTransport(transport);
    }
    // The settings live in the shared property manager; without this a test would start with the
    // enabled settings and dead port of the one before.
    void TearDown() override { GetUIPropertyMgr()->settings.alertMail = AlertMailSettings(); }

    static AlertMailSettings Settings(int port)
    {
        AlertMailSettings s;
        s.enabled = true;
        s.smtpServer = L"127.0.0.1";
        s.smtpPort = std::to_wstring(port);
        s.account = L"alert.user@example.cn";
        // Widens the password character by character, which holds because it is plain ASCII.
        s.password = std::wstring(Password, Password + std::strlen(Password));
        s.recipient = L"trader@example.cn";
        return s;
    }
    // Sends with the settings and returns the texts of the boxes shown meanwhile.
    static std::vector<std::wstring> Send(const AlertMailSettings& settings, const std::string& subject = "MA cross",
                                          const std::string& body = "MA5 crossed MA10")
    {
        GetUIPropertyMgr()->settings.alertMail = settings;
        // The list of shown boxes grows over the whole program, so the count before the send marks
        // where this mail's boxes begin.
        const size_t before = platform::ShownMessageBoxes().size();
        zrgraph::SendAlertMail(subject, body);
        // Must come before the pump: the worker's result is shown by the message loop, and a pump
        // that ran too early would find nothing to show.
        EXPECT_TRUE(zrgraph::WaitAlertMailIdle(20000));
        hl::PumpUntilIdle();
        return BoxesSince(before);
    }
    // Checks caption and style of each new box as well, so every test that collects its texts
    // through here covers them too.
    static std::vector<std::wstring> BoxesSince(size_t before)
    {
        std::vector<std::wstring> texts;
        const auto shown = platform::ShownMessageBoxes();
        for (size_t i = before; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].caption, L"提示");
            EXPECT_EQ(shown[i].type, UINT(MB_OK | MB_ICONINFORMATION));
            texts.push_back(shown[i].text);
        }
        return texts;
    }
    static std::vector<std::wstring> Box(const wchar_t* text) { return { text }; }
};

TEST(AlertMailPort, TheLeadingDecimalNumberAndNoWrappedPort)
{
    // Leading blanks and a plus sign are skipped and reading stops at the first other character,
    // so " 465x" gives 465. Out of range gives 0: 70000 must not wrap to 70000 - 65536 = 4464. The
    // last case does not fit in 64 bits either.
    const std::pair<const wchar_t*, int> cases[] = {
        { L"2525", 2525 }, { L"25", 25 }, { L" 465x", 465 }, { L"+587", 587 }, { L"65535", 65535 },
        { L"", 0 },        { L"abc", 0 }, { L"0", 0 },       { L"-1", 0 },     { L"70000", 0 },
        { L"65536", 0 },   { L"99999999999999999999", 0 },
    };
    for (const auto& [text, port] : cases) EXPECT_EQ(zrgraph::AlertMailPort(text), port) << text;
}

TEST(AlertMailResult, EachFailureHasItsTextAndASendNone)
{
    EXPECT_EQ(zrgraph::AlertMailResultText(SmtpClient::Sent), nullptr);
    EXPECT_STREQ(zrgraph::AlertMailResultText(SmtpClient::NetworkFailure), L"由于网络不畅通，发送失败!");
    EXPECT_STREQ(zrgraph::AlertMailResultText(SmtpClient::UserRejected), L"用户名错误,请核对!");
    EXPECT_STREQ(zrgraph::AlertMailResultText(SmtpClient::PasswordRejected), L"用户密码错误，请核对!");
    EXPECT_STREQ(zrgraph::AlertMailResultText(SmtpClient::AttachmentMissing),
                 L"请检查附件目录是否正确，以及文件是否存在!");
    // Codes other than those above give null, just as a successful send does.
    EXPECT_EQ(zrgraph::AlertMailResultText(5), nullptr);
    EXPECT_EQ(zrgraph::AlertMailResultText(-1), nullptr);
}

TEST_F(AlertMailTest, ASentMailShowsNothingAndGoesOverTlsWithoutThePasswordInAnyRecord)
{
    MailServer server;
    ASSERT_GT(server.port, 0);
    // No box means the mail was sent, since the failures tested in this file each show one.
    EXPECT_TRUE(Send(Settings(server.port)).empty());
    EXPECT_EQ(server.Count("\"command\":\"MAIL FROM: <alert.user@example.cn>\""), 1);
    EXPECT_EQ(server.Count("\"command\":\"RCPT TO: <trader@example.cn>\""), 1);
    EXPECT_EQ(server.Count("\"data\":\"MA5 crossed MA10\""), 1);
    EXPECT_EQ(server.Count("\"command\":\"STARTTLS\""), 1);
    // The login went inside TLS, and only its lengths were recorded.
    for (const std::string& line : server.Lines()) {
        if (line.find("\"auth\"") != std::string::npos) {
            EXPECT_NE(line.find("\"tls\":true"), std::string::npos) << line;
        }
        EXPECT_EQ(line.find(Password), std::string::npos) << line;
        // SMTP logins carry the password in base64, so that form is looked for as well as the
        // plain text.
        const std::string encoded =
            SmtpClient::EncodeBase64(reinterpret_cast<const unsigned char*>(Password), std::strlen(Password));
        EXPECT_EQ(line.find(encoded), std::string::npos) << line;
    }
}

// The settings page stores the password sealed: the mailer logs in with the opened text, a
// plain one of an older file as it is, and one whose seal does not open with none.
TEST_F(AlertMailTest, TheStoredPasswordIsOpenedAndABrokenSealSendsNone)
{
    // Keeps the protection keys inside the scratch folder; the empty path at the end of the test
    // undoes it.
    platform::SetProtectionKeyFolder((Scratch() / "keys").string());
    MailServer server;
    ASSERT_GT(server.port, 0);
    const std::wstring plain(Password, Password + std::strlen(Password));
    const std::wstring sealed = Veko::Utility::ProtectText(plain);
    ASSERT_FALSE(sealed.empty());
    std::wstring broken = sealed;
    // Changes one character in the middle and keeps the length. Choosing between A and B makes
    // sure that the new character differs from the old one.
    broken[broken.size() / 2] = broken[broken.size() / 2] == L'A' ? L'B' : L'A';
    // Takes the longer way than Send: the stored tree is read by ReadQuoteSettings into the
    // property manager, and the mail is sent from there. Returns the password as the manager holds
    // it after reading.
    const auto sent = [&](const std::wstring& stored) {
        Json::Value mail(Json::objectValue);
        mail[L"启用"] = true;
        mail[L"SMTP服务器地址"] = L"127.0.0.1";
        mail[L"SMTP服务器端口"] = std::to_wstring(server.port);
        mail[L"电邮登录账号"] = L"alert.user@example.cn";
        mail[L"电邮账号密码"] = stored;
        mail[L"收件人邮箱"] = L"trader@example.cn";
        Stage().Quote(L"指标电邮设置", mail);
        GetUIPropertyMgr()->ReadQuoteSettings();
        const std::wstring read = GetUIPropertyMgr()->settings.alertMail.password;
        zrgraph::SendAlertMail("MA cross", "MA5 crossed MA10");
        EXPECT_TRUE(zrgraph::WaitAlertMailIdle(20000));
        hl::PumpUntilIdle();
        return read;
    };
    // Builds the log text for a login whose password has the given length in base64. The 10
    // characters of Password make 16, so the text is "auth":{"pass":16}; an empty password gives
    // 0.
    const auto passLength = [](const std::string& text) {
        return "\"auth\":{\"pass\":" +
               std::to_string(SmtpClient::EncodeBase64(reinterpret_cast<const unsigned char*>(text.data()), text.size()).size()) +
               "}";
    };
    EXPECT_EQ(sent(sealed), plain);
    EXPECT_EQ(server.Count(passLength(Password)), 1) << "the opened password's length";
    EXPECT_EQ(sent(L"an older plain password"), L"an older plain password");
    EXPECT_EQ(server.Count(passLength("an older plain password")), 1);
    EXPECT_EQ(sent(broken), L"");
    EXPECT_EQ(server.Count(passLength("")), 1) << "an empty password, never the sealed text";
    // A line with this length would mean that the sealed text itself had been sent as the
    // password.
    EXPECT_EQ(server.Count(passLength(std::string(sealed.begin(), sealed.end()))), 0);
    // The stage and the manager outlive this test, so the stored tree is emptied and read once
    // more.
    Stage().options->tree = Json::Value(Json::objectValue);
    GetUIPropertyMgr()->ReadQuoteSettings();
    platform::SetProtectionKeyFolder({});
}

TEST_F(AlertMailTest, DisabledItOpensNoConnectionAndShowsNothing)
{
    // Started although no mail should come: its empty log is the proof that nothing connected.
    MailServer server;
    AlertMailSettings settings = Settings(server.port);
    settings.enabled = false;
    EXPECT_TRUE(Send(settings).empty());
    EXPECT_TRUE(server.Lines().empty());
}

TEST_F(AlertMailTest, EachAnswerOfTheServerShowsItsText)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::wstring> shown;
    };
    // A refused recipient shows the network text, not one of its own; only the user and password
    // replies have theirs.
    const Case cases[] = {
        { { "--reply", "user=550 5.7.1 unknown user" }, Box(L"用户名错误,请核对!") },
        { { "--reply", "pass=535 5.7.8 bad password" }, Box(L"用户密码错误，请核对!") },
        { { "--reply", "rcpt=550 5.1.1 no such mailbox" }, Box(L"由于网络不畅通，发送失败!") },
        // A reply of 1 MiB is more than the client reads.
        { { "--long-reply", "1048576" }, Box(L"由于网络不畅通，发送失败!") },
    };
    for (const Case& c : cases) {
        // A server takes its replies from its arguments at start, so each case needs a new one.
        MailServer server(c.args);
        ASSERT_GT(server.port, 0);
        EXPECT_EQ(Send(Settings(server.port)), c.shown) << c.args.back();
    }
}

TEST_F(AlertMailTest, BadPortsMissingServersAndUnknownHostsAreNetworkFailures)
{
    // Runs with a valid address while the port texts are bad, so an empty log shows that no
    // attempt was made on it.
    MailServer server;
    for (const wchar_t* port : { L"", L"abc", L"70000", L"-1", L"0" }) {
        AlertMailSettings settings = Settings(server.port);
        settings.smtpPort = port;
        EXPECT_EQ(Send(settings), Box(L"由于网络不畅通，发送失败!")) << port;
    }
    EXPECT_TRUE(server.Lines().empty()) << "none of them reached the server";

    EXPECT_EQ(Send(Settings(ClosedPort())), Box(L"由于网络不畅通，发送失败!"));
    AlertMailSettings unknown = Settings(server.port);
    // The top-level name .invalid is reserved and does not resolve, so this fails at the name
    // lookup.
    unknown.smtpServer = L"no-such-host.invalid";
    EXPECT_EQ(Send(unknown), Box(L"由于网络不畅通，发送失败!"));
}

TEST_F(AlertMailTest, AStalledServerHoldsUpOnlyTheMailWorker)
{
    zrgraph::AlertMailTransport transport;
    // The stalled exchange ends when this limit runs out. It has to outlast the check made right
    // after the send, which expects the worker still busy.
    transport.timeoutMs = 300;
    transport.caFile = TestCertificate().cert;
    zrgraph::SetAlertMailTransport(transport);
    MailServer server;
    ASSERT_TRUE(server.Control("stall on"));
    GetUIPropertyMgr()->settings.alertMail = Settings(server.port);
    const size_t before = platform::ShownMessageBoxes().size();
    zrgraph::SendAlertMail("s", "b");
    // Back on the caller's thread while the exchange still waits for the server.
    EXPECT_FALSE(zrgraph::WaitAlertMailIdle(0));
    // Nothing is shown yet, neither now nor when the worker has finished; the box appears in the
    // pump further down.
    EXPECT_EQ(platform::ShownMessageBoxes().size(), before);
    ASSERT_TRUE(zrgraph::WaitAlertMailIdle(20000));
    EXPECT_EQ(platform::ShownMessageBoxes().size(), before) << "the box waits for the user-interface thread";
    hl::PumpUntilIdle();
    EXPECT_EQ(BoxesSince(before), Box(L"由于网络不畅通，发送失败!"));
}

TEST_F(AlertMailTest, LineBreaksInTheSubjectStartNoHeaderOfTheirOwn)
{
    MailServer server;
    // The line break would begin a new header if it were copied as it is. No box and a single RCPT
    // TO show that the mail went out and to the configured recipient alone.
    EXPECT_TRUE(Send(Settings(server.port), "alert\r\nBcc: evil@example.cn", "body").empty());
    EXPECT_EQ(server.Count("\"data\":\"Bcc:"), 0);
    EXPECT_EQ(server.Count("\"command\":\"RCPT TO:"), 1);
    EXPECT_GE(server.Count("Bcc: evil@example.cn"), 1) << "kept inside the subject line";
}

// A formula line of kind 37 with its three further parameters: condition, subject, body.
class MailLine {
public:
    explicit MailLine(bool condition)
    {
        record.kind = 37;
        record.count = 5;
        record.values = new CalcParam[5];
        record.furtherLength = 5;
        record.further = new CalcParam[5];
        record.further[0] = CalcParam::MakeInt(condition ? 1 : 0);
        // The second argument is the text's length without the terminator: 14 here and 19 for the
        // body. It must be changed together with the text.
        record.further[1] = CalcParam::MakeText("KDJ gold cross", 14);
        record.further[2] = CalcParam::MakeText("K crossed D upwards", 19);
    }
    _outputdata record;
};

TEST_F(AlertMailTest, TheFormulasMailKindSendsWhileItsConditionHolds)
{
    MailServer server;
    GetUIPropertyMgr()->settings.alertMail = Settings(server.port);
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 100);
    ReleaseDC(HWND(), screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The axis is empty and the item has default values; the mail is expected to go out without
    // either.
    const std::vector<Veko::Utility::VirDate> axis;
    const Veko::BaseItemData item;
    const RECT plot { 0, 0, 100, 100 };
    // Both rounds use the same server, so the single MAIL FROM counted at the end also shows that
    // the false condition sent nothing.
    for (bool condition : { true, false }) {
        MailLine line(condition);
        FormulaDrawContext context;
        // The renderer is a temporary: all its work is done by the end of this statement.
        FormulaOutputRenderer(dc, -1, 1, &line.record, nullptr, 0, axis, item, context, plot);
        // Waiting in each round finishes that mail, if there is one, before the next round and
        // before the log is counted.
        ASSERT_TRUE(zrgraph::WaitAlertMailIdle(20000));
        hl::PumpUntilIdle();
    }
    // GDI does not delete a bitmap still selected into a device context, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_EQ(server.Count("\"command\":\"MAIL FROM:"), 1);
    EXPECT_EQ(server.Count("\"data\":\"K crossed D upwards\""), 1);
    // At least one, not exactly one: the subject is searched for anywhere in the log, and the
    // number of lines that hold it is left open.
    EXPECT_GE(server.Count("KDJ gold cross"), 1);
}

}  // namespace alert_mail_test
