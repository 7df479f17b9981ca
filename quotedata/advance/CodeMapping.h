// The tables behind the code mapping of the advanced data service: which markets carry an
// exchange's contracts, and which markets a code suffix such as "SH" stands for.
//
// Exchange codes and suffixes fold ASCII letters only, as the code indexes do. Plain values;
// an ExchangeMap is filled once and only read afterwards, so any thread may read it.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/json/value.h"

namespace Veko {

class ExchangeMap {
public:
    // Members of an object map an exchange code to an array of market ids. Members that are
    // not arrays are skipped; elements that are not 32-bit integers count as market 0; any
    // value other than an object gives an empty map.
    void Load(const Json::Value& value);

    // In ascending order; empty for an exchange the map does not hold.
    const std::set<int>& MarketsOf(const std::wstring& exchange) const;
    std::size_t Size() const { return m_markets.size(); }

private:
    std::unordered_map<std::wstring, std::set<int>> m_markets;
};

// The markets a stock suffix names, in the order they are tried: "SH", "SZ" and "HK" in any
// case; null for any other suffix, whose markets are those with that market code.
const std::vector<int>* MarketsOfSuffix(const std::wstring& suffix);

// ".SH", ".SZ" or ".HK" for the markets of those suffixes, else null.
const wchar_t* SuffixOfMarket(int marketId);

// The futures markets whose items are named by their quote code when they have no BRCode.
bool NamesByQuoteCode(int marketId);

}  // namespace Veko
