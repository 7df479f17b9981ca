// The K-line chart's lists and settings: the main and sub-graph lists from the page's
// transient lists or the defaults, the overlay map from the page or the shared setting, the
// first restore of an older page's layout, the buttons the chart makes, and what a change of
// the settings re-applies.
#include "klineindex_world.h"

#include "charts/element/ImageGraph.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_settings_test {

using namespace klineindex_world;
using List = std::vector<std::wstring>;

// Checks how a chart combines its three sources of lists and settings: the page's persistent data,
// its transient data and the settings shared by the process. Small JSON builders make the page
// data, which is passed to Make when it has to be there during initialization and through
// SetTransient when it is read later. Shared settings are changed before the chart is made, or
// before the reload that should notice them. A test may make several charts, and the earlier ones
// stay valid because the fixture holds their windows until it ends.
Json::Value Obj(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    Json::Value object(Json::objectValue);
    for (const auto& [key, value] : members) object[key] = value;
    return object;
}

// The array type is given explicitly, so an empty list yields an empty array and not a null value.
Json::Value Arr(std::initializer_list<Json::Value> items)
{
    Json::Value array(Json::arrayValue);
    for (const Json::Value& item : items) array.append(item);
    return array;
}

class KLineSettingsTest : public ChartFixture {};

TEST_F(KLineSettingsTest, TheListsComeFromThePageOrFromChangedDefaults)
{
    QuoteSettings& settings = GetUIPropertyMgr()->settings;
    settings.defaultMainIndexes = { L"K", L"MA" };
    settings.defaultSubIndexes = { L"VOL", L"MACD" };
    CKLineWindowSingleGraph& chart = Make();
    // These texts are the defaults the chart compares the settings with. They match the settings
    // here, so nothing counts as changed until the main default is altered further down.
    chart.m_defaultMainText = L"K,MA";
    chart.m_defaultSubText = L"VOL,MACD";

    chart.LoadIndexLists(false);
    EXPECT_EQ(chart.m_mainIndexes, (List { L"K", L"MA" })) << "no page lists: the defaults";
    EXPECT_EQ(chart.m_subIndexes, (List { L"VOL", L"MACD" }));

    SetTransient(Obj({ { L"KLine", Obj({ { L"MainGraphIndex", L"K,BOLL" }, { L"SubGraphIndex", L"RSI,DMA" } }) } }));
    chart.LoadIndexLists(true);
    EXPECT_EQ(chart.m_mainIndexes, (List { L"K", L"BOLL" })) << "unchanged defaults leave the page's lists";
    EXPECT_EQ(chart.m_subIndexes, (List { L"RSI", L"DMA" }));

    // Only the main default differs now, so only the main list in memory is replaced and the sub
    // list keeps RSI, DMA. Both defaults are written to the page, however, so the next load reads
    // VOL, MACD for the sub-graphs.
    settings.defaultMainIndexes = { L"K", L"EXPMA" };
    chart.LoadIndexLists(true);
    EXPECT_EQ(chart.m_mainIndexes, (List { L"K", L"EXPMA" })) << "changed defaults win once";
    EXPECT_EQ(chart.m_subIndexes, (List { L"RSI", L"DMA" }));
    EXPECT_EQ(JsonGetWString(Transient()[L"KLine"], L"MainGraphIndex", std::wstring()), L"K,EXPMA");
    EXPECT_EQ(JsonGetWString(Transient()[L"KLine"], L"SubGraphIndex", std::wstring()), L"VOL,MACD");
    chart.LoadIndexLists(false);
    EXPECT_EQ(chart.m_mainIndexes, (List { L"K", L"EXPMA" }));
    EXPECT_EQ(chart.m_subIndexes, (List { L"VOL", L"MACD" })) << "the page's lists as they were written";
}

