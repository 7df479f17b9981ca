// The detail window's HTML view of an instance's running information {"Title": text,
// "Data": any}. Texts are written as they are, without escaping: the tip that shows them
// follows no links and shows unknown tags as text.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Veko::Strategy {

// Values nested deeper than this are left out, so that a hostile structure cannot exhaust the
// stack.
inline constexpr int RunningInfoDepthLimit = 512;

// Empty when there is no text "Title".
std::wstring RunningInfoToHtml(const Json::Value& info);
// Objects and arrays as borderless tables, numbers whole or with three significant digits.
std::wstring JsonToHtml(const Json::Value& value);

}  // namespace Veko::Strategy
