// Moving bytes between a socket and a connection's buffers, and the socket threads'
// diagnostic lines.
//
// Sockets are non-blocking; EAGAIN is "would block" and EINTR retries. The diagnostic lines
// go through one UTF-8 writer (standard output unless a test installs a sink).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "quotecom/net/byte_buffers.h"

namespace Veko::QuoteCom {

using NetLineSink = std::function<void(const std::wstring&)>;
// One line, without its line break. Empty sink: back to standard output.
void WriteNetLine(std::wstring_view line);
void SetNetLineSink(NetLineSink sink);

// The send call, so tests can make the socket take part of a chunk or refuse it.
using SendCall = std::function<ssize_t(int fd, const std::uint8_t* bytes, std::size_t length)>;
ssize_t SocketSend(int fd, const std::uint8_t* bytes, std::size_t length);

enum class IoResult {
    Idle,        // nothing to send, or nothing to read yet
    Moved,       // bytes went out or came in
    WouldBlock,  // the socket refused the bytes; they stay queued
    Closed,      // the peer closed (receive only)
    Failed,      // a socket error; `error` holds errno
    Overflow,    // the receive buffer reached its limit
};

struct IoOutcome {
    IoResult result { IoResult::Idle };
    std::size_t bytes { 0 };
    int error { 0 };
};

// Sends what `buffer` holds in chunks of at most `chunk` bytes, until it is empty or the socket
// refuses. A refusal writes "服务器需要喘口气"; an error writes the send-error line. The
// caller closes the socket on Failed.
IoOutcome SendPending(int fd, SendBuffer& buffer, std::size_t chunk, const SendCall& send = SocketSend);

// One receive into `scratch`; bytes go to `buffer`. The peer's close writes
// "Socket N 优雅关闭。", an error the receive-error line. The caller closes the socket unless
// the result is Idle or Moved.
IoOutcome ReceiveOnce(int fd, Bytes& scratch, RecvBuffer& buffer);

}  // namespace Veko::QuoteCom
