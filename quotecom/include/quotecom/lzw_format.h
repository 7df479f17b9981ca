// The "WMC15" LZW stream: its magic and the codes that are not dictionary entries. The
// decoder and the test servers' encoder both read them from here.
#pragma once

#include <cstdint>

namespace Veko::QuoteCom::Lzw {

inline constexpr std::uint8_t kMagic[5] = { 0x57, 0x4D, 0x43, 0x31, 0x35 };
inline constexpr std::uint32_t kEndCode = 256;
inline constexpr std::uint32_t kWidenCode = 257;
inline constexpr std::uint32_t kClearCode = 258;
inline constexpr std::uint32_t kFirstEntry = 259;

}  // namespace Veko::QuoteCom::Lzw
