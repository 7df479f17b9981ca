// The legs' quantities, the intersection of trading periods and the merge of market times.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/vstock/VStockDefinition.h"

namespace {

using Ints = std::vector<std::int32_t>;

// Index i of begins belongs to index i of ends. The lists may differ in length, as some cases
// below do on purpose, and the defaulted comparison covers both, so a result with a missing or
// extra end fails.
struct Periods {
    Ints begins, ends;
    bool operator==(const Periods&) const = default;
};

Periods Intersect(const Periods& a, const Periods& b)
{
    Periods out;
    zrtools::IntersectTradePeriods(a.begins, a.ends, b.begins, b.ends, out.begins, out.ends);
    return out;
}

// GoogleTest finds this by argument lookup and prints a failed result as "1980-2055 2220-2340 ".
// The loop follows begins, so a begin without an end shows -1 and an end without a begin does not
// show.
void PrintTo(const Periods& p, std::ostream* os)
{
    for (std::size_t i = 0; i < p.begins.size(); ++i) *os << p.begins[i] << "-" << (i < p.ends.size() ? p.ends[i] : -1) << " ";
}

TEST(VStockDefinition, PeriodsIntersectOverMidnightTouchingAndAgainstBrokenLists)
{
    struct Case {
        const char* name;
        Periods a, b, expected;
    };
    // The values are minutes and a day has 1440. In the first case 540-690 becomes 1980-2130 and
    // meets 1980-2055 in 1980-2055, while 780-900 becomes 2220-2340 and fits exactly; 1260-1590
    // meets nothing. Where begins and ends differ in number, the surplus entries have no partner
    // and drop out: 540-690 against 600-800 leaves 600-690.
    const Case cases[] = {
        { "a day list meets a night list: the day shifts into the next day",
          { { 540, 780 }, { 690, 900 } }, { { 1260, 1980, 2220 }, { 1590, 2055, 2340 } }, { { 1980, 2220 }, { 2055, 2340 } } },
        { "the same lists the other way round", { { 1260, 1980, 2220 }, { 1590, 2055, 2340 } }, { { 540, 780 }, { 690, 900 } },
          { { 1980, 2220 }, { 2055, 2340 } } },
        { "touching periods give a zero-length one", { { 540 }, { 600 } }, { { 600 }, { 700 } }, { { 600 }, { 600 } } },
        { "a period across two of the other", { { 540 }, { 900 } }, { { 560, 800 }, { 600, 1000 } }, { { 560, 800 }, { 600, 900 } } },
        { "disjoint days", { { 540 }, { 600 } }, { { 700 }, { 800 } }, {} },
        { "an empty list", {}, { { 540 }, { 600 } }, {} },
        { "begins without ends count their pairs only", { { 540, 780 }, { 690 } }, { { 600 }, { 800 } }, { { 600 }, { 690 } } },
        { "ends without begins", { { 540 }, { 690, 900 } }, { { 600 }, { 800 } }, { { 600 }, { 690 } } },
        { "a list of begins only", { { 540 }, {} }, { { 600 }, { 800 } }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Intersect(c.a, c.b), c.expected);
    }
}

TEST(VStockDefinition, MarketTimesMergeToTheNightSideInEitherOrder)
{
    Veko::BaseMarketData day, night;
    day.StartTime = 900;
    day.EndTime = 1500;
    night.StartTime = 2100;
    night.EndTime = 3900;
    // Hours and minutes are written as one number, so a day adds 2400: 900-1500 becomes 3300-3900,
    // which lies inside 2100-3900. The third order adds the day leg again after the merge has
    // moved to the night side, and it must shift once more to the same 3300-3900.
    const std::vector<std::vector<Veko::BaseMarketData>> orders { { day, night }, { night, day }, { day, night, day } };
    for (const auto& legs : orders) {
        SCOPED_TRACE(legs.size());
        zrtools::VStockTimesMerge merge;
        Veko::BaseMarketData merged;
        // Set to 0 so that the expected 8 must come from AddMarketTimes.
        merged.TimeZone = 0;
        for (const auto& leg : legs) merge.AddMarketTimes(leg, merged);
        EXPECT_EQ(merged.TimeZone, 8);
        EXPECT_EQ(merged.StartTime, 3300);
        EXPECT_EQ(merged.EndTime, 3900);
    }
    // Two day markets narrow to their common hours, start after end included.
    zrtools::VStockTimesMerge merge;
    Veko::BaseMarketData merged, late;
    late.StartTime = 1300;
    late.EndTime = 1600;
    Veko::BaseMarketData early;
    early.StartTime = 800;
    early.EndTime = 1100;
    merge.AddMarketTimes(late, merged);
    merge.AddMarketTimes(early, merged);
    // The later start, 1300, and the earlier end, 1100, are kept as they are; neither is swapped
    // nor moved by a day.
    EXPECT_EQ(merged.StartTime, 1300);
    EXPECT_EQ(merged.EndTime, 1100);
}

TEST(VStockDefinition, LegsWithoutACommonPeriodStayWithoutOneWhateverComesAfter)
{
    zrtools::VStockTimesMerge merge;
    Veko::MarketGroup merged, a, b, c;
    a.TradeBegins = { 540 };
    a.TradeEnds = { 600 };
    b.TradeBegins = { 700 };
    b.TradeEnds = { 800 };
    // This leg covers both earlier ones. If the empty result of the first two were taken for "no
    // leg added yet", 500-900 would appear in merged.
    c.TradeBegins = { 500 };
    c.TradeEnds = { 900 };
    merge.AddPeriods(a, merged);
    EXPECT_EQ(merged.TradeBegins, Ints { 540 });
    merge.AddPeriods(b, merged);
    merge.AddPeriods(c, merged);
    EXPECT_TRUE(merged.TradeBegins.empty());
    EXPECT_TRUE(merged.TradeEnds.empty());
}

TEST(VStockDefinition, AQuantityIsAWholeNumberOfTheSpinRange)
{
    // Leading blanks, a plus sign and trailing text are accepted, and a leading zero stays
    // decimal. The range is 1 to 99999, so 100000 is refused, and a number too long for an int
    // gives nothing instead of a wrapped value.
    const std::pair<const wchar_t*, std::optional<int>> cases[] = {
        { L"1", 1 },          { L"  +7 lots", 7 }, { L"99999", 99999 },  { L"012", 12 },
        { L"", std::nullopt }, { L"abc", std::nullopt }, { L"-5", std::nullopt }, { L"0", std::nullopt },
        { L"100000", std::nullopt }, { L"99999999999", std::nullopt }, { L"+", std::nullopt },
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        EXPECT_EQ(zrtools::LegQuantity(text), expected);
    }
}

TEST(VStockDefinition, ADefaultLegBuysOneOfNothing)
{
    // The key's numbers start at -1, so a leg nobody filled in cannot pass for one in market 0.
    const Veko::Interface::VStockLeg leg;
    EXPECT_EQ(leg.key.MarketID, -1);
    EXPECT_EQ(leg.key.Market, -1);
    EXPECT_EQ(leg.key.Serial, -1);
    EXPECT_TRUE(leg.key.VKCode.empty());
    EXPECT_EQ(leg.direction, 0);
    EXPECT_EQ(leg.quantity, 1.0);
}

}  // namespace
