// Splitting, replacing, trimming and joining wide texts.
#pragma once

#include <list>
#include <string>
#include <vector>

// Appends the non-empty parts between separator characters. Quotes (' or ") group characters,
// separators included, and are not kept; a backslash before a quote keeps the quote as an
// ordinary character. False when a quote is left open. With plain, quotes and backslashes
// are ordinary characters.
bool SplitText(const std::wstring& text, const std::wstring& separators, std::vector<std::wstring>& parts);
bool SplitText(const std::wstring& text, const std::wstring& separators, std::vector<std::wstring>& parts, bool plain);
// Appends each maximal run of non-separators; no quote handling; always true.
bool SplitTextSkipEmpty(const std::wstring& text, const std::wstring& separators, std::list<std::wstring>& parts);
// Every occurrence, left to right without overlap; an empty pattern changes nothing.
std::wstring ReplaceAll(const std::wstring& text, const std::wstring& pattern, const std::wstring& replacement);
// The text without the leading and trailing characters of `characters`.
std::wstring TrimText(const std::wstring& text, const std::wstring& characters);
std::wstring JoinText(const std::list<std::wstring>& parts, const std::wstring& separator);
// The trading-session texts' splitter: SplitText with quotes honoured.
inline bool SplitQuoted(const std::wstring& text, const std::wstring& separators, std::vector<std::wstring>& out)
{
    return SplitText(text, separators, out);
}
