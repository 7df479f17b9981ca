#include "push/json_text.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/body_fields.h"
#include "common/files.h"
#include "common/process.h"
#include "platform/codec.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

namespace sim {
namespace {

bool ParseWide(const std::wstring& text, Json::Value& out, std::string* why)
{
    Json::Reader reader;
    if (reader.parse(text, out, false))
        return true;
    if (why)
        *why = "not JSON";
    return false;
}

std::string Compact(const Json::Value& value)
{
    Json::FastWriter writer;
    std::string text = writer.writeUtf8(value);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

}  // namespace

bool IsUtf8Text(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = std::uint8_t(bytes[i]);
        std::size_t extra;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= bytes.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = std::uint8_t(bytes[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (t & 0x3F);
        }
        const std::uint32_t least[] = { 0, 0x80, 0x800, 0x10000 };
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool ParseUtf8Json(std::string_view bytes, Json::Value& out, std::string* why)
{
    if (!IsUtf8Text(bytes)) {
        if (why)
            *why = "not UTF-8 text";
        return false;
    }
    return ParseWide(platform::Utf8ToWide(bytes), out, why);
}

bool ParseGbkJson(std::string_view bytes, Json::Value& out, std::string* why)
{
    if (!IsGbkText(bytes)) {
        if (why)
            *why = "not GBK text";
        return false;
    }
    return ParseWide(platform::GbkToWide(bytes), out, why);
}

std::string Utf8JsonText(const Json::Value& value)
{
    return Compact(value);
}

std::string GbkJsonText(const Json::Value& value)
{
    Json::FastWriter writer;
    std::wstring text = writer.write(value);
    while (!text.empty() && text.back() == L'\n')
        text.pop_back();
    return platform::WideToGbk(text);
}

std::string ToUtf8(const std::wstring& text)
{
    return platform::WideToUtf8(text);
}

std::wstring FromUtf8(std::string_view text)
{
    return platform::Utf8ToWide(text);
}

std::optional<std::string> TextMember(const Json::Value& object, const wchar_t* name)
{
    if (!object.isObject() || !object.isMember(name) || !object[name].isString())
        return std::nullopt;
    return ToUtf8(object[name].asString());
}

std::string LocalTimeText(std::time_t when)
{
    std::tm local {};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

std::string FixedWidthId(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    if (digits.size() < kIdWidth)
        digits.insert(0, kIdWidth - digits.size(), '0');
    return digits;
}

bool ParseScenarioRule(const Json::Value& o, const std::string& server, ScenarioRule& rule, std::string* why)
{
    auto fail = [why](const char* text) {
        if (why)
            *why = text;
        return false;
    };
    if (!o.isObject())
        return fail("a rule is an object");
    auto integer = [&o](const wchar_t* name, int fallback) {
        return o.isMember(name) && o[name].isIntegral() ? o[name].asInt() : fallback;
    };
    rule = ScenarioRule {};
    rule.server = server;
    rule.packetType = integer(L"type", -1);
    rule.connection = integer(L"connection", -1);
    rule.delayMs = integer(L"delay_ms", 0);
    rule.truncateTo = integer(L"truncate_to", -1);
    rule.times = integer(L"times", -1);
    rule.dropAfter = o.isMember(L"drop") && o[L"drop"].isBool() && o[L"drop"].asBool();
    rule.raw = o.isMember(L"raw") && o[L"raw"].isBool() && o[L"raw"].asBool();
    const std::string reply = TextMember(o, L"reply").value_or("normal");
    if (reply == "normal")
        rule.reply = ScenarioRule::Reply::Normal;
    else if (reply == "never")
        rule.reply = ScenarioRule::Reply::Never;
    else if (reply == "bytes")
        rule.reply = ScenarioRule::Reply::Bytes;
    else
        return fail("\"reply\" is normal, never or bytes");
    rule.bytes = TextMember(o, L"bytes").value_or("");
    return true;
}

std::vector<Json::Value> Elements(const Json::Value& value)
{
    std::vector<Json::Value> all;
    if (value.isArray())
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
            all.push_back(value[i]);
    else if (!value.isNull())
        all.push_back(value);
    return all;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    return ReadExisting(path);
}

bool ParseServeOptions(const std::vector<std::string>& args, ServeOptions& out, std::string& error)
{
    auto number = [&error](const std::string& name, const std::string& text, long long low, long long high,
                           long long& value) {
        char* end = nullptr;
        value = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || value < low || value > high) {
            error = name + " takes a number from " + std::to_string(low) + " to " + std::to_string(high);
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--no-stdin") {
            out.watchStdin = false;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = "option " + name + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        long long n = 0;
        if (name == "--port") {
            if (!number(name, value, 0, 65535, n))
                return false;
            out.port = std::uint16_t(n);
        } else if (name == "--port-file") {
            out.portFile = value;
        } else if (name == "--scenario") {
            out.scenario = value;
        } else if (name == "--log-json") {
            out.logJson = value;
        } else if (name == "--max-connections") {
            if (!number(name, value, 1, 4096, n))
                return false;
            out.maxConnections = std::size_t(n);
        } else if (name == "--lifetime-ms") {
            if (!number(name, value, 0, 1LL << 40, n))
                return false;
            out.lifetimeMs = std::uint64_t(n);
        } else if (name == "--parent-pid") {
            if (!number(name, value, 0, 1LL << 31, n))
                return false;
            out.parentPid = long(n);
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    return true;
}

int RunServerProcess(const std::string& name, std::uint16_t port, const ServeOptions& options,
                     const std::function<bool()>& done,
                     const std::function<std::string(const std::string&)>& control)
{
    std::string error;
    if (!options.portFile.empty() && !WritePortFile(options.portFile, port, &error)) {
        std::fprintf(stderr, "vksim %s: %s\n", name.c_str(), error.c_str());
        return 2;
    }
    PrintReady(name, port);
    StopOptions stop;
    stop.watchStdin = options.watchStdin;
    stop.parentPid = pid_t(options.parentPid);
    stop.done = done;
    stop.onLine = [&](const std::string& line) {
        std::string text = line;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty())
            return;
        std::fprintf(stderr, "vksim %s: %s\n", name.c_str(), control(text).c_str());
    };
    const std::string why = WaitForStop(stop);
    std::fprintf(stderr, "vksim %s: stopped (%s)\n", name.c_str(), why.c_str());
    return 0;
}

}  // namespace sim
