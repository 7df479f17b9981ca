// Values built in code for the writer tests.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Json {

// An object of `count` members, each an object with a text holding a tab, a real and a
// sparse array: a text of many kilobytes whose names recur in every member.
inline Value manyMembers(int count)
{
    Value built;
    for (int i = 0; i < count; ++i) {
        Value& item = built[L"项" + std::to_wstring(i)];
        item[L"名称"] = L"行情\t" + std::to_wstring(i);
        item[L"field"] = i * 1.5;
        item[L"columns"][i % 3] = i;
    }
    return built;
}

}  // namespace Json
