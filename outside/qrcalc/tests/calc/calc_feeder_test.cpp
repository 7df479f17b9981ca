// Reads through the feeder (bars, other periods and instruments, quotes, the multiplier) and
// bad input: the engine answers its failure value or empties, and never reads past the room.
#include "Catalogue.h"
#include "QRCalcFeeder.h"
#include "QRCalcFormulas.h"

#include <gtest/gtest.h>

#include <cmath>

using qrcalctest::BarsOfCloses;
using qrcalctest::ColumnValues;
using qrcalctest::FormulaFolder;
using qrcalctest::MakeBar;
using qrcalctest::TestFeeder;

namespace calc_feeder_test {

// Drives the engine through a test feeder that logs each request, then checks both the calculated
// lines and the requests behind them. A calculation takes the feeder's own bars first, and the
// formula then asks for other periods, instruments or quotes as it needs them. The fixture keeps
// one engine and one set of records through a test, so changing the feeder between calculations
// shows what the engine reads anew and what it drops. Later tests rewrite formula or parameter
// files and check that the values follow. NaN, named E, marks an empty cell.
const double E = std::nan("");

class FeederReads : public testing::Test {
protected:
    void SetUp() override { feeder.bars = BarsOfCloses({ 1, 2, 3, 4 }); }
    void TearDown() override { CalcInterface::DestroyOutObject(&outputs); }

    // Gives the input again before each calculation, so changes made to the feeder since the last
    // one are seen. If the input is refused, Calc is not reached and the result is false.
    bool Calculate(const char* name)
    {
        return engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0) &&
            engine.Calc(FormulaFolder::Id(name), outputs);
    }
    // Copies the values out of the record, so a line taken before the next calculation keeps its
    // old numbers.
    std::vector<double> Line(int k) const { return ColumnValues(outputs[k], 0); }

    // One formula for each kind of read: another period, another instrument, quote fields with the
    // multiplier, and one that needs nothing but its own bars.
    FormulaFolder folder { qrcalctest::Formulas {
        { "OP", "W: OTHERPERIOD(8, \"CLOSE\");\nWH: OTHERPERIOD(8, \"H\");\n" },
        { "OS", "X: OTHERSTOCK(\"IF2701.CFX\", \"CLOSE\") - C;\n" },
        { "DY", "LAST: DYNA(5);\nPRE: DYNA(0);\nM: MULTIPLIER * C;\n" },
        { "MA3", "M: MA(C, 3);\nT: TEXT(C > 0, C, \"t\", 0);\n" },
    } };
    TestFeeder feeder;
    CalcInterface engine;
    _outputdata* outputs { CalcInterface::CreateOutObject() };
};

TEST_F(FeederReads, InputDataAsksTheCountThenFillsWithItsRoom)
{
    ASSERT_TRUE(Calculate("MA3"));
    // MA3 uses its own series alone, so there are exactly two requests. The count answers 4, and
    // that is the room offered to the fill.
    ASSERT_EQ(feeder.calls.size(), 2u);
    EXPECT_EQ(feeder.calls[0], "count 1000 rb2705 7");
    EXPECT_EQ(feeder.calls[1], "fill 1000 rb2705 7");
    EXPECT_EQ(feeder.capacities, std::vector<int> { 4 });
    // The first full window is at the third bar: (1 + 2 + 3) / 3 = 2, then (2 + 3 + 4) / 3 = 3.
    EXPECT_TRUE(qrcalctest::SameSeries(Line(0), { E, E, 2, 3 }));
}

TEST_F(FeederReads, OtherPeriodIsAlignedAndAppearsOnceLoaded)
{
    // Not loaded yet: empties, and the next calculation finds the series.
    ASSERT_TRUE(Calculate("OP"));
    // A missing series is no failure: the calculation succeeds with every bar empty.
    EXPECT_TRUE(qrcalctest::SameSeries(Line(0), { E, E, E, E }));

    // A weekly series of two bars: the second on the main series' third day.
    feeder.other[{ 1000, "rb2705", 8 }] = { MakeBar(2027, 1, 1, 0, 0, 10, 11, 9, 10), MakeBar(2027, 1, 3, 0, 0, 20, 22, 19, 20) };
    // The first calculation has already logged requests, and the lists below are compared whole.
    feeder.calls.clear();
    feeder.capacities.clear();
    ASSERT_TRUE(Calculate("OP"));
    EXPECT_TRUE(qrcalctest::SameSeries(Line(0), { 10, 10, 20, 20 })) << qrcalctest::Show(Line(0));
    EXPECT_TRUE(qrcalctest::SameSeries(Line(1), { 11, 11, 22, 22 }));
    // Own bars, then the other series counted, filled with its room and aligned once for both lines.
    const std::vector<std::string> expected { "count 1000 rb2705 7", "fill 1000 rb2705 7", "count 1000 rb2705 8",
                                              "fill 1000 rb2705 8", "align" };
    EXPECT_EQ(feeder.calls, expected);
    // The own series got room for 4 bars and the other one for 2, each matching its own count.
    EXPECT_EQ(feeder.capacities, (std::vector<int> { 4, 2 }));
    EXPECT_EQ(feeder.alignCounts, (std::vector<int> { 4, 2 }));
}

