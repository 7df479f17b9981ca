// The row of the option T-quote: the call and the put of one strike, each a quote row
// followed by the option's contract record, with a flag for each side that holds a contract.
#pragma once

#include <cstdint>

#include "../../quotedata/options/OptionInfo.h"
#include "boards/QuoteItem.h"

namespace zrfunc {

struct OptionTQuoteSide {
    QuoteItem row;
    Veko::OptionInfo option;
};

struct OptionTQuoteRow {
    std::int32_t hasCall { 0 };
    std::int32_t hasPut { 0 };
    OptionTQuoteSide call;
    OptionTQuoteSide put;
};

}  // namespace zrfunc
