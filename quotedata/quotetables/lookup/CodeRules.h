// Whether two spellings of a futures contract code name the same contract: a year written
// with one digit or two, a dropped decade, the two legs of a spread.
//
// Rule numbers: 1 a one-digit drop (for two spread codes, the spread rule), 2 a two-digit drop,
// 3 and 4 the last four characters cut to their last three or two. Other numbers are skipped.
// Letter case is ignored for the Latin letters only, except by the spread rule.
#pragma once

#include <string>
#include <vector>

namespace Veko {

// True when a rule, tried in list order, holds; false for an empty list.
bool MatchCodeByRules(const std::vector<int>& rules, const std::wstring& a, const std::wstring& b);

// The longer code with k characters removed at its first digit equals the shorter, whose first
// digit sits at the same place.
bool DigitDropMatch(const std::wstring& a, const std::wstring& b, int k);

// The longer code, 4 - k characters longer, with its last four characters cut to their last k,
// equals the shorter.
bool TailMatch(const std::wstring& a, const std::wstring& b, int k);

// The longer spread code, two characters longer, normalised equals the shorter (case counts).
bool SpreadCodeMatch(const std::wstring& a, const std::wstring& b);

// Each leg (split before the first "&") becomes its other characters followed by its digits
// without the first: "SP SR1601&SR1605" gives "SP SR601&SR605".
std::wstring NormaliseSpreadCode(const std::wstring& code);

}  // namespace Veko
