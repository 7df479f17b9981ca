// The K-line chart's first restore from its content window's data units, the parameters the
// page hands it, the bar width, and the cycle operations.
#include <gtest/gtest.h>

#include <cmath>

#include "InfoPanelKit.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineState.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_state_test {

using Veko::Utility::Handle;

// Drives chart windows through restore, new parameters, cycle changes and save, and checks what
// lands in the chart's members, the page's two data units, the option tree and the shared
// settings. A test builds the page's JSON with Obj and Arr, gets a chart from Make and, as a rule,
// calls Initialize before the operation it checks. Write, Persistent and SetTransient act on the
// window made last, so a test with several charts must finish with one page before making the
// next. The quote settings and the recently used cycle outlive a window, so the fixture resets
// them around each test.
Json::Value Obj(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    Json::Value object(Json::objectValue);
    for (const auto& [key, value] : members) object[key] = value;
    return object;
}

// An empty list gives an empty array, which is not the null that a default Json::Value holds.
Json::Value Arr(std::initializer_list<Json::Value> items)
{
    Json::Value array(Json::arrayValue);
    for (const Json::Value& item : items) array.append(item);
    return array;
}

class KLineStateTest : public testing::Test {
protected:
    // `saved` is the first member, so the settings are copied before the stage is built and before
    // a test body can change them.
    KLineStateTest() : saved(GetUIPropertyMgr()->settings)
    {
        GetWndMsgAgent();
        KLineRecentlyUsedCycle() = KLineRecentCycle();
    }
    ~KLineStateTest() override
    {
        // Runs while the stage still exists, since members are destroyed only after this body
        // ends.
        for (auto& window : windows) window->PreDestroy({});
        GetUIPropertyMgr()->settings = saved;
        KLineRecentlyUsedCycle() = KLineRecentCycle();
    }
    // A chart whose page holds `data` in its persistent unit, not yet initialised.
    CKLineWindowSingleGraph& Make(const Json::Value& data)
    {
        // Both units come first because the window is constructed with their identifiers.
        const std::wstring persistent = stage.AddUnit(data);
        const std::wstring transient = stage.AddUnit();
        windows.emplace_back(new CWKLineSingle({ { L"PersistentDataID", persistent }, { L"TransientDataID", transient } },
                                               L"KLineChart"));
        // The chart is not stored in the vector itself, so the reference stays good when later
        // calls make the vector grow.
        return *windows.back()->m_chart;
    }
    // What the page writes before it hands the chart new parameters.
    void Write(const wchar_t* key, const Json::Value& value)
    {
        // Sets one key and leaves the rest of the page as it was; the change is made between Lock
        // and Unlock.
        const auto unit = windows.back()->GetPersistentDataUnit(0);
        (*unit->Lock())[key] = value;
        unit->Unlock();
    }
    // Returns by value, so a result kept by a test does not show later writes or saves.
    Json::Value Persistent() { return windows.back()->GetPersistentDataUnit(0)->GetData(); }
    // Replaces the whole unit, unlike Write. The fatal assertion needs a void function and leaves
    // only this helper, so the test body goes on after a failure here.
    void SetTransient(const Json::Value& data)
    {
        const auto unit = windows.back()->GetTransientDataUnit(0);
        ASSERT_TRUE(unit);
        *unit->Lock() = data;
        unit->Unlock();
    }

    QuoteSettings saved;
    infopaneltest::PanelStage stage;
    // Declared after the stage, so the handles are released before the stage goes.
    std::vector<Handle<CWKLineSingle>> windows;
};

