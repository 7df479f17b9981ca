/*
 * Checks the AES cipher by round trips and by the step number that its exceptions print. Encrypt
 * is called twice per case, first without an output buffer to learn the length and then to write,
 * and Decrypt must give back the same bytes. StepOf turns a failure into a number, so the failure
 * tests can tell one point of failure from another.
 */
#include "sdk/files/AesCipher.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sdk/core/Exception.h"

using namespace Veko::Utility;

namespace {

std::vector<std::uint8_t> Key(std::size_t length)
{
    // The bytes run 1, 8, 15 and so on; even the 32nd is 218, so none wraps and all differ.
    std::vector<std::uint8_t> key(length);
    for (std::size_t i = 0; i < length; ++i)
        key[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return key;
}

// Gives the number after "AES:", so "AES:64" becomes 64, and 0 when nothing was thrown. An
// exception of another type passes through and fails the test.
template <class E, class F>
int StepOf(F&& call)
{
    try {
        call();
    } catch (const E& e) {
        std::wostringstream text;
        e.Print(text);
        const std::wstring printed = text.str();
        EXPECT_EQ(printed.rfind(L"AES:", 0), 0u) << std::string(printed.begin(), printed.end());
        return std::stoi(printed.substr(4));
    }
    return 0;
}

}  // namespace

TEST(AesCipher, RoundTripsEveryKeyLengthAndPlaintextLength)
{
    for (std::size_t keyLength : { 16u, 24u, 32u }) {
        const auto key = Key(keyLength);
        const AesCipher aes(key.data(), key.size());
        for (int length : { 1, 15, 16, 17, 31, 32, 1000 }) {
            std::vector<std::uint8_t> plain(static_cast<std::size_t>(length));
            for (int i = 0; i < length; ++i)
                plain[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 13);
            int cipherLength = 0;
            aes.Encrypt(plain.data(), length, nullptr, &cipherLength);
            // Padding adds 1 to 16 bytes, so whole blocks grow too: 15 gives 16, 16 gives 32 and
            // 1000 gives 1008.
            ASSERT_EQ(cipherLength, (length / 16 + 1) * 16) << length;
            std::vector<std::uint8_t> cipher(static_cast<std::size_t>(cipherLength), 0xEE);
            aes.Encrypt(plain.data(), length, cipher.data(), &cipherLength);

            // The buffer is a block larger than the ciphertext; `backLength` alone tells where the
            // plaintext ends.
            std::vector<std::uint8_t> back(cipher.size() + 16, 0xEE);
            int backLength = 0;
            aes.Decrypt(cipher.data(), back.data(), cipherLength, &backLength);
            ASSERT_EQ(backLength, length) << keyLength << " " << length;
            EXPECT_TRUE(std::equal(plain.begin(), plain.end(), back.begin()));
        }
    }
}

TEST(AesCipher, FailuresCarryTheirStep)
{
    const auto key = Key(16);
    const AesCipher aes(key.data(), key.size());
    std::vector<std::uint8_t> buffer(64);
    const std::uint8_t input[17] = {};

    EXPECT_EQ(StepOf<AESEncryptException>([&] { aes.Encrypt(input, 0, buffer.data()); }), 64);
    EXPECT_EQ(StepOf<AESDecryptException>([&] { aes.Decrypt(input, buffer.data(), 0); }), 125);
    // Lengths that are not whole blocks, and a block whose padding is wrong, fail at the end.
    for (int length : { 1, 15, 16, 17 })
        EXPECT_EQ(StepOf<AESDecryptException>([&] { aes.Decrypt(input, buffer.data(), length); }), 164) << length;

    // AES keys have 16, 24 or 32 bytes. The constructor takes 20 without complaint, and the
    // failure comes with the first Encrypt or Decrypt.
    const auto badKey = Key(20);
    const AesCipher odd(badKey.data(), badKey.size());
    EXPECT_EQ(StepOf<AESEncryptException>([&] { odd.Encrypt(input, 16, buffer.data()); }), 106);
    EXPECT_EQ(StepOf<AESDecryptException>([&] { odd.Decrypt(input, buffer.data(), 16); }), 159);
}
