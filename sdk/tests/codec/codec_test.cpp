#include "sdk/codec/base64.h"
#include "sdk/codec/md5.h"
#include "sdk/codec/sha256.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// The reference the digest is checked against.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>

using namespace Veko::Utility;

namespace {

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

}  // namespace

TEST(Md5, KnownDigests)
{
    EXPECT_EQ(Md5Hex(nullptr, 0), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Md5Hex(Bytes("abc"), 3), "900150983CD24FB0D6963F7D28E17F72");
    const auto digest = Md5Digest(Bytes("abc"), 3);
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);
}

// The digest is MD5 itself: the RFC 1321 digests, and the crypto library's digest of random
// bytes at every length across the padding's one- and two-block cases and several blocks.
TEST(Md5, EveryLengthIsTheCryptoLibrarysDigest)
{
    const struct {
        const char* text;
        const char* digest;
    } known[] = {
        { "", "D41D8CD98F00B204E9800998ECF8427E" },
        { "a", "0CC175B9C0F1B6A831C399E269772661" },
        { "message digest", "F96B697D7CB7938D525A2F31AAF161D0" },
        { "abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
          "57EDF4A22BE3C955AC49DA2E2107B67A" },
    };
    for (const auto& k : known) EXPECT_EQ(Md5Hex(Bytes(k.text), std::strlen(k.text)), k.digest) << k.text;

    std::mt19937 random(272);
    std::vector<std::uint8_t> bytes(300);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        std::array<std::uint8_t, 16> reference {};
        unsigned int size = 0;
        ASSERT_EQ(EVP_Digest(bytes.data(), length, reference.data(), &size, EVP_md5(), nullptr), 1);
        ASSERT_EQ(size, reference.size());
        ASSERT_EQ(Md5Digest(bytes.data(), length), reference) << length;
    }
}

TEST(Sha256, KnownDigests)
{
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Base64, EncodesRfcVectors)
{
    const std::pair<std::string, std::string> cases[] = {
        { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" },
        { std::string("\xFB\xFF", 2), "+/8=" },
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(Base64EncodeString(plain), text) << plain;
        EXPECT_EQ(Base64EncodeW(reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())),
                  std::wstring(text.begin(), text.end()));
    }
    EXPECT_EQ(Base64EncodeString(reinterpret_cast<const unsigned char*>("x"), -1), "");
}

TEST(Base64, MeasureModeMatchesTheEncoding)
{
    const unsigned char data[] = { 1, 2, 3, 4, 5 };
    for (int length = 0; length <= 5; ++length) {
        const int measured = Base64Encode(nullptr, data, length);
        EXPECT_EQ(measured, (length + 2) / 3 * 4);
        std::string out(static_cast<std::size_t>(measured) + 1, '#');
        EXPECT_EQ(Base64Encode(out.data(), data, length), measured);
        EXPECT_EQ(out[static_cast<std::size_t>(measured)], '\0');
        EXPECT_EQ(out.substr(0, static_cast<std::size_t>(measured)),
                  Base64EncodeString(data, length));
    }
}

TEST(Base64, DecodesLikeTheStoredValuesWereMade)
{
    const std::pair<const char*, std::string> cases[] = {
        { "", "" },
        { "   ", "" },
        { "Zm9vYmFy", "foobar" },
        { "Zg==", "f" },
        { "Zm8=", "fo" },
        { "Zg", "f" },                       // two symbols without padding: one byte
        { "Zm9v\r\nYmFy", "foobar" },        // line breaks and spaces between groups change nothing
        { "  Zm9v YmFy", "foobar" },
        { "=Zm9v", "" },                     // a first symbol "=" gives nothing
        { "Zg==Zm9v", "f" },                 // decoding stops after the group with padding
        { "Zm9v*!Ym\x01" "Fy", "foobar" },   // junk is skipped
        { "+/8=", "\xFB\xFF" },
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(Base64DecodeString(text), bytes) << text;
        EXPECT_EQ(Base64Decode(nullptr, text), static_cast<int>(bytes.size())) << text;
        const std::vector<char> wide = Base64DecodeBytes(std::wstring(text, text + std::strlen(text)));
        EXPECT_EQ(std::string(wide.begin(), wide.end()), bytes) << text;
    }
    EXPECT_EQ(Base64Decode(nullptr, nullptr), 0);

    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (std::size_t length : { 0u, 1u, 2u, 3u, 100u, 256u })
        EXPECT_EQ(Base64DecodeString(Base64EncodeString(all.substr(0, length))), all.substr(0, length));
}

TEST(Base64, WideTextsCountUtf16Bytes)
{
    EXPECT_EQ(Base64EncodeWText(L"A"), L"QQA=");
    const std::wstring text = L"k\u4E2D\U0001F600";
    EXPECT_EQ(Base64EncodeWText(text), Base64EncodeW(reinterpret_cast<const unsigned char*>("k\0\x2DN=\xD8\0\xDE"), 8));
    EXPECT_EQ(Base64DecodeWText(Base64EncodeWText(text)), text);
    // Three bytes give one character; the odd byte is dropped.
    EXPECT_EQ(Base64DecodeWText(L"QQBC"), L"A");
}

TEST(Base64, JunkDecodesWithoutHarm)
{
    std::string junk;
    std::uint32_t x = 12345;
    for (int i = 0; i < 10000; ++i) {
        x = x * 1103515245u + 12345u;
        junk += static_cast<char>((x >> 16) % 255 + 1);
    }
    const int count = Base64Decode(nullptr, junk.c_str());
    EXPECT_EQ(static_cast<int>(Base64DecodeBytes(junk).size()), count);
    EXPECT_LE(count, static_cast<int>(junk.size()));
    Base64DecodeWText(std::wstring(junk.begin(), junk.end()));
}
