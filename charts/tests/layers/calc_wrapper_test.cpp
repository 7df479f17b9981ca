// The calculation wrappers over the formula engine and the feeder on the real quote stores; the
// strategy wrapper over a strategy manager that records what it is asked.
#include <gtest/gtest.h>
#include "veko_test_values.h"

#include <map>
#include <string>
#include <vector>

#include "LayersStage.h"
#include "charts/layers/CalcIfWrapper.h"
#include "charts/layers/StrategyCalcIfWrapper.h"
#include "charts/layers/VkDataReady.h"
#include "sdk/component/StrategyMgrSvcI.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace calc_wrapper_test {

using namespace layerstest;

// The strategy instance behind the proxy interface, with everything kept in public fields so that
// a test can set and inspect it. RecordingStrategies fills in the id, line count and info when it
// creates one; the wrapper under test supplies the key.
class RecordingInstance : public Veko::Strategy::GuiStrategyProxyI {
public:
    std::wstring id;
    DataKey key;
    int lines { 0 };
    Veko::Strategy::StrategyIndicatorInfo info;

    std::wstring GetStgyId() override { return id; }
    void SetDataKey(const DataKey& k) override { key = k; }
    DataKey GetDataKey() override { return key; }
    bool IsRunning() override { return true; }
    void SetProxyParam(const Json::Value&) override {}
    Json::Value GetProxyParam() override { return {}; }
    std::uint8_t GetOutputCount() override { return static_cast<std::uint8_t>(lines); }
    Veko::Strategy::StrategyIndicatorInfo GetIndicatorInfo() override { return info; }
    // Line i: three values i, i + 1, i + 2 and a shared text as its first attribute.
    bool GetOutputData(Veko::Strategy::OutputDataObj& holder, int index) override
    {
        // An index past the line count is refused before the holder is asked for its record, so a
        // refused read leaves the holder as it was.
        if (index < 0 || index >= lines) return false;
        _outputdata* record = holder.GetRecord();
        record->ClearValues();
        record->count = 3;
        record->values = new CalcParam[3];
        for (int r = 0; r < 3; ++r) record->values[r] = CalcParam::MakeDouble(index + r);
        record->attr1 = CalcParam::MakeText("line", 4);
        return true;
    }
    std::shared_ptr<Veko::Strategy::CanvasI> GetCanvas() override { return {}; }
    void SetIndicatorInfo(const Veko::Strategy::StrategyIndicatorInfo& i) override { info = i; }
};

// Plays the strategy manager: it hands out instances from its own map and logs each create, start,
// stop and remove as one string, in call order, so a test can compare a whole life cycle with a
// single vector.
class RecordingStrategies : public Veko::Kernel::ServiceInterface, public Veko::Interface::StrategyMgrSvcI {
public:
    RecordingStrategies() : ServiceInterface(L"Veko.Platform.Service.StrategyMgrSvr", 1) {}

    std::vector<std::wstring> calls;
    // Owns the instances by value. Map elements keep their address when others are inserted, so a
    // pointer from GetInstance stays good as more strategies are created.
    std::map<std::wstring, RecordingInstance> instances;
    bool hasCatalogue { true };
    // Read at creation only; a test that wants another count has to set it before Setup.
    int linesOfNew { 2 };

    std::wstring CreateInstance(const std::wstring& name, const Json::Value& parameters) override
    {
        // A null or incomplete parameter object yields the empty default, which means a new
        // instance; a given old id means that an instance is restored under it.
        const std::wstring old = parameters.get(L"StgyInstOldId", Json::Value(L"")).asString();
        calls.push_back(L"Create " + name + (old.empty() ? L"" : L" " + old));
        // The number is taken before the insertion, so the first new instance of 趋势 in an empty
        // map becomes 趋势#1.
        const std::wstring id = old.empty() ? name + L"#" + std::to_wstring(instances.size() + 1) : old;
        RecordingInstance& instance = instances[id];
        instance.id = id;
        instance.lines = linesOfNew;
        // The map has already grown here: the first instance gets 65537 + 1 = 65538.
        instance.info.IndicatorId = 65537 + static_cast<int>(instances.size());
        instance.info.Name = name;
        instance.info.Title = name + L"的说明";
        return id;
    }
    void StartInstance(const std::wstring& id, const Json::Value&) override { calls.push_back(L"Start " + id); }
    void StopInstance(const std::wstring& id, const Json::Value& p) override
    {
        // A non-null parameter changes the logged text, so the plain "Stop" entries that the tests
        // expect also prove that null was passed.
        calls.push_back(L"Stop " + id + (p.isNull() ? L"" : L" with a value"));
    }
    // The instance stays in the map, so it can still be inspected and the numbering does not start
    // again after a removal.
    void RemoveInstance(const std::wstring& id) override { calls.push_back(L"Remove " + id); }
    // Only tested for null.
    Veko::Strategy::StrategyListI* GetStrategyList() override
    {
        return hasCatalogue ? reinterpret_cast<Veko::Strategy::StrategyListI*>(this) : nullptr;
    }
    Veko::Strategy::GuiStrategyProxyI* GetInstance(const std::wstring& id) override
    {
        const auto found = instances.find(id);
        return found == instances.end() ? nullptr : &found->second;
    }
};

