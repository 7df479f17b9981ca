// Programs whose recursions or windows and the lines after them run in one fused loop: the shapes that are
// recognised, and their cells against the node-by-node run, bit for bit.
#include "QRCalcFeeder.h"
#include "QRCalcFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Compiler.h"
#include "Evaluator.h"

using qrcalctest::FormulaFolder;
using qrcalctest::TestFeeder;

namespace calc_fused_test {

struct ShapeCase {
    const char* name;
    const char* params;
    const char* body;
    qrcalc::FusedShape shape;
};

const ShapeCase Shapes[] = {
    { "MACDLIKE", "#param SHORT 12 2 200\n#param LONG 26 2 200\n#param MID 9 2 200\n",
      "DIF: EMA(CLOSE, SHORT) - EMA(CLOSE, LONG);\nDEA: EMA(DIF, MID);\nMACD: 2 * (DIF - DEA), style colorsticks;\n",
      qrcalc::FusedShape::EmaSpread },
    // The constant second, a computed input, and a line before the recursions.
    { "SPREADHL", "", "M: (H + L) / 2;\nA: EMA(M, 5) - EMA(M, 3);\nB: EMA(A, 4);\nC: (A - B) * 0.5;\n",
      qrcalc::FusedShape::EmaSpread },
    { "KDJLIKE", "#param N 9 1 100\n#param M1 3 2 100\n#param M2 3 2 100\n",
      "RSV := (CLOSE - LLV(LOW, N)) / (HHV(HIGH, N) - LLV(LOW, N)) * 100;\nK: SMA(RSV, M1, 1);\nD: SMA(K, M2, 1);\n"
      "J: 3 * K - 2 * D;\n",
      qrcalc::FusedShape::SmaPair },
    // Weights above their length, and constants second.
    { "SMAPAIR", "", "K: SMA(C - REF(C, 1), 4, 5);\nD: SMA(K, 2, 1);\nJ: K * 1.5 - D * 0.5;\n", qrcalc::FusedShape::SmaPair },
    // The second recursion overflows where the first does not.
    { "SMAOVER", "", "K: SMA(C, 1, 1);\nD: SMA(K, 2, 1);\nJ: 1 * K - 1 * D;\n", qrcalc::FusedShape::SmaPair },
    { "BOLLLIKE", "#param N 20 5 300\n#param P 2 1 10\n",
      "BOLL: MA(CLOSE, N);\nUB: BOLL + P * STD(CLOSE, N);\nLB: BOLL - P * STD(CLOSE, N);\n", qrcalc::FusedShape::MovingBand },
    // The band first, windows apart, and a deviation that crosses its recount.
    { "BANDLONG", "", "M: MA(C, 3);\nU: STD(H, 1100) * 1.5 + M;\nL: M - STD(H, 1100) * 1.5;\n", qrcalc::FusedShape::MovingBand },
    // Shapes that are not recognised run node by node.
    { "BANDSTDP", "", "M: MA(C, 5);\nU: M + 2 * STDP(C, 5);\nL: M - 2 * STDP(C, 5);\n", qrcalc::FusedShape::None },
    { "SAMEEMA", "", "DIF: EMA(C, 12) - EMA(C, 12);\nDEA: EMA(DIF, 9);\nMACD: 2 * (DIF - DEA);\n", qrcalc::FusedShape::None },
    { "DIFREAD", "", "DIF: EMA(C, 12) - EMA(C, 26);\nDEA: EMA(DIF, 9);\nMACD: 2 * (DIF - DEA);\nR: REF(DIF, 1);\n",
      qrcalc::FusedShape::None },
    { "NOTCONST", "", "K: SMA(C, 3, 1);\nD: SMA(K, 3, 1);\nJ: C * K - 2 * D;\n", qrcalc::FusedShape::None },
    // Moving sums that are lines write their cells in their own loop: a kept series, one in
    // scratch, a window past the recount, and a node that is two lines.
    { "SUMLINES", "", "M: MA(C, 20);\nS: SUM(VOL, 5);\nR: REF(M, 3);\nW: MA(H, 1100);\n", qrcalc::FusedShape::None },
    { "SAMESUM", "", "A: MA(C, 5);\nB: MA(C, 5);\nT: SUM(C, 0);\n", qrcalc::FusedShape::None },
};

TEST(CalcFused, TheShapesAreRecognisedFromThePrograms)
{
    for (const ShapeCase& c : Shapes) {
        const std::string text = qrcalctest::IndicatorFile(c.name, "1", "1", c.params, c.body);
        std::wstring stem;
        for (const char* p = c.name; *p; ++p) stem.push_back(static_cast<wchar_t>(*p));
        const qrcalc::CompileResult compiled = qrcalc::Compile(text, { stem, { L"主图", L"指标" } });
        ASSERT_TRUE(compiled.ok) << c.name;
        const qrcalc::Program program = qrcalc::Canonical(compiled.indicator.program);
        EXPECT_EQ(qrcalc::MakePlan(program).fusion.shape, c.shape) << c.name;
    }
    for (const char* shipped : { "MACD", "KDJ", "BOLL" }) {
        const std::string text = qrcalctest::ScratchFolder::Read(qrcalctest::ShippedIndexFolder() + "/" + shipped + ".vkf");
        const qrcalc::CompileResult compiled =
            qrcalc::Compile(text, { std::wstring(shipped, shipped + std::strlen(shipped)), { L"主图", L"指标", L"其他" } });
        ASSERT_TRUE(compiled.ok) << shipped;
        const qrcalc::Fusion fusion = qrcalc::MakePlan(qrcalc::Canonical(compiled.indicator.program)).fusion;
        EXPECT_NE(fusion.shape, qrcalc::FusedShape::None) << shipped;
        // KDJ's stochastic is worked out inside the loop.
        EXPECT_EQ(fusion.stochastic, fusion.shape == qrcalc::FusedShape::SmaPair) << shipped;
    }
}

struct Series {
    const char* name;
    std::vector<HisBar> bars;
};

std::vector<Series> SeriesTable()
{
    std::vector<Series> table;
    auto empty = [&](int i) {
        HisBar& bar = table.back().bars[i];
        bar.high = bar.low = bar.close = std::nan("");
    };
    // Empty bars at the first bar, around chunk and block edges, and an empty stretch.
    table.push_back({ "walk with empties", qrcalctest::RandomWalkBars(1500, 41, 2020, 0.03, 100) });
    for (const int i : { 0, 63, 64, 65, 127, 255, 256, 511, 1497 }) empty(i);
    for (int i = 700; i < 760; ++i) empty(i);
    // A clean walk past the recounts of the moving sums and deviations.
    table.push_back({ "long walk", qrcalctest::RandomWalkBars(2400, 17, 2020, 0.03, 100) });
    // Three one-price limit days and a flat stretch: the stochastic's range is 0 there.
    table.push_back({ "limit days and flat", qrcalctest::RandomWalkBars(900, 7, 2020, 0.03, 100) });
    for (int i = 300; i < 303; ++i) {
        HisBar& bar = table.back().bars[i];
        bar.open = bar.high = bar.low = bar.close = table.back().bars[299].close * 1.1;
    }
    for (int i = 500; i < 620; ++i) {
        HisBar& bar = table.back().bars[i];
        bar.open = bar.high = bar.low = bar.close = 12.5;
    }
    // A stretch of zeros, whose moving sums are exactly 0.
    for (int i = 700; i < 790; ++i) {
        HisBar& bar = table.back().bars[i];
        bar.open = bar.high = bar.low = bar.close = 0;
    }
    // Prices whose averages and spreads overflow for a stretch, their signs changing, then not.
    table.push_back({ "overflow", qrcalctest::RandomWalkBars(800, 5, 2020, 0.03, 100) });
    for (int i = 400; i < 440; ++i) {
        HisBar& bar = table.back().bars[i];
        const double sign = i % 2 && i < 420 ? -1 : 1;
        bar.high = bar.low = bar.close = sign * 1.5e308;
    }
    for (const int count : { 1, 2, 3, 8, 66, 67 })
        table.push_back({ "short", qrcalctest::RandomWalkBars(count, 3 + count, 2020, 0.03, 100) });
    return table;
}

TEST(CalcFused, FusedLoopsWriteTheCellsOfTheNodeByNodeRun)
{
    qrcalctest::Formulas formulas;
    for (const ShapeCase& c : Shapes) formulas.push_back({ c.name, std::string(c.params) + c.body });
    FormulaFolder folder(formulas, 1000000, "");
    for (const Series& series : SeriesTable()) {
        TestFeeder feeder;
        feeder.bars = series.bars;
        for (const ShapeCase& c : Shapes) {
            CalcInterface fused, plain;
            _outputdata* fusedOut = CalcInterface::CreateOutObject();
            _outputdata* plainOut = CalcInterface::CreateOutObject();
            const int id = FormulaFolder::Id(c.name);
            qrcalc::SetFusedLoops(false);
            ASSERT_TRUE(plain.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
            ASSERT_TRUE(plain.Calc(id, plainOut));
            qrcalc::SetFusedLoops(true);
            ASSERT_TRUE(fused.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
            ASSERT_TRUE(fused.Calc(id, fusedOut));
            EXPECT_EQ(qrcalctest::RecordDifference(fusedOut, plainOut), "")
                << c.name << " on " << series.name << " (" << series.bars.size() << " bars)";
            // A continued calculation after a changed last bar and a new one takes up the fused
            // loop's states.
            if (series.bars.size() > 3) {
                feeder.bars.back().close *= 1.01;
                feeder.bars.push_back(feeder.bars.back());
                for (CalcInterface* engine : { &plain, &fused }) {
                    qrcalc::SetFusedLoops(engine == &fused);
                    ASSERT_TRUE(engine->InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
                    ASSERT_TRUE(engine->UpdateCalc(id, engine == &fused ? fusedOut : plainOut));
                }
                EXPECT_EQ(qrcalctest::RecordDifference(fusedOut, plainOut), "") << c.name << " on " << series.name << ", updated";
                feeder.bars = series.bars;
            }
            qrcalc::SetFusedLoops(true);
            CalcInterface::DestroyOutObject(&fusedOut);
            CalcInterface::DestroyOutObject(&plainOut);
        }
    }
}

}  // namespace calc_fused_test
