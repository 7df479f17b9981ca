#include "common/request_log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "common/body_fields.h"
#include "common/http_message.h"

namespace sim {
namespace {

void AppendJsonString(std::string& out, std::string_view s)
{
    out.push_back('"');
    for (const char ch : s) {
        const auto c = std::uint8_t(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c >= 0x80) {
                // Bytes of any code page stay readable and the line stays valid UTF-8.
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
                out += buf;
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
}

// Logged HTTP bodies stop here: a test reads requests, not megabytes of them.
constexpr std::size_t kHttpTextMax = 65536;

void AppendPairs(std::string& out, const char* name, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    out += ",\"";
    out += name;
    out += "\":[";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        out += i ? ",[" : "[";
        AppendJsonString(out, pairs[i].first);
        out += ',';
        AppendJsonString(out, pairs[i].second);
        out += ']';
    }
    out += ']';
}

std::vector<std::pair<std::string, std::string>> MaskedPairs(std::vector<std::pair<std::string, std::string>> pairs)
{
    for (auto& [name, value] : pairs)
        if (IsSecretName(name))
            value = MaskedLength(value.size());
    return pairs;
}

std::string HttpBodyText(const HttpRequest& request, const std::string& body)
{
    const std::string type = HeaderValue(request, "Content-Type").value_or("");
    if (type.rfind("multipart/", 0) == 0) {
        std::string why;
        const auto parts = ParseMultipart(type, body, &why);
        if (!parts)
            return "malformed form (" + why + "), " + MaskedLength(body.size());
        std::string text;
        for (const FormPart& p : *parts)
            text += (text.empty() ? "" : "; ") + p.name + (p.fileName ? " \"" + *p.fileName + "\"" : "") + " " +
                    MaskedLength(p.body.size());
        return text;
    }
    if (type.rfind("application/x-www-form-urlencoded", 0) == 0) {
        const auto pairs = QueryPairs(body);
        if (!pairs)
            return "malformed form, " + MaskedLength(body.size());
        std::string text;
        for (const auto& [name, value] : MaskedPairs(*pairs))
            text += (text.empty() ? "" : "&") + name + "=" + value;
        return text;
    }
    std::string text = MaskJsonSecrets(body);
    if (text.size() > kHttpTextMax)
        text = text.substr(0, kHttpTextMax) + "... (" + std::to_string(body.size()) + " bytes)";
    return text;
}

}  // namespace

bool IsSecretName(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("token") != std::string::npos || lower.find("password") != std::string::npos ||
           lower.find("license") != std::string::npos || lower.find("licence") != std::string::npos;
}

void DescribeHttpRequest(const Frame& frame, LoggedRequest& entry)
{
    std::string why;
    const auto request = ParseHttpHead(frame.head, &why);
    if (!request) {
        entry.note = "malformed head: " + why;
        return;
    }
    entry.method = request->method;
    entry.form = request->absolute ? "absolute" : "origin";
    entry.path = request->path;
    if (const auto pairs = QueryPairs(request->query))
        entry.query = MaskedPairs(*pairs);
    else
        entry.note = "malformed query, " + MaskedLength(request->query.size());
    for (const auto& [name, value] : request->headers) {
        const bool secret = SameTextIgnoringCase(name, "Authorization") ||
                            SameTextIgnoringCase(name, "Proxy-Authorization") || SameTextIgnoringCase(name, "Cookie");
        entry.headers.emplace_back(name, secret ? MaskedLength(value.size()) : value);
    }
    entry.text = HttpBodyText(*request, frame.body);
}

RequestLog::RequestLog(std::size_t capacity) : m_capacity(std::max<std::size_t>(capacity, 1)) {}

RequestLog::~RequestLog()
{
    if (m_file)
        std::fclose(m_file);
}

bool RequestLog::SetJsonLines(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "ae");
    if (!file)
        return false;
    std::lock_guard guard(m_lock);
    if (m_file)
        std::fclose(m_file);
    m_file = file;
    return true;
}

namespace {

LoggedRequest EntryOf(const std::string& server, int connection, const Frame& frame)
{
    LoggedRequest entry;
    entry.server = server;
    entry.connection = connection;
    entry.type = frame.type;
    entry.requestId = frame.requestId;
    entry.bodyLength = frame.body.size();
    return entry;
}

}  // namespace

void RequestLog::AddRequest(const std::string& server, Wire wire, int connection, const Frame& frame,
                            const Mask& mask)
{
    LoggedRequest entry = EntryOf(server, connection, frame);
    if (wire == Wire::Quote) {
        BodyFields fields;
        if (fields.Parse(frame.body)) {
            entry.fields = fields.Fields();
            MaskQuoteSecrets(frame.type, entry.fields);
        } else {
            entry.note = "malformed body: " + fields.Error();
        }
    } else if (wire == Wire::Http) {
        DescribeHttpRequest(frame, entry);
    } else if (wire == Wire::Step) {
        entry.text = MaskStepSecrets(frame.body);
    } else {
        entry.text = MaskJsonSecrets(frame.body);
    }
    if (mask)
        mask(frame, entry);
    Add(std::move(entry));
}

void RequestLog::AddRequest(const std::string& server, int connection, const Frame& frame, std::string text)
{
    LoggedRequest entry = EntryOf(server, connection, frame);
    entry.text = std::move(text);
    Add(std::move(entry));
}

void RequestLog::AddNote(const std::string& server, int connection, std::string note)
{
    LoggedRequest entry;
    entry.server = server;
    entry.connection = connection;
    entry.note = std::move(note);
    Add(std::move(entry));
}

void RequestLog::Add(LoggedRequest entry)
{
    {
        std::lock_guard guard(m_lock);
        entry.sequence = m_next++;
        entry.logged = std::chrono::steady_clock::now();
        if (m_file) {
            const std::string line = JsonLine(entry) + "\n";
            std::fwrite(line.data(), 1, line.size(), m_file);
            std::fflush(m_file);
        }
        m_entries.push_back(std::move(entry));
        while (m_entries.size() > m_capacity)
            m_entries.pop_front();
    }
    m_added.notify_all();
}

std::vector<LoggedRequest> RequestLog::Snapshot() const
{
    std::lock_guard guard(m_lock);
    return { m_entries.begin(), m_entries.end() };
}

void RequestLog::Clear()
{
    std::lock_guard guard(m_lock);
    m_entries.clear();
}

bool RequestLog::WaitFor(const std::function<bool(const LoggedRequest&)>& predicate,
                         std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock guard(m_lock);
    std::uint64_t checked = 0;  // entries up to this sequence were already tested
    for (;;) {
        for (const auto& e : m_entries)
            if (e.sequence > checked && predicate(e))
                return true;
        if (!m_entries.empty())
            checked = m_entries.back().sequence;
        if (m_added.wait_until(guard, deadline) == std::cv_status::timeout) {
            for (const auto& e : m_entries)
                if (e.sequence > checked && predicate(e))
                    return true;
            return false;
        }
    }
}

std::string MaskedLength(std::size_t length)
{
    return "<" + std::to_string(length) + " bytes>";
}

void MaskQuoteSecrets(int type, std::vector<std::pair<int, std::string>>& fields)
{
    auto mask = [&](int number) {
        for (auto& f : fields)
            if (f.first == number)
                f.second = MaskedLength(f.second.size());
    };
    if (type == 180) {
        mask(3);  // password digest
        mask(6);  // token
    } else if (type == 189) {
        mask(3);
        mask(4);
    }
}

namespace {

// Replaces the string values of members whose names `secret` picks by their lengths.
std::string MaskJsonMembers(std::string_view json, bool (*secret)(std::string_view name))
{
    std::string out;
    out.reserve(json.size());
    std::size_t i = 0;
    std::string lastKey;
    bool afterColon = false;
    while (i < json.size()) {
        const char c = json[i];
        if (c != '"') {
            if (c == ':')
                afterColon = true;
            else if (c == ',' || c == '{' || c == '[')
                afterColon = false;
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < json.size() && json[end] != '"')
            end += json[end] == '\\' ? 2 : 1;
        end = std::min(end, json.size());
        const std::string_view text = json.substr(i + 1, end - i - 1);
        if (afterColon && secret(lastKey)) {
            out += '"' + MaskedLength(text.size()) + '"';
        } else {
            out.append(json.substr(i, std::min(end + 1, json.size()) - i));
            if (!afterColon)
                lastKey = std::string(text);
        }
        afterColon = false;
        i = end + 1;
    }
    return out;
}

}  // namespace

std::string MaskJsonSecrets(std::string_view json)
{
    return MaskJsonMembers(json, IsSecretName);
}

std::string MaskJsonSecrets(std::string_view json, bool (*secret)(std::string_view name))
{
    return MaskJsonMembers(json, secret);
}

std::string MaskStepSecrets(std::string_view json)
{
    return MaskJsonMembers(json, [](std::string_view name) { return name == "58"; });
}

std::string JsonLine(const LoggedRequest& e)
{
    std::string s = "{\"seq\":" + std::to_string(e.sequence) + ",\"server\":";
    AppendJsonString(s, e.server);
    s += ",\"connection\":" + std::to_string(e.connection) + ",\"type\":" + std::to_string(e.type) +
         ",\"requestId\":" + std::to_string(e.requestId) + ",\"length\":" + std::to_string(e.bodyLength);
    if (!e.fields.empty()) {
        s += ",\"fields\":[";
        for (std::size_t i = 0; i < e.fields.size(); ++i) {
            if (i)
                s += ',';
            s += "[" + std::to_string(e.fields[i].first) + ",";
            AppendJsonString(s, e.fields[i].second);
            s += "]";
        }
        s += "]";
    }
    if (!e.text.empty()) {
        s += ",\"text\":";
        AppendJsonString(s, e.text);
    }
    if (!e.method.empty()) {
        s += ",\"method\":";
        AppendJsonString(s, e.method);
        s += ",\"form\":";
        AppendJsonString(s, e.form);
        s += ",\"path\":";
        AppendJsonString(s, e.path);
        AppendPairs(s, "query", e.query);
        AppendPairs(s, "headers", e.headers);
    }
    if (!e.note.empty()) {
        s += ",\"note\":";
        AppendJsonString(s, e.note);
    }
    s += "}";
    return s;
}

}  // namespace sim
