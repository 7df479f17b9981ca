// The per-column vectors of the styled lists and headers (cell drawers, text-colour
// functions): an index at or past the end first grows the vector to index + 10 entries.
// Internal to the library.
#pragma once

#include <algorithm>
#include <new>
#include <vector>

namespace zrctrls {

// More columns than a list view can ever show; a larger index is a caller's error.
constexpr unsigned MaxColumnIndex = 0x10000;

// Stores `value` at `column`, growing the vector to column + 10 null entries first when
// needed. False, the vector unchanged, when the index is beyond any list view or the room
// cannot be had.
template <class T>
bool StoreAtColumn(std::vector<T>& entries, unsigned column, T value)
{
    if (column >= MaxColumnIndex) return false;
    if (column >= entries.size()) {
        try {
            std::vector<T> grown(static_cast<size_t>(column) + 10, T {});
            std::copy(entries.begin(), entries.end(), grown.begin());
            entries.swap(grown);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    entries[column] = value;
    return true;
}

// The entry at `column`, or a null one.
template <class T>
T AtColumn(const std::vector<T>& entries, unsigned column)
{
    return column < entries.size() ? entries[column] : T {};
}

}  // namespace zrctrls
