// The stand-in's record sets: the wire's JSON read field by field in its order, and written back.
#include <gtest/gtest.h>

#include "record_set.h"

namespace steptrade {
namespace {

// Each case gives a RecordSet text or edits, then checks what its readers or ToJson return. The
// first object of the JSON array becomes the base, and each later element a record that First and
// Next walk, so an array of three has two records.
TEST(RecordSet, JsonIsReadInItsOrderWithEscapesNumbersAndNulls)
{
    RecordSet set;
    std::string why;
    // The number 2 is kept as the text "2", the surrogate pair d83d de00 joins into one four-byte
    // UTF-8 character, and null counts as a record without fields.
    ASSERT_TRUE(set.FromJson(R"( [ {"3":"6019", "6":2}, {"63":"a\"b\\c\u00e9\ud83d\ude00","x":""}, null ] )", &why)) << why;
    ASSERT_EQ(set.Base().fields.size(), 2u);
    EXPECT_EQ(set.Key(set.Base().fields[1]), "6");
    EXPECT_EQ(set.Value(set.Base().fields[1]), "2");
    ASSERT_EQ(set.RecordCount(), 2u);
    ASSERT_TRUE(set.First());
    EXPECT_EQ(set.Value(set.Current()->fields[0]), "a\"b\\c\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(set.Value(set.Current()->fields[1]), "");
    ASSERT_TRUE(set.Next());
    EXPECT_TRUE(set.Current()->fields.empty());
    EXPECT_FALSE(set.Next());
}

TEST(RecordSet, WhatIsNoRecordSetIsRefusedAndLeavesItEmpty)
{
    const char* bad[] = { "", "[", "[]", "[{]", "{}", "[1]", R"([{"a"}])", R"([{"a":[1]}])", R"([{"a":"b"}]x)",
                          R"([{"a":"\q"}])", R"([{"a":"\u12"}])", R"([{"a":"b"})", R"([{a:"b"}])" };
    for (const char* text : bad) {
        RecordSet set;
        std::string why;
        EXPECT_FALSE(set.FromJson(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
        EXPECT_TRUE(set.Base().fields.empty()) << text;
        EXPECT_EQ(set.RecordCount(), 0u) << text;
    }
}

TEST(RecordSet, SetReplacesAddAppendsAndTheJsonRoundTrips)
{
    RecordSet set;
    set.Set(set.Base(), "3", "x");
    set.Set(set.Base(), "52", "y");
    // Without the last argument Set replaces in place, so "3" keeps its position before "52"; with
    // true, a second "63" is added.
    set.Set(set.Base(), "3", "6012");
    set.Append();
    set.Set(*set.Current(), "63", "z\n\"");
    set.Set(*set.Current(), "63", "again", true);
    EXPECT_EQ(set.ToJson(), R"([{"3":"6012","52":"y"},{"63":"z\u000a\"","63":"again"}])");
    RecordSet back;
    ASSERT_TRUE(back.FromJson(set.ToJson(), nullptr));
    EXPECT_EQ(back.ToJson(), set.ToJson());
    EXPECT_TRUE(set.DeleteCurrent());
    EXPECT_EQ(set.RecordCount(), 0u);
    EXPECT_FALSE(set.DeleteCurrent());
}

TEST(RecordSet, CopiesAreCutAndTerminated)
{
    // The buffer starts without a terminator, so only CopyText can supply it: size 4 leaves three
    // characters, size 1 none.
    char buffer[4] = { 'x', 'x', 'x', 'x' };
    CopyText("abcdef", buffer, 4);
    EXPECT_STREQ(buffer, "abc");
    CopyText("abcdef", buffer, 1);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
}  // namespace steptrade
