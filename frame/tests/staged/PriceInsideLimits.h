// A price for the simulator's "price" line that every given instrument's day accepts. The day's
// limits move with the trading day (the night session already belongs to the next one), so a
// fixed figure falls outside them on some days.
#pragma once

#include <algorithm>
#include <vector>

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/util/ItemData.h"

namespace frametest {

// The middle of the limits all of `stocks` share, in price units, leaving at least `room` on each
// side; 0 while a quote is missing or the shared band is too narrow.
inline int PriceInsideLimits(Veko::Interface::BaseQuoteDataSvcI& quotes, const std::vector<Veko::STKPTR>& stocks, int room)
{
    int low = 0, high = 0;
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        Veko::DynItemData quote;
        if (!quotes.CopyQuote(stocks[i], &quote, sizeof(quote)) || quote.RiseLimit <= 0) return 0;
        low = i == 0 ? quote.FallLimit : std::max(low, quote.FallLimit);
        high = i == 0 ? quote.RiseLimit : std::min(high, quote.RiseLimit);
    }
    if (stocks.empty() || high - low < 2 * room + 2) return 0;
    return (low + high) / 2;
}

}  // namespace frametest
