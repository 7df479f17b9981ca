// Number texts and UTF-16LE ordering shared by the value and the writers.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Json::detail {

void appendInteger(std::wstring& out, LargestInt value);
void appendUnsigned(std::wstring& out, LargestUInt value);
// "%.17g" in the classic locale; non-finite values as "inf", "-inf", "nan".
void appendReal(std::wstring& out, double value);

// Room the formatters below need at `buffer`: they may write past the end they return.
inline constexpr std::size_t kNumberRoom = 48;
// The same texts into `buffer`; each returns the end of its text.
char* formatInteger(char* buffer, LargestInt value);
char* formatUnsigned(char* buffer, LargestUInt value);
char* formatReal(char* buffer, double value);

// A UTF-16 unit as the number its two little-endian bytes make when read low byte first.
inline unsigned byteKey(unsigned unit) { return ((unit & 0xFF) << 8) | (unit >> 8); }

// The rest of compareUtf16Bytes from the first unequal unit `i`, which both texts have.
int compareUtf16BytesFrom(const wchar_t* a, std::size_t aLength, const wchar_t* b, std::size_t bLength, std::size_t i);

// Compares two texts by their UTF-16LE bytes: <0, 0 or >0. Names that differ in a character
// below U+10000, nearly all, are told apart here.
inline int compareUtf16Bytes(const wchar_t* a, std::size_t aLength, const wchar_t* b, std::size_t bLength)
{
    const std::size_t common = aLength < bLength ? aLength : bLength;
    std::size_t i = 0;
    while (i < common && a[i] == b[i]) ++i;
    if (i == common) return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
    const auto ca = static_cast<std::uint32_t>(a[i]);
    const auto cb = static_cast<std::uint32_t>(b[i]);
    if (ca < 0x10000 && cb < 0x10000) return byteKey(ca) < byteKey(cb) ? -1 : 1;
    return compareUtf16BytesFrom(a, aLength, b, bLength, i);
}

}  // namespace Json::detail
