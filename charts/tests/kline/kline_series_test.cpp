#include <gtest/gtest.h>

#include <vector>

#include "../layers/DataLibStage.h"
#include "kline_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_series_test {

using chartstest::FakeGraphLayer;
using Veko::KLineBar;
using Veko::Utility::VirDate;
using layerstest::Bars;
using kline_world::Layer;
using kline_world::TestWindow;

// The chart world first, so that its container and theme are the ones the process's UI
// property manager is made with and the layers' stage gives them back after each test.
struct KLineSeriesWorldFirst {
    KLineSeriesWorldFirst() { kline_world::World(); }
};

// The window over the real series library, its instruments' bars stored in the real base
// quote data service and its indicators calculated by the formula engine.
class KLineSeriesTest : private KLineSeriesWorldFirst, public datalibtest::DataLibStage {
protected:
    void SetUp() override
    {
        DataLibStage::SetUp();
        GetUIPropertyMgr()->settings.autoHideSubGraphs = false;
    }

    // A window on the stage's minute series with TCLOSE over the bars and BOTH below them.
    std::unique_ptr<TestWindow> Window()
    {
        auto window = std::make_unique<TestWindow>(&host.record);
        window->m_dataKey = minutes;
        window->m_mainIndexes = { L"TCLOSE" };
        window->m_subIndexes = { L"BOTH" };
        window->ApplyDefaults();
        window->m_viewCount = 2;
        window->CreateGraphs();
        return window;
    }

    chartstest::HostWindow host;
    kline_world::PartsScope parts;
    std::vector<KLineBar> bars { Bars(VirDate(2024, 3, 1, 9, 0, 0), 200, 5) };
};

TEST_F(KLineSeriesTest, IndicatorRequestsGetTheirInstancesFromTheSeriesLibrary)
{
    auto window = Window();
    Load(*window->GetDataLib(), minutes, bars);
    window->UpdateIndexRequests();
    ASSERT_EQ(window->m_panes[0].entries.size(), 1u);
    const GraphIndexEntry& main = window->m_panes[0].entries[0];
    EXPECT_EQ(main.key, minutes);
    EXPECT_GT(main.indexId, 0);
    EXPECT_FALSE(main.resultName.empty());
    EXPECT_EQ(window->GetPaneMainIndexName(0), main.resultName);
    const GraphIndexEntry& sub = window->m_panes[1].entries[0];
    EXPECT_EQ(sub.name, L"BOTH");
    EXPECT_FALSE(sub.resultName.empty());
    EXPECT_NE(sub.resultName, main.resultName);
    EXPECT_EQ(window->GetDataLib()->GetCurrentItems().size(), 2u);
    // Every pane's layer recalculated with the new requests.
    EXPECT_EQ(Layer(0)->recalculations, 1);
    EXPECT_EQ(Layer(1)->recalculations, 1);

    // An overlaid instrument gets the main indicator on its own bars.
    Load(*window->GetDataLib(), other, bars);
    window->m_overlayStocks = { other.Stock };
    window->UpdateIndexRequests();
    const SubStockItemSet items = window->GetDataLib()->GetCurrentItems();
    ASSERT_EQ(items.size(), 3u);
    int onOther = 0;
    for (const SubStockItem& item : items)
        if (item.key.Stock == other.Stock) {
            ++onOther;
            EXPECT_EQ(item.name, L"TCLOSE");
            EXPECT_EQ(item.kind, 0);
        }
    EXPECT_EQ(onOther, 1);

    // Indicators no longer asked for lose their calculations.
    window->m_overlayStocks.clear();
    window->m_panes[1].entries.clear();
    window->UpdateIndexRequests();
    EXPECT_EQ(window->GetDataLib()->GetCurrentItems().size(), 1u);
}

