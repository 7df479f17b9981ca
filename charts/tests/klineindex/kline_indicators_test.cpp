// The K-line chart's indicator operations over the real window, the formula engine's test
// catalogue and the headless message boxes: applying by placement code, overlays, switching,
// cycling the main indicator, deleting indicators and sub-graphs, the common-indicator bar and
// the lists older pages saved.
#include "klineindex_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_indicators_test {

using namespace klineindex_world;
using List = std::vector<std::wstring>;

// Drives a chart through direct member calls and message codes, then reads the result back from
// its panes, lists and saved data. Pane 0 belongs to the main graph and the later panes to
// sub-graphs; a pane's first entry is its own, and what follows are extras or overlays. Steps
// inside a test build on each other, so their order is part of what is expected, while the fixture
// gives the next test a new chart. Answers for dialogs and menus are scripted before the call that
// opens them, because that call consumes them.
class KLineIndicatorsTest : public ChartFixture {};

TEST_F(KLineIndicatorsTest, TheChartStartsWithItsGraphsAndTheirIndicators)
{
    CKLineWindowSingleGraph& chart = Make();
    ASSERT_EQ(chart.m_graphs.size(), 3u);
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"MA" }));
    // Kind 0 is the pane's own entry and kind 1 the extra main indicator a chart starts with.
    // Later tests meet 2 and 3 for overlays on the main graph and on a sub-graph, and 4 for main
    // indicators that were applied.
    EXPECT_EQ(Kinds(chart.m_panes[0]), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"MACD" }));
    EXPECT_EQ(Names(chart.m_panes[2]), (List { L"KDJ" }));
    EXPECT_EQ(chart.GetPaneMainIndexName(1), L"MACD") << "the instance name comes back from the library";
}

// A sub-graph indicator picked (typed) before the user used a sub-graph goes to the hot one, the
// first: MACD, which it shows, changes nothing, and RSI takes its place there.
TEST_F(KLineIndicatorsTest, AnIndicatorPickedBeforeASubGraphWasUsedGoesToTheFirst)
{
    CKLineWindowSingleGraph& chart = Make();
    chart.ApplyIndex(false, -1, L"MACD");
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"MACD" }));
    EXPECT_EQ(Names(chart.m_panes[2]), (List { L"KDJ" })) << "no second MACD in place of the KDJ";
    chart.ApplyIndex(false, -1, L"RSI");
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"RSI" }));
    EXPECT_EQ(Names(chart.m_panes[2]), (List { L"KDJ" }));
}

// The code is the #place number of the formula in the test catalogue: RSI, DMA and KDJ have 1,
// BOLL 2, K 3, XMAIN 4 and SOV 5. The second argument names a graph, and -1 leaves the choice to
// the chart.
TEST_F(KLineIndicatorsTest, ApplyingGoesByPlacementCode)
{
    CKLineWindowSingleGraph& chart = Make();
    chart.m_activeSubGraph = 2;
    chart.ApplyIndex(false, -1, L"RSI");
    EXPECT_EQ(Names(chart.m_panes[2]), (List { L"RSI" })) << "code 1 replaces the active sub-graph's indicator";
    chart.ApplyIndex(false, 1, L"DMA");
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"DMA" })) << "or the graph given";
    // Three graphs have indexes 0 to 2, so 7 is out of range. The chart corrects the stored index
    // to 1 and then applies there, which is why KDJ replaces the DMA that the previous step put in
    // pane 1.
    chart.m_activeSubGraph = 7;
    chart.ApplyIndex(false, -1, L"KDJ");
    EXPECT_EQ(chart.m_activeSubGraph, 1) << "an active sub-graph past the last goes to the first";
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"KDJ" }));

    // Codes 2 and 4: added, removed again, and without overlap the extras go first.
    chart.ApplyIndex(true, -1, L"BOLL");
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"MA", L"BOLL" }));
    EXPECT_EQ(chart.m_panes[0].entries.back().kind, 4);
    // The same call as before acts as a toggle: BOLL is already shown, so it is removed and the MA
    // beside it stays.
    chart.ApplyIndex(true, -1, L"BOLL");
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"MA" })) << "a shown extra indicator goes";
    // With false as the first argument the extras are cleared before the new one is added. MA goes
    // and XMAIN comes, but K at the front survives.
    chart.ApplyIndex(false, -1, L"XMAIN");
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"XMAIN" }));
    chart.ApplyIndex(false, -1, L"K");
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"XMAIN" })) << "the pane's own entry stays";

    // Code 5 overlays the sub-graph; an unknown name without strategies changes no pane.
    chart.ApplyIndex(false, 2, L"SOV");
    ASSERT_EQ(Names(chart.m_panes[2]), (List { L"RSI", L"SOV" }));
    EXPECT_EQ(chart.m_panes[2].entries[1].kind, 3);
    EXPECT_TRUE(IsOverlayEntry(chart.m_panes[2].entries[1]));
    EXPECT_EQ(chart.m_panes[2].entries[1].key.Stock, Rb);
    chart.ApplyIndex(false, -1, L"NOSUCH");
    chart.ApplyIndex(false, -1, L"");
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"XMAIN" }));
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"KDJ" }));
}

