// The futures kind's product test: whether a contract {"ExchangeCode", "ContractCode"} belongs
// to a product code. A future's code without its trailing digits is the product ("rb2410" is
// RB); the option products "SRC" and "SRP" take the calls and the puts of SR; any other option
// is tested through its underlying's code, a product "M_O" standing for M.
//
// Threads: any; the patterns are compiled once and only read.
#pragma once

#include <functional>
#include <optional>
#include <regex>
#include <string>

#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Account {

class FuturesProductTest {
public:
    // What the test asks of the contract database and the quote services.
    struct Lookups {
        // The instrument of a contract key; a market below 0 when unmatched.
        std::function<STKPTR(const Json::Value& contractKey)> findInstrument;
        std::function<bool(const STKPTR& instrument)> isOption;
        // The code of the option's underlying; none when the services do not know it.
        std::function<std::optional<std::wstring>(const STKPTR& option)> subjectCode;
    };

    FuturesProductTest();

    // False when the exchange, the code or the product is empty.
    bool IsMatchedProduct(const Json::Value& record, const Lookups& lookups) const;
    // Lookups over the account's instrument hook and the options and base quote data services;
    // without them a contract counts as no option, or keeps its own code.
    static Lookups ServiceLookups(std::function<STKPTR(const Json::Value&)> findInstrument);

private:
    std::wregex m_call;
    std::wregex m_put;
};

}  // namespace Veko::Account
