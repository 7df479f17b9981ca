#include "sdk/util/TextFormat.h"

#include <cmath>
#include <cstdarg>
#include <ctime>
#include <cwchar>

#include "platform/crt.h"
#include "platform/format.h"

std::wstring FormatText(const wchar_t* format, ...)
{
    if (!format) return {};
    va_list args;
    va_start(args, format);
    std::wstring text = platform::VFormatW(format, args);
    va_end(args);
    return text;
}

std::wstring IntToWString(int value) { return platform::FormatW(L"%d", value); }

std::wstring DoubleToWString(int precision, double value)
{
    if (precision < 0) return platform::FormatW(L"%g", value);
    return platform::FormatW(L"%.*f", precision, value);
}

int WStringToInt(const std::wstring& text) { return _wtoi(text.c_str()); }

double WStringToDouble(const std::wstring& text) { return _wtof(text.c_str()); }

COLORREF ParseColorText(const std::wstring& text)
{
    const bool hex = text.size() >= 8 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X');
    if (!hex) return static_cast<COLORREF>(_wtoi(text.c_str()));
    const auto pair = [&text](size_t at) {
        const std::wstring digits = text.substr(at, 2);
        return static_cast<COLORREF>(platform::WcsToULong(digits.c_str(), nullptr, 16) & 0xFF);
    };
    return pair(2) | (pair(4) << 8) | (pair(6) << 16);
}

std::wstring ToUpperAscii(const std::wstring& text)
{
    std::wstring upper = text;
    for (wchar_t& c : upper) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return upper;
}

std::wstring CharToWString(char c) { return std::wstring(1, static_cast<wchar_t>(static_cast<signed char>(c))); }

std::wstring FormatTime(std::int64_t microseconds, const wchar_t* format)
{
    if (!format) return {};
    const std::time_t seconds = static_cast<std::time_t>(microseconds / 1000000);
    std::tm local {};
    if (!localtime_r(&seconds, &local)) return {};
    wchar_t buffer[64];
    const size_t length = std::wcsftime(buffer, 64, format, &local);
    return std::wstring(buffer, length);
}

void FormatChineseUnits(std::wstring& out, double value)
{
    const double magnitude = std::fabs(value);
    if (magnitude < 10000) {
        out = platform::FormatW(L"%.2f", value);
    } else if (magnitude < 100000000) {
        out = platform::FormatW(L"%.2f万", value / 10000);
    } else {
        out = platform::FormatW(L"%.2f亿", value / 100000000);
    }
}