TEST_F(KLineIndicatorsTest, SubGraphIndicatorsNeedASubGraph)
{
    CKLineWindowSingleGraph& chart = Make();
    // A view count of 1 leaves the main graph alone on display, but pane 1 still holds its
    // entries. That lets the test see that RSI was refused and not written into an undisplayed
    // pane.
    chart.m_viewCount = 1;
    chart.ApplyIndex(false, -1, L"RSI");
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"MACD" }));
}

TEST_F(KLineIndicatorsTest, ChangeTechIndexTakesTheIndicatorFromTheTransientData)
{
    CKLineWindowSingleGraph& chart = Make();
    // SetTransient replaces the unit's whole content, so the KLine member read at the end can only
    // have been written by the chart itself. The saved text joins the sub-graph names in graph
    // order: MACD from graph 1, then the new DMA from graph 2.
    SetTransient([] {
        Json::Value data(Json::objectValue);
        data[L"IndexToChange"] = L"DMA";
        data[L"SubGraphIdx"] = 2;
        data[L"Replace"] = true;
        return data;
    }());
    EXPECT_EQ(chart.ChangeTechIndex(0, 0), 1);
    EXPECT_EQ(Names(chart.m_panes[2]), (List { L"DMA" }));
    EXPECT_EQ(JsonGetWString(Transient()[L"KLine"], L"SubGraphIndex", std::wstring()), L"MACD,DMA") << "saved";
}

// AddOverlayIndex works on the hot graph as a toggle and returns 1 when it changed something, 0
// when it refused. A refusal follows from a formula that does not suit the graph, an unknown name,
// the pane's own entry or a hot index out of range.
TEST_F(KLineIndicatorsTest, OverlaysComeAndGoOnTheHotGraph)
{
    CKLineWindowSingleGraph& chart = Make();
    chart.m_hotGraph = 0;
    EXPECT_EQ(chart.AddOverlayIndex(L"MACD"), 0) << "no sub-graph indicator over the main graph";
    EXPECT_EQ(chart.AddOverlayIndex(L"K"), 0) << "nor the pane's own entry";
    EXPECT_EQ(chart.AddOverlayIndex(L"EXPMA"), 1);
    ASSERT_EQ(chart.m_panes[0].entries.size(), 3u);
    EXPECT_EQ(chart.m_panes[0].entries[2].kind, 2);
    EXPECT_TRUE(IsOverlayEntry(chart.m_panes[0].entries[2]));
    // The map is keyed by the graph index written as text, so the main graph's overlays are under
    // "0".
    EXPECT_EQ(JsonGetWString(stage.options->tree[L"行情配置"][L"内容窗口.K线.副图叠加指标"], L"0", std::wstring()), L"EXPMA")
        << "saved in the overlay map";
    // MA is no overlay, yet the toggle takes it away as well. EXPMA then slides from position 2 to
    // 1, and the next checks make sure its overlay flag moved along with it.
    EXPECT_EQ(chart.AddOverlayIndex(L"MA"), 1) << "an extra main indicator is taken away";
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"EXPMA" }));
    EXPECT_TRUE(IsOverlayEntry(chart.m_panes[0].entries[1])) << "the flag stays with its entry";

    chart.m_hotGraph = 1;
    EXPECT_EQ(chart.AddOverlayIndex(L"RSI"), 1);
    EXPECT_EQ(chart.AddOverlayIndex(L"SOO"), 1);
    EXPECT_EQ(chart.AddOverlayIndex(L"MACD"), 0) << "the pane's own indicator stays";
    EXPECT_EQ(chart.AddOverlayIndex(L"NOSUCH"), 0);
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"MACD", L"RSI", L"SOO" }));
    EXPECT_EQ(chart.AddOverlayIndex(L"RSI"), 1) << "a second time it goes";
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"MACD", L"SOO" }));
    EXPECT_TRUE(IsOverlayEntry(chart.m_panes[1].entries[1]));
    chart.ClearOverlayIndexes();
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"MACD" }));

    // "ClearOlvpIndex" (10048) takes the main graph's overlays away whichever graph is hot.
    chart.m_hotGraph = 0;
    EXPECT_EQ(chart.AddOverlayIndex(L"EXPMA"), 1);
    chart.m_hotGraph = 1;
    EXPECT_EQ(chart.OnMsg(10048, nullptr, 0, 0), 1);
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K" }));

    chart.m_hotGraph = 9;
    EXPECT_EQ(chart.AddOverlayIndex(L"RSI"), 0);
    chart.m_hotGraph = 0;
    // Clearing a graph that has no overlays is harmless: the pane's own entry is left.
    chart.ClearOverlayIndexes();
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K" }));
}

