// Fronts behind the proxy simulator: the handshake bytes of each scheme as the proxy recorded
// them, and proxies that refuse, answer short, garbage or in pieces, or close after the reply.
#include "bridge_fixture.h"
#include "proxy/proxy_server.h"

namespace traderapitest {
namespace {

using sim::HexBytes;
using sim::ProxyKind;
using sim::ProxyScript;

std::string PortBytes(std::uint16_t port) { return std::string { char(port >> 8), char(port & 0xFF) }; }

std::string Through(const char* scheme, const std::string& host, std::uint16_t port, const std::string& credentials,
                    std::uint16_t proxyPort)
{
    return std::string(scheme) + "://" + host + ":" + std::to_string(port) + "/" + credentials + "@127.0.0.1:" +
        std::to_string(proxyPort);
}

TEST_F(BridgeTest, EachProxySchemeSaysItsHandshakeAndCarriesTheLink)
{
    const std::uint16_t port = FrontPort(1);
    struct Case {
        const char* name;
        ProxyScript script;
        const char* scheme;
        std::string host;
        std::string credentials;
        std::string handshake;
    };
    const Case cases[] = {
        { "SOCKS5 with user and password", { ProxyKind::Socks5, "user", "secret" }, "socks5", "127.0.0.1", "user:secret",
          HexBytes("05 01 02") + "\x01\x04user\x06secret" + HexBytes("05 01 00 01 7F 00 00 01") + PortBytes(port) },
        { "SOCKS5 with a host name", { ProxyKind::Socks5 }, "socks5", "localhost", ":",
          HexBytes("05 01 00 05 01 00 03 09") + "localhost" + PortBytes(port) },
        { "SOCKS4", { ProxyKind::Socks4 }, "socks4", "127.0.0.1", ":",
          HexBytes("04 01") + PortBytes(port) + HexBytes("7F 00 00 01 00") },
        { "HTTP CONNECT with Basic authentication", { ProxyKind::HttpConnect }, "http", "127.0.0.1", "user:password",
          "CONNECT 127.0.0.1:" + std::to_string(port) +
              " HTTP/1.0\r\nProxy-Authorization:Basic dXNlcjpwYXNzd29yZA==\r\n\r\n" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        spi.Clear();
        sink.Clear();
        sim::ProxyServer proxy(test.script);
        ASSERT_TRUE(proxy.Start());
        MakeApi({ Through(test.scheme, test.host, port, test.credentials, proxy.Port()) }).Init();
        ASSERT_TRUE(spi.WaitForCalls(1));
        EXPECT_EQ(SpiNames(), std::vector<std::string>({ "OnFrontConnected" }));
        ASSERT_EQ(proxy.Received().size(), 1u);
        // The hello and later frames follow the handshake on the same connection.
        EXPECT_EQ(proxy.Received()[0].substr(0, test.handshake.size()), test.handshake);
        ASSERT_EQ(api->SendRequest(6038, "R||7|6038|", 10), 0);
        ASSERT_TRUE(sink.WaitForCalls(1));
        api.reset();
    }
}

// A proxy in front of the first front that fails the attempt: the thread goes on to the second,
// direct one. A valid reply in pieces is read whole and carries the link.
TEST_F(BridgeTest, ProxiesThatRefuseOrAnswerBadlyFailTheAttemptAndTheNextFrontIsTried)
{
    struct Case {
        const char* name;
        ProxyScript script;
        const char* scheme;
        std::string credentials;
        bool carries;
    };
    auto script = [](ProxyKind kind, auto change) {
        ProxyScript s;
        s.kind = kind;
        change(s);
        return s;
    };
    const Case cases[] = {
        { "HTTP 407", script(ProxyKind::HttpConnect, [](ProxyScript& s) { s.connectReply = "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"; }), "http", "user:password", false },
        { "SOCKS5 method FF", script(ProxyKind::Socks5, [](ProxyScript& s) { s.methodReply = HexBytes("05 FF"); }), "socks5", ":", false },
        { "SOCKS5 method 1", script(ProxyKind::Socks5, [](ProxyScript& s) { s.methodReply = HexBytes("05 01"); }), "socks5", ":", false },
        { "SOCKS5 method 2 without a user", script(ProxyKind::Socks5, [](ProxyScript& s) { s.methodReply = HexBytes("05 02"); }), "socks5", ":", false },
        { "SOCKS5 short method reply", script(ProxyKind::Socks5, [](ProxyScript& s) { s.methodReply = HexBytes("05"); }), "socks5", ":", false },
        { "SOCKS5 garbage connect reply", script(ProxyKind::Socks5, [](ProxyScript& s) { s.connectReply = "garbage!!!"; }), "socks5", ":", false },
        { "SOCKS5 refused password", script(ProxyKind::Socks5, [](ProxyScript& s) { s.user = "user"; s.password = "other"; }), "socks5", "user:secret", false },
        { "SOCKS4 refusal", script(ProxyKind::Socks4, [](ProxyScript& s) { s.connectReply = HexBytes("00 5B 00 00 00 00 00 00"); }), "socks4", ":", false },
        { "SOCKS4 short reply", script(ProxyKind::Socks4, [](ProxyScript& s) { s.connectReply = HexBytes("00"); }), "socks4", ":", false },
        { "HTTP garbage", script(ProxyKind::HttpConnect, [](ProxyScript& s) { s.connectReply = "garbage\r\n\r\n"; }), "http", ":", false },
        { "close after the reply", script(ProxyKind::Socks5, [](ProxyScript& s) { s.closeAfterReply = true; }), "socks5", ":", false },
        { "SOCKS5 reply in pieces", script(ProxyKind::Socks5, [](ProxyScript& s) { s.split = { 1, 3 }; }), "socks5", ":", true },
        { "HTTP reply in pieces", script(ProxyKind::HttpConnect, [](ProxyScript& s) { s.split = { 5, 9 }; }), "http", ":", true },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        spi.Clear();
        sim::ProxyServer proxy(test.script);
        ASSERT_TRUE(proxy.Start());
        MakeApi({ Through(test.scheme, "127.0.0.1", FrontPort(1), test.credentials, proxy.Port()), Tcp(FrontPort(2)) }).Init();
        ASSERT_TRUE(spi.WaitForCalls(1));
        EXPECT_EQ(SpiNames(), std::vector<std::string>({ "OnFrontConnected" }));
        ASSERT_EQ(api->SendRequest(6038, "R||31|6038|", 11), 0);
        ASSERT_TRUE(log->WaitFor([](const sim::LoggedRequest& r) { return r.requestId == 31; }, 10s));
        std::string server;
        for (const auto& entry : log->Snapshot())
            if (entry.requestId == 31) server = entry.server;
        EXPECT_EQ(server, test.carries ? "front1" : "front2");
        EXPECT_EQ(proxy.ConnectionCount(), 1u);
        api.reset();
        log->Clear();
    }
}

}  // namespace
}  // namespace traderapitest
