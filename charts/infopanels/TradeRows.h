// What the panels with a trade list share as its parent: reading a tick series into rows of single
// trades, their display order, the hand-over to the list and its scrolling. User-interface thread.
#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

#include "sdk/quote/SeriesRecords.h"
#include "sdk/quote/STKPTR.h"

class CTickListGraph;

namespace Veko {
class DataKey;
}
namespace Veko::Interface {
class BaseQuoteDataSvcI;
}

namespace traderows {

// At most `count` records of the series into `records` (resized to what was read); how many.
// `scratch` holds the stored bytes where they are not the records' own layout.
int Read(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::DataKey& key, int count,
         std::vector<Veko::TickRecord>& records, std::vector<std::uint8_t>& scratch);
// Running totals into single trades, from the last record down to the second.
void Difference(std::vector<Veko::TickRecord>& records);
// The first record's open interest becomes the day's change (the quote block's previous one).
void SubtractPreOpenInterest(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::STKPTR& stock,
                             Veko::TickRecord& first);
// Rows made in series order: kept, or reversed for the newest first.
void Sort(std::vector<int>& order, bool newestFirst);
// The order of n rows as shown: series order, or newest first.
void FillShownOrder(std::vector<int>& order, std::size_t n, bool newestFirst);
// 0 goes to the newest rows; another value keeps the tracked trade's row at the top.
void Scroll(CTickListGraph& list, int rowCount, bool newestFirst, int value, bool repaintNow);
// The row count, a selection and top row within it and the row height given to the list, shown.
void HandOver(CTickListGraph& list, int rowCount, int rowHeight);

}  // namespace traderows