TEST_F(KLineIndicatorsTest, SwitchingWrapsAroundTheCommonList)
{
    struct Case {
        const wchar_t* shown;
        int step;
        const wchar_t* next;
    };
    // Make sets the common list to KDJ, MACD, DMA. From KDJ at 0 a step of -1 wraps to DMA at 2,
    // and from DMA a step of 1 wraps to KDJ. RSI is not in the list, so either direction starts at
    // the first name, KDJ.
    const Case cases[] = {
        { L"KDJ", -1, L"DMA" }, { L"DMA", 1, L"KDJ" }, { L"MACD", 1, L"DMA" }, { L"RSI", 1, L"KDJ" }, { L"RSI", -1, L"KDJ" },
    };
    CKLineWindowSingleGraph& chart = Make();
    for (const Case& c : cases) {
        // The name is written straight into the entry, past the chart's own operations, so the
        // requests have to be brought up to date by hand before the switch.
        chart.m_panes[1].entries[0].name = c.shown;
        chart.UpdateIndexRequests();
        // Both indexes point at graph 1 and are set again for each case, so no case depends on
        // what the previous switch left in them.
        chart.m_activeSubGraph = 1;
        chart.m_hotGraph = 1;
        if (c.step < 0) chart.PrevIndex(0, 0);
        else chart.NextIndex(0, 0);
        EXPECT_EQ(chart.m_panes[1].entries[0].name, c.next) << c.shown << " " << c.step;
    }
    chart.m_switchIndexes.clear();
    EXPECT_EQ(chart.SwitchIndex(1, 1), 0) << "an empty list gives no name";
}

TEST_F(KLineIndicatorsTest, TheMainIndicatorCyclesThroughTheConfiguredList)
{
    struct Case {
        const wchar_t* shown;
        const wchar_t* next;
    };
    // The fixture configures BBI, MA, BBIBOLL, BOLL, DKX. MA at 1 leads to BBIBOLL at 2, DKX at
    // the end wraps to BBI, and EXPMA, which is not listed, also starts at BBI.
    const Case cases[] = { { L"MA", L"BBIBOLL" }, { L"DKX", L"BBI" }, { L"EXPMA", L"BBI" } };
    CKLineWindowSingleGraph& chart = Make();
    for (const Case& c : cases) {
        chart.m_panes[0].entries[1].name = c.shown;
        chart.UpdateIndexRequests();
        EXPECT_EQ(chart.CycleMainIndex(), 1);
        EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", c.next })) << c.shown;
        // The replacement has the kind of an applied main indicator, 4, and not the 1 that the
        // initial MA had.
        EXPECT_EQ(chart.m_panes[0].entries[1].kind, 4);
    }
    // These settings are shared by the whole process; the fixture's destructor puts the saved copy
    // back, so the empty list does not reach other tests.
    GetUIPropertyMgr()->settings.mainIndexCycle.clear();
    EXPECT_EQ(chart.CycleMainIndex(), 0);
}

