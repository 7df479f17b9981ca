#include "inputs/KeyDeal.h"

#include <openssl/rand.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace zrctrls {
namespace {

std::function<std::uint64_t()>& SeedSource()
{
    static std::function<std::uint64_t()> source;
    return source;
}

std::uint64_t SystemSeed()
{
    std::uint64_t seed = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&seed);
    std::size_t got = 0;
    while (got < sizeof seed) {
        const ssize_t n = ::getrandom(bytes + got, sizeof seed - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            // A kernel without getrandom: OpenSSL's generator reads the same source.
            if (RAND_bytes(bytes, sizeof seed) != 1) std::abort();  // a guessable layout is worse
            return seed;
        }
    }
    return seed;
}

}  // namespace

void SetKeySeedSourceForTesting(std::function<std::uint64_t()> source) { SeedSource() = std::move(source); }

KeyDeal::KeyDeal() : m_generator(SeedSource() ? SeedSource()() : SystemSeed()) {}

int KeyDeal::Pick(int remaining)
{
    if (remaining <= 1) return 0;
    // Unbiased: draws past the last whole multiple of `remaining` are drawn again.
    const std::uint64_t bound = static_cast<std::uint64_t>(remaining);
    const std::uint64_t ceiling = std::mt19937_64::max() - std::mt19937_64::max() % bound;
    for (;;) {
        const std::uint64_t r = m_generator();
        if (r < ceiling) return static_cast<int>(r % bound);
    }
}

}  // namespace zrctrls
