// Small functions that several control classes share, and the titles of the trade windows an
// order operation may come from. Internal to the library.
#pragma once

#include <string>

#include "platform/wingdi.h"

// Copies at most `size` - 1 characters of `source` and a terminating zero into `dest`; the
// number copied. Nothing written and 0 for a size below 1, a null source or destination.
int CopyWideStringTruncated(wchar_t* dest, int size, const wchar_t* source);

// Fills the triangle (left, top), (right, top), ((left + right) / 2, bottom) in RGB(132,132,132),
// without outline: the arrow of a header cell that opens a drop-down list.
void FillDownTriangle(HDC dc, RECT rect);

// Reads the field at `position` of a "|"-separated CP936 text into `field` (16 bytes): at most
// its first 15 bytes, spaces trimmed at both ends. A "|" inside a double-byte character does
// not end the field, and a lone lead byte at the end is never read past. Answers the position
// after the "|" that ended it, or of the terminating zero; null gives null and empty text.
const char* ReadBarSeparatedField(const char* position, char field[16]);

// The MD5 digest of the text's bytes as 32 upper-case hexadecimal digits; empty for null.
std::string Md5HexString(const char* text);

// The title of the first trade window class whose name occurs in `text`; empty when none does.
std::wstring TradeWindowTitle(const std::wstring& text);
