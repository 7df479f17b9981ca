// Filling the members of a made object in place, for readers that make many records alike
// from a copy of one skeleton.
#pragma once

#include <string_view>
#include <vector>

#include "sdk/json/value.h"

namespace Json {

// The values of an object's members (or an array's elements) in their order, where they lie,
// for writing; empty for any other value. Valid until the container changes.
void membersInOrder(Value& container, std::vector<Value*>& out);

// Makes `value` the string value that Value::fromUtf8(bytes) would make, keeping its comments
// and offsets as swapPayload does; for bytes that are not well-formed UTF-8 without a zero byte
// the value is left as it is and the answer is false.
bool assignUtf8(Value& value, std::string_view bytes);

}  // namespace Json