// Fixture with one market, one instrument and six five-minute bars from 9:05. The strategy manager
// exists from the start but is registered only by Strategies(), which lets a test run without one.
class CalcWrapper : public LayersStage {
protected:
    void SetUp() override
    {
        LayersStage::SetUp();
        LoadLayersIndicators();
        Market(2000, 8, L"SHFE");
        Group(2000, 1, 100);
        Item(2000, L"rb2705", 1, 10);
        bars = Bars(VirDate(2026, 11, 10, 9, 5, 0), 6, 5);
    }
    void Strategies()
    {
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(strategies.get()));
    }
    void TearDown() override
    {
        // Also runs after tests that never registered the manager, and comes before the base class
        // takes its stage down.
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(strategies.get()));
        LayersStage::TearDown();
    }
    // Reads one output line of a wrapper as plain numbers. When GetOutput answers 0 the loop does
    // not run, so the pointer, possibly still null, is not used.
    std::vector<double> Column(CCalcIfWrapper& wrapper, int line)
    {
        _outputdata* out = nullptr;
        const int count = wrapper.GetOutput(&out, line, nullptr);
        std::vector<double> values;
        for (int i = 0; i < count; ++i) values.push_back(CalcParamToDouble(*GetOutputValue(out, 0, i)));
        return values;
    }

    DataKey minutes { Key(2000, L"rb2705", L"KLine_5Min") };
    DataKey days { Key(2000, L"rb2705", L"KLine_Day") };
    std::vector<KLineBar> bars;
    Handle<RecordingStrategies> strategies { new RecordingStrategies };
};

TEST_F(CalcWrapper, ACalculationCarriesTheBarsPricesAndKeepsItsCountWhenTheNextFails)
{
    CCalcIfWrapper wrapper;
    // For an engine indicator Setup answers the indicator's own name; a strategy answers its
    // instance id instead.
    EXPECT_EQ(wrapper.Setup(minutes, L"TCLOSE", L""), L"TCLOSE");
    wrapper.SetBars(0, 0, bars.data(), static_cast<int>(bars.size()));
    ASSERT_TRUE(wrapper.Calculate(true, 0));
    EXPECT_TRUE(wrapper.IsCalculated());
    // The output shows a tenth of the numbers the bars are built with: closes 100 to 105 come out
    // as 10 to 10.5, and the last high of 110 as 11.0.
    EXPECT_EQ(Column(wrapper, 0), (std::vector<double> { 10, 10.1, 10.2, 10.3, 10.4, 10.5 }));
    EXPECT_EQ(Column(wrapper, 1).back(), 11.0);
    EXPECT_EQ(wrapper.GetLineCount(), 2);
    EXPECT_EQ(wrapper.GetTitle(), L"收盘测试线");

    // The seventh bar, at 9:35, follows on from 9:30. Appending may move the vector's storage, so
    // the bars are handed over again before the next calculation.
    bars.push_back(Bars(VirDate(2026, 11, 10, 9, 35, 0), 1, 5, 106)[0]);
    wrapper.SetBars(0, 0, bars.data(), static_cast<int>(bars.size()));
    ASSERT_TRUE(wrapper.Calculate(false, 0));
    EXPECT_EQ(Column(wrapper, 0).back(), 10.6);

    // No bars: the engine gets no input, and the count stays that of the last calculation.
    wrapper.SetBars(0, 0, nullptr, 0);
    EXPECT_FALSE(wrapper.Calculate(true, 0));
    // Seven is the count from the calculation with the added bar; the failed one did not reset it
    // to 0.
    EXPECT_EQ(wrapper.GetOutput(nullptr, 0, nullptr), 7);
}

