// Readers of a panel tree's layout text. A node is empty, a leaf "C<n>" (or "c<n>"), or a
// split "<type>:<position>,<first>,<second>" whose sub-panels are leaves or nodes in
// parentheses; the module text holds one entry "C<n>=...~" per leaf. The readers never look
// past the text they are given.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_set>

namespace zrctrls::layout {

// Parentheses nest no deeper: each level costs the reader a stack frame.
inline constexpr int MaxNesting = 64;

inline bool IsLeafMark(wchar_t c) { return c == L'C' || c == L'c'; }

// The decimal number after the leaf mark at the text's start, as _wtoi reads it; 0 when there is
// none or it does not fit an int.
int LeafNumber(std::wstring_view text);
// "%d:%lf" at the text's start; false unless both numbers are there and the first fits an int.
bool ReadSplitHead(std::wstring_view text, int& type, double& position);
// The position of the ")" that closes the "(" at `open`; npos when it is never closed.
std::size_t MatchingParen(std::wstring_view text, std::size_t open);
std::size_t SkipSpaces(std::wstring_view text, std::size_t at);
// Whether an entry (at the start or after a "~") begins with the leaf mark and the number.
bool HasModuleEntry(std::wstring_view modules, int number);
// The numbers of every entry, for asking many times.
std::unordered_set<int> ModuleEntryNumbers(std::wstring_view modules);

}  // namespace zrctrls::layout
