// The row record of every quote list of the library: the instrument's key, its item record, a
// copy of its quote block and the list's own display state, so that a row draws and sorts
// without asking the quote data again. A plain value, copied member by member.
#pragma once

#include <cstdint>

#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"

namespace zrfunc {

// What the list that owns a row keeps beside the quote.
struct QuoteDisplayValues {
    // The ten fundamental values; shares and the last three amounts in units of 10,000.
    double fiveDayVolume { 0 };
    double totalShares { 0 };
    double floatShares { 0 };
    double netAssetsPerShare { 0 };
    double earningsPerShare { 0 };
    double expectedEarningsPerShare { 0 };
    double netProfit { 0 };
    double totalAssets { 0 };
    double totalLiabilities { 0 };
    double spareFundamental { 0 };
    // The stored price the painter compares the next quote with; 0 until it has one.
    std::int32_t referencePrice { 0 };
    // When the row's quote was last copied in.
    std::int64_t updateStamp { 0 };
};

struct QuoteItem {
    Veko::STKPTR key;
    Veko::BaseItemData item;
    Veko::DynItemData quote;
    QuoteDisplayValues display;
    // The "StockBaseData" record as the extended data gives it.
    Json::Value stockBaseData;
    // The position record of the row's instrument.
    Json::Value position;
    std::int32_t flashBits { 0 };
    std::int64_t listValues[2] { 0, 0 };
    std::int32_t listNumber { 0 };
};

// Back to the state of a fresh row, the display values left as they are.
QuoteItem& QuoteItemInit(QuoteItem& row);

}  // namespace zrfunc
