// The calendar-spread matrix's pure parts: the markets of the option text, which futures records
// make a variety and under what name, the order of a variety's months and its main contract,
// the change marks and their ticks, the spread of a cell by price kind and the legs a cell picks.
//
// A matrix row is a QuoteItem whose stockBaseData holds the contract's "FuturesBaseData" record,
// whose flashBits are its change marks (1 last price, 4 bid, 8 ask) and whose
// display.updateStamp is the tick at which they were last set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boards/QuoteItem.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "shell/FlashTicks.h"

namespace zrfunc {

// Marks older than this many flash ticks (shell/FlashTicks.h) are cleared.
inline constexpr int SpreadFlashTicks = 8;
inline constexpr std::int32_t SpreadMarkLast = 1;
inline constexpr std::int32_t SpreadMarkBid = 4;
inline constexpr std::int32_t SpreadMarkAsk = 8;

// Price kinds: the latest prices, buying the spread, selling it.
inline constexpr int SpreadKindLatest = 0;
inline constexpr int SpreadKindBuy = 1;
inline constexpr int SpreadKindSell = 2;

struct VarietyGroup {
    std::wstring code;                      // "2004" of its records
    std::vector<Veko::STKPTR> contracts;    // in the market's order
};

// One leg of the selected pair: leg a (direction 0) is the column contract, leg b (direction 1)
// the row contract.
struct SpreadLeg {
    Veko::STKPTR stock;
    int direction { 0 };
    int weight { 1 };
};

// A price in price units as its contract shows it: over PriceRate, with Deci decimals.
std::wstring SpreadPriceText(std::int32_t units, const Veko::BaseItemData& item);

// The positive leading numbers of the comma-separated parts, in order (a part that is not a
// number counts 0 and is left out).
std::vector<int> SpreadMarketIds(const std::wstring& option);

// A dated future of class A or E ("3015" 65 or 69) with a product code ("2004").
bool IsSpreadFuture(const Json::Value& futures);

// The variety box's text of a product: the contract name's part before its first digit when it
// differs from the code (ASCII letters compared lower-cased), else the code.
std::wstring VarietyEntryText(const std::wstring& code, const std::wstring& name);

// Inserts the row before the first whose order number ("5" of its record, 0 when absent) is
// greater: rows of equal numbers keep their order of insertion.
void InsertByMonthOrder(std::vector<QuoteItem>& rows, QuoteItem row);

// The index of the first row whose record's "2005" is 77 (the main contract); -1 without one.
int MainContractIndex(const std::vector<QuoteItem>& rows);

// The marks of what changed from `stored` to `fresh`.
std::int32_t SpreadChangeMarks(const Veko::DynItemData& stored, const Veko::DynItemData& fresh);

// A spread cell: the column contract's price over the row contract's by kind.
struct SpreadCellValue {
    bool priced { false };       // false: "---" in the flat colour, no second text
    std::wstring text;           // the spread in the row contract's decimals, or "---"
    std::wstring second;         // the smaller whole current volume of the two
    int sign { 0 };              // of the spread: rise, fall or flat colour
};
SpreadCellValue SpreadCellOf(const QuoteItem& row, const QuoteItem& column, int kind);

// Trading periods as begin and end lists of equal length, in the market groups' units.
struct TradingPeriods {
    std::vector<std::int32_t> begins;
    std::vector<std::int32_t> ends;
};

// The common periods of `a` and `b`: for each period of a in order, its overlaps with the
// periods of b in order (a zero-length overlap of touching periods included), the scan of b
// ending at the first that reaches a's end.
TradingPeriods IntersectTradingPeriods(const TradingPeriods& a, const TradingPeriods& b);

// The legs the cell (grid row r, grid column c) picks: leg a the column's contract, leg b the
// row's; none for a header, the diagonal or a cell outside the rows.
std::vector<SpreadLeg> LegsOfCell(int r, int c, int fixedRows, int fixedCols, const std::vector<QuoteItem>& rows);

}  // namespace zrfunc
