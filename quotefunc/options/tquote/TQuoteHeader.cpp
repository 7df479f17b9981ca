/*
 * Turns the already formatted values into an ordered list of texts: the days to expiry first, then
 * each label followed by its value, with the last pairs chosen by the group flag.
 */
#include "options/tquote/TQuoteHeader.h"

namespace zrfunc {

std::vector<TQuoteHeaderItem> HeaderItems(const TQuoteHeaderValues& v)
{
    std::vector<TQuoteHeaderItem> items;
    const auto value = [&](std::wstring text, int column) { items.push_back({ std::move(text), false, column }); };
    const auto label = [&](const wchar_t* text) { items.push_back({ text, true, -1 }); };
    value(v.daysToExpiry < 0 ? std::wstring(L"剩余 -- 天到期") : L"剩余 " + std::to_wstring(v.daysToExpiry) + L" 天到期", -1);
    label(L"标的名称:");
    value(v.name, -1);
    label(L"最新价:");
    value(v.last, 4);
    label(L"涨跌:");
    value(v.change, 21);
    label(L"幅度:");
    // "--" stands alone without a percent sign. The percentage takes the colour of column 21, the
    // same as the change before it.
    value(v.percent == L"--" ? v.percent : v.percent + L"%", 21);
    // Without a last price of the underlying the day's figures mean nothing yet.
    const bool priced = v.underlyingLast != 0;
    // The number only decides whether the text shows: a volume of 0 gives "--" even with a price,
    // and so does any volume while the underlying's last price is 0.
    const auto figure = [&](const std::wstring& text, double number) {
        return priced && number != 0 ? text : std::wstring(L"--");
    };
    if (v.groupFlag == 110) {
        label(L"成交量:");
        value(figure(v.volume, v.volumeValue), 29);
        label(L"持仓量:");
        value(figure(v.openInterest, v.openInterestValue), 32);
    } else {
        label(L"金额:");
        value(figure(v.amount, v.amountValue), 30);
    }
    return items;
}

}  // namespace zrfunc
