// The client side of the information simulator's tests: raw HTTP exchanges on 127.0.0.1 that
// read until the server closes (or a deadline), answers split into status, head and body, the
// F10 XML read back with the SDK's Expat reader, and news requests in the terminal's shape.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../push/wire_client.h"
#include "market/calendar.h"
#include "push/json_text.h"
#include "sdk/json/value.h"
#include "sdk/xml/common_parser.h"

namespace sim::info::testing {

using namespace std::chrono_literals;

struct RawClient : simtest::WireClient {
    explicit RawClient(std::uint16_t port) : WireClient(port, Wire::Http) {}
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
    const std::string bytes = client.ReadToClose();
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
    void OnCharacterData(const std::wstring& text, int, int) override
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
