#include <gtest/gtest.h>

#include "sdk/json/reader.h"
#include "sdk/util/JsonGetters.h"

namespace {

Json::Value Parse(const wchar_t* text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

}  // namespace

TEST(JsonGetters, IntTakesOnlyWholeNumbersInRange)
{
    const Json::Value object = Parse(LR"({"i":7,"r":3.0,"f":3.5,"big":3000000000,"neg":-2147483648,"s":"12","b":true,"n":null})");
    const struct {
        const wchar_t* name;
        int expected;
    } cases[] = {
        { L"i", 7 }, { L"r", 3 }, { L"f", -1 }, { L"big", -1 }, { L"neg", -2147483647 - 1 },
        { L"s", -1 }, { L"b", -1 }, { L"n", -1 }, { L"missing", -1 },
    };
    for (const auto& c : cases) EXPECT_EQ(JsonGetInt(object, c.name, -1), c.expected) << c.name;
}

TEST(JsonGetters, EachGetterWantsItsOwnKind)
{
    const Json::Value object = Parse(LR"({"i":7,"r":2.5,"s":"x","b":true,"n":null})");
    EXPECT_EQ(JsonGetDouble(object, L"i", -1), 7.0);
    EXPECT_EQ(JsonGetDouble(object, L"r", -1), 2.5);
    EXPECT_EQ(JsonGetDouble(object, L"b", -1), -1);
    EXPECT_EQ(JsonGetDouble(object, L"s", -1), -1);
    EXPECT_TRUE(JsonGetBool(object, L"b", false));
    EXPECT_TRUE(JsonGetBool(object, L"i", true));
    EXPECT_FALSE(JsonGetBool(object, L"i", false));
    EXPECT_EQ(JsonGetWString(object, L"s", L"d"), L"x");
    EXPECT_EQ(JsonGetWString(object, L"i", L"d"), L"d");
    EXPECT_TRUE(JsonGetValue(object, L"n", Json::Value(5)).isNull());
    EXPECT_EQ(JsonGetValue(object, L"missing", Json::Value(5)), Json::Value(5));
}

TEST(JsonGetters, ValueThatIsNotAnObjectGivesTheDefault)
{
    const Json::Value values[] = { Json::Value(), Parse(L"[1,2]"), Json::Value(3), Json::Value(L"text") };
    for (const Json::Value& value : values) {
        EXPECT_EQ(JsonGetInt(value, L"a", 9), 9);
        EXPECT_EQ(JsonGetWString(value, L"a", L"d"), L"d");
        EXPECT_EQ(JsonGetValue(value, L"a", Json::Value(1)), Json::Value(1));
    }
}

TEST(JsonGetters, NameWithNulInsideIsReadWhole)
{
    Json::Value object(Json::objectValue);
    const std::wstring name(L"a\0b", 3);
    object[name] = 5;
    object[L"a"] = 1;
    EXPECT_EQ(JsonGetInt(object, name, 0), 5);
    EXPECT_EQ(JsonGetInt(object, L"a", 0), 1);
}

TEST(JsonArrayContains, FindsIntegersWhateverTheirKind)
{
    const Json::Value array = Parse(L"[1000, 4294967295, \"x\", 2.5]");
    EXPECT_TRUE(JsonArrayContains(array, Json::Value(1000)));
    EXPECT_TRUE(JsonArrayContains(array, Json::Value(Json::UInt(1000))));
    EXPECT_TRUE(JsonArrayContains(array, Json::Value(Json::UInt(4294967295u))));
    EXPECT_TRUE(JsonArrayContains(array, Json::Value(L"x")));
    EXPECT_TRUE(JsonArrayContains(array, Json::Value(2.5)));
    EXPECT_FALSE(JsonArrayContains(array, Json::Value(1001)));
    EXPECT_FALSE(JsonArrayContains(array, Json::Value(-1)));
    EXPECT_FALSE(JsonArrayContains(array, Json::Value(L"1000")));
    EXPECT_FALSE(JsonArrayContains(Parse(L"{\"a\": 1000}"), Json::Value(1000)));
    EXPECT_FALSE(JsonArrayContains(Json::Value(), Json::Value(1000)));
}
