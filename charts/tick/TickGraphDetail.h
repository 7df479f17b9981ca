// What the tick chart's sources share: the option reads of "行情配置" and the service look-ups.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace tick_graph_detail {

// The "行情配置" section of the global options; null without the option service.
Json::Value QuoteConfig();
bool QuoteFlag(const Json::Value& config, const wchar_t* key, bool fallback);
// A value of another type than a number reads as the fallback.
int QuoteInt(const Json::Value& config, const wchar_t* key, int fallback);
// Runs an instruction when the instruction service is there.
void RunInstruction(const std::wstring& name, const Json::Value& params);

}  // namespace tick_graph_detail
