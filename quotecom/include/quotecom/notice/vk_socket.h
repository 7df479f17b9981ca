// CVKSocket: one IPv4 TCP socket, connected with a bounded wait and blocking afterwards, for
// the notice session.
//
// Waits run in 50 ms slices that ask KeepWaiting, so an owner that is stopping is never held
// by a slow server. Sends use MSG_NOSIGNAL: a peer that went away gives an error, not SIGPIPE.
//
// Threads: one thread uses a socket at a time (the notice worker, or its owner once the
// worker has ended).
#pragma once

#include <cstddef>
#include <string>

namespace Veko::QuoteCom {

// Results of Connect and of a connect round.
inline constexpr int kSocketOk = 0;
inline constexpr int kSocketNoAddress = -7;
inline constexpr int kSocketAllFailed = -8;
inline constexpr int kSocketFailed = -17;
inline constexpr int kSocketTimedOut = -18;

class CVKSocket {
public:
    CVKSocket() = default;
    CVKSocket(const CVKSocket&) = delete;
    CVKSocket& operator=(const CVKSocket&) = delete;
    virtual ~CVKSocket();

    // A new IPv4 stream socket (an open one is closed first): kSocketOk or kSocketFailed.
    int Create();
    // Keep-alive on; an empty or unresolvable host gives kSocketNoAddress; a refused or
    // failed connect kSocketFailed; no answer within `timeoutSeconds` kSocketTimedOut. On
    // success the socket is blocking, with a send time-out of 20 s.
    int Connect(const std::string& host, int port, int timeoutSeconds);
    // Sends every byte; a socket that takes nothing for `timeoutSeconds` gives -1, another
    // error its negative errno. The result is the number of bytes sent.
    int SendAll(const char* bytes, std::size_t length, int timeoutSeconds);
    // 1 when bytes (or the peer's close) wait within `ms`, 0 when not, -1 on error.
    int WaitReadable(int ms);
    // One receive of at most `room` bytes: the count, 0 for the peer's close, -1 on error.
    long Receive(char* into, std::size_t room);
    void Close();

    bool IsOpen() const { return m_socket >= 0; }

protected:
    // Asked between wait slices; false ends a connect or a blocked send at once.
    virtual bool KeepWaiting() const { return true; }

private:
    bool SetNonBlocking(bool on);
    bool WaitConnected(int timeoutSeconds);

    // Only IPv4 is used.
    int m_socket { -1 };
};

}  // namespace Veko::QuoteCom
