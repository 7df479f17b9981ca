// Calculations: values and empties of the built-in functions, warm-ups and recursions.
#include "QRCalcFeeder.h"
#include "QRCalcFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using qrcalctest::BarsOfCloses;
using qrcalctest::ColumnValues;
using qrcalctest::FormulaFolder;
using qrcalctest::TestFeeder;

namespace calc_test {

const double E = std::numeric_limits<double>::quiet_NaN();

struct ValueCase {
    const char* expression;
    std::vector<double> closes;
    std::vector<double> expected;
};

// The values of one formula "X: expression;" on bars; none when it does not calculate.
std::vector<double> EvaluateOn(const std::string& expression, const std::vector<HisBar>& bars)
{
    FormulaFolder folder(qrcalctest::Formulas { { "F", "X: " + expression + ";\n" } }, 1000000);
    TestFeeder feeder;
    feeder.bars = bars;
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    std::vector<double> values;
    if (engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0) &&
        engine.Calc(FormulaFolder::Id("F"), outputs))
        values = ColumnValues(outputs[0], 0);
    CalcInterface::DestroyOutObject(&outputs);
    return values;
}

// The same on bars whose prices are the closes.
std::vector<double> Evaluate(const std::string& expression, const std::vector<double>& closes)
{
    return EvaluateOn(expression, BarsOfCloses(closes));
}

TEST(CalcValues, FunctionsWindowsAndRecursions)
{
    const std::vector<double> one5 { 1, 2, 3, 4, 5 };
    const ValueCase cases[] = {
        { "MA(C, 3)", one5, { E, E, 2, 3, 4 } },
        { "EMA(C, 2)", { 1, 2, 3 }, { 1, 5.0 / 3, 23.0 / 9 } },
        { "SMA(C, 3, 1)", { 10, 20 }, { 10, 40.0 / 3 } },
        { "STD(C, 8)", { 2, 4, 4, 4, 5, 5, 7, 9 }, { E, E, E, E, E, E, E, std::sqrt(32.0 / 7) } },
        { "STDP(C, 8)", { 2, 4, 4, 4, 5, 5, 7, 9 }, { E, E, E, E, E, E, E, 2 } },
        { "STD(C, 1)", { 2, 4 }, { E, E } },
        { "REF(C, 2)", one5, { E, E, 1, 2, 3 } },
        { "WMA(C, 3)", one5, { E, E, 14.0 / 6, 20.0 / 6, 26.0 / 6 } },
        { "SUM(C, 2)", one5, { E, 3, 5, 7, 9 } },
        { "SUM(C, 0)", one5, { 1, 3, 6, 10, 15 } },
        { "HHV(C, 2)", { 3, 1, 2, 5, 4 }, { E, 3, 2, 5, 5 } },
        { "LLV(C, 2)", { 3, 1, 2, 5, 4 }, { E, 1, 1, 2, 4 } },
        { "AVEDEV(C, 3)", { 1, 2, 6 }, { E, E, 2 } },
        { "COUNT(C > 2, 3)", one5, { E, E, 1, 2, 3 } },
        { "EVERY(C > 1, 2)", one5, { E, 0, 1, 1, 1 } },
        { "EXIST(C > 4, 2)", one5, { E, 0, 0, 0, 1 } },
        { "CROSS(C, 2.5)", { 1, 3, 2, 4, 5 }, { E, 1, 0, 1, 0 } },
        { "BARSLAST(C > 3)", { 1, 4, 2, 2, 5 }, { E, 0, 1, 2, 0 } },
        { "VALUEWHEN(C > 3, C * 10)", { 1, 4, 2, 5, 1 }, { E, 40, 40, 50, 50 } },
        { "DMA(C, 0.5)", { 2, 4, 8 }, { 2, 3, 5.5 } },
        // A recursion starts at the first value and an empty input keeps its state.
        { "EMA(REF(C, 1), 3)", { 1, 2, 4, 8 }, { E, 1, 1.5, 2.75 } },
        { "SMA(IF(C = 3, 1 / 0, C), 2, 1)", { 2, 4, 3, 6 }, { 2, 3, E, 4.5 } },
        { "MA(IF(C = 3, 1 / 0, C), 2)", { 1, 2, 3, 4, 5, 6 }, { E, 1.5, E, E, 4.5, 5.5 } },
        // Values: domains, empties, logic and constants.
        { "C / (C - 2)", { 1, 2, 4 }, { -1, E, 2 } },
        { "LN(C - 2)", { 1, 2, std::exp(1.0) + 2 }, { E, E, 1 } },
        { "LOG(C)", { -1, 100 }, { E, 2 } },
        { "SQRT(C - 2)", { 1, 6 }, { E, 2 } },
        { "POW(C - 3, 0.5)", { 1, 7 }, { E, 2 } },
        { "EXP(C * 1000)", { 1 }, { E } },
        { "IF(C / (C - 2) > 0, 1, 2)", { 1, 2, 4 }, { 2, E, 1 } },
        { "C > 2 AND C < 5", { 1, 3, 6 }, { 0, 1, 0 } },
        { "NOT (C > 2) OR REF(C, 1) > 100", { 1, 3 }, { E, 0 } },
        { "BETWEEN(C, 4, 2)", { 1, 3, 4, 5 }, { 0, 1, 1, 0 } },
        { "MOD(C, 3) + ROUND(2.5) + FLOOR(-1.5) + CEILING(1.2) + SIGN(-C)", { 4 }, { 1 + 3 - 2 + 2 - 1 } },
        { "MOD(C, 0)", { 4 }, { E } },
        { "MAX(C, 3) - MIN(C, 3) + ABS(-C)", { 1, 5 }, { 3, 7 } },
        { "RGB(255, 1, 300)", { 1 }, { 255 + 256 + 255 * 65536 } },
        { "7", { 1, 2 }, { 7, 7 } },
        { "DATE + TIME / 10000", { 1 }, { 20270101 } },
        { "WEEKDAY", { 1, 2 }, { 5, 6 } },  // 2027-01-01 is a Friday
        { "BARPOS * 100 + BARCOUNT * 10 + ISLAST", { 1, 2, 3 }, { 130, 230, 331 } },
        { "PERIOD", { 1 }, { 7 } },
    };
    for (const ValueCase& c : cases) {
        const std::vector<double> got = Evaluate(c.expression, c.closes);
        EXPECT_TRUE(qrcalctest::SameSeries(got, c.expected, 1e-12))
            << c.expression << ": " << qrcalctest::Show(got) << " expected " << qrcalctest::Show(c.expected);
    }
}

}  // namespace calc_test

