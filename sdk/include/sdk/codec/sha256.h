// SHA-256 digests (over OpenSSL).
#pragma once

#include <string>
#include <string_view>

namespace Veko::Utility {

// The digest of the bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace Veko::Utility
