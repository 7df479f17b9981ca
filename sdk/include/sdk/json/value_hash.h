// A hash of a JSON value for quick inequality tests.
#pragma once

#include <cstdint>

#include "sdk/json/value.h"

namespace Json {

// Alike for equal values, so unequal hashes tell values apart without comparing them: a text
// by its characters, a number or flag by its value, a container by its kind and size only.
std::uint64_t hashOf(const Value& value) noexcept;

}  // namespace Json