namespace calc_test {

TEST(CalcWindows, MovingSumsOfZerosAreExactlyZero)
{
    for (const char* expression : { "MA(C, 2)", "SUM(C, 2)", "SUM(C, 0) - SUM(C, 0)" }) {
        const std::vector<double> got = Evaluate(expression, { 0.1, 0.2, 0, 0, 0 });
        ASSERT_EQ(got.size(), 5u) << expression;
        EXPECT_EQ(got[3], 0.0) << expression;
        EXPECT_EQ(got[4], 0.0) << expression;
    }
    EXPECT_EQ(Evaluate("SUM(C, 0)", { 0, 0, 0 }), (std::vector<double> { 0, 0, 0 }));
    // A long series: the window fills with zeros far from the first bars and from a recount.
    std::vector<double> closes;
    for (int i = 0; i < 700; ++i) closes.push_back(i >= 430 && i < 470 ? 0.0 : 0.1 * (i % 7) + 0.3);
    for (const char* expression : { "MA(C, 5)", "SUM(C, 5)" }) {
        const std::vector<double> got = Evaluate(expression, closes);
        ASSERT_EQ(got.size(), closes.size()) << expression;
        for (int i = 434; i < 470; ++i) EXPECT_EQ(got[i], 0.0) << expression << " bar " << i;
        EXPECT_GT(got[470], 0.0) << expression;
    }
}

// Huge values pass through the window, then small ones follow: the error the huge ones left in
// the running sum does not stay.
TEST(CalcWindows, MovingSumErrorDoesNotStayWithTheSeries)
{
    std::vector<double> closes;
    std::uint64_t seed = 11;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    for (int i = 0; i < 3000; ++i) closes.push_back(1e12 * (1 + next()));
    for (int i = 0; i < 6000; ++i) closes.push_back(1 + next());
    const std::vector<HisBar> bars = qrcalctest::BarsOfCloses(closes);
    for (const int n : { 5, 50 }) {
        const std::vector<double> ma = EvaluateOn("MA(C, " + std::to_string(n) + ")", bars);
        const std::vector<double> sum = EvaluateOn("SUM(C, " + std::to_string(n) + ")", bars);
        ASSERT_EQ(ma.size(), closes.size());
        ASSERT_EQ(sum.size(), closes.size());
        double worst = 0;
        for (std::size_t i = 5000; i < closes.size(); ++i) {
            long double exact = 0;
            for (std::size_t k = i + 1 - n; k <= i; ++k) exact += closes[k];
            worst = std::max(worst, static_cast<double>(std::fabs(sum[i] - exact) / exact));
            worst = std::max(worst, static_cast<double>(std::fabs(ma[i] - exact / n) / (exact / n)));
        }
        EXPECT_LT(worst, 1e-13) << "window " << n;
    }
}

double SquaredDeviations(const double* w, int n)
{
    double mean = 0;
    for (int k = 0; k < n; ++k) mean += w[k];
    mean /= n;
    double squares = 0;
    for (int k = 0; k < n; ++k) squares += (w[k] - mean) * (w[k] - mean);
    return squares;
}

// The windows that slide (the moving sums, STD, HHV and LLV past 32 bars, COUNT) against their
// definitions, over a walk with empty values in it.
TEST(CalcWindows, SlidingWindowsEqualTheirDefinitions)
{
    std::vector<HisBar> bars = qrcalctest::RandomWalkBars(700, 31, 2020, 0.03, 100);
    std::vector<double> x;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Empty stretches: one bar, then more than a window; and a bar just before the bars
        // that the engine takes up as a block (256 at a time).
        if (i == 100 || (i >= 300 && i < 360) || i == 510) bars[i].close = std::nan("");
        x.push_back(bars[i].close);
    }
    struct Case {
        const char* expression;
        int n;
        double (*of)(const double* w, int n);
    };
    const Case cases[] = {
        { "MA(C, 7)", 7, [](const double* w, int n) { double s = 0; for (int k = 0; k < n; ++k) s += w[k]; return s / n; } },
        { "SUM(C, 40)", 40, [](const double* w, int n) { double s = 0; for (int k = 0; k < n; ++k) s += w[k]; return s; } },
        { "STD(C, 20)", 20, [](const double* w, int n) { return std::sqrt(SquaredDeviations(w, n) / (n - 1)); } },
        { "STDP(C, 3)", 3, [](const double* w, int n) { return std::sqrt(SquaredDeviations(w, n) / n); } },
        { "HHV(C, 45)", 45, [](const double* w, int n) { return *std::max_element(w, w + n); } },
        { "LLV(C, 45)", 45, [](const double* w, int n) { return *std::min_element(w, w + n); } },
        { "HHV(C, 5)", 5, [](const double* w, int n) { return *std::max_element(w, w + n); } },
        { "COUNT(C > 3500, 30)", 30, nullptr },
    };
    for (const Case& c : cases) {
        const std::vector<double> got = EvaluateOn(c.expression, bars);
        ASSERT_EQ(got.size(), x.size()) << c.expression;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const int first = static_cast<int>(i) - c.n + 1;
            bool whole = first >= 0;
            for (int k = std::max(first, 0); whole && k <= static_cast<int>(i); ++k) whole = !std::isnan(x[k]);
            if (!whole) {
                EXPECT_TRUE(std::isnan(got[i])) << c.expression << " bar " << i;
                continue;
            }
            double expected = 0;
            if (c.of) expected = c.of(&x[first], c.n);
            else
                for (int k = first; k <= static_cast<int>(i); ++k) expected += x[k] > 3500;
            EXPECT_NEAR(got[i], expected, 1e-9 * std::max(1.0, std::fabs(expected))) << c.expression << " bar " << i;
        }
    }
}

