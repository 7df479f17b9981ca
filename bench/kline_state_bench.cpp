// The K-line chart's view state for the page's other windows, written on every mouse move:
// PublishViewState of a chart in its content window, its main graph a layer with a price range,
// against writing the same ten members into the locked transient unit directly. Targets: at most
// 20 µs, and at most twice the direct writes. Headless screen, a private container.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <limits>

#include "charts/component/ChartWindowMakers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "component/ComponentFakes.h"
#include "kernel/Container.h"
#include "sdk/data/JsonDataUnit.h"
#include "testing/FakeGraphLayer.h"

namespace {

using Veko::Utility::Handle;

struct KLineStateBenchWorld {
    KLineStateBenchWorld()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        GetWndMsgAgent();
        GetUIPropertyMgr();
        zrgraph::ChartPartMakers parts = zrgraph::GetChartPartMakers();
        parts.klineGraphLayer = &chartstest::FakeGraphLayerMaker;
        parts.klineTradeLines = nullptr;
        parts.klineMagnifier = nullptr;
        zrgraph::SetChartPartMakers(parts);
        transientId = SaveJsonDataUnit(Json::Value(Json::objectValue));
        window = Handle<CWKLineSingle>(new CWKLineSingle({ { L"TransientDataID", transientId } }, L"KLineChart"));
        chart = window->m_chart;
        chart->Initialize();
        chart->SetPos(0, 0, 1200, 800);
        chart->m_view.m_firstBar = 120;
        chart->m_view.m_shownBarCount = 140;
        for (chartstest::FakeGraphLayer* layer : chartstest::FakeGraphLayers()) {
            layer->hasRange = true;
            layer->minValue = 3400;
            layer->maxValue = 3900;
        }
        unit = window->GetTransientDataUnit(0);
    }

    Handle<Veko::Kernel::Container> container { new Veko::Kernel::Container };
    componenttest::ContainerGlobalScope scope { container.get() };
    std::wstring transientId;
    Handle<CWKLineSingle> window;
    CKLineWindowSingleGraph* chart { nullptr };
    Handle<Veko::Utility::JsonDataUnit> unit;
};

KLineStateBenchWorld& World()
{
    static KLineStateBenchWorld* world = new KLineStateBenchWorld;
    return *world;
}

void BM_PublishViewState(benchmark::State& state)
{
    CKLineWindowSingleGraph& chart = *World().chart;
    for (auto _ : state) chart.PublishViewState();
    benchmark::DoNotOptimize(World().unit->GetData());
}
BENCHMARK(BM_PublishViewState);

// The same ten members written straight into the locked unit.
void BM_TenMembersDirect(benchmark::State& state)
{
    const auto unit = World().window->GetTransientDataUnit(0);
    int turn = 0;
    for (auto _ : state) {
        Json::Value* data = unit->Lock();
        (*data)[L"Cycle"] = L"KLine_Day";
        (*data)[L"FirstK"] = 120 + (turn & 1);
        (*data)[L"VisibleKNo"] = 140;
        (*data)[L"CurrentKIndex"] = 0;
        (*data)[L"CursorValue"] = 3650.5;
        (*data)[L"ReverseCoord"] = false;
        (*data)[L"MaxPrice"] = 3903.2;
        (*data)[L"MinPrice"] = 3396.8;
        (*data)[L"Top"] = 0;
        (*data)[L"Bottom"] = 520;
        unit->Unlock();
        ++turn;
    }
}
BENCHMARK(BM_TenMembersDirect);

}  // namespace
