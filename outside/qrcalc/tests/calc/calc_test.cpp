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

// One formula "X: expression;" on bars whose prices are the closes.
std::vector<double> Evaluate(const std::string& expression, const std::vector<double>& closes)
{
    FormulaFolder folder(qrcalctest::Formulas { { "F", "X: " + expression + ";\n" } });
    TestFeeder feeder;
    feeder.bars = BarsOfCloses(closes);
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    std::vector<double> values { -999 };
    if (engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0) &&
        engine.Calc(FormulaFolder::Id("F"), outputs))
        values = ColumnValues(outputs[0], 0);
    CalcInterface::DestroyOutObject(&outputs);
    return values;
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