// Values whose squared deviations overflow leave the deviation empty while they are in the
// window, and only then.
TEST(CalcWindows, DeviationsComeBackAfterAnOverflowingStretch)
{
    std::vector<double> closes;
    for (int i = 0; i < 60; ++i) closes.push_back((i >= 20 && i < 25 ? 1e200 : 1) * (1 + 0.5 * (i % 3)));
    for (const bool sample : { true, false }) {
        const std::vector<double> got = Evaluate(sample ? "STD(C, 5)" : "STDP(C, 5)", closes);
        ASSERT_EQ(got.size(), closes.size());
        for (int i = 4; i < 60; ++i) {
            if (i >= 20 && i < 29) {
                EXPECT_TRUE(std::isnan(got[i])) << "bar " << i;
                continue;
            }
            const double expected = std::sqrt(SquaredDeviations(&closes[i - 4], 5) / (sample ? 4 : 5));
            EXPECT_NEAR(got[i], expected, 1e-12) << "bar " << i;
        }
    }
}

// EMA, SMA and DMA bar by bar as they are defined: an empty input gives an empty value and
// keeps the state, a value that is not finite is empty and starts the recursion again.
TEST(CalcRecursions, RecursionsEqualTheirDefinitionsAcrossEmptyAndOverflowingBars)
{
    std::vector<HisBar> bars = qrcalctest::RandomWalkBars(900, 17, 2020, 0.03, 100);
    std::vector<double> x;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Empty bars inside the runs a recursion makes at a time, and a stretch of them.
        if (i == 100 || i == 170 || i == 171 || (i >= 300 && i < 360) || i == 899) bars[i].close = std::nan("");
        x.push_back(bars[i].close);
    }
    struct Case {
        const char* expression;
        double scale;
        double (*next)(double x, double y);
    };
    const Case cases[] = {
        { "EMA(C, 12)", 1, [](double x, double y) { const double w = 2.0 / 13; return w * x + (1 - w) * y; } },
        { "SMA(C, 3, 1)", 1, [](double x, double y) { return (1 * x + 2.0 * y) / 3; } },
        { "DMA(C, 0.25)", 1, [](double x, double y) { return 0.25 * x + (1 - 0.25) * y; } },
        // Swings wider by half at every bar and overflows every few bars.
        { "SMA(C * 1E300, 2, 5)", 1e300, [](double x, double y) { return (5 * x + -3.0 * y) / 2; } },
    };
    for (const Case& c : cases) {
        const std::vector<double> got = EvaluateOn(c.expression, bars);
        ASSERT_EQ(got.size(), x.size()) << c.expression;
        double y = E;
        int restarts = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            double expected = E;
            if (!std::isnan(x[i])) {
                const double in = x[i] * c.scale;
                expected = std::isnan(y) ? in : c.next(in, y);
                if (!std::isfinite(expected)) {
                    expected = E;
                    ++restarts;
                }
                y = expected;
            }
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(got[i])) << c.expression << " bar " << i;
            } else {
                EXPECT_EQ(got[i], expected) << c.expression << " bar " << i;
            }
        }
        if (c.scale != 1) {
            EXPECT_GT(restarts, 20) << c.expression;
        }
    }
}