TEST_F(KLineStateTest, TheRecentlyUsedCycleOpensWindowsThatFollowTheSystem)
{
    // With this setting a window opens on the recently used cycle. The fixture has just cleared
    // that, so the first window falls back to the day cycle with an empty parameter.
    GetUIPropertyMgr()->settings.defaultCycle = L"最近使用周期";
    CKLineWindowSingleGraph& fresh = Make(Json::Value(Json::objectValue));
    fresh.Initialize();
    EXPECT_EQ(fresh.m_cycle, L"KLine_Day");
    EXPECT_EQ(fresh.m_cycleParam, L"");
    EXPECT_EQ(JsonGetWString(Persistent(), L"CurrentCycle", std::wstring()), L"KLine_Day");

    // Another window takes "KLine_AnyMin"/"45" from its page; the next one opens on them.
    CKLineWindowSingleGraph& other = Make(Json::Value(Json::objectValue));
    other.Initialize();
    Write(L"CurrentCycle", L"KLine_AnyMin");
    Write(L"Interval", L"45");
    // Takes over the two keys just written and makes them the recently used cycle, which is why
    // `next` opens on 45 minutes although its own page is empty.
    other.NewParam(0, 0);
    EXPECT_EQ(other.m_cycle, L"KLine_AnyMin");
    CKLineWindowSingleGraph& next = Make(Json::Value(Json::objectValue));
    next.Initialize();
    EXPECT_EQ(next.m_cycle, L"KLine_AnyMin");
    EXPECT_EQ(next.m_cycleParam, L"45");
}

TEST_F(KLineStateTest, RetiredSavedCyclesOpenAsAnyCyclesAndAreWrittenBack)
{
    struct Case {
        const wchar_t* saved;
        const wchar_t* cycle;
        const wchar_t* interval;
    };
    // The new interval is counted in the unit of the new cycle, so three hours become 180 minutes.
    // The week row is the control: its name stays and it gets the interval 1.
    const Case cases[] = {
        { L"KLine_20Min", L"KLine_AnyMin", L"20" },   { L"KLine_10Min", L"KLine_AnyMin", L"10" },
        { L"KLine_3Hour", L"KLine_AnyMin", L"180" },  { L"KLine_15Second", L"KLine_AnySecond", L"15" },
        { L"KLine_Week", L"KLine_Week", L"1" },
    };
    for (const Case& c : cases) {
        CKLineWindowSingleGraph& chart = Make(Obj({ { L"System", false }, { L"CurrentCycle", c.saved } }));
        chart.Initialize();
        EXPECT_EQ(chart.m_cycle, c.cycle) << c.saved;
        EXPECT_EQ(chart.m_cycleParam, c.interval) << c.saved;
        // Persistent reads the window made in this round, so each row is checked against its own
        // page.
        EXPECT_EQ(JsonGetWString(Persistent(), L"CurrentCycle", std::wstring()), c.cycle) << c.saved;
    }
}

TEST_F(KLineStateTest, NewParamKeepsAnAssignedCycleAndAMultiMemberKeepsItsOwn)
{
    // A fixed cycle, unlike the recently used one, overrides what the page writes unless the page
    // is marked as assigned.
    GetUIPropertyMgr()->settings.defaultCycle = L"KLine_Week";
    CKLineWindowSingleGraph& assigned = Make(Json::Value(Json::objectValue));
    assigned.Initialize();
    EXPECT_EQ(assigned.m_cycle, L"KLine_Week");
    Write(L"CurrentCycle", L"KLine_Month");
    // The only difference from the second chart: both get the same month written, but that one
    // goes back to the week.
    SetTransient(Obj({ { L"Assigned", 1 } }));
    assigned.NewParam(0, 0);
    EXPECT_EQ(assigned.m_cycle, L"KLine_Month");

    CKLineWindowSingleGraph& system = Make(Json::Value(Json::objectValue));
    system.Initialize();
    Write(L"CurrentCycle", L"KLine_Month");
    system.NewParam(0, 0);
    EXPECT_EQ(system.m_cycle, L"KLine_Week") << "the system's cycle without Assigned";
    // The page is corrected too: the month written above is replaced, so page and chart agree.
    EXPECT_EQ(JsonGetWString(Persistent(), L"CurrentCycle", std::wstring()), L"KLine_Week");

    CKLineWindowSingleGraph& member = Make(Obj({ { L"CurrentCycle", L"KLine_Month" }, { L"Interval", L"7" } }));
    // This chart is never initialised; its state is set by hand. NewParam keeps the member's day
    // cycle but still takes the interval 7 from the page, and the month stays in the page
    // unchanged.
    member.m_multiMember = true;
    member.m_cycle = L"KLine_Day";
    member.NewParam(0, 0);
    EXPECT_EQ(member.m_cycle, L"KLine_Day");
    EXPECT_EQ(member.m_cycleParam, L"7");
    EXPECT_EQ(JsonGetWString(Persistent(), L"CurrentCycle", std::wstring()), L"KLine_Month");
}

