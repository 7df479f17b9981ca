#include <gtest/gtest.h>

#include "frame/menus/CycleParams.h"
#include "sdk/util/JsonConvert.h"

namespace {

TEST(CycleToParams, ChoosesTheCycleAndIntervalOfAUnitAndCount)
{
    const struct {
        int unit;
        int count;
        const wchar_t* params;
    } cases[] = {
        { 143, 7, L"{\"Cycle\":\"KLine_AnyMin\",\"Interval\":\"7\",\"Assigned\":\"1\"}" },
        { 144, 6, L"{\"Cycle\":\"KLine_AnyMin\",\"Interval\":\"360\",\"Assigned\":\"1\"}" },
        { 147, 2, L"{\"Interval\":\"2\",\"Assigned\":\"1\"}" },
        { 143, 15, L"{\"Cycle\":\"KLine_15Min\",\"Interval\":\"15\",\"Assigned\":\"1\"}" },
        { 144, 4, L"{\"Cycle\":\"KLine_4Hour\",\"Interval\":\"4\",\"Assigned\":\"1\"}" },
        { 145, 1, L"{\"Cycle\":\"KLine_Day\",\"Interval\":\"1\",\"Assigned\":\"1\"}" },
        { 145, 3, L"{\"Cycle\":\"KLine_AnyDay\",\"Interval\":\"3\",\"Assigned\":\"1\"}" },
        { 146, 9, L"{\"Cycle\":\"KLine_Week\",\"Interval\":\"9\",\"Assigned\":\"1\"}" },
        { 148, 1, L"{\"Cycle\":\"KLine_Season\",\"Interval\":\"1\",\"Assigned\":\"1\"}" },
        { 149, 1, L"{\"Cycle\":\"KLine_Year\",\"Interval\":\"1\",\"Assigned\":\"1\"}" },
        { 150, 30, L"{\"Cycle\":\"KLine_30Second\",\"Interval\":\"30\",\"Assigned\":\"1\"}" },
        { 150, 10, L"{\"Cycle\":\"KLine_AnySecond\",\"Interval\":\"10\",\"Assigned\":\"1\"}" },
        { 151, 1, L"{\"Interval\":\"1\",\"Assigned\":\"1\"}" },  // an unknown unit has no cycle
    };
    for (const auto& c : cases) {
        Json::Value target;
        CycleToParams(target, c.unit, c.count);
        EXPECT_EQ(target, ParseJsonText(c.params)) << c.unit << " " << c.count;
    }
}

TEST(CycleToParams, WritesOnlyItsThreeMembers)
{
    Json::Value target = ParseJsonText(L"{\"Stock\":\"(1,cu)\",\"Cycle\":\"KLine_Min\"}");
    CycleToParams(target, 145, 1);
    EXPECT_EQ(target[L"Cycle"], Json::Value(L"KLine_Day"));
    EXPECT_EQ(target[L"Stock"], Json::Value(L"(1,cu)"));
    target[L"Cycle"] = L"KLine_Min";
    CycleToParams(target, 147, 3);
    EXPECT_EQ(target, ParseJsonText(L"{\"Stock\":\"(1,cu)\",\"Cycle\":\"KLine_Min\",\"Interval\":\"3\",\"Assigned\":\"1\"}"))
        << "a count without a cycle leaves the member there";
    Json::Value text(L"not an object");
    CycleToParams(text, 143, 1);
    EXPECT_EQ(text, Json::Value(L"not an object"));
}

}  // namespace
