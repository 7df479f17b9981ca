/*
 * Formats prices with a clamped number of decimals; PriceFormatOf(2) gives "%.2f".
 */
#include "charts/common/PriceFormat.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"

int ClampPriceDecimals(int decimals) { return std::clamp(decimals, 0, MaxPriceDecimals); }

std::wstring PriceFormatOf(int decimals) { return L"%." + std::to_wstring(ClampPriceDecimals(decimals)) + L"f"; }

std::wstring FormatPrice(double value, int decimals)
{
    // Infinity and NaN would otherwise print as words.
    if (!std::isfinite(value)) return L"---";
    return platform::FormatW(L"%.*f", ClampPriceDecimals(decimals), value);
}
