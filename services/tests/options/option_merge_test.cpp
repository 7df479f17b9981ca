#include <gtest/gtest.h>

#include <string>

#include "options/OptionMerge.h"
#include "sdk/util/JsonConvert.h"

using Veko::Platform::CompareOptionVersions;
using Veko::Platform::LayShippedReplace;

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

Json::Value J(const wchar_t* text) { return ParseJsonText(text); }

}  // namespace

TEST(OptionVersions, ComparePartByPartWithNumbersAsNumbers)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int order;
    };
    const Case cases[] = {
        { L"1.9", L"1.10", -1 },
        { L"1.10", L"1.9", 1 },
        { L"2", L"10", -1 },
        { L"", L"1", -1 },
        { L"", L"", 0 },
        { L"1.9", L"1.9.1", -1 },
        { L"1.2.0", L"1.2", 1 },
        { L"007", L"7", 0 },
        { L"1.a", L"1.b", -1 },
        { L"1.a", L"1.10", 1 },  // text against digits compares as text
        { L"99999999999999999999", L"100000000000000000000", -1 },
        // By UTF-16 code units a surrogate pair comes before U+FF01.
        { L"\U0001F600", L"\uFF01", -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareOptionVersions(c.a, c.b)), c.order) << c.a << L" vs " << c.b;
        EXPECT_EQ(Sign(CompareOptionVersions(c.b, c.a)), -c.order) << c.b << L" vs " << c.a;
    }
}

TEST(OptionVersions, ReplaceIsLaidOverAnOlderDocument)
{
    Json::Value user = J(LR"({"LatestVersion": "1.9", "a": {"b": 0, "c": 2}, "d": 3})");
    const Json::Value shipped = J(LR"({"LatestVersion": "1.10", "Replace": {"a": {"b": 1}, "e": [1]}})");
    ASSERT_TRUE(LayShippedReplace(user, shipped));
    EXPECT_EQ(user, J(LR"({"LatestVersion": "1.10", "a": {"b": 1, "c": 2}, "d": 3, "e": [1]})"));
}

TEST(OptionVersions, MergeIsSkippedForSameOrNewerVersionsAndBadKinds)
{
    struct Case {
        const wchar_t* document;
        const wchar_t* shipped;
    };
    const Case cases[] = {
        { LR"({"LatestVersion": "2", "a": 0})", LR"({"LatestVersion": "2", "Replace": {"a": 1}})" },
        { LR"({"LatestVersion": "1.10", "a": 0})", LR"({"LatestVersion": "1.9", "Replace": {"a": 1}})" },
        { LR"({"a": 0})", LR"({"Replace": {"a": 1}})" },
        { LR"({"a": 0})", LR"({"LatestVersion": 3, "Replace": {"a": 1}})" },
        { LR"({"a": 0})", LR"({"LatestVersion": "2", "Replace": [1]})" },
        { LR"({"a": 0})", LR"({"LatestVersion": "2", "Replace": "a"})" },
        { LR"([1, 2])", LR"({"LatestVersion": "2", "Replace": {"a": 1}})" },
        { LR"("text")", LR"({"LatestVersion": "2", "Replace": {"a": 1}})" },
        { LR"({"a": 0})", LR"([{"LatestVersion": "2"}])" },
    };
    for (const Case& c : cases) {
        Json::Value document = J(c.document);
        const Json::Value before = document;
        EXPECT_FALSE(LayShippedReplace(document, J(c.shipped))) << c.document << L" / " << c.shipped;
        EXPECT_EQ(document, before) << c.document << L" / " << c.shipped;
    }
}

TEST(OptionVersions, AbsentReplaceStillTakesTheShippedVersion)
{
    Json::Value user = J(LR"({"a": 0})");
    ASSERT_TRUE(LayShippedReplace(user, J(LR"({"LatestVersion": "2"})")));
    EXPECT_EQ(user, J(LR"({"LatestVersion": "2", "a": 0})"));
}
