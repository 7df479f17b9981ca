// The K-line window's real graph layers taking its input: the draw kind of a selected line from
// the series library's calculated outputs, and the layers' own answers to the window's events
// (the formula engine computing TCLOSE over bars stored in the real base quote data service).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../layers/DataLibStage.h"
#include "charts/kline/KGraphIndex.h"
#include "charts/layers/DataLib.h"
#include "kline_world.h"
#include "qrcalc/CalcInterface.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_layer_input_test {

using Veko::KLineBar;
using Veko::Utility::VirDate;

struct KLineLayerInputWorldFirst {
    KLineLayerInputWorldFirst() { kline_world::World(); }
};

class KLineRealLayerInputTest : private KLineLayerInputWorldFirst, public datalibtest::DataLibStage {
protected:
    void SetUp() override
    {
        DataLibStage::SetUp();
        GetUIPropertyMgr()->settings.autoHideSubGraphs = false;
        zrgraph::ChartPartMakers makers = zrgraph::GetChartPartMakers();
        makers.klineGraphLayer = &MakeKLineGraphLayer;
        zrgraph::SetChartPartMakers(makers);
    }

    chartstest::HostWindow host;
    kline_world::PartsScope parts;
    std::vector<KLineBar> bars { layerstest::Bars(VirDate(2024, 3, 1, 9, 0, 0), 200, 5) };
};

TEST_F(KLineRealLayerInputTest, TheSelectedLinesDrawKindComesFromItsCalculatedOutput)
{
    auto window = std::make_unique<kline_world::TestWindow>(&host.record);
    window->m_dataKey = minutes;
    window->m_mainIndexes = { L"TCLOSE" };
    window->m_subIndexes = { L"BOTH" };
    window->ApplyDefaults();
    window->m_viewCount = 2;
    window->CreateGraphs();
    Load(*window->GetDataLib(), minutes, bars);
    window->UpdateIndexRequests();
    window->GetDataLib()->CollectSeriesTimes(Veko::STKPTR(-1, L""));
    window->GetDataLib()->RecalcAll();
    ASSERT_FALSE(window->m_panes[0].entries.empty());
    const GraphIndexEntry& main = window->m_panes[0].entries[0];

    ChartSelection selection;
    selection.key = main.key.Stock;
    selection.indicator = main.indexId;
    selection.graphIndex = 0;
    selection.name = main.resultName;
    selection.text = L"TCLOSE";
    selection.outputLine = 0;
    _outputdata* line = nullptr;
    window->GetDataLib()->GetOutput(main, &line, 0, nullptr);
    ASSERT_NE(line, nullptr);
    KLineGraphLayerI* layer = window->m_graphs[0];
    EXPECT_EQ(layer->GetSelectionDrawKind(selection), line->kind);
    // Another indicator, a line past the outputs, or the other pane's layer: none.
    ChartSelection other = selection;
    other.indicator = main.indexId + 1000;
    EXPECT_EQ(layer->GetSelectionDrawKind(other), -1);
    other = selection;
    other.outputLine = 50;
    EXPECT_EQ(layer->GetSelectionDrawKind(other), -1);
    EXPECT_EQ(window->m_graphs[1]->GetSelectionDrawKind(selection), -1);
    // Without the drawing tools the layers take no pointer events: the chart drags.
    window->SetPos(0, 0, 400, 300);
    const RECT draw = layer->GetDrawRect();
    const POINT inside { (draw.left + draw.right) / 2, (draw.top + draw.bottom) / 2 };
    EXPECT_EQ(layer->OnLButtonDown(0, inside), 0);
    EXPECT_EQ(layer->OnMouseMove(0, inside), 0);
    EXPECT_EQ(layer->OnKeyUp('A', 1, 0), 0);
}

}  // namespace kline_layer_input_test
