#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "charts/common/MemDC.h"
#include "charts/dialogs/DlgKData.h"
#include "charts/element/ImageGraph.h"
#include "charts/kline/KLineCursors.h"
#include "charts/layers/DataLib.h"
#include "charts/tradelines/TradeLine.h"
#include "charts/tradelines/TradeLineGraphKLine.h"
#include "RecordingServices.h"
#include "kline_world.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/ItemData.h"
#include "testing/FakeKLineWindow.h"
#include "testing/GraphComponentKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_window_test {

using chartstest::FakeGraphLayer;
using chartstest::FakeGraphLayers;
using kline_world::FakeSubscriber;
using kline_world::FakeTradeLine;
using kline_world::FakeTradeLines;
using kline_world::Height;
using kline_world::Layer;
using kline_world::TestWindow;
using Names = std::vector<std::wstring>;

class KLineWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        properties = kline_world::World();
        saved = properties->settings;
        properties->settings.autoHideSubGraphs = false;
        properties->settings.viewRatios.clear();
        properties->settings.indexTitleWrap = false;
        SetDataQueueControl(false);
    }
    void TearDown() override
    {
        properties->settings = saved;
        SetDataQueueControl(false);
        platform::headless::PumpUntilIdle();
    }

    // A window with graphs, placed at the host's top-left corner.
    std::unique_ptr<TestWindow> PlacedWindow(int width = 400, int height = 300)
    {
        auto window = std::make_unique<TestWindow>(&host.record);
        window->ApplyDefaults();
        window->CreateGraphs();
        window->SetPos(0, 0, width, height);
        return window;
    }

    CUIPropertyMgr* properties { nullptr };
    QuoteSettings saved;
    chartstest::HostWindow host { 100, 100 };
    kline_world::PartsScope parts;
};

TEST_F(KLineWindowTest, NewWindowStartsWithItsInitialState)
{
    TestWindow window(&host.record);
    EXPECT_EQ(window.m_viewCount, 3);
    EXPECT_EQ(window.m_cycle, L"KLine_Day");
    EXPECT_EQ(window.m_cycleParam, L"1");
    EXPECT_EQ(window.GetDataKey().Stock.MarketID, -1);
    EXPECT_EQ(window.m_showLeftAxis, 1);
    EXPECT_EQ(window.m_showRightAxis, 0);
    EXPECT_EQ(window.m_view.m_barSlots, 130);
    EXPECT_EQ(window.m_view.m_firstBar, -1);
    EXPECT_EQ(window.m_timeAxisHeight, 18);
    EXPECT_EQ(window.m_view.m_leftAxisWidth, 60);
    EXPECT_DOUBLE_EQ(window.m_view.m_rightMarginRatio, 0.1);
    EXPECT_EQ(window.m_cycleNames.size(), 15u);
    EXPECT_EQ(window.m_cycleNames.front(), L"KLine_5Second");
    EXPECT_EQ(window.m_cycleNames.back(), L"KLine_Season");
    EXPECT_EQ(window.m_selectionGraph, -1);
    EXPECT_EQ(window.m_dragDivider, -1);
    EXPECT_EQ(window.m_cursorKind, 15);
    EXPECT_EQ(window.m_paintScope, 17);
    EXPECT_TRUE(window.m_suppressRecalc);
    EXPECT_FALSE(window.m_reverseCoord.load());
    // The constructor makes no layer, no GDI object and no trade lines.
    EXPECT_TRUE(window.m_graphs.empty());
    EXPECT_EQ(window.m_memDC->GetDC(), HDC());
    EXPECT_EQ(window.m_tradeLines, nullptr);
    EXPECT_EQ(window.GetElement(), &window);
    EXPECT_EQ(window.GetCWID(), L"");
}

TEST_F(KLineWindowTest, SizesFollowTheScreenDpi)
{
    struct Case {
        int dpi;
        int timeAxis;
        int axisWidth;
    };
    for (const Case c : { Case { 144, 27, 90 }, Case { 192, 36, 120 }, Case { 96, 18, 60 } }) {
        kline_world::PinDpi(c.dpi);
        TestWindow window(&host.record);
        EXPECT_EQ(window.m_timeAxisHeight, c.timeAxis) << c.dpi;
        EXPECT_EQ(window.m_view.m_leftAxisWidth, c.axisWidth) << c.dpi;
        EXPECT_EQ(window.m_view.m_rightAxisWidth, c.axisWidth) << c.dpi;
    }
}

TEST_F(KLineWindowTest, DefaultsFillTheIndicatorLists)
{
    struct Case {
        Names main;
        Names sub;
        Names expectMain;
        Names expectSub;
    };
    const Case cases[] = {
        { {}, {}, { L"K", L"MA" }, { L"MACD", L"KDJ", L"DMI", L"DMA", L"RSI" } },
        { { L"BOLL" }, { L"VOL", L"OBV" }, { L"BOLL" }, { L"VOL", L"OBV", L"DMI", L"DMA", L"RSI" } },
        { {}, { L"A", L"B", L"C", L"D", L"E" }, { L"K", L"MA" }, { L"A", L"B", L"C", L"D", L"E" } },
        { {}, { L"A", L"B", L"C", L"D", L"E", L"F" }, { L"K", L"MA" }, { L"A", L"B", L"C", L"D", L"E", L"F" } },
    };
    for (const Case& c : cases) {
        TestWindow window(&host.record);
        window.m_mainIndexes = c.main;
        window.m_subIndexes = c.sub;
        window.ApplyDefaults();
        EXPECT_EQ(window.m_mainIndexes, c.expectMain);
        EXPECT_EQ(window.m_subIndexes, c.expectSub);
        ASSERT_EQ(window.m_graphIndexMap[0].size(), c.expectMain.size());
        EXPECT_EQ(window.m_graphIndexMap[0][0].name, c.expectMain[0]);
        EXPECT_EQ(window.m_graphIndexMap[0][0].instName, c.expectMain[0]);
        EXPECT_EQ(window.m_graphIndexMap[2].front().name, c.expectSub[1]);
        EXPECT_TRUE(window.m_showGuideOnPress);
    }
}

TEST_F(KLineWindowTest, DefaultsKeepAnExistingGraphEntry)
{
    TestWindow window(&host.record);
    window.m_graphIndexMap[1] = { { L"VOL", L"VOL#2" } };
    window.ApplyDefaults();
    ASSERT_EQ(window.m_graphIndexMap[1].size(), 1u);
    EXPECT_EQ(window.m_graphIndexMap[1][0].instName, L"VOL#2");
}

TEST_F(KLineWindowTest, DefaultsReadQuoteLevelAndViewCountHeldToWhatIsDrawn)
{
    struct Case {
        Json::Value stored;
        int expect;
    };
    const Case cases[] = { { Json::Value(), 3 }, { Json::Value(4), 4 }, { Json::Value(0), 1 },
                           { Json::Value(1000), 12 }, { Json::Value(L"5"), 3 } };
    for (const Case& c : cases) {
        auto& tree = kline_world::Stage()->options->tree;
        tree[L"行情配置"] = Json::Value(Json::objectValue);
        if (!c.stored.isNull()) tree[L"行情配置"][L"内容窗口.K线.视图个数"] = c.stored;
        tree[L"行情配置"][L"行情档位"] = 5;
        TestWindow window(&host.record);
        window.ApplyDefaults();
        EXPECT_EQ(window.m_viewCount, c.expect);
        EXPECT_EQ(window.m_quoteLevel, 5);
    }
    kline_world::Stage()->options->tree[L"行情配置"] = Json::Value(Json::objectValue);
}

TEST_F(KLineWindowTest, SharedFontIsMadeOnceAndGoesWithTheLastWindow)
{
    ASSERT_EQ(CKLineWindowSingleGraph::SharedFontUsers(), 0);
    auto first = std::make_unique<TestWindow>(&host.record);
    auto second = std::make_unique<TestWindow>(&host.record);
    first->CreateGdiResources();
    const HFONT font = CKLineWindowSingleGraph::SharedFont();
    ASSERT_NE(font, HFONT());
    second->CreateGdiResources();
    EXPECT_EQ(CKLineWindowSingleGraph::SharedFont(), font);
    EXPECT_EQ(CKLineWindowSingleGraph::SharedFontUsers(), 2);
    LOGFONTW described {};
    ASSERT_NE(GetObjectW(font, sizeof(described), &described), 0);
    EXPECT_EQ(std::wstring(described.lfFaceName), L"Arial");
    EXPECT_EQ(described.lfHeight, -12);
    first.reset();
    EXPECT_EQ(CKLineWindowSingleGraph::SharedFont(), font);
    EXPECT_EQ(CKLineWindowSingleGraph::SharedFontUsers(), 1);
    // Releasing twice does not take the other window's share.
    second->ReleaseGdiResources();
    second->ReleaseGdiResources();
    EXPECT_EQ(CKLineWindowSingleGraph::SharedFont(), HFONT());
    EXPECT_EQ(CKLineWindowSingleGraph::SharedFontUsers(), 0);
}

