#include <gtest/gtest.h>

#include <string>

#include "FieldReaders.h"

namespace {

using namespace Veko::TraderApi;

struct ReaderCase {
    const char* name;
    std::string text;
    std::size_t width;
    bool raw;
    std::string field;  // what is copied
    std::string rest;   // what the reader answers
};

class FieldReaderTable : public testing::TestWithParam<ReaderCase> {};

TEST_P(FieldReaderTable, CopiesOneFieldAndAnswersTheRest)
{
    const ReaderCase& c = GetParam();
    std::string out(c.width + 8, '#');
    const char* rest = c.raw ? NextRawField(c.text.c_str(), out.data(), c.width) : NextField(c.text.c_str(), out.data(), c.width);
    EXPECT_EQ(std::string(out.c_str()), c.field);
    EXPECT_EQ(std::string(rest), c.rest);
    // Never written past the width.
    EXPECT_EQ(out[c.width], '#');
}

// "\xB5\xC7" is one GBK character; "\xB5\x7C" one whose second byte is "|".
INSTANTIATE_TEST_SUITE_P(Readers, FieldReaderTable, testing::Values(
    ReaderCase { "Trimmed", "  ab c  |next", 16, false, "ab c", "next" },
    ReaderCase { "RawKeepsSpaces", " 12 |next", 16, true, " 12 ", "next" },
    ReaderCase { "LastField", "abc", 16, false, "abc", "" },
    ReaderCase { "EmptyField", "|x", 16, false, "", "x" },
    ReaderCase { "EmptyText", "", 16, false, "", "" },
    ReaderCase { "CutAtWidthLessOne", "abcdefgh|x", 5, false, "abcd", "x" },
    ReaderCase { "DoubleByteKeptWhole", "ab\xB5\xC7|x", 5, false, "ab\xB5\xC7", "x" },
    ReaderCase { "LeadByteAtCutDropped", "abc\xB5\xC7|x", 5, false, "abc", "x" },
    ReaderCase { "NothingAfterTheCut", "abc\xB5\xC7" "d|x", 5, false, "abc", "x" },
    ReaderCase { "TrailByteIsNoSeparator", "a\xB5\x7C" "b|x", 16, false, "a\xB5\x7C" "b", "x" },
    ReaderCase { "LoneLeadByteAtEnd", "ab\xB5", 16, false, "ab\xB5", "" },
    ReaderCase { "WidthOne", "abc|x", 1, false, "", "x" }),
    [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(NextToken, ReadsToAnySeparatorOrTheEnd)
{
    char host[64];
    char port[16];
    const char* rest = NextToken(" host :41205", ':', host);
    EXPECT_STREQ(host, "host");
    rest = NextToken(rest, '\0', port);
    EXPECT_STREQ(port, "41205");
    EXPECT_STREQ(rest, "");
}

TEST(NextToken, TextWithoutSeparatorIsOneField)
{
    char field[8];
    const char* text = "abcdefghijk";
    const char* rest = NextToken(text, '@', field);
    EXPECT_STREQ(field, "abcdefg");
    EXPECT_EQ(rest, text + 11);
}

}  // namespace
