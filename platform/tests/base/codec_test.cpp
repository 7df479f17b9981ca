#include "platform/codec.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Codec, GbkRoundTripsChineseCharacter)
{
    EXPECT_EQ(GbkToWide("\xD6\xD0"), L"\u4E2D");
    EXPECT_EQ(WideToGbk(L"\u4E2D"), "\xD6\xD0");
}

TEST(Codec, FourByteUtf8BecomesSurrogatePairInUtf16)
{
    const std::wstring w = Utf8ToWide("\xF0\x9F\x98\x80");
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(WideToUtf16LE(w), std::string("\x3D\xD8\x00\xDE", 4));
    EXPECT_EQ(Utf16LEToWide(std::string("\x3D\xD8\x00\xDE", 4)), w);
}

TEST(Codec, InvalidUtf8BecomesReplacementCharacter)
{
    EXPECT_EQ(Utf8ToWide("a\xFF" "b"), L"a\uFFFDb");
    EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}