// The last two bars of a calculation always go one at a time, the other bars a chunk at a time
// where a fast path allows it. So each bar of a calculation over a whole series must equal, bit
// for bit, the last bar of a calculation over the series up to it: a fast path that rounds,
// starts or stops otherwise than the bar-by-bar steps shows here.
TEST(CalcFastPaths, EveryBarEqualsTheLastBarOfACalculationEndingThere)
{
    const char* expressions[] = {
        "STD(C, 20)", "STDP(C, 3)", "STD(C, 1500)", "MA(C, 5)", "SUM(C, 7)", "EMA(C, 12)",
        "SMA(C, 3, 1)", "DMA(C, 0.25)", "HHV(H, 9)", "LLV(L, 45)",
    };
    qrcalctest::Formulas formulas;
    for (std::size_t k = 0; k < std::size(expressions); ++k)
        formulas.push_back({ "P" + std::to_string(k), std::string("X: ") + expressions[k] + ";\n" });
    FormulaFolder folder(formulas, 1000000);

    struct Series {
        const char* name;
        std::vector<HisBar> bars;
    };
    std::vector<Series> table;
    // A walk past two recounts, with empty bars inside a chunk and an empty stretch.
    table.push_back({ "walk", qrcalctest::RandomWalkBars(2200, 23, 2020, 0.03, 100) });
    auto empty = [&](int i) {
        HisBar& bar = table.back().bars[i];
        bar.high = bar.low = bar.close = std::nan("");
    };
    for (const int i : { 100, 170, 171, 250, 2100 }) empty(i);
    for (int i = 300; i < 360; ++i) empty(i);
    // A flat stretch, then zeros, then prices again.
    {
        std::vector<double> closes;
        for (int i = 0; i < 450; ++i) closes.push_back(i < 150 ? 3.5 : i < 300 ? 0.0 : 3.0 + 0.25 * (i % 5));
        table.push_back({ "flat and zeros", BarsOfCloses(closes) });
    }
    // Prices so large that their squared deviations overflow for a stretch.
    table.push_back({ "overflow", qrcalctest::RandomWalkBars(700, 5, 2020, 0.03, 100) });
    for (int i = 400; i < 430; ++i) table.back().bars[i].close *= 1e200;
    table.push_back({ "one bar", qrcalctest::RandomWalkBars(1, 3, 2020, 0.03, 100) });
    table.push_back({ "short", qrcalctest::RandomWalkBars(8, 4, 2020, 0.03, 100) });

    auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; };
    for (const Series& series : table) {
        TestFeeder feeder;
        CalcInterface engine;
        _outputdata* outputs = CalcInterface::CreateOutObject();
        auto calculate = [&](std::size_t count, std::size_t k) {
            feeder.bars.assign(series.bars.begin(), series.bars.begin() + static_cast<std::ptrdiff_t>(count));
            std::vector<double> values;
            if (engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0) &&
                engine.Calc(FormulaFolder::Id(("P" + std::to_string(k)).c_str()), outputs))
                values = ColumnValues(outputs[0], 0);
            return values;
        };
        for (std::size_t k = 0; k < std::size(expressions); ++k) {
            const std::vector<double> whole = calculate(series.bars.size(), k);
            ASSERT_EQ(whole.size(), series.bars.size()) << expressions[k] << " on " << series.name;
            int differing = 0;
            for (std::size_t count = 1; count <= series.bars.size() && differing < 5; ++count) {
                const std::vector<double> upTo = calculate(count, k);
                ASSERT_EQ(upTo.size(), count);
                if (!same(whole[count - 1], upTo[count - 1])) {
                    ++differing;
                    ADD_FAILURE() << expressions[k] << " on " << series.name << ", bar " << count - 1 << ": "
                                  << whole[count - 1] << " against " << upTo[count - 1];
                }
            }
        }
        CalcInterface::DestroyOutObject(&outputs);
    }
}

