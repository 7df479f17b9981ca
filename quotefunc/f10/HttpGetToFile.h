// The F10 pages' fetch: one blocking HTTP/1.0 GET whose body, when the answer is " 200 OK"
// with a "Content-Length: " and arrives whole, replaces a file; through the user's proxy
// (registry "Software\Microsoft\Windows\CurrentVersion\Internet Settings", "ProxyEnable" 1
// and "ProxyServer" "host:port") in the absolute form, else straight to the host.
//
// The body is held in memory until every announced byte came, and only then written to a
// temporary file beside the output and renamed over it, so a failed fetch (any status but 200,
// a redirect, no or a bad length, a header past 4095 bytes, a connection closed early, a
// time-out) and a program killed while the body arrives leave the earlier file as it was and
// nothing beside it.
//
// Threads: any; the call blocks for up to `timeoutMs` at each connect, send and receive.
#pragma once

#include <netinet/in.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace zrfunc {

// Answers announcing more than this fail.
inline constexpr long long HttpGetToFileMaxLength = 16ll << 20;

// `host` is a host name or dotted IPv4 address with an optional ":port" (80 without one);
// `path` comes after the leading "/" of the request target, already encoded.
bool HttpGetToFile(const std::wstring& host, const std::string& path, const std::wstring& outputFile, int timeoutMs);

// Bytes received into the buffer (at most its size), 0 when the peer closed, -1 on an error or
// a time-out.
using HttpGetReceiver = std::function<ssize_t(char* into, std::size_t size)>;

// The answer's part of the fetch, once the request went out: reads the head and the body from
// `receive` and replaces `outputFile` by the body only when it came whole, as above.
bool HttpGetAnswerToFile(const HttpGetReceiver& receive, const std::wstring& outputFile);

// The first IPv4 address the system's resolver gives for the name (stream, TCP); family 0
// when there is none.
sockaddr_in ResolveHostIPv4(const std::wstring& host);

}  // namespace zrfunc
