#include "common/http_message.h"

#include <cctype>

namespace sim {
namespace {

constexpr std::size_t kMostParts = 64;

std::nullopt_t Fail(std::string* why, std::string text)
{
    if (why)
        *why = std::move(text);
    return std::nullopt;
}

bool IsTokenChar(unsigned char c)
{
    static const std::string_view kMarks = "!#$%&'*+-.^_`|~";
    return std::isalnum(c) || kMarks.find(char(c)) != std::string_view::npos;
}

bool IsToken(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!IsTokenChar(std::uint8_t(c)))
            return false;
    return true;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// `name="value"` or `name=value` parameters after the first ';' of a header value.
std::optional<std::string> Parameter(std::string_view value, std::string_view name)
{
    std::size_t at = value.find(';');
    while (at != std::string_view::npos) {
        std::string_view rest = value.substr(at + 1);
        const std::size_t end = rest.find(';');
        std::string_view item = Trim(rest.substr(0, end));
        at = end == std::string_view::npos ? end : at + 1 + end;
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos || !SameTextIgnoringCase(Trim(item.substr(0, equals)), name))
            continue;
        std::string_view v = Trim(item.substr(equals + 1));
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        return std::string(v);
    }
    return std::nullopt;
}

std::optional<FormPart> ParsePart(std::string_view part, std::string* why)
{
    const std::size_t end = part.find("\r\n\r\n");
    if (end == std::string_view::npos)
        return Fail(why, "a form part without the end of its headers");
    FormPart out;
    out.body = std::string(part.substr(end + 4));
    std::optional<std::string> disposition;
    std::string_view lines = part.substr(0, end);
    while (!lines.empty()) {
        const std::size_t eol = lines.find("\r\n");
        const std::string_view line = lines.substr(0, eol);
        lines = eol == std::string_view::npos ? std::string_view() : lines.substr(eol + 2);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return Fail(why, "a form part's header line without a colon");
        const std::string_view name = Trim(line.substr(0, colon)), value = Trim(line.substr(colon + 1));
        if (SameTextIgnoringCase(name, "Content-Disposition"))
            disposition = std::string(value);
        else if (SameTextIgnoringCase(name, "Content-Type"))
            out.contentType = std::string(value);
    }
    if (!disposition || !SameTextIgnoringCase(Trim(disposition->substr(0, disposition->find(';'))), "form-data"))
        return Fail(why, "a form part without \"Content-Disposition: form-data\"");
    const auto name = Parameter(*disposition, "name");
    if (!name)
        return Fail(why, "a form part without a name");
    out.name = *name;
    out.fileName = Parameter(*disposition, "filename");
    return out;
}

}  // namespace

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(std::uint8_t(a[i])) != std::tolower(std::uint8_t(b[i])))
            return false;
    return true;
}

std::optional<HttpRequest> ParseHttpHead(std::string_view head, std::string* why)
{
    HttpRequest r;
    const std::size_t eol = head.find("\r\n");
    const std::string_view line = head.substr(0, eol);
    std::string_view lines = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 2);
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
        return Fail(why, "the request line is not \"METHOD TARGET VERSION\"");
    r.method = std::string(line.substr(0, first));
    r.target = std::string(line.substr(first + 1, second - first - 1));
    r.version = std::string(line.substr(second + 1));
    if (!IsToken(r.method))
        return Fail(why, "the method is no token");
    if (r.version != "HTTP/1.0" && r.version != "HTTP/1.1")
        return Fail(why, "version " + r.version + " is neither HTTP/1.0 nor HTTP/1.1");
    for (const char c : r.target)
        if (std::uint8_t(c) <= 0x20 || std::uint8_t(c) >= 0x7F)
            return Fail(why, "the request target holds a byte that must be percent-encoded");
    std::string_view target = r.target;
    if (target.size() >= 7 && SameTextIgnoringCase(target.substr(0, 7), "http://")) {
        r.absolute = true;
        target.remove_prefix(7);
        const std::size_t slash = target.find_first_of("/?");
        r.host = std::string(target.substr(0, slash));
        target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
        if (r.host.empty())
            return Fail(why, "an absolute target without a host");
        if (target.front() == '?')
            r.path = "/";
    } else if (target.empty() || target.front() != '/') {
        return Fail(why, "the request target is neither a path nor an absolute http address");
    }
    const std::size_t question = target.find('?');
    r.path += std::string(target.substr(0, question));
    if (question != std::string_view::npos)
        r.query = std::string(target.substr(question + 1));

    while (!lines.empty()) {
        const std::size_t end = lines.find("\r\n");
        const std::string_view header = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 2);
        if (header.empty() || header.front() == ' ' || header.front() == '\t')
            return Fail(why, "an empty or folded header line");
        const std::size_t colon = header.find(':');
        if (colon == std::string_view::npos || !IsToken(header.substr(0, colon)))
            return Fail(why, "a header line is not \"Name: value\"");
        const std::string_view value = Trim(header.substr(colon + 1));
        for (const char c : value)
            if ((std::uint8_t(c) < 0x20 && c != '\t') || c == 0x7F)
                return Fail(why, "a header value holds a control character");
        r.headers.emplace_back(std::string(header.substr(0, colon)), std::string(value));
    }
    return r;
}

