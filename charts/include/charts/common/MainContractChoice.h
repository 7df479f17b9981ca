// The variety's main contract of the day, as the charts and panels remember it in the global
// option "品种主力": {"<block>|<prefix>": {"stk": "(market,code)", "Date": "YYYYMMDD"}}.
#pragma once

#include <string>

namespace Veko {
class STKPTR;
}

// The local day as eight digits, the form the option keeps.
std::wstring MainContractToday();
// The instrument text chosen today for the block and prefix; empty when none was, or on
// another day, or without the option service.
std::wstring TodaysMainContractText(const std::wstring& block, const std::wstring& prefix);
// Remembers the choice for today; the option's other entries stay.
void RememberMainContract(const std::wstring& block, const std::wstring& prefix, const Veko::STKPTR& contract);
