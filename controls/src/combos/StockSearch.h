// The contract combo boxes' lookup tables and their type-ahead search. Internal to the library.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "combos/CodeOrder.h"

namespace zrctrls {

struct StockTables {
    CodeNames level1;   // group -> "2" when its Level-2 entries are codes themselves
    CodeLists level2;   // group -> sub-groups (or codes)
    CodeLists level3;   // sub-group -> codes
    CodeLists level4;   // non-empty: type-ahead is off
    bool hasLevel3 { false };

    const CodeLists* Level3() const { return hasLevel3 ? &level3 : nullptr; }
};

struct TypeAhead {
    std::vector<std::wstring> candidates; // in search order, or sorted (see below)
    std::optional<std::wstring> exact;    // a code equal to the typed text, case aside; the
                                          // candidates then hold those found before it, unsorted
};

// Searches every group whose first letter matches the typed text's (a group key from U+00FF
// on is always searched, a group missing from Level 1 never); the search stops at the first
// exact match. A "2" group's Level-2 list is sorted in place first. With `prefixOrder` the
// candidates come out plain codes first, then "IPS ", "SP ", "SPC ", "SPD ", each by text.
TypeAhead SearchCodes(StockTables& tables, const std::wstring& typed, bool prefixOrder);

// The prefix order of SearchCodes: 2 plain, 3 "IPS ", 4 "SP ", 5 "SPC ", 6 "SPD ".
int PrefixRank(const std::wstring& code);
void SortByPrefix(std::vector<std::wstring>& codes);

}  // namespace zrctrls