TEST_F(KLineIndicatorsTest, DeletingALoneSubGraphIndicatorAsksAndRemovesTheSubGraph)
{
    CKLineWindowSingleGraph& chart = Make();
    // A fourth graph is needed to see panes move up. The default chart has none, so its pane is
    // filled with a copy of the KDJ entry renamed to DMA.
    chart.m_viewCount = 4;
    chart.SetGraphCount(4);
    chart.m_panes[3].entries = { chart.m_panes[2].entries[0] };
    chart.m_panes[3].entries[0].name = L"DMA";
    // The shares add up to 1: 0.55 for the main graph and three times 0.15. Removing one sub-graph
    // must hand its 0.15 to the main graph, giving the 0.70 expected below.
    chart.m_panes[0].ratio = 0.55;
    chart.m_panes[1].ratio = chart.m_panes[2].ratio = chart.m_panes[3].ratio = 0.15;
    // Deleting shifts entries between panes but must not shrink the vector; the freed pane at the
    // end is left empty.
    const std::size_t paneCount = chart.m_panes.size();
    // The hot graph is the last one, index 3, which stops being valid once three graphs remain.
    chart.m_hotGraph = 3;

    Select(chart, 1, L"MACD");
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    EXPECT_EQ(chart.DeleteIndex(0, 0), 0);
    EXPECT_EQ(chart.m_viewCount, 4);
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"MACD" }));
    EXPECT_FALSE(chart.m_selection.IsEmpty()) << "Cancel changes nothing";

    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_EQ(chart.DeleteIndex(0, 0), 1);
    const auto boxes = platform::ShownMessageBoxes();
    // The record covers both calls, so index 0 is the cancelled question and index 1 the confirmed
    // one.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, L"确定要删除该副图吗？");
    EXPECT_EQ(boxes[1].caption, L"提示");
    EXPECT_DOUBLE_EQ(chart.m_panes[0].ratio, 0.70);
    EXPECT_EQ(chart.m_viewCount, 3);
    EXPECT_EQ(chart.m_graphs.size(), 3u);
    EXPECT_EQ(chart.m_panes.size(), paneCount);
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"KDJ" })) << "later panes move up";
    EXPECT_EQ(Names(chart.m_panes[2]), (List { L"DMA" }));
    EXPECT_TRUE(chart.m_panes.back().entries.empty());
    EXPECT_EQ(chart.m_hotGraph, 2) << "the hot graph stays among the graphs";
    EXPECT_TRUE(chart.m_selection.IsEmpty());

    // The last sub-graph too: the main graph is left alone.
    chart.m_viewCount = 2;
    chart.SetGraphCount(2);
    Select(chart, 1, L"KDJ");
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_EQ(chart.DeleteIndex(0, 0), 1);
    EXPECT_EQ(chart.m_viewCount, 1);
    // With no sub-graph left the hot index becomes -1, and does not fall back to the main graph's
    // 0.
    EXPECT_EQ(chart.m_hotGraph, -1);
    // The following RSI has no sub-graph to go to. Every pane is searched, because the vector also
    // holds panes beyond the displayed graphs, where a stray entry would not be seen.
    chart.ApplyIndex(false, -1, L"RSI");
    for (const GraphPane& pane : chart.m_panes)
        for (const GraphIndexEntry& entry : pane.entries) EXPECT_NE(entry.name, L"RSI");
}

