#include "sdk/codec/md5.h"

#include <cstring>

// MD5 in a few hundred bytes of code. Plan ids are digested on every order's road with cold
// caches, where the crypto library's unrolled digest (and EVP's context setup) costs more in code
// fetched than hashing a hundred bytes.

namespace Veko::Utility {

namespace {

// floor(|sin(i + 1)| * 2^32), step i.
constexpr std::uint32_t Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The rotations of each round's four steps in turn.
constexpr unsigned Turns[4][4] = { { 7, 12, 17, 22 }, { 5, 9, 14, 20 }, { 4, 11, 16, 23 }, { 6, 10, 15, 21 } };

inline std::uint32_t Rotated(std::uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

inline std::uint32_t Word(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

struct State {
    std::uint32_t a { 0x67452301 }, b { 0xefcdab89 }, c { 0x98badcfe }, d { 0x10325476 };

    template <int Round>
    void Steps(const std::uint32_t (&m)[16], std::uint32_t& x, std::uint32_t& y, std::uint32_t& z, std::uint32_t& w)
    {
        for (int i = 0; i < 16; ++i) {
            const int step = Round * 16 + i;
            std::uint32_t f;
            int g;
            if constexpr (Round == 0) {
                f = (y & z) | (~y & w);
                g = i;
            } else if constexpr (Round == 1) {
                f = (w & y) | (~w & z);
                g = (5 * i + 1) & 15;
            } else if constexpr (Round == 2) {
                f = y ^ z ^ w;
                g = (3 * i + 5) & 15;
            } else {
                f = z ^ (y | ~w);
                g = (7 * i) & 15;
            }
            const std::uint32_t moved = y + Rotated(x + f + Sines[step] + m[g], Turns[Round][i & 3]);
            x = w;
            w = z;
            z = y;
            y = moved;
        }
    }

    void Block(const std::uint8_t* block)
    {
        std::uint32_t m[16];
        for (int i = 0; i < 16; ++i) m[i] = Word(block + 4 * i);
        std::uint32_t x = a, y = b, z = c, w = d;
        Steps<0>(m, x, y, z, w);
        Steps<1>(m, x, y, z, w);
        Steps<2>(m, x, y, z, w);
        Steps<3>(m, x, y, z, w);
        a += x;
        b += y;
        c += z;
        d += w;
    }
};

}  // namespace

std::array<std::uint8_t, 16> Md5Digest(const std::uint8_t* bytes, std::size_t length)
{
    static const std::uint8_t kNothing = 0;
    if (!bytes) bytes = &kNothing;
    State state;
    std::size_t whole = length / 64 * 64;
    for (std::size_t at = 0; at < whole; at += 64) state.Block(bytes + at);

    // The rest, the 0x80 mark, zeros and the length in bits: one block or two.
    std::uint8_t tail[128] = {};
    const std::size_t rest = length - whole;
    if (rest) std::memcpy(tail, bytes + whole, rest);
    tail[rest] = 0x80;
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(length) * 8;
    for (int i = 0; i < 8; ++i) tail[tailSize - 8 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    state.Block(tail);
    if (tailSize == 128) state.Block(tail + 64);

    std::array<std::uint8_t, 16> digest;
    const std::uint32_t words[4] = { state.a, state.b, state.c, state.d };
    for (int i = 0; i < 16; ++i) digest[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
    return digest;
}

std::string Md5Hex(const std::uint8_t* bytes, std::size_t length)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(32);
    for (std::uint8_t b : Md5Digest(bytes, length)) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

}  // namespace Veko::Utility