TEST_F(KLineStateTest, UserDataSetsTheLayoutAndBadCountsOrRatiosFallBack)
{
    struct Case {
        Json::Value count;
        Json::Value scale;
        int viewCount;
        std::size_t ratios;
    };
    const double nan = std::nan("");
    // Ratios are kept only as a complete list: three for four views, a NaN or a 2.0 leave none at
    // all, not just the good ones. A count of 100 is limited to 12, and the text "3" is read as a
    // number.
    const Case cases[] = {
        { 4, Arr({ 0.5, 0.2, 0.3 }), 4, 0 },
        { 3, Arr({ 0.6, 0.2, 0.2 }), 3, 3 },
        { 3, Arr({ 0.6, nan, 0.2 }), 3, 0 },
        { 3, Arr({ 0.6, 2.0, 0.2 }), 3, 0 },
        { 100, Json::Value(), 12, 0 },
        { L"3", Arr({ 0.6, 0.2, 0.2 }), 3, 0 },
    };
    for (const Case& c : cases) {
        Json::Value kline(Json::objectValue);
        kline[L"ViewCount"] = c.count;
        kline[L"Scale"] = c.scale;
        // ReverseCoord lies inside UserData but ItemInfoButton beside it, and both must be read
        // even when the count or the ratios are bad.
        CKLineWindowSingleGraph& chart =
            Make(Obj({ { L"UserData", Obj({ { L"ReverseCoord", true }, { L"KLine", kline } }) }, { L"ItemInfoButton", L"HIDE" } }));
        chart.Initialize();
        EXPECT_EQ(chart.m_viewCount, c.viewCount);
        EXPECT_EQ(chart.m_viewScales.size(), c.ratios);
        EXPECT_TRUE(chart.m_reverseCoord.load());
        EXPECT_TRUE(chart.m_itemInfoButtonHidden);
    }
}

TEST_F(KLineStateTest, GraphIndexsReplaceTheListsOfExistingGraphsOnly)
{
    Json::Value graphs(Json::arrayValue);
    graphs.append(Arr({ Obj({ { L"IndexName", L"K" }, { L"IndexInstId", L"K" } }),
                        Obj({ { L"IndexName", L"BOLL" }, { L"IndexInstId", L"BOLL#1" } }) }));
    graphs.append(12);
    // Brings the list to 1002 elements, far more than the chart has graphs.
    for (int i = 0; i < 1000; ++i) graphs.append(Arr({ Obj({ { L"IndexName", L"X" } }) }));
    CKLineWindowSingleGraph& chart = Make(Obj({ { L"GraphIndexs", graphs } }));
    chart.Initialize();
    // Fatal, because the next line reads the second entry.
    ASSERT_EQ(chart.m_graphIndexMap[0].size(), 2u);
    EXPECT_EQ(chart.m_graphIndexMap[0][1].instName, L"BOLL#1");
    EXPECT_TRUE(chart.m_graphIndexMap[1].empty()) << "an element that is no list gives none";
    // The map's size follows the chart's graphs and not the page, so an overlong list cannot
    // inflate it.
    EXPECT_LT(chart.m_graphIndexMap.size(), 10u);
}

