// Test failures show a JSON value as its compact text rather than as the value's bytes.
#pragma once

#include <ostream>

#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace Json {
inline void PrintTo(const Value& value, std::ostream* out) { *out << WideToUtf8(JsonToFastText(value)); }
}  // namespace Json
