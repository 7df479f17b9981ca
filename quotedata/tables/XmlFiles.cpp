#include "tables/XmlFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

#include "platform/codec.h"

namespace Veko::XmlFiles {

namespace {

std::mutex g_logLock;
std::function<void(const std::wstring&)> g_logSink;

bool IsNameStart(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c == L':' ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x206F) && c != 0xFEFF && c < 0xFFFE);
}

bool IsNameChar(wchar_t c)
{
    return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.' || c == 0xB7;
}

// An int32-exact number as its decimal digits; false for anything else.
bool Int32Text(const Json::Value& value, std::wstring& out)
{
    double number = 0;
    switch (value.type()) {
    case Json::intValue: number = static_cast<double>(value.asInt64()); break;
    case Json::uintValue: number = static_cast<double>(value.asUInt64()); break;
    case Json::realValue: number = value.asDouble(); break;
    default: return false;
    }
    if (!std::isfinite(number) || number != std::floor(number)) return false;
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        return false;
    out = std::to_wstring(static_cast<std::int32_t>(number));
    return true;
}

}  // namespace

const std::wstring& Header()
{
    static const std::wstring header = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root Version=\"1.1\">\n";
    return header;
}

void AppendCData(std::wstring& out, const std::wstring& text)
{
    out += L"<![CDATA[";
    std::size_t from = 0;
    for (std::size_t at = text.find(L"]]>"); at != std::wstring::npos; at = text.find(L"]]>", from)) {
        out.append(text, from, at - from);
        out += L"]]]]><![CDATA[>";
        from = at + 3;
    }
    out.append(text, from, std::wstring::npos);
    out += L"]]>";
}

bool IsXmlName(const std::wstring& name)
{
    if (name.empty() || !IsNameStart(name[0])) return false;
    for (wchar_t c : name) {
        if (!IsNameChar(c)) return false;
    }
    return true;
}

void AppendMemberLines(std::wstring& out, const Json::Value& object)
{
    if (!object.isObject()) return;
    for (const std::wstring& key : object.getMemberNames()) {
        if (!IsXmlName(key)) {
            Log(L"skipped a member that is not an element name: " + key);
            continue;
        }
        const Json::Value& value = object[key];
        out += L'<';
        out += key;
        out += L'>';
        std::wstring digits;
        if (value.isString())
            AppendCData(out, value.asString());
        else if (Int32Text(value, digits))
            AppendCData(out, digits);
        out += L"</";
        out += key;
        out += L">\n";
    }
}

std::wstring FormatReal(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::wstring(buffer, result.ptr);
}

bool WriteDocument(const std::wstring& path, const std::wstring& document)
{
    std::wstring crlf;
    crlf.reserve(document.size() + document.size() / 16);
    for (wchar_t c : document) {
        if (c == L'\n') crlf += L'\r';
        crlf += c;
    }
    const std::string bytes = platform::WideToUtf8(crlf);
    const std::string target = platform::WideToUtf8(path);
    const std::string temporary = target + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool closed = ::close(fd) == 0;
    const bool written = done == bytes.size() && closed;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void SetLogSink(std::function<void(const std::wstring&)> sink)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    g_logSink = std::move(sink);
}

void Log(const std::wstring& text)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    if (g_logSink) {
        g_logSink(text);
        return;
    }
    std::fprintf(stderr, "%s\n", platform::WideToUtf8(text).c_str());
}

}  // namespace Veko::XmlFiles
