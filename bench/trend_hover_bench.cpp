// The time-sharing chart at 1280 x 800 and 96 DPI over au2702's day of 555 minutes (09:00 to
// 18:15 in the fake session), with the volume pane and the crosshair shown:
// - one hover move (the cursor labels, both labels drawn with their backgrounds restored, the
//   crosshair drawn onto and taken off the memory picture, one copy to the window) against a
//   full paint of the same chart (redraw flags 2): at most 0.2 of it;
// - the floor of a hover: two label-sized blits and one blit of the whole chart.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "sdk/util/DpiScale.h"
#include "sdk/window/ContentWindowI.h"
#include "testing/ChartTheme.h"
#include "testing/HostWindow.h"
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "testing/TrendServiceFakes.h"

namespace {

using Veko::Utility::Handle;
using Veko::Utility::VirDate;

constexpr int HoverWidth = 1280;
constexpr int HoverHeight = 800;
constexpr int HoverMinutes = 555;

class HoverOwner : public TrendOwnerI {
public:
    int GetDayCount() override { return 1; }
    void SetDayCount(int) override {}
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override { return {}; }
};

struct HoverWorld {
    HoverWorld()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        stage = new chartstest::ChartStage;
        stage->Color(L"背景色", RGB(0, 0, 0));
        stage->Color(L"坐标线颜色", RGB(0, 90, 160));
        stage->Color(L"十字光标颜色", RGB(250, 250, 250));
        stage->Pen(L"走势线画笔", RGB(250, 250, 250), 0, 1);
        stage->Pen(L"均线画笔", RGB(250, 250, 0), 0, 1);
        stage->Font(L"坐标数字字体", L"DejaVu Sans", 12);
        stage->Font(L"时间轴字体", L"DejaVu Sans", 12);
        GetWndMsgAgent();
        GetUIPropertyMgr();
        SetDataQueueControl(false);
        stage->stage.registry->RegisterAPI(quotes);
        stage->stage.registry->RegisterAPI(time);
        stage->stage.registry->RegisterAPI(advance);
        stage->stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        const VirDate today(2026, 12, 30);
        quotes->Market(2000, VirDate(2026, 12, 30, 19, 0, 0));
        quotes->Item(au, 100, { 540 }, { 540 + HoverMinutes }, 100, 2, 0.02);
        time->tradingMinutes[au] = HoverMinutes;
        time->workdays = { VirDate(2026, 12, 29), today };
        advance->refPrices[au] = 60000;
        std::vector<Veko::TrendPoint> points;
        VirDate at(2026, 12, 30, 9, 0, 0);
        for (int i = 0; i < HoverMinutes; ++i) {
            const int close = 60000 + (i * 7 % 41) * 20 - 400;
            points.push_back(chartstest::TrendMinute(at, close, 10 + i % 13, 0, 60000));
            at.NextMinute();
        }
        quotes->Series(quotes->TrendKey(au), points);

        host = std::make_unique<chartstest::HostWindow>(0, 0, HoverWidth, HoverHeight);
        element = ElementHost(host->hwnd, host->record.dc);
        chart = std::make_unique<CTrendGraph>(&element);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->SetPos(0, 0, HoverWidth, HoverHeight);
        chart->ChangeStock(au, VirDate());
        chart->Paint(element.dc, nullptr);
        chart->m_crossCursor.SetMode(1);
        chart->m_crossCursor.Show(true);
    }

    // A move to one of two points of the day, in turn.
    void Hover()
    {
        const RECT plot = chart->m_coordinate->GetPlotRect();
        const int x = (flip = !flip) ? plot.left + 400 : plot.left + 401;
        const int y = flip ? plot.top + 200 : plot.top + 201;
        SetCursorPos(x, y);
        chart->OnMouseMove(0, POINT { x, y });
    }

    chartstest::ChartStage* stage { nullptr };
    const Veko::STKPTR au { 2000, L"au2702" };
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Handle<chartstest::TrendTime> time { new chartstest::TrendTime };
    Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    Handle<chartstest::RecordingQuoteSubscribeSvc> subscriptions { new chartstest::RecordingQuoteSubscribeSvc };
    std::unique_ptr<chartstest::HostWindow> host;
    ElementHost element;
    HoverOwner owner;
    std::unique_ptr<CTrendGraph> chart;
    bool flip { false };
};

HoverWorld& World()
{
    static HoverWorld* world = new HoverWorld;
    return *world;
}

void BM_TrendHoverMove(benchmark::State& state)
{
    HoverWorld& world = World();
    for (auto _ : state) world.Hover();
    state.counters["priceLabel"] = IsRectEmpty(&world.chart->m_valueAxis.LabelRect()) ? 0 : 1;
    state.counters["timeLabel"] = IsRectEmpty(&world.chart->m_timeAxis.LabelRect()) ? 0 : 1;
}
BENCHMARK(BM_TrendHoverMove)->Unit(benchmark::kMicrosecond);

void BM_TrendHoverFullPaint(benchmark::State& state)
{
    HoverWorld& world = World();
    for (auto _ : state) {
        world.chart->m_redrawFlags = 2;
        world.chart->Paint(world.element.dc, nullptr);
    }
}
BENCHMARK(BM_TrendHoverFullPaint)->Unit(benchmark::kMicrosecond);

// Two label-sized copies and one copy of the whole chart, from the chart's memory picture.
void BM_TrendHoverFloor(benchmark::State& state)
{
    HoverWorld& world = World();
    HDC target = world.element.dc;
    HDC source = world.chart->m_memDC;
    for (auto _ : state) {
        BitBlt(target, 1220, 200, 60, 19, source, 1220, 200, SRCCOPY);
        BitBlt(target, 460, 782, 80, 18, source, 460, 782, SRCCOPY);
        BitBlt(target, 0, 0, HoverWidth, HoverHeight, source, 0, 0, SRCCOPY);
    }
}
BENCHMARK(BM_TrendHoverFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
