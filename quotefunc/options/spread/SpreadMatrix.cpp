/*
 * Works out what a matrix of price spreads between futures contracts shows, with free functions
 * that keep no state between calls. The class test, the month order and the search for the main
 * contract read record fields through one tolerant integer reader. InsertByMonthOrder keeps a row
 * list sorted, and the cell functions work on pairs of such rows. In a cell the column's contract
 * is the bought side and the row's the sold one; SpreadCellOf and LegsOfCell must agree on that.
 */
#include "options/spread/SpreadMatrix.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <iterator>


namespace zrfunc {
namespace {

// Takes an integer as it is, cuts a double towards zero and parses text with _wtoi. A missing key,
// a value of no such kind or a record that is not an object gives 0, so callers cannot tell 0 from
// absent.
int SpreadRecordInt(const Json::Value& record, const wchar_t* key)
{
    const Json::Value& value = record.isObject() ? record[key] : Json::Value::null;
    if (value.isIntegral()) return value.asInt();
    if (value.isDouble()) return static_cast<int>(value.asDouble());
    if (value.isString()) return _wtoi(value.asString().c_str());
    return 0;
}

std::wstring SpreadAsciiLower(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}


}  // namespace

std::wstring SpreadPriceText(std::int32_t units, const Veko::BaseItemData& item)
{
    // A zero or negative PriceRate counts as 1, which keeps the division defined. 12345 units at
    // rate 100 with Deci 2 give 123.45.
    const double rate = item.PriceRate > 0 ? item.PriceRate : 1;
    wchar_t text[64] {};
    std::swprintf(text, std::size(text), L"%.*f", std::clamp(item.Deci, 0, 10), units / rate);
    return text;
}

std::vector<int> SpreadMarketIds(const std::wstring& option)
{
    std::vector<int> ids;
    std::size_t start = 0;
    // Equality is allowed so that empty text or a trailing comma still yields one empty part,
    // which parses as 0 and is dropped. "3,x,7" gives 3 and 7.
    while (start <= option.size()) {
        const std::size_t comma = option.find(L',', start);
        const std::wstring part = option.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        const int id = _wtoi(part.c_str());
        if (id > 0) ids.push_back(id);
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    return ids;
}

bool IsSpreadFuture(const Json::Value& futures)
{
    if (!futures.isObject()) return false;
    const int kind = SpreadRecordInt(futures, L"3015");
    if (kind != 65 && kind != 69) return false;
    const Json::Value& code = futures[L"2004"];
    return code.isString() && !code.asString().empty();
}

std::wstring VarietyEntryText(const std::wstring& code, const std::wstring& name)
{
    if (name.empty()) return code;
    const std::size_t digit = name.find_first_of(L"0123456789");
    const std::wstring prefix = digit == std::wstring::npos ? std::wstring() : name.substr(0, digit);
    return SpreadAsciiLower(prefix) != SpreadAsciiLower(code) ? prefix : code;
}

void InsertByMonthOrder(std::vector<QuoteItem>& rows, QuoteItem row)
{
    const int order = SpreadRecordInt(row.stockBaseData, L"5");
    // Finds the right place only in rows that are already in order. Into 1, 3, 3, 5 a new 3 goes
    // just before the 5.
    const auto after = std::find_if(rows.begin(), rows.end(),
                                    [order](const QuoteItem& other) { return SpreadRecordInt(other.stockBaseData, L"5") > order; });
    rows.insert(after, std::move(row));
}

int MainContractIndex(const std::vector<QuoteItem>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (SpreadRecordInt(rows[i].stockBaseData, L"2005") == 77) return static_cast<int>(i);
    return -1;
}

std::int32_t SpreadChangeMarks(const Veko::DynItemData& stored, const Veko::DynItemData& fresh)
{
    std::int32_t marks = 0;
    if (fresh.Now != stored.Now) marks |= SpreadMarkLast;
    if (fresh.Levels[0].BidPrice != stored.Levels[0].BidPrice) marks |= SpreadMarkBid;
    if (fresh.Levels[0].AskPrice != stored.Levels[0].AskPrice) marks |= SpreadMarkAsk;
    return marks;
}

SpreadCellValue SpreadCellOf(const QuoteItem& row, const QuoteItem& column, int kind)
{
    SpreadCellValue cell;
    cell.text = L"---";
    std::int32_t a = 0, b = 0;
    switch (kind) {
    case SpreadKindLatest:
        a = row.quote.Now;
        b = column.quote.Now;
        break;
    case SpreadKindBuy:
        // Buying the spread takes the column at its ask and gives the row at its bid; selling it
        // uses the opposite sides.
        a = row.quote.Levels[0].BidPrice;
        b = column.quote.Levels[0].AskPrice;
        break;
    case SpreadKindSell:
        a = row.quote.Levels[0].AskPrice;
        b = column.quote.Levels[0].BidPrice;
        break;
    default: return cell;
    }
    // A price of 0 counts as no price, so one missing side is enough to leave the cell unpriced.
    if (a == 0 || b == 0) return cell;
    const std::int32_t d = b - a;
    cell.priced = true;
    cell.text = SpreadPriceText(d, row.item);
    cell.sign = d > 0 ? 1 : d < 0 ? -1 : 0;
    const double volume = std::min(std::trunc(row.quote.CurrentVolume), std::trunc(column.quote.CurrentVolume));
    cell.second = std::to_wstring(static_cast<long long>(volume));
    return cell;
}

TradingPeriods IntersectTradingPeriods(const TradingPeriods& a, const TradingPeriods& b)
{
    TradingPeriods common;
    const std::size_t periodsA = std::min(a.begins.size(), a.ends.size());
    const std::size_t periodsB = std::min(b.begins.size(), b.ends.size());
    for (std::size_t i = 0; i < periodsA; ++i)
        for (std::size_t j = 0; j < periodsB; ++j) {
            const std::int32_t lo = std::max(a.begins[i], b.begins[j]);
            const std::int32_t hi = std::min(a.ends[i], b.ends[j]);
            if (hi >= lo) {
                common.begins.push_back(lo);
                common.ends.push_back(hi);
            }
            // Relies on b's periods ascending. With a 540-690 and b 570-600, 630-700 the result is
            // 570-600 and 630-690, and the scan stops there because b has reached 690.
            if (hi >= a.ends[i]) break;
        }
    return common;
}

std::vector<SpreadLeg> LegsOfCell(int r, int c, int fixedRows, int fixedCols, const std::vector<QuoteItem>& rows)
{
    const int row = r - fixedRows, column = c - fixedCols;
    const int count = static_cast<int>(rows.size());
    // Tested before the casts to size_t, which would turn a negative index into a huge one. With
    // one fixed row and one fixed column, cell (1, 3) means row 0 and column 2.
    if (row < 0 || column < 0 || row == column || row >= count || column >= count) return {};
    return { { rows[static_cast<std::size_t>(column)].key, 0, 1 }, { rows[static_cast<std::size_t>(row)].key, 1, 1 } };
}

}  // namespace zrfunc
