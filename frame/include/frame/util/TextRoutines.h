// Text and JSON utilities of the frame's handlers and bars.
#pragma once

#include <string>

#include "sdk/json/value.h"

// Each occurrence of `from` replaced by `to`, searching on after the inserted text, so what a
// replacement wrote is never matched again. An empty `from` changes nothing.
std::wstring ReplaceAllText(const std::wstring& text, const std::wstring& from, const std::wstring& to);
// Without its spaces (" " only).
std::wstring RemoveSpaces(const std::wstring& text);
// Assigns every member of the source object, or of every object element of a source array,
// by name to the target; later names replace earlier ones. A target that is neither null nor
// an object is left as it is.
void CopyJsonMembers(const Json::Value& source, Json::Value& target);
