#include "step_user.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace steptrade {

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr int kSendTimeoutMs = 5000;
// How long the rest of a frame may take once its first bytes came; VKSTEP_FRAME_STALL_MS
// (milliseconds) sets another limit.
constexpr int kFrameStallMs = 20000;

int FrameStallLimitMs()
{
    const char* text = std::getenv("VKSTEP_FRAME_STALL_MS");
    if (!text || !*text)
        return kFrameStallMs;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' && value > 0 && value <= 3600000 ? int(value) : kFrameStallMs;
}
constexpr const char* kScriptAddress = "script:";

std::uint32_t Le32(const std::string& b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

// "host:port" with a port of 1 to 65535; false for anything else.
bool SplitAddress(const std::string& address, std::string& host, std::string& port)
{
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == address.size())
        return false;
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int number = std::stoi(port);
    return number >= 1 && number <= 65535;
}

}  // namespace

StepUser::StepUser(int id, Deliverer deliver)
    : m_id(id), m_deliver(std::move(deliver)), m_stallLimit(std::chrono::milliseconds(FrameStallLimitMs()))
{
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

StepUser::~StepUser()
{
    if (m_thread.joinable() && !OnOwnThread())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_wake >= 0)
        ::close(m_wake);
}

void StepUser::StartThread()
{
    std::lock_guard guard(m_lock);
    m_thread = std::thread([self = shared_from_this()] { self->Run(); });
    m_threadId = m_thread.get_id();
}

void StepUser::Wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(m_wake, &one, sizeof one);
}

void StepUser::SetAddress(const std::string& address)
{
    const bool scripted = address == kScriptAddress;
    {
        std::lock_guard guard(m_lock);
        m_pendingAddress = address;
        m_scripted = scripted;
    }
    {
        std::lock_guard guard(m_sendLock);
        m_connecting = !scripted;
        m_outbox.clear();
    }
    Wake();
}

int StepUser::NextRequest()
{
    std::lock_guard guard(m_lock);
    return ++m_requests;
}

bool StepUser::Send(const std::string& body)
{
    {
        std::unique_lock guard(m_lock);
        if (m_scripted) {
            m_sent += (m_sent.empty() ? "" : ",") + body;
            if (!m_answerOnSend || m_stop)
                return true;
            m_queue.push_back(std::move(m_answerOnSend));
            const std::uint64_t handled = m_handed + m_queue.size();
            Wake();
            if (!OnOwnThread())
                m_handedChanged.wait(guard, [&] { return m_stop || m_handed >= handled; });
            return true;
        }
    }
    if (body.empty() || body.size() > kBodyMax)
        return false;
    std::string frame(4, '\0');
    for (int i = 0; i < 4; ++i)
        frame[std::size_t(i)] = char(body.size() >> (8 * i) & 0xFF);
    frame += body;
    std::lock_guard guard(m_sendLock);
    // While a new address is being linked the old link may still be open: a request made after
    // the address belongs to the new link, whose answer is the one the caller waits for.
    if (m_connecting) {
        m_outbox.push_back(std::move(frame));
        return true;
    }
    return SendLocked(frame);
}

bool StepUser::SendLocked(std::string_view rest)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendTimeoutMs);
    while (!rest.empty()) {
        if (m_fd < 0 || std::chrono::steady_clock::now() > until)
            return false;
        const ssize_t n = ::send(m_fd, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            pollfd p { m_fd, POLLOUT, 0 };
            ::poll(&p, 1, 50);
            continue;
        }
        if (n <= 0)
            return false;
        rest.remove_prefix(std::size_t(n));
    }
    return true;
}

bool StepUser::Deliver(std::unique_ptr<RecordSet> answer)
{
    {
        std::lock_guard guard(m_lock);
        if (!m_scripted || m_stop)
            return false;
        m_queue.push_back(std::move(answer));
    }
    Wake();
    return true;
}

bool StepUser::AnswerNextSend(std::unique_ptr<RecordSet> answer)
{
    std::lock_guard guard(m_lock);
    if (m_stop)
        return false;
    m_answerOnSend = std::move(answer);
    return true;
}

std::unique_ptr<RecordSet> StepUser::EmptySet()
{
    std::lock_guard guard(m_lock);
    return m_spare ? std::move(m_spare) : std::make_unique<RecordSet>();
}

std::optional<std::string> StepUser::Sent() const
{
    std::lock_guard guard(m_lock);
    if (!m_scripted)
        return std::nullopt;
    return "[" + m_sent + "]";
}

void StepUser::Stop()
{
    {
        std::lock_guard guard(m_lock);
        m_stop = true;
        m_queue.clear();
    }
    m_handedChanged.notify_all();
    Wake();
    if (!m_thread.joinable())
        return;
    // From inside its own callback the thread ends once the callback returns.
    if (OnOwnThread())
        m_thread.detach();
    else
        m_thread.join();
}

void StepUser::Queue(std::unique_ptr<RecordSet> answer)
{
    std::lock_guard guard(m_lock);
    if (!m_stop)
        m_queue.push_back(std::move(answer));
}

