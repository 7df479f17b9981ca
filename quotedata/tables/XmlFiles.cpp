/*
 * Turns JSON members and wide text into XML markup and puts finished documents on disk. A caller
 * builds a document in one wide string, starting from Header and adding lines through
 * AppendMemberLines, which checks each key with IsXmlName and wraps values with AppendCData;
 * WriteDocument then encodes the whole string at once. Header leaves the root element open, so its
 * closing tag has to come from the caller. The log sink and the remembered name answers are shared
 * between threads, each behind its own mutex.
 */
#include "tables/XmlFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "platform/codec.h"

namespace Veko::XmlFiles {

namespace {

std::mutex g_logLock;
std::function<void(const std::wstring&)> g_logSink;

bool IsAscii(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return static_cast<std::uint32_t>(c) < 0x80; });
}

// The characters XML allows anywhere, CDATA sections included.
bool IsXmlChar(wchar_t c)
{
    // The cast keeps the range checks independent of the sign of wchar_t. Surrogates, U+D800 to
    // U+DFFF, fall between the accepted ranges and are refused.
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0x20) return u == 0x9 || u == 0xA || u == 0xD;
    return u < 0xD800 || (u >= 0xE000 && u <= 0xFFFD) || (u >= 0x10000 && u <= 0x10FFFF);
}

// Names of plain ASCII follow the same rules in every XML edition.
bool IsAsciiName(const std::wstring& name)
{
    const auto isStart = [](wchar_t c) {
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c == L':';
    };
    const auto isChar = [&](wchar_t c) { return isStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.'; };
    return !name.empty() && isStart(name[0]) && std::all_of(name.begin(), name.end(), isChar);
}

// Carries the expected UTF-8 name into the Expat callback and the verdict back. It only points to
// the name, which must outlive the parse.
struct NameProbe {
    const std::string* name;
    bool same { false };
};

void XMLCALL OnProbeStart(void* data, const XML_Char* name, const XML_Char**)
{
    auto* probe = static_cast<NameProbe*>(data);
    // A successful parse alone proves too little: the key "é " gives "<é />", which parses, but as
    // an element named "é".
    probe->same = *probe->name == name;
}

// Whether Expat reads "<name/>" as one empty element of exactly that name. Expat keeps the name
// rules of the older XML 1.0 editions, which refuse many characters that newer rules allow, so
// the reader itself is asked.
bool ExpatTakesName(const std::wstring& name)
{
    const std::string utf8 = platform::WideToUtf8(name);
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) return false;
    NameProbe probe { &utf8 };
    XML_SetUserData(parser, &probe);
    XML_SetStartElementHandler(parser, OnProbeStart);
    const std::string document = "<" + utf8 + "/>";
    // XML_Parse takes an int length, so a longer document is refused before the cast. XML_TRUE
    // marks the text as complete, which makes an element left open an error.
    const bool parsed = document.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
                        XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return parsed && probe.same;
}

// Keys repeat from item to item, so each answer is kept; the store starts afresh when full.
constexpr std::size_t MaxRememberedNames = 1024;
std::mutex g_namesLock;
std::unordered_map<std::wstring, bool> g_names;  // guarded by g_namesLock

// An int32-exact number as its decimal digits; false for anything else.
bool Int32Text(const Json::Value& value, std::wstring& out)
{
    // All numeric types go through double. An integer beyond 2^53 may be rounded, but never into
    // the int32 range, so the check below still refuses it.
    double number = 0;
    switch (value.type()) {
    case Json::intValue: number = static_cast<double>(value.asInt64()); break;
    case Json::uintValue: number = static_cast<double>(value.asUInt64()); break;
    case Json::realValue: number = value.asDouble(); break;
    default: return false;
    }
    if (!std::isfinite(number) || number != std::floor(number)) return false;
    // This must precede the cast, which is undefined for a double out of range. So 3.0 gives "3",
    // while 2.5 and 2147483648 give false.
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
    // The look-back reads the input, not the output: "a]]>b" becomes
    // "<![CDATA[a]]]]><![CDATA[>b]]>", which reads back as the same text.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (!IsXmlChar(c))
            out += L'\uFFFD';
        else if (c == L'>' && i >= 2 && text[i - 1] == L']' && text[i - 2] == L']')
            out += L"]]><![CDATA[>";
        else
            out += c;
    }
    out += L"]]>";
}

bool IsXmlName(const std::wstring& name)
{
    if (IsAscii(name)) return IsAsciiName(name);
    {
        std::lock_guard<std::mutex> guard(g_namesLock);
        const auto known = g_names.find(name);
        if (known != g_names.end()) return known->second;
    }
    // The lock is not held while Expat runs. Two threads may therefore probe the same new name;
    // both get the same answer and emplace keeps the first.
    const bool taken = ExpatTakesName(name);
    std::lock_guard<std::mutex> guard(g_namesLock);
    if (g_names.size() >= MaxRememberedNames) g_names.clear();
    g_names.emplace(name, taken);
    return taken;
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
    // to_chars writes no terminating zero, so result.ptr marks the end. 1234567.0 gives
    // "1.23457e+06" and 0.5 gives "0.5".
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
    // write may take only part of the bytes, so the loop goes on from where the last call stopped.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // A write error may surface only at close, so its result counts before the rename.
    const bool closed = ::close(fd) == 0;
    const bool written = done == bytes.size() && closed;
    // The target is touched only by the rename, so on failure the earlier file keeps its content
    // and just the temporary one is removed.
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
    // The sink runs under this lock, so it must not call Log or SetLogSink itself. In return, a
    // replaced sink is no longer running once SetLogSink returns.
    std::lock_guard<std::mutex> guard(g_logLock);
    if (g_logSink) {
        g_logSink(text);
        return;
    }
    std::fprintf(stderr, "%s\n", platform::WideToUtf8(text).c_str());
}

}  // namespace Veko::XmlFiles
