// The option chain as the strategy dialog picks legs from it: a process-wide index from each
// underlying to its months and their options, rebuilt whole on demand from the options data,
// and one month turned into call/put pairs of equal strike.
//
// Lookups see the last build, not the live chain. The user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../../../../quotedata/options/OptionInfo.h"
#include "options/strategy/engine/StrategyRecords.h"
#include "sdk/quote/STKPTR.h"

namespace zrfunc::stgy {

struct SeriesEntry {
    std::wstring Underlying;
    std::wstring Month;
    std::vector<Veko::STKPTR> Options;  // in the service's order
};

struct OptionEntry {
    Veko::STKPTR Key;
    Veko::OptionInfo Info;
};

// Shared with the dialog's contract list, which sets the marks when the user picks a side.
struct OptionPair {
    ContractKey Call;
    ContractKey Put;
    std::uint8_t CallMark { 0 };
    std::uint8_t PutMark { 0 };
};

// False, the index as it was, without the options data service.
bool BuildOptionChainIndex();
// The months of an underlying in the index's order; false when the index lacks the underlying.
bool GetSeriesMonths(const std::wstring& underlying, std::vector<std::wstring>& months);
// The month's options (the month text compared exactly); empty when the index lacks it.
std::vector<Veko::STKPTR> GetSeriesOptions(const std::wstring& underlying, const std::wstring& month);
// Calls and puts of the keys with a valid record, each sorted by strike.
void SplitCallsPuts(const std::vector<Veko::STKPTR>& keys, std::vector<OptionEntry>& calls, std::vector<OptionEntry>& puts);
// One pair per call with a put of the same strike, in ascending strike order.
std::vector<OptionPair> BuildOptionPairs(std::wstring underlying, std::wstring month);

void ClearOptionChainIndexForTesting();

}  // namespace zrfunc::stgy
