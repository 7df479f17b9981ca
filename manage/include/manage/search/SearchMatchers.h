// The six category matchers: each walks the items of its kind, tries their texts in a fixed
// order with fixed flags, files exact hits (score 0) under the category's position in the
// exact map and the others, in score order (ties in item order), in the ranked map.
//
// Function keys, indicators, blocks and pages (limit A): the 101st hit ends the scan and drops
// the category's ranked hits; its exact ones stay. Instruments and trade contracts (limit B):
// everything is scanned, exact hits are all kept, ranked ones fill up to 400 hits in all.
//
// Threads: the matchers scan the lists they are given, which nothing changes meanwhile; each
// test goes through the tester, which may take a lock of its own.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "manage/search/SearchItem.h"
#include "sdk/component/SearchServiceI.h"

namespace zrmanage {

// Category position -> its results.
using SearchResultMap = std::map<std::int32_t, Veko::Interface::SearchResults>;

inline constexpr int LimitAHits = 100;
inline constexpr int LimitBHits = 400;

// What a matcher tests one text with (MatchText of SearchMatching.h). The matchers hold the
// tester across the tests of runs of 64 items (HoldForItem, ReleaseItem): a lock that the tests
// must hold is taken once per run, free between two runs and after the scan.
class MatchTester {
public:
    virtual int MatchText(std::wstring_view candidate, std::int32_t requestId, int flags, int& score,
                          const std::wstring& query) = 0;
    virtual void HoldForItem() {}
    virtual void ReleaseItem() {}

protected:
    ~MatchTester() = default;
};

struct MatchRequest {
    MatchTester& tester;
    std::int32_t requestId { 0 };
    const std::wstring& query;
    // GetCharClassMask of the query.
    int classes { 0 };
    std::int32_t position { 0 };
    SearchResultMap& exact;
    SearchResultMap& ranked;
};

void MatchShortcutKeys(const MatchRequest& request, const SearchItems& items);
void MatchIndicators(const MatchRequest& request, const SearchItems& items);
void MatchBlocks(const MatchRequest& request, const SearchItems& items);
void MatchPages(const MatchRequest& request, const SearchItems& items);
void MatchContracts(const MatchRequest& request, const ContractSlots& slots);
void MatchTradeContracts(const MatchRequest& request, const SearchItems& items);

}  // namespace zrmanage
