// The shipped indicators: their records, and UpdateCalc giving what Calc gives.
#include "Catalogue.h"
#include "QRCalcFeeder.h"
#include "QRCalcFormulas.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstring>
#include <filesystem>

using qrcalctest::FormulaFolder;
using qrcalctest::TestFeeder;

namespace calc_shipped_test {

// A random walk of daily bars.
std::vector<HisBar> WalkBars(int count)
{
    return qrcalctest::RandomWalkBars(count, 12345, 2025, 0.03, 5000, 1e7);
}

using qrcalctest::ShippedIndicatorNames;

class ShippedIndicators : public testing::Test {
protected:
    void SetUp() override { feeder.bars = WalkBars(300); }
    void TearDown() override
    {
        CalcInterface::DestroyOutObject(&updated);
        CalcInterface::DestroyOutObject(&full);
    }

    bool Calculate(CalcInterface& engine, int id, _outputdata* outputs, bool update)
    {
        if (!engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0)) return false;
        return update ? engine.UpdateCalc(id, outputs) : engine.Calc(id, outputs);
    }
    // The continued calculation against a fresh one on the same bars.
    std::string UpdateAgainstCalc(int id)
    {
        CalcInterface fresh;
        if (!Calculate(continued, id, updated, true)) return "UpdateCalc failed";
        if (!Calculate(fresh, id, full, false)) return "Calc failed";
        return qrcalctest::RecordDifference(updated, full);
    }

    FormulaFolder folder { 30000, qrcalctest::ShippedIndexFolder() };
    TestFeeder feeder;
    CalcInterface continued;
    _outputdata* updated { CalcInterface::CreateOutObject() };
    _outputdata* full { CalcInterface::CreateOutObject() };
};

TEST_F(ShippedIndicators, MacdVolAndMaRecords)
{
    CalcInterface engine;
    ASSERT_TRUE(Calculate(engine, FormulaFolder::Id("MACD"), full, false));
    EXPECT_STREQ(full[0].name, "DIF");
    EXPECT_EQ(full[0].kind, 0);
    EXPECT_EQ(full[1].kind, 0);
    EXPECT_EQ(full[2].kind, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(full[k].colour, -1);
        EXPECT_EQ(full[k].width, 1);
        EXPECT_EQ(full[k].decimals, 255);
        EXPECT_EQ(full[k].count, 300u);
    }
    EXPECT_EQ(full[3].count, 0u);
    // EMAs start at the first bar: DIF is 0 there, and MACD twice DIF minus DEA.
    EXPECT_DOUBLE_EQ(CalcParamToDouble(full[0].values[0]), 0);
    for (int r : { 0, 100, 299 })
        EXPECT_NEAR(CalcParamToDouble(full[2].values[r]),
                    2 * (CalcParamToDouble(full[0].values[r]) - CalcParamToDouble(full[1].values[r])), 1e-9);

    ASSERT_TRUE(Calculate(engine, FormulaFolder::Id("VOL"), full, false));
    EXPECT_EQ(full[0].kind, 7);
    EXPECT_DOUBLE_EQ(CalcParamToDouble(full[0].values[7]), feeder.bars[7].volume);
    EXPECT_EQ(full[1].values[3].type, CalcParam::Empty);
    EXPECT_EQ(full[1].values[4].type, CalcParam::Double);

    ASSERT_TRUE(Calculate(engine, FormulaFolder::Id("MA"), full, false));
    EXPECT_STREQ(full[0].name, "MA_P1_");
    EXPECT_STREQ(full[3].name, "MA_P4_");
    EXPECT_EQ(full[3].values[58].type, CalcParam::Empty);
    EXPECT_EQ(full[3].values[59].type, CalcParam::Double);
    // The MACD lines that the earlier calculation left behind are gone.
    EXPECT_EQ(full[4].count, 0u);
    EXPECT_STREQ(full[4].name, "");
    ASSERT_TRUE(Calculate(engine, FormulaFolder::Id("K"), full, false));
    EXPECT_EQ(full[0].kind, 17);
    EXPECT_STREQ(full[1].name, "");
    EXPECT_EQ(full[1].kind, 0);
}