TEST_F(KLineWindowTest, GraphsAreMadeThroughThePartMakerWithTheirEntries)
{
    TestWindow window(&host.record);
    window.ApplyDefaults();
    window.m_overSubIndex[L"0"] = L"BOLL,,SAR";
    window.m_overSubIndex[L"2"] = L"MA";
    window.CreateGraphs();
    ASSERT_EQ(window.m_graphs.size(), 3u);
    ASSERT_EQ(FakeGraphLayers().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Layer(i)->graph, i);
        EXPECT_EQ(Layer(i)->window, &window);
        EXPECT_EQ(Layer(i)->initialised, 1);
        EXPECT_EQ(Layer(i)->titleHeight, window.m_titleHeight);
        EXPECT_TRUE(Layer(i)->leftShown);
        EXPECT_FALSE(Layer(i)->rightShown);
    }
    EXPECT_GT(window.m_titleHeight, 2);
    EXPECT_EQ(window.m_hotGraph, 1);
    EXPECT_EQ(window.m_activeSubGraph, 1) << "the hot sub-graph";
    ASSERT_EQ(window.m_panes.size(), 6u);
    struct Want {
        int pane;
        Names names;
        std::vector<int> kinds;
    };
    for (const Want& w : { Want { 0, { L"K", L"MA", L"BOLL", L"SAR" }, { 0, 1, 2, 2 } }, Want { 1, { L"MACD" }, { 0 } },
                           Want { 2, { L"KDJ", L"MA" }, { 0, 3 } } }) {
        const auto& entries = window.m_panes[w.pane].entries;
        ASSERT_EQ(entries.size(), w.names.size()) << w.pane;
        for (std::size_t j = 0; j < entries.size(); ++j) {
            EXPECT_EQ(entries[j].name, w.names[j]);
            EXPECT_EQ(entries[j].kind, w.kinds[j]);
            EXPECT_EQ(IsOverlayEntry(entries[j]), w.kinds[j] >= 2);
        }
    }
    window.DestroyGraphs();
    EXPECT_TRUE(FakeGraphLayers().empty());
    EXPECT_TRUE(window.m_panes.empty());
}

TEST_F(KLineWindowTest, WithoutALayerMakerTheWindowHasNoGraphs)
{
    zrgraph::ChartPartMakers none = zrgraph::GetChartPartMakers();
    none.klineGraphLayer = nullptr;
    zrgraph::SetChartPartMakers(none);
    auto window = PlacedWindow();
    EXPECT_TRUE(window->m_graphs.empty());
    EXPECT_EQ(window->m_panes.size(), 6u);
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    window->Render(0);
    window->MoveBars(5);
    window->EndDividerDrag();
    double price = 1;
    EXPECT_FALSE(window->PriceAtPoint({ 100, 100 }, price));
}

