#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "../support/service_stage.h"
#include "connect_support.h"
#include "platform/codec.h"
#include "proxy/proxy_server.h"
#include "quotecom/net/dns_cache.h"

using namespace quotetest;
using namespace Veko::QuoteCom;

namespace {

struct Connection {
    Handle<HeaderConnect> connect { new HeaderConnect };
    Handle<RecordingObserver> observer { new RecordingObserver };
    std::thread reader;

    explicit Connection(const Json::Value& config)
    {
        connect->SetOwner(observer);
        connect->SetConfig(config);
    }
    // The subclass's reader runs the proxy exchange.
    void StartReader()
    {
        reader = std::thread([c = connect] { c->AwaitProxy(); });
    }
    ~Connection()
    {
        connect->RecvBuf().Close();
        if (reader.joinable()) reader.join();
        ConnectMgr::Instance().RemoveConnect(connect);
    }
};

Json::Value ProxyConfig(std::uint16_t targetPort, int type, std::uint16_t proxyPort, bool auth,
                        const std::wstring& user = L"u", const std::wstring& password = L"p")
{
    Json::Value config = DirectConfig(targetPort);
    Json::Value proxy(Json::objectValue);
    proxy[L"Type"] = type;
    proxy[L"Address"] = L"127.0.0.1";
    proxy[L"Port"] = proxyPort;
    proxy[L"Auth"] = auth;
    proxy[L"Username"] = user;
    proxy[L"Password"] = password;
    config[L"ProxyServer"] = proxy;
    return config;
}

}  // namespace

TEST(VekoConnect, LoopbackConnectsThenReportsThePeersCloseOnce)
{
    NetLines lines;
    RunningManager manager;
    Listener listener;
    Connection c(DirectConfig(listener.Port()));
    ConnectMgr::Instance().AddConnect(c.connect);
    ASSERT_TRUE(c.observer->WaitFor(EventConnected));
    EXPECT_EQ(c.connect->State(), StateReady);
    const int fd = c.connect->Socket();

    const int peer = listener.Accept();
    ::send(peer, "abc", 3, 0);
    ASSERT_TRUE(c.observer->WaitFor(EventDataArrived));
    EXPECT_EQ(c.connect->ReadExactly(3), (Bytes { 'a', 'b', 'c' }));
    ::close(peer);

    ASSERT_TRUE(c.observer->WaitFor(EventDisconnected));
    EXPECT_EQ(c.connect->State(), StateClosed);
    EXPECT_EQ(lines.Count(L"Socket " + std::to_wstring(fd) + L" 优雅关闭。"), 1);
    EXPECT_EQ(c.observer->Count(EventConnected), 1);
    EXPECT_EQ(c.observer->Count(EventDisconnected), 1);
}

TEST(VekoConnect, RefusedPortFailsWithoutEverBeingReady)
{
    RunningManager manager;
    Connection c(DirectConfig(RefusedPort()));
    ConnectMgr::Instance().AddConnect(c.connect);
    ASSERT_TRUE(c.observer->WaitFor(EventConnectFailed));
    EXPECT_EQ(c.connect->State(), StateClosed);
    EXPECT_EQ(c.observer->Count(EventConnected), 0);
    EXPECT_EQ(c.observer->Count(EventConnectFailed), 1);
}

TEST(VekoConnect, PortZeroOrMissingDoesNotConnect)
{
    for (const Json::Value& config : { DirectConfig(0), Json::Value(Json::objectValue), Json::Value() }) {
        Handle<HeaderConnect> c(new HeaderConnect);
        c->SetConfig(config);
        EXPECT_FALSE(c->Connect());
        EXPECT_EQ(c->State(), StateClosed);
    }
}

TEST(VekoConnect, ConfigIsLoggedWithoutTheProxyPassword)
{
    ServiceStage stage;
    Handle<RecordingLog> log(new RecordingLog);
    stage.Add(log);
    Handle<HeaderConnect> c(new HeaderConnect);
    c->SetConfig(ProxyConfig(1, 1, 2, true, L"someone", L"s3cret"));
    EXPECT_EQ(c->State(), StateConnectRequested);
    ASSERT_EQ(log->Lines().size(), 1u);
    const std::wstring line = log->Lines()[0];
    EXPECT_EQ(line.rfind(L"m_varSvrInfo:", 0), 0u);
    EXPECT_NE(line.find(L"someone"), std::wstring::npos);
    EXPECT_EQ(line.find(L"s3cret"), std::wstring::npos);
    EXPECT_EQ(line.find(L"Password"), std::wstring::npos);
    // The connection itself keeps the password for the handshake.
    EXPECT_EQ(c->GetConfig()[L"ProxyServer"][L"Password"].asString(), L"s3cret");
}