TEST_F(KLineStateTest, TheBarWidthComesFromUserDataOrTheSettings)
{
    GetUIPropertyMgr()->settings.barWidth = 17;
    GetUIPropertyMgr()->settings.barGapRatio = 0.25;
    CKLineWindowSingleGraph& plain = Make(Json::Value(Json::objectValue));
    plain.SetVisible(true);
    // Set by hand before Initialize, because the number of slots is worked out from the width of
    // the bar area.
    plain.m_view.m_clientWidth = 800;
    plain.Initialize();
    EXPECT_EQ(plain.m_view.m_barWidth, 17);
    EXPECT_EQ(plain.m_view.m_barGap, 17 * 0.25);
    // One slot takes 17 + 4.25 = 21.25 pixels; the cast drops a slot that fits only in part.
    EXPECT_EQ(plain.m_view.m_barSlots, static_cast<int>(plain.m_view.GetBarAreaWidth() / (17 + 17 * 0.25)));

    const Json::Value user = Obj({ { L"UserData", Obj({ { L"BarWidth", 9.0 }, { L"BarInterval", 2.0 } }) } });
    CKLineWindowSingleGraph& own = Make(user);
    own.SetVisible(true);
    own.m_view.m_clientWidth = 800;
    own.Initialize();
    EXPECT_EQ(own.m_view.m_barWidth, 9);
    GetUIPropertyMgr()->settings.barWidth = 11;
    // The settings now say 11, but a width from UserData gives way only when adjustUserPages is
    // set.
    own.ApplyBarWidth(true);
    EXPECT_EQ(own.m_view.m_barWidth, 9) << "without 调整用户页面 the page keeps its width";
    GetUIPropertyMgr()->settings.adjustUserPages = true;
    own.ApplyBarWidth(true);
    EXPECT_EQ(own.m_view.m_barWidth, 11);
    // The new width also replaces the 9 stored in the page, so the next restore would find 11.
    EXPECT_EQ(JsonGetDouble(Persistent()[L"UserData"], L"BarWidth", 0), 11);

    // A stored width that is no width takes the settings'.
    CKLineWindowSingleGraph& broken = Make(Obj({ { L"UserData", Obj({ { L"BarWidth", -3.0 }, { L"BarInterval", 1.0 } }) } }));
    broken.SetVisible(true);
    broken.m_view.m_clientWidth = 800;
    broken.Initialize();
    // The settings still hold the 11 set above, not the 17 from the start of the test.
    EXPECT_EQ(broken.m_view.m_barWidth, 11);
}

TEST_F(KLineStateTest, ApplyCycleNormalisesRequestedCycles)
{
    struct Case {
        const wchar_t* type;
        const wchar_t* interval;
        const wchar_t* cycle;
        const wchar_t* param;
    };
    // The number in the name wins over the requested interval 1: KLine_2Day gives 2 and
    // KLine_3Hour gives 180. KLine_Week has no number and keeps the interval as requested.
    const Case cases[] = {
        { L"KLine_3Hour", L"1", L"KLine_AnyMin", L"180" },   { L"KLine_20Min", L"1", L"KLine_AnyMin", L"20" },
        { L"KLine_15Second", L"1", L"KLine_AnySecond", L"15" }, { L"KLine_2Day", L"1", L"KLine_AnyDay", L"2" },
        { L"KLine_7Min", L"1", L"KLine_AnyMin", L"7" },      { L"KLine_Week", L"1", L"KLine_Week", L"1" },
    };
    for (const Case& c : cases) {
        CKLineWindowSingleGraph& chart = Make(Json::Value(Json::objectValue));
        chart.Initialize();
        chart.ApplyCycle(0, c.type, c.interval);
        EXPECT_EQ(chart.m_cycle, c.cycle) << c.type;
        EXPECT_EQ(chart.m_cycleParam, c.param) << c.type;
        // The data key has to name the same cycle as the chart, after normalising and not as
        // requested.
        EXPECT_EQ(chart.m_dataKey.DataType, c.cycle) << c.type;
    }
}

