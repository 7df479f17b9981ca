// Texts with U+0000 inside and bytes that are not text reach these helpers from files and
// packets; they must come through whole, without a crash or an exception.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextSplit.h"

TEST(BadInput, TextsWithNulInsideStayWhole)
{
    const std::wstring text(L"a\0b,c", 5);
    std::vector<std::wstring> parts;
    EXPECT_TRUE(SplitText(text, L",", parts));
    EXPECT_EQ(parts, (std::vector<std::wstring> { std::wstring(L"a\0b", 3), L"c" }));
    EXPECT_EQ(ReplaceAll(text, std::wstring(L"\0", 1), L"-"), L"a-b,c");
    EXPECT_EQ(TrimText(std::wstring(L"\0x\0", 3), std::wstring(L"\0", 1)), L"x");
    EXPECT_EQ(WideToUtf8(text), std::string("a\0b,c", 5));
    EXPECT_EQ(AnsiToWide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

TEST(BadInput, JsonTextsThatAreNotJson)
{
    const std::wstring texts[] = {
        std::wstring(L"{\"a\":\"x\0y\"}", 11), L"\uFFFF\uFFFE", L"{\"a\":[1,2", L"]]]]", L"\"\\uD800\"", L"/* open",
        std::wstring(100000, L'['),
    };
    for (const std::wstring& text : texts) {
        Json::Value value;
        ASSERT_NO_THROW(value = ParseJsonText(text)) << text.size();
        EXPECT_NO_THROW(JsonToFastText(value));
    }
}

TEST(BadInput, BytesThatAreNotGbkOrUtf8)
{
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    bytes += "\x81\xE4\xB8";
    const std::wstring fromAnsi = AnsiToWide(bytes);
    EXPECT_GE(fromAnsi.size(), 128u);
    EXPECT_EQ(fromAnsi.substr(0, 3), std::wstring(L"\0\x01\x02", 3));
    EXPECT_FALSE(GbkToWide(bytes.c_str() + 1).empty());
}
