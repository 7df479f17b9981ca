// The split rules of a smart order: the children each rule cuts, when it is done, the random
// sizes over many children, the today-first sides, and the parameters that would never end.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "sdk/util/JsonConvert.h"
#include "smartorder/smartorder/SplitOrderAlgorithms.h"

namespace smartordertest {

namespace {

using namespace Veko::AutoOrder;

// The volumes a rule cuts until it is done (at most 100).
std::vector<int> Children(SplitOrderAlgorithmI& rule)
{
    // The limit of 100 turns a rule that never finishes into a failed comparison instead of a test
    // that hangs. Each NextSplit moves the rule on, so a rule can be run through here only once.
    std::vector<int> volumes;
    for (int i = 0; i < 100 && !rule.IsDone(); ++i) volumes.push_back(rule.NextSplit()[L"Volume"].asInt());
    return volumes;
}

TEST(SplitRules, EachRuleCutsItsChildren)
{
    // In the worked example the Volume of 10 is cut down to 9, a multiple of the unit 3, and the
    // rest goes 25, 16, 7. The 7 is within the Volume of 10 and is sent whole, although it is no
    // multiple of 3. In the yesterday-first case the 5 is cut in twos as 2, 2, 1 before today's 3
    // gives 2, 1. That makes 8 of the 10 asked for, because the positions hold no more.
    const struct {
        const char* name;
        SplitKind kind;
        const wchar_t* parameters;
        std::vector<int> children;
    } cases[] = {
        { "fixed, the worked example", SplitKind::Fixed,
          LR"({"VolumeTotal": 25, "Threshold": 5, "Volume": 10, "MiniTradeUnitVol": 3})", { 9, 9, 7 } },
        { "fixed, the total within the threshold", SplitKind::Fixed, LR"({"VolumeTotal": 5, "Threshold": 5, "Volume": 2})", { 5 } },
        { "fixed, a rest within the unit goes whole", SplitKind::Fixed,
          LR"({"VolumeTotal": 8, "Volume": 6, "MiniTradeUnitVol": 3})", { 6, 2 } },
        { "fixed, a later rest within Volume goes whole", SplitKind::Fixed,
          LR"({"VolumeTotal": 12, "Volume": 7, "MiniTradeUnitVol": 3})", { 6, 6 } },
        { "fixed, unit 0 and -2 count as 1", SplitKind::Fixed, LR"({"VolumeTotal": 5, "Volume": 2, "MiniTradeUnitVol": -2})",
          { 2, 2, 1 } },
        { "no split", SplitKind::NoSplit, LR"({"VolumeTotal": 7, "Volume": 2})", { 7 } },
        { "random within the threshold", SplitKind::Random, LR"({"VolumeTotal": 4, "Threshold": 4, "UpperLimit": 2, "LowerLimit": 1})",
          { 4 } },
        { "today first, mode 0", SplitKind::TodayFirst, LR"({"VolumeTotal": 10, "TodayPos": 3, "YesterdayPos": 4})", { 3, 4 } },
        { "yesterday first, mode 1", SplitKind::TodayFirst,
          LR"({"VolumeTotal": 10, "TodayPos": 3, "YesterdayPos": 5, "TodayFirst": false, "Mode": 1, "Volume": 2})",
          { 2, 2, 1, 2, 1 } },
        { "today first, no position", SplitKind::TodayFirst, LR"({"VolumeTotal": 10})", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json::Value parameters = ParseJsonText(c.parameters);
        std::unique_ptr<SplitOrderAlgorithmI> rule;
        // The pointer starts empty and is dereferenced below, so a new kind in the table needs its
        // own case here.
        switch (c.kind) {
        case SplitKind::NoSplit: rule = std::make_unique<SplitOrderAlgNoSplit>(parameters); break;
        case SplitKind::Fixed: rule = std::make_unique<SplitOrderAlgoFixed>(parameters); break;
        case SplitKind::Random: rule = std::make_unique<SplitOrderAlgoRandom>(parameters); break;
        case SplitKind::TodayFirst: rule = std::make_unique<SplitOrderAlgoTodayFirst>(parameters); break;
        }
        EXPECT_EQ(Children(*rule), c.children);
        // This tells a rule that finished from one that the limit in Children cut off.
        EXPECT_TRUE(rule->IsDone());
        // Parameters that split properly must also pass the check, so it may not refuse more than
        // the last test names. Having no position at all is accepted too: the rule is then done at
        // once.
        EXPECT_TRUE(UnsoundSplitParameter(c.kind, parameters).empty());
    }
}

TEST(SplitRules, AChildTellsItsWaitWhatRemainsAndItsSide)
{
    // 10 comes down to 9 for the unit 3, and 25 - 9 leaves 16. The wait travels with the child.
    SplitOrderAlgoFixed fixed(ParseJsonText(LR"({"VolumeTotal": 25, "Threshold": 5, "Volume": 10, "MiniTradeUnitVol": 3,
                                                 "TimeSpan": 1500})"));
    EXPECT_EQ(fixed.NextSplit(), ParseJsonText(LR"({"Volume": 9, "TimeSpan": 1500, "VolumeRemain": 16})"));
    SplitOrderAlgNoSplit whole(ParseJsonText(LR"({"VolumeTotal": 7, "TimeSpan": 1500})"));
    // The wait is 0 despite the TimeSpan of 1500, since no second child follows.
    EXPECT_EQ(whole.NextSplit(), ParseJsonText(LR"({"Volume": 7, "TimeSpan": 0, "VolumeRemain": 0})"));

    SplitOrderAlgoTodayFirst close(ParseJsonText(LR"({"VolumeTotal": 10, "TodayPos": 3, "YesterdayPos": 4, "TimeSpan": 5})"));
    // TodayFlag is 2 for the child closing today's position and 1 for yesterday's. VolumeRemain
    // counts down from VolumeTotal and not from the positions, so it goes 10, 7, 3 and does not
    // reach 0.
    EXPECT_EQ(close.NextSplit(), ParseJsonText(LR"({"Volume": 3, "TodayFlag": 2, "TimeSpan": 5, "VolumeRemain": 7})"));
    EXPECT_EQ(close.NextSplit(), ParseJsonText(LR"({"Volume": 4, "TodayFlag": 1, "TimeSpan": 5, "VolumeRemain": 3})"));
    EXPECT_TRUE(close.IsDone()) << "both positions used up, 3 left";
    // A negative position counts as none, like 0.
    SplitOrderAlgoTodayFirst none(ParseJsonText(LR"({"VolumeTotal": 10, "TodayPos": 0, "YesterdayPos": -1})"));
    EXPECT_TRUE(none.IsDone());
    // Asking a finished rule for another child gives no Volume and no TodayFlag, and the remaining
    // volume stays as it was. IsDone has to be asked first.
    EXPECT_EQ(none.NextSplit(), ParseJsonText(LR"({"TimeSpan": 0, "VolumeRemain": 10})"));
}

TEST(SplitRules, RandomChildrenAreEveryMultipleOfTheUnitBetweenTheLimits)
{
    // The limits in either order; 10,000 children of 9 or less until the last.
    for (const wchar_t* text : { LR"({"VolumeTotal": 60000, "UpperLimit": 10, "LowerLimit": 4, "MiniTradeUnitVol": 3})",
                                 LR"({"VolumeTotal": 60000, "UpperLimit": 4, "LowerLimit": 10, "MiniTradeUnitVol": 3})" }) {
        // Both limits are brought down to multiples of the unit, 10 to 9 and 4 to 3, so the
        // possible sizes are 3, 6 and 9, whichever limit is given first.
        SplitOrderAlgoRandom rule(ParseJsonText(text));
        std::map<int, int> seen;
        int total = 0;
        for (int i = 0; i < 10000 && !rule.IsDone(); ++i) {
            const Json::Value child = rule.NextSplit();
            ++seen[child[L"Volume"].asInt()];
            total += child[L"Volume"].asInt();
            // An ASSERT ends the test at the first wrong remainder, where an EXPECT could report
            // thousands of them.
            ASSERT_EQ(child[L"VolumeRemain"].asInt(), 60000 - total);
        }
        // No odd remainder can add a fourth size, because 60000 and each draw are multiples of 3.
        // The size is checked before the loop below, since seen[volume] would insert a missing
        // key.
        EXPECT_EQ(seen.size(), 3u);
        // With an even spread each size comes up about 3333 times in 10,000 draws. The bound of
        // 2500 lies far enough below that for chance not to fail the test.
        for (const int volume : { 3, 6, 9 }) EXPECT_GT(seen[volume], 2500) << volume;
    }
    // The last child is what remains when the draw is larger.
    SplitOrderAlgoRandom rule(ParseJsonText(LR"({"VolumeTotal": 11, "UpperLimit": 10, "LowerLimit": 10})"));
    // Equal limits make the draw a fixed 10, so 11 leaves 1, and that is sent instead of another
    // 10.
    EXPECT_EQ(Children(rule), (std::vector<int> { 10, 1 }));
}

TEST(SplitRules, ParametersThatWouldNeverEndAreNamed)
{
    // The check returns the name of the parameter at fault and an empty text when there is none. A
    // Volume of 2 with the unit 3 comes down to 0, so each cut would take nothing and the rest
    // would never shrink; an UpperLimit of 2 fails in the same way. A missing value is treated as
    // 0. For the today-first rule Mode decides what is looked at: Volume for 1, UpperLimit for 2,
    // and 7 is itself refused.
    const struct {
        SplitKind kind;
        const wchar_t* parameters;
        const wchar_t* named;
    } cases[] = {
        { SplitKind::NoSplit, LR"({"VolumeTotal": 0})", L"VolumeTotal" },
        { SplitKind::Fixed, LR"({"VolumeTotal": -5, "Volume": 2})", L"VolumeTotal" },
        { SplitKind::Fixed, LR"({"Volume": 2})", L"VolumeTotal" },
        { SplitKind::Fixed, LR"({"VolumeTotal": 10, "Volume": 2, "MiniTradeUnitVol": 3})", L"Volume" },
        { SplitKind::Fixed, LR"({"VolumeTotal": 10, "Volume": -4})", L"Volume" },
        { SplitKind::Random, LR"({"VolumeTotal": 10, "UpperLimit": 2, "LowerLimit": 1, "MiniTradeUnitVol": 3})", L"UpperLimit" },
        { SplitKind::Random, LR"({"VolumeTotal": 10})", L"UpperLimit" },
        { SplitKind::TodayFirst, LR"({"VolumeTotal": 10, "TodayPos": 3, "Mode": 7})", L"Mode" },
        { SplitKind::TodayFirst, LR"({"VolumeTotal": 10, "TodayPos": 3, "Mode": 1})", L"Volume" },
        { SplitKind::TodayFirst, LR"({"VolumeTotal": 10, "TodayPos": 3, "Mode": 2, "UpperLimit": 1, "MiniTradeUnitVol": 2})",
          L"UpperLimit" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnsoundSplitParameter(c.kind, ParseJsonText(c.parameters)), c.named) << testing::PrintToString(c.parameters);
    // What the check lets through ends: the first cut sends a total within the threshold whole.
    EXPECT_EQ(UnsoundSplitParameter(SplitKind::Fixed, ParseJsonText(LR"({"VolumeTotal": 3, "Threshold": 3, "Volume": 0})")), L"");
    // Volume 0 does no harm here because the total of 3 is within the threshold of 3 and leaves as
    // one child, before Volume is needed.
    SplitOrderAlgoFixed rule(ParseJsonText(LR"({"VolumeTotal": 3, "Threshold": 3, "Volume": 0})"));
    EXPECT_EQ(Children(rule), std::vector<int> { 3 });
}

}  // namespace

}  // namespace smartordertest
