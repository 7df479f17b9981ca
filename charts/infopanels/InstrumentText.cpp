/*
 * Turns instrument text into a key, giving a default key when the market part before the comma is
 * empty or not all digits, as in "12a,X".
 */
#include "charts/infopanels/InstrumentText.h"

Veko::STKPTR InstrumentFromText(const std::wstring& text)
{
    Veko::STKPTR key;
    key.FromText(text);
    if (key.MarketID < 0 || key.VKCode.empty()) return Veko::STKPTR();
    std::wstring body = text;
    if (!body.empty() && body.front() == L'(') body.erase(0, 1);
    const std::wstring market = body.substr(0, body.find(L','));
    std::size_t digits = market.size();
    // One wrong character sets the count to 0, and nothing raises it again.
    for (const wchar_t c : market)
        if (c < L'0' || c > L'9') digits = 0;
    if (digits == 0) return Veko::STKPTR();
    return key;
}
