#include "quotecom/net/proxy_handshake.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Veko::QuoteCom;

namespace {

Bytes B(std::initializer_list<int> v)
{
    Bytes b;
    for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
    return b;
}

Bytes T(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

struct Outcome {
    std::vector<Bytes> sent;  // what was queued, step by step
    int state { 0 };
    int event { 0 };
    Bytes leftover;  // stream bytes not taken by the handshake
};

// Drives a handshake the way a connection's reader does: reads at most the expected reply
// length from the stream (arriving in the given segments), steps while told to go on.
Outcome Drive(ProxySettings proxy, const std::string& host, std::uint16_t port, std::vector<Bytes> segments)
{
    ProxyHandshake h(proxy, host, port);
    Outcome run;
    Bytes stream;
    std::size_t next = 0;
    auto r = h.Step({});
    run.sent.push_back(h.TakeQueued());
    Bytes reply;
    while (r != ProxyHandshake::Failed && h.State() != StateReady) {
        while (reply.size() < h.ExpectedReply()) {
            while (stream.empty()) {
                if (next == segments.size()) goto out;
                stream = segments[next++];
            }
            reply.push_back(stream.front());
            stream.erase(stream.begin());
        }
        do {
            r = h.Step(reply);
            Bytes q = h.TakeQueued();
            if (!q.empty()) run.sent.push_back(q);
        } while (r == ProxyHandshake::Again);
        if (r == ProxyHandshake::StepDone) reply.clear();
    }
out:
    run.state = h.State();
    run.event = h.Event();
    run.leftover = reply;
    run.leftover.insert(run.leftover.end(), stream.begin(), stream.end());
    for (; next < segments.size(); ++next) run.leftover.insert(run.leftover.end(), segments[next].begin(), segments[next].end());
    return run;
}

const Bytes kOkV4 = B({ 5, 0, 0, 1, 127, 0, 0, 1, 0x1F, 0x90 });

}  // namespace

TEST(ProxyHandshake, Socks5WithAuthSendsTheExpectedBytes)
{
    const Outcome run = Drive({ 1, true, "u", "p" }, "127.0.0.1", 0x1234,
                          { B({ 5, 2 }), B({ 1, 0 }), kOkV4, B({ 0xAA, 0xBB }) });
    ASSERT_EQ(run.sent.size(), 3u);
    EXPECT_EQ(run.sent[0], B({ 5, 1, 2 }));
    EXPECT_EQ(run.sent[1], B({ 1, 1, 'u', 1, 'p' }));
    EXPECT_EQ(run.sent[2], B({ 5, 1, 0, 1, 127, 0, 0, 1, 0x12, 0x34 }));
    EXPECT_EQ(run.state, StateReady);
    EXPECT_EQ(run.leftover, B({ 0xAA, 0xBB }));  // the packet stream starts untouched
}

TEST(ProxyHandshake, RepliesAndTheirOutcomes)
{
    struct Case {
        const char* name;
        ProxySettings proxy;
        std::string host;
        std::vector<Bytes> replies;
        int state;
        int event;
        std::size_t leftover;
    };
    const std::string longName(256, 'a');
    const Case cases[] = {
        { "socks5 no auth", { 1, false }, "127.0.0.1", { B({ 5, 0 }), kOkV4 }, StateReady, 0, 0 },
        { "socks5 05 FF", { 1, true, "u", "p" }, "127.0.0.1", { B({ 5, 0xFF }) }, StateClosed, 7, 0 },
        { "socks5 05 02 without auth", { 1, false }, "127.0.0.1", { B({ 5, 2 }) }, StateClosed, 8, 0 },
        { "socks5 auth refused", { 1, true, "u", "p" }, "127.0.0.1", { B({ 5, 2 }), B({ 1, 1 }) }, StateClosed, 7, 0 },
        { "socks5 connect refused", { 1, false }, "127.0.0.1", { B({ 5, 0 }), B({ 5, 5, 0, 1, 0, 0, 0, 0, 0, 0 }) },
          StateClosed, 9, 0 },
        { "socks5 split IPv6 reply then data", { 1, false }, "127.0.0.1",
          { B({ 5, 0 }), B({ 5, 0, 0, 4 }), Bytes(17, 0), B({ 0, 9, 9 }) }, StateReady, 0, 2 },
        { "socks5 name reply", { 1, false }, "q.example", { B({ 5, 0 }), B({ 5, 0, 0, 3, 3, 'a', 'b', 'c', 0, 80, 7 }) },
          StateReady, 0, 1 },
        { "socks5 bad address type", { 1, false }, "127.0.0.1", { B({ 5, 0 }), B({ 5, 0, 0, 9, 0, 0, 0, 0, 0, 0 }) }, StateClosed, 7, 0 },
        { "socks5 name too long", { 1, false }, longName, { B({ 5, 0 }) }, StateClosed, 9, 0 },
        { "socks5 user too long", { 1, true, longName, "p" }, "127.0.0.1", { B({ 5, 2 }) }, StateClosed, 7, 0 },
        { "socks4 granted", { 2 }, "127.0.0.1", { B({ 0, 0x5A, 0, 0, 0, 0, 0, 0, 1 }) }, StateReady, 0, 1 },
        { "socks4 refused", { 2 }, "127.0.0.1", { B({ 0, 0x5B, 0, 0, 0, 0, 0, 0 }) }, StateClosed, 9, 0 },
        { "http 200 in two segments", { 3 }, "127.0.0.1", { T("HTTP/1.1 200 O"), T("K\r\n\r\n") }, StateReady, 0, 0 },
        { "http 200 then data", { 3 }, "127.0.0.1", { T("HTTP/1.0 200 Connection established\r\nX: y\r\n\r\nDATA") },
          StateReady, 0, 4 },
        { "http 407 without auth", { 3 }, "127.0.0.1", { T("HTTP/1.1 407 Proxy\r\n\r\n") }, StateClosed, 8, 0 },
        { "http 407 with auth", { 3, true, "u", "p" }, "127.0.0.1", { T("HTTP/1.1 407 Proxy\r\n\r\n") }, StateClosed, 7, 0 },
        { "http 502", { 3 }, "127.0.0.1", { T("HTTP/1.1 502 Bad\r\n\r\n") }, StateClosed, 9, 0 },
        { "http CR in host", { 3 }, "a\r\nb", {}, StateClosed, 9, 0 },
        { "http LF in password", { 3, true, "u", "p\n" }, "127.0.0.1", {}, StateClosed, 7, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Drive(c.proxy, c.host, 80, c.replies);
        EXPECT_EQ(run.state, c.state);
        EXPECT_EQ(run.event, c.event);
        if (c.state == StateReady) {
            EXPECT_EQ(run.leftover.size(), c.leftover);
        }
    }
}

TEST(ProxyHandshake, HttpRequestText)
{
    ProxyHandshake plain({ 3 }, "q.example", 443);
    plain.Step({});
    EXPECT_EQ(plain.TakeQueued(), T("CONNECT q.example:443 HTTP/1.0\r\n\r\n"));
    ProxyHandshake auth({ 3, true, "u", "p" }, "1.2.3.4", 80);
    auth.Step({});
    EXPECT_EQ(auth.TakeQueued(), T("CONNECT 1.2.3.4:80 HTTP/1.0\r\nProxy-Authorization:Basic dTpw\r\n\r\n"));
}

TEST(ProxyHandshake, Socks4NeedsIpv4AndUnknownTypeFails)
{
    ProxyHandshake socks4({ 2 }, "q.example", 80);
    EXPECT_EQ(socks4.Step({}), ProxyHandshake::Failed);
    ProxyHandshake other({ 9 }, "127.0.0.1", 80);
    EXPECT_EQ(other.Step({}), ProxyHandshake::Failed);
    ProxyHandshake socks5({ 1 }, "q.example", 0x50);
    socks5.Step({});
    socks5.TakeQueued();
    EXPECT_EQ(socks5.Step(B({ 5, 0 })), ProxyHandshake::Again);
    socks5.Step(B({ 5, 0 }));
    EXPECT_EQ(socks5.TakeQueued(), B({ 5, 1, 0, 3, 9, 'q', '.', 'e', 'x', 'a', 'm', 'p', 'l', 'e', 0, 0x50 }));
}

TEST(ProxyHandshake, FuzzedRepliesNeverCrash)
{
    std::mt19937 rng(26);
    for (int type = 1; type <= 3; ++type) {
        for (int round = 0; round < 300; ++round) {
            std::vector<Bytes> segments;
            const int n = static_cast<int>(rng() % 4);
            for (int i = 0; i < n; ++i) {
                Bytes s(rng() % 24);
                for (auto& b : s) b = static_cast<std::uint8_t>(rng() % 4 == 0 ? "\r\n 50HTP/1.20"[rng() % 12] : rng());
                segments.push_back(s);
            }
            const Outcome run = Drive({ type, (rng() & 1) != 0, "u", "p" }, "127.0.0.1", 80, segments);
            EXPECT_TRUE(run.state == StateReady || run.state == StateClosed || run.state >= StateProxyStart);
        }
    }
}
