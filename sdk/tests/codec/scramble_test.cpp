#include "sdk/codec/scramble.h"

#include <gtest/gtest.h>

#include <string>

using namespace Veko::Utility;

namespace {

std::wstring Scramble(const std::wstring& text, const std::wstring& key)
{
    return ScrambleText(text.c_str(), static_cast<int>(text.size()), key.c_str(), static_cast<int>(key.size()));
}

std::wstring Unscramble(const std::wstring& text, const std::wstring& key)
{
    return UnscrambleText(text.c_str(), static_cast<int>(text.size()), key.c_str(), static_cast<int>(key.size()));
}

}  // namespace

TEST(Scramble, MixesUtf16UnitsWithKeyAndIndex)
{
    // 'A' ^ ('B' + 0) = 0x0003 and 'A' ^ ('B' + 1) = 0x0002, written as UTF-16LE in Base64.
    EXPECT_EQ(Scramble(L"A", L"B"), L"AwA=");
    EXPECT_EQ(Scramble(L"AA", L"B"), L"AwACAA==");
    // A character above U+FFFF scrambles as two units.
    EXPECT_EQ(Scramble(L"\U0001F600", L"\x01"), L"PNgC3g==");
}

TEST(Scramble, UnscrambleGivesTheTextBack)
{
    const std::wstring texts[] = { L"p", L"password123", L"\u5BC6\u7801 \U0001F600 end", std::wstring(100, L'z') };
    const std::wstring keys[] = { L"k", L"account-key", L"\u4E2D" };
    for (const auto& text : texts)
        for (const auto& key : keys)
            EXPECT_EQ(Unscramble(Scramble(text, key), key), text);
    EXPECT_NE(Unscramble(Scramble(L"secret", L"one"), L"two"), L"secret");
}

TEST(Scramble, EmptyKeyOrTextGivesEmptyText)
{
    EXPECT_EQ(Scramble(L"text", L""), L"");
    EXPECT_EQ(Unscramble(L"AwA=", L""), L"");
    EXPECT_EQ(Scramble(L"", L"k"), L"");
    EXPECT_EQ(ScrambleText(nullptr, 3, L"k", 1), L"");
    // Junk decodes to whatever its symbols give ("junk": three bytes, one unit).
    EXPECT_EQ(UnscrambleText(L"!!junk!!", 8, L"k", 1).size(), 1u);
}