TEST_F(KLineWindowTest, PanesShareTheGraphAreaByTheRatioTable)
{
    auto window = PlacedWindow(400, 300);
    // 300 less the time axis of 18.
    const RECT area = window->m_graphArea;
    EXPECT_EQ(Height(area), 282);
    const int sub = static_cast<int>(282 * 0.16);
    EXPECT_EQ(Height(window->m_panes[2].rect), sub);
    EXPECT_EQ(Height(window->m_panes[1].rect), sub);
    EXPECT_EQ(Height(window->m_panes[0].rect), 282 - 2 * sub);
    EXPECT_EQ(window->m_panes[2].rect.bottom, 282);
    EXPECT_EQ(window->m_panes[1].rect.bottom, window->m_panes[2].rect.top);
    EXPECT_EQ(window->m_panes[0].rect.top, 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(EqualRect(&Layer(i)->rect, &window->m_panes[i].rect)) << i;
    // The plot sits right of the left axis, under the title strip, above the time axis.
    EXPECT_EQ(window->m_plotRect.left, 60);
    EXPECT_EQ(window->m_plotRect.top, window->m_titleHeight);
    EXPECT_EQ(window->m_plotRect.bottom, 282);
    EXPECT_EQ(window->m_timeAxisRect.top, 282);
    EXPECT_EQ(window->m_timeAxisRect.left, 60);
}

TEST_F(KLineWindowTest, CompactModeGivesOnlyTheMainGraphASize)
{
    struct Case {
        int height;
        bool compact;
    };
    for (const Case c : { Case { 250, true }, Case { 258, false }, Case { 300, false } }) {
        properties->settings.autoHideSubGraphs = true;
        properties->settings.autoHideHeight = 240;
        auto window = PlacedWindow(400, c.height);
        EXPECT_EQ(Height(window->m_panes[0].rect), c.compact ? c.height - 18 : c.height - 18 - 2 * int((c.height - 18) * 0.16))
            << c.height;
        EXPECT_EQ(IsRectEmpty(&window->m_panes[1].rect), c.compact) << c.height;
        EXPECT_EQ(IsRectEmpty(&window->m_panes[2].rect), c.compact) << c.height;
    }
}

TEST_F(KLineWindowTest, PaneRatiosComeFromStoredThenConfiguredThenTheTable)
{
    struct TableRow {
        int count;
        double main;
        double sub;
    };
    const TableRow rows[] = { { 2, 0.8, 0.2 },     { 3, 0.68, 0.16 },  { 4, 0.52, 0.16 }, { 5, 0.44, 0.14 },
                              { 6, 0.40, 0.12 },   { 7, 0.34, 0.11 },  { 8, 0.30, 0.10 }, { 9, 0.28, 0.09 },
                              { 10, 0.235, 0.085 }, { 11, 0.20, 0.08 }, { 12, 0.175, 0.075 } };
    for (const TableRow& r : rows) {
        TestWindow window(&host.record);
        window.m_viewCount = r.count;
        window.InitPaneRatios();
        EXPECT_DOUBLE_EQ(window.m_panes[0].ratio, r.main) << r.count;
        EXPECT_DOUBLE_EQ(window.m_panes[1].ratio, r.sub) << r.count;
        EXPECT_DOUBLE_EQ(window.m_panes[std::min(r.count, 6) - 1].ratio, r.sub) << r.count;
    }
    {
        TestWindow window(&host.record);
        window.m_viewCount = 1;
        window.InitPaneRatios();
        EXPECT_DOUBLE_EQ(window.m_panes[0].ratio, 1.0);
    }
    {
        // Stored ratios of the right length win.
        TestWindow window(&host.record);
        window.m_viewScales = { 0.5f, 0.25f, 0.25f };
        properties->settings.viewRatios = { L"0.6", L"0.2", L"0.2" };
        window.InitPaneRatios();
        EXPECT_DOUBLE_EQ(window.m_panes[1].ratio, 0.25);
    }
    {
        // Stored ratios of another length give way to the configured list; of a list longer
        // than the panes only the first six are taken.
        TestWindow window(&host.record);
        window.m_viewScales = { 0.5f, 0.5f };
        properties->settings.viewRatios = { L"0.3", L"0.1", L"0.1", L"0.1", L"0.1", L"0.2", L"0.1" };
        window.InitPaneRatios();
        ASSERT_EQ(window.m_panes.size(), 6u);
        EXPECT_DOUBLE_EQ(window.m_panes[0].ratio, 0.3);
        EXPECT_DOUBLE_EQ(window.m_panes[5].ratio, 0.2);
    }
}

TEST_F(KLineWindowTest, UnusableRatiosLayOutWithoutFault)
{
    auto window = PlacedWindow();
    window->m_panes[1].ratio = std::nan("");
    window->m_panes[2].ratio = 1e300;
    window->LayoutPanes();
    EXPECT_EQ(Height(window->m_panes[1].rect), 0);
    EXPECT_EQ(Height(window->m_panes[2].rect), 282);
    EXPECT_GE(Height(window->m_panes[0].rect), 0);
}

TEST_F(KLineWindowTest, FirstBarPutsTheNewestBarAtTheRightMargin)
{
    struct Case {
        int totalBars;
        int firstBar;
        int shown;
    };
    // A bar area of 400 px at a pitch of 5: 80 slots, 8 of them the right margin.
    for (const Case c : { Case { 100, 28, 72 }, Case { 50, 0, 50 }, Case { 0, 0, 0 }, Case { 1, 0, 1 }, Case { 2, 0, 2 } }) {
        TestWindow window(&host.record);
        window.m_view.m_barWidth = 4;
        window.m_view.m_barGap = 1;
        window.m_view.m_totalBars = c.totalBars;
        window.SetPos(0, 0, 460, 300);
        EXPECT_EQ(window.m_view.m_barSlots, 80);
        EXPECT_EQ(window.m_view.m_rightMarginBars, 8);
        EXPECT_EQ(window.m_view.m_firstBar, c.firstBar) << c.totalBars;
        EXPECT_EQ(window.m_view.m_shownBarCount, c.shown) << c.totalBars;
    }
}

TEST_F(KLineWindowTest, ResizeKeepsAViewThatShowedTheNewestBar)
{
    TestWindow window(&host.record);
    window.m_view.m_barWidth = 4;
    window.m_view.m_barGap = 1;
    window.m_view.m_totalBars = 100;
    window.SetPos(0, 0, 460, 300);
    ASSERT_EQ(window.m_view.m_firstBar, 28);
    // Wider: 100 slots, 10 margin; the newest bar stays at the margin.
    window.SetPos(0, 0, 560, 300);
    EXPECT_EQ(window.m_view.m_firstBar, 10);
    // A view scrolled back is kept when the newest bar was not shown.
    window.m_view.m_firstBar = 2;
    window.SetPos(0, 0, 460, 300);
    EXPECT_EQ(window.m_view.m_firstBar, 2);
    EXPECT_EQ(window.m_view.m_shownBarCount, 80);
}

TEST_F(KLineWindowTest, SetPosWithTheSameRectangleLaysNothingOut)
{
    auto window = PlacedWindow(400, 300);
    const int placements = Layer(0)->placements;
    window->SetPos(0, 0, 400, 300);
    EXPECT_EQ(Layer(0)->placements, placements);
    window->SetPos(0, 0, 400, 290);
    EXPECT_GT(Layer(0)->placements, placements);
}

TEST_F(KLineWindowTest, AnEmptySizeKeepsThePicturesAndLaysNothingOut)
{
    auto window = PlacedWindow(400, 300);
    const int placements = Layer(0)->placements;
    const HDC chart = window->m_memDC->GetDC();
    for (const SIZE size : { SIZE { 0, 300 }, SIZE { 400, 0 } }) {
        window->SetPos(0, 0, size.cx, size.cy);
        EXPECT_EQ(window->m_memDC->GetDC(), chart);
        EXPECT_EQ(window->m_memDC->Width(), 400);
        EXPECT_EQ(window->m_overlayDC->Width(), 400);
        EXPECT_EQ(Layer(0)->placements, placements);
        window->Render(0);
        window->OnTimer(KLinePollTimer);
    }
}

TEST_F(KLineWindowTest, OnePixelAndHugeSeriesLayOutWithoutFault)
{
    auto window = PlacedWindow(1, 1);
    EXPECT_GE(window->m_view.m_barSlots, 0);
    window->m_view.m_totalBars = 20000;
    window->SetPos(0, 0, 3, 2);
    window->SetPos(0, 0, 400, 300);
    EXPECT_GE(window->m_view.m_firstBar, 0);
    EXPECT_LE(window->m_view.m_firstBar + window->m_view.m_shownBarCount, 20000);
}

TEST_F(KLineWindowTest, ViewCountGrowsAndShrinksThePanes)
{
    auto window = PlacedWindow();
    window->m_hotGraph = 2;
    const int saves = window->saves;
    window->SetViewCount(0, 0);
    EXPECT_EQ(window->m_viewCount, 3);
    EXPECT_EQ(window->saves, saves);
    window->SetViewCount(5, 0);
    EXPECT_EQ(window->m_viewCount, 5);
    EXPECT_EQ(window->m_graphs.size(), 5u);
    EXPECT_EQ(window->m_panes[3].entries.size(), 1u);
    EXPECT_EQ(window->m_panes[3].entries[0].name, L"DMI");
    EXPECT_EQ(window->m_panes[4].entries[0].name, L"DMA");
    EXPECT_EQ(window->saves, saves + 1);
    window->SetViewCount(1000, 0);
    EXPECT_EQ(window->m_viewCount, 12);
    EXPECT_EQ(window->m_graphs.size(), 12u);
    EXPECT_GE(window->m_panes.size(), 12u);
    // Past the sub-graph names the first one is taken.
    EXPECT_EQ(window->m_panes[11].entries[0].name, L"MACD");
    EXPECT_GT(Height(window->m_panes[11].rect), 0);
    window->m_hotGraph = 10;
    window->SetViewCount(2, 0);
    EXPECT_EQ(window->m_hotGraph, 1);
    EXPECT_TRUE(window->m_panes[5].entries[0].name.empty());
    EXPECT_EQ(window->m_panes[5].entries[0].kind, 1);
    window->SetViewCount(1, 0);
    EXPECT_EQ(window->m_hotGraph, 0);
    window->SetViewCount(3, 0);
    EXPECT_EQ(window->m_hotGraph, 2);
}

TEST_F(KLineWindowTest, GraphIndexMapIsRebuiltFromTheLists)
{
    auto window = PlacedWindow();
    window->m_mainIndexes = { L"K", L"BOLL" };
    window->m_subIndexes = { L"VOL" };
    window->m_overSubIndex[L"0"] = L"SAR";
    window->RebuildGraphIndexMap();
    ASSERT_EQ(window->m_graphIndexMap[0].size(), 3u);
    EXPECT_EQ(window->m_graphIndexMap[0][2].name, L"SAR");
    EXPECT_EQ(window->m_subIndexes, (Names { L"VOL", L"KDJ", L"DMI", L"DMA", L"RSI" }));
    const auto& main = window->m_panes[0].entries;
    ASSERT_EQ(main.size(), 3u);
    EXPECT_EQ(main[0].kind, 0);
    EXPECT_EQ(main[1].kind, 1);
    EXPECT_EQ(main[2].kind, 2);
    EXPECT_EQ(window->m_panes[1].entries[0].name, L"VOL");
}

TEST_F(KLineWindowTest, PaneRequestsPutOverlaidInstrumentsFirst)
{
    auto window = PlacedWindow();
    window->m_dataKey.Stock = Veko::STKPTR(1, L"IF2406");
    auto& entries = window->m_panes[0].entries;
    entries[0].resultName = L"K#1";
    std::vector<GraphIndexEntry> plain;
    window->GetPaneIndexRequests(0, plain);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].key, window->m_dataKey);
    EXPECT_EQ(window->GetPaneMainIndexName(0), L"K#1");
    EXPECT_EQ(window->GetPaneMainIndexName(9), L"");

    window->m_overlayStocks = { Veko::STKPTR(1, L"IH2406"), Veko::STKPTR(1, L"IC2406") };
    std::vector<GraphIndexEntry> requests;
    window->GetPaneIndexRequests(0, requests);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].key.Stock.VKCode, L"IH2406");
    EXPECT_EQ(requests[1].key.Stock.VKCode, L"IC2406");
    EXPECT_EQ(requests[0].name, L"K");
    EXPECT_TRUE(IsOverlayEntry(requests[0]));
    // The kind-1 "MA" is left out while instruments are overlaid.
    EXPECT_EQ(requests[2].name, L"K");
    EXPECT_FALSE(IsOverlayEntry(requests[2]));
    std::vector<GraphIndexEntry> sub;
    window->GetPaneIndexRequests(1, sub);
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ(sub[0].name, L"MACD");
    std::vector<GraphIndexEntry> none;
    window->GetPaneIndexRequests(6, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(KLineWindowTest, WithoutItemDataOnlyTheBackgroundIsPainted)
{
    auto window = PlacedWindow(200, 150);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT all { 0, 0, 400, 300 };
    FillRect(host.record.dc, &all, white);
    DeleteObject(white);
    window->Render(0);
    EXPECT_EQ(GetPixel(host.record.dc, 10, 10), kline_world::Background);
    EXPECT_EQ(GetPixel(host.record.dc, 199, 149), kline_world::Background);
    EXPECT_EQ(GetPixel(host.record.dc, 201, 10), RGB(255, 255, 255));
    EXPECT_TRUE(Layer(0)->draws.empty());
    EXPECT_FALSE(window->IsDrawn());
}

TEST_F(KLineWindowTest, PaintDrawsEachLayerIntoThePictureAndCopiesIt)
{
    auto window = PlacedWindow(400, 300);
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    Layer(0)->colour = RGB(200, 0, 0);
    Layer(1)->colour = RGB(0, 200, 0);
    Layer(2)->colour = RGB(0, 0, 200);
    window->m_view.m_firstBar = 3;
    window->m_view.m_shownBarCount = 7;
    ASSERT_TRUE(window->Paint(HDC(), nullptr));
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Layer(i)->draws.size(), 1u);
        EXPECT_EQ(Layer(i)->draws[0].first, 3);
        EXPECT_EQ(Layer(i)->draws[0].count, 7);
        // The first paint after construction does not recalculate.
        EXPECT_FALSE(Layer(i)->draws[0].recalc);
        const RECT& r = window->m_panes[i].rect;
        EXPECT_EQ(GetPixel(host.record.dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2), Layer(i)->colour) << i;
    }
    // Under the panes lies the chart background.
    EXPECT_EQ(GetPixel(host.record.dc, 200, 290), kline_world::Background);
    EXPECT_TRUE(window->IsDrawn());
    EXPECT_FALSE(window->m_suppressRecalc);
    window->Render(1);
    EXPECT_TRUE(Layer(0)->draws.back().recalc);
    window->m_hideMainIndexes = true;
    window->Render(0);
    EXPECT_TRUE(Layer(0)->hideMain);
}

TEST_F(KLineWindowTest, AMovedViewPaintsTheSecondBackground)
{
    auto window = PlacedWindow(400, 300);
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    window->m_view.m_viewMoved = true;
    window->Render(0);
    EXPECT_EQ(GetPixel(host.record.dc, 200, 290), kline_world::HistoryBack);
}

TEST_F(KLineWindowTest, HiddenWindowPaintsNothing)
{
    auto window = PlacedWindow(400, 300);
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    window->SetVisible(false);
    window->Render(0);
    EXPECT_TRUE(Layer(0)->draws.empty());
}

TEST_F(KLineWindowTest, PaintHandshakeWithTheSubscriber)
{
    SetDataQueueControl(true);
    auto window = PlacedWindow();
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    auto subscriber = std::make_shared<FakeSubscriber>();
    window->m_subscriber = subscriber;

    // Two notifications counted while painting: the flag stays and the poll count restarts.
    subscriber->arrivalsWhileBusy = 2;
    window->m_pollTicks = 5;
    window->Render(0);
    EXPECT_TRUE(subscriber->busy);
    EXPECT_EQ(window->m_pollTicks, 0);

    // Nothing new: the flag is cleared.
    subscriber->arrivalsWhileBusy = 0;
    window->Render(0);
    EXPECT_FALSE(subscriber->busy);

    // Counted zoom-in requests collapse into one step.
    window->m_view.m_totalBars = 500;
    window->m_view.m_barSlots = 130;
    subscriber->pending[1] = 3;
    window->Render(0);
    EXPECT_EQ(subscriber->pending[1], 0);
    EXPECT_FALSE(subscriber->busy);
    EXPECT_EQ(window->m_view.m_barSlots, 90);
}

TEST_F(KLineWindowTest, WithoutQueueControlTheSubscriberIsLeftAlone)
{
    auto window = PlacedWindow();
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    auto subscriber = std::make_shared<FakeSubscriber>();
    window->m_subscriber = subscriber;
    subscriber->pending[1] = 1;
    window->Render(0);
    EXPECT_FALSE(subscriber->busy);
    EXPECT_EQ(subscriber->pending[1], 1);
}