TEST_F(FeederReads, AlignmentGetsRoomForTheLongerSeries)
{
    // Fewer other bars than own bars, and more: the second array holds max(main, second)
    // records however many the feeder filled, and the lines read the aligned values.
    struct Case {
        int own;
        int other;
    };
    // The three cases cover the own series being longer, shorter and equally long.
    for (const Case c : { Case { 40, 3 }, Case { 3, 40 }, Case { 25, 25 } }) {
        SCOPED_TRACE(std::to_string(c.own) + " own bars, " + std::to_string(c.other) + " other bars");
        std::vector<double> closes(static_cast<std::size_t>(c.own));
        for (int i = 0; i < c.own; ++i) closes[i] = i + 1;
        feeder.bars = BarsOfCloses(closes);
        std::vector<double> otherCloses(static_cast<std::size_t>(c.other));
        for (int i = 0; i < c.other; ++i) otherCloses[i] = 100 + i;
        feeder.other[{ 1000, "rb2705", 8 }] = BarsOfCloses(otherCloses);
        // Cleared on each pass, so the checks below see the one alignment of this case.
        feeder.alignCounts.clear();
        feeder.alignRooms.clear();
        ASSERT_TRUE(Calculate("OP"));
        EXPECT_EQ(feeder.alignCounts, (std::vector<int> { c.own, c.other }));
        ASSERT_EQ(feeder.alignRooms.size(), 1u);
        // At least the longer length is required, and more room is accepted. With 40 own bars and
        // 3 others, the array must hold 40 records, since alignment yields one for each own bar.
        EXPECT_GE(feeder.alignRooms[0], static_cast<std::size_t>(std::max(c.own, c.other)));
        // Both series are daily from the same day: bar i takes the other series' bar i.
        const std::vector<double> line = Line(0);
        ASSERT_EQ(line.size(), static_cast<std::size_t>(c.own));
        // Past the end of the other series its last bar is carried on. With 3 other bars, own bars
        // 0 to 2 read 100, 101 and 102, and bars 3 to 39 stay at 102.
        for (int i = 0; i < c.own; ++i) EXPECT_EQ(line[i], 100 + std::min(i, c.other - 1)) << i;
    }
}

TEST_F(FeederReads, OtherStockIsResolvedFirst)
{
    ASSERT_TRUE(Calculate("OS"));
    EXPECT_TRUE(qrcalctest::SameSeries(Line(0), { E, E, E, E }));
    // The resolve request is the last one made, so no bars are asked for under a name that could
    // not be resolved. The empty operand makes the whole difference empty.
    EXPECT_EQ(feeder.calls.back(), "resolve IF2701.CFX");

    // The name resolves to a market and a code, and the series is then looked up under those two
    // with the period of the main series, 7.
    feeder.resolve["IF2701.CFX"] = { 5000, "IF2701" };
    feeder.other[{ 5000, "IF2701", 7 }] = BarsOfCloses({ 10, 20, 30, 40 });
    ASSERT_TRUE(Calculate("OS"));
    // The own closes are taken off: 10 - 1 = 9, up to 40 - 4 = 36.
    EXPECT_TRUE(qrcalctest::SameSeries(Line(0), { 9, 18, 27, 36 }));
}

TEST_F(FeederReads, QuoteFieldsAndTheMultiplier)
{
    ASSERT_TRUE(Calculate("DY"));
    // Without a quote or a multiplier the lines are empty and not 0, so missing data can't pass
    // for a price.
    EXPECT_TRUE(qrcalctest::SameSeries(Line(0), { E, E, E, E }));
    EXPECT_TRUE(qrcalctest::SameSeries(Line(2), { E, E, E, E }));

    feeder.hasRealtime = true;
    feeder.realtime.preClose = 3.5;
    feeder.realtime.last = 4.25;
    feeder.multiplier = 10;
    ASSERT_TRUE(Calculate("DY"));
    // A quote field is a single value, repeated on every bar.
    EXPECT_TRUE(qrcalctest::SameSeries(Line(0), { 4.25, 4.25, 4.25, 4.25 }));
    EXPECT_TRUE(qrcalctest::SameSeries(Line(1), { 3.5, 3.5, 3.5, 3.5 }));
    EXPECT_TRUE(qrcalctest::SameSeries(Line(2), { 10, 20, 30, 40 }));
}

