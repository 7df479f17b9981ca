// The one-line Chinese texts of order, trade and position records that the account hands to
// the log service's business log. A field reads as its text, or as nothing when it is absent
// or not a text.
//
// Threads: any; the functions read only their arguments.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Veko::Account {

std::wstring OrderLogText(const Json::Value& record);
std::wstring TradeTraceText(const Json::Value& record);
std::wstring PositionTraceText(const Json::Value& record);

}  // namespace Veko::Account
