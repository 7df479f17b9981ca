// Small pieces the push and notice simulators share: JSON texts on the wire, the local time
// texts of the message store, fixed-width ids, scenario rules read from JSON, and the
// command line of a simulator process.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/hooks.h"
#include "sdk/json/value.h"

namespace sim {

bool IsUtf8Text(std::string_view bytes);
// Parses UTF-8 JSON text; `why` says what was wrong (bad UTF-8, not JSON).
bool ParseUtf8Json(std::string_view bytes, Json::Value& out, std::string* why = nullptr);
// Parses JSON text in GBK; `why` as above.
bool ParseGbkJson(std::string_view bytes, Json::Value& out, std::string* why = nullptr);
// Compact JSON text in UTF-8 or GBK, without the writer's closing line feed.
std::string Utf8JsonText(const Json::Value& value);
std::string GbkJsonText(const Json::Value& value);

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(std::string_view text);
// A string member's text; nullopt when it is missing or of another type.
std::optional<std::string> TextMember(const Json::Value& object, const wchar_t* name);

// Local time as "%Y%m%d%H%M%S" (localtime_r).
std::string LocalTimeText(std::time_t when);
// A message or notice id: the number zero-padded to a fixed width, so that texts compare
// as the numbers do.
std::string FixedWidthId(std::uint64_t number);
constexpr std::size_t kIdWidth = 10;

// A scenario rule from {"type", "reply": "normal"|"never"|"bytes", "bytes", "raw", "delay_ms",
// "drop", "truncate_to", "times", "connection"}.
bool ParseScenarioRule(const Json::Value& object, const std::string& server, ScenarioRule& rule,
                       std::string* why);

// The elements of an array, or the object itself.
std::vector<Json::Value> Elements(const Json::Value& value);

// The command line of `vksim push` and `vksim notice`.
struct ServeOptions {
    std::uint16_t port { 0 };
    std::string portFile;
    std::string scenario;
    std::string logJson;
    std::size_t maxConnections { 64 };
    std::uint64_t lifetimeMs { 0 };
    bool watchStdin { true };
    long parentPid { 0 };
};

bool ParseServeOptions(const std::vector<std::string>& args, ServeOptions& out, std::string& error);

// Runs a started server until a stop: READY line, port file, control lines from stdin.
// `control` answers one control line (other than "stop") with a text for stderr.
int RunServerProcess(const std::string& name, std::uint16_t port, const ServeOptions& options,
                     const std::function<bool()>& done,
                     const std::function<std::string(const std::string&)>& control);

}  // namespace sim
