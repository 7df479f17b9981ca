// The instrument text form of the info panels: "(" MarketID "," code ")". The key reader of the
// quote library reads a market that is not a number as 0 and takes an empty code; here either
// gives the invalid key (MarketID -1), as every other shape does.
#pragma once

#include <string>

#include "sdk/quote/STKPTR.h"

Veko::STKPTR InstrumentFromText(const std::wstring& text);
