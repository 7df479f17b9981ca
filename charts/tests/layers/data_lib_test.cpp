// The series library's items, calculations, value ranges and time axis over the real quote
// stores, the formula engine and a strategy manager that draws the test's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include "DataLibStage.h"
#include "charts/layers/CalcIfWrapper.h"
#include "charts/layers/StrategyCalcIfWrapper.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace data_lib_test {

using namespace datalibtest;

// Each step makes `b` equal to `a` again and then changes one field, so the outcome depends on
// that field alone.
TEST(SubStockItemOrder, KeysCompareCodesIgnoringCaseThenNameResultAndId)
{
    SubStockItem a;
    a.key = Key(2000, L"RB2705", L"KLine_Day");
    a.name = L"MA";
    SubStockItem b = a;
    b.key.Stock.VKCode = L"rb2705";
    EXPECT_TRUE(a == b) << "the code ignores case";
    b.name = L"MB";
    EXPECT_TRUE(a < b);
    b = a;
    b.resultName = L"x";
    EXPECT_TRUE(a < b);
    b = a;
    b.indexId = 3;
    EXPECT_TRUE(a < b);
    b = a;
    b.key.DataType = L"KLine_Week";
    EXPECT_TRUE(a < b) << "the key first: Day before Week";
    // The name A would sort before MA, yet `a` is still smaller: the key decides before the name
    // is looked at.
    b.name = L"A";
    EXPECT_TRUE(a < b);
}

// Copying and assigning differ on purpose for callers: a constructed copy carries rangeFlag and
// spare, while an assigned item keeps the target's own. Code that needs the flag along has to
// construct or set it.
TEST(SubStockItemOrder, CopyTakesEveryFieldAssignmentKeepsTheTargetsFlagAndSpare)
{
    SubStockItem source;
    source.key = Key(2000, L"rb2705", L"KLine_Day");
    source.indexId = 7;
    source.kind = 2;
    source.rangeFlag = 1;
    source.name = L"MA";
    source.resultName = L"MA";
    source.spare = 9;
    const SubStockItem copy(source);
    EXPECT_EQ(copy.rangeFlag, 1);
    EXPECT_EQ(copy.spare, 9);
    EXPECT_EQ(copy.kind, 2);

    SubStockItem target;
    target.rangeFlag = 0;
    target.spare = 4;
    target = source;
    EXPECT_EQ(target.key, source.key);
    EXPECT_EQ(target.indexId, 7);
    EXPECT_EQ(target.kind, 2);
    EXPECT_EQ(target.name, L"MA");
    EXPECT_EQ(target.resultName, L"MA");
    EXPECT_EQ(target.rangeFlag, 0);
    EXPECT_EQ(target.spare, 4);
    // A fresh item has no indicator (-1) and is of kind 4.
    EXPECT_EQ(SubStockItem().indexId, -1);
    EXPECT_EQ(SubStockItem().kind, 4);
}

class DataLib : public DataLibStage {};

TEST_F(DataLib, TheSameSetTwiceMakesNoSecondCalculationAndStrategiesGetTheirInstanceIds)
{
    CDataLib lib;
    // The bars are loaded before the items are set, so the engine calculation can run as soon as
    // its item arrives.
    Load(lib, minutes, Bars(VirDate(2026, 11, 10, 9, 5, 0), 6, 5));
    SubStockItemSet requested { Request(minutes, L"TCLOSE"), Request(minutes, L"趋势", 65537), Request(other, L"") };
    // SetItems writes back into the caller's set: each named item receives its result name and
    // index id. Passing the completed set again is what lets the library recognise the items.
    lib.SetItems(requested);
    EXPECT_EQ(requested[0].resultName, L"TCLOSE");
    EXPECT_EQ(requested[0].indexId, QueryIndexInfo(L"TCLOSE")->id);
    EXPECT_EQ(requested[1].resultName, L"趋势#1") << "the instance id is the strategy's result name";
    EXPECT_EQ(requested[1].indexId, 65601);
    EXPECT_TRUE(requested[2].resultName.empty()) << "an item without a name has no calculation";
    CCalcIfWrapper* engine = lib.FindCalc(requested[0]);
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(engine->IsStrategy());
    EXPECT_TRUE(engine->IsCalculated()) << "the bars were there when the item came";
    ASSERT_NE(dynamic_cast<CStrategyCalcIfWrapper*>(lib.FindCalc(requested[1])), nullptr);

    lib.SetItems(requested);
    EXPECT_EQ(lib.FindCalc(requested[0]), engine) << "kept, not made again";
    // Three were requested, but the nameless one is not kept as a current item.
    EXPECT_EQ(lib.GetCurrentItems().size(), 2u);
    // One create and one start after two SetItems calls: the second did not touch the strategy.
    EXPECT_EQ(strategies->calls, (std::vector<std::wstring> { L"Create 趋势", L"Start 趋势#1" }));

    // Dropping the strategy stops and removes its instance; the engine item stays.
    SubStockItemSet fewer { requested[0] };
    lib.SetItems(fewer);
    EXPECT_EQ(lib.FindCalc(requested[0]), engine);
    EXPECT_EQ(lib.FindCalc(requested[1]), nullptr);
    EXPECT_EQ(strategies->calls.back(), L"Remove 趋势#1");
}