std::optional<std::string> HeaderValue(const HttpRequest& request, std::string_view name)
{
    for (const auto& [n, v] : request.headers)
        if (SameTextIgnoringCase(n, name))
            return v;
    return std::nullopt;
}

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsBlank)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+' && plusIsBlank) {
            out.push_back(' ');
        } else if (text[i] != '%') {
            out.push_back(text[i]);
        } else {
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out.push_back(char(high * 16 + low));
            i += 2;
        }
    }
    return out;
}

std::optional<TextPairs> QueryPairs(std::string_view query)
{
    TextPairs pairs;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (item.empty())
            continue;
        const std::size_t equals = item.find('=');
        const auto name = PercentDecode(item.substr(0, equals), true);
        const auto value =
            equals == std::string_view::npos ? std::optional<std::string>("") : PercentDecode(item.substr(equals + 1), true);
        if (!name || !value)
            return std::nullopt;
        pairs.emplace_back(*name, *value);
    }
    return pairs;
}

std::optional<std::string> PairValue(const TextPairs& pairs, std::string_view name)
{
    for (const auto& [n, v] : pairs)
        if (n == name)
            return v;
    return std::nullopt;
}

std::optional<std::vector<FormPart>> ParseMultipart(std::string_view contentType, std::string_view body,
                                                    std::string* why)
{
    if (!SameTextIgnoringCase(Trim(contentType.substr(0, contentType.find(';'))), "multipart/form-data"))
        return Fail(why, "the content type is not multipart/form-data");
    const auto boundary = Parameter(contentType, "boundary");
    if (!boundary || boundary->empty() || boundary->size() > 70)
        return Fail(why, "multipart/form-data without a boundary");
    const std::string delimiter = "--" + *boundary;
    std::size_t at = body.find(delimiter);
    if (at == std::string_view::npos || (at != 0 && (at < 2 || body.substr(at - 2, 2) != "\r\n")))
        return Fail(why, "the body does not begin with the boundary");
    std::vector<FormPart> parts;
    for (;;) {
        at += delimiter.size();
        if (body.substr(at, 2) == "--")
            return parts;
        if (body.substr(at, 2) != "\r\n")
            return Fail(why, "a boundary not followed by a line end");
        at += 2;
        const std::size_t next = body.find("\r\n" + delimiter, at);
        if (next == std::string_view::npos)
            return Fail(why, "a form part without the closing boundary");
        if (parts.size() == kMostParts)
            return Fail(why, "more than " + std::to_string(kMostParts) + " form parts");
        auto part = ParsePart(body.substr(at, next - at), why);
        if (!part)
            return std::nullopt;
        parts.push_back(std::move(*part));
        at = next + 2;
    }
}

const char* HttpReason(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

std::string HttpAnswer(std::string_view version, int status, const TextPairs& headers, std::string_view body,
                       bool withLength)
{
    std::string out = std::string(version) + " " + std::to_string(status) + " " + HttpReason(status) + "\r\n";
    for (const auto& [name, value] : headers)
        out += name + ": " + value + "\r\n";
    if (withLength)
        out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += "\r\n";
    out.append(body);
    return out;
}

}  // namespace sim