TEST(VekoConnect, RequestIdsRunFromOneAndSkipZero)
{
    Handle<HeaderConnect> c(new HeaderConnect);
    EXPECT_EQ(c->NextRequestId(), 1);
    c->SetRequestId(65534);
    EXPECT_EQ(c->NextRequestId(), 65535);
    EXPECT_EQ(c->NextRequestId(), 1);
}

TEST(VekoConnect, PacketsNeedAHeader)
{
    Handle<VekoConnect> base(new VekoConnect(HeaderConnect::Settings()));
    EXPECT_FALSE(base->SendPacket(1, 2, { 9 }));
    EXPECT_EQ(base->SendBuf().Size(), 0u);

    Handle<HeaderConnect> c(new HeaderConnect);
    EXPECT_TRUE(c->SendPacket(7, 2, { 9, 8 }));
    EXPECT_EQ(c->SendBuf().Peek(100), (Bytes { 7, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 9, 8 }));
    c->SendHeartbeat();
    EXPECT_EQ(c->SendBuf().Size(), 26u);
    EXPECT_FALSE(c->QueueBytes({}));
}

TEST(VekoConnect, Socks5WithAuthSendsTheRfcBytesAndRelays)
{
    RunningManager manager;
    Listener target;
    sim::ProxyScript script;
    script.user = "u";
    script.password = "p";
    sim::ProxyServer proxy(script);
    ASSERT_TRUE(proxy.Start());

    Connection c(ProxyConfig(target.Port(), 1, proxy.Port(), true));
    c.StartReader();
    ConnectMgr::Instance().AddConnect(c.connect);
    ASSERT_TRUE(c.observer->WaitFor(EventConnected));
    EXPECT_EQ(c.connect->State(), StateReady);

    const std::uint16_t p = target.Port();
    const std::string expected = sim::HexBytes("05 01 02 01 01 75 01 70 05 01 00 01 7F 00 00 01") +
                                 std::string { static_cast<char>(p >> 8), static_cast<char>(p & 0xFF) };
    ASSERT_EQ(proxy.Received().size(), 1u);
    EXPECT_EQ(proxy.Received()[0], expected);

    // Bytes from the server come through the proxy into the receive buffer.
    const int peer = target.Accept();
    ::send(peer, "hi", 2, 0);
    EXPECT_EQ(c.connect->ReadExactly(2), (Bytes { 'h', 'i' }));
    ::close(peer);
}

TEST(VekoConnect, ProxyRepliesAndTheirOutcomes)
{
    struct Case {
        const char* name;
        sim::ProxyKind kind;
        int type;
        bool auth;
        std::optional<std::string> methodReply;
        std::optional<std::string> connectReply;
        std::vector<std::size_t> split;
        int event;  // 1: Ready
    };
    const std::vector<Case> cases {
        { "socks5 05 FF", sim::ProxyKind::Socks5, 1, false, sim::HexBytes("05 FF"), std::nullopt, {}, EventProxyAuthFailed },
        { "socks5 05 02 without auth", sim::ProxyKind::Socks5, 1, false, sim::HexBytes("05 02"), std::nullopt, {},
          EventProxyAuthRequired },
        { "socks5 connect refused", sim::ProxyKind::Socks5, 1, false, std::nullopt, sim::HexBytes("05 05 00 01 00 00 00 00 00 00"),
          {}, EventProxyConnectFailed },
        { "socks5 split reply", sim::ProxyKind::Socks5, 1, false, std::nullopt, std::nullopt, { 3, 4 }, EventConnected },
        { "socks4 5A", sim::ProxyKind::Socks4, 2, false, std::nullopt, std::nullopt, {}, EventConnected },
        { "socks4 5B", sim::ProxyKind::Socks4, 2, false, std::nullopt, sim::HexBytes("00 5B 00 00 00 00 00 00"), {},
          EventProxyConnectFailed },
        { "http 200 in two segments", sim::ProxyKind::HttpConnect, 3, false, std::nullopt,
          std::string("HTTP/1.1 200 OK\r\n\r\n"), { 9 }, EventConnected },
        { "http 407", sim::ProxyKind::HttpConnect, 3, false, std::nullopt,
          std::string("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"), {}, EventProxyAuthRequired },
        { "http 407 with auth", sim::ProxyKind::HttpConnect, 3, true, std::nullopt,
          std::string("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"), {}, EventProxyAuthFailed },
        { "http 502", sim::ProxyKind::HttpConnect, 3, false, std::nullopt, std::string("HTTP/1.1 502 Bad Gateway\r\n\r\n"),
          {}, EventProxyConnectFailed },
    };
    RunningManager manager;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Listener target;
        sim::ProxyScript script;
        script.kind = k.kind;
        script.methodReply = k.methodReply;
        script.connectReply = k.connectReply;
        script.split = k.split;
        // Packet bytes right behind the reply must stay for the packet reader.
        if (k.event == EventConnected) script.afterReply = "PKT";
        sim::ProxyServer proxy(script);
        ASSERT_TRUE(proxy.Start());

        Connection c(ProxyConfig(target.Port(), k.type, proxy.Port(), k.auth));
        c.StartReader();
        ConnectMgr::Instance().AddConnect(c.connect);
        ASSERT_TRUE(c.observer->WaitFor(k.event));
        if (k.event == EventConnected) {
            EXPECT_EQ(c.connect->State(), StateReady);
            EXPECT_EQ(c.connect->ReadExactly(3), (Bytes { 'P', 'K', 'T' }));
        } else {
            ASSERT_TRUE(c.observer->WaitFor(EventConnectFailed));
            EXPECT_EQ(c.connect->State(), StateClosed);
            EXPECT_EQ(c.observer->Count(EventConnected), 0);
            EXPECT_EQ(c.observer->Count(k.event), 1);
        }
    }
}