TEST_F(DataLib, ASecondInstanceOfAStrategyLeavesTheFirstItsResultName)
{
    CDataLib lib;
    SubStockItemSet requested { Request(minutes, L"趋势", 65537) };
    lib.SetItems(requested);
    ASSERT_EQ(requested[0].resultName, L"趋势#1");
    // The new item has no result name yet, while the first already carries 趋势#1. That is how two
    // requests for the same strategy on the same key stay apart, and the newcomer becomes 趋势#2.
    requested.push_back(Request(minutes, L"趋势", 65537));
    lib.SetItems(requested);
    EXPECT_EQ(requested[0].resultName, L"趋势#1");
    EXPECT_EQ(requested[1].resultName, L"趋势#2");
    EXPECT_EQ(lib.GetCurrentItems().size(), 2u);
}

TEST_F(DataLib, InstrumentsNoLongerAskedForLoseTheirBarsAndTheirCalculationsLetGo)
{
    CDataLib lib;
    Load(lib, minutes, Bars(VirDate(2026, 11, 10, 9, 5, 0), 6, 5));
    Load(lib, other, Bars(VirDate(2026, 11, 10, 9, 5, 0), 4, 5));
    SubStockItemSet requested { Request(minutes, L"TCLOSE"), Request(other, L"TCLOSE") };
    lib.SetItems(requested);
    const KLineBar* bars = nullptr;
    // The pointer leads into bars the library owns; after the series is removed only a fresh
    // GetSeries call may be used.
    ASSERT_EQ(lib.GetSeries(other.Stock, bars), 4);

    // The series goes while a calculation on it is still asked for elsewhere: it must not keep
    // reading the freed bars.
    lib.RemoveSeries(other.Stock);
    EXPECT_EQ(lib.GetSeries(other.Stock, bars), 0);
    // The item for this instrument is still set, so the recalculation visits a calculation whose
    // bars are gone.
    lib.RecalcAll();

    SubStockItemSet only { requested[0] };
    lib.SetItems(only);
    EXPECT_EQ(lib.GetSeries(Veko::STKPTR(2000, L"RB2705"), bars), 6) << "found ignoring case";
    lib.UpdateItems({}, only);
    EXPECT_EQ(lib.GetCurrentItems().size(), 1u);
}

TEST_F(DataLib, OutputsLineStatesAndFlags)
{
    CDataLib lib;
    Load(lib, minutes, Bars(VirDate(2026, 11, 10, 9, 5, 0), 6, 5));
    SubStockItemSet requested { Request(minutes, L"TCLOSE") };
    lib.SetItems(requested);
    _outputdata* out = nullptr;
    std::wstring name;
    EXPECT_EQ(lib.GetOutput(requested[0], &out, 0, &name), 6);
    EXPECT_EQ(name, L"TCLOSE");
    // An item that was never set gives 0 even though its indicator exists.
    EXPECT_EQ(lib.GetOutput(Request(other, L"TCLOSE"), &out, 0, &name), 0);

    EXPECT_EQ(lib.GetLineState(requested[0], 1), -1);
    lib.SetLineState(requested[0], 1, 5);
    EXPECT_EQ(lib.GetLineState(requested[0], 1), 5);
    EXPECT_EQ(lib.GetLineState(requested[0], 0), -1);

    lib.SetCalcFlag(1);
    EXPECT_EQ(lib.GetCalcFlag(), 1);
    // Both passes run with the flag set; the six values must still be there afterwards.
    lib.RecalcAllIndexes();
    lib.FetchAllLines();
    EXPECT_EQ(lib.GetOutput(requested[0], &out, 0, nullptr), 6);
}

