// A string value's text into a string the caller keeps: a loop over many records then reuses
// one buffer instead of making a string per member, as asString does.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Json {

// For a string value: `out` holds its text (as asString gives it, keeping out's room when it
// suffices), true. Any other value: false, and `out` is left as it was.
bool AssignString(const Value& value, std::wstring& out);

}  // namespace Json
