/*
 * Checks the text replacement and space removal helpers and the merging of JSON members against
 * small literal inputs, with no fixture or state shared between the tests.
 */
#include <gtest/gtest.h>

#include "frame/util/TextRoutines.h"
#include "sdk/util/JsonConvert.h"

namespace {

TEST(ReplaceAllText, NeverMatchesWhatAReplacementWrote)
{
    // In the first row each of the three letters becomes two, giving six; a search that looked
    // again at its own output would never end.
    const struct {
        std::wstring text, from, to, result;
    } cases[] = {
        { L"aaa", L"a", L"aa", L"aaaaaa" },
        { L"abab", L"ab", L"b", L"bb" },
        { L"a b  c", L" ", L"", L"abc" },
        { L"xyz", L"q", L"r", L"xyz" },
        { L"abc", L"", L"x", L"abc" },  // nothing to look for: unchanged, and no endless loop
        { L"", L"a", L"b", L"" },
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceAllText(c.text, c.from, c.to), c.result) << c.text;
}

TEST(RemoveSpaces, DropsOnlyPlainSpaces)
{
    EXPECT_EQ(RemoveSpaces(L" 上证 指数\t1 "), L"上证指数\t1");
}

TEST(CopyJsonMembers, AssignsMembersOfAnObjectOrOfEachElementByName)
{
    Json::Value target = ParseJsonText(L"{\"A\":1,\"Keep\":true}");
    CopyJsonMembers(ParseJsonText(L"{\"A\":2,\"B\":\"b\"}"), target);
    EXPECT_EQ(target, ParseJsonText(L"{\"A\":2,\"B\":\"b\",\"Keep\":true}"));

    // A null target becomes an object here, unlike the number 5 below, which is left as it is.
    Json::Value fromArray;
    // A is first 1 and then 3, while B keeps its 1 because the last element does not name it.
    CopyJsonMembers(ParseJsonText(L"[{\"A\":1,\"B\":1},7,{\"A\":3}]"), fromArray);
    EXPECT_EQ(fromArray, ParseJsonText(L"{\"A\":3,\"B\":1}")) << "later elements win; non-objects add nothing";

    Json::Value untouched(5);
    CopyJsonMembers(ParseJsonText(L"{\"A\":1}"), untouched);
    EXPECT_EQ(untouched, Json::Value(5));
    Json::Value empty(Json::objectValue);
    CopyJsonMembers(Json::Value(L"text"), empty);
    EXPECT_EQ(empty, Json::Value(Json::objectValue));
}

}  // namespace
