// The sliding standard deviation on prices with a large mean and a small spread, against the
// deviation worked out from each window in two passes; and the bands over it.
#include "QRCalcFeeder.h"
#include "QRCalcFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using qrcalctest::BarsOfCloses;
using qrcalctest::ColumnValues;
using qrcalctest::FormulaFolder;
using qrcalctest::TestFeeder;

namespace calc_deviation_test {

constexpr int Bars = 1000000;
constexpr double Tolerance = 1e-12;

// `count` values spread evenly at random over centre - spread to centre + spread.
std::vector<double> FlatSeries(int count, double centre, double spread, std::uint64_t seed)
{
    std::vector<double> x(static_cast<std::size_t>(count));
    for (double& value : x) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;
        value = centre + (2 * unit - 1) * spread;
    }
    return x;
}

// The squared deviations of the window ending at `last`: its mean first, then the squares.
double TwoPassSquares(const std::vector<double>& x, std::size_t last, int n)
{
    double mean = 0;
    for (std::size_t k = last + 1 - n; k <= last; ++k) mean += x[k];
    mean /= n;
    double squares = 0;
    for (std::size_t k = last + 1 - n; k <= last; ++k) squares += (x[k] - mean) * (x[k] - mean);
    return squares;
}

// The lines of one indicator body on the closes, by output.
std::vector<std::vector<double>> Lines(const std::string& body, const std::vector<double>& closes, int lines)
{
    FormulaFolder folder(qrcalctest::Formulas { { "F", body } }, Bars + 16);
    TestFeeder feeder;
    feeder.bars = BarsOfCloses(closes);
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    std::vector<std::vector<double>> values;
    if (engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0) &&
        engine.Calc(FormulaFolder::Id("F"), outputs))
        for (int k = 0; k < lines; ++k) values.push_back(ColumnValues(outputs[k], 0));
    CalcInterface::DestroyOutObject(&outputs);
    return values;
}

// The first bar whose deviation is off the two-pass one by more than the tolerance, or -1.
long FirstMiss(const std::vector<double>& got, const std::vector<double>& x, int n, int divisor, double scale = 1,
               const std::vector<double>* offset = nullptr)
{
    if (got.size() != x.size()) return 0;
    for (std::size_t i = static_cast<std::size_t>(n - 1); i < x.size(); ++i) {
        const double expected = std::sqrt(TwoPassSquares(x, i, n) / divisor) * scale;
        const double value = offset ? got[i] - (*offset)[i] : got[i];
        if (!(std::fabs(value - expected) <= Tolerance * std::fabs(expected))) return static_cast<long>(i);
    }
    return -1;
}

struct FlatCase {
    const char* name;
    double centre;
    double spread;
};
const FlatCase FlatCases[] = {
    { "3,400 +- 0.5", 3400, 0.5 },
    { "100,000.0 +- 0.01", 100000.0, 0.01 },
};

TEST(CalcDeviation, AMillionFlatBarsAgreeWithTheTwoPassDeviation)
{
    for (const FlatCase& c : FlatCases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> x = FlatSeries(Bars, c.centre, c.spread, 11);
        const auto lines = Lines("A: STD(C, 20);\nB: STDP(C, 5);\nL: STD(C, 300);\n", x, 3);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(FirstMiss(lines[0], x, 20, 19), -1) << "STD(C, 20) at " << FirstMiss(lines[0], x, 20, 19);
        EXPECT_EQ(FirstMiss(lines[1], x, 5, 5), -1) << "STDP(C, 5)";
        EXPECT_EQ(FirstMiss(lines[2], x, 300, 299), -1) << "STD(C, 300)";
    }
}

// The band of a moving average and its deviation runs in one loop: the band less the average is
// the deviation times the factor. The average is of values near zero, so that the difference
// keeps the deviation's digits.
TEST(CalcDeviation, TheBandsOverTheDeviationKeepItsDigits)
{
    for (const FlatCase& c : FlatCases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> x = FlatSeries(Bars, c.centre, c.spread, 23);
        const std::string shift = std::to_string(static_cast<long>(c.centre));
        const auto lines =
            Lines("M: MA(C - " + shift + ", 20);\nU: M + 2 * STD(C, 20);\nW: M - STD(C, 20) * 2;\n", x, 3);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(FirstMiss(lines[1], x, 20, 19, 2, &lines[0]), -1) << "the upper band";
        std::vector<double> negated(lines[2].size());
        for (std::size_t i = 0; i < negated.size(); ++i) negated[i] = lines[0][i] - lines[2][i];
        EXPECT_EQ(FirstMiss(negated, x, 20, 19, 2), -1) << "the lower band";

        // The shipped bands: BOLL's lines lie the deviation off its average, BBIBOLL's the
        // deviation of its own average.
        const auto boll = Lines("BOLL: MA(CLOSE, 20);\nUB: BOLL + 2 * STD(CLOSE, 20);\nLB: BOLL - 2 * STD(CLOSE, 20);\n", x, 3);
        ASSERT_EQ(boll.size(), 3u);
        for (std::size_t i = 19; i < x.size(); i += 997) {
            const double deviation = std::sqrt(TwoPassSquares(x, i, 20) / 19);
            EXPECT_NEAR(boll[1][i], boll[0][i] + 2 * deviation, Tolerance * c.centre) << "bar " << i;
        }
        const auto bbi = Lines("B: (MA(CLOSE, 3) + MA(CLOSE, 6) + MA(CLOSE, 12) + MA(CLOSE, 24)) / 4;\nS: STD(B, 11);\n", x, 2);
        ASSERT_EQ(bbi.size(), 2u);
        std::vector<double> averages(bbi[0].begin() + 23, bbi[0].end());
        std::vector<double> deviations(bbi[1].begin() + 23, bbi[1].end());
        EXPECT_EQ(FirstMiss(deviations, averages, 11, 10), -1) << "STD of BBIBOLL's average";
    }
}

// Bars that are not numbers or not finite leave every window holding them empty; the deviation
// agrees with the two-pass one again once they have left it.
TEST(CalcDeviation, AnEmptyOrInfiniteBarLeavesItsWindowsAndTheDeviationRecovers)
{
    std::vector<double> x = FlatSeries(5000, 100000.0, 0.01, 5);
    const std::size_t bad[] = { 1500, 3100 };
    x[bad[0]] = std::numeric_limits<double>::quiet_NaN();
    x[bad[1]] = std::numeric_limits<double>::infinity();
    const auto lines = Lines("A: STD(C, 20);\n", x, 1);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), x.size());
    for (std::size_t i = 19; i < x.size(); ++i) {
        const bool holds = (i >= bad[0] && i < bad[0] + 20) || (i >= bad[1] && i < bad[1] + 20);
        if (holds) {
            EXPECT_TRUE(std::isnan(lines[0][i])) << "bar " << i;
            continue;
        }
        const double expected = std::sqrt(TwoPassSquares(x, i, 20) / 19);
        EXPECT_NEAR(lines[0][i], expected, Tolerance * expected) << "bar " << i;
    }
}

}  // namespace calc_deviation_test
