// The order ladder's readings of outside records: members read as text, strict numbers, the
// order direction codes, and its one log line. They hold no state.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/json/value.h"

namespace zrctrls {

// A member as text: a string as it is, a number in its shortest form, anything else (or no
// member, or no object) the empty text.
std::wstring MemberText(const Json::Value& record, const wchar_t* key);
// The whole text a finite number (white space around it allowed); false otherwise.
bool ReadNumber(const std::wstring& text, double& value);
bool ReadInteger(const std::wstring& text, std::int64_t& value);
// 'B' for "0", "a", "c", "g"; 'S' for "1", "b", "d", "h"; 0 for any other code.
wchar_t OrderSide(const std::wstring& direction);
void LogLadderRowsCapped(std::int64_t rows, int kept);

}  // namespace zrctrls
