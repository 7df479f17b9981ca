// The client side of the information simulator's tests: raw HTTP exchanges on 127.0.0.1 that
// read until the server closes (or a deadline), answers split into status, head and body, the
// F10 XML read back with the SDK's Expat reader, and news requests in the terminal's shape.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "market/calendar.h"
#include "push/json_text.h"
#include "sdk/json/value.h"
#include "sdk/xml/common_parser.h"

namespace sim::info::testing {

using namespace std::chrono_literals;

class RawClient {
public:
    explicit RawClient(std::uint16_t port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() { ::close(m_fd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return m_connected; }
    bool Send(const std::string& bytes) const
    {
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // The bytes of one receive (empty on time-out or at the end).
    std::string ReadOnce(std::chrono::milliseconds wait = 5s)
    {
        pollfd p { m_fd, POLLIN, 0 };
        if (::poll(&p, 1, int(wait.count())) <= 0)
            return {};
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            m_closed = true;
            return {};
        }
        return std::string(chunk, std::size_t(n));
    }
    // Everything until the server closes or `wait` has passed.
    std::string ReadAll(std::chrono::milliseconds wait = 10s)
    {
        std::string all;
        const auto until = std::chrono::steady_clock::now() + wait;
        while (!m_closed) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left <= 0ms)
                break;
            all += ReadOnce(left);
        }
        return all;
    }
    bool Closed() const { return m_closed; }

private:
    int m_fd { -1 };
    bool m_connected { false };
    bool m_closed { false };
};

struct HttpReply {
    int status { 0 };
    std::string statusLine;
    std::string head;  // the header lines, each ending in CRLF
    std::string body;
    bool closed { false };

    bool HasHeader(const std::string& line) const { return head.find(line + "\r\n") != std::string::npos; }
};

inline HttpReply SplitReply(const std::string& bytes, bool closed)
{
    HttpReply r;
    r.closed = closed;
    const std::size_t end = bytes.find("\r\n\r\n");
    const std::size_t line = bytes.find("\r\n");
    if (end == std::string::npos || line == std::string::npos)
        return r;
    r.statusLine = bytes.substr(0, line);
    r.head = bytes.substr(line + 2, end + 2 - line - 2);
    r.body = bytes.substr(end + 4);
    if (r.statusLine.size() >= 12)
        r.status = std::atoi(r.statusLine.c_str() + 9);
    return r;
}

// One request on a connection of its own, read until the server closes.
inline HttpReply Exchange(std::uint16_t port, const std::string& request, std::string* raw = nullptr)
{
    RawClient client(port);
    client.Send(request);
    const std::string bytes = client.ReadAll();
    if (raw)
        *raw = bytes;
    return SplitReply(bytes, client.Closed());
}

inline std::string F10Target(const std::string& query)
{
    return "/MsgClient//MsgWebClient.aspx?" + query;
}

// The request text the terminal sends without a proxy.
inline std::string F10Get(const std::string& query)
{
    return "GET " + F10Target(query) +
           " HTTP/1.0\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; "
           "Windows NT 5.0)\r\nHost: 127.0.0.1\r\nConnection: Keep-Alive\r\n\r\n";
}

inline std::string NewsPost(const std::string& func, const std::string& token, const std::string& body,
                            const std::string& type = "application/json;charset=UTF-8")
{
    return "POST /news?func=" + func + "&token=" + token + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n" +
           "Content-Length:" + std::to_string(body.size()) + "\r\nContent-Type: " + type +
           "\r\nPragma: no - cache\r\n\r\n" + body;
}

// The seven members of the terminal's list request.
inline std::string ListBody(const std::string& type)
{
    return "{\"brokerId\":\"0\",\"currentPage\":1,\"endDate\":\"\",\"infoTitle\":\"\",\"infoTypeId\":\"" + type +
           "\",\"pageSize\":100,\"startDate\":\"\"}";
}

inline Json::Value JsonOf(const std::string& bytes)
{
    Json::Value value;
    ParseUtf8Json(bytes, value);
    return value;
}

// Exchange milliseconds of a "yyyy-mm-dd hh:mm:ss" text.
inline std::int64_t TimeOfText(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
        return -1;
    return market::TimeOf(y * 10000 + mo * 100 + d, h * 60 + mi) + s * 1000;
}

// An F10 document read back with the SDK's Expat reader: titles by ID, and the page's text.
struct F10Document : Veko::Utility::CommonParser {
    std::vector<std::pair<std::wstring, std::wstring>> titles;
    std::wstring content;
    std::wstring idOfOpenTitle;

    void OnStartElement(const std::wstring& name, const Veko::Utility::XmlAttributes& attributes, int line,
                        int column) override
    {
        CommonParser::OnStartElement(name, attributes, line, column);
        if (m_path == L"/Indexes/Index/Title") {
            const auto id = attributes.find(L"ID");
            titles.emplace_back(id == attributes.end() ? L"" : id->second, L"");
        }
    }
    void OnCharacterData(const std::wstring& text, int line, int column) override
    {
        if (m_path == L"/Indexes/Index/Title" && !titles.empty())
            titles.back().second += text;
        if (m_path == L"/News/Content")
            content += text;
    }

    // False when the bytes are no well-formed XML.
    bool Read(const std::string& bytes)
    {
        const auto file = std::filesystem::temp_directory_path() /
                          ("vksim-f10-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".xml");
        std::ofstream(file, std::ios::binary) << bytes;
        const bool ok = ParseFile(file.wstring()) && !HasError();
        std::filesystem::remove(file);
        return ok;
    }
};

}  // namespace sim::info::testing
