// MD5 in a few hundred bytes of code beside its callers. A plan id is digested once per order,
// on the order's road and with cold caches: the crypto library's unrolled digest there costs
// more in code fetched than in hashing a hundred bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Veko::Account {

std::array<std::uint8_t, 16> CompactMd5(const std::uint8_t* bytes, std::size_t length);

}  // namespace Veko::Account