TEST(VekoConnect, ProxyThatClosesOrAnswersGarbageFailsWithoutHanging)
{
    RunningManager manager;
    for (const std::string& reply : { sim::HexBytes("05"), std::string("\xde\xad\xbe\xef\x01\x02\x03\x04\x05\x06", 10) }) {
        Listener target;
        sim::ProxyScript script;
        script.connectReply = reply;
        script.closeAfterReply = true;
        sim::ProxyServer proxy(script);
        ASSERT_TRUE(proxy.Start());
        Connection c(ProxyConfig(target.Port(), 1, proxy.Port(), false));
        c.StartReader();
        ConnectMgr::Instance().AddConnect(c.connect);
        ASSERT_TRUE(c.observer->WaitFor(EventConnectFailed));
        EXPECT_EQ(c.observer->Count(EventConnected), 0);
    }
}

class DnsCacheConnect : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage.Add(log);
        stage.Add(users);
        cachePath = folder.Path() + L"/QuoteServerInfo.json";
    }
    static bool Resolve(const std::string& host, std::vector<std::string>& addresses, int& error)
    {
        if (host == "q.invalid" || host == "nohost.invalid") {
            error = -2;
            return false;
        }
        addresses.push_back(host);
        return true;
    }
    std::string FileText()
    {
        std::ifstream in(platform::WideToUtf8(cachePath));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ScratchFolder folder;
    ServiceStage stage;
    Handle<RecordingLog> log { new RecordingLog };
    Handle<FolderUsers> users { new FolderUsers(folder.Path()) };
    std::wstring cachePath;
    Listener listener;
};

TEST_F(DnsCacheConnect, FailedResolutionFallsBackToTheCache)
{
    ASSERT_TRUE(StoreDnsCacheEntry(cachePath, "q.invalid", { "nohost.invalid", "127.0.0.1" }));
    Handle<HeaderConnect> c(new HeaderConnect);
    c->SetResolver(Resolve);
    c->SetConfig(DirectConfig(listener.Port(), L"q.invalid"));
    EXPECT_TRUE(c->Connect());
    EXPECT_EQ(c->State(), StateTcpConnected);
    EXPECT_GE(c->Socket(), 0);
    EXPECT_TRUE(log->Has(L"采用自己记录的DNS解析结果|q.invalid|127.0.0.1"));
    EXPECT_EQ(ReadDnsCache(cachePath)["q.invalid"], std::vector<std::string> { "127.0.0.1" });
}

TEST_F(DnsCacheConnect, UnresolvableHostGivesUp)
{
    Handle<HeaderConnect> c(new HeaderConnect);
    c->SetResolver(Resolve);
    c->SetConfig(DirectConfig(listener.Port(), L"nohost.invalid"));
    EXPECT_FALSE(c->Connect());
    EXPECT_EQ(c->State(), StateClosed);
    EXPECT_TRUE(log->Has(L"服务器解析失败，放弃连接"));
}

