#include <gtest/gtest.h>

#include <random>

#include "common/body_fields.h"

namespace sim {
namespace {

TEST(BodyFields, PasswordLoginKeepsEightFieldsTheLastEmpty)
{
    BodyFields b;
    ASSERT_TRUE(b.Parse("1=0|2=u|3=D41D8CD98F00B204E9800998ECF8427E|9=1|10=1511|11=9|14=2|13 ="));
    ASSERT_EQ(b.Size(), 8u);
    EXPECT_EQ(b.Fields().back().first, 13);
    EXPECT_EQ(b.Fields().back().second, "");
    EXPECT_EQ(b.Get(3), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(b.GetInt(10), 1511);
}

TEST(BodyFields, TokenLoginBlankAfterEqualsIsNotPartOfTheValue)
{
    BodyFields b;
    ASSERT_TRUE(b.Parse("1=1|6=3000000000|10=1511|11 = -1"));
    EXPECT_EQ(b.GetInt(11), -1);
    EXPECT_EQ(b.GetInt(6), 3000000000LL);
}

TEST(BodyFields, RepeatsKeepTheirOrder)
{
    BodyFields b;
    ASSERT_TRUE(b.Parse("1=2|2=2000|3=rb2405|2=2100|3=m2409|7=1"));
    EXPECT_EQ(b.GetAll(2), (std::vector<std::string> { "2000", "2100" }));
    EXPECT_EQ(b.GetAll(3), (std::vector<std::string> { "rb2405", "m2409" }));
    EXPECT_EQ(b.Fields()[3].first, 2);
}

TEST(BodyFields, BodyWithoutFieldOneAndBytesKept)
{
    BodyFields b;
    ASSERT_TRUE(b.Parse("7=3"));
    EXPECT_FALSE(b.Has(1));
    ASSERT_TRUE(b.Parse("1=15|3=\xC9\xCF\xBA\xA3|4=a=b"));
    EXPECT_EQ(b.Get(3), "\xC9\xCF\xBA\xA3");
    EXPECT_EQ(b.Get(4), "a=b");
}

TEST(BodyFields, MalformedParts)
{
    for (const char* bad : { "1=0|junk", "1=0|", "=5", "x=1", "1=0||2=1", "-1=0" }) {
        BodyFields b;
        EXPECT_FALSE(b.Parse(bad)) << bad;
        EXPECT_EQ(b.Size(), 0u);
        EXPECT_FALSE(b.Error().empty());
    }
}

TEST(BodyFields, GbkCheck)
{
    EXPECT_TRUE(IsGbkText("1=rb2405"));
    EXPECT_TRUE(IsGbkText("\xC9\xCF\xBA\xA3"));
    EXPECT_FALSE(IsGbkText("\xC9"));
    EXPECT_FALSE(IsGbkText("\x80"));
    EXPECT_FALSE(IsGbkText("\xC9\x7F"));
}

TEST(BodyFields, FuzzedBodiesParseOrFailCleanly)
{
    std::mt19937 rng(99);
    const char alphabet[] = "0123456789=| a\xC9";
    for (int round = 0; round < 20000; ++round) {
        std::string body(rng() % 24, ' ');
        for (auto& c : body)
            c = alphabet[rng() % (sizeof alphabet - 1)];
        BodyFields b;
        if (b.Parse(body)) {
            std::size_t bars = std::count(body.begin(), body.end(), '|');
            EXPECT_EQ(b.Size(), body.empty() ? 0 : bars + 1);
        } else {
            EXPECT_EQ(b.Size(), 0u);
        }
    }
}

}  // namespace
}  // namespace sim
