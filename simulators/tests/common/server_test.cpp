/*
 * Runs the simulator's server in process and talks to it over loopback sockets, checking framing,
 * scripted answers, limits, timing and logging. The quote fixture starts a server with a small
 * handler, a shared request log and shared hooks; tests add rules to the hooks, send raw frames
 * through a plain client and compare the bytes that come back. The log is the second way to
 * observe the server: waiting on it shows that a request arrived when no answer is due, or before
 * the virtual clock is moved. The log's ring, masking and JSON lines are also tested alone,
 * without sockets.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "common/server.h"
#include "platform/clock.h"

namespace sim {
namespace {

using namespace std::chrono_literals;

// A bare TCP client that knows nothing of frames, so a test can send broken bytes and see exactly
// what comes back. It owns its socket from constructor to destructor; leaving the scope is how a
// test ends the stream.
class Client {
public:
    explicit Client(std::uint16_t port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connect is only recorded here, because a constructor cannot use ASSERT; tests
        // that care check Connected().
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~Client() { ::close(m_fd); }
    bool Connected() const { return m_connected; }
    // MSG_NOSIGNAL turns a write to a connection the server has closed into an error return.
    // Without it SIGPIPE would end the whole test process.
    void Send(const std::string& bytes) { ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Reads until `count` bytes came, the peer closed, or two seconds passed.
    std::string Read(std::size_t count, std::chrono::milliseconds wait = 2s)
    {
        std::string got;
        char buf[4096];
        const auto until = std::chrono::steady_clock::now() + wait;
        // The short 20 ms polls let the loop look at the deadline again. On timeout or close the
        // bytes so far are returned, so a short result is how a caller learns that something was
        // missing.
        while (got.size() < count && std::chrono::steady_clock::now() < until) {
            pollfd p { m_fd, POLLIN, 0 };
            if (::poll(&p, 1, 20) <= 0)
                continue;
            // Never takes more than was asked for, so bytes of the next frame stay in the socket
            // for the next Read. Tests rely on this to read a 12-byte header first and then its
            // body.
            const ssize_t n = ::recv(m_fd, buf, std::min(sizeof buf, count - got.size()), 0);
            if (n <= 0)
                break;
            got.append(buf, std::size_t(n));
        }
        return got;
    }
    // Waits up to two seconds for the orderly end of the stream, which recv reports as 0. A
    // pending byte makes this false and is consumed, so read the expected answer before calling
    // it.
    bool ClosedByPeer()
    {
        pollfd p { m_fd, POLLIN, 0 };
        if (::poll(&p, 1, 2000) <= 0)
            return false;
        char c;
        return ::recv(m_fd, &c, 1, 0) == 0;
    }

private:
    int m_fd { -1 };
    bool m_connected { false };
};

// Builds a whole request in a single fragment: count 1, index 0, no flags. The length is cut to 16
// bits, so the body must stay within 65535 bytes.
std::string QuoteRequest(int type, std::uint16_t id, const std::string& body)
{
    return QuoteHeader(type, 1, 0, std::uint16_t(body.size()), id, 0) + body;
}

class QuoteServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Log, hooks and handler are all set before Start, so the first connection already finds
        // them in place.
        log = std::make_shared<RequestLog>(64);
        hooks = std::make_shared<ScenarioHooks>();
        server.SetLog(log);
        server.SetHooks(hooks);
        server.SetLogLine([](const std::string&) {});
        // Type 1 is echoed with an empty body, and type 183 returns field 1 behind "answer:", so
        // "1=13" gives "answer:13". Other types get no answer from the handler, which leaves their
        // outcome to the hooks or the log.
        server.SetHandler([](Connection&, const Frame& f, const BodyFields& fields) -> std::optional<Answer> {
            if (f.type == 1)
                return Answer { 1, {}, {} };
            if (f.type == 183)
                return Answer { 183, "answer:" + fields.Get(1).value_or("?"), {} };
            return std::nullopt;
        });
        // Port 0 lets the system pick a free port, so tests can run side by side; clients must ask
        // Port() for the real one.
        ASSERT_TRUE(server.Start(0));
        ASSERT_NE(server.Port(), 0);
    }

    std::shared_ptr<RequestLog> log;
    std::shared_ptr<ScenarioHooks> hooks;
    // Two connections, bodies of at most 4096 bytes and no lifetime. The limit tests below depend
    // on the first two numbers.
    Server server { "quote", Wire::Quote, ServerLimits { 2, 4096, 0 } };
};

TEST_F(QuoteServerTest, EchoesHeartbeatAndLogsRequests)
{
    Client c(server.Port());
    ASSERT_TRUE(c.Connected());
    c.Send(QuoteRequest(1, 7, ""));
    EXPECT_EQ(c.Read(12), QuoteHeader(1, 1, 0, 0, 7, 0));
    c.Send(QuoteRequest(180, 8, "1=1|6=3000000000|10=1511|11 = -1"));
    // The handler gives type 180 no answer, so there is nothing to read from the socket; the log
    // entry is the only sign that the request was handled.
    ASSERT_TRUE(log->WaitFor([](const LoggedRequest& e) { return e.type == 180; }, 2s));
    const auto entries = log->Snapshot();
    const auto& login = entries.back();
    ASSERT_EQ(login.fields.size(), 4u);
    EXPECT_EQ(login.fields[1].second, MaskedLength(10));  // the token keeps only its length
    EXPECT_EQ(JsonLine(login).find("3000000000"), std::string::npos);
}

TEST_F(QuoteServerTest, HookRulesChangeTheAnswer)
{
    ScenarioRule bytes;
    bytes.packetType = 183;
    bytes.fields = { { 1, "13" } };
    bytes.reply = ScenarioRule::Reply::Bytes;
    bytes.bytes = "given";
    // Serves one request and is then spent, so the third request below, with the same field, falls
    // through to the handler.
    bytes.times = 1;
    hooks->Add(bytes);
    ScenarioRule never;
    never.packetType = 183;
    never.fields = { { 1, "14" } };
    never.reply = ScenarioRule::Reply::Never;
    hooks->Add(never);

    Client c(server.Port());
    c.Send(QuoteRequest(183, 1, "1=13|2=2000"));
    // The rule gives only the body; the server still frames it, hence 12 header bytes plus 5 for
    // "given".
    EXPECT_EQ(c.Read(17).substr(12), "given");
    c.Send(QuoteRequest(183, 2, "1=14"));  // silent
    c.Send(QuoteRequest(183, 3, "1=13"));  // the bytes rule served its one time
    const std::string normal = c.Read(12 + 9);
    // Bytes 8 and 9 hold the start of the request id, low byte first. Finding 3 here proves that
    // request 2 was passed over in silence, since its answer would have come first.
    EXPECT_EQ(normal.substr(8, 2), std::string("\x03\x00", 2));
    EXPECT_EQ(normal.substr(12), "answer:13");
}

TEST_F(QuoteServerTest, ForcedFragmentsStayTogetherAndTruncateDrops)
{
    ScenarioRule fragments;
    fragments.packetType = 183;
    fragments.fragmentSize = 3;
    fragments.compression = Compression::Zlib;
    fragments.times = 1;
    hooks->Add(fragments);
    Client c(server.Port());
    c.Send(QuoteRequest(183, 4, "1=abc"));
    std::string all;
    int count = 0;
    for (;;) {
        std::string header = c.Read(12);
        ASSERT_EQ(header.size(), 12u);
        Frame f;
        // Bytes 6 and 7 are the body length, low byte first. The casts to an unsigned byte matter:
        // a plain char of 0x80 or more could turn negative and spoil the sum.
        std::string body = c.Read(std::uint8_t(header[6]) | std::uint8_t(header[7]) << 8);
        ASSERT_EQ(ReadQuoteFrame(header + body, 1 << 16, f).status, ReadStatus::Ok);
        std::string plain;
        // Each fragment is inflated on its own, so the answer is cut first and compressed
        // afterwards. The piece size of 3 therefore counts plain bytes: 3 + 3 + 3 + 1.
        ASSERT_TRUE(ZlibUncompress(f.body, kQuoteFragmentMax, plain));
        all += plain;
        ++count;
        if (f.fragmentIndex + 1 == f.fragmentCount)
            break;
    }
    EXPECT_EQ(count, 4);  // "answer:abc" in pieces of 3
    EXPECT_EQ(all, "answer:abc");

    ScenarioRule truncate;
    // With no packet type set the rule also applies to a heartbeat. Its 12-byte answer is cut to 5
    // bytes and the connection is then closed.
    truncate.truncateTo = 5;
    hooks->Add(truncate);
    c.Send(QuoteRequest(1, 5, ""));
    EXPECT_EQ(c.Read(12).size(), 5u);
    EXPECT_TRUE(c.ClosedByPeer());
}

TEST_F(QuoteServerTest, LateAnswerWaitsForTheClock)
{
    // From here on time moves only when the test advances it. The start of 1000 plus the delay of
    // 5000 makes the answer due at 6000.
    platform::UseVirtualClock(true, 1000);
    ScenarioRule late;
    late.delayMs = 5000;
    hooks->Add(late);
    Client c(server.Port());
    c.Send(QuoteRequest(1, 9, ""));
    // The clock must not move before the request is in, or the delay would be counted from a later
    // time.
    ASSERT_TRUE(log->WaitFor([](const LoggedRequest& e) { return e.requestId == 9; }, 2s));
    platform::AdvanceVirtualClock(4000);
    EXPECT_TRUE(c.Read(12, 50ms).empty());  // not yet due
    std::string got;
    // At 5000 nothing is due, and the first step reaches 6000. Further steps allow for a due time
    // taken only after the earlier advance: 5000 + 5000 is reached on the fifth step.
    for (int step = 0; step < 10 && got.empty(); ++step) {
        platform::AdvanceVirtualClock(1000);
        got = c.Read(12, 100ms);
    }
    EXPECT_EQ(got, QuoteHeader(1, 1, 0, 0, 9, 0));
    // The virtual clock is shared by the process, so it is switched off again for the tests that
    // follow.
    platform::UseVirtualClock(false);
}

TEST_F(QuoteServerTest, BadStreamsCloseTheConnectionWithALogLine)
{
    // The first case needs its explicit length because it contains zero bytes. The last sends a
    // header alone, announcing 65535 bytes against a limit of 4096, so the server has to refuse
    // without waiting for the body.
    const std::string cases[] = {
        std::string("\x41\x01\x01\x00\x00\x00\x00\x00\x01\x00\x00\x00", 12),  // wrong magic
        QuoteRequest(183, 1, "1=\x80"),                                         // not GBK
        QuoteHeader(183, 1, 0, 0xFFFF, 1, 0),                                    // over the body limit
    };
    for (const auto& bytes : cases) {
        // Cleared for each case, so that a closing note left by the case before cannot satisfy the
        // wait below.
        log->Clear();
        Client c(server.Port());
        c.Send(bytes);
        EXPECT_TRUE(c.ClosedByPeer());
        EXPECT_TRUE(log->WaitFor([](const LoggedRequest& e) { return e.note.rfind("closing:", 0) == 0; }, 2s));
    }
    log->Clear();
    {
        // The inner block ends the client's life after 3 of the 10 announced bytes, which is what
        // gives the server its end of stream.
        Client c(server.Port());
        c.Send(QuoteHeader(183, 1, 0, 10, 1, 0) + "abc");  // then end of stream in mid-frame
    }
    EXPECT_TRUE(log->WaitFor([](const LoggedRequest& e) { return e.note.find("mid-frame") != std::string::npos; }, 2s));
}

TEST_F(QuoteServerTest, ConnectionLimitRefusesTheThird)
{
    Client a(server.Port()), b(server.Port());
    a.Send(QuoteRequest(1, 1, ""));
    b.Send(QuoteRequest(1, 1, ""));
    // A connect can succeed before the server has accepted it. Reading both answers first makes
    // sure two places are taken when the third client arrives.
    ASSERT_EQ(a.Read(12).size(), 12u);
    ASSERT_EQ(b.Read(12).size(), 12u);
    Client c(server.Port());
    EXPECT_TRUE(c.ClosedByPeer());
}

TEST(Server, LifetimeEndsTheServer)
{
    platform::UseVirtualClock(true, 0);
    Server server("notice", Wire::Notice, ServerLimits { 4, 1024, 10000 });
    server.SetLogLine([](const std::string&) {});
    ASSERT_TRUE(server.Start());
    EXPECT_FALSE(server.Done());
    // Reaches the lifetime of 10000 exactly. The server notices on its own thread, so the loop
    // grants it up to 200 waits of 5 ms.
    platform::AdvanceVirtualClock(10000);
    for (int i = 0; i < 200 && !server.Done(); ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(server.Done());
    platform::UseVirtualClock(false);
}

TEST(Server, PushAndNoticeAnswersUseTheirWire)
{
    Server push("push", Wire::Push);
    push.SetLogLine([](const std::string&) {});
    push.SetHandler([](Connection&, const Frame& f, const BodyFields&) -> std::optional<Answer> {
        return Answer { f.type, "{\"error\":0}", {} };
    });
    ASSERT_TRUE(push.Start());
    Client c(push.Port());
    c.Send(PushFrame(7, 8, "{\"Token\":\"secret\"}", false));
    // The push header is 10 bytes, and the body {"error":0} is 11.
    const std::string got = c.Read(10 + 11);
    EXPECT_EQ(got, PushFrame(7, 8, "{\"error\":0}", false));
}

}  // namespace
}  // namespace sim

namespace sim {
namespace {

TEST_F(QuoteServerTest, ErrorRuleAndRawBytes)
{
    server.SetErrorBody([](int code, const std::string& text) {
        return Answer { 203, std::to_string(code) + ":" + text, {} };
    });
    ScenarioRule error;
    error.packetType = 180;
    error.reply = ScenarioRule::Reply::Error;
    error.errorCode = 4;
    error.errorText = "refused";
    error.times = 1;
    hooks->Add(error);
    Client c(server.Port());
    c.Send(QuoteRequest(180, 11, "1=0|2=u"));
    const std::string got = c.Read(12 + 9);
    EXPECT_EQ(got.substr(0, 12), QuoteHeader(203, 1, 0, 9, 11, 0));
    EXPECT_EQ(got.substr(12), "4:refused");

    // An undecodable body goes out only through a rule: a zlib flag on bytes that are no stream.
    ScenarioRule raw;
    raw.reply = ScenarioRule::Reply::Bytes;
    // Raw bytes go out as they stand, with no frame added, so the rule supplies its own header: 12
    // + 3 = 15 bytes.
    raw.raw = true;
    raw.bytes = QuoteHeader(183, 1, 0, 3, 12, kQuoteFlagZlib) + "bad";
    hooks->Add(raw);
    c.Send(QuoteRequest(183, 12, "1=13"));
    EXPECT_EQ(c.Read(15), raw.bytes);
}

TEST_F(QuoteServerTest, FragmentsOfConcurrentAnswersNeverInterleave)
{
    Client c(server.Port());
    // The heartbeat's answer shows that the server has registered the connection, so the lookup by
    // number 1 cannot come too early.
    c.Send(QuoteRequest(1, 1, ""));
    ASSERT_EQ(c.Read(12).size(), 12u);
    auto connection = server.FindConnection(1);
    ASSERT_NE(connection, nullptr);
    constexpr int kAnswers = 20;
    std::vector<std::thread> senders;
    for (int t = 0; t < 2; ++t)
        senders.emplace_back([&, t] {
            // Each thread sends one letter only, so a body with both letters would reveal mixed
            // answers. 40000 bytes are used to make an answer span fragments.
            Answer a { 184, std::string(40000, char('a' + t)), {} };
            for (int i = 0; i < kAnswers; ++i)
                connection->Push(a);
        });
    int packets = 0;
    while (packets < 2 * kAnswers) {
        char owner = 0;
        for (int index = 0;; ++index) {
            const std::string header = c.Read(12);
            ASSERT_EQ(header.size(), 12u);
            Frame f;
            const std::string body = c.Read(std::uint8_t(header[6]) | std::uint8_t(header[7]) << 8);
            ASSERT_EQ(ReadQuoteFrame(header + body, 65535, f).status, ReadStatus::Ok);
            ASSERT_EQ(f.fragmentIndex, index);  // the next fragment of the same answer
            // Pushed answers belong to no request and carry id 0.
            ASSERT_EQ(f.requestId, 0u);
            if (index == 0)
                owner = f.body[0];
            ASSERT_EQ(f.body.find_first_not_of(owner), std::string::npos);
            if (f.fragmentIndex + 1 == f.fragmentCount)
                break;
        }
        ++packets;
    }
    for (auto& t : senders)
        t.join();
}

TEST(RequestLogTest, RingJsonLinesAndMasks)
{
    char path[] = "/tmp/vksim_log_XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Seven entries go into a ring of three. The last quote request, the password change and the
    // subscription remain, while the file keeps all seven lines.
    RequestLog log(3);
    ASSERT_TRUE(log.SetJsonLines(path));
    const auto before = std::chrono::steady_clock::now();
    for (int i = 1; i <= 5; ++i) {
        Frame f;
        f.type = 183;
        f.requestId = std::uint32_t(i);
        f.body = "1=10|3=\xC9\xCF";
        log.AddRequest("quote", Wire::Quote, 1, f);
    }
    Frame change;
    change.type = 189;
    change.body = "1=0|2=u|3=old|4=newpass";
    log.AddRequest("quote", Wire::Quote, 1, change);
    Frame subscribe;
    subscribe.type = 2;
    subscribe.body = R"({"UserID":"u","Token":"abcdef","Password":"pw"})";
    log.AddRequest("push", Wire::Push, 2, subscribe);
    const auto after = std::chrono::steady_clock::now();
    const auto entries = log.Snapshot();
    ASSERT_EQ(entries.size(), 3u);
    // Each entry holds when the log took it, in the order taken.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_GE(entries[i].logged, i == 0 ? before : entries[i - 1].logged);
        EXPECT_LE(entries[i].logged, after);
    }
    EXPECT_EQ(entries[0].requestId, 5u);
    EXPECT_EQ(entries[1].fields[2].second, MaskedLength(3));
    EXPECT_EQ(entries[1].fields[3].second, MaskedLength(7));
    EXPECT_EQ(entries[2].text, R"({"UserID":"u","Token":"<6 bytes>","Password":"<2 bytes>"})");
    EXPECT_FALSE(log.WaitFor([](const LoggedRequest& e) { return e.type == 1; }, std::chrono::milliseconds(20)));

    std::ifstream file(path);
    std::string line, all;
    int lines = 0;
    while (std::getline(file, line)) {
        ++lines;
        all += line + "\n";
    }
    ::unlink(path);
    EXPECT_EQ(lines, 7);
    EXPECT_NE(all.find(R"("fields":[[1,"10"],[3,"\u00c9\u00cf"]])"), std::string::npos) << all;
    EXPECT_EQ(all.find("newpass"), std::string::npos);
    EXPECT_EQ(all.find("abcdef"), std::string::npos);
    EXPECT_EQ(all.find("logged"), std::string::npos) << "the lines keep their format";
}

TEST(RequestLogTest, StepPasswordsKeepOnlyTheirLength)
{
    // Only a key that is exactly "58" is masked: not the value "58", nor the key "580". The length
    // counts the escaped text, so a\"b gives 4 bytes, and the spacing around the colon is kept.
    const std::pair<const char*, const char*> cases[] = {
        { R"([{"3":"6011"},{"249":"u","58":"s3cret"}])", R"([{"3":"6011"},{"249":"u","58":"<6 bytes>"}])" },
        { R"([{"3":"6011"},{"58" : "a\"b","x":"58"}])", R"([{"3":"6011"},{"58" : "<4 bytes>","x":"58"}])" },
        { R"([{"3":"6012"},{"580":"keep"}])", R"([{"3":"6012"},{"580":"keep"}])" },
    };
    for (const auto& [body, masked] : cases)
        EXPECT_EQ(MaskStepSecrets(body), masked) << body;
    RequestLog log;
    Frame f;
    f.type = 6011;
    f.body = cases[0].first;
    log.AddRequest("trade", Wire::Step, 1, f);
    EXPECT_EQ(log.Snapshot().at(0).text, cases[0].second);
}

}  // namespace
}  // namespace sim
