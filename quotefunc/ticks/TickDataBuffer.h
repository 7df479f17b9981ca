// The tick data buffer of a tick list's display object, as the strip list reads it: rows in
// rising sequence order, which rows a strip shows and how each column formats its cell.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "sdk/quote/STKPTR.h"

namespace zrfunc {

struct TickRow {
    std::int32_t sequence { 0 };
    std::int32_t hour { 0 };
    std::int32_t minute { 0 };
    std::int32_t second { 0 };
    std::int32_t price { 0 };  // price units, before the multiplier and divisor
    double openInterest { 0 };
    double volume { 0 };
    std::int32_t direction { 0 };  // 1 buy, 2 sell, other neutral
};

// The kinds of a column's cells.
enum TickColumnKind : int {
    TickTimeColumn = 0,
    TickPriceColumn = 1,
    TickChangeColumn = 2,
    TickVolumeColumn = 3,
    TickOpenColumn = 4,
    TickCloseColumn = 5,
    TickNatureColumn = 6,
};

// Rows in rising sequence order; strip s, row r shows the row whose sequence is firstOffset +
// s x rowsPerStrip + r, and nothing when no row has it.
struct TickDataBuffer {
    int rowCount { 0 };
    const TickRow* rows { nullptr };  // rowCount rows, the display's
    int firstOffset { 0 };
    int rowsPerStrip { 0 };
    std::vector<int> columnKinds;
    std::int32_t marketId { 0 };
    Veko::STKPTR stock;
    std::set<std::int32_t> singleSideMarkets;
    // The kind of reference price (GetRefPriceByKind) the change and the price colours compare
    // with: "内容窗口.公共参数.合约计算涨跌方式".
    std::int32_t priceChangeKind { 1 };
    // Below 0 the prices show as whole numbers.
    int priceDecimals { 2 };
    double priceMultiplier { 1 };
    double priceDivisor { 1 };
    double volumeDivisor { 1 };
};

}  // namespace zrfunc
