// Plain HTTP/1.x requests as the simulators read them: the head of a framed request (the
// request line and its header lines, common/framing.h), its target in origin form ("/path?q")
// or a proxy's absolute form ("http://host/path?q"), the query's pairs and multipart form
// bodies; and whole answers to write back.
//
// Pure functions over bytes: they never read past their input, and malformed input gives
// nullopt with the reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

using TextPairs = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;
    std::string target;     // as sent
    std::string version;    // "HTTP/1.0" or "HTTP/1.1"
    TextPairs headers;      // names as sent, values without the blanks around them
    bool absolute { false };
    std::string host;       // of an absolute target, with its port
    std::string path;       // raw, up to '?'
    std::string query;      // raw, after '?'
};

// The head without the blank line that ends it: lines end in CRLF.
std::optional<HttpRequest> ParseHttpHead(std::string_view head, std::string* why = nullptr);
// The first header of that name, in any case.
std::optional<std::string> HeaderValue(const HttpRequest& request, std::string_view name);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// '+' reads as a blank only in query and form texts; nullopt for a bad "%xx".
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsBlank);
// "a=1&b=2", each name and value decoded, in the order sent; a pair without '=' has an
// empty value.
std::optional<TextPairs> QueryPairs(std::string_view query);
// The value of the first pair of that name.
std::optional<std::string> PairValue(const TextPairs& pairs, std::string_view name);

struct FormPart {
    std::string name;
    std::optional<std::string> fileName;
    std::string contentType;
    std::string body;
};

// The parts of a multipart/form-data body under the boundary its content type names.
std::optional<std::vector<FormPart>> ParseMultipart(std::string_view contentType, std::string_view body,
                                                    std::string* why = nullptr);

// "OK", "Not Found", ...; "Status" for a number without a name.
const char* HttpReason(int status);
// Status line, the given headers, a Content-Length of the body unless `withLength` is false,
// the blank line and the body.
std::string HttpAnswer(std::string_view version, int status, const TextPairs& headers, std::string_view body,
                       bool withLength = true);

}  // namespace sim
