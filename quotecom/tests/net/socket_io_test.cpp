#include "quotecom/net/socket_io.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <vector>

// Its own namespace: the folder's tests are compiled together in batches.
namespace socket_io_test {

using namespace Veko::QuoteCom;

namespace {

class Lines {
public:
    Lines()
    {
        SetNetLineSink([this](const std::wstring& l) {
            std::lock_guard<std::mutex> g(m_lock);
            m_lines.push_back(l);
        });
    }
    ~Lines() { SetNetLineSink({}); }
    std::vector<std::wstring> Get()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_lines;
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_lines;
};

Bytes Seq(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return b;
}

// A connected loopback pair: the first is non-blocking with a small send buffer.
std::pair<int, int> LoopbackPair()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(listener, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    const int small = 4096;
    ::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    EXPECT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const int server = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    ::fcntl(client, F_SETFL, ::fcntl(client, F_GETFL) | O_NONBLOCK);
    return { client, server };
}

}  // namespace

TEST(SendPending, ChunksAndPartialSends)
{
    Lines lines;
    struct Case {
        const char* name;
        std::vector<ssize_t> accept;  // per call: bytes taken, -1 refuses
        std::vector<std::size_t> calls;
        std::size_t left;
        IoResult result;
    };
    const Case cases[] = {
        { "all taken", { 4096, 4096, 1808 }, { 4096, 4096, 1808 }, 0, IoResult::Moved },
        { "part of a chunk", { 1000, 3096, 4096, 1808 }, { 4096, 3096, 4096, 1808 }, 0, IoResult::Moved },
        { "refused midway", { 4096, -1 }, { 4096, 4096 }, 5904, IoResult::WouldBlock },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendBuffer buffer(64);
        const Bytes b = Seq(10000);
        buffer.Append(b.data(), b.size());
        std::vector<std::size_t> calls;
        Bytes received;
        std::size_t i = 0;
        auto send = [&](int, const std::uint8_t* p, std::size_t n) -> ssize_t {
            calls.push_back(n);
            const ssize_t take = i < c.accept.size() ? c.accept[i++] : -1;
            if (take < 0) {
                errno = EAGAIN;
                return -1;
            }
            received.insert(received.end(), p, p + take);
            return take;
        };
        const IoOutcome out = SendPending(5, buffer, 4096, send);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(buffer.Size(), c.left);
        EXPECT_TRUE(std::equal(received.begin(), received.end(), b.begin()));
    }
    EXPECT_EQ(lines.Get(), std::vector<std::wstring> { L"服务器需要喘口气" });
}

TEST(SendPending, ErrorLineAndNothingToSend)
{
    Lines lines;
    SendBuffer buffer(16);
    auto fail = [](int, const std::uint8_t*, std::size_t) -> ssize_t {
        errno = ECONNRESET;
        return -1;
    };
    EXPECT_EQ(SendPending(9, buffer, 4096, fail).result, IoResult::Idle);
    const Bytes b = Seq(4);
    buffer.Append(b.data(), 4);
    const IoOutcome out = SendPending(9, buffer, 4096, fail);
    EXPECT_EQ(out.result, IoResult::Failed);
    EXPECT_EQ(out.error, ECONNRESET);
    EXPECT_EQ(buffer.Size(), 4u);
    ASSERT_EQ(lines.Get().size(), 1u);
    EXPECT_EQ(lines.Get()[0], L"Socket 9 因发送错误关闭 ErrorCode: " + std::to_wstring(ECONNRESET));
}

TEST(SendPending, LateReaderGetsEveryByteOnceInOrder)
{
    Lines lines;
    auto [client, server] = LoopbackPair();
    SendBuffer buffer(1024);
    const Bytes b = Seq(300000);
    buffer.Append(b.data(), b.size());
    // Nobody reads yet: the socket fills and refuses.
    IoOutcome out;
    for (int i = 0; i < 1000 && out.result != IoResult::WouldBlock; ++i) out = SendPending(client, buffer, 4096);
    ASSERT_EQ(out.result, IoResult::WouldBlock);
    EXPECT_GT(buffer.Size(), 0u);

    Bytes received;
    Bytes scratch(65536);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (received.size() < b.size() && std::chrono::steady_clock::now() < deadline) {
        SendPending(client, buffer, 4096);
        pollfd p { server, POLLIN, 0 };
        if (::poll(&p, 1, 2) > 0) {
            const ssize_t n = ::recv(server, scratch.data(), scratch.size(), 0);
            ASSERT_GT(n, 0);
            received.insert(received.end(), scratch.begin(), scratch.begin() + n);
        }
    }
    EXPECT_EQ(received, b);
    EXPECT_EQ(buffer.Size(), 0u);
    const auto seen = lines.Get();
    ASSERT_FALSE(seen.empty());
    for (const auto& l : seen) EXPECT_EQ(l, L"服务器需要喘口气");
    ::close(client);
    ::close(server);
}

TEST(ReceiveOnce, DataPeerCloseAndOverflow)
{
    Lines lines;
    auto [client, server] = LoopbackPair();
    Bytes scratch(16);
    RecvBuffer buffer(4, 8);
    EXPECT_EQ(ReceiveOnce(client, scratch, buffer).result, IoResult::Idle);  // nothing yet

    const Bytes b = Seq(6);
    ASSERT_EQ(::send(server, b.data(), b.size(), 0), 6);
    pollfd p { client, POLLIN, 0 };
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    IoOutcome out = ReceiveOnce(client, scratch, buffer);
    EXPECT_EQ(out.result, IoResult::Moved);
    EXPECT_EQ(out.bytes, 6u);
    EXPECT_EQ(*buffer.Take(6), b);

    ASSERT_EQ(::send(server, Seq(12).data(), 12, 0), 12);
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    EXPECT_EQ(ReceiveOnce(client, scratch, buffer).result, IoResult::Overflow);

    ::close(server);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(::poll(&p, 1, 5000), 1);
        out = ReceiveOnce(client, scratch, buffer);
        if (out.result == IoResult::Closed || out.result == IoResult::Failed) break;
    }
    EXPECT_EQ(out.result, IoResult::Closed);
    ASSERT_FALSE(lines.Get().empty());
    EXPECT_EQ(lines.Get().back(), L"Socket " + std::to_wstring(client) + L" 优雅关闭。");
    ::close(client);
}

}  // namespace socket_io_test