TEST_F(KLineSettingsTest, TheOverlayMapComesFromThePageOrTheSharedSetting)
{
    CKLineWindowSingleGraph& chart = Make();
    chart.m_overSubIndex = { { L"1", L"RSI" } };
    chart.ReadOverSubIndexSetting(Obj({ { L"其他", 1 } }));
    EXPECT_EQ(chart.m_overSubIndex.size(), 1u) << "no setting, no change";
    // The new map replaces the old one and is not merged into it, so key "1" disappears. A value
    // that is no text, the 5, keeps its key with an empty name.
    chart.ReadOverSubIndexSetting(Obj({ { L"内容窗口.K线.副图叠加指标", Obj({ { L"0", L"BOLL" }, { L"2", 5 } }) } }));
    EXPECT_EQ(chart.m_overSubIndex, (std::map<std::wstring, std::wstring> { { L"0", L"BOLL" }, { L"2", L"" } }));
    // A setting that is present but no object empties the map, unlike a missing setting, which
    // leaves it alone.
    chart.ReadOverSubIndexSetting(Obj({ { L"内容窗口.K线.副图叠加指标", L"abc" } }));
    EXPECT_TRUE(chart.m_overSubIndex.empty());
    EXPECT_FALSE(chart.LoadOverSubIndex()) << "the page stored none";

    // A page's own overlays are restored onto its sub-graph; the shared ones stay out.
    stage.options->tree[L"行情配置"][L"内容窗口.K线.副图叠加指标"] = Obj({ { L"2", L"SOO" } });
    const Json::Value kline = Obj({ { L"ViewCount", 3 }, { L"OverSubIndex", Obj({ { L"1", L"SOV" } }) } });
    CKLineWindowSingleGraph& own = Make(Obj({ { L"UserData", Obj({ { L"KLine", kline } }) } }));
    EXPECT_EQ(own.m_overSubIndex, (std::map<std::wstring, std::wstring> { { L"1", L"SOV" } }));
    ASSERT_EQ(own.m_panes[1].entries.size(), 2u);
    EXPECT_EQ(own.m_panes[1].entries[1].name, L"SOV");
    EXPECT_EQ(own.m_panes[1].entries[1].kind, 3);
    EXPECT_TRUE(IsOverlayEntry(own.m_panes[1].entries[1]));
    EXPECT_EQ(own.m_panes[2].entries.size(), 1u);
    // This page stores no layout, so the shared map applies and SOO joins the KDJ in pane 2.
    CKLineWindowSingleGraph& shared = Make();
    EXPECT_EQ(shared.m_overSubIndex, (std::map<std::wstring, std::wstring> { { L"2", L"SOO" } }));
    EXPECT_EQ(shared.m_panes[2].entries.size(), 2u);
}

TEST_F(KLineSettingsTest, AnOlderPagesLayoutIsRestoredIntoTheGraphs)
{
    // The 3 in the middle stands at the position of graph 2, which therefore keeps its KDJ. DMA
    // belongs to graph 3, and a view count of 3 displays graphs 0 to 2.
    const Json::Value kline = Obj({ { L"ViewCount", 3 },
                                    { L"MainIndex", Arr({ L"K", L"BOLL" }) },
                                    { L"SubIndex", Arr({ L"RSI", 3, L"DMA" }) },
                                    { L"Scale", Arr({ 0.6, 0.2, 0.2 }) } });
    CKLineWindowSingleGraph& chart = Make(Obj({ { L"UserData", Obj({ { L"KLine", kline } }) } }));
    EXPECT_EQ(Names(chart.m_panes[0]), (List { L"K", L"BOLL" }));
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"RSI" }));
    EXPECT_EQ(Names(chart.m_panes[2]), (List { L"KDJ" })) << "a member that is no text keeps the list's name";
    // The expected value is a float because the restored scale has float precision; 0.6f widened
    // to double differs from 0.6 by far more than EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(chart.m_panes[0].ratio, 0.6f);
}

TEST_F(KLineSettingsTest, TheChartMakesItsButtonsAsThePageAsks)
{
    CKLineWindowSingleGraph& chart = Make();
    ASSERT_TRUE(chart.m_imageButtons);
    bool pen = false;
    bool infoBar = false;
    // The children are searched by name, so the test does not depend on their order. The flags
    // make sure that both buttons were really met, since a loop over no children would check
    // nothing.
    for (const auto& child : chart.m_imageButtons->GetChildren()) {
        if (child->GetName() == L"画笔") {
            const auto* function = dynamic_cast<const CFunctionGraph*>(child.get());
            ASSERT_TRUE(function);
            EXPECT_TRUE(function->m_showAnalysis) << "the pen menu offers 画线分析";
            pen = true;
        }
        infoBar = infoBar || child->GetName() == L"信息栏";
    }
    EXPECT_TRUE(pen);
    EXPECT_TRUE(infoBar);
    ASSERT_TRUE(chart.m_quoteListButton);
    EXPECT_EQ(chart.m_quoteListButton->m_offTip, L"显示复式报表\r\n");
    EXPECT_EQ(chart.m_quoteListButton->m_onTip, L"隐藏复式报表\r\n");
    EXPECT_NE(chart.m_cursor, HCURSOR());

    // HIDE in the page's data means the button is not created at all: the pointer stays empty and
    // no child has the name.
    CKLineWindowSingleGraph& hidden = Make(Obj({ { L"QListButton", L"HIDE" }, { L"ItemInfoButton", L"HIDE" } }));
    EXPECT_FALSE(hidden.m_quoteListButton);
    for (const auto& child : hidden.m_imageButtons->GetChildren()) EXPECT_NE(child->GetName(), L"信息栏");
}