TEST(CalcWindows, WindowsLongerThanTheSeriesAreEmpty)
{
    const std::vector<HisBar> bars = qrcalctest::RandomWalkBars(40, 8, 2020, 0.03, 100);
    for (const char* expression : { "MA(C, 1000000)", "SUM(C, 41)", "HHV(C, 300)", "STD(C, 41)", "COUNT(C > 0, 41)", "REF(C, 40)" }) {
        const std::vector<double> got = EvaluateOn(expression, bars);
        ASSERT_EQ(got.size(), bars.size()) << expression;
        for (const double v : got) EXPECT_TRUE(std::isnan(v)) << expression;
    }
}

// Bars handed as an array past the record limit: the newest stay.
TEST(CalcWindows, ArrayBeyondTheRecordLimitKeepsTheNewestBars)
{
    FormulaFolder folder(qrcalctest::Formulas { { "F", "X: C;\n" } }, 5);
    std::vector<HisBar> bars = BarsOfCloses({ 1, 2, 3, 4, 5, 6, 7, 8 });
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    ASSERT_TRUE(engine.InputData(1000, "rb2705", 0, 7, nullptr, 0, 0, bars.data(), static_cast<int>(bars.size()), 0));
    ASSERT_TRUE(engine.Calc(FormulaFolder::Id("F"), outputs));
    EXPECT_EQ(ColumnValues(outputs[0], 0), (std::vector<double> { 4, 5, 6, 7, 8 }));
    CalcInterface::DestroyOutObject(&outputs);
}

}  // namespace calc_test
