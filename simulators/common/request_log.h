// The bounded log of what clients sent to the simulators, for tests to wait on and for the
// demo to show. Optionally every entry is also written as one JSON line to a file.
//
// Secrets never enter it: login digests, tokens, passwords, licences and password-change texts
// keep only their lengths, and so do the parts of an uploaded form. Any thread may call any
// operation; one mutex guards the ring and the file.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/framing.h"

namespace sim {

struct LoggedRequest {
    std::uint64_t sequence { 0 };
    std::chrono::steady_clock::time_point logged {};  // when the log took it; not written out
    std::string server;
    int connection { 0 };
    int type { -1 };                 // -1 for a note that is no request (a closed connection)
    std::uint32_t requestId { 0 };
    std::size_t bodyLength { 0 };
    std::vector<std::pair<int, std::string>> fields;  // quote bodies, secrets replaced
    std::string text;                // push, notice and HTTP bodies, secrets replaced
    std::string note;
    // HTTP requests: the method, the target's form ("origin" for "/path", "absolute" for a
    // proxy's "http://host/path"), the path as sent, the query's pairs decoded and the header
    // lines in their order.
    std::string method;
    std::string form;
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::pair<std::string, std::string>> headers;
};

class RequestLog {
public:
    // A server's own masking of an entry, after the log's.
    using Mask = std::function<void(const Frame&, LoggedRequest&)>;

    explicit RequestLog(std::size_t capacity = 4096);
    ~RequestLog();

    // Appends JSON lines to `path` from now on; false when it cannot be opened.
    bool SetJsonLines(const std::string& path);

    // Logs a request as the client sent it; fields or text are filled here, secrets masked.
    void AddRequest(const std::string& server, Wire wire, int connection, const Frame& frame,
                    const Mask& mask = {});
    // Logs a request whose text the caller made, its secrets already masked.
    void AddRequest(const std::string& server, int connection, const Frame& frame, std::string text);
    void AddNote(const std::string& server, int connection, std::string note);
    void Add(LoggedRequest entry);

    std::vector<LoggedRequest> Snapshot() const;
    void Clear();

    // True as soon as an entry in the ring, or one arriving before the time-out, matches.
    bool WaitFor(const std::function<bool(const LoggedRequest&)>& predicate,
                 std::chrono::milliseconds timeout) const;

private:
    std::size_t m_capacity;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_added;
    std::deque<LoggedRequest> m_entries;
    std::uint64_t m_next { 1 };
    std::FILE* m_file { nullptr };
};

// What a value becomes in the log when it must not be kept.
std::string MaskedLength(std::size_t length);
// Masks the secrets of a quote body: login digest and token (type 180), the passwords of a
// change of password (type 189).
void MaskQuoteSecrets(int type, std::vector<std::pair<int, std::string>>& fields);
// Masks the string values of JSON members whose names hold "token", "password" or "license"
// (any case).
std::string MaskJsonSecrets(std::string_view json);
// The same for the members whose names `secret` picks.
std::string MaskJsonSecrets(std::string_view json, bool (*secret)(std::string_view name));
// Whether a name (a JSON member's, a query's or a form field's) carries a secret.
bool IsSecretName(std::string_view name);
// An HTTP request for the log: its target's parts and headers, and its body as text with the
// secrets masked (an uploaded form as its parts' names and lengths).
void DescribeHttpRequest(const Frame& frame, LoggedRequest& entry);
// Masks the string values of a STEP body's password fields ("58").
std::string MaskStepSecrets(std::string_view json);
std::string JsonLine(const LoggedRequest& entry);

}  // namespace sim