TEST_F(FeederReads, BadBarsAndFeeders)
{
    // NaN, zero and negative prices: empties where they reach, no crash.
    feeder.bars = BarsOfCloses({ 1, std::nan(""), 0, -3, 5, 6, 7 });
    ASSERT_TRUE(Calculate("MA3"));
    // The NaN empties the three windows that hold it. Zero and negative closes count as ordinary
    // numbers: (0 - 3 + 5) / 3 = 2/3, then (-3 + 5 + 6) / 3 = 8/3.
    EXPECT_TRUE(qrcalctest::SameSeries(Line(0), { E, E, E, E, 2.0 / 3, 8.0 / 3, 6 }));

    // One bar.
    feeder.bars = BarsOfCloses({ 5 });
    ASSERT_TRUE(Calculate("MA3"));
    // A series shorter than the window gives an empty bar and not a failure.
    EXPECT_TRUE(qrcalctest::SameSeries(Line(0), { E }));

    // A feeder claiming more records than the room it was given is read only as far as the room.
    feeder.bars = BarsOfCloses({ 1, 2, 3 });
    feeder.overclaim = 1000;
    ASSERT_TRUE(Calculate("MA3"));
    // The record has 3 rows, the room that was offered, whatever number the feeder claims.
    EXPECT_EQ(outputs[0].count, 3u);
    feeder.overclaim = 0;

    // A feeder answering 0 gives 0; the engine then calculates nothing until the next input.
    feeder.hisAnswer = 0;
    EXPECT_EQ(engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0), 0);
    // The bars of the last good input are not used again: after a refused input both kinds of
    // calculation answer 0.
    EXPECT_EQ(engine.Calc(FormulaFolder::Id("MA3"), outputs), 0);
    EXPECT_EQ(engine.UpdateCalc(FormulaFolder::Id("MA3"), outputs), 0);
    EXPECT_EQ(engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, nullptr, 0, 0, nullptr, 0, 0), 0);
}

