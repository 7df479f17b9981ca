// How a query is compared with one text of an item, and what the hit scores: 0 equal text,
// 5 an equal code root, 10 a prefix, 20 a suffix of a query of three or more characters,
// 110, 210, ... a hit at position 1, 2, ...; lower is better. Also the conversions and orders
// of the item lists around it.
//
// Letter case is folded for ASCII letters only, as the C locale does.
//
// Threads: pure functions (the year of ExpandYearDigit comes from the clock unless a test
// fixed it); any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "manage/search/SearchItem.h"
#include "sdk/component/SearchServiceI.h"

namespace zrmanage {

// The bits that steer MatchText.
namespace MatchFlags {
inline constexpr int CaseSensitive = 0x01;
inline constexpr int WholeWord = 0x02;          // an empty query matches nothing
inline constexpr int RegularExpression = 0x04;  // an empty query matches nothing
inline constexpr int Exact = 0x08;              // the candidate must have the query's length
inline constexpr int PinYinFirstLetter = 0x10;  // no effect
inline constexpr int Middle = 0x20;             // the query may stand anywhere
inline constexpr int Prefix = 0x40;             // the query may stand only at the start
inline constexpr int CodeRoot = 0x80;           // an equal code root is a match
inline constexpr int PositionOnly = 0x100;      // a hit scores by its position, never as a suffix
}  // namespace MatchFlags

// 1 when the candidate matches, with its score written; -1 when not, the score untouched.
int MatchText(std::wstring_view candidate, int flags, int& score, const std::wstring& query);

// The text before the first decimal digit that follows a character other than a digit
// ("rb2105" gives "rb", "1a2" "1a"); all of it without one ("12").
std::wstring CodeRoot(std::wstring_view text);
// A futures code with a one-digit year ("SR105") with the decade of the current year put in
// ("SR2105"): at most five characters, two ASCII letters, a digit, then at most two more
// digits. Empty for any other query.
std::wstring ExpandYearDigit(const std::wstring& query);
// The local year ExpandYearDigit reads; 0 goes back to the clock.
void SetSearchYearForTesting(int year);

// Each exact option name ("Case Sensitive", "Whole Word", "Regular Expression", "Exact",
// "Pin Yin First Letter", "Middle") adds its bit; other texts are ignored.
int ParseMatchOptions(const std::vector<std::wstring>& options);

void ToResultItem(const SearchItem& item, Veko::Interface::SearchResultItem& out, std::int32_t score);

// Three-way: shorter Code first; equal lengths compare Code ignoring case.
int OrderCodeLengthThenText(const SearchItem& a, const SearchItem& b);
// Three-way: shorter Code first; equal lengths are equal.
int OrderCodeLength(const SearchItem& a, const SearchItem& b);
// Sorts with OrderCodeLengthThenText; items that compare equal have no defined order.
void SortByCodeLengthThenText(SearchItems& items);

}  // namespace zrmanage
