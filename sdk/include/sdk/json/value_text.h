// For loops over many records: a string value's text into a string the caller keeps, so that
// one buffer is reused instead of a string made per member, as asString does; and a record's
// members fetched ahead of their reading.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sdk/json/value.h"

namespace Json {

// For a string value: `out` holds its text (as asString gives it, keeping out's room when it
// suffices), true. Any other value: false, and `out` is left as it was.
bool AssignString(const Value& value, std::wstring& out);
// A string value's characters as the value holds them: UTF-8 bytes (`bytes` set) or wide
// characters (`wide` set), `length` of them; valid while the value lives unchanged.
struct HeldText {
    const char* bytes { nullptr };
    const wchar_t* wide { nullptr };
    std::size_t length { 0 };
};
// True and `out` set for a string value; false, `out` untouched, for any other value.
bool ViewString(const Value& value, HeldText& out);
// Two members of an object in one call, for loops over many records: each as find gives it
// (null when absent, both null for a value that is no object) and, when it is a string, its
// characters as ViewString gives them. A small object is read once.
struct MemberView {
    const Value* value { nullptr };
    bool isString { false };
    HeldText text;
};
void ViewMembers(const Value& object, std::wstring_view firstName, std::wstring_view secondName, MemberView& first,
                 MemberView& second);
// Asks the processor to fetch the start of an object's or array's members, which lie apart from
// the value itself, without waiting for them; nothing for other values.
void PrefetchMembers(const Value& value);

}  // namespace Json
