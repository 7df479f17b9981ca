// A value kept small while nothing reads it: an exact image of it (every kind of value, each
// number as the kind it is, texts as they are held, names with any character) deflated.
// Comments and offsets are not kept. Any thread may call.
#pragma once

#include <cstddef>
#include <string>

#include "sdk/json/value.h"

namespace Veko::Platform {

// Empty when the image would be smaller than `smallest` bytes, when the value would not come
// back from it equal (an array with gaps, nesting past the image's depth) or memory runs out.
std::string PackValue(const Json::Value& value, std::size_t smallest);
// False, and `value` untouched, for bytes PackValue did not make.
bool UnpackValue(const std::string& packed, Json::Value& value);

}  // namespace Veko::Platform
