// Numbers and texts into wide strings and back. Formats are read the Windows way (`%s` takes a
// wide text, `%I64d` a 64-bit integer); number readers do not depend on the locale.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wintypes.h"

// The whole formatted text, never cut short; empty for a null format.
std::wstring FormatText(const wchar_t* format, ...);
std::wstring IntToWString(int value);
// "%g" when precision is negative, else fixed point with that many decimals, in full.
std::wstring DoubleToWString(int precision, double value);
// `_wtoi` / `_wtof`: 0 when the text does not begin with a number.
int WStringToInt(const std::wstring& text);
double WStringToDouble(const std::wstring& text);
// "0x"/"0X" and at least 8 characters: hexadecimal pairs red, green, blue; else decimal.
COLORREF ParseColorText(const std::wstring& text);
// Characters up to 127 upper-cased, all others unchanged.
std::wstring ToUpperAscii(const std::wstring& text);
// One character, its value taken as signed.
std::wstring CharToWString(char c);
// The local time of that second through wcsftime, at most 63 characters.
std::wstring FormatTime(std::int64_t microseconds, const wchar_t* format);
// Two decimals, with 万 from 10,000 and 亿 from 100,000,000 in magnitude.
void FormatChineseUnits(std::wstring& out, double value);
