#include "platform/codec.h"

#include <gtest/gtest.h>
#include <iconv.h>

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

namespace {

// iconv on its own, as the reference for the GBK tables.
bool IconvGbk(const char* to, const char* from, std::string_view in, std::string& out)
{
    iconv_t cd = iconv_open(to, from);
    char buf[64];
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = buf;
    size_t outLeft = sizeof(buf);
    const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.assign(buf, static_cast<size_t>(outPtr - buf));
    return r != static_cast<size_t>(-1) && inLeft == 0;
}

}  // namespace

TEST(Codec, GbkTablesAgreeWithIconvForEveryPairAndCharacter)
{
    for (unsigned lead = 0x81; lead < 0xFF; ++lead) {
        for (unsigned trail = 0x40; trail < 0xFF; ++trail) {
            const char pair[2] = { static_cast<char>(lead), static_cast<char>(trail) };
            std::string utf32;
            if (!IconvGbk("UTF-32LE", "GBK", std::string_view(pair, 2), utf32)) continue;
            ASSERT_EQ(utf32.size(), 4u);
            const wchar_t want = static_cast<unsigned char>(utf32[0]) | (static_cast<unsigned char>(utf32[1]) << 8);
            ASSERT_EQ(GbkToWide(std::string_view(pair, 2)), std::wstring(1, want)) << lead << "," << trail;
        }
    }
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char in[4] = { static_cast<char>(c & 0xFF), static_cast<char>(c >> 8), 0, 0 };
        std::string gbk;
        const std::string want = IconvGbk("GBK", "UTF-32LE", std::string_view(in, 4), gbk) ? gbk : "?";
        ASSERT_EQ(WideToGbk(std::wstring(1, static_cast<wchar_t>(c))), want) << static_cast<unsigned>(c);
    }
}

TEST(Codec, BadInputGivesReplacementsInEveryConverter)
{
    // GBK: a lead byte with a bad trail, and one cut off at the end, each become U+FFFD
    // and only the lead byte is skipped.
    EXPECT_EQ(GbkToWide("a\x81\x20" "b"), L"a\uFFFD b");
    EXPECT_EQ(GbkToWide("\xD6\xD0\xD6"), L"\u4E2D\uFFFD");
    EXPECT_EQ(GbkToWide(std::string("\0\xFF", 2)), std::wstring(L"\0\uFFFD", 2));
    EXPECT_EQ(WideToGbk(L"a\U0001F600\u4E2D"), "a?\xD6\xD0");
    EXPECT_EQ(WideToGbk(std::wstring(1, static_cast<wchar_t>(0xDC00))), "?");

    // UTF-16LE: lone surrogates keep their unit; an odd last byte is dropped.
    EXPECT_EQ(Utf16LEToWide(std::string("\x00\xD8\x41\x00", 4)), std::wstring(L"\xD800" L"A"));
    EXPECT_EQ(Utf16LEToWide(std::string("\x00\xDC\x00\xD8", 4)), std::wstring(L"\xDC00\xD800"));
    EXPECT_EQ(Utf16LEToWide(std::string("A\x00" "B", 3)), L"A");
    EXPECT_EQ(WideToUtf16LE(std::wstring(1, static_cast<wchar_t>(0x110000))), std::string("\xFD\xFF", 2));

    // UTF-8: truncated and overlong sequences.
    EXPECT_EQ(Utf8ToWide("\xE4\xB8"), L"\uFFFD");
    EXPECT_EQ(Utf8ToWide("\xC0\xAF"), L"\uFFFD\uFFFD");
    EXPECT_EQ(Utf8ToWide("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD");

    // Large mixed text survives a round trip through both paths.
    std::wstring big;
    for (int i = 0; i < 5000; ++i) big += L"abc \u4E2D\u6587 123 \u884C\u60C5\r\n";
    EXPECT_EQ(GbkToWide(WideToGbk(big)), big);
    EXPECT_EQ(Utf16LEToWide(WideToUtf16LE(big + L"\U0001F600")), big + L"\U0001F600");
}

// Texts appended one after another come out as WideToAnsi converts each, in every kind of
// ANSI code page: the tables, UTF-8, iconv (with a character it cannot hold and a text longer
// than one piece), and one it does not know.
TEST(Codec, AnsiAppenderAppendsWhatWideToAnsiGives)
{
    std::wstring longText;
    for (int i = 0; i < 700; ++i) longText += L"ab\u00E9";
    const std::wstring texts[] = { L"\u4E2D\u6587", L"", L"a\U0001F600b", L"\u00E9\u4E2D", longText,
                                   std::wstring(1, static_cast<wchar_t>(0xD800)) };
    const unsigned saved = GetAnsiCodePage();
    for (const unsigned codePage : { CP_GBK, CP_UTF8, 1252u, 950u, 12345u }) {
        SetAnsiCodePage(codePage);
        std::string want;
        for (const std::wstring& text : texts) want += WideToAnsi(text);
        AnsiAppender appender;
        std::string out = "x";
        for (const std::wstring& text : texts) appender.Append(text, out);
        EXPECT_EQ(out, "x" + want) << codePage;
    }
    SetAnsiCodePage(saved);
}