TEST_F(KLineStateTest, CirculatingCyclesWrapsAndAnUnlistedCycleGoesToTheDay)
{
    CKLineWindowSingleGraph& chart = Make(Json::Value(Json::objectValue));
    chart.Initialize();
    // Fatal, because back() and front() on an empty vector are undefined.
    ASSERT_FALSE(chart.m_cycleNames.empty());
    chart.m_cycle = chart.m_cycleNames.back();
    // 1 steps forward and 0 steps back, so from the last name this wraps to the first and the next
    // call returns.
    chart.CirculateKLineCycle(1, 0);
    EXPECT_EQ(chart.m_cycle, chart.m_cycleNames.front());
    chart.CirculateKLineCycle(0, 0);
    EXPECT_EQ(chart.m_cycle, chart.m_cycleNames.back());
    chart.m_cycle = L"KLine_AnyMin";
    chart.CirculateKLineCycle(0, 0);
    EXPECT_EQ(chart.m_cycle, L"KLine_Day");
    // A direction that is neither 0 nor 1 leaves the chart on the day cycle it already has.
    chart.CirculateKLineCycle(7, 0);
    EXPECT_EQ(chart.m_cycle, L"KLine_Day");
}

// Sets the name and the overlay mark only, which is enough for the save tests, as they compare
// names.
GraphIndexEntry Entry(const wchar_t* name, bool overlay = false)
{
    GraphIndexEntry entry;
    entry.name = name;
    SetOverlayEntry(entry, overlay);
    return entry;
}

// Main: K, MA and an overlaid BOLL; sub 1: MACD and an overlaid RSI; sub 2: VOL.
void KLineStateExamplePanes(CKLineWindowSingleGraph& chart)
{
    // Replaces the panes Initialize made. The view count must match the three panes, and their
    // ratios add up to 1.
    chart.m_viewCount = 3;
    chart.m_panes.assign(3, GraphPane());
    chart.m_panes[0].ratio = 0.6;
    chart.m_panes[0].entries = { Entry(L"K"), Entry(L"MA"), Entry(L"BOLL", true) };
    chart.m_panes[1].ratio = 0.2;
    chart.m_panes[1].entries = { Entry(L"MACD"), Entry(L"RSI", true) };
    chart.m_panes[2].ratio = 0.2;
    chart.m_panes[2].entries = { Entry(L"VOL") };
}

TEST_F(KLineStateTest, WithoutUserDataTheLayoutBecomesEveryWindowsDefault)
{
    CKLineWindowSingleGraph& chart = Make(Obj({ { L"SubStks", Arr({ L"(1,600000)" }) }, { L"RelativeCord", 2 } }));
    chart.Initialize();
    KLineStateExamplePanes(chart);
    chart.m_cycle = L"KLine_AnyMin";
    chart.m_cycleParam = L"45";
    // NewParam was not called, so the page's SubStks never became overlaid instruments; the save
    // therefore removes that key, and RelativeCord with it.
    chart.SaveParam();
    const Json::Value config = stage.options->tree[L"行情配置"];
    EXPECT_EQ(JsonGetInt(config, L"内容窗口.K线.视图个数", 0), 3);
    // Two decimals for each ratio and a comma after each, the last one included.
    EXPECT_EQ(JsonGetWString(config, L"内容窗口.K线.视图比例", std::wstring()), L"0.60,0.20,0.20,");
    // The keys are pane numbers as text. Pane 2 overlays nothing and so has no key.
    EXPECT_EQ(config[L"内容窗口.K线.副图叠加指标"], Obj({ { L"0", L"BOLL" }, { L"1", L"RSI" } }));
    const Json::Value lists = windows.back()->GetTransientDataUnit(0)->GetData()[L"KLine"];
    // Overlaid indicators are left out of these two lists: BOLL and RSI appear only in the option
    // above.
    EXPECT_EQ(JsonGetWString(lists, L"MainGraphIndex", std::wstring()), L"K,MA");
    EXPECT_EQ(JsonGetWString(lists, L"SubGraphIndex", std::wstring()), L"MACD,VOL");
    const Json::Value saved = Persistent();
    EXPECT_FALSE(saved.isMember(L"SubStks")) << "no overlaid instruments";
    EXPECT_FALSE(saved.isMember(L"RelativeCord"));
    EXPECT_FALSE(saved.isMember(L"UserData"));
    EXPECT_EQ(JsonGetWString(saved, L"CurrentCycle", std::wstring()), L"KLine_AnyMin");
    // Saving also updates the recently used cycle, so a window opened later could start on it.
    EXPECT_EQ(KLineRecentlyUsedCycle().interval, L"45");
}