TEST_F(DataLib, RefreshingParametersReadsTheStrategiesAgain)
{
    CDataLib lib;
    SubStockItemSet requested { Request(minutes, L"趋势", 65537), Request(minutes, L"TCLOSE") };
    lib.SetItems(requested);
    lib.RefreshCalcParams();
    EXPECT_EQ(strategies->instances[L"趋势#1"].parameterReads, 1);
    // No FetchAllLines call was made here: the refresh itself read the lines.
    EXPECT_TRUE(lib.FindCalc(requested[0])->IsCalculated()) << "its lines were read again";

    // The fixture still holds the instances after the manager leaves the registry, so the
    // unchanged read counter can be checked.
    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(strategies.get()));
    lib.RefreshCalcParams();
    EXPECT_EQ(strategies->instances[L"趋势#1"].parameterReads, 1) << "no manager, nothing to do";
}

// Shared ground for the range tests: a library with five bars loaded and its time axis built.
// Windows are axis positions with the last one excluded, and GetItemRange resets `min` and `max`
// on each call, so the tests reuse them.
class DataLibRange : public DataLibStage {
protected:
    // A strategy item over 5 bars drawing `lines`, with its lines fetched.
    SubStockItem StrategyItem(CDataLib& lib, std::vector<StrategyLine> lines, std::uint8_t rangeFlag = 0)
    {
        // Set before SetItems, because that call creates the instance which then draws these
        // lines; the fetch can only follow after both.
        strategies->linesOfNew = std::move(lines);
        SubStockItemSet set { Request(minutes, L"线", 65537) };
        set[0].rangeFlag = rangeFlag;
        lib.SetItems(set);
        lib.FetchAllLines();
        // Copy construction, not assignment, so the item handed back keeps its rangeFlag.
        SubStockItem item = set[0];
        return item;
    }
    void SetUp() override
    {
        DataLibStage::SetUp();
        Load(lib, minutes, Bars(VirDate(2026, 11, 10, 9, 5, 0), 5, 5));
        // An empty instrument means no filter: the times of all loaded series form the axis.
        // Without an axis GetItemRange would answer false.
        lib.CollectSeriesTimes(Veko::STKPTR());
    }
    CDataLib lib;
    double min { 0 };
    double max { 0 };
};

TEST_F(DataLibRange, LinesContributeByTheirDrawingKind)
{
    // Stick kinds pull 0 into the range: 4 to 9 becomes 0 to 9, and -6 to -1 becomes -6 to 0. Kind
    // 0 takes the plain extremes of its finite values.
    const struct {
        int kind;
        std::vector<double> values;
        double min, max;  // DBL_MAX, -DBL_MAX: no range
    } cases[] = {
        { 3, { 4, 6, 5, 9, 7 }, 0, 9 },             // a stick line ranges from 0
        { 6, { -4, -6, -5, -2, -1 }, -6, 0 },
        { 0, { 4, 6, 5, 9, 7 }, 4, 9 },
        { 1, { 4, 6, 5, 9, 7 }, DBL_MAX, -DBL_MAX },  // no contribution
        { 9, { 4, 6, 5, 9, 7 }, DBL_MAX, -DBL_MAX },
        { 30, { 4, 6, 5, 9, 7 }, DBL_MAX, -DBL_MAX },
        { 0, { Empty, INFINITY, NAN, -INFINITY, 3 }, 3, 3 },  // not finite: no value
    };
    for (const auto& c : cases) {
        // A separate library for each case, so no line from an earlier kind can affect the result.
        CDataLib own;
        Load(own, minutes, Bars(VirDate(2026, 11, 10, 9, 5, 0), 5, 5));
        own.CollectSeriesTimes(Veko::STKPTR());
        strategies->linesOfNew = { { c.kind, c.values } };
        SubStockItemSet set { Request(minutes, L"线" + std::to_wstring(c.kind), 65537) };
        own.SetItems(set);
        own.FetchAllLines();
        // True means that the window was valid, not that values were found; for kinds that add
        // nothing it is still true, with the limits left at DBL_MAX and -DBL_MAX.
        EXPECT_TRUE(own.GetItemRange(set[0], 0, 5, min, max, false)) << c.kind;
        EXPECT_EQ(min, c.min) << c.kind;
        EXPECT_EQ(max, c.max) << c.kind;
    }
}

