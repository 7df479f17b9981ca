#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonMerge.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace json_merge_test {

namespace {

Json::Value J(const std::wstring& text) { return ParseJsonText(text); }

using Options = std::map<std::wstring, std::wstring>;

}  // namespace

TEST(JsonMerge, OverlayWinsLevelByLevel)
{
    const struct {
        const wchar_t* overlay;
        const wchar_t* base;
        const wchar_t* expected;
    } cases[] = {
        { LR"({"a":1,"o":{"x":1}})", LR"({"a":0,"b":2,"o":{"x":0,"y":0}})", LR"({"a":1,"b":2,"o":{"x":1,"y":0}})" },
        { LR"({"l":[1]})", LR"({"l":[5,6]})", LR"({"l":[1]})" },
        { LR"({"n":null})", LR"({"n":3})", LR"({"n":null})" },
        { LR"(5)", LR"({"a":1})", LR"({"a":1})" },
        { LR"({"a":1})", LR"(null)", LR"({"a":1})" },
        // A member whose kind changed: the overlay replaces it.
        { LR"({"o":{"x":1}})", LR"({"o":7,"k":1})", LR"({"o":{"x":1},"k":1})" },
        { LR"({"o":{"x":1}})", LR"({"o":[1,2]})", LR"({"o":{"x":1}})" },
        { LR"({"a":1})", LR"("text")", LR"({"a":1})" },
        { LR"([1,2])", LR"([3])", LR"([1,2])" },
    };
    for (const auto& c : cases) {
        const Json::Value overlay = J(c.overlay), base = J(c.base);
        Json::Value merged;
        ASSERT_NO_THROW(merged = MergeJsonValues(overlay, base)) << c.overlay << " over " << c.base;
        EXPECT_EQ(merged, J(c.expected)) << c.overlay << " over " << c.base;
        EXPECT_EQ(base, J(c.base));
        EXPECT_EQ(overlay, J(c.overlay));
    }
}

TEST(JsonMerge, BaseWinsUnlessOptionsNameTheMember)
{
    const Json::Value base = J(LR"({"a":0,"n":null})");
    const Json::Value overlay = J(LR"({"a":1,"n":5,"c":3})");
    const struct {
        Options options;
        const wchar_t* expected;
    } cases[] = {
        { {}, LR"({"a":0,"n":5,"c":3})" },
        { { { L"OverWrite", L"true" }, { L"DataKeys", L"a" } }, LR"({"a":1,"n":5,"c":3})" },
        { { { L"OverWrite", L"TRUE" }, { L"DataKeys", L"x,,\"a\"" } }, LR"({"a":1,"n":5,"c":3})" },
        { { { L"OverWrite", L"false" }, { L"DataKeys", L"a" } }, LR"({"a":0,"n":5,"c":3})" },
        { { { L"OverWrite", L"true" } }, LR"({"a":0,"n":5,"c":3})" },
    };
    for (const auto& c : cases) EXPECT_EQ(MergeJsonWithOptions(base, overlay, c.options), J(c.expected)) << c.expected;
}

TEST(JsonMerge, DataKeysReachOnlyTheFirstLevel)
{
    const Json::Value base = J(LR"({"o":{"a":0},"a":0})");
    const Json::Value overlay = J(LR"({"o":{"a":1,"b":2},"a":1})");
    const Options options { { L"OverWrite", L"true" }, { L"DataKeys", L"a" } };
    EXPECT_EQ(MergeJsonWithOptions(base, overlay, options), J(LR"({"o":{"a":0,"b":2},"a":1})"));
}

TEST(JsonMerge, BaseOfAnotherKindStays)
{
    const struct {
        const wchar_t* base;
        const wchar_t* overlay;
        const wchar_t* expected;
    } cases[] = {
        { LR"({"o":7})", LR"({"o":{"x":1}})", LR"({"o":7})" },
        { LR"({"o":[1]})", LR"({"o":{"x":1}})", LR"({"o":[1]})" },
        { LR"(3)", LR"({"a":1})", LR"(3)" },
        { LR"([1])", LR"([2,3])", LR"([1])" },
        { LR"({"a":1})", LR"(null)", LR"({"a":1})" },
        { LR"({"a":1})", LR"("x")", LR"({"a":1})" },
    };
    for (const auto& c : cases) {
        Json::Value merged;
        ASSERT_NO_THROW(merged = MergeJsonWithOptions(J(c.base), J(c.overlay), {})) << c.base;
        EXPECT_EQ(merged, J(c.expected)) << c.base << " with " << c.overlay;
    }
}

TEST(JsonMerge, MatchesByContainedMembers)
{
    const struct {
        const wchar_t* pattern;
        const wchar_t* value;
        bool expected;
    } cases[] = {
        { LR"({"s":"x"})", LR"({"s":"x","t":1})", true },
        { LR"({"s":"x"})", LR"({"s":"y"})", false },
        { LR"({"s":"x"})", LR"({})", false },
        { LR"({"l":[{"k":1}]})", LR"({"l":[{"k":1,"m":2}]})", true },
        { LR"({"l":[{"k":1}]})", LR"({"l":[{"k":2}]})", false },
        { LR"({"l":[null,{"k":1}]})", LR"({"l":[5,{"k":1}]})", true },
        { LR"({"l":[1,2,3]})", LR"({"l":[7,8,9]})", true },
        { LR"({"l":[{"k":1},{"k":2}]})", LR"({"l":[{"k":9}]})", true },
        { LR"({"o":{"a":1}})", LR"({"o":{"a":1,"b":2}})", true },
        { LR"({"o":{}})", LR"({"o":5})", true },
        { LR"({"n":null})", LR"({"n":null})", true },
        { LR"({"n":null})", LR"({"n":0})", false },
        { LR"(null)", LR"(5)", true },
        { LR"({})", LR"([1])", true },
        { LR"("x")", LR"({"a":1})", true },
        // Kinds that changed answer false instead of raising.
        { LR"({"s":"x"})", LR"(5)", false },
        { LR"({"s":"x"})", LR"([1])", false },
        { LR"({"o":{"a":1}})", LR"({"o":"text"})", false },
        { LR"({"l":[{"k":1}]})", LR"({"l":{"k":1}})", false },
        { LR"({"l":[{"k":1}]})", LR"({"l":[7]})", false },
    };
    for (const auto& c : cases) {
        bool matched = !c.expected;
        ASSERT_NO_THROW(matched = JsonMatches(J(c.pattern), J(c.value))) << c.pattern << " in " << c.value;
        EXPECT_EQ(matched, c.expected) << c.pattern << " in " << c.value;
    }
}

}  // namespace json_merge_test