TEST_F(CalcWrapper, AnIndicatorNotCalculableOnTheCycleNeverCalculates)
{
    CCalcIfWrapper wrapper;
    // On the five-minute key this indicator is refused although bars are present, and nothing is
    // left behind: no calculated state, no count and no output.
    wrapper.Setup(minutes, L"TNOMIN", L"");
    wrapper.SetBars(0, 0, bars.data(), static_cast<int>(bars.size()));
    EXPECT_FALSE(wrapper.Calculate(true, 0));
    EXPECT_FALSE(wrapper.IsCalculated());
    EXPECT_EQ(wrapper.GetOutput(nullptr, 0, nullptr), 0);
    _outputdata* out = nullptr;
    EXPECT_EQ(wrapper.GetOutput(&out, 0, nullptr), 0) << "no output array was made";

    // The refusal belongs to the cycle and not to the wrapper: with the day key the same object
    // calculates the same bars without a second Setup.
    wrapper.SetDataKey(days);
    wrapper.SetBars(0, 0, bars.data(), static_cast<int>(bars.size()));
    EXPECT_TRUE(wrapper.Calculate(true, 0));
}

TEST_F(CalcWrapper, WithoutAFeederOrAKnownNameThereIsNoCalculation)
{
    // Without Setup there is no feeder, and Calculate has to answer false instead of reaching
    // through a null pointer.
    CCalcIfWrapper bare;
    EXPECT_FALSE(bare.Calculate(true, 0));
    EXPECT_EQ(bare.SetDataKey(Key(-1, L"rb2705", L"KLine_Day")), L"");
    EXPECT_EQ(bare.GetFeeder(), nullptr) << "a negative market changes nothing";

    CCalcIfWrapper unknown;
    unknown.Setup(minutes, L"NOSUCH", L"");
    unknown.SetBars(0, 0, bars.data(), static_cast<int>(bars.size()));
    EXPECT_FALSE(unknown.Calculate(true, 0));
    // An unknown name gives a record with id 0, not a null pointer, so callers test the id.
    EXPECT_EQ(unknown.GetIndexInfo()->id, 0);
}

TEST_F(CalcWrapper, GetOutputWithANullPointerAnswersTheCountAndLeavesTheName)
{
    CCalcIfWrapper wrapper;
    wrapper.Setup(minutes, L"TCLOSE", L"");
    wrapper.SetBars(0, 0, bars.data(), static_cast<int>(bars.size()));
    ASSERT_TRUE(wrapper.Calculate(true, 0));
    std::wstring name = L"untouched";
    // A null output pointer asks for the count alone; the name argument is ignored even though it
    // is given.
    EXPECT_EQ(wrapper.GetOutput(nullptr, 0, &name), 6);
    EXPECT_EQ(name, L"untouched");
    _outputdata* out = nullptr;
    EXPECT_EQ(wrapper.GetOutput(&out, 1, &name), 6);
    EXPECT_EQ(name, L"TCLOSE");
    // Two names are involved: the caller's string receives the wrapper's result name, while the
    // record carries the name of the single line.
    EXPECT_EQ(std::string(out->name), "H");
    EXPECT_EQ(wrapper.GetOutput(&out, -1, &name), 0);
}

TEST_F(CalcWrapper, TheTimeSharingWrapperFeedsItsOwnPoints)
{
    CCalcIfWrapper wrapper;
    // The mode is chosen before Setup, and the feeder found afterwards is the trend one.
    wrapper.SetTimeSharing(1);
    wrapper.Setup(Key(2000, L"rb2705", L"Trend"), L"TCLOSE", L"");
    ASSERT_NE(dynamic_cast<CVkTrendDataReady*>(wrapper.GetFeeder()), nullptr);
    wrapper.SetBars(0, 0, bars.data(), static_cast<int>(bars.size()));
    ASSERT_TRUE(wrapper.Calculate(true, 0));
    EXPECT_EQ(Column(wrapper, 0).size(), 6u);
}