void StepUser::Run()
{
    for (;;) {
        std::optional<std::string> address;
        {
            std::lock_guard guard(m_lock);
            if (m_stop)
                break;
            address.swap(m_pendingAddress);
        }
        if (address)
            Connect(*address);
        for (;;) {
            std::unique_ptr<RecordSet> answer;
            {
                std::lock_guard guard(m_lock);
                if (m_stop || m_queue.empty())
                    break;
                answer = std::move(m_queue.front());
                m_queue.pop_front();
            }
            m_deliver(m_id, *answer);
            std::lock_guard guard(m_lock);
            m_spare = std::move(answer);
            ++m_handed;
            m_handedChanged.notify_all();
        }
        {
            std::lock_guard guard(m_lock);
            if (m_stop)
                break;
            if (!m_queue.empty() || m_pendingAddress)
                continue;
        }
        // A frame begun and never finished would hold the link for as long as the server
        // stalls: past the limit the link counts as lost.
        if (m_fd >= 0 && !m_buffer.empty() && std::chrono::steady_clock::now() - m_partialSince > m_stallLimit) {
            LinkFailed("交易服务器的回报中断超时");
            continue;
        }
        pollfd p[2] = { { m_wake, POLLIN, 0 }, { m_fd, POLLIN, 0 } };
        const int ready = ::poll(p, m_fd >= 0 ? 2 : 1, m_buffer.empty() ? 1000 : 100);
        if (ready <= 0)
            continue;
        if (p[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto n = ::read(m_wake, &count, sizeof count);
        }
        if (m_fd >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR)))
            ReadLink();
    }
    std::lock_guard guard(m_sendLock);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void StepUser::Connect(const std::string& address)
{
    // A new address replaces the link there was, without a report of its end; what was sent
    // since the address came waits for the new link.
    m_reported = true;
    CloseLink(true);
    if (address == kScriptAddress)
        return;
    m_reported = false;
    std::string host, port;
    if (!SplitAddress(address, host, port)) {
        LinkFailed("交易地址无效: " + address);
        return;
    }
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        LinkFailed("找不到交易服务器: " + host);
        return;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int rc = fd < 0 ? -1 : ::connect(fd, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    if (rc != 0 && fd >= 0 && errno == EINPROGRESS) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
        for (;;) {
            pollfd p { fd, POLLOUT, 0 };
            if (::poll(&p, 1, 100) > 0) {
                int error = 0;
                socklen_t length = sizeof error;
                rc = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0 ? 0 : -1;
                break;
            }
            std::lock_guard guard(m_lock);
            if (m_stop || std::chrono::steady_clock::now() > until)
                break;
        }
    }
    if (rc != 0) {
        if (fd >= 0)
            ::close(fd);
        LinkFailed("连接交易服务器失败: " + address);
        return;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard guard(m_sendLock);
    // What was sent meanwhile goes first, in its order; a later request waits for the lock.
    m_fd = fd;
    m_connecting = false;
    for (const auto& frame : m_outbox)
        if (!SendLocked(frame))
            break;
    m_outbox.clear();
}

void StepUser::ReadLink()
{
    char chunk[65536];
    const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n <= 0) {
        LinkFailed("与交易服务器的连接已断开");
        return;
    }
    m_buffer.append(chunk, std::size_t(n));
    std::size_t at = 0;
    while (m_buffer.size() - at >= 4) {
        const std::uint32_t length = Le32(m_buffer, at);
        if (length == 0 || length > kBodyMax) {
            LinkFailed("交易服务器的回报长度错误: " + std::to_string(length));
            return;
        }
        if (m_buffer.size() - at - 4 < length)
            break;
        auto answer = EmptySet();
        std::string why;
        if (!answer->FromJson(std::string_view(m_buffer).substr(at + 4, length), &why)) {
            LinkFailed("交易服务器的回报不是记录: " + why);
            return;
        }
        Queue(std::move(answer));
        at += 4 + length;
    }
    // The rest of a frame is awaited from when its first bytes came.
    if (at > 0 || m_buffer.size() == std::size_t(n))
        m_partialSince = std::chrono::steady_clock::now();
    m_buffer.erase(0, at);
}

void StepUser::CloseLink(bool keepWaiting)
{
    {
        std::lock_guard guard(m_sendLock);
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (!keepWaiting) {
            m_connecting = false;
            m_outbox.clear();
        }
    }
    m_buffer.clear();
}

void StepUser::LinkFailed(const std::string& why)
{
    CloseLink(false);
    if (m_reported)
        return;
    m_reported = true;
    auto report = std::make_unique<RecordSet>();
    report->Set(report->Base(), "1", "-1");
    report->Set(report->Base(), "2", why);
    report->Set(report->Base(), "3", std::to_string(kLinkErrorFunction));
    report->Set(report->Base(), "6", "0");
    report->Set(report->Base(), "7", "0");
    Queue(std::move(report));
}

}  // namespace steptrade