TEST_F(KLineSeriesTest, AnchorsFollowTheSeriesAndTheMainLayersRange)
{
    auto window = Window();
    Load(*window->GetDataLib(), minutes, bars);
    window->UpdateIndexRequests();
    // What the data loading does after the bars arrived.
    window->GetDataLib()->CollectSeriesTimes(Veko::STKPTR(-1, L""));
    window->GetDataLib()->RecalcAll();
    window->m_view.m_barWidth = 4;
    window->m_view.m_barGap = 1;
    FakeGraphLayer* main = Layer(0);
    main->hasRange = true;
    main->minValue = 100;
    main->maxValue = 400;
    window->SetPos(0, 0, 400, 300);
    // A bar area of 340 px: 68 slots, 6 of them the right margin.
    window->UpdateBarRange();
    ASSERT_EQ(window->m_view.m_totalBars, 200);
    EXPECT_EQ(window->m_view.m_firstBar, 138);
    EXPECT_EQ(window->m_view.m_shownBarCount, 62);
    window->UpdateValueRange();
    const auto& anchors = window->m_view.Anchors();
    ASSERT_EQ(anchors.size(), 62u);
    const RECT plot = main->GetDrawRect();
    for (const std::size_t i : { std::size_t(0), std::size_t(30), std::size_t(61) }) {
        const int bar = 138 + static_cast<int>(i);
        EXPECT_EQ(anchors[i].index, bar);
        EXPECT_EQ(anchors[i].seriesPos, bar);
        EXPECT_EQ(anchors[i].left, 60 + static_cast<int>(5 * i + 3));
        EXPECT_EQ(anchors[i].y, KLineViewport::ValuePixel(100 + bar, 100, 400, plot.top, plot.bottom, false, false)) << i;
    }
    // Reversed coordinates measure from the top.
    window->m_reverseCoord = true;
    window->UpdateValueRange();
    EXPECT_EQ(anchors[0].y, KLineViewport::ValuePixel(238, 100, 400, plot.top, plot.bottom, false, true));
    // The logarithmic system is number 2, as the layers and the coordinate menu count it.
    window->m_reverseCoord = false;
    window->m_coordSystem = 2;
    window->UpdateValueRange();
    EXPECT_EQ(anchors[30].y, KLineViewport::ValuePixel(268, 100, 400, plot.top, plot.bottom, true, false));
    EXPECT_NE(anchors[30].y, KLineViewport::ValuePixel(268, 100, 400, plot.top, plot.bottom, false, false));
    window->m_coordSystem = 3;
    window->UpdateValueRange();
    EXPECT_EQ(anchors[30].y, KLineViewport::ValuePixel(268, 100, 400, plot.top, plot.bottom, false, false));
    window->m_coordSystem = 1;
    window->m_reverseCoord = true;
    window->UpdateValueRange();
    // The no-data range of an empty main layer puts every bar at the plot's vertical centre.
    main->hasRange = false;
    window->UpdateValueRange();
    EXPECT_EQ(anchors[10].y, plot.top + (plot.bottom - plot.top) / 2);
    // The visible range reached the layers.
    EXPECT_EQ(main->rangeFirst, 138);
    EXPECT_EQ(main->rangeShown, 62);
}

TEST_F(KLineSeriesTest, ANewNewestBarAsksForAFreshPicture)
{
    auto window = Window();
    Load(*window->GetDataLib(), minutes, bars);
    window->m_view.m_barWidth = 4;
    window->m_view.m_barGap = 1;
    window->SetPos(0, 0, 400, 300);
    window->UpdateBarRange();
    EXPECT_TRUE(window->m_suppressRecalc);
    window->m_suppressRecalc = false;
    window->ClearRepaintPending();
    // The same series again changes nothing.
    window->UpdateBarRange();
    EXPECT_FALSE(window->m_suppressRecalc);
    EXPECT_FALSE(window->IsRepaintPending());
    // One more bar: the newest bar stays at the margin and a repaint is asked for.
    Load(*window->GetDataLib(), minutes, Bars(VirDate(2024, 3, 1, 9, 0, 0), 201, 5));
    window->UpdateBarRange();
    EXPECT_EQ(window->m_view.m_totalBars, 201);
    EXPECT_EQ(window->m_view.m_firstBar, 139);
    EXPECT_TRUE(window->m_suppressRecalc);
    EXPECT_TRUE(window->IsRepaintPending());
}

TEST_F(KLineSeriesTest, PaintingTheSeriesDrawsEachLayerOverTheShownBars)
{
    auto window = Window();
    Load(*window->GetDataLib(), minutes, bars);
    window->UpdateIndexRequests();
    window->GetDataLib()->CollectSeriesTimes(Veko::STKPTR(-1, L""));
    window->m_itemData = base->GetItemData(minutes.Stock);
    ASSERT_TRUE(window->m_itemData);
    window->m_view.m_barWidth = 4;
    window->m_view.m_barGap = 1;
    window->SetPos(0, 0, 400, 300);
    window->UpdateBarRange();
    window->Render(0);
    ASSERT_FALSE(Layer(0)->draws.empty());
    EXPECT_EQ(Layer(0)->draws.back().first, 138);
    EXPECT_EQ(Layer(0)->draws.back().count, 62);
    EXPECT_EQ(GetPixel(host.record.dc, 200, window->m_panes[0].rect.top + 20), Layer(0)->colour);
}

}  // namespace kline_series_test
