#include "quotecom/net/socket_io.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/codec.h"

namespace Veko::QuoteCom {

namespace {

std::mutex& LineLock()
{
    static std::mutex lock;
    return lock;
}

NetLineSink& Sink()
{
    static NetLineSink sink;
    return sink;
}

}  // namespace

void WriteNetLine(std::wstring_view line)
{
    std::lock_guard<std::mutex> guard(LineLock());
    if (Sink()) {
        Sink()(std::wstring(line));
        return;
    }
    const std::string text = platform::WideToUtf8(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void SetNetLineSink(NetLineSink sink)
{
    std::lock_guard<std::mutex> guard(LineLock());
    Sink() = std::move(sink);
}

ssize_t SocketSend(int fd, const std::uint8_t* bytes, std::size_t length)
{
    ssize_t n;
    do {
        n = ::send(fd, bytes, length, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

IoOutcome SendPending(int fd, SendBuffer& buffer, std::size_t chunk, const SendCall& send)
{
    IoOutcome out;
    Bytes pending = buffer.Peek(chunk);
    std::size_t offset = 0;
    while (offset < pending.size()) {
        const ssize_t n = send(fd, pending.data() + offset, pending.size() - offset);
        if (n < 0) {
            const int error = errno;
            if (error == EAGAIN || error == EWOULDBLOCK) {
                WriteNetLine(L"服务器需要喘口气");
                out.result = IoResult::WouldBlock;
                return out;
            }
            WriteNetLine(L"Socket " + std::to_wstring(fd) + L" 因发送错误关闭 ErrorCode: " + std::to_wstring(error));
            out.result = IoResult::Failed;
            out.error = error;
            return out;
        }
        const auto sent = static_cast<std::size_t>(n);
        buffer.Consume(sent);
        out.bytes += sent;
        out.result = IoResult::Moved;
        offset += sent;
        if (offset == pending.size()) {
            // The whole chunk went out: the next one, at most as long as this one.
            const std::size_t last = pending.size();
            pending = buffer.Peek(last);
            offset = 0;
        }
    }
    return out;
}

IoOutcome ReceiveOnce(int fd, Bytes& scratch, RecvBuffer& buffer)
{
    IoOutcome out;
    ssize_t n;
    do {
        n = ::recv(fd, scratch.data(), scratch.size(), 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK) return out;
        WriteNetLine(L"Socket " + std::to_wstring(fd) + L" 因接收错误关闭。 ErrorCode: " + std::to_wstring(error));
        out.result = IoResult::Failed;
        out.error = error;
        return out;
    }
    if (n == 0) {
        WriteNetLine(L"Socket " + std::to_wstring(fd) + L" 优雅关闭。");
        out.result = IoResult::Closed;
        return out;
    }
    out.bytes = static_cast<std::size_t>(n);
    if (!buffer.Append(scratch.data(), out.bytes)) {
        out.result = IoResult::Overflow;
        return out;
    }
    out.result = IoResult::Moved;
    return out;
}

}  // namespace Veko::QuoteCom
