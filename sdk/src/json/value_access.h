// The library's own way into a value, for the writers' helpers.
#pragma once

#include <string_view>
#include <vector>

#include "sdk/json/value.h"

namespace Json::detail {

struct ValueAccess {
    // The text of a string value (texts.h).
    static const char* text(const Value& value) { return value.m_value.m_string; }
    // The block of an object's or array's members.
    static const void* members(const Value& value) { return value.m_value.m_map; }
    static void membersInOrder(Value& container, std::vector<Value*>& out);
    static bool assignUtf8(Value& value, std::string_view bytes);
};

}  // namespace Json::detail