TEST_F(KLineWindowTest, PollTimerFlushesAfterTheSecondTick)
{
    auto window = PlacedWindow();
    auto subscriber = std::make_shared<FakeSubscriber>();
    window->m_subscriber = subscriber;
    subscriber->busy = true;
    subscriber->pending[2] = 4;
    window->OnTimer(KLinePollTimer);
    EXPECT_EQ(window->m_pollTicks, 1);
    EXPECT_TRUE(subscriber->busy);
    window->OnTimer(KLinePollTimer);
    EXPECT_EQ(window->m_pollTicks, 0);
    EXPECT_FALSE(subscriber->busy);
    EXPECT_EQ(subscriber->pending[2], 0);
    window->OnTimer(KLinePollTimer);
    EXPECT_EQ(window->m_pollTicks, 0);
}

TEST_F(KLineWindowTest, ScrollMessagesMoveByPages)
{
    struct Case {
        UINT message;
        int firstBar;
    };
    // 80 slots, 8 margin, 1000 bars, starting at 400.
    const Case cases[] = { { 1043, 928 }, { 1044, 320 }, { 1045, 480 }, { 1046, 360 }, { 1047, 440 } };
    for (const Case& c : cases) {
        TestWindow window(&host.record);
        window.m_view.m_barWidth = 4;
        window.m_view.m_barGap = 1;
        window.m_view.m_totalBars = 1000;
        window.SetPos(0, 0, 460, 300);
        window.m_view.m_firstBar = 400;
        EXPECT_EQ(window.OnMsg(c.message, nullptr, 0, 0), 1);
        EXPECT_EQ(window.m_view.m_firstBar, c.firstBar) << c.message;
    }
}

TEST_F(KLineWindowTest, ScrollingPastTheOldestBarAsksForHistoryOnce)
{
    auto window = PlacedWindow();
    window->m_view.m_totalBars = 500;
    window->m_view.m_firstBar = 3;
    EXPECT_EQ(window->MoveBars(-10), 0);
    EXPECT_EQ(window->historyRequests, 1);
}

TEST_F(KLineWindowTest, ZoomMessagesStepThroughTheStops)
{
    auto window = PlacedWindow();
    window->m_view.m_totalBars = 3000;
    window->m_view.m_barSlots = 1750;
    window->OnMsg(10035, nullptr, 1, 0);
    EXPECT_EQ(window->m_view.m_barSlots, 1250);
    window->OnMsg(10035, nullptr, 0, 0);
    EXPECT_EQ(window->m_view.m_barSlots, 1750);
    window->m_view.m_barSlots = 6;
    window->m_view.m_zoomStops = { 6, 50 };
    window->ZoomBars(1);
    EXPECT_EQ(window->m_view.m_barSlots, 4);
    EXPECT_TRUE(window->m_view.m_zoomStops.empty());
    window->ZoomBars(1);
    EXPECT_EQ(window->m_view.m_barSlots, 4);
}

TEST_F(KLineWindowTest, ZoomInWhilePaintingIsCounted)
{
    auto window = PlacedWindow();
    auto subscriber = std::make_shared<FakeSubscriber>();
    window->m_subscriber = subscriber;
    window->m_view.m_totalBars = 500;
    const int slots = window->m_view.m_barSlots;
    subscriber->busy = true;
    window->ZoomBars(1);
    EXPECT_EQ(subscriber->pending[1], 1);
    EXPECT_EQ(window->m_view.m_barSlots, slots);
    window->ZoomBars(0);
    EXPECT_EQ(subscriber->pending[1], 0);
}

TEST_F(KLineWindowTest, CursorPriceSnapsToTheTickForALineOfKindTwoOrFour)
{
    struct Case {
        int lineKind;  // 0: no current line
        double expect;
        const wchar_t* text;
    };
    const Case cases[] = { { 0, 3001.13, L"3001.13" }, { 2, 3001.2, L"3001.20" }, { 4, 3001.2, L"3001.20" } };
    for (const Case& c : cases) {
        kline_world::PartsScope withLines(true);
        auto window = PlacedWindow();
        window->m_priceTickOf = [](const Veko::STKPTR&) { return 0.2; };
        window->m_priceDecimals = 2;
        FakeGraphLayer* main = Layer(0);
        main->hasRange = true;
        main->minValue = 2900;
        main->maxValue = 3001.13;
        ASSERT_NE(FakeTradeLines::alive(), nullptr);
        if (c.lineKind) FakeTradeLines::alive()->current = std::make_unique<FakeTradeLine>(c.lineKind);
        window->RefreshCursorPrice({ 200, main->rect.top });
        EXPECT_NEAR(window->m_cursorPrice, c.expect, 1e-9) << c.lineKind;
        EXPECT_EQ(window->m_cursorPriceText, c.text) << c.lineKind;
        EXPECT_NEAR(window->m_valueAxis.value, c.expect, 1e-9);
        EXPECT_EQ(window->m_valueAxis.decimals, 2);
    }
}

// The press that drops a picked-up line takes the price under itself, also when no move to
// its point came first (a window manager that takes each press holds the moves back).
TEST_F(KLineWindowTest, APressWithALinePickedUpTakesThePriceUnderIt)
{
    kline_world::PartsScope withLines(true);
    auto window = PlacedWindow();
    window->m_priceDecimals = 0;
    FakeGraphLayer* main = Layer(0);
    main->hasRange = true;
    main->minValue = 3000;
    main->maxValue = 3100;
    FakeTradeLines::alive()->current = std::make_unique<FakeTradeLine>(2);
    const POINT moved { 200, main->rect.top + 10 }, pressed { 200, main->rect.bottom - 10 };
    window->RefreshCursorPrice(moved);
    const std::wstring movedText = window->m_cursorPriceText;
    const RECT* placed = window->GetRect();
    window->OnLButtonDown(0, POINT { placed->left + pressed.x, placed->top + pressed.y });
    const std::wstring pressedText = window->m_cursorPriceText;
    EXPECT_NE(pressedText, movedText);
    window->RefreshCursorPrice(pressed);
    EXPECT_EQ(pressedText, window->m_cursorPriceText);
}

TEST_F(KLineWindowTest, CursorPriceStaysWhileAnotherLineIsSelected)
{
    kline_world::PartsScope withLines(true);
    auto window = PlacedWindow();
    Layer(0)->hasRange = true;
    Layer(0)->maxValue = 10;
    window->m_cursorPrice = 7;
    FakeTradeLines::alive()->current = std::make_unique<FakeTradeLine>(5);
    window->RefreshCursorPrice({ 200, 50 });
    EXPECT_EQ(window->m_cursorPrice, 7);
}

TEST_F(KLineWindowTest, PriceAtPointFollowsTheLayerUnderThePoint)
{
    auto window = PlacedWindow();
    for (int i = 0; i < 3; ++i) {
        Layer(i)->hasRange = true;
        Layer(i)->minValue = 100 * i;
        Layer(i)->maxValue = 100 * i + 100;
    }
    Layer(0)->titleStrip = 10;
    const RECT sub = window->m_panes[1].rect;
    double value = 0;
    ASSERT_TRUE(window->PriceAtPoint({ 200, sub.top }, value));
    EXPECT_DOUBLE_EQ(value, 200);
    window->m_reverseSub = true;
    ASSERT_TRUE(window->PriceAtPoint({ 200, sub.top }, value));
    EXPECT_DOUBLE_EQ(value, 100);
    // The main graph keeps its own orientation.
    ASSERT_TRUE(window->PriceAtPoint({ 200, window->m_panes[0].rect.bottom - 1 }, value));
    EXPECT_LT(value, 1);
    // The title strip and the time axis hold no price.
    EXPECT_FALSE(window->PriceAtPoint({ 200, 5 }, value));
    EXPECT_FALSE(window->PriceAtPoint({ 200, 290 }, value));
    // A layer without data has no price either.
    Layer(2)->hasRange = false;
    EXPECT_FALSE(window->PriceAtPoint({ 200, window->m_panes[2].rect.top + 1 }, value));
    Layer(2)->hasRange = true;
    Layer(2)->minValue = std::nan("");
    EXPECT_FALSE(window->PriceAtPoint({ 200, window->m_panes[2].rect.top + 1 }, value));
}

TEST_F(KLineWindowTest, ExRightsModeChangeReloadsOnlyWhenItChanges)
{
    auto window = PlacedWindow();
    window->SetExcludeRight(0);
    EXPECT_EQ(window->seriesReloads, 0);
    window->SetExcludeRight(1);
    EXPECT_EQ(window->seriesReloads, 1);
    EXPECT_EQ(window->GetExcludeRight(), 1);
    EXPECT_EQ(window->GetDataLib()->GetExRightsMode(), 1);
    window->OnMsg(10036, nullptr, 1, 0);
    EXPECT_EQ(window->seriesReloads, 1);
    window->OnMsg(10036, nullptr, 2, 0);
    EXPECT_EQ(window->seriesReloads, 2);
}

