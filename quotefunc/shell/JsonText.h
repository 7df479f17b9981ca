// A JSON value as the one-line text the quote windows hand to instructions: the compact
// writer's text without its closing line break.
#pragma once

#include <string>

#include "sdk/json/value.h"
#include "sdk/util/JsonConvert.h"

namespace zrfunc {

inline std::wstring CompactJsonText(const Json::Value& value)
{
    std::wstring text = JsonToFastText(value);
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

}  // namespace zrfunc
