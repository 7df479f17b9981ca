/*
 * Paints a K-line window with its real graph layers into an off-screen host and checks the picture
 * by counting pixels of known colours. The test sets the axis settings, creates the graphs, loads
 * bars into the data library, lays the window out and renders once. It then scans the areas the
 * layers report for average lines, scale labels and candles. The counts are lower bounds, so they
 * show that something was drawn there and not its exact shape.
 */
#include <gtest/gtest.h>

#include "charts/component/ChartWindowMakers.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "klinelayers_world.h"
#include "testing/HostWindow.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace window_layers_test {

using namespace klinelayerstest;

// The window without its data requests: the test loads the bars itself.
class QuietWindow : public CKLineWindowSingleGraph {
public:
    using CKLineWindowSingleGraph::CKLineWindowSingleGraph;
    // With both requests empty, the series is the one the test loads by hand.
    void RequestHistory() override {}
    void ReloadAllSeries() override {}
    int SaveParam(WPARAM, LPARAM) override { return 1; }
};

using WindowLayers = KLayersTest;

TEST_F(WindowLayers, TheRealWindowPaintsItsMainGraphAndVolumeWithTheRealLayers)
{
    // The makers must already point at the real layer, or the casts to CKGraphIndex further down
    // would not hold.
    ASSERT_EQ(zrgraph::GetChartPartMakers().klineGraphLayer, &MakeKLineGraphLayer);
    GetUIPropertyMgr()->settings.autoHideSubGraphs = false;
    // The window takes its value axis from the settings: the labels are looked for on the left.
    GetUIPropertyMgr()->settings.priceAxisRight = false;
    GetUIPropertyMgr()->settings.showLeftAxis = true;
    GetUIPropertyMgr()->settings.showRightAxis = false;
    // Declared before the window, so the host and its DC are still there when the window is
    // destroyed.
    chartstest::HostWindow host;
    auto window = std::make_unique<QuietWindow>(&host.record);
    window->m_dataKey = days;
    window->m_mainIndexes = { L"K", L"MA" };
    window->m_subIndexes = { L"VOL" };
    window->ApplyDefaults();
    window->m_viewCount = 2;
    window->CreateGraphs();
    ASSERT_EQ(window->m_graphs.size(), 2u);
    // Checking the type here is what allows the plain static_cast to CKGraphIndex later.
    ASSERT_NE(dynamic_cast<CKGraphIndex*>(window->m_graphs[0]), nullptr);

    // The price rises by 6 a bar and drops by 94 at every twentieth: bar 19 stands at 3114 and bar
    // 20 at 3020.
    Load(days, DayBars(120, [](int i) { return 3000 + 5 * (i % 20) + i; }));
    window->GetDataLib()->LoadKLineSeries(days, 0);
    window->UpdateIndexRequests();
    window->GetDataLib()->CollectSeriesTimes(STKPTR(-1, L""));
    window->GetDataLib()->RecalcAll();
    window->m_itemData = base->GetItemData(days.Stock);
    ASSERT_TRUE(window->m_itemData);
    // At 5 pixels a bar the 120 bars need 600 pixels, more than the window's 400, so only part of
    // them fits.
    window->m_view.m_barWidth = 4;
    window->m_view.m_barGap = 1;
    window->SetPos(0, 0, 400, 300);
    window->UpdateBarRange();
    window->Render(0);

    auto* main = static_cast<CKGraphIndex*>(window->m_graphs[0]);
    auto* volume = static_cast<CKGraphIndex*>(window->m_graphs[1]);
    ASSERT_TRUE(main->HasRange());
    ASSERT_TRUE(volume->HasRange());
    EXPECT_EQ(main->m_mainName, window->GetPaneMainIndexName(0));
    EXPECT_EQ(volume->m_mainName, L"VOL");
    EXPECT_DOUBLE_EQ(volume->m_minimum, 0) << "volumes from 0";
    EXPECT_GT(volume->m_maximum, 100);

    HDC dc = host.record.dc;
    // Counts pixels that match one of the palette colours 1 to 8 exactly; blended edge pixels do
    // not count.
    const auto paletteIn = [&](const RECT& area) {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                for (int k = 1; k <= 8; ++k) n += c == Palette(k);
            }
        return n;
    };
    EXPECT_GT(paletteIn(main->m_dataArea), 50) << "the moving averages over the candles";
    EXPECT_GT(paletteIn(volume->m_drawArea), 20) << "the volume's averages";
    // The scale labels in the axis columns.
    int labels = 0;
    for (const CKGraphIndex* layer : { main, volume })
        for (int y = layer->m_drawArea.top; y < layer->m_drawArea.bottom; ++y)
            for (int x = layer->m_rect.left; x < layer->m_drawArea.left - 7; ++x)
                labels += GetPixel(dc, x, y) != Background;
    EXPECT_GT(labels, 40);
    // The candles in the bars' colours.
    int candles = 0;
    for (int y = main->m_dataArea.top; y < main->m_dataArea.bottom; ++y)
        for (int x = main->m_dataArea.left; x < main->m_dataArea.right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            candles += c == BarUp || c == BarDown || c == BarFlat;
        }
    EXPECT_GT(candles, 100);
    // The graphs are taken down while the window and its host still exist.
    window->DestroyGraphs();
}

}  // namespace window_layers_test
