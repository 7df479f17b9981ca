#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "sdk/util/JsonConvert.h"

namespace {

Json::Value Parse(const std::wstring& text) { return ParseJsonText(text); }

}  // namespace

TEST(JsonConvert, ParseKeepsWhatWasBuiltAndSurvivesDeepNesting)
{
    EXPECT_EQ(Parse(LR"({"a":[1,2]})")[L"a"][1], Json::Value(2));
    EXPECT_TRUE(Parse(L"").isNull());
    EXPECT_EQ(Parse(LR"({"a":1,"b":})")[L"a"], Json::Value(1));
    EXPECT_TRUE(Parse(std::wstring(100000, L'[')).isNull());
    std::wstring objects;
    for (int i = 0; i < 100000; ++i) objects += LR"({"a":)";
    EXPECT_TRUE(Parse(objects).isNull());
}

TEST(JsonConvert, TextForms)
{
    const Json::Value object = Parse(LR"({"b":1,"a":"x"})");
    EXPECT_EQ(JsonToFastText(object), L"{\"a\":\"x\",\"b\":1}\n");
    EXPECT_EQ(JsonValueText(Json::Value(L"abc")), L"abc");
    EXPECT_EQ(JsonValueText(Json::Value(5)), L"5\n");
    EXPECT_EQ(GetTrimmedMemberText(Parse(LR"({"n":"  ab \t","o":5,"e":"   "})"), L"n", L" \t"), L"ab");
    EXPECT_EQ(GetTrimmedMemberText(Parse(LR"({"o":5})"), L"o", L" "), L"");
    EXPECT_EQ(GetTrimmedMemberText(Parse(LR"({"e":"   "})"), L"e", L" "), L"");
}

TEST(JsonConvert, PathWalk)
{
    const Json::Value root = Parse(LR"({"A":{"B":1,"C":{"D":[1]}},"E":5})");
    const Json::Value fallback(L"default");
    const struct {
        const wchar_t* path;
        Json::Value expected;
    } cases[] = {
        { L"jpath:/A/B", Json::Value(1) },       { L"JPath://A//B/", Json::Value(1) }, { L"A/B", Json::Value(1) },
        { L"/E/B", fallback },                    { L"A/X", fallback },                 { L"A/C/D/0", fallback },
        { L"jpath:", root },                      { L"", root },                        { L"x/jpath:", fallback },
    };
    for (const auto& c : cases) EXPECT_EQ(GetJsonByPath(root, c.path, fallback), c.expected) << c.path;
    EXPECT_EQ(GetJsonByPath(Parse(LR"({"A":5})"), L"jpath:/A/B", fallback), fallback);
    EXPECT_EQ(FindJsonByPath(root, L"A/C"), &root[L"A"][L"C"]);
    EXPECT_EQ(FindJsonByPath(Json::Value(3), L"A"), nullptr);
}

TEST(JsonConvert, MapsAndSets)
{
    EXPECT_TRUE(WStringMapToJson({}).isNull());
    EXPECT_EQ(WStringMapToJson({ { L"k", L"v" } }), Parse(LR"({"k":"v"})"));

    std::set<std::wstring> set { L"old" };
    JsonArrayToStringSet(Parse(LR"({"a":"x"})"), set);
    EXPECT_EQ(set, std::set<std::wstring> { L"old" });
    JsonArrayToStringSet(Parse(LR"(["x",1,"y","x"])"), set);
    EXPECT_EQ(set, (std::set<std::wstring> { L"x", L"y" }));

    const Json::Value object = Parse(LR"({"s":"x","n":1,"o":{"s":"y"}})");
    EXPECT_EQ(JsonToWStringMap(object), (std::map<std::wstring, std::wstring> { { L"s", L"x" } }));
    EXPECT_EQ(JsonToWStringMap(Parse(LR"(["a",2,"b"])")), (std::map<std::wstring, std::wstring> { { L"", L"b" } }));
    EXPECT_TRUE(JsonToWStringMap(Json::Value(L"text")).empty());

    std::map<std::wstring, std::wstring> map { { L"old", L"1" } };
    JsonToWStringMap(Parse(LR"(["a"])"), map);
    EXPECT_EQ(map.size(), 1u);
    JsonToWStringMap(object, map);
    EXPECT_EQ(map, (std::map<std::wstring, std::wstring> { { L"s", L"x" } }));

    std::vector<std::wstring> texts { L"old" };
    EXPECT_FALSE(JsonArrayToWStringVector(object, texts));
    EXPECT_EQ(texts, std::vector<std::wstring> { L"old" });
    EXPECT_TRUE(JsonArrayToWStringVector(Parse(LR"(["a",1,"b"])"), texts));
    EXPECT_EQ(texts, (std::vector<std::wstring> { L"a", L"b" }));
}

