// Base64 of RFC 4648: standard alphabet, "=" padding, no line breaks.
#pragma once

#include <string>

namespace Veko::Utility {

// Empty for a length of 0 or less.
std::string Base64EncodeString(const unsigned char* data, int length);
std::string Base64EncodeString(const std::string& bytes);
std::wstring Base64EncodeW(const unsigned char* data, int length);

}  // namespace Veko::Utility
