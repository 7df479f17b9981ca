// Blowfish's initial subkeys: the hexadecimal digits of pi, generated once.
#pragma once

#include <cstdint>

namespace zrctrls::blowfish {

extern const std::uint32_t kInitialP[18];
extern const std::uint32_t kInitialS[4][256];

}  // namespace zrctrls::blowfish
