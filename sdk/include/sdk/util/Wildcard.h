// Glob-style match of a whole text: "*" any run, "?" one character, "[...]" a set ("^" negates,
// "a-z" a range in either order, "\" inside a set quotes), "\" quotes the next character (a
// final "\" is literal). Neither text needs a terminator. With ignoreCase both sides are compared
// after towlower.
//
// The result equals that of trying the rest of the pattern against every tail of the text after
// each "*"; only the last "*" is ever revisited, so the time is linear in the text for a fixed
// pattern.
#pragma once

#include <cstddef>

bool MatchWildcard(const wchar_t* pattern, std::size_t patternLength, const wchar_t* text, std::size_t textLength,
                   bool ignoreCase);
