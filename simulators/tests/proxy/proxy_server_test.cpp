#include "proxy/proxy_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

int Listen(std::uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 8);
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    port = ntohs(addr.sin_port);
    return fd;
}

int Dial(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    timeval limit { 5, 0 };
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return fd;
}

std::string Read(int fd, std::size_t n)
{
    std::string out;
    char buffer[256];
    while (out.size() < n) {
        const ssize_t got = ::recv(fd, buffer, std::min(sizeof buffer, n - out.size()), 0);
        if (got <= 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
}

void Write(int fd, const std::string& bytes)
{
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

std::string Port(std::uint16_t port)
{
    return std::string { static_cast<char>(port >> 8), static_cast<char>(port & 0xFF) };
}

}  // namespace

TEST(ProxyServer, Socks5WithAuthRecordsTheHandshakeAndRelays)
{
    std::uint16_t targetPort = 0;
    const int target = Listen(targetPort);
    sim::ProxyScript script;
    script.user = "u";
    script.password = "p";
    sim::ProxyServer proxy(script);
    ASSERT_TRUE(proxy.Start());

    const int fd = Dial(proxy.Port());
    Write(fd, sim::HexBytes("05 01 02"));
    EXPECT_EQ(Read(fd, 2), sim::HexBytes("05 02"));
    Write(fd, sim::HexBytes("01 01 75 01 70"));
    EXPECT_EQ(Read(fd, 2), sim::HexBytes("01 00"));
    const std::string request = sim::HexBytes("05 01 00 01 7F 00 00 01") + Port(targetPort);
    Write(fd, request);
    EXPECT_EQ(Read(fd, 10), sim::HexBytes("05 00 00 01 7F 00 00 01") + Port(targetPort));

    const int peer = ::accept(target, nullptr, nullptr);
    Write(fd, "ping");
    EXPECT_EQ(Read(peer, 4), "ping");
    Write(peer, "pong");
    EXPECT_EQ(Read(fd, 4), "pong");
    EXPECT_EQ(proxy.Received().at(0), sim::HexBytes("05 01 02 01 01 75 01 70") + request);
    ::close(peer);
    ::close(fd);
    ::close(target);
}

TEST(ProxyServer, ScriptedRefusals)
{
    struct Case {
        const char* name;
        sim::ProxyScript script;
        std::string send;
        std::string answer;
    };
    sim::ProxyScript wrongAuth;
    wrongAuth.user = "u";
    wrongAuth.password = "other";
    sim::ProxyScript socks4;
    socks4.kind = sim::ProxyKind::Socks4;
    socks4.connectReply = sim::HexBytes("00 5B 00 00 00 00 00 00");
    sim::ProxyScript http;
    http.kind = sim::ProxyKind::HttpConnect;
    http.connectReply = "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n";
    sim::ProxyScript noMethod;
    noMethod.methodReply = sim::HexBytes("05 FF");
    const std::vector<Case> cases {
        { "05 FF", noMethod, sim::HexBytes("05 01 00"), sim::HexBytes("05 FF") },
        { "01 01", wrongAuth, sim::HexBytes("05 01 02 01 01 75 01 70"), sim::HexBytes("05 02 01 01") },
        { "5B", socks4, sim::HexBytes("04 01 00 50 7F 00 00 01 00"), sim::HexBytes("00 5B 00 00 00 00 00 00") },
        { "407", http, "CONNECT 127.0.0.1:80 HTTP/1.0\r\n\r\n", "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n" },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        sim::ProxyServer proxy(k.script);
        ASSERT_TRUE(proxy.Start());
        const int fd = Dial(proxy.Port());
        Write(fd, k.send);
        EXPECT_EQ(Read(fd, k.answer.size() + 1), k.answer);  // then the proxy closes
        ::close(fd);
    }
}
