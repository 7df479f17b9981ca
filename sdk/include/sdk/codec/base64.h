// Base64 of RFC 4648: standard alphabet, "=" padding, no line breaks.
//
// Decoding never fails: characters outside the alphabet are skipped, and decoding ends at the
// first padding or at the end of the text. Texts of characters count UTF-16LE bytes, as the
// stored values were made on Windows.
#pragma once

#include <string>
#include <vector>

namespace Veko::Utility {

// Writes the text and a terminating zero; returns 4 * ceil(length / 3). With `out` null it
// only returns that number.
int Base64Encode(char* out, const unsigned char* data, int length);
// Empty for a length of 0 or less.
std::string Base64EncodeString(const unsigned char* data, int length);
std::string Base64EncodeString(const std::string& bytes);
std::wstring Base64EncodeW(const unsigned char* data, int length);
// The text's UTF-16LE bytes.
std::wstring Base64EncodeWText(const std::wstring& text);

// Decodes the zero-terminated text; returns the number of bytes. With `out` null it only
// counts them.
int Base64Decode(char* out, const char* text);
std::vector<char> Base64DecodeBytes(const std::string& text);
// The text narrowed through the ANSI code page, then decoded.
std::vector<char> Base64DecodeBytes(const std::wstring& text);
std::string Base64DecodeString(const std::string& text);
// The bytes read as UTF-16LE; an odd trailing byte is dropped.
std::wstring Base64DecodeWText(const std::wstring& text);

}  // namespace Veko::Utility
