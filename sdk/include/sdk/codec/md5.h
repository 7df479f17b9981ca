// MD5 digests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Veko::Utility {

std::array<std::uint8_t, 16> Md5Digest(const std::uint8_t* bytes, std::size_t length);

// The digest as 32 upper-case hexadecimal digits.
std::string Md5Hex(const std::uint8_t* bytes, std::size_t length);

}  // namespace Veko::Utility