TEST_F(KLineIndicatorsTest, ASelectedOverlayGoesWithoutAQuestion)
{
    CKLineWindowSingleGraph& chart = Make();
    chart.m_hotGraph = 1;
    chart.AddOverlayIndex(L"RSI");
    Select(chart, 1, L"RSI");
    EXPECT_EQ(chart.DeleteIndex(0, 0), 1);
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"MACD" }));
    // Removing an overlay leaves the sub-graph itself, so the view count does not change.
    EXPECT_EQ(chart.m_viewCount, 3);

    // On the main graph only what is not its own entry; another instrument is an overlaid one.
    Select(chart, 0, L"MA");
    EXPECT_EQ(chart.DeleteIndex(0, 0), 1);
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K" }));
    Select(chart, 0, L"K");
    EXPECT_EQ(chart.DeleteIndex(0, 0), 0);
    // The selection's instrument decides the case: rb2710 differs from the chart's rb2705, so the
    // deletion looks among the overlaid instruments and does not treat K as the pane's own entry.
    chart.m_overlayStocks = { Veko::STKPTR(2000, L"RB2710"), Veko::STKPTR(2000, L"rb2801") };
    Select(chart, 0, L"K", Veko::STKPTR(2000, L"rb2710"));
    EXPECT_EQ(chart.DeleteIndex(0, 0), 1) << "codes compare ignoring case";
    ASSERT_EQ(chart.m_overlayStocks.size(), 1u);
    EXPECT_EQ(chart.m_overlayStocks[0].VKCode, L"rb2801");
    // The same selection again finds no match. The remaining rb2801 must not be removed in its
    // place.
    Select(chart, 0, L"K", Veko::STKPTR(2000, L"rb2710"));
    EXPECT_EQ(chart.DeleteIndex(0, 0), 0) << "no longer there";
    chart.m_selection.Reset();
    EXPECT_EQ(chart.DeleteIndex(0, 0), 0) << "nothing selected";
    Select(chart, 9, L"MACD");
    EXPECT_EQ(chart.DeleteIndex(0, 0), 0) << "a graph outside the panes";
}

TEST_F(KLineIndicatorsTest, TheParameterDialogWantsASelection)
{
    CKLineWindowSingleGraph& chart = Make();
    chart.m_selection.Reset();
    platform::ScriptDialogAnswers({ { IDOK } });
    // The call returns 1 although it merely showed the hint, so the return value does not tell
    // that a parameter was edited.
    EXPECT_EQ(chart.EditIndexParam(0, 0), 1);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请先选中需要修改参数的指标。");
    EXPECT_EQ(boxes[0].caption, L"提示");
    // The type also carries button bits, so the mask isolates the icon before comparing.
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    // Without a selection the editor and the help open nothing; the editor still recalculates.
    EXPECT_EQ(chart.EditFormula(0, 0), 1);
    EXPECT_EQ(chart.ShowIndexHelp(0, 0), 1);
}

TEST_F(KLineIndicatorsTest, TheIndicatorBarMovesAppliesAndDropsEntries)
{
    CKLineWindowSingleGraph& chart = Make();
    chart.m_defaultSubIndexes = { L"MACD", L"KDJ", L"DMA", L"RSI" };
    // The meaning of index and value depends on the code: 3039 moves the entry at index to the gap
    // value, 3040 applies the entry at index, and 3041 opens the menu for it.
    const auto notify = [&chart](UINT code, int index, int value) {
        IndexBarNotify n {};
        n.header.code = code;
        n.index = index;
        n.value = value;
        return chart.OnIndexBarNotify(n);
    };
    struct Move {
        int from;
        int to;
        int result;
        List list;
    };
    // The target is a gap counted before the entry is taken out, from 0 to the list's size. Moving
    // 1 to 3 puts KDJ at index 2, behind DMA. A gap next to the entry itself, such as 0 to 1,
    // changes nothing and gives 0, as do indexes out of range. Each row starts from the list the
    // previous one left.
    const Move moves[] = {
        { 0, 1, 0, { L"MACD", L"KDJ", L"DMA", L"RSI" } },  { 2, 2, 0, { L"MACD", L"KDJ", L"DMA", L"RSI" } },
        { 0, 4, 1, { L"KDJ", L"DMA", L"RSI", L"MACD" } },  { 3, 0, 1, { L"MACD", L"KDJ", L"DMA", L"RSI" } },
        { 1, 3, 1, { L"MACD", L"DMA", L"KDJ", L"RSI" } },  { -1, 2, 0, { L"MACD", L"DMA", L"KDJ", L"RSI" } },
        { 4, 0, 0, { L"MACD", L"DMA", L"KDJ", L"RSI" } },  { 0, 5, 0, { L"MACD", L"DMA", L"KDJ", L"RSI" } },
    };
    for (const Move& m : moves) {
        EXPECT_EQ(notify(3039, m.from, m.to), m.result) << m.from << "->" << m.to;
        EXPECT_EQ(chart.m_defaultSubIndexes, m.list) << m.from << "->" << m.to;
    }

    // After the moves the list is MACD, DMA, KDJ, RSI, so index 3 applies RSI, and it lands in the
    // active sub-graph 2.
    chart.m_activeSubGraph = 2;
    EXPECT_EQ(notify(3040, 3, 0), 1);
    EXPECT_EQ(Names(chart.m_panes[2]), (List { L"RSI" }));
    EXPECT_EQ(notify(3040, 40, 0), 1) << "an index outside the list is ignored";

    // The choices are used up in order: the first menu is dismissed and the second returns 100,
    // the item that drops the entry. Index 1 is DMA at that point, so MACD, KDJ and RSI remain.
    platform::ScriptMenuChoices({ platform::MenuDismissed, 100 });
    EXPECT_EQ(notify(3041, 1, 150), 1);
    EXPECT_EQ(chart.m_defaultSubIndexes.size(), 4u) << "dismissed";
    EXPECT_EQ(notify(3041, 1, 150), 1);
    EXPECT_EQ(chart.m_defaultSubIndexes, (List { L"MACD", L"KDJ", L"RSI" }));
    const auto menus = platform::ShownMenus();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(Texts(menus[1].items), (List { L"取消常用" }));
    EXPECT_EQ(notify(3041, -1, 150), 1);
    EXPECT_EQ(notify(12, 0, 0), 1);
    EXPECT_EQ(platform::ShownMenus().size(), 2u) << "no menu for an index outside the list";
}

