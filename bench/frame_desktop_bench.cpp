// The page desktop's routing of one WM_MOUSEMOVE over a page of 16 chart cells (a balanced
// tree, 1600 × 900), the pointer in the last cell: RouteToGraphWindow, which reads every cell's
// parameters for its "WindowType", then RouteToCell. The floor is the 16 bare GetParam calls
// on the same windows. Target: within 2× of the floor and under 50 µs per move.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameFakes.h"
#include "ShellStage.h"
#include "frame/main/LayoutTree.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/pages/LayoutCfgStore.h"
#include "platform/headless.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/json/reader.h"
#include "sdk/window/ContentWindow.h"
#include "support/RecordingServices.h"

namespace {

using frametest::Handle;

class ChartWindow : public Veko::Kernel::ContentWindow {
public:
    bool GetParam(Json::Value& param) override
    {
        // The object is built anew on each call. Both the routing and the floor pay for that, so
        // the difference between them is the cost of routing.
        param = Json::Value(Json::objectValue);
        param[L"WindowType"] = L"Graph";
        param[L"Cycle"] = L"KLine_Day";
        return true;
    }
    // A nonzero result claims the message, unlike a window that lets it pass on.
    BOOL PreTranslateMessage(MSG*) override { return 1; }
};

class ChartProvider : public Veko::Interface::ContentWindowProviderI {
public:
    Handle<Veko::Interface::ContentWindowI> CreateContentWindow(const std::wstring&,
                                                                Veko::Interface::ContentWindowParams&) override
    {
        return Handle<Veko::Interface::ContentWindowI>(new ChartWindow);
    }
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override { return nullptr; }
};

// Writes a balanced tree as layout JSON. Levels 0 to 3 split, with mode alternating between 1 and
// 2, and level 4 is a leaf, which gives 2^4 = 16 cells.
std::wstring Tree(int level)
{
    if (level == 4)
        return L"{\"WinInfo\": {\"mode\": 1, \"percent\": 0.5, \"state\": 0, \"contentWins\": [{\"moduleName\": "
               L"\"VekoKLine\", \"data\": {}}]}}";
    return L"{\"WinInfo\": {\"mode\": " + std::to_wstring(level % 2 + 1) +
           L", \"percent\": 0.5, \"state\": 0, \"contentWins\": null}, \"WinChild1\": " + Tree(level + 1) +
           L", \"WinChild2\": " + Tree(level + 1) + L"}";
}

struct Page {
    // The order matters: the provider is registered and the page is cached before OnLoadPage,
    // which needs both to fill the cells without a file.
    Page()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        windows->RegisterProvider(Handle<Veko::Interface::ContentWindowProviderI>(new ChartProvider));
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 1600, 900, HWND(), HMENU());
        Json::Value page;
        Json::Reader().parse(L"{\"LayoutCfg\": {\"Layout\": " + Tree(0) + L"}}", page);
        // The number in the key matches the PageID set below; a different one would leave this
        // layout unused.
        GetLayoutCfgStore().pageCache[L"sub_1001.json"] = page;
        desktop = std::make_unique<CDlgDesktop>();
        desktop->CreateAsChild(&frame);
        desktop->MoveWindow(0, 0, 1600, 900);
        PageRecord record;
        record.PageID = 1001;
        desktop->SetPageRecord(record);
        desktop->OnLoadPage();
        platform::headless::PumpUntilIdle();
        // Read after the messages are pumped, so cells created while handling them are counted
        // too.
        for (const auto& creation : windows->creations) charts.push_back(creation.window);
    }
    // The desktop is a child of the frame and goes first. The last pump handles what destroying
    // the two left in the queue.
    ~Page()
    {
        desktop.reset();
        frame.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }

    // Declared before windows, whose initialiser calls stage.Add. Members are destroyed in reverse
    // order, so the stage also outlasts the handles below.
    frametest::ShellStage stage;
    Handle<frametest::RecordingContentWindowSvc> windows { stage.Add<frametest::RecordingContentWindowSvc>() };
    CWnd frame;
    std::unique_ptr<CDlgDesktop> desktop;
    std::vector<Handle<Veko::Interface::ContentWindowI>> charts;
};

// One page serves both benchmarks, so the floor calls the very windows that the routing visits.
Page& ThePage()
{
    static Page page;
    return page;
}

void BM_RouteMouseMove(benchmark::State& state)
{
    Page& page = ThePage();
    // Four by four cells of about 400 x 225 put the last one at 1200 to 1600 by 675 to 900, and
    // this point lies inside it.
    const POINT last { 1500, 850 };
    MSG msg {};
    msg.hwnd = page.desktop->GetSafeHwnd();
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(last.x, last.y);
    for (auto _ : state) {
        bool handled = false;
        page.desktop->RouteToGraphWindow(&msg, last, handled);
        // The second route is tried when the first leaves the message unhandled, so an iteration
        // costs one or both depending on that result.
        if (!handled) page.desktop->RouteToCell(&msg, last, handled);
        benchmark::DoNotOptimize(handled);
    }
    // Shows in the results how many windows were created; 16 confirms that the page loaded in
    // full.
    state.counters["cells"] = static_cast<double>(page.charts.size());
}
BENCHMARK(BM_RouteMouseMove);

void BM_FloorBareGetParam(benchmark::State& state)
{
    Page& page = ThePage();
    for (auto _ : state) {
        for (const auto& chart : page.charts) {
            Json::Value param;
            chart->GetParam(param);
            benchmark::DoNotOptimize(param);
        }
    }
    state.counters["cells"] = static_cast<double>(page.charts.size());
}
BENCHMARK(BM_FloorBareGetParam);

}  // namespace
