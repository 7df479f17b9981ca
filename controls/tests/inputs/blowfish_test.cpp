// The cipher against OpenSSL's Blowfish (ECB), with each 32-bit half's bytes reversed: our
// blocks are little-endian words, OpenSSL's big-endian.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/rand.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "inputs/Blowfish.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reverses each group of four bytes, so 1 2 3 4 becomes 4 3 2 1. Applying it twice restores the
// input; a tail shorter than four bytes is left alone.
Bytes SwapHalves(Bytes b)
{
    for (size_t i = 0; i + 4 <= b.size(); i += 4) std::reverse(b.begin() + i, b.begin() + i + 4);
    return b;
}

// BF_ecb_encrypt handles one block of 8 bytes per call, hence the loop. The length must be a
// multiple of 8, or the last call would run past both buffers.
Bytes OpenSslEcb(const Bytes& key, const Bytes& plain)
{
    BF_KEY schedule;
    BF_set_key(&schedule, static_cast<int>(key.size()), key.data());
    Bytes out(plain.size());
    for (size_t at = 0; at < plain.size(); at += 8) BF_ecb_encrypt(plain.data() + at, out.data() + at, &schedule, BF_ENCRYPT);
    return out;
}

// The cipher works in place, so the data is taken by value and the caller's copy stays as it was.
Bytes Encrypted(const Bytes& key, Bytes data)
{
    CBlowfish cipher(key.data(), static_cast<std::int16_t>(key.size()));
    EXPECT_EQ(cipher.Encrypt(data.data(), static_cast<std::uint32_t>(data.size())), 1);
    return data;
}

Bytes Random(size_t n)
{
    Bytes b(n);
    EXPECT_EQ(RAND_bytes(b.data(), static_cast<int>(n)), 1);
    return b;
}

}  // namespace

TEST(Blowfish, ZeroKeyAndBlockGiveThePublishedValueWithHalvesReversed)
{
    const Bytes key(8, 0);
    // Published: 4EF99745 6198DD78.
    EXPECT_EQ(Encrypted(key, Bytes(8, 0)), (Bytes { 0x45, 0x97, 0xF9, 0x4E, 0x78, 0xDD, 0x98, 0x61 }));
}

TEST(Blowfish, RandomBuffersMatchOpenSslAndDecryptBack)
{
    // The lengths reach past the 72 bytes that the 18 subkeys of 4 bytes can absorb; at 80 both
    // sides must treat the surplus bytes alike.
    for (size_t keyLength : { 1u, 4u, 8u, 16u, 56u, 72u, 80u }) {
        const Bytes key = Random(keyLength);
        const Bytes plain = Random(8 * 33);
        const Bytes ours = Encrypted(key, plain);
        // The input is swapped as well as the output, since both sides have to see the same words.
        EXPECT_EQ(SwapHalves(ours), OpenSslEcb(key, SwapHalves(plain))) << "key of " << keyLength << " bytes";
        Bytes back = ours;
        CBlowfish cipher(key.data(), static_cast<std::int16_t>(key.size()));
        EXPECT_EQ(cipher.Decrypt(back.data(), static_cast<std::uint32_t>(back.size())), 1);
        EXPECT_EQ(back, plain);
    }
}

// Twelve bytes hold one whole block, but not even that one is changed. Length zero succeeds, with
// a null pointer too.
TEST(Blowfish, LengthsNotAMultipleOfEightAreRefusedUntouched)
{
    const Bytes key { 1, 2, 3, 4 };
    CBlowfish cipher(key.data(), 4);
    Bytes twelve = Random(12);
    const Bytes before = twelve;
    EXPECT_EQ(cipher.Encrypt(twelve.data(), 12), 0);
    EXPECT_EQ(cipher.Decrypt(twelve.data(), 12), 0);
    EXPECT_EQ(twelve, before);
    EXPECT_EQ(cipher.Encrypt(twelve.data(), 0), 1);
    EXPECT_EQ(cipher.Decrypt(nullptr, 0), 1);
}

TEST(Blowfish, BlocksAreEncryptedEachOnTheirOwn)
{
    Bytes block = Random(8);
    Bytes twice = block;
    twice.insert(twice.end(), block.begin(), block.end());
    const Bytes key = Random(9);
    const Bytes out = Encrypted(key, twice);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 8, out.begin() + 8));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), Encrypted(key, block));
}

// The key bytes are used cyclically, so a key and its doubling fill the schedule alike.
TEST(Blowfish, AKeyAndItsRepetitionGiveTheSameSchedule)
{
    const Bytes four { 'k', '7', 'x', '2' };
    const Bytes eight { 'k', '7', 'x', '2', 'k', '7', 'x', '2' };
    const Bytes plain = Random(64);
    EXPECT_EQ(Encrypted(four, plain), Encrypted(eight, plain));
    EXPECT_NE(Encrypted(four, plain), Encrypted(Bytes { 'k', '7', 'x', '3' }, plain));
}

// The length is a signed 16-bit number, so negative values can reach the constructor, which
// throws.
TEST(Blowfish, KeyLengthBelowOneIsRefused)
{
    const unsigned char key[1] { 0 };
    EXPECT_THROW(CBlowfish(key, 0), std::invalid_argument);
    EXPECT_THROW(CBlowfish(key, -3), std::invalid_argument);
}