TEST_F(DataLibRange, WithTheRangeFlagTheNearestValueOutsideTheWindowCounts)
{
    // The window covers positions 3 and 4, both empty. Looking back, the nearest value is the 7 at
    // position 1, which becomes both minimum and maximum; the 5 before it does not count.
    const SubStockItem flagged = StrategyItem(lib, { { 0, { 5, 7, Empty, Empty, Empty } } }, 1);
    EXPECT_TRUE(lib.GetItemRange(flagged, 3, 5, min, max, false));
    EXPECT_EQ(min, 7) << "the last value before the window";
    EXPECT_EQ(max, 7);

    CDataLib plain;
    Load(plain, minutes, Bars(VirDate(2026, 11, 10, 9, 5, 0), 5, 5));
    plain.CollectSeriesTimes(Veko::STKPTR());
    strategies->linesOfNew = { { 0, { 5, 7, Empty, Empty, Empty } } };
    SubStockItemSet set { Request(minutes, L"线", 65537) };
    plain.SetItems(set);
    plain.FetchAllLines();
    EXPECT_TRUE(plain.GetItemRange(set[0], 3, 5, min, max, false));
    EXPECT_EQ(min, DBL_MAX) << "without the flag the window has no range";

    // Nothing before: the first value after the window.
    CDataLib ahead;
    Load(ahead, minutes, Bars(VirDate(2026, 11, 10, 9, 5, 0), 5, 5));
    ahead.CollectSeriesTimes(Veko::STKPTR());
    strategies->linesOfNew = { { 0, { Empty, Empty, Empty, 8, 2 } } };
    SubStockItemSet later { Request(minutes, L"线", 65537) };
    later[0].rangeFlag = 1;
    ahead.SetItems(later);
    ahead.FetchAllLines();
    // Positions 0 and 1 are empty and nothing lies before them, so the search goes forward to the
    // 8 at position 3 and stops; the 2 after it is not used.
    EXPECT_TRUE(ahead.GetItemRange(later[0], 0, 2, min, max, false));
    EXPECT_EQ(min, 8);
    EXPECT_EQ(max, 8);
}

TEST_F(DataLibRange, PerTimeAPositionMissingFromAnOverlaidInstrumentAddsNothing)
{
    std::vector<KLineBar> gap = Bars(VirDate(2026, 11, 10, 9, 5, 0), 5, 5);
    gap.erase(gap.begin() + 2);  // closes 100 101 103 104, highs 105 106 108 109
    Load(lib, other, gap);
    // The nameless item has no calculation but keeps its instrument asked for. Its five bars stay
    // loaded and give the axis the position that the other series lacks.
    SubStockItemSet set { Request(other, L"TCLOSE"), Request(minutes, L"") };
    lib.SetItems(set);
    lib.CollectSeriesTimes(Veko::STKPTR());
    std::vector<VirDate> axis;
    ASSERT_EQ(lib.GetTimeAxis(axis), 5);

    EXPECT_TRUE(lib.GetItemRange(set[0], 1, 3, min, max, true));
    EXPECT_DOUBLE_EQ(min, 101);
    EXPECT_DOUBLE_EQ(max, 106) << "only the bar at axis position 1";
    // Read consecutively, the window of two positions takes two bars from the one at position 1
    // on: highs 106 and 108. Read per time, position 2 has no bar, so the maximum is 106.
    EXPECT_TRUE(lib.GetItemRange(set[0], 1, 3, min, max, false));
    EXPECT_DOUBLE_EQ(max, 108) << "consecutive bars from the window's first";
    EXPECT_TRUE(lib.GetItemRange(set[0], 2, 3, min, max, true));
    EXPECT_EQ(min, DBL_MAX);
    // Consecutive from a first position without a bar: nothing, as nothing is drawn there.
    EXPECT_TRUE(lib.GetItemRange(set[0], 2, 4, min, max, false));
    EXPECT_EQ(min, DBL_MAX);
    EXPECT_TRUE(lib.GetItemRange(set[0], 2, 4, min, max, true));
    EXPECT_DOUBLE_EQ(min, 103) << "per time, the bar at position 3";
}

