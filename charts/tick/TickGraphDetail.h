// What the tick chart's sources share: the option reads of "行情配置" and the service look-ups.
#pragma once

#include <string>

#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {
class DrawOrderI;
}

namespace tick_graph_detail {

// The "行情配置" section of the global options; null without the option service.
Json::Value QuoteConfig();
bool QuoteFlag(const Json::Value& config, const wchar_t* key, bool fallback);
// A value of another type than a number reads as the fallback.
int QuoteInt(const Json::Value& config, const wchar_t* key, int fallback);
// Runs an instruction when the instruction service is there.
void RunInstruction(const std::wstring& name, const Json::Value& params);
// The draw-line order service, looked up by its full name; empty while it is not registered.
Veko::Utility::Handle<Veko::Interface::DrawOrderI> DrawOrder();

}  // namespace tick_graph_detail
