// What the holder's sources and the tab bar share.
#pragma once

#include <string>

#include "sdk/json/value.h"
#include "sdk/util/JsonConvert.h"

namespace holderparts {

// A value as the JSON library's text rule gives it; arrays and objects, which that rule refuses,
// as their compact text, since the values come from files.
inline std::wstring TextOfValue(const Json::Value& value)
{
    if (!value.isArray() && !value.isObject()) return value.asString();
    std::wstring text = JsonToFastText(value);
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

}  // namespace holderparts
