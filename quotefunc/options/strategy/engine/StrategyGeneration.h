// Strategy generation: for a template, an underlying and a month, every combination of one
// listed instrument per leg that uses no instrument twice and passes the template's condition.
// Answers are kept per template, underlying and month for the life of the process, the empty
// ones too; the second request asks the options data nothing.
//
// A generation above a million combinations is refused with a log line (and kept empty): the
// template file is editable, and four free legs over a whole chain would run for days. The
// user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "options/strategy/engine/StrategyRecords.h"
#include "sdk/quote/VirDate.h"

namespace zrfunc::stgy {

inline constexpr long long MaxGeneratedCombinations = 1000000;

// Copies of the results, in odometer order (leg A turning fastest).
void GenerateStrategies(const std::wstring& category, const std::wstring& name, const std::wstring& underlying,
                        Veko::Utility::VirDate month, std::vector<OptionCombinationResultV1>& results);
// The results as strategy rows; 0.
int GenerateStrategyRecords(const std::wstring& category, const std::wstring& name, const std::wstring& underlying,
                            Veko::Utility::VirDate month, std::vector<StrategyRecord>& records);

// The cache's key: underlying, category, name, year and month, at most 127 characters.
std::wstring GenerationCacheKey(const std::wstring& category, const std::wstring& name, const std::wstring& underlying,
                                const Veko::Utility::VirDate& month);
void ClearGenerationCache();

}  // namespace zrfunc::stgy