TEST_F(DataLibRange, NewBarsAndANewAxisAreMatchedAgain)
{
    SubStockItemSet set { Request(minutes, L"TCLOSE") };
    lib.SetItems(set);
    // The first query matches bars to axis positions; the later ones show that no stale matching
    // or price is used after a reload.
    ASSERT_TRUE(lib.GetItemRange(set[0], 0, 1, min, max, true));
    EXPECT_DOUBLE_EQ(min, 100);

    // The same times with other prices, the axis left as it was.
    base->ClearSeriesCache(minutes);
    Load(lib, minutes, Bars(VirDate(2026, 11, 10, 9, 5, 0), 5, 5, 200));
    ASSERT_TRUE(lib.GetItemRange(set[0], 0, 1, min, max, true));
    EXPECT_DOUBLE_EQ(min, 200);

    // One bar less at the front: position 0 of the old axis has no bar any more.
    base->ClearSeriesCache(minutes);
    // Four bars from 9:10 replace five from 9:05. The axis is not rebuilt yet, so its position 0
    // finds no bar and position 1 finds the bar with close 300.
    Merge(minutes, Bars(VirDate(2026, 11, 10, 9, 10, 0), 4, 5, 300));
    Arrived(minutes);
    lib.LoadKLineSeries(minutes, 0);
    ASSERT_TRUE(lib.GetItemRange(set[0], 0, 2, min, max, true));
    EXPECT_DOUBLE_EQ(min, 300) << "axis position 1 is the first bar now";
    // After the rebuild position 0 is 9:10, so a window of one position holds the first bar: close
    // 300, high 305.
    lib.CollectSeriesTimes(Veko::STKPTR());
    std::vector<VirDate> axis;
    EXPECT_EQ(lib.GetTimeAxis(axis), 4);
    ASSERT_TRUE(lib.GetItemRange(set[0], 0, 1, min, max, true));
    EXPECT_DOUBLE_EQ(min, 300);
    EXPECT_DOUBLE_EQ(max, 305);
}

TEST_F(DataLibRange, ValueRangesLeaveOutKinds3And2AndDescriptionsOfKind4)
{
    SubStockItemSet set { Request(minutes, L"TCLOSE", -1, 3), Request(minutes, L"TDESC4"), Request(minutes, L"TCLOSE", -1, 2) };
    lib.SetItems(set);
    // The first flag leaves out kind 2. Kind 3 and the description are left out either way, so
    // nothing remains.
    EXPECT_TRUE(lib.GetValueRange(set, 0, 5, min, max, true, false));
    EXPECT_EQ(min, DBL_MAX) << "kind 3, a main-graph description and kind 2 on request";
    // Now the kind 2 item counts: its closes start at 100 and its highs end at 109.
    EXPECT_TRUE(lib.GetValueRange(set, 0, 5, min, max, false, false));
    EXPECT_DOUBLE_EQ(min, 100);
    EXPECT_DOUBLE_EQ(max, 109);

    SubStockItemSet four { set[1] };
    four[0].kind = 4;
    // The exclusion lies in GetValueRange; asking for the single item directly still gives its
    // range.
    EXPECT_TRUE(lib.GetItemRange(four[0], 0, 5, min, max, false)) << "the item itself has a range";
    EXPECT_TRUE(lib.GetValueRange(four, 0, 5, min, max, false, false));
    EXPECT_EQ(min, DBL_MAX);
}