TEST_F(CalcWrapper, DescriptionsComeFromTheEngineFirstAndParametersByPeriod)
{
    Strategies();
    // Created directly at the manager, so the name BOTH is known to the engine while BOTH#1 is
    // known only as a strategy instance. The lookups below tell the two sources apart by
    // description and id.
    strategies->CreateInstance(L"BOTH", Json::Value());
    EXPECT_STREQ(QueryIndexInfo(L"BOTH")->info.desc, platform::WideToGbk(L"引擎的").c_str());
    EXPECT_LT(QueryIndexInfo(L"BOTH")->id, FirstStrategyIndicatorId);
    EXPECT_EQ(QueryIndexInfo(L"BOTH#1")->id, 65538) << "a strategy instance the engine does not know";

    // A failed lookup yields a zeroed record, never null; id 0 and an empty name mark it.
    IndexInfoRecord* none = QueryIndexInfo(L"NOSUCH");
    EXPECT_EQ(vekotest::ByValue(none->id), 0);
    EXPECT_EQ(vekotest::ByValue(none->info.name[0]), 0);
    EXPECT_EQ(QueryIndexInfoById(QueryIndexInfo(L"TCLOSE")->id)->info.paramCount, 2);
    EXPECT_EQ(QueryIndexInfoById(0)->id, 0);

    // The indicator has two parameters, so index 1 is the last valid one and index 2 answers null.
    ASSERT_NE(GetIndexParam(L"TCLOSE", 1), nullptr);
    EXPECT_EQ(GetIndexParam(L"TCLOSE", 2), nullptr);
    EXPECT_EQ(GetIndexParam(L"NOSUCH", 0), nullptr);
    // The value depends on the period asked for: parameter 0 is 3 by default, and 5 for the period
    // that has a stored value. A hidden parameter and an index past the end both read as 0, so 0
    // alone does not show that a parameter exists.
    EXPECT_DOUBLE_EQ(GetIndexParamValue(L"TCLOSE", 0, 2), 3) << "the default where nothing is stored";
    EXPECT_DOUBLE_EQ(GetIndexParamValue(L"TCLOSE", 0, 7), 5) << "the value stored for days";
    EXPECT_DOUBLE_EQ(GetIndexParamValue(L"TCLOSE", 1, 2), 0) << "a hidden parameter";
    EXPECT_DOUBLE_EQ(GetIndexParamValue(L"TCLOSE", 2, 2), 0);
}

// Series 0 reads `values`; later series are slices of `further`, each `count` long, at (series -
// 1) * count + index. With a count of 2, series 2 index 0 is further[2] = 5, and index 1 would be
// further[3], past the length of 3, so it is empty.
TEST(OutputReadings, ValuesPastTheCountOrTheFurtherLengthAreEmpty)
{
    _outputdata record;
    record.kind = 9;
    record.count = 2;
    record.values = new CalcParam[2] { CalcParam::MakeInt(1), CalcParam::MakeInt(2) };
    record.further = new CalcParam[3] { CalcParam::MakeInt(3), CalcParam::MakeInt(4), CalcParam::MakeInt(5) };
    record.furtherLength = 3;
    EXPECT_EQ(GetOutputKind(&record), 9);
    EXPECT_EQ(GetOutputKind(nullptr), 1);
    const struct {
        int series;
        int index;
        int value;  // -1: the empty value
    } cases[] = { { 0, 1, 2 }, { 0, 2, -1 }, { 1, 0, 3 }, { 1, 1, 4 }, { 2, 0, 5 }, { 2, 1, -1 }, { 0, -1, -1 }, { -1, 0, -1 } };
    for (const auto& c : cases) {
        const CalcParam* value = GetOutputValue(&record, c.series, c.index);
        if (c.value < 0)
            EXPECT_EQ(vekotest::ByValue(value->type), CalcParam::Empty) << c.series << " " << c.index;
        else
            EXPECT_EQ(CalcParamAsInt(*value), vekotest::ByValue(c.value)) << c.series << " " << c.index;
    }
    // The answer for a missing record is a pointer to an empty value, so callers may read the type
    // without a null check.
    EXPECT_EQ(GetOutputValue(nullptr, 0, 0)->type, CalcParam::Empty);
}

TEST_F(CalcWrapper, AStrategyIsCreatedStartedAndOnItsEndStoppedAndRemoved)
{
    Strategies();
    {
        // The inner scope matters: the wrapper's end is what logs the stop and the removal.
        CStrategyCalcIfWrapper wrapper;
        EXPECT_EQ(wrapper.Setup(minutes, L"趋势", L""), L"趋势#1");
        EXPECT_EQ(wrapper.GetName(), L"趋势#1");
        EXPECT_EQ(vekotest::ByValue(strategies->instances[L"趋势#1"].key), minutes);
        EXPECT_FALSE(wrapper.Calculate(true, 0)) << "a strategy has no feeder";
    }
    {
        CStrategyCalcIfWrapper restored;
        // With an instance id as the third argument the strategy is created again under that id
        // and is not started, which is why the expected log has no Start for 趋势#7.
        EXPECT_EQ(restored.Setup(minutes, L"趋势", L"趋势#7"), L"趋势#7");
    }
    EXPECT_EQ(vekotest::ByValue(strategies->calls), (std::vector<std::wstring> { L"Create 趋势", L"Start 趋势#1", L"Stop 趋势#1", L"Remove 趋势#1",
                                                             L"Create 趋势 趋势#7", L"Stop 趋势#7", L"Remove 趋势#7" }));
}

