#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sdk/util/JsonComplete.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextSplit.h"

namespace {

Json::Value J(const std::wstring& text) { return ParseJsonText(text); }

}  // namespace

TEST(JsonComplete, MergeMissingMembersCompletesFromTheTemplate)
{
    const struct {
        const wchar_t* templateText;
        const wchar_t* source;
        const wchar_t* expected;
    } cases[] = {
        { LR"({"A":1,"B":{"C":2,"D":3}})", LR"({"B":{"C":5},"E":6})", LR"({"A":1,"B":{"C":5,"D":3},"E":6})" },
        { LR"({"A":{"X":1}})", LR"({"A":null})", LR"({"A":{"X":1}})" },
        { LR"({"A":1})", LR"({"A":null})", LR"({"A":null})" },
        { LR"({"A":[1,2]})", LR"({"A":[3]})", LR"({"A":[3]})" },
        { LR"({"A":1})", L"null", LR"({"A":1})" },
        { L"null", LR"({"A":1})", LR"({"A":1})" },
        // A member whose kind changed on disk stays as the source has it.
        { LR"({"A":{"X":1},"B":2})", LR"({"A":7})", LR"({"A":7,"B":2})" },
        { LR"({"A":{"X":{"Y":1}}})", LR"({"A":{"X":"text"}})", LR"({"A":{"X":"text"}})" },
        { LR"({"A":1})", L"[1,2]", L"[1,2]" },
    };
    for (const auto& c : cases) {
        const Json::Value templateValue = J(c.templateText);
        const Json::Value source = J(c.source);
        EXPECT_EQ(MergeMissingMembers(templateValue, source), J(c.expected)) << c.templateText << " + " << c.source;
        EXPECT_EQ(source, J(c.source)) << "the source is not changed";
    }
}

TEST(JsonComplete, JsonFromWStringMap)
{
    EXPECT_TRUE(JsonFromWStringMap({}).isNull());
    const Json::Value value = JsonFromWStringMap({ { L"b", L"2" }, { L"a", L"\u4E2D" } });
    EXPECT_EQ(value, J(LR"({"a":"中","b":"2"})"));
}

TEST(JsonComplete, SplitQuotedExamples)
{
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> parts;
        bool closed;
    } cases[] = {
        { L"a,,b", { L"a", L"b" }, true },
        { L"'a,b',c", { L"a,b", L"c" }, true },
        { L"'ab", { L"ab" }, false },
        { L"", {}, true },
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> parts;
        EXPECT_EQ(SplitQuoted(c.text, L",", parts), c.closed) << c.text;
        EXPECT_EQ(parts, c.parts) << c.text;
    }
    std::vector<std::wstring> sessions { L"kept" };
    ASSERT_TRUE(SplitQuoted(L"09:00-10:15,10:30-11:30", L",", sessions));
    EXPECT_EQ(sessions, (std::vector<std::wstring> { L"kept", L"09:00-10:15", L"10:30-11:30" }));
}
