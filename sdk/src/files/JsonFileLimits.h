#pragma once

#include <cstddef>

namespace Veko::Utility {

// Larger files are refused as unreadable: no settings file comes near it, and the cipher
// counts its lengths in int.
inline constexpr std::size_t kMaxJsonFileBytes = std::size_t { 256 } << 20;

}  // namespace Veko::Utility