// A hand-edited page may list anything as overlaid instruments: only texts that name one are
// overlaid, and only they are saved back.
TEST_F(KLineStateTest, OverlaidEntriesThatNameNoInstrumentAreSkipped)
{
    CKLineWindowSingleGraph& chart =
        Make(Obj({ { L"SubStks", Arr({ L"(1,600000)", 7, L"not a stock", L"(-1,600001)", L"(2,)", L"(1,2,3)", L"(2,rb2705)" }) },
                   { L"RelativeCord", 2 } }));
    chart.Initialize();
    // The overlaid instruments are checked after NewParam, which this test needs besides
    // Initialize.
    chart.NewParam(0, 0);
    // Two of seven entries remain, in page order. The others are a number, plain text, a negative
    // first part, an empty code and a text with three parts.
    EXPECT_EQ(chart.m_overlayStocks, (std::vector<Veko::STKPTR> { Veko::STKPTR(1, L"600000"), Veko::STKPTR(2, L"rb2705") }));
    chart.SaveParam();
    EXPECT_EQ(Persistent()[L"SubStks"], Arr({ L"(1,600000)", L"(2,rb2705)" }));

    // A list of which none names an instrument overlays none, and the save drops it.
    CKLineWindowSingleGraph& none = Make(Obj({ { L"SubStks", Arr({ L"x", L"(-5,a)" }) }, { L"RelativeCord", 2 } }));
    none.Initialize();
    none.NewParam(0, 0);
    EXPECT_TRUE(none.m_overlayStocks.empty());
    none.SaveParam();
    EXPECT_FALSE(Persistent().isMember(L"SubStks"));
}

TEST_F(KLineStateTest, WithUserDataTheLayoutStaysWithThePage)
{
    // An empty UserData object is enough: its presence, not its content, keeps the layout with the
    // page.
    CKLineWindowSingleGraph& chart = Make(Obj({ { L"UserData", Obj({}) } }));
    chart.Initialize();
    KLineStateExamplePanes(chart);
    chart.m_overlayStocks = { Veko::STKPTR(1, L"600000") };
    chart.m_reverseCoord = true;
    chart.SaveParam();
    EXPECT_FALSE(stage.options->tree[L"行情配置"].isMember(L"内容窗口.K线.视图比例"));
    const Json::Value saved = Persistent();
    EXPECT_EQ(saved[L"SubStks"], Arr({ L"(1,600000)" }));
    // The page had no RelativeCord; it is written along with the overlaid instrument.
    EXPECT_EQ(JsonGetInt(saved, L"RelativeCord", 0), 1);
    const Json::Value user = saved[L"UserData"];
    EXPECT_TRUE(JsonGetBool(user, L"ReverseCoord", false));
    EXPECT_EQ(JsonGetInt(user[L"KLine"], L"ViewCount", 0), 3);
    // The main list includes the overlaid BOLL, while the sub list leaves out RSI, which goes
    // under OverSubIndex by its pane number.
    EXPECT_EQ(user[L"KLine"][L"MainIndex"], Arr({ L"K", L"MA", L"BOLL" }));
    EXPECT_EQ(user[L"KLine"][L"SubIndex"], Arr({ L"MACD", L"VOL" }));
    // Stored as numbers, not as the two-decimal text used in the options, so they can be compared
    // exactly.
    EXPECT_EQ(user[L"KLine"][L"Scale"], Arr({ 0.6, 0.2, 0.2 }));
    EXPECT_EQ(user[L"KLine"][L"OverSubIndex"], Obj({ { L"1", L"RSI" } }));

    // Restored, the count and the ratios come back.
    CKLineWindowSingleGraph& again = Make(saved);
    again.Initialize();
    EXPECT_EQ(again.m_viewCount, 3);
    EXPECT_EQ(again.m_viewScales.size(), 3u);
    EXPECT_TRUE(again.m_reverseCoord.load());
}

}  // namespace kline_state_test