TEST_F(ShippedIndicators, UpdateCalcEqualsCalcAfterANewBarAChangedBarAndAParameterChange)
{
    const std::vector<HisBar> all = feeder.bars;
    for (const std::string& name : ShippedIndicatorNames()) {
        SCOPED_TRACE(name);
        const int id = FormulaFolder::Id(name.c_str());
        ASSERT_NE(id, 0);
        feeder.bars.assign(all.begin(), all.end() - 1);
        ASSERT_TRUE(Calculate(continued, id, updated, false));

        feeder.bars = all;
        EXPECT_EQ(UpdateAgainstCalc(id), "") << "a new bar";

        feeder.bars.back().close *= 1.01;
        feeder.bars.back().high = std::max(feeder.bars.back().high, feeder.bars.back().close);
        feeder.bars.back().volume += 77;
        EXPECT_EQ(UpdateAgainstCalc(id), "") << "a changed last bar";

        EXPECT_EQ(UpdateAgainstCalc(id), "") << "nothing changed";

        const auto indicator = qrcalc::ProcessCatalogue().FindIndicator(id);
        ASSERT_TRUE(indicator);
        if (!indicator->params.empty()) {
            _outputdata* before = CalcInterface::CreateOutObject();
            CalcInterface other;
            ASSERT_TRUE(Calculate(other, id, before, false));
            ASSERT_TRUE(qrcalc::ProcessCatalogue().UpdateParams([&](qrcalc::ParamStore& store) {
                for (const qrcalc::IndicatorParam& param : indicator->params)
                    store.Set(indicator->key, param.key, 7, param.defaultValue + 1);
            }));
            EXPECT_EQ(UpdateAgainstCalc(id), "") << "changed parameters";
            EXPECT_NE(qrcalctest::RecordDifference(before, full), "") << "the parameters were not used";
            CalcInterface::DestroyOutObject(&before);
        }

        // Fewer bars, then a different first bar, start again.
        feeder.bars.assign(all.begin(), all.end() - 5);
        EXPECT_EQ(UpdateAgainstCalc(id), "") << "fewer bars";
        feeder.bars.assign(all.begin() + 1, all.end());
        EXPECT_EQ(UpdateAgainstCalc(id), "") << "another first bar";
        feeder.bars = all;
    }
}

// While it lives, every block the allocator hands out (past its smallest) is filled with
// bytes that read as a number, not as an empty cell.
class DirtyAllocations {
public:
    DirtyAllocations() { mallopt(M_PERTURB, 0xFB); }
    ~DirtyAllocations() { mallopt(M_PERTURB, 0); }
    DirtyAllocations(const DirtyAllocations&) = delete;
    DirtyAllocations& operator=(const DirtyAllocations&) = delete;
};

// The engine does not make a line's rows empty before it writes them: on arrays that come
// dirty, a first calculation, one that grows within the records' room and one past it give
// every cell a calculation on clean arrays gives.
TEST_F(ShippedIndicators, EveryRowOfFreshArraysIsWritten)
{
    const std::vector<HisBar> all = WalkBars(600);
    for (const std::string& name : ShippedIndicatorNames()) {
        SCOPED_TRACE(name);
        const int id = FormulaFolder::Id(name.c_str());
        CalcInterface dirty;
        _outputdata* dirtyOutputs = nullptr;
        for (const int count : { 300, 310, 600 }) {
            feeder.bars.assign(all.begin(), all.begin() + count);
            CalcInterface clean;
            ASSERT_TRUE(Calculate(clean, id, full, false)) << count;
            {
                const DirtyAllocations dirtyBlocks;
                if (!dirtyOutputs) dirtyOutputs = CalcInterface::CreateOutObject();
                ASSERT_TRUE(Calculate(dirty, id, dirtyOutputs, count != 300)) << count;
            }
            EXPECT_EQ(qrcalctest::RecordDifference(dirtyOutputs, full), "") << count << " bars";
        }
        CalcInterface::DestroyOutObject(&dirtyOutputs);
    }
}

}  // namespace calc_shipped_test