namespace {

std::vector<std::wstring> Keys(const Json::Value& array, const wchar_t* member)
{
    std::vector<std::wstring> keys;
    for (const Json::Value& element : array) {
        const Json::Value& key = element.isObject() ? element[member] : element;
        keys.push_back(key.isArray() || key.isObject() ? L"#" : key.asString());
    }
    return keys;
}

}  // namespace

TEST(JsonConvert, SortByMemberKinds)
{
    const struct {
        const wchar_t* array;
        bool descending;
        int kind;
        std::vector<std::wstring> keys;
    } cases[] = {
        { LR"([{"p":3},{"p":10},{"p":2}])", false, 1, { L"2", L"3", L"10" } },
        { LR"([{"p":3},{"p":10},{"p":2}])", false, 0, { L"10", L"2", L"3" } },
        { LR"([{"p":"3"},{"p":"10"},{"p":"2"}])", false, 1, { L"2", L"3", L"10" } },
        { LR"([{"p":"3"},{"p":"10"},{"p":"2"}])", false, 0, { L"10", L"2", L"3" } },
        { LR"([{"p":"3"},{"p":"10"},{"p":"2"}])", true, 2, { L"10", L"3", L"2" } },
        { LR"([{"p":1.5},{"p":1.25},{"p":true}])", false, 2, { L"true", L"1.25", L"1.5" } },
        { LR"(["b","a","c"])", true, 0, { L"c", L"b", L"a" } },
        { LR"([{"p":2},{"q":1},{"p":1}])", false, 1, { L"", L"1", L"2" } },
    };
    for (const auto& c : cases) {
        Json::Value array = Parse(c.array);
        SortJsonArrayByMember(array, L"p", c.descending, c.kind);
        EXPECT_EQ(Keys(array, L"p"), c.keys) << c.array << " kind " << c.kind;
    }
}

TEST(JsonConvert, SortKeepsElementsWholeAndSurvivesMixedKinds)
{
    Json::Value array = Parse(LR"([{"p":2,"x":"two"},{"p":1,"x":"one"}])");
    SortJsonArrayByMember(array, L"p", false, 1);
    EXPECT_EQ(array[0][L"x"], Json::Value(L"one"));
    EXPECT_EQ(array[1][L"x"], Json::Value(L"two"));

    // An empty object at position 0 is never moved by its own comparisons.
    Json::Value withEmpty = Parse(LR"([{},{"p":1},null,{"p":0}])");
    SortJsonArrayByMember(withEmpty, L"p", false, 1);
    EXPECT_EQ(withEmpty[0], Json::Value(Json::objectValue));

    Json::Value mixed = Parse(LR"([[1],{"p":[2]},"3",{"p":{"q":1}},7,null,true])");
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_NO_THROW(SortJsonArrayByMember(mixed, L"p", kind == 1, kind));
        EXPECT_EQ(mixed.size(), 7u);
    }
    Json::Value notArray = Parse(LR"({"a":{"p":2},"b":{"p":1}})");
    const Json::Value before = notArray;
    SortJsonArrayByMember(notArray, L"p", false, 1);
    EXPECT_EQ(notArray, before);
}