namespace kline_state_test {

TEST_F(KLineStateTest, WithoutGraphsTheViewStateHasNoPriceRange)
{
    CKLineWindowSingleGraph& chart = Make(Json::Value(Json::objectValue));
    chart.Initialize();
    chart.m_cycle = L"KLine_Week";
    chart.m_view.m_firstBar = 5;
    // Forty places but no bars: the published count must come from the bars, so 0 is expected and
    // not 40.
    chart.m_view.m_shownBarCount = 40;
    chart.PublishViewState();
    const Json::Value state = windows.back()->GetTransientDataUnit(0)->GetData();
    EXPECT_EQ(JsonGetWString(state, L"Cycle", std::wstring()), L"KLine_Week");
    EXPECT_EQ(JsonGetInt(state, L"FirstK", 0), 5);
    // The default of -1 makes a missing key fail instead of passing as 0.
    EXPECT_EQ(JsonGetInt(state, L"VisibleKNo", -1), 0) << "no bar is on the screen";
    EXPECT_EQ(JsonGetInt(state, L"CurrentKIndex", -1), 0);
    // The lowest and the highest finite double, the wrong way round: with no graph to widen it,
    // the range has its maximum below its minimum.
    EXPECT_EQ(JsonGetDouble(state, L"MaxPrice", 0), -1.7976931348623157e308);
    EXPECT_EQ(JsonGetDouble(state, L"MinPrice", 0), 1.7976931348623157e308);
    EXPECT_FALSE(state.isMember(L"CursorValue"));
    EXPECT_FALSE(state.isMember(L"ReverseCoord"));
}

// "VisibleKNo" counts the bars on the screen: twelve of a series that fills only part of the
// forty places the view shows.
TEST_F(KLineStateTest, TheViewStateCountsTheBarsOnTheScreen)
{
    CKLineWindowSingleGraph& chart = Make(Json::Value(Json::objectValue));
    chart.Initialize();
    std::vector<Veko::KLineBar> bars(12);
    std::vector<Veko::Utility::VirDate> times;
    for (int i = 0; i < 12; ++i) {
        // The days follow one another, so the time axis rises with the bars, and the prices 100 to
        // 111 lie inside the 90 to 120 set below.
        bars[i].DateTime = Veko::Utility::VirDate(2026, 3, 2 + i);
        bars[i].Open = bars[i].High = bars[i].Low = bars[i].Close = 100 + i;
        times.push_back(bars[i].DateTime);
    }
    KLineAnchorSource source;
    source.plotTop = 0;
    source.plotBottom = 200;
    source.minValue = 90;
    source.maxValue = 120;
    // The source holds bare pointers into the two vectors, so both must be full before this and
    // stay unchanged until the anchors are computed.
    source.bars = bars.data();
    source.barCount = 12;
    source.timeAxis = times.data();
    source.timeCount = 12;
    chart.m_view.m_barWidth = 4;
    chart.m_view.m_barGap = 1;
    chart.m_view.m_firstBar = 0;
    // Room for forty bars, so the twelve fill less than a third and the two counts cannot be
    // confused.
    chart.m_view.m_barSlots = 40;
    chart.m_view.m_shownBarCount = 40;
    chart.m_view.ComputeBarAnchors(source);
    // One anchor for each bar, not for each slot; the published count below is the same twelve.
    ASSERT_EQ(chart.m_view.Anchors().size(), 12u);
    chart.PublishViewState();
    const Json::Value state = windows.back()->GetTransientDataUnit(0)->GetData();
    EXPECT_EQ(JsonGetInt(state, L"VisibleKNo", 0), 12);
    EXPECT_EQ(JsonGetInt(state, L"FirstK", -1), 0);
}

}  // namespace kline_state_test