TEST_F(KLineSettingsTest, ChangedSettingsRebuildTheGraphsOfPagesWithoutTheirOwnLayout)
{
    GetUIPropertyMgr()->settings.minuteCountdown = true;
    GetUIPropertyMgr()->settings.drawLineDetails = true;
    CKLineWindowSingleGraph& chart = Make();
    // The countdown needs both the setting and a minute cycle. The second chart below keeps its
    // day cycle and shows none under the same setting.
    chart.m_cycle = L"KLine_5Min";
    // Five names for two sub-graphs: the first two, VOL and RSI, are used and the others find no
    // graph.
    chart.m_subIndexes = { L"VOL", L"RSI", L"DMA", L"KDJ", L"MACD" };
    // A hidden chart returns 0 but still rebuilds its graphs and takes over the flags, so it is up
    // to date when it is shown again.
    chart.SetVisible(false);
    EXPECT_EQ(chart.ReloadSettings(0, 0), 0) << "hidden";
    EXPECT_EQ(Names(chart.m_panes[1]), (List { L"VOL" }));
    EXPECT_EQ(Names(chart.m_panes[2]), (List { L"RSI" }));
    EXPECT_TRUE(chart.m_showCountdown);
    EXPECT_TRUE(chart.m_showDrawingDetails);
    chart.SetVisible(true);
    EXPECT_EQ(chart.ReloadSettings(2, 0), 1);
    EXPECT_EQ(chart.m_dataKey.Stock, Rb) << "the same instrument again";

    // An empty UserData object is enough to count as a layout of its own. The changed list is then
    // not applied, and pane 1 keeps MACD.
    CKLineWindowSingleGraph& own = Make(Obj({ { L"UserData", Obj({}) } }));
    own.m_subIndexes = { L"VOL", L"RSI" };
    own.ReloadSettings(0, 0);
    EXPECT_EQ(Names(own.m_panes[1]), (List { L"MACD" })) << "a page's own layout stays";
    EXPECT_FALSE(own.m_showCountdown) << "a day cycle has no countdown";
}

TEST_F(KLineSettingsTest, ConfiguredRatiosThatAreNoSharesFallBackToTheTable)
{
    struct Case {
        List ratios;
        double main;
        double sub;
    };
    // One unusable share among those needed rejects the whole row: text, nan and 2 each lead to
    // the table's 0.68 and twice 0.16, which add up to 1. In the last row the x stands behind the
    // three shares that three graphs need, so it does no harm.
    const Case cases[] = {
        { { L"0.6", L"0.2", L"0.2" }, 0.6, 0.2 },     { { L"abc", L"", L"", L"" }, 0.68, 0.16 },
        { { L"0.6", L"nan", L"0.2" }, 0.68, 0.16 },   { { L"0.6", L"2", L"0.2" }, 0.68, 0.16 },
        { { L"0.5", L"0.25", L"0.25", L"x" }, 0.5, 0.25 },
    };
    for (const Case& c : cases) {
        // The ratios are set before Make, because the panes get their shares while the chart is
        // set up; each case therefore needs a new chart.
        GetUIPropertyMgr()->settings.viewRatios = c.ratios;
        CKLineWindowSingleGraph& chart = Make();
        EXPECT_DOUBLE_EQ(chart.m_panes[0].ratio, c.main) << testing::PrintToString(c.ratios);
        EXPECT_DOUBLE_EQ(chart.m_panes[1].ratio, c.sub) << testing::PrintToString(c.ratios);
        EXPECT_DOUBLE_EQ(chart.m_panes[2].ratio, c.sub) << testing::PrintToString(c.ratios);
    }
}

}  // namespace kline_settings_test