TEST_F(DnsCacheConnect, AddressTextLeavesTheCacheUntouched)
{
    ASSERT_TRUE(StoreDnsCacheEntry(cachePath, "other", { "127.0.0.1" }));
    const std::string before = FileText();
    Handle<HeaderConnect> c(new HeaderConnect);
    c->SetResolver(Resolve);
    c->SetConfig(DirectConfig(listener.Port()));
    EXPECT_TRUE(c->Connect());
    EXPECT_EQ(c->State(), StateTcpConnected);
    EXPECT_EQ(FileText(), before);
}

TEST_F(DnsCacheConnect, CorruptCacheReadsAsEmpty)
{
    std::ofstream(platform::WideToUtf8(cachePath)) << "{\"DNSCache\": [garbage";
    Handle<HeaderConnect> c(new HeaderConnect);
    c->SetResolver(Resolve);
    c->SetConfig(DirectConfig(listener.Port(), L"q.invalid"));
    EXPECT_FALSE(c->Connect());
    EXPECT_TRUE(log->Has(L"服务器解析失败，放弃连接"));
}

TEST(VekoConnect, ResetFloodAndAPeerThatNeverReadsDropTheConnection)
{
    NetLines lines;
    RunningManager manager;
    struct Case {
        const char* name;
        std::function<void(int peer, HeaderConnect& c)> act;
    };
    const std::vector<Case> cases {
        { "reset",
          [](int peer, HeaderConnect&) {
              const linger abort { 1, 0 };
              ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
          } },
        { "flood",
          [](int peer, HeaderConnect&) {
              const std::vector<char> bytes(64 * 1024, 'x');
              ::send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL);
          } },
        { "never reads",
          [](int, HeaderConnect& c) {
              const Bytes body(16 * 1024, 7);
              while (c.SendPacket(c.NextRequestId(), 2, body)) { }
          } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Listener listener;
        NetSettings small = HeaderConnect::Settings();
        small.bufferLimit = 32 * 1024;
        Handle<HeaderConnect> c(new HeaderConnect(small));
        Handle<RecordingObserver> observer(new RecordingObserver);
        c->SetOwner(observer);
        c->SetConfig(DirectConfig(listener.Port()));
        ConnectMgr::Instance().AddConnect(c);
        ASSERT_TRUE(observer->WaitFor(EventConnected));
        const int peer = listener.Accept();
        k.act(peer, *c);
        if (std::string(k.name) == "reset") ::close(peer);
        ASSERT_TRUE(observer->WaitFor(EventDisconnected));
        EXPECT_EQ(c->State(), StateClosed);
        EXPECT_EQ(observer->Count(EventDisconnected), 1);
        if (std::string(k.name) != "reset") ::close(peer);
        c->RecvBuf().Close();
    }
    EXPECT_TRUE(lines.AnyStartingWith(L"Socket "));
}

TEST(SendThread, ALateReaderGetsEveryQueuedByteOnceInOrder)
{
    RunningManager manager;
    Listener listener;
    Connection c(DirectConfig(listener.Port()));
    ConnectMgr::Instance().AddConnect(c.connect);
    ASSERT_TRUE(c.observer->WaitFor(EventConnected));
    const int peer = listener.Accept();

    // More than the socket buffers hold, so the send thread meets refusals on the way.
    Bytes sent;
    for (int packet = 0; packet < 512; ++packet) {
        Bytes body(4096);
        for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(packet * 31 + i);
        ASSERT_TRUE(c.connect->SendPacket(static_cast<std::uint16_t>(packet + 1), 2, body));
        const Bytes header = c.connect->BuildHeader(static_cast<std::uint16_t>(packet + 1), 2, 4096);
        sent.insert(sent.end(), header.begin(), header.end());
        sent.insert(sent.end(), body.begin(), body.end());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Bytes received;
    std::vector<std::uint8_t> buffer(65536);
    timeval limit { 5, 0 };
    ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    while (received.size() < sent.size()) {
        const ssize_t n = ::recv(peer, buffer.data(), buffer.size(), 0);
        if (n <= 0) break;
        received.insert(received.end(), buffer.begin(), buffer.begin() + n);
    }
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
    EXPECT_NE(c.connect->LastSendTick(), 0u);
    ::close(peer);
}
