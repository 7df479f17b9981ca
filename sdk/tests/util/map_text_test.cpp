#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sdk/util/MapText.h"

using TextMap = std::map<std::wstring, std::wstring>;

TEST(MapText, GettersReadMissingKeysAsEmpty)
{
    const TextMap map { { L"n", L"42x" }, { L"d", L"2.5" }, { L"t", L"TrUe" }, { L"f", L"yes" }, { L"tt", L"true!" } };
    EXPECT_EQ(GetMapText(map, L"n"), L"42x");
    EXPECT_EQ(&GetMapText(map, L"n"), &map.at(L"n"));
    EXPECT_EQ(GetMapText(map, L"missing"), L"");
    EXPECT_EQ(&GetMapText(map, L"missing"), &GetMapText(TextMap {}, L"other"));
    EXPECT_EQ(GetMapInt(map, L"n"), 42);
    EXPECT_EQ(GetMapInt(map, L"missing"), 0);
    EXPECT_EQ(GetMapDouble(map, L"d"), 2.5);
    EXPECT_EQ(GetMapDouble(map, L"missing"), 0.0);
    EXPECT_TRUE(GetMapBool(map, L"t"));
    EXPECT_FALSE(GetMapBool(map, L"f"));
    EXPECT_FALSE(GetMapBool(map, L"tt"));
    EXPECT_FALSE(GetMapBool(map, L"missing"));
}

TEST(MapText, MapToJsonKeepsEveryKeyAsText)
{
    const Json::Value object = MapToJson({ { L"b", L"2" }, { L"a", L"x" } });
    ASSERT_TRUE(object.isObject());
    EXPECT_EQ(object.size(), 2u);
    EXPECT_EQ(object[L"b"], Json::Value(L"2"));
    EXPECT_EQ(object[L"a"], Json::Value(L"x"));
    EXPECT_TRUE(MapToJson({}).isObject());
}