TEST_F(KLineWindowTest, QuoteLevelIsPostedAndWritten)
{
    auto& options = *kline_world::Stage()->options;
    options.tree = Json::Value(Json::objectValue);
    const int saves = options.saves;
    auto window = PlacedWindow();
    const std::size_t posted = kline_world::Stage()->Posts(10000866).size();
    window->SetQuoteLevel(0);
    EXPECT_EQ(options.saves, saves);
    EXPECT_EQ(kline_world::Stage()->Posts(10000866).size(), posted);
    window->SetQuoteLevel(2);
    EXPECT_EQ(window->m_quoteLevel, 2);
    EXPECT_EQ(options.saves, saves + 1);
    EXPECT_EQ(options.tree[L"行情配置"][L"行情档位"].asInt(), 2);
    const auto posts = kline_world::Stage()->Posts(10000866);
    ASSERT_EQ(posts.size(), posted + 1);
    EXPECT_EQ(posts.back()[L"QuoteLevel"].asInt(), 2);
}

TEST_F(KLineWindowTest, DividerDragSetsRatiosFromThePanes)
{
    auto window = PlacedWindow();
    window->m_dragDivider = 2;
    window->m_mousePoint = { 100, 200 };
    window->EndDividerDrag();
    EXPECT_EQ(window->m_dragDivider, -1);
    EXPECT_NEAR(window->m_panes[2].ratio, 82.0 / 282, 1e-9);
    EXPECT_EQ(window->m_panes[2].rect.top, 200);
    // An area without height keeps the ratios.
    window->m_timeAxisHeight = 400;
    const double kept = window->m_panes[1].ratio;
    window->m_dragDivider = 1;
    window->m_mousePoint = { 100, 50 };
    window->EndDividerDrag();
    EXPECT_DOUBLE_EQ(window->m_panes[1].ratio, kept);
    EXPECT_EQ(window->m_dragDivider, -1);
}

TEST_F(KLineWindowTest, IndicatorEntryQueries)
{
    auto window = PlacedWindow();
    auto& entries = window->m_panes[0].entries;
    entries[1].resultName = L"MA#3";
    GraphIndexEntry overlay;
    overlay.kind = 2;
    overlay.name = L"BOLL";
    overlay.resultName = L"BOLL#1";
    entries.push_back(overlay);
    EXPECT_TRUE(window->HasIndex(0, L"MA"));
    EXPECT_TRUE(window->HasIndex(0, L"MA#3"));
    EXPECT_FALSE(window->HasIndex(0, L"ma"));
    EXPECT_FALSE(window->HasIndex(1, L"MA"));
    EXPECT_TRUE(window->HasMainOverlays(0));
    EXPECT_FALSE(window->HasMainOverlays(1));
    EXPECT_TRUE(window->HasMainOverlay(L"BOLL#1", 0));
    EXPECT_FALSE(window->HasMainOverlay(L"BOLL", 0));
    Names names;
    window->GetMainOverlayNames(0, names);
    EXPECT_EQ(names, Names { L"BOLL#1" });
    const int panes = static_cast<int>(window->m_panes.size());
    EXPECT_FALSE(window->HasIndex(panes, L"MA"));
    EXPECT_FALSE(window->HasMainOverlays(panes));
    window->GetMainOverlayNames(panes, names);
    EXPECT_EQ(names.size(), 1u);
}

TEST_F(KLineWindowTest, SmallOperations)
{
    auto window = PlacedWindow();
    window->OnMsg(10047, nullptr, 0, 0);
    EXPECT_EQ(window->m_paintScope, 1);
    window->RepaintAll();
    EXPECT_EQ(window->m_paintScope, 17);
    window->OnMsg(10043, nullptr, 0, 0);
    EXPECT_TRUE(window->IsShowOverlayIndexes());
    EXPECT_EQ(Layer(1)->recalculations, 1);
    EXPECT_EQ(window->ReturnsTrue(), 1);
    window->m_conversionRate = 0.5;
    window->m_conversionDeci = 4;
    window->OnMsg(20001, nullptr, 1, 0);
    EXPECT_DOUBLE_EQ(window->m_priceFactor, 0.5);
    EXPECT_EQ(window->GetPriceDecimals(), 4);
    auto item = std::make_shared<Veko::BaseItemData>();
    item->Deci = 2;
    window->m_itemData = item;
    window->SetUnitConversion(false);
    EXPECT_DOUBLE_EQ(window->m_priceFactor, 1.0);
    EXPECT_EQ(window->GetPriceDecimals(), 2);
    std::wstring text;
    window->m_dataKey.Stock = Veko::STKPTR(3, L"cu2409");
    EXPECT_EQ(window->GetStockText(text), 0);
    EXPECT_EQ(text, L"(3,cu2409)");
}

TEST_F(KLineWindowTest, ValueAxisColumnFollowsTheSettings)
{
    auto window = PlacedWindow();
    struct Case {
        bool hide;
        bool right;
        RECT expect;
    };
    for (const Case& c : { Case { true, false, { 0, 0, 0, 300 } }, Case { false, true, { 340, 0, 400, 300 } },
                           Case { false, false, { 0, 0, 60, 300 } } }) {
        properties->settings.hidePriceAxis = c.hide;
        properties->settings.priceAxisRight = c.right;
        window->UpdateValueAxisColumn(HDC());
        EXPECT_TRUE(EqualRect(&window->m_valueAxisColumn, &c.expect)) << c.hide << c.right;
    }
}

TEST_F(KLineWindowTest, HotGraphFollowsTheMouse)
{
    auto window = PlacedWindow();
    window->m_mousePoint = { 100, window->m_panes[2].rect.top + 2 };
    EXPECT_EQ(window->m_activeSubGraph, 1);
    window->UpdateHotGraph();
    EXPECT_EQ(window->m_hotGraph, 2);
    EXPECT_EQ(window->m_activeSubGraph, 2);
    window->m_mousePoint = { 100, 10 };
    window->UpdateHotGraph();
    EXPECT_EQ(window->m_hotGraph, 0);
    EXPECT_EQ(window->m_activeSubGraph, 2);
    window->m_mousePoint = { 100, 295 };
    window->UpdateHotGraph();
    EXPECT_EQ(window->m_hotGraph, 0);
}

TEST_F(KLineWindowTest, KeyMessagesReachTheKeyHandlers)
{
    class Keys : public TestWindow {
    public:
        using TestWindow::TestWindow;
        int OnKeyDown(UINT key, UINT repeat, UINT flags) override
        {
            seen.push_back({ key, repeat, flags });
            return 7;
        }
        struct Seen {
            UINT key, repeat, flags;
        };
        std::vector<Seen> seen;
    };
    Keys window(&host.record);
    MSG message {};
    message.message = WM_KEYDOWN;
    message.wParam = VK_LEFT;
    message.lParam = (0x14BL << 16) | 3;
    EXPECT_EQ(window.HandleMessage(&message), 7);
    ASSERT_EQ(window.seen.size(), 1u);
    EXPECT_EQ(window.seen[0].key, UINT(VK_LEFT));
    EXPECT_EQ(window.seen[0].repeat, 3u);
    EXPECT_EQ(window.seen[0].flags, 0x14Bu);
}

TEST_F(KLineWindowTest, DestroyStopsTheSubscriberAndReportsOnlyAnInstrument)
{
    Veko::Utility::Handle<frametest::RecordingUserBehavior> behaviour { new frametest::RecordingUserBehavior };
    auto& registry = *kline_world::Stage()->stage.registry;
    registry.RegisterAPI(behaviour);
    {
        TestWindow window(&host.record);
        window.OnDestroyElement();
        EXPECT_TRUE(behaviour->texts.empty());
    }
    {
        TestWindow window(&host.record);
        window.m_dataKey.Stock = Veko::STKPTR(1, L"IF2406");
        auto subscriber = std::make_shared<FakeSubscriber>();
        subscriber->busy = true;
        window.m_subscriber = subscriber;
        window.OnDestroyElement();
        ASSERT_EQ(behaviour->texts.size(), 1u);
        EXPECT_EQ(behaviour->texts[0].first, 18);
        EXPECT_EQ(behaviour->texts[0].second, L"(1,IF2406)");
        EXPECT_EQ(subscriber->unsubscribes, 1);
        EXPECT_EQ(subscriber->counterClears, 1);
        EXPECT_FALSE(subscriber->busy);
    }
    registry.UnregisterAPI(behaviour);
}

TEST_F(KLineWindowTest, MessagesTravelThroughTheAgentToTheContentWindow)
{
    Veko::Utility::Handle<chartstest::MadeWindow> content { new chartstest::MadeWindow(L"CWKLineSingle", {}) };
    TestWindow window(&host.record);
    window.m_contentWindow = Veko::Utility::Handle<Veko::Interface::ContentWindowI>(content.get());
    EXPECT_EQ(window.SendMsg(1234, 5, 6), 1);
    ASSERT_EQ(content->messages.size(), 1u);
    EXPECT_EQ(content->messages[0].first, 1234u);
    EXPECT_EQ(content->messages[0].second, 6);
    EXPECT_EQ(window.PostMsg(1235, 0, 9), 1);
    EXPECT_EQ(content->messages.size(), 1u);
    platform::headless::PumpUntilIdle();
    ASSERT_EQ(content->messages.size(), 2u);
    EXPECT_EQ(content->messages[1].first, 1235u);
    // Without a content window nothing is delivered and nothing fails.
    window.m_contentWindow = {};
    EXPECT_EQ(window.PostMsg(1236, 0, 0), 1);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(content->messages.size(), 2u);
}

}  // namespace kline_window_test

