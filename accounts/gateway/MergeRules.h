// Which waiting refresh covers a new one of the same function number: the drop list (any
// waiting one covers it) and the merge rules (a waiting one covers it when the rule says so).
// Function numbers in neither are never merged. The tables are data (MergeRules.cpp); the
// rules themselves are TradeRequestDispatcher's MergeByKeys and MergeFundQuery.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::Account {

// A rule by key fields: the fields compared, whether each may be widened to its wildcard, and
// the wildcards (the empty text unless a row says otherwise).
struct KeyMergeRule {
    // No row has more.
    static constexpr std::size_t MostKeys = 8;

    std::vector<std::wstring> keys;
    std::vector<bool> mergeable;
    std::vector<std::wstring> wildcards;
    // The wildcards as JSON texts, one per key, and their hashes.
    std::vector<Json::Value> wildcardValues;
    std::vector<std::uint64_t> wildcardHashes;
    // Bit i: keys[i] is mergeable.
    std::uint32_t mergeableBits { 0 };
};

struct MergeRule {
    enum class Kind { Never, Drop, Fund, Keys };
    Kind kind { Kind::Never };
    // Set for Kind::Keys.
    const KeyMergeRule* keys { nullptr };
};

// The rule of a function number. Any thread.
MergeRule MergeRuleOf(int functionNo);

}  // namespace Veko::Account