TEST_F(KLineIndicatorsTest, OlderPagesListsRestoreTheIndicatorMap)
{
    CKLineWindowSingleGraph& chart = Make();
    // Keys are graph indexes, and a sub-graph list position p belongs to key p + 1. Key 2 is
    // filled beforehand to show that a restored list does not overwrite it.
    chart.m_graphIndexMap = { { 0, { { L"K", L"K" } } }, { 2, { { L"VOL", L"VOL" } } } };
    chart.m_subIndexes = { L"MACD", L"KDJ" };
    Json::Value kline(Json::objectValue);
    kline[L"SubIndex"] = Json::Value(Json::arrayValue);
    kline[L"SubIndex"].append(L"RSI");
    // A member that is no text still counts as a position: the 7 leaves KDJ at index 1, and DMA
    // goes to index 2, which lengthens the list from two names to three.
    kline[L"SubIndex"].append(7);
    kline[L"SubIndex"].append(L"DMA");
    chart.RestoreIndexLists(kline);
    EXPECT_EQ(chart.m_subIndexes, (List { L"RSI", L"KDJ", L"DMA" }));
    EXPECT_EQ(chart.m_graphIndexMap[1][0].name, L"RSI");
    EXPECT_EQ(chart.m_graphIndexMap[2][0].name, L"VOL") << "a key already there keeps its list";
    EXPECT_EQ(chart.m_graphIndexMap[3][0].name, L"DMA");
    EXPECT_EQ(chart.m_graphIndexMap[0].size(), 1u) << "no main list, no change";

    kline[L"MainIndex"] = Json::Value(Json::arrayValue);
    kline[L"MainIndex"].append(L"K");
    // In the main list a member that is no text is skipped without keeping its place, so BOLL
    // follows K directly.
    kline[L"MainIndex"].append(Json::Value(Json::objectValue));
    kline[L"MainIndex"].append(L"BOLL");
    kline.removeMember(L"SubIndex");
    chart.RestoreIndexLists(kline);
    EXPECT_EQ(chart.m_mainIndexes, (List { L"K", L"BOLL" }));
    EXPECT_EQ(chart.m_graphIndexMap.size(), 1u) << "the map starts again from the main list";
    EXPECT_EQ(chart.m_graphIndexMap[0][1].instName, L"BOLL");
    // A value that is no object is ignored, and the lists stay as the previous call left them.
    chart.RestoreIndexLists(Json::Value(12));
    EXPECT_EQ(chart.m_mainIndexes.size(), 2u);
}

}  // namespace kline_indicators_test
