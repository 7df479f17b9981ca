// The figures of the hot rankings: the twelve ranking categories with their names, the quote
// fields each ranking kind asks for, one instrument's value in a category, its market's
// state, the reference price of the amplitude, and the variety of a contract name.
//
// Values that cannot be computed, NaN and infinite ones included, are NoRankingValue, so an
// ordering by value is always a strict weak one.
//
// Threads: the user-interface thread (the values read the quote options of the library).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rankings/HotRankEntry.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/core/Handle.h"

namespace zrfunc {

// "涨幅" 1 ... "振幅" 12; 0 for any other name.
int RankingCategoryFromName(const std::wstring& name);
// The full quote field names ("Field.BaseQuote.Now", ...) a ranking kind requests; kinds 13
// (futures pages) and 14 (the stock page) ask for every category at once. Empty for others.
std::vector<std::wstring> RankingFieldsOfKind(int kind);

// The services the values are computed with, looked up once for a whole list.
struct RankingServices {
    static RankingServices Current();

    Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> quotes;
    Veko::Utility::Handle<Veko::Interface::AdvanceDataSvcI> advance;
    Veko::Utility::Handle<Veko::Interface::TimeServiceI> time;
};

// The entry's value in `category`; `decimals` becomes 2 or 3 for the categories that fix it
// and is left as it is for 1, 2 and the numbers outside 1 to 12. Categories 1 to 4 and 12
// raise NullHandleException without the service they read.
double RankingValue(const HotRankEntry& entry, int category, int& decimals);
double RankingValue(const RankingServices& services, const HotRankEntry& entry, int category, int& decimals);

// The state of the entry's market record; -1 without one or without the data service.
std::int32_t EntryMarketState(const HotRankEntry& entry);
// The reference price the amplitude is measured against, 0 when there is none.
std::int32_t RankingReferencePrice(const HotRankEntry& entry);

// The letters before the first digit found from the second character on ("rb2705" gives
// "rb"); empty when there is no such digit.
std::wstring VarietyPrefix(const std::wstring& text);

}  // namespace zrfunc
