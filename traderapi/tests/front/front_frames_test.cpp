// Frames both ways: what SendDes writes and ProcessDes reads back, what the connection thread
// takes from a front byte by byte or several at once, the heartbeat on the test's clock, hello
// answers that fail, and Release during the handshake's waits.
#include <sys/socket.h>

#include <algorithm>
#include <random>
#include <set>

#include "bridge_fixture.h"

namespace traderapitest {
namespace {

using Clock = std::chrono::steady_clock;
using Veko::TraderApi::kFrameBufferSize;
using Veko::TraderApi::kTextRoom;
using Answer = ScriptedFront::HelloAnswer;

constexpr char kKeyText[] = "k3y-0f_15-chars";

std::string RandomBytes(std::size_t length, unsigned seed)
{
    std::mt19937 draw(seed);
    std::string bytes(length, '\0');
    for (char& byte : bytes) byte = static_cast<char>(draw() & 0xFF);
    return bytes;
}

std::string Compressible(std::size_t length)
{
    std::string text;
    while (text.size() < length) text += "R|0a1b2c3d4e5f|17|6021|rb2705|3500.00000|1|";
    return text.substr(0, length);
}

// An object whose link is one end of a socket pair; the test reads the other.
struct PairedLink {
    PairedLink()
    {
        int ends[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        peer = ends[1];
        EXPECT_TRUE(api->AttachLink(ends[0], kKeyText));
    }
    ~PairedLink() { ::close(peer); }

    // The next frame on the wire, whole.
    std::string ReadFrame()
    {
        std::string frame(3, '\0');
        if (!ReadExact(frame.data(), 3)) return {};
        const std::size_t length = std::size_t(static_cast<unsigned char>(frame[0])) |
                                   std::size_t(static_cast<unsigned char>(frame[1])) << 8;
        frame.resize(3 + ((length + 7) & ~std::size_t(7)));
        return ReadExact(frame.data() + 3, frame.size() - 3) ? frame : std::string();
    }
    bool Pending()
    {
        pollfd entry { peer, POLLIN, 0 };
        return ::poll(&entry, 1, 0) > 0;
    }

    bool ReadExact(char* out, std::size_t size)
    {
        while (size > 0) {
            pollfd entry { peer, POLLIN, 0 };
            if (::poll(&entry, 1, 5000) <= 0) return false;
            const ssize_t n = ::recv(peer, out, size, 0);
            if (n <= 0) return false;
            out += n;
            size -= std::size_t(n);
        }
        return true;
    }

    ApiHandle api { new BridgeApi() };
    int peer { -1 };
};

bool Send(TraderApiObject& api, const std::string& text)
{
    unsigned char work[kTextRoom];
    unsigned char frame[kFrameBufferSize];
    return api.SendDes(work, frame, text.data(), static_cast<int>(text.size()));
}

TEST(FrontFrames, SendDesWritesWhatProcessDesAndTheFrontReadBack)
{
    PairedLink link;
    const auto cipher = sim::trade::front::FrontCipher::FromText(kKeyText);
    ASSERT_TRUE(cipher);
    struct Case {
        const char* name;
        std::string text;
    };
    std::vector<Case> cases;
    for (std::size_t length : { 0, 1, 7, 8, 4088 }) {
        cases.push_back({ "compressible", Compressible(length) });
        cases.push_back({ "random", RandomBytes(length, unsigned(length)) });
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.name) + " of " + std::to_string(test.text.size()));
        ASSERT_TRUE(Send(*link.api, test.text));
        const std::string frame = link.ReadFrame();
        ASSERT_FALSE(frame.empty());
        ASSERT_LE(frame.size(), 4096u);
        const int length = static_cast<unsigned char>(frame[0]) | static_cast<unsigned char>(frame[1]) << 8;
        const bool compressed = frame[2] == 1;
        EXPECT_EQ(compressed, test.text.size() > 8 && std::string(test.name) == "compressible");
        char text[kTextRoom + 1];
        unsigned char work[kTextRoom];
        int textLength = -1;
        ASSERT_TRUE(link.api->ProcessDes(text, work, reinterpret_cast<const unsigned char*>(frame.data()) + 2, length,
                                         &textLength));
        EXPECT_EQ(std::string(text, std::size_t(textLength)), test.text);
        EXPECT_EQ(text[textLength], '\0');
        // The front's own codec reads the same text.
        std::string payload;
        const auto read = cipher->Read(frame, 8192, payload);
        if (test.text.empty()) {
            EXPECT_EQ(read.status, sim::ReadStatus::Skip);
        } else {
            EXPECT_EQ(read.status, sim::ReadStatus::Ok) << read.why;
            EXPECT_EQ(payload, test.text);
        }
    }
}

TEST(FrontFrames, ATenByteTextZlibCannotShortenIsNineteenPlainBytes)
{
    PairedLink link;
    ASSERT_TRUE(Send(*link.api, "R||7|6038|"));
    const std::string frame = link.ReadFrame();
    EXPECT_EQ(frame.size(), 19u);
    EXPECT_EQ(frame.substr(0, 3), std::string("\x0A\x00\x00", 3));
}

TEST(FrontFrames, ATextNoFrameCarriesIsNotSentAndTheLinkGoesOn)
{
    PairedLink link;
    EXPECT_FALSE(Send(*link.api, RandomBytes(4089, 1)));
    EXPECT_FALSE(link.Pending());
    ASSERT_TRUE(Send(*link.api, "R||8|6038|"));
    EXPECT_EQ(link.ReadFrame().size(), 19u);
}

TEST(FrontFrames, ProcessDesRefusesFramesThatDoNotDecode)
{
    PairedLink link;
    const auto cipher = sim::trade::front::FrontCipher::FromText(kKeyText);
    char text[kTextRoom + 1];
    unsigned char work[kTextRoom];
    struct Case {
        const char* name;
        std::string fromFlag;
        int length;
    };
    const Case cases[] = {
        { "flag 1 over bytes that are no zlib", "\x01" + cipher->Encrypt("notzlib!"), 8 },
        { "flag 2", "\x02" + cipher->Encrypt("plain..."), 8 },
        { "length over a frame", std::string(1, '\0') + std::string(4096, 'x'), 4089 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_FALSE(link.api->ProcessDes(text, work, reinterpret_cast<const unsigned char*>(test.fromFlag.data()),
                                          test.length));
    }
}

class ScriptedFrontTest : public BridgeTest {
protected:
    // The object linked to the scripted front, its OnFrontConnected seen.
    void Link(ScriptedFront& front)
    {
        MakeApi({ Tcp(front.Port()) }).Init();
        ASSERT_TRUE(front.WaitForLink());
        ASSERT_TRUE(spi.WaitForCalls(1));
    }
};

TEST_F(ScriptedFrontTest, RecordsAreDispatchedWholeHoweverTheBytesCome)
{
    ScriptedFront front(BuildTreeKey());
    Link(front);
    // A heartbeat, a payload of an unknown kind, a push of three records and an answer, in one
    // send: the three records one by one, then the answer.
    const std::string pushes("O|1|a\0T|2|b\0S|3|c\0", 18);
    ASSERT_TRUE(front.Send(std::string(3, '\0') + front.Frame("Z|ignored|") + front.Frame(pushes) +
                           front.Frame("A|6038|7|x|Y|", true)));
    ASSERT_TRUE(sink.WaitForCalls(4));
    // A frame in one-byte pieces is collected until whole.
    ASSERT_TRUE(front.Send(front.Frame("P|6019|8|x|Y|"), 1));
    ASSERT_TRUE(sink.WaitForCalls(5));
    const auto calls = sink.Calls();
    ASSERT_EQ(calls.size(), 5u);
    const std::vector<std::pair<bool, std::string>> expected = {
        { true, "O|1|a" }, { true, "T|2|b" }, { true, "S|3|c" }, { false, "A|6038|7|x|Y|" }, { false, "P|6019|8|x|Y|" },
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].push, expected[i].first) << i;
        EXPECT_EQ(calls[i].text, expected[i].second) << i;
    }
    // One front: it is always the last before the start comes round.
    EXPECT_TRUE(calls[3].lastFront);
    EXPECT_EQ(SpiNames(), std::vector<std::string>({ "OnFrontConnected" }));
}

