// Texts of the K-line cursor data: amounts in 万, 亿 and 万亿, and the weekday of a date.
#pragma once

#include <string>

// An amount: " 9999.99" below 10^4 (eight characters), then "1.00万", "1.00亿", "1.00万亿".
// Any size fits: the text is not cut to a fixed buffer.
std::wstring FormatKLineAmount(double amount);

// The weekday character of a date, "日" for Sunday to "六" for Saturday; empty for a month
// outside 1 to 12.
std::wstring KLineWeekdayName(int year, int month, int day);
