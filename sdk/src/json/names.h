// Member names shared by every map that holds them.
//
// The records a store keeps repeat the same few dozen names ("VolumeTraded", "PositionKey", ...)
// thousands of times; a key that holds its own copy takes up to 64 bytes for one, and a map made
// whole sizes all its members by its longest key. A shared name is held by pointer: 8 bytes.
#pragma once

#include <cstddef>

namespace Json::detail {

// The longest name that is shared; longer ones are rare and keep their own copies.
inline constexpr unsigned kLongestSharedName = 31;
// Maps with more members than this are tables keyed by data (order numbers, ids), not records:
// their names would only fill the table, and they keep their own copies.
inline constexpr std::size_t kMostSharingMembers = 256;

// The shared copy of the name (terminated), or null when it is not shared: too long, or the
// table is full. Shared copies live as long as the process, so the table is bounded and takes
// the first names it is offered; any thread may call.
const wchar_t* sharedName(const wchar_t* text, unsigned length) noexcept;

// The end of a terminated member name. Names are short and mostly literals: a loop here costs
// less than a call into the C library on every look-up.
inline const wchar_t* nameEnd(const wchar_t* name) noexcept
{
    while (*name != L'\0') ++name;
    return name;
}

}  // namespace Json::detail
