// Conversions between wide texts and the ANSI code page (the platform's setting, GBK by
// default), GBK and UTF-8. Invalid input follows the platform codec's replacement rules; no
// conversion is cut short.
#pragma once

#include <string>

// A length of -1 reads up to the terminating zero.
std::string WideToAnsi(const wchar_t* text, int length = -1);
std::string WideToUtf8(const std::wstring& text);
// A length of -1 reads up to the terminating zero. A null text gives an empty string.
std::wstring AnsiToWide(const char* text, int length = -1);
std::wstring AnsiToWide(const std::string& text);
std::wstring GbkToWide(const char* text);
