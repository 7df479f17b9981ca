// The T-quote's header line as texts: the days to expiry, then label and value pairs of the
// underlying's name, last price, change, change percentage and volume with open interest (futures
// options, group flag 110) or amount (any other kind). Each value names the report column whose
// colour it takes; labels and the plain texts take the text colour. Pure; any thread.
#pragma once

#include <string>
#include <vector>

namespace zrfunc {

struct TQuoteHeaderItem {
    std::wstring text;
    bool label { false };
    int colourColumn { -1 };  // -1: the plain text colour
};

// What the header shows, the column values already formatted.
struct TQuoteHeaderValues {
    int daysToExpiry { -1 };
    std::wstring name;
    std::wstring last;     // column 4
    std::wstring change;   // column 21
    std::wstring percent;  // column 22
    std::wstring volume;   // column 29
    std::wstring openInterest;  // column 32
    std::wstring amount;   // column 30
    int underlyingLast { 0 };
    double volumeValue { 0 };
    double openInterestValue { 0 };
    double amountValue { 0 };
    int groupFlag { 110 };
};

std::vector<TQuoteHeaderItem> HeaderItems(const TQuoteHeaderValues& values);

}  // namespace zrfunc
