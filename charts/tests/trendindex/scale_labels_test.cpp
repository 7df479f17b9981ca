/*
 * Checks the three calculations behind a graph's value scale. ComputeStepLabels picks round values
 * and their place in the range, ScaleUnitOf takes such labels and gives a common unit with its
 * divisor, and ScaleLabelText turns one number into text. One test feeds the first into the
 * second. The calls need no chart stage, and the tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "charts/trendindex/GraphIndex.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace scale_labels_test {

std::vector<double> Values(const std::vector<ScaleLabel>& labels)
{
    std::vector<double> values;
    for (const ScaleLabel& label : labels) values.push_back(label.value);
    return values;
}

TEST(ScaleLabels, StepsGrowUntilFortyPixelsOnEachKindOfRange)
{
    struct Case {
        double top, bottom;
        std::vector<double> labels;
        int decimals;
    };
    // Order counts, as whole vectors are compared: 8 to -3 lists 4 and 8 before 0, and -4 is out
    // of range. Forty pixels exactly is enough: over 100 to 0, a step of 20 is 20 / 100 * 200 =
    // 40.
    const Case cases[] = {
        { 37, 0, { 30, 20, 10, 0 }, 0 },     // step 5 is 27 px, grows to 10
        { -1.2, -7.3, { -6, -4, -2 }, 0 },   // everything below zero
        { 8, -3, { 4, 8, 0 }, 1 },           // spanning zero: 1, doubled twice
        { 100, 0, { 100, 80, 60, 40, 20, 0 }, 0 },
    };
    for (const Case& c : cases) {
        int decimals = -1;
        const std::vector<ScaleLabel> labels = ComputeStepLabels(c.top, c.bottom, 200, decimals);
        EXPECT_EQ(Values(labels), c.labels) << c.top << " " << c.bottom;
        for (const ScaleLabel& label : labels)
            EXPECT_DOUBLE_EQ(label.fraction, (label.value - c.bottom) / (c.top - c.bottom));
    }
}

TEST(ScaleLabels, RangesThatSpanNothingOrAreNotFiniteGiveNoLabelsAndEnd)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double top, bottom;
        int height;
    };
    for (const Case c : { Case { 5, 5, 200 }, Case { nan, 0, 200 }, Case { 1, nan, 200 }, Case { inf, 0, 200 },
                          Case { 10, -inf, 200 }, Case { 10, 0, 0 }, Case { 0, 10, 200 }, Case { 1e300, -1e300, 200 } }) {
        int decimals = 0;
        const std::vector<ScaleLabel> labels = ComputeStepLabels(c.top, c.bottom, c.height, decimals);
        // A finite, rising range only has to return. That is the 1e300 to -1e300 case, whose span
        // of 2e300 still fits a double.
        if (std::isfinite(c.top - c.bottom) && c.top > c.bottom && c.height > 0) continue;
        EXPECT_TRUE(labels.empty()) << c.top << " " << c.bottom;
    }
    // Far from zero with a tiny step: the count stays bounded.
    int decimals = 0;
    // Near 1e15 neighbouring doubles lie 0.125 apart, so small steps are rounded or lost when
    // added.
    EXPECT_LE(ComputeStepLabels(1e15 + 1, 1e15, 200, decimals).size(), 1000u);
    EXPECT_LE(ComputeStepLabels(-1e15, -1e15 - 1, 200, decimals).size(), 1000u);
}

TEST(ScaleLabels, LargeValuesTakeAUnitAndAreDivided)
{
    struct Case {
        double largest;
        const wchar_t* unit;
        double divisor;
    };
    for (const Case c : { Case { 3.5e10, L"X100万", 1e6 }, Case { 5e9, L"X10万", 1e5 }, Case { 5e8, L"X1万", 1e4 },
                          Case { 5e7, L"X1000", 1e3 }, Case { 5e6, L"X100", 1e2 }, Case { 1e6, L"", 1 } }) {
        double divisor = 0;
        EXPECT_EQ(ScaleUnitOf({ { 0, 0 }, { 1, c.largest } }, divisor), c.unit) << c.largest;
        EXPECT_EQ(divisor, c.divisor);
    }
    double divisor = 0;
    int decimals = 0;
    const std::vector<ScaleLabel> volume = ComputeStepLabels(3.5e10, 0, 200, decimals);
    EXPECT_EQ(ScaleUnitOf(volume, divisor), L"X100万");
    EXPECT_EQ(divisor, 1e6);
}

// The shortening acts on whole numbers: 120000 becomes 12 and the sign for ten thousand, while the
// same value with two decimals keeps all its digits.
TEST(ScaleLabels, TenThousandsShortenOnlyFromGraphNumberOne)
{
    EXPECT_EQ(ScaleLabelText(L"%.0f", 120000, 1), L"12万");
    EXPECT_EQ(ScaleLabelText(L"%.0f", 120000, 0), L"120000");
    EXPECT_EQ(ScaleLabelText(L"%.0f", 10000, 2), L"1万");
    EXPECT_EQ(ScaleLabelText(L"%.2f", 120000, 1), L"120000.00");
    EXPECT_EQ(ScaleLabelText(L"%.0f", 1000, 1), L"1000") << "four characters are never shortened";
    EXPECT_EQ(ScaleLabelText(L"%.2f", -0.5, 1), L"-0.50");
}

}  // namespace scale_labels_test