namespace kline_window_test {

// The query window's owner; the window under test only shows and hides it.
class QueryOwner : public KDataQueryOwner {
public:
    Veko::STKPTR GetDataKey() override { return {}; }
    void GetCursorBarItems(bool, int, int, Veko::STKPTR, std::vector<CursorBarItem>&) override {}
    void LayoutQueryWindow() override {}
    bool IsDayCycle() override { return true; }
    CrossCursor* GetCrossCursor() override { return nullptr; }
    void Repaint() override {}
};

TEST_F(KLineWindowTest, QueryWindowFollowsTheCrosshairUnlessHiddenBySetting)
{
    QueryOwner owner;
    CDlgKData dialog(&owner);
    ASSERT_TRUE(dialog.Create(host.hwnd));
    auto window = PlacedWindow();
    window->m_queryWindow = &dialog;
    struct Case {
        bool shown;
        bool hideSetting;
        bool visible;
    };
    const Case cases[] = { { true, false, true }, { true, true, false }, { false, false, false } };
    for (const Case& c : cases) {
        properties->settings.hideQueryWindow = c.hideSetting;
        window->OnCrossCursorShown(c.shown);
        EXPECT_EQ(IsWindowVisible(dialog.GetSafeHwnd()) != 0, c.visible) << c.shown << c.hideSetting;
    }
    properties->settings.hideQueryWindow = false;
    window->OnCrossCursorShown(true);
    ASSERT_TRUE(IsWindowVisible(dialog.GetSafeHwnd()));
    // A size without width hides it and lays nothing out.
    window->SetPos(0, 0, 0, 300);
    EXPECT_FALSE(IsWindowVisible(dialog.GetSafeHwnd()));
    window->SetPos(0, 0, 400, 300);
    window->OnCrossCursorShown(true);
    window->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(dialog.GetSafeHwnd()));
    window->m_queryWindow = nullptr;
    dialog.DestroyWindow();
}

TEST_F(KLineWindowTest, ValueLabelWaitsWhileATradeLineIsDragged)
{
    kline_world::PartsScope withLines(true);
    auto window = PlacedWindow();
    FakeTradeLines& lines = *FakeTradeLines::alive();
    struct Case {
        bool dragging;
        int lineKind;  // 0: none
        bool expect;
    };
    for (const Case c : { Case { false, 3, true }, Case { true, 0, true }, Case { true, 8, true }, Case { true, 3, false } }) {
        lines.dragging = c.dragging;
        lines.current = c.lineKind ? std::make_unique<FakeTradeLine>(c.lineKind) : nullptr;
        EXPECT_EQ(window->CanShowValueLabel(), c.expect) << c.dragging << c.lineKind;
    }
}

TEST_F(KLineWindowTest, TradeLinesGetTheMainRangeInRawPrices)
{
    kline_world::PartsScope withLines(true);
    auto window = PlacedWindow();
    FakeTradeLines& lines = *FakeTradeLines::alive();
    window->DrawTradeLines(window->m_overlayDC->GetDC());
    EXPECT_TRUE(lines.drawnRanges.empty());
    Layer(0)->hasRange = true;
    Layer(0)->minValue = 10;
    Layer(0)->maxValue = 20;
    window->m_priceFactor = 1.0;
    window->DrawTradeLines(window->m_overlayDC->GetDC());
    window->m_priceFactor = 0.5;
    window->DrawTradeLines(window->m_overlayDC->GetDC());
    ASSERT_EQ(lines.drawnRanges.size(), 2u);
    EXPECT_DOUBLE_EQ(lines.drawnRanges[0].second, 20);
    EXPECT_DOUBLE_EQ(lines.drawnRanges[1].first, 20);
    EXPECT_DOUBLE_EQ(lines.drawnRanges[1].second, 40);
    // The empty range of a layer without data draws no lines.
    Layer(0)->minValue = 1.7976931348623157e308;
    Layer(0)->maxValue = -1.7976931348623157e308;
    window->DrawTradeLines(window->m_overlayDC->GetDC());
    EXPECT_EQ(lines.drawnRanges.size(), 2u);
}

TEST_F(KLineWindowTest, DividerLineIsDrawnAndErasedInPlace)
{
    auto window = PlacedWindow();
    HDC picture = window->m_overlayDC->GetDC();
    RECT all { 0, 0, 400, 300 };
    FillRect(picture, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    window->m_crossPen = HPEN();
    window->m_dragDivider = 1;
    window->DrawDividerLine(picture, { 50, 100 }, true);
    EXPECT_NE(GetPixel(picture, 200, 100), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(picture, 200, 99), RGB(0, 0, 0));
    // The next point erases the last line first.
    window->DrawDividerLine(picture, { 50, 120 }, false);
    EXPECT_EQ(GetPixel(picture, 200, 100), RGB(0, 0, 0));
    EXPECT_NE(GetPixel(picture, 200, 120), RGB(0, 0, 0));
    // The drag over: the line goes.
    window->m_dragDivider = -1;
    window->DrawDividerLine(picture, { 50, 120 }, false);
    EXPECT_EQ(GetPixel(picture, 200, 120), RGB(0, 0, 0));
}

TEST_F(KLineWindowTest, CursorShapeByKind)
{
    auto window = PlacedWindow();
    const HCURSOR hand = LoadCursorW(HINSTANCE(), IDC_HAND);
    const HCURSOR sizeNS = LoadCursorW(HINSTANCE(), IDC_SIZENS);
    const HCURSOR sizeWE = LoadCursorW(HINSTANCE(), IDC_SIZEWE);
    const HCURSOR open = LoadKLineCursor(KLineOpenHandCursorId);
    const HCURSOR draw = LoadKLineCursor(KLineDrawCursorId);
    ASSERT_NE(open, HCURSOR());
    ASSERT_NE(draw, HCURSOR());
    EXPECT_NE(open, draw);
    EXPECT_NE(LoadKLineCursor(KLineClosedHandCursorId), HCURSOR());
    EXPECT_NE(LoadKLineCursor(KLineOrderPriceCursorId), HCURSOR());
    EXPECT_NE(LoadKLineCursor(KLineOrderPlaceCursorId), HCURSOR());
    EXPECT_EQ(LoadKLineCursor(4121), HCURSOR());
    struct Case {
        int kind;
        bool panel;
        HCURSOR expect;
    };
    const Case cases[] = { { 0, false, open },  { 1, false, open },   { 2, false, hand },  { 14, false, hand },
                           { 5, false, sizeNS }, { 9, false, sizeWE }, { 10, false, sizeWE }, { 11, false, draw },
                           { 0, true, open },   { 4, true, draw },    { 5, true, sizeNS },  { 8, true, hand } };
    for (const Case& c : cases) {
        SetCursor(HCURSOR());
        window->m_cursorKind = c.kind;
        window->m_drawPanelShown = c.panel;
        EXPECT_EQ(window->UpdateCursorShape(), 1);
        EXPECT_EQ(GetCursor(), c.expect) << c.kind << c.panel;
    }
    // Kinds that set nothing leave the cursor.
    for (const int kind : { 12, 16, 40 }) {
        SetCursor(hand);
        window->m_cursorKind = kind;
        window->m_drawPanelShown = false;
        window->UpdateCursorShape();
        EXPECT_EQ(GetCursor(), hand) << kind;
    }
}

TEST_F(KLineWindowTest, UIPropertyReloadRemakesTheFontOthersShare)
{
    auto first = PlacedWindow();
    auto second = PlacedWindow();
    first->CreateGdiResources();
    second->CreateGdiResources();
    ASSERT_EQ(CKLineWindowSingleGraph::SharedFontUsers(), 2);
    kline_world::PinDpi(144);
    first->OnMsg(21000, nullptr, 0, 0);
    LOGFONTW described {};
    ASSERT_NE(GetObjectW(CKLineWindowSingleGraph::SharedFont(), sizeof(described), &described), 0);
    EXPECT_EQ(described.lfHeight, -18);
    EXPECT_EQ(CKLineWindowSingleGraph::SharedFontUsers(), 2);
    kline_world::PinDpi(96);
    first.reset();
    second.reset();
    EXPECT_EQ(CKLineWindowSingleGraph::SharedFontUsers(), 0);
}

TEST_F(KLineWindowTest, RectanglesToTheScreen)
{
    TestWindow window(&host.record);
    window.SetPos(10, 20, 200, 100);
    RECT rect { 0, 0, 50, 40 };
    window.RectToScreen(&rect);
    const RECT expect { 110, 120, 160, 160 };
    EXPECT_TRUE(EqualRect(&rect, &expect));
    ASSERT_NE(window.GetHostWnd(), nullptr);
    EXPECT_EQ(window.GetHostWnd()->GetSafeHwnd(), host.hwnd);
    EXPECT_EQ(window.GetHostDC(), host.record.dc);
}

}  // namespace kline_window_test

