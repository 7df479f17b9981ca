// The trade front's TCP layer: a socket set up for the link, the connection to one front
// (directly or through a SOCKS4, SOCKS5 or HTTP CONNECT proxy), and the reads and writes of the
// handshake and the frames.
//
// Every wait of the handshake ends early, within its slice, once the stop flag is set.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "FrontAddress.h"

namespace Veko::TraderApi {

using StopFlag = std::atomic<std::int32_t>;

inline constexpr std::chrono::milliseconds kSocketTimeout { 5000 };

// A TCP socket with 5-second send and receive time-outs and no Nagle delay; -1 on failure.
int OpenFrontSocket();
void CloseSocket(int socket);
bool SetNonBlocking(int socket, bool nonBlocking);

// Connects `socket` to `front`, negotiating its proxy; false when the attempt failed or the
// stop flag was set.
bool ConnectFront(int socket, const FrontAddress& front, const StopFlag* stopFlag);

// One send call of every byte, as the handshake asks; false when fewer went.
bool SendOnce(int socket, const void* data, std::size_t length);

// Reads exactly `length` bytes within the socket time-out; false on a close, an error, the
// time-out or the stop flag.
bool ReadExact(int socket, unsigned char* buffer, std::size_t length, const StopFlag* stopFlag);

// Sends all of `length` bytes on a non-blocking socket, waiting for room as long as `limit`;
// false on an error or when the limit passes first.
bool SendWhole(int socket, const unsigned char* data, std::size_t length,
               std::chrono::milliseconds limit = kSocketTimeout);

// Sleeps for `pause`, ending early when the stop flag is set; true when it was.
bool PauseUnlessStopped(std::chrono::milliseconds pause, const StopFlag* stopFlag);

// The standard Base64 of `length` bytes into `out` (4 * ceil(length / 3) + 1 bytes).
void EncodeBase64(const unsigned char* data, std::size_t length, char* out);

}  // namespace Veko::TraderApi
