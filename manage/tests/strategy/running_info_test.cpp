// The detail window's HTML of an instance's running information.
#include <gtest/gtest.h>

#include "StrategyTestKit.h"
#include "manage/strategy/RunningInfoHtml.h"

namespace strategytest {

namespace {

using Veko::Strategy::JsonToHtml;
using Veko::Strategy::RunningInfoToHtml;

// Compares the HTML from JsonToHtml and RunningInfoToHtml with exact texts. JsonToHtml writes an
// object or array as a table and nests a further table for a nested value, down to a limit;
// RunningInfoToHtml puts a heading made from "Title" before the table for "Data".
TEST(StrategyRunningInfo, WritesObjectsInKeyOrderAndArraysByIndex)
{
    EXPECT_EQ(JsonToHtml(Parse(LR"({"b": [true, 2.5], "a": "x"})")),
              L"<table border=0><tr>a<td>：</td>x</tr><tr>b<td>：</td><table border=0><tr><td>0</td><td>：</td>true"
              L"</tr><tr><td>1</td><td>：</td>2.5</tr></table></tr></table>");
}

TEST(StrategyRunningInfo, WritesWholeNumbersAsIntegersAndOthersWithThreeDigits)
{
    // Three significant digits, trailing zeros dropped: 2^40 is 1099511627776 and becomes 1.1e+12
    // although it is whole, because it does not fit a 32-bit integer. -7 and 2.0 do fit and are
    // written as integers.
    const std::vector<std::pair<Json::Value, std::wstring>> cases {
        { Json::Value(1234.5), L"1.23e+03" }, { Json::Value(2.0), L"2" },         { Json::Value(3.14159), L"3.14" },
        { Json::Value(-7), L"-7" },           { Json::Value(false), L"false" },   { Json::Value(), L"" },
        { Json::Value(L"<b>"), L"<b>" },      { Json::Value(Json::Int64(1) << 40), L"1.1e+12" },
        { Json::Value(Json::arrayValue), L"<table border=0></table>" },
    };
    for (const auto& [value, html] : cases) EXPECT_EQ(JsonToHtml(value), html) << value.toFastString();
}

TEST(StrategyRunningInfo, NeedsATitle)
{
    EXPECT_EQ(RunningInfoToHtml(Parse(LR"({"Title": "运行", "Data": {"n": 3}})")),
              L"<h2>运行</h2><br><hr color=green><table border=0><tr>n<td>：</td>3</tr></table>");
    EXPECT_EQ(RunningInfoToHtml(Parse(LR"({"Title": "空"})")), L"<h2>空</h2><br><hr color=green>");
    // No title, a title that is not text, an empty one and a root that is not an object each give
    // an empty result, whatever "Data" holds.
    for (const wchar_t* text : { LR"({"Data": {"n": 3}})", LR"({"Title": 5, "Data": 1})", LR"({"Title": ""})", L"[1]" })
        EXPECT_EQ(RunningInfoToHtml(Parse(text)), L"") << text;
}

TEST(StrategyRunningInfo, StopsAtItsDepthLimit)
{
    // 10^5 levels, built without recursion; nothing below level 512 is written.
    Json::Value deep(L"bottom");
    for (int level = 0; level < 100000; ++level) {
        Json::Value outer(Json::arrayValue);
        outer.append(std::move(deep));
        deep = std::move(outer);
    }
    const std::wstring html = JsonToHtml(deep);
    // These checks are EXPECT, not ASSERT: an early return would skip the loop below and leave
    // 10^5 levels to the destructor.
    EXPECT_EQ(html.find(L"bottom"), std::wstring::npos);
    std::size_t tables = 0;
    for (std::size_t at = html.find(L"<table"); at != std::wstring::npos; at = html.find(L"<table", at + 1)) ++tables;
    EXPECT_EQ(tables, 512u);
    // Taken apart level by level: the value's own destructor would recurse 10^5 times.
    while (deep.isArray() && deep.size() == 1) {
        // Moved out before `deep` is overwritten, so the array being dropped no longer contains
        // the levels below it.
        Json::Value inner = std::move(deep[0u]);
        deep = std::move(inner);
    }
}

}  // namespace

}  // namespace strategytest
