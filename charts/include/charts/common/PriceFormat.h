// The one price format of the chart component. Decimal counts come from the item data, which
// allows a negative count (meaning: no decimals, written as an integer) and any stray number:
// the count is held to 0..10, so that no format asks for billions of digits.
#pragma once

#include <string>

inline constexpr int MaxPriceDecimals = 10;

// 0 for a negative count, 10 above it, else the count.
int ClampPriceDecimals(int decimals);
// "%.<n>f" with the clamped count: "%.2f" for 2, "%.0f" for -1.
std::wstring PriceFormatOf(int decimals);
// The value written with that format; "---" for NaN or an infinity.
std::wstring FormatPrice(double value, int decimals);
