// The calls every part of the cloud component makes of its neighbours: the cloud service, a
// system-log line, and an instruction by name (now, or later on the user-interface thread).
// A missing service skips the call.
#pragma once

#include <string>

#include "sdk/component/CloudServiceI.h"
#include "sdk/core/Handle.h"

namespace zrcloud {

Veko::Utility::Handle<Veko::Interface::CloudServiceI> Cloud();
// Logger 1 of the system log.
void LogSystem(const std::wstring& text, const std::wstring& detail = {}, const wchar_t* module = L"ZRCloud");
// With `later` the instruction service runs it on the user-interface thread once the caller's
// work is done ({"CallLater": true} in the extra argument).
void RunInstruction(const wchar_t* name, bool later);
// The bound-accounts query of a trade account key: its "249", "53", "67" and "879" as "account",
// "accountType", "loginType" and "seatNum" (texts, empty when absent).
Json::Value BoundAccountsQuery(const Json::Value& key);

}  // namespace zrcloud