TEST_F(DataLibRange, EmptyAxesWindowsBeyondAndMissingItemsGiveNoRange)
{
    SubStockItemSet set { Request(minutes, L"TCLOSE") };
    lib.SetItems(set);
    // On an axis of five, windows that partly overlap are trimmed and accepted, as is the empty
    // window right at the end. One that starts past the end or runs backwards is refused.
    const struct {
        int first, last;
        bool answer;
    } cases[] = { { 6, 9, false }, { 0, -1, false }, { -3, 2, true }, { 4, 50, true }, { 5, 5, true } };
    for (const auto& c : cases) {
        // Preset to a value that is neither limit, so the reset is visible when the call is
        // refused.
        min = max = 1;
        EXPECT_EQ(lib.GetItemRange(set[0], c.first, c.last, min, max, false), c.answer) << c.first << " " << c.last;
        // The DBL_MAX check bites only for refused windows; for accepted ones the value is
        // compared with itself.
        EXPECT_EQ(min, c.answer ? min : DBL_MAX) << "reset even without a range";
    }
    // Trimmed to the last bar, whose high is 109.
    EXPECT_TRUE(lib.GetItemRange(set[0], 4, 50, min, max, false));
    EXPECT_DOUBLE_EQ(max, 109);

    EXPECT_FALSE(lib.GetItemRange(Request(other, L"TCLOSE"), 0, 5, min, max, false)) << "no series";
    CDataLib empty;
    EXPECT_FALSE(empty.GetItemRange(set[0], 0, 5, min, max, false)) << "no axis";
    EXPECT_EQ(max, -DBL_MAX);
}

// The axis the one-by-one bisection insert gives.
std::vector<VirDate> InsertedAxis(const std::vector<std::vector<KLineBar>>& series)
{
    std::vector<VirDate> axis;
    for (const auto& bars : series) {
        for (const KLineBar& bar : bars) {
            // The first time not earlier than the bar's is either the same time, which is skipped,
            // or the place where inserting keeps the order. This plain method serves as the
            // reference for the library's merge.
            const auto at = std::lower_bound(axis.begin(), axis.end(), bar.DateTime);
            if (at != axis.end() && *at == bar.DateTime) continue;
            axis.insert(at, bar.DateTime);
        }
    }
    return axis;
}

TEST_F(DataLib, TheTimeAxisIsTheMergedDuplicateFreeTimesOfTheSeries)
{
    CDataLib lib;
    std::vector<KLineBar> a = Bars(VirDate(2026, 11, 10, 9, 0, 0), 6, 10);  // 9:00, 9:10, ...
    std::vector<KLineBar> b = Bars(VirDate(2026, 11, 10, 9, 5, 0), 6, 10);  // 9:05, 9:15, ...
    b.push_back(a[5]);                                                       // a duplicate, out of order
    Load(lib, minutes, a);
    // Bars stored out of order are kept as the store has them; the axis sorts them.
    Watch(other);
    Merge(other, b);
    Arrived(other);
    lib.LoadKLineSeries(other, 0);
    const KLineBar* bars = nullptr;
    const int stored = lib.GetSeries(other.Stock, bars);
    // Copied because the pointer belongs to the library; the expected axis is built from what was
    // actually stored.
    std::vector<KLineBar> storedOther(bars, bars + stored);

    lib.CollectSeriesTimes(Veko::STKPTR());
    std::vector<VirDate> axis;
    lib.GetTimeAxis(axis);
    EXPECT_EQ(axis, InsertedAxis({ a, storedOther }));
    // Six times from 9:00 and six from 9:05, ten minutes apart, never meet, and the repeated 9:50
    // adds nothing.
    EXPECT_EQ(axis.size(), 12u);

    // The filter matches the code ignoring case; a filter that matches no series leaves an empty
    // axis, not the previous one.
    lib.CollectSeriesTimes(Veko::STKPTR(2000, L"RB2705"));
    EXPECT_EQ(lib.GetTimeAxis(axis), 6) << "only the filter's series";
    lib.CollectSeriesTimes(Veko::STKPTR(2000, L"none"));
    EXPECT_EQ(lib.GetTimeAxis(axis), 0);
}

