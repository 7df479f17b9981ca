// Option chains whose quotes follow their underlying (`--options`): the au options of two
// months, and the price of such an option from its underlying's price by the Black-76 model.
//
// An option's terms come from its base data: "3001" the underlying ("au2704.SHFE"), "3004" the
// strike in currency, "3007" 1 for a put, "3005" the expiry (yyyymmdd) and "6" sigma. Prices
// are integers in price units, as everywhere in the market. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>

#include "market/universe.h"

namespace sim::market {

// The chain's underlyings and strikes (currency); au2706 has no put at the last strike.
inline constexpr const char* kChainUnderlyings[] = { "au2704", "au2706" };
inline constexpr int kChainStrikes[] = { 540, 560, 580, 600, 620, 640, 660 };
inline constexpr double kChainSigma = 0.18;
inline constexpr double kChainRate = 0.04;

// Adds the chain to the universe as one variety of options (group flag 110) in au's market,
// replacing the panels' au options ("auo"). The fault, "options: ..." as CheckUniverse words
// its faults, when the universe has no au variety or lacks an underlying month.
std::optional<std::string> AddOptionChain(Universe& universe);

struct OptionTerms {
    std::string underlying;  // the underlying's code
    double strike { 0 };     // currency
    bool put { false };
    int expiry { 0 };        // yyyymmdd; 0 when not given
    double sigma { 0 };      // 0 when not given
};

// Nothing unless the contract's variety is priced from its underlying and its base data names
// the underlying and a strike.
std::optional<OptionTerms> OptionTermsOf(const Contract& contract);

// An option's day limits: its settlement priced from the underlying's, and that plus and minus
// the underlying's daily limit amount, the bottom at least one tick.
struct OptionLimits {
    int settlement { 0 };
    int lower { 0 };
    int upper { 0 };
};

// Prices one option on one trading day.
class OptionPricer {
public:
    OptionPricer(const Contract& option, const OptionTerms& terms, const Contract& underlying, int tradingDay);

    // The value at the underlying's price (its price units) in the option's price units, on the
    // option's tick and at least one tick: Black-76 with r 0.04 and T the days from the trading
    // day to the expiry over 365; the intrinsic value past the expiry or without sigma. 0 for an
    // underlying price of 0 or less (no price yet).
    int PriceUnits(int underlyingUnits) const;
    // `underlyingLimit` is the underlying's upper limit less its previous settlement (its units).
    OptionLimits Limits(int underlyingSettlement, int underlyingLimit) const;
    // The price held within the limits; 0 stays 0.
    static int Within(int units, const OptionLimits& limits);

private:
    Contract m_option;
    OptionTerms m_terms;
    Contract m_underlying;
    double m_years { 0 };
};

}  // namespace sim::market