namespace kline_window_test {

TEST_F(KLineWindowTest, MakingResourcesAgainCountsTheWindowOnce)
{
    auto window = PlacedWindow();
    window->CreateGdiResources();
    window->CreateGdiResources();
    EXPECT_EQ(CKLineWindowSingleGraph::SharedFontUsers(), 1);
    window.reset();
    EXPECT_EQ(CKLineWindowSingleGraph::SharedFontUsers(), 0);
    EXPECT_EQ(CKLineWindowSingleGraph::SharedFont(), HFONT());
}

TEST_F(KLineWindowTest, TradeLinePriceLabelsAreDrawnClippedToTheValueLabel)
{
    kline_world::PartsScope withLines(true);
    auto window = PlacedWindow();
    window->CreateGdiResources();
    FakeTradeLines& lines = *FakeTradeLines::alive();
    RECT label { 0, 100, 60, 116 };
    Layer(0)->hasRange = true;
    Layer(0)->minValue = 3;
    Layer(0)->maxValue = 6;
    window->OnValueAxisDraw(&label);
    EXPECT_TRUE(lines.labelRanges.empty());
    lines.hasLines = true;
    window->m_priceFactor = 3;
    window->OnValueAxisDraw(&label);
    ASSERT_EQ(lines.labelRanges.size(), 1u);
    EXPECT_DOUBLE_EQ(lines.labelRanges[0].first, 1);
    EXPECT_DOUBLE_EQ(lines.labelRanges[0].second, 2);
    EXPECT_TRUE(lines.labelClipped[0]);
    // The clip goes again afterwards.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(window->m_memDC->GetDC(), clip), 0);
    DeleteObject(clip);
    // The empty range of a layer without data draws no labels.
    Layer(0)->minValue = 1.7976931348623157e308;
    window->OnValueAxisDraw(&label);
    EXPECT_EQ(lines.labelRanges.size(), 1u);
}

// The lines are drawn over the main layer's extended range; their price labels on the axis,
// which also place the rows where the mouse picks a line up, take the same range, or a drag
// would have to start off the line as drawn.
TEST_F(KLineWindowTest, TradeLinePriceLabelsTakeTheRangeTheLinesAreDrawnOver)
{
    kline_world::PartsScope withLines(true);
    auto window = PlacedWindow();
    window->CreateGdiResources();
    FakeTradeLines& lines = *FakeTradeLines::alive();
    lines.hasLines = true;
    Layer(0)->hasRange = true;
    Layer(0)->minValue = 3;
    Layer(0)->maxValue = 6;
    Layer(0)->extension = 1.5;
    window->DrawTradeLines(window->m_memDC->GetDC());
    RECT label { 0, 100, 60, 116 };
    window->OnValueAxisDraw(&label);
    ASSERT_EQ(lines.drawnRanges.size(), 1u);
    ASSERT_EQ(lines.labelRanges.size(), 1u);
    EXPECT_DOUBLE_EQ(lines.drawnRanges[0].first, 1.5);
    EXPECT_DOUBLE_EQ(lines.drawnRanges[0].second, 7.5);
    EXPECT_EQ(lines.labelRanges[0], lines.drawnRanges[0]);
}

// A trade line is drawn on the row where the chart shows its price: the row the lines' price
// conversion gives with the chart's top offset, main rectangle and range maps back to the
// price under the mouse, the coordinates upright and reversed, with a title strip over the
// main layer (the lines sat a title's height below their prices).
TEST_F(KLineWindowTest, ATradeLinesRowShowsItsPriceUnderTheMouse)
{
    struct RowOnly : CTradeLine {
        using CTradeLine::CTradeLine;
        void Draw(HDC, POINT, double, double, int, const RECT&) override {}
    };
    auto window = PlacedWindow();
    window->m_titleHeight = 18;
    Layer(0)->titleStrip = 18;
    Layer(0)->hasRange = true;
    Layer(0)->minValue = 3400;
    Layer(0)->maxValue = 3500;
    Layer(0)->extension = 12;
    CTradeLineGraphKLine relate(window.get());
    RowOnly line(nullptr);
    RECT main {};
    relate.GetMainRect(&main);
    ASSERT_GT(Height(main), 100);
    double low = 0;
    double high = 0;
    ASSERT_TRUE(Layer(0)->GetExtendedRange(low, high));
    const double pixel = (high - low) / Height(main);
    for (const bool reversed : { false, true }) {
        window->m_reverseCoord = reversed;
        for (const double price : { 3405.0, 3450.0, 3495.0 }) {
            const int y = line.PriceToY(relate.IsInvertedAxis(), price, low, high, 0, main, relate.GetTopOffset());
            double shown = 0;
            ASSERT_TRUE(window->PriceAtPoint({ (main.left + main.right) / 2, y }, shown)) << price << " at row " << y;
            EXPECT_NEAR(shown, price, 1.5 * pixel) << price << (reversed ? " reversed" : "") << " at row " << y;
        }
    }
}

TEST_F(KLineWindowTest, FastRepaintCopiesTheChartPictureAndRedrawsTheCursorParts)
{
    auto window = PlacedWindow();
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    Layer(0)->colour = RGB(200, 0, 0);
    // The mouse over the chart, where cursor paints come from.
    window->m_overGraph = 1;
    window->Render(0);
    const int cursorDraws = Layer(0)->cursorDraws;
    const int manualDraws = Layer(0)->manualDraws;
    RECT all { 0, 0, 400, 300 };
    FillRect(host.record.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    window->PaintNow(host.record.dc, { 150, 60 });
    const RECT& main = window->m_panes[0].rect;
    EXPECT_EQ(GetPixel(host.record.dc, 200, (main.top + main.bottom) / 2), RGB(200, 0, 0));
    EXPECT_EQ(Layer(0)->cursorDraws, cursorDraws + 1);
    EXPECT_EQ(Layer(0)->manualDraws, manualDraws + 1);
    EXPECT_EQ(window->m_cursorPoint.x, 150);
    EXPECT_TRUE(Layer(0)->draws.size() == 1u);
    window->m_hideDrawings = true;
    window->PaintNow(host.record.dc, { 150, 60 });
    EXPECT_EQ(Layer(0)->manualDraws, manualDraws + 1);
}

// With neither the mouse nor the crosshair over the chart a render draws the graphs straight
// into the window's picture; the first cursor paint after it draws them again for itself, the
// next ones copy them, and the picture is the same either way.
TEST_F(KLineWindowTest, ARenderWithTheMouseAwayLeavesTheGraphsToTheNextCursorPaint)
{
    auto window = PlacedWindow();
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    Layer(0)->colour = RGB(200, 0, 0);
    window->Render(0);
    const RECT& main = window->m_panes[0].rect;
    const POINT inside { 200, (main.top + main.bottom) / 2 };
    EXPECT_EQ(GetPixel(host.record.dc, inside.x, inside.y), RGB(200, 0, 0)) << "the render shows the graphs";
    EXPECT_EQ(Layer(0)->draws.size(), 1u);
    RECT all { 0, 0, 400, 300 };
    for (const std::size_t drawn : { 2u, 2u }) {
        FillRect(host.record.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        window->PaintNow(host.record.dc, { 150, 60 });
        EXPECT_EQ(GetPixel(host.record.dc, inside.x, inside.y), RGB(200, 0, 0));
        EXPECT_EQ(Layer(0)->draws.size(), drawn) << "drawn again once, then copied";
    }
    // Another render with the mouse over the chart keeps its graphs for the cursor paints.
    window->m_overGraph = 1;
    window->Render(0);
    window->PaintNow(host.record.dc, { 150, 60 });
    EXPECT_EQ(Layer(0)->draws.size(), 3u);
    EXPECT_EQ(GetPixel(host.record.dc, inside.x, inside.y), RGB(200, 0, 0));
}

TEST_F(KLineWindowTest, DragModeIsSharedByAllWindows)
{
    auto first = PlacedWindow();
    auto second = PlacedWindow();
    const bool before = KLineWindowMouseDragMode();
    first->OnMsg(10033, nullptr, 0, 0);
    EXPECT_NE(KLineWindowMouseDragMode(), before);
    second->ToggleDragMode();
    EXPECT_EQ(KLineWindowMouseDragMode(), before);
}

}  // namespace kline_window_test

namespace kline_window_test {

TEST_F(KLineWindowTest, ValueLabelDrawnOnTheHostSurvivesThePictureCopy)
{
    auto window = PlacedWindow();
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    Layer(0)->colour = RGB(200, 0, 0);
    // Away from the host's corner, so that chart and host coordinates differ.
    window->SetPos(20, 10, 300, 250);
    // The label stands where the crosshair is, shown as a pointer's move over the chart shows it.
    window->m_valueAxis.enabled = true;
    window->m_valueAxis.followMode = 0;
    window->m_mousePoint = { 200, 100 };
    window->m_valueAxis.value = 3000.5;
    window->m_valueAxis.decimals = 1;
    window->Render(0);
    const RECT label = window->m_valueAxis.LabelRect();
    ASSERT_FALSE(IsRectEmpty(&label));
    EXPECT_EQ(window->m_valueAxis.fixedPoint.x, 220);
    EXPECT_EQ(window->m_valueAxis.fixedPoint.y, 110);
    EXPECT_GE(label.left, window->m_plotRectHost.left);
    EXPECT_LE(label.right, window->m_plotRectHost.right);
    // The picture lies at the element's place.
    EXPECT_EQ(GetPixel(host.record.dc, 25, 15), RGB(200, 0, 0));
    // The label's fill, inside its frame; around it the copied picture.
    EXPECT_EQ(GetPixel(host.record.dc, label.left + 1, label.top + 1), kline_world::Background);
    EXPECT_EQ(GetPixel(host.record.dc, label.left - 3, label.top + 1), RGB(200, 0, 0));
    // The host's clip is removed after the paint.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(host.record.dc, clip), 0);
    DeleteObject(clip);
}

}  // namespace kline_window_test

namespace kline_window_test {

TEST_F(KLineWindowTest, ThePriceTagHidesWholeTheAxisLabelsItMeetsAndEraseBringsThemBack)
{
    auto window = PlacedWindow();
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    window->SetPos(20, 10, 300, 250);
    window->m_valueAxis.enabled = true;
    window->m_valueAxis.followMode = 0;
    window->m_mousePoint = { 200, 100 };
    window->m_valueAxis.value = 3000.5;
    window->m_valueAxis.decimals = 1;
    window->Render(0);
    const RECT tag = window->m_valueAxis.LabelRect();
    ASSERT_FALSE(IsRectEmpty(&tag));
    // In the picture's coordinates: one label the tag cuts at its bottom, one well below it.
    RECT cut { tag.left + 2 - 20, tag.bottom - 3 - 10, tag.right - 2 - 20, tag.bottom + 8 - 10 };
    RECT apart = cut;
    OffsetRect(&apart, 0, 40);
    Layer(0)->axisLabelBoxes = { cut, apart };
    window->Render(0);
    ASSERT_TRUE(EqualRect(&window->m_valueAxis.LabelRect(), &tag));
    HDC dc = host.record.dc;
    OffsetRect(&cut, 20, 10);
    OffsetRect(&apart, 20, 10);
    const COLORREF label = Layer(0)->labelColour;
    // Below the tag the cut label is gone too, under the tag's fill; the other one stays.
    EXPECT_EQ(GetPixel(dc, cut.left + 1, cut.bottom - 2), kline_world::Background);
    EXPECT_EQ(GetPixel(dc, cut.right - 1, cut.bottom - 1), kline_world::Background);
    EXPECT_EQ(GetPixel(dc, apart.left + 1, apart.top + 1), label);
    RECT cover = window->m_valueAxis.CoverRect();
    RECT whole {};
    UnionRect(&whole, &tag, &cut);
    EXPECT_TRUE(EqualRect(&cover, &whole));

    window->m_valueAxis.Erase(dc);
    for (const POINT p : { POINT { cut.left + 1, cut.bottom - 2 }, POINT { cut.left + 1, cut.top },
                           POINT { cut.right - 1, cut.bottom - 1 } })
        EXPECT_EQ(GetPixel(dc, p.x, p.y), label) << p.x << "," << p.y;
}

TEST_F(KLineWindowTest, ImageButtonsSitAtTheTopRightByAxisAndInfoPanel)
{
    struct Case {
        int leftAxis;
        int rightAxis;
        Json::Value state;  // null: no persistent data
        int right;
    };
    const Case cases[] = {
        { 1, 0, Json::Value(), 395 },
        { 1, 0, Json::Value(Json::objectValue), 395 },
        { 0, 0, [] {
             Json::Value v(Json::objectValue);
             v[L"ItemInfoVisible"] = false;
             return v;
         }(), 380 },
        { 1, 1, Json::Value(Json::objectValue), 395 },
        { 0, 1, Json::Value(Json::objectValue), 335 },
    };
    for (const Case& c : cases) {
        TestWindow window(&host.record);
        window.m_showLeftAxis = c.leftAxis;
        window.m_showRightAxis = c.rightAxis;
        if (!c.state.isNull()) window.m_persistentData = Veko::Utility::Handle<Veko::Utility::JsonDataUnit>(
                                   new Veko::Utility::JsonDataUnit(c.state));
        window.m_imageButtons = std::make_unique<CPImageGraphGroup>(&window);
        window.SetPos(0, 0, 400, 300);
        const RECT expect { c.right - 80, 2, c.right, 20 };
        const RECT placed = window.m_imageButtons->GetRect();
        EXPECT_TRUE(EqualRect(&placed, &expect)) << c.leftAxis << c.rightAxis << placed.right;
    }
}

TEST_F(KLineWindowTest, QuoteListButtonSitsAtTheStartOfTheMainTitle)
{
    auto window = std::make_unique<TestWindow>(&host.record);
    auto* button = new CPShowQutationList(window.get());
    button->SetRect({ 0, 0, 24, 16 });
    window->m_quoteListButton = button;
    window->ApplyDefaults();
    window->CreateGraphs();
    EXPECT_EQ(Layer(0)->quoteList, button);
    EXPECT_EQ(Layer(0)->titleOffset, 28);
    EXPECT_EQ(Layer(1)->quoteList, nullptr);
    window->SetPos(0, 0, 400, 300);
    const RECT expect { 64, 2, 88, 18 };
    const RECT placed = button->GetRect();
    EXPECT_TRUE(EqualRect(&placed, &expect));
}

}  // namespace kline_window_test

namespace kline_window_test {

// The window and the test kit's fake answer the accessor interface alike, so that the layers'
// tests over the fake stand for the window.
TEST_F(KLineWindowTest, WindowAndFakeAnswerTheAccessorInterfaceAlike)
{
    auto window = PlacedWindow();
    window->m_dataKey.Stock = Veko::STKPTR(1, L"IF2406");
    window->m_panes[0].entries[0].resultName = L"K#1";
    window->m_overlayStocks = { Veko::STKPTR(1, L"IH2406") };
    window->SetPos(10, 20, 300, 200);
    chartstest::FakeKLineWindow fake;
    fake.dataKey = window->m_dataKey;
    fake.paneMainNames = { L"K#1" };
    fake.overlayStocks = window->m_overlayStocks;
    fake.screenOrigin = { 110, 120 };
    for (CKLineWindowBaseGraph* graph : { static_cast<CKLineWindowBaseGraph*>(window.get()),
                                          static_cast<CKLineWindowBaseGraph*>(&fake) }) {
        EXPECT_EQ(graph->GetDataKey().Stock.VKCode, L"IF2406");
        EXPECT_EQ(graph->GetPaneMainIndexName(0), L"K#1");
        EXPECT_EQ(graph->GetPaneMainIndexName(7), L"");
        EXPECT_EQ(graph->GetOverlayStockCount(), 1);
        EXPECT_TRUE(graph->IsDayCycle());
        EXPECT_EQ(graph->GetCoordSystem(), 1);
        EXPECT_EQ(graph->Reserved22(), 0);
        RECT rect { 0, 0, 10, 10 };
        graph->RectToScreen(&rect);
        EXPECT_EQ(rect.left, 110);
        EXPECT_EQ(rect.top, 120);
        EXPECT_EQ(graph->GetVisibleBar(100000), nullptr);
    }
}

}  // namespace kline_window_test

namespace kline_window_test {

TEST_F(KLineWindowTest, CrosshairIsDrawnOnTheHostAndLeavesThePictureClean)
{
    kline_world::PartsScope withLines(true);
    auto window = PlacedWindow();
    window->SetPos(20, 10, 300, 250);
    window->CreateGdiResources();
    ASSERT_NE(window->m_crossCursor.m_pen, nullptr);
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    Layer(0)->colour = RGB(200, 0, 0);
    window->m_crossCursor.SetMode(0);
    window->m_crossCursor.m_set = { 120, 60 };
    window->m_crossCursor.Show(true);
    window->Render(0);
    // Through the point, across the plot in host coordinates.
    EXPECT_NE(GetPixel(host.record.dc, 120, 40), RGB(200, 0, 0));
    EXPECT_NE(GetPixel(host.record.dc, 200, 60), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(host.record.dc, 121, 40), RGB(200, 0, 0));
    // The window picture keeps no lines, so the next copy shows none where the point left.
    EXPECT_EQ(GetPixel(window->m_overlayDC->GetDC(), 100, 30), RGB(200, 0, 0));
    // While a trade line is the current one no crosshair is drawn.
    FakeTradeLines::alive()->current = std::make_unique<FakeTradeLine>(2);
    window->Render(0);
    EXPECT_EQ(GetPixel(host.record.dc, 120, 40), RGB(200, 0, 0));
}

}  // namespace kline_window_test

namespace kline_window_test {

using kline_world::FakeMagnifier;

TEST_F(KLineWindowTest, MagnifierPriceIsTheRoundedPriceAtItsPoint)
{
    kline_world::PartsScope withMagnifier(false, true);
    auto window = PlacedWindow();
    FakeMagnifier& magnifier = *FakeMagnifier::alive();
    window->m_priceTickOf = [](const Veko::STKPTR&) { return 0.5; };
    Layer(0)->hasRange = true;
    Layer(0)->minValue = 100;
    Layer(0)->maxValue = 101.3;
    magnifier.point = { 200, Layer(0)->rect.top };
    EXPECT_DOUBLE_EQ(window->GetMagnifierPrice(), 101.5);
    // Outside every graph the price is 0.
    magnifier.point = { 200, 295 };
    EXPECT_DOUBLE_EQ(window->GetMagnifierPrice(), 0);
}

TEST_F(KLineWindowTest, AnActiveMagnifierHidesTheCursorInformation)
{
    kline_world::PartsScope withMagnifier(false, true);
    auto window = PlacedWindow();
    window->CreateGdiResources();
    FakeMagnifier& magnifier = *FakeMagnifier::alive();
    EXPECT_EQ(magnifier.fontsMade, 1);
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    window->m_valueAxis.enabled = true;
    window->m_valueAxis.followMode = 0;
    window->m_mousePoint = { 200, 100 };
    window->m_valueAxis.value = 5;
    magnifier.active = true;
    window->Render(0);
    EXPECT_EQ(Layer(0)->cursorDraws, 0);
    EXPECT_TRUE(IsRectEmpty(&window->m_valueAxis.LabelRect()));
    EXPECT_EQ(magnifier.draws, 1);
    magnifier.active = false;
    window->Render(0);
    EXPECT_EQ(Layer(0)->cursorDraws, 1);
    EXPECT_FALSE(IsRectEmpty(&window->m_valueAxis.LabelRect()));
    window->ReleaseGdiResources();
    EXPECT_EQ(magnifier.fontsDeleted, 1);
}

}  // namespace kline_window_test

namespace kline_window_test {

TEST_F(KLineWindowTest, QuoteUpdateTakesItsTextFromTheStringTable)
{
    auto window = PlacedWindow();
    const auto container = kline_world::Stage()->stage.container;
    const std::int32_t id = container->AddString(L"{\"Stock\":\"(1,IF2406)\"}");
    ASSERT_EQ(container->GetString(id), L"{\"Stock\":\"(1,IF2406)\"}");
    EXPECT_EQ(window->OnMsg(1025, nullptr, 0, id), 1);
    EXPECT_EQ(container->GetString(id), L"");
}

}  // namespace kline_window_test
