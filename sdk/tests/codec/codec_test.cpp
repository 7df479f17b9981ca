#include "sdk/codec/base64.h"
#include "sdk/codec/md5.h"

#include <gtest/gtest.h>

#include <string>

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
