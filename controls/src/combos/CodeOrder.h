// The one text order of the combo boxes' tables and sorts: ascending by UTF-16 code unit.
// wchar_t holds whole code points here, and a code point above U+FFFF orders as its
// surrogate pair (below U+E000), not by its value. Internal to the library.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zrctrls {

struct Utf16Less {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

// Sorts in place, stable, by Utf16Less.
void SortUtf16(std::vector<std::wstring>& texts);

// The C library's toupper as this control uses it: only a to z change.
inline wchar_t AsciiUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }
std::wstring AsciiUpper(const std::wstring& text);

using CodeNames = std::map<std::wstring, std::wstring, Utf16Less>;
using CodeLists = std::map<std::wstring, std::vector<std::wstring>, Utf16Less>;

template <class Map, class Source>
Map CopyInOrder(const Source& source)
{
    return Map(source.begin(), source.end());
}

}  // namespace zrctrls