TEST_F(ScriptedFrontTest, TheHeartbeatLeavesFortyFiveSecondsAfterTheHandshakeThoughRequestsWereSent)
{
    ScriptedFront front(BuildTreeKey());
    Link(front);
    const std::uint64_t handshake = ticks.load();
    int id = 0;
    auto request = [&](std::uint64_t at) {
        ticks = at;
        const std::string text = "R||" + std::to_string(++id) + "|6038|";
        ASSERT_EQ(api->SendRequest(6038, text.data(), int(text.size())), 0);
    };
    request(handshake + 10'000);
    request(handshake + 30'000);
    request(handshake + 44'999);
    ASSERT_TRUE(front.WaitForFrames(3));
    ticks = handshake + 45'000;
    ASSERT_TRUE(front.WaitForFrames(4));
    request(handshake + 45'000 + 44'999);
    ASSERT_TRUE(front.WaitForFrames(5));
    ticks = handshake + 90'000;
    ASSERT_TRUE(front.WaitForFrames(6));
    const auto frames = front.Frames();
    std::vector<std::string> seen;
    for (const auto& frame : frames) seen.push_back(frame.raw == std::string(3, '\0') ? "heartbeat" : frame.payload);
    EXPECT_EQ(seen, std::vector<std::string>({ "R||1|6038|", "R||2|6038|", "R||3|6038|", "heartbeat", "R||4|6038|",
                                               "heartbeat" }));
}

TEST_F(ScriptedFrontTest, SendersOnManyThreadsKeepEachFrameWhole)
{
    ScriptedFront front(BuildTreeKey(), Answer::Vkts, true);
    Link(front);
    constexpr int kThreads = 4;
    // More than the client's send buffer holds at most (4 MiB), so that sends return short.
    constexpr int kFrames = 400;
    std::set<std::string> sent;
    std::vector<std::vector<std::string>> texts(kThreads);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kFrames; ++i) {
            texts[std::size_t(t)].push_back(RandomBytes(4000, unsigned(t * 1000 + i)));
            sent.insert(texts[std::size_t(t)].back());
        }
    std::atomic<int> failures { 0 };
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([&, t] {
            for (const std::string& text : texts[std::size_t(t)])
                if (api->SendRequest(6021, text.data(), int(text.size())) != 0) ++failures;
        });
    for (std::thread& sender : senders) sender.join();
    EXPECT_EQ(failures.load(), 0);
    ASSERT_TRUE(front.WaitForFrames(std::size_t(kThreads * kFrames), 20s));
    std::set<std::string> received;
    for (const auto& frame : front.Frames()) received.insert(frame.payload);
    EXPECT_EQ(received, sent);
}

TEST_F(ScriptedFrontTest, ASendTheFrontNeverTakesFailsAfterItsTimeOutAndTheLinkEndsWith4097)
{
    ScriptedFront front(BuildTreeKey(), Answer::Vkts, true);
    Link(front);
    front.Stall(true);
    const std::string text = RandomBytes(4000, 3);
    int sent = 0;
    while (sent < 4000 && api->SendRequest(6021, text.data(), int(text.size())) == 0) ++sent;
    EXPECT_LT(sent, 4000);
    // The sender shut the link down; the connection thread closes it and says so.
    ASSERT_TRUE(spi.WaitForCalls(2));
    EXPECT_EQ(SpiNames()[1], "OnFrontDisconnected 4097");
    EXPECT_EQ(api->SendRequest(6021, text.data(), int(text.size())), -1);
    front.Stall(false);
}

TEST_F(BridgeTest, HelloAnswersThatFailMoveToTheNextFront)
{
    const Answer answers[] = { Answer::Other, Answer::LongLength, Answer::CloseMidway, Answer::NotInflating };
    for (const Answer answer : answers) {
        SCOPED_TRACE(int(answer));
        spi.Clear();
        ScriptedFront bad(BuildTreeKey(), answer);
        MakeApi({ Tcp(bad.Port()), Tcp(FrontPort(1)) }).Init();
        ASSERT_TRUE(spi.WaitForCalls(1));
        EXPECT_EQ(SpiNames(), std::vector<std::string>({ "OnFrontConnected" }));
        EXPECT_EQ(bad.Hellos(), 1u);
        api.reset();
    }
}

TEST_F(BridgeTest, AFrontWhoseNameNeverResolvesMovesOn)
{
    // A name that never resolves, three times over: the next front.
    MakeApi({ "tcp://no-such-front.invalid:7001", Tcp(FrontPort(1)) }).Init();
    ASSERT_TRUE(spi.WaitForCalls(1, 20s));
    EXPECT_EQ(SpiNames(), std::vector<std::string>({ "OnFrontConnected" }));
}

TEST_F(BridgeTest, ReleaseDuringTheHandshakesWaitsEndsTheThreadWithinASecond)
{
    struct Case {
        const char* step;
        bool viaProxy;
        Answer answer;
    };
    const Case cases[] = {
        { "the proxy's answer", true, Answer::Silent },
        { "the hello's answer", false, Answer::Silent },
        { "serving the link", false, Answer::Vkts },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.step);
        ScriptedFront front(BuildTreeKey(), test.answer);
        const std::string port = std::to_string(front.Port());
        MakeApi({ test.viaProxy ? "socks5://127.0.0.1:7001/:@127.0.0.1:" + port : Tcp(front.Port()) }).Init();
        if (test.viaProxy)
            ASSERT_TRUE(WaitUntil([&] { return front.Connections() > 0; }));
        else
            ASSERT_TRUE(front.WaitForHellos(1));
        const auto started = Clock::now();
        api.reset();
        EXPECT_LT(Clock::now() - started, 2s);
    }
}

}  // namespace
}  // namespace traderapitest