TEST_F(CalcWrapper, AStrategyOf20LinesShowsItsFirst16)
{
    Strategies();
    strategies->linesOfNew = 20;
    // Declared outside the scope so that it outlives the wrapper and can show how many holds on
    // the text remain.
    CalcParam kept;
    {
        CStrategyCalcIfWrapper wrapper;
        wrapper.Setup(minutes, L"多线", L"");
        EXPECT_FALSE(wrapper.IsCalculated());
        std::wstring name;
        _outputdata* out = nullptr;
        EXPECT_EQ(wrapper.GetOutput(&out, 0, &name), 0) << "no lines fetched yet";
        EXPECT_EQ(name, L"多线#1") << "the name is copied first";
        // The answer is false although the lines were read; success shows in IsCalculated.
        EXPECT_FALSE(wrapper.FetchLines());
        EXPECT_TRUE(wrapper.IsCalculated());
        ASSERT_EQ(wrapper.GetOutput(&out, 15, &name), 3);
        EXPECT_DOUBLE_EQ(CalcParamToDouble(*GetOutputValue(out, 0, 2)), 17);
        EXPECT_STREQ(out->attr1.TextOrEmpty(), "line");
        // Index 16 has no holder and answers 0 with a real pointer, while the null-pointer form
        // does not look at the index. GetLineCount still says 20, so a loop over it must accept
        // lines without output.
        EXPECT_EQ(wrapper.GetOutput(&out, 16, &name), 0);
        EXPECT_EQ(wrapper.GetOutput(nullptr, 16, nullptr), 3) << "the count of the last line read";
        EXPECT_EQ(wrapper.GetLineCount(), 20);
        // Fetching again gives the holders' records and texts back before taking new ones.
        EXPECT_FALSE(wrapper.FetchLines());
        ASSERT_EQ(wrapper.GetOutput(&out, 0, &name), 3);
        CalcParamCopy(kept, out->attr1);
        // Two holds: the record's own and the copy in `kept`.
        ASSERT_EQ(kept.AsText()->refs.load(), 2);
    }
    // The wrapper's end gave up its hold on the shared text.
    EXPECT_EQ(kept.AsText()->refs.load(), 1);
    // The copy's hold belongs to this test and is given back by hand.
    CalcParamRelease(kept);
}

TEST_F(CalcWrapper, AStrategyNameOver16GbkBytesIsCutInItsDescription)
{
    Strategies();
    CStrategyCalcIfWrapper wrapper;
    // Nine characters take 18 bytes in GBK, two each. Eight of them fill the 16 bytes, so the cut
    // falls between characters; comparing 17 bytes checks the terminator too.
    wrapper.Setup(minutes, L"一二三四五六七八九", L"");
    const IndexInfoRecord* info = wrapper.GetIndexInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(vekotest::ByValue(info->info.place), 1);
    EXPECT_EQ(vekotest::ByValue(info->info.lineCount), 2);
    EXPECT_EQ(std::string(info->info.name, 17), platform::WideToGbk(L"一二三四五六七八") + std::string(1, '\0'));
    // The title comes from the instance uncut; only the fixed-size name in the record is
    // shortened.
    EXPECT_EQ(wrapper.GetTitle(), L"一二三四五六七八九的说明");
    EXPECT_TRUE(wrapper.IsStrategy());
}

TEST_F(CalcWrapper, WithoutTheStrategyManagerEveryStrategyStepIsEmpty)
{
    CStrategyCalcIfWrapper wrapper;
    EXPECT_EQ(wrapper.Setup(minutes, L"趋势", L""), L"");
    EXPECT_EQ(wrapper.GetIndexInfo(), nullptr);
    EXPECT_FALSE(wrapper.FetchLines());
    EXPECT_FALSE(wrapper.IsCalculated());
    EXPECT_EQ(wrapper.GetLineCount(), 0);
    _outputdata* out = nullptr;
    EXPECT_EQ(wrapper.GetOutput(&out, 0, nullptr), 0);

    Strategies();
    // A registered manager without a catalogue counts as none: Setup gives up before
    // CreateInstance, so the log stays empty.
    strategies->hasCatalogue = false;
    CStrategyCalcIfWrapper noCatalogue;
    EXPECT_EQ(noCatalogue.Setup(minutes, L"趋势", L""), L"");
    EXPECT_TRUE(strategies->calls.empty());
}

}  // namespace calc_wrapper_test
