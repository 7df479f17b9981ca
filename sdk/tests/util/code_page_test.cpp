#include <gtest/gtest.h>

#include <string>

#include "platform/codec.h"
#include "sdk/util/CodePage.h"

TEST(CodePage, GbkRoundTrip)
{
    const char zhong[] = "\xD6\xD0";
    EXPECT_EQ(GbkToWide(zhong), L"\u4E2D");
    EXPECT_EQ(AnsiToWide(zhong), L"\u4E2D");
    EXPECT_EQ(WideToAnsi(L"\u4E2D"), std::string(zhong));
    EXPECT_EQ(WideToUtf8(L"\u4E2D"), "\xE4\xB8\xAD");
}

TEST(CodePage, LengthsAndEmptyTexts)
{
    EXPECT_EQ(AnsiToWide("", -1), L"");
    EXPECT_EQ(AnsiToWide("", 0), L"");
    EXPECT_EQ(AnsiToWide("ComponentList.xml", -1), L"ComponentList.xml");
    EXPECT_EQ(AnsiToWide("abc", 2), L"ab");
    EXPECT_EQ(AnsiToWide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
    EXPECT_EQ(AnsiToWide(nullptr, -1), L"");
    EXPECT_EQ(GbkToWide(""), L"");
    EXPECT_EQ(GbkToWide(nullptr), L"");
    EXPECT_EQ(WideToAnsi(L"ab\0c", 4), std::string("ab\0c", 4));
    EXPECT_EQ(WideToAnsi(L"abc", -1), "abc");
    EXPECT_EQ(WideToAnsi(nullptr, -1), "");
}

TEST(CodePage, InvalidInputIsReplacedNotCut)
{
    // A byte that starts no character, then text that must survive; a lead byte at the end.
    const std::wstring fromGbk = GbkToWide("\xFF" "abc");
    ASSERT_GE(fromGbk.size(), 4u);
    EXPECT_EQ(fromGbk.substr(fromGbk.size() - 3), L"abc");
    EXPECT_EQ(GbkToWide("abc\x81").substr(0, 3), L"abc");
    const std::wstring fromAnsi = AnsiToWide("x\xFFy");
    EXPECT_EQ(fromAnsi.front(), L'x');
    EXPECT_EQ(fromAnsi.back(), L'y');
    // A character GBK cannot hold becomes '?'.
    EXPECT_EQ(WideToAnsi(L"a\U0001F600b"), "a?b");
    // A lone surrogate in UTF-8 becomes U+FFFD.
    EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800)) + L"z"), "\xEF\xBF\xBDz");
}

TEST(CodePage, AnsiFollowsThePlatformSetting)
{
    platform::SetAnsiCodePage(platform::CP_UTF8);
    EXPECT_EQ(AnsiToWide("\xE4\xB8\xAD"), L"\u4E2D");
    EXPECT_EQ(WideToAnsi(L"\u4E2D"), "\xE4\xB8\xAD");
    platform::SetAnsiCodePage(platform::CP_GBK);
    EXPECT_EQ(WideToAnsi(L"\u4E2D"), "\xD6\xD0");
}
