// The quote component's Base64 texts (standard alphabet, "=" padding, no line breaks),
// over the SDK's encoder.
#pragma once

#include <cstdint>
#include <string>

namespace Veko::QuoteCom {

// A byte string as 8-bit text, for the proxy server's basic authorization.
std::string Base64EncodeBytes(const std::string& bytes);

// A 24-byte value as wide text, for the quote login answer.
std::wstring Base64EncodeValue24(const std::uint8_t (&value)[24]);

}  // namespace Veko::QuoteCom