TEST_F(DataLib, SeriesOutOfTimeOrderAreSortedIntoTheAxis)
{
    // Points go into the library as given: nothing on the way sorts them.
    const auto points = [](std::initializer_list<int> minutes) {
        std::vector<Veko::TrendPoint> out;
        for (const int m : minutes) {
            Veko::TrendPoint p;
            p.DateTime = VirDate(2026, 11, 10, 9, m, 0);
            p.Close = 100 + m;
            out.push_back(p);
        }
        return out;
    };
    const std::vector<Veko::TrendPoint> ordered = points({ 1, 3, 5, 7 });
    // Unsorted and with 2 twice, so one series alone needs both sorting and removal of duplicates:
    // 2, 4, 6, 9.
    const std::vector<Veko::TrendPoint> shuffled = points({ 6, 2, 4, 2, 9 });
    const std::vector<Veko::TrendPoint> third = points({ 0, 8 });
    const DataKey keys[] = { Key(2000, L"rb2705", L"Trend"), Key(2000, L"rb2710", L"Trend"), Key(2000, L"rb2799", L"Trend") };
    const std::vector<Veko::TrendPoint>* series[] = { &ordered, &shuffled, &third };
    // The numbers in `loaded` are indexes into `keys` and `series`. The same series appear in
    // different loading orders, which must not change the axis.
    const struct {
        std::vector<int> loaded;
        std::vector<int> minutes;
    } cases[] = {
        { { 1 }, { 2, 4, 6, 9 } },
        { { 0, 1 }, { 1, 2, 3, 4, 5, 6, 7, 9 } },
        { { 1, 0 }, { 1, 2, 3, 4, 5, 6, 7, 9 } },
        { { 0, 1, 2 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { { 0, 2, 1 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
    };
    for (const auto& c : cases) {
        CDataLib lib;
        for (const int k : c.loaded)
            lib.LoadTrendSeries({ series[k]->data() }, { static_cast<int>(series[k]->size()) }, keys[k], 0);
        lib.CollectSeriesTimes(Veko::STKPTR());
        std::vector<VirDate> axis;
        lib.GetTimeAxis(axis);
        std::vector<int> minutes;
        // The points share the same day and hour, so the minute alone identifies each.
        for (const VirDate& t : axis) minutes.push_back(t.Minute);
        EXPECT_EQ(minutes, c.minutes) << c.loaded.size();
    }
}

TEST_F(DataLib, TheDayAxisTakesTheBarsOfOneTradingDay)
{
    CDataLib lib;
    // Four hourly bars crossing midnight: 21:00, 22:00 and 23:00 on the 10th, then 0:00 on the
    // 11th. That last one is the bar whose day the cases below dispute.
    std::vector<KLineBar> bars = Bars(VirDate(2026, 11, 10, 21, 0, 0), 4, 60);  // 21:00 to 0:00 next day
    const std::vector<KLineBar> day = Bars(VirDate(2026, 11, 11, 9, 0, 0), 2, 60);
    bars.insert(bars.end(), day.begin(), day.end());
    Load(lib, minutes, bars);
    std::vector<VirDate> axis;

    lib.BuildDayTimeAxis(VirDate(2026, 11, 11), false, Veko::STKPTR(), nullptr);
    EXPECT_EQ(lib.GetTimeAxis(axis), 3) << "calendar days without a night session: 0:00, 9:00, 10:00";

    time->night = true;
    // 26 * 60 + 30 is 2:30 the next morning counted from the day's own midnight, so 0:00, counted
    // as 24:00, still falls within the night.
    time->endMinutes = 26 * 60 + 30;
    lib.BuildDayTimeAxis(VirDate(2026, 11, 10), false, Veko::STKPTR(), nullptr);
    ASSERT_EQ(lib.GetTimeAxis(axis), 4) << "0:00 belongs to the night of the day before";
    EXPECT_EQ(axis[3], VirDate(2026, 11, 11, 0, 0, 0)) << "the bar's own time enters";

    // Converted from zone 8 to the market's zone 9 first: 21:00 .. 23:00 become 22:00 .. 0:00.
    Veko::BaseMarketData market;
    market.TimeZone = 9;
    // Off again, so that a time of 0:00 belongs to the new calendar day.
    time->night = false;
    // One hour on, the bar of 23:00 moves to 0:00 on the 11th and leaves the day, so 22:00 and
    // 23:00 remain.
    lib.BuildDayTimeAxis(VirDate(2026, 11, 10), true, minutes.Stock, &market);
    EXPECT_EQ(lib.GetTimeAxis(axis), 2);
    // Without a filter instrument the times stay as they are, and 21:00, 22:00 and 23:00 all count
    // for the 10th.
    lib.BuildDayTimeAxis(VirDate(2026, 11, 10), true, Veko::STKPTR(), &market);
    EXPECT_EQ(lib.GetTimeAxis(axis), 3) << "no conversion without a filter market";

    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
    lib.BuildDayTimeAxis(VirDate(2026, 11, 10), false, Veko::STKPTR(), nullptr);
    EXPECT_EQ(lib.GetTimeAxis(axis), 0) << "no time service, no axis";
    // Put back so that the registry is again as the stage set it up.
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
}

}  // namespace data_lib_test
