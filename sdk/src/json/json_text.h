// Number texts and UTF-16LE ordering shared by the value and the writers.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Json::detail {

void appendInteger(std::wstring& out, LargestInt value);
void appendUnsigned(std::wstring& out, LargestUInt value);
// "%.17g" in the classic locale; non-finite values as "inf", "-inf", "nan".
void appendReal(std::wstring& out, double value);
// The same text into `buffer`, which holds at least 32 characters; returns its end.
char* formatReal(char* buffer, double value);

// Compares two texts by their UTF-16LE bytes: <0, 0 or >0.
int compareUtf16Bytes(const wchar_t* a, std::size_t aLength, const wchar_t* b, std::size_t bLength);

}  // namespace Json::detail
