// The cursor data's number and date texts.
#include "charts/kline/KLineCursorData.h"

#include <cmath>

#include "platform/format.h"

std::wstring FormatKLineAmount(double amount)
{
    if (!std::isfinite(amount)) return L"------";
    if (amount >= 1e12) return platform::FormatW(L"%.2f万亿", amount / 1e12);
    if (amount >= 1e8) return platform::FormatW(L"%.2f亿", amount / 1e8);
    if (amount >= 1e4) return platform::FormatW(L"%.2f万", amount / 1e4);
    return platform::FormatW(L"%8.2f", amount);
}

std::wstring KLineWeekdayName(int year, int month, int day)
{
    if (month < 1 || month > 12) return {};
    static const wchar_t* const names[] = { L"日", L"一", L"二", L"三", L"四", L"五", L"六" };
    // Gauss's rule counts January and February as months 13 and 14 of the year before.
    int m = month;
    int y = year;
    if (m < 3) {
        m += 12;
        --y;
    }
    const int k = ((y % 100) + 100) % 100;
    const int j = y / 100;
    // Zeller's form: 0 is Saturday.
    const int h = ((day + (13 * (m + 1)) / 5 + k + k / 4 + j / 4 + 5 * j) % 7 + 7) % 7;
    return names[(h + 6) % 7];
}