TEST_F(FeederReads, CallsOutOfOrderUnknownIdsAndNullArrays)
{
    CalcInterface unused;
    EXPECT_EQ(unused.Calc(FormulaFolder::Id("MA3"), outputs), 0);
    EXPECT_EQ(unused.UpdateCalc(FormulaFolder::Id("MA3"), outputs), 0);
    ASSERT_TRUE(engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
    // 0 is also what the id lookup of these tests gives for an unknown name, so such a lookup ends
    // in a refusal here.
    EXPECT_EQ(engine.Calc(0, outputs), 0);
    EXPECT_EQ(engine.Calc(9999, outputs), 0);
    EXPECT_EQ(engine.Calc(FormulaFolder::Id("MA3"), nullptr), 0);
    EXPECT_EQ(engine.UpdateCalc(FormulaFolder::Id("MA3"), nullptr), 0);
    // The refused calls leave the input in place, so a proper call works without giving it again.
    EXPECT_TRUE(engine.Calc(FormulaFolder::Id("MA3"), outputs));
}

TEST_F(FeederReads, UpdateCalcOnAnotherInstrumentStartsAgain)
{
    ASSERT_TRUE(Calculate("MA3"));
    // The input changes between Calc and UpdateCalc, so the earlier state belongs to another
    // instrument. Continuing from it would leave the old averages 2 and 3 on bars 2 and 3, where
    // 20 and 30 are expected.
    feeder.code = "rb2710";
    feeder.bars = BarsOfCloses({ 10, 20, 30, 40, 50 });
    ASSERT_TRUE(engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
    ASSERT_TRUE(engine.UpdateCalc(FormulaFolder::Id("MA3"), outputs));
    EXPECT_TRUE(qrcalctest::SameSeries(Line(0), { E, E, 20, 30, 40 })) << qrcalctest::Show(Line(0));
}

TEST(ReloadedFormulas, AContinuedCalculationUsesTheFileReadAgain)
{
    qrcalctest::ScratchFolder scratch;
    // The folder paths are kept at hand because this test rewrites the indicator file between
    // calculations.
    const std::string system = scratch.Folder("Cfg/Index");
    const std::string user = scratch.Folder("User/Index");
    qrcalctest::ScratchFolder::Write(system, "groups.txt", "主图\n");
    qrcalctest::ScratchFolder::Write(system, "R.vkf", qrcalctest::IndicatorFile("R", "0", "1", "", "X: MA(C, 2);\n"));
    ASSERT_TRUE(CalcInterface::Init(30000, system.c_str(), user.c_str(), 0, 4));
    // The id is looked up once and used after both reloads, which works because a name keeps its
    // number.
    const int id = FormulaFolder::Id("R");
    TestFeeder feeder;
    feeder.bars = BarsOfCloses({ 1, 2, 3, 4 });
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    ASSERT_TRUE(engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
    ASSERT_TRUE(engine.Calc(id, outputs));
    EXPECT_TRUE(qrcalctest::SameSeries(ColumnValues(outputs[0], 0), { E, 1.5, 2.5, 3.5 }));

    // The same name keeps its number; the next calculation, continued or not, runs the new file.
    qrcalctest::ScratchFolder::Write(system, "R.vkf", qrcalctest::IndicatorFile("R", "0", "1", "", "X: MA(C, 3);\n"));
    qrcalc::ProcessCatalogue().Reload();
    ASSERT_EQ(FormulaFolder::Id("R"), id);
    // A fifth bar is what a continued calculation would normally just append. Here the earlier
    // bars have to be worked out again too: the second one was 1.5 under the window of 2 and is
    // empty under 3.
    feeder.bars = BarsOfCloses({ 1, 2, 3, 4, 5 });
    ASSERT_TRUE(engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
    ASSERT_TRUE(engine.UpdateCalc(id, outputs));
    EXPECT_TRUE(qrcalctest::SameSeries(ColumnValues(outputs[0], 0), { E, E, 2, 3, 4 })) << qrcalctest::Show(ColumnValues(outputs[0], 0));

    qrcalctest::ScratchFolder::Write(system, "R.vkf", qrcalctest::IndicatorFile("R", "0", "1", "", "X: SUM(C, 0);\n"));
    qrcalc::ProcessCatalogue().Reload();
    // No new input is given: the bars from before are run through the new text. SUM with length 0
    // adds from the first bar, so the last value is 1 + 2 + 3 + 4 + 5 = 15.
    ASSERT_TRUE(engine.Calc(id, outputs));
    EXPECT_TRUE(qrcalctest::SameSeries(ColumnValues(outputs[0], 0), { 1, 3, 6, 10, 15 }));
    CalcInterface::DestroyOutObject(&outputs);
}

// Engines share the program each loaded file is run as: a file read again with another text,
// and back with the first one, and a stored parameter changed after a first calculation, give
// their own values to the engine that calculated before and to a new one.
TEST(ReloadedFormulas, EveryEngineRunsTheTextAndParametersLoadedLast)
{
    qrcalctest::ScratchFolder scratch;
    const std::string system = scratch.Folder("Cfg/Index");
    const std::string user = scratch.Folder("User/Index");
    auto write = [&](const char* body) {
        // The directive gives N the default 2 and the range 1 to 9.
        qrcalctest::ScratchFolder::Write(system, "R.vkf", qrcalctest::IndicatorFile("R", "0", "1", "#param N 2 1 9\n", body));
    };
    qrcalctest::ScratchFolder::Write(system, "groups.txt", "主图\n");
    write("X: MA(C, N);\n");
    ASSERT_TRUE(CalcInterface::Init(30000, system.c_str(), user.c_str(), 0, 4));
    const int id = FormulaFolder::Id("R");
    TestFeeder feeder;
    feeder.bars = BarsOfCloses({ 1, 2, 3, 4 });
    CalcInterface earlier;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    // Both engines write into the same records, so a result has to be read before the other engine
    // calculates.
    auto calculate = [&](CalcInterface& engine) {
        return engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0) &&
            engine.Calc(id, outputs);
    };
    // Checks the engine that lives through the whole test first, then one made just for this step.
    // A fatal assertion leaves only this lambda, which is why it returns nothing.
    auto expect = [&](const std::vector<double>& values, const char* what) {
        CalcInterface fresh;
        ASSERT_TRUE(calculate(earlier)) << what;
        EXPECT_TRUE(qrcalctest::SameSeries(ColumnValues(outputs[0], 0), values))
            << what << " " << qrcalctest::Show(ColumnValues(outputs[0], 0));
        ASSERT_TRUE(calculate(fresh)) << what;
        EXPECT_TRUE(qrcalctest::SameSeries(ColumnValues(outputs[0], 0), values)) << what << " (new engine)";
    };
    expect({ E, 1.5, 2.5, 3.5 }, "first text");

    write("X: SUM(C, N);\n");
    qrcalc::ProcessCatalogue().Reload();
    ASSERT_EQ(FormulaFolder::Id("R"), id);
    // With N at 2 the sums are 1 + 2 = 3, 2 + 3 = 5 and 3 + 4 = 7, twice the averages before, so
    // the two texts can't be confused.
    expect({ E, 3, 5, 7 }, "second text");

    write("X: MA(C, N);\n");
    qrcalc::ProcessCatalogue().Reload();
    // The text is equal to the first one, and the sums of the text between must not remain.
    expect({ E, 1.5, 2.5, 3.5 }, "first text again");

    const auto indicator = qrcalc::ProcessCatalogue().FindIndicator(id);
    ASSERT_TRUE(indicator);
    // Stores 3 for N under period 7, the one these engines calculate. No reload follows, so the
    // next calculation has to pick the value up by itself.
    ASSERT_TRUE(qrcalc::ProcessCatalogue().UpdateParams(
        [&](qrcalc::ParamStore& store) { store.Set(indicator->key, indicator->params[0].key, 7, 3); }));
    expect({ E, E, 2, 3 }, "a stored parameter");
    CalcInterface::DestroyOutObject(&outputs);
}

TEST(RecordLimit, BarsBeyondTheLimitAreNotRead)
{
    FormulaFolder folder(qrcalctest::Formulas { { "L", "X: SUM(C, 0);\n" } }, 5);
    TestFeeder feeder;
    feeder.bars = BarsOfCloses({ 1, 2, 3, 4, 5, 6, 7, 8 });
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    ASSERT_TRUE(engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
    // The feeder has 8 bars, but the room offered is cut to the limit of 5.
    EXPECT_EQ(feeder.capacities, std::vector<int> { 5 });
    ASSERT_TRUE(engine.Calc(FormulaFolder::Id("L"), outputs));
    // The sums end at 1 + 2 + 3 + 4 + 5 = 15, so just the five bars that were filled take part.
    EXPECT_TRUE(qrcalctest::SameSeries(ColumnValues(outputs[0], 0), { 1, 3, 6, 10, 15 }));
    CalcInterface::DestroyOutObject(&outputs);
}

TEST(StoredParameters, AValueOutOfRangeIsClamped)
{
    qrcalctest::ScratchFolder scratch;
    const std::string system = scratch.Folder("Cfg/Index");
    const std::string user = scratch.Folder("User/Index");
    qrcalctest::ScratchFolder::Write(system, "groups.txt", "主图\n");
    qrcalctest::ScratchFolder::Write(system, "P.vkf", qrcalctest::IndicatorFile("P", "0", "1", "#param N 2 1 3\n", "X: MA(C, N);\n"));
    // N is the general value and N.8 the one for period 8. Both lie outside the range 1 to 3, one
    // on each side. The file is written before Init so that it is loaded with the catalogue.
    qrcalctest::ScratchFolder::Write(user, "params.ini", "[P]\nN=50\nN.8=-4\n");
    ASSERT_TRUE(CalcInterface::Init(30000, system.c_str(), user.c_str(), 0, 4));
    TestFeeder feeder;
    feeder.bars = BarsOfCloses({ 1, 2, 3, 4 });
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    ASSERT_TRUE(engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
    ASSERT_TRUE(engine.Calc(FormulaFolder::Id("P"), outputs));
    // Period 7 has no value of its own and takes the general 50, which is brought down to 3: two
    // empty bars, then 2 and 3.
    EXPECT_TRUE(qrcalctest::SameSeries(ColumnValues(outputs[0], 0), { E, E, 2, 3 }));
    feeder.period = 8;
    ASSERT_TRUE(engine.InputData(feeder.market, feeder.code.c_str(), 0, 8, &feeder, 0, 0, nullptr, 0, 0));
    ASSERT_TRUE(engine.Calc(FormulaFolder::Id("P"), outputs));
    // Period 8 uses its own -4, raised to 1, and an average over one bar is the close itself.
    EXPECT_TRUE(qrcalctest::SameSeries(ColumnValues(outputs[0], 0), { 1, 2, 3, 4 }));
    CalcInterface::DestroyOutObject(&outputs);
}

}  // namespace calc_feeder_test
