// The main frame's pre-translation of one key-down, one mouse move and one wheel turn, the
// frame holding eight cells (title bar, toolbars, navigation bar and the rest) and the current
// page desktop a page of 12 cells with a focused one; no window consumes the messages, so each
// goes the whole chain (split lines, the registered cells, the page's focused cell, the
// shortcut keys, the dialog's own pre-translation). The floor is DispatchMessageW of the same
// message to an idle window. Target: at most 20 µs added per message.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameFakes.h"
#include "ShellStage.h"
#include "frame/main/DlgFrame.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/MonitorList.h"
#include "frame/main/WindowRegistry.h"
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

// A content window that takes nothing.
class IdleWindow : public Veko::Kernel::ContentWindow {
public:
    // Zero means not consumed, so the frame has to go on to its next step. A window that claimed
    // the message would cut the measured chain short.
    BOOL PreTranslateMessage(MSG*) override { return 0; }
};

class IdleProvider : public Veko::Interface::ContentWindowProviderI {
public:
    Handle<Veko::Interface::ContentWindowI> CreateContentWindow(const std::wstring&,
                                                                Veko::Interface::ContentWindowParams&) override
    {
        return Handle<Veko::Interface::ContentWindowI>(new IdleWindow);
    }
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override { return nullptr; }
};

// The names are handed out in this order to the leaves from first to last. Their number must match
// the 2^3 leaves of FrameTree, as nothing checks the index.
constexpr const wchar_t* FrameCells[] = { L"ZRTitleBar",      L"ZRToolBar",   L"ZRToolBarVertical", L"ZRNavigationBar",
                                          L"NavFunction",     L"ZRBlockTree", L"ZRDesktop",         L"ZRStatusBar" };

// Eight frame cells: a balanced tree of three levels.
std::wstring FrameTree(int level, int& next)
{
    if (level == 3)
        return L"{\"WinInfo\": {\"mode\": 1, \"percent\": 0.5, \"moduleName\": \"" + std::wstring(FrameCells[next++]) +
               L"\"}}";
    // The two halves are built in separate statements because the order of calls inside one
    // expression isn't fixed. Otherwise the second half could take its names first.
    const std::wstring first = FrameTree(level + 1, next);
    const std::wstring second = FrameTree(level + 1, next);
    return L"{\"WinInfo\": {\"mode\": " + std::to_wstring(level % 2 + 1) + L", \"percent\": 0.5}, \"WinChild1\": " +
           first + L", \"WinChild2\": " + second + L"}";
}

// Twelve page cells: three rows of four, the first one focused.
std::wstring PageRow(bool focusedFirst)
{
    auto cell = [](bool focused) {
        return L"{\"WinInfo\": {\"mode\": 1, \"percent\": 0.5, \"state\": " + std::to_wstring(focused ? 1 : 0) +
               L", \"contentWins\": [{\"moduleName\": \"VekoReport\", \"data\": {}}]}}";
    };
    auto split = [](int mode, const std::wstring& a, const std::wstring& b, const wchar_t* percent) {
        return L"{\"WinInfo\": {\"mode\": " + std::to_wstring(mode) + L", \"percent\": " + percent +
               L", \"state\": 0, \"contentWins\": null}, \"WinChild1\": " + a + L", \"WinChild2\": " + b + L"}";
    };
    const std::wstring half1 = split(2, cell(focusedFirst), cell(false), L"0.5");
    const std::wstring half2 = split(2, cell(false), cell(false), L"0.5");
    return split(2, half1, half2, L"0.33");
}
// One row above a pair of rows gives 3 * 4 = 12 cells. The top row alone is built with true, so
// the page has a single focused cell.
std::wstring PageTree()
{
    const std::wstring lower = L"{\"WinInfo\": {\"mode\": 1, \"percent\": 0.5, \"state\": 0, \"contentWins\": null}, "
                               L"\"WinChild1\": " + PageRow(false) + L", \"WinChild2\": " + PageRow(false) + L"}";
    return L"{\"WinInfo\": {\"mode\": 1, \"percent\": 0.33, \"state\": 0, \"contentWins\": null}, \"WinChild1\": " +
           PageRow(true) + L", \"WinChild2\": " + lower + L"}";
}

struct Stage {
    // Builds the frame first, then the page desktop as its child, and last the idle window for the
    // floor. Each layout is put in the store before the call that loads it.
    Stage()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        // The monitors and work areas are set up before the frame is created and placed.
        RebuildMonitorList();
        RefreshWorkAreas();
        windows->RegisterProvider(Handle<Veko::Interface::ContentWindowProviderI>(new IdleProvider));
        int next = 0;
        Json::Value layout;
        Json::Reader().parse(L"{\"LayoutCfg\": {\"Layout\": " + FrameTree(0, next) +
                                 L", \"InitWinSize\": {\"Left\": 0, \"Top\": 0, \"Width\": 1600, \"Height\": 900}}}",
                             layout);
        // Must be in place before CreateFrameWindow, so that the frame starts with the eight test
        // cells.
        GetLayoutCfgStore().frameLayout = layout;
        frame = std::make_unique<CDlgFrame>();
        frame->CreateFrameWindow();
        frame->ShowWindow(SW_SHOW);
        // Lets the frame finish its creation before the desktop is attached to it.
        platform::headless::PumpUntilIdle();

        Json::Value page;
        Json::Reader().parse(L"{\"LayoutCfg\": {\"Layout\": " + PageTree() + L"}}", page);
        GetLayoutCfgStore().pageCache[L"sub_1001.json"] = page;
        desktop = std::make_unique<CDlgDesktop>();
        desktop->CreateAsChild(frame.get());
        desktop->MoveWindow(100, 100, 1400, 700);
        PageRecord record;
        record.PageID = 1001;
        desktop->SetPageRecord(record);
        desktop->OnLoadPage();
        // Makes this desktop known under the name for the current page, so that the frame can pass
        // messages on to its focused cell.
        GetWindowRegistry().RegisterNamedWindow(L"CD", desktop->GetSafeHwnd());
        idle.CreateEx(0, AfxDefaultWndClass(), L"idle", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU());
        platform::headless::PumpUntilIdle();
    }
    // The name is cleared while the desktop still exists, so the registry doesn't keep the handle
    // of a destroyed window. The desktop then goes before the frame that is its parent.
    ~Stage()
    {
        GetWindowRegistry().RegisterNamedWindow(L"CD", HWND());
        desktop.reset();
        frame.reset();
        idle.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }

    // Comes first because windows is initialised from it, and it is destroyed last, after the
    // frame and desktop.
    frametest::ShellStage stage;
    Handle<frametest::RecordingContentWindowSvc> windows { stage.Add<frametest::RecordingContentWindowSvc>() };
    std::unique_ptr<CDlgFrame> frame;
    std::unique_ptr<CDlgDesktop> desktop;
    CWnd idle;
};

// Shared by all six benchmarks and built by whichever runs first, outside its timed loop.
Stage& TheStage()
{
    static Stage stage;
    return stage;
}

// The message as the loop takes it: in the middle of a desktop cell, away from every split line.
MSG MessageOf(HWND window, UINT message, int step)
{
    MSG msg {};
    msg.hwnd = window;
    msg.message = message;
    // The pointer moves a little with each step, so successive mouse moves aren't identical: step
    // 1 gives (401, 301), step 5 (405, 301) and step 8 (400, 300) again. The range of 8 by 4
    // pixels keeps it within one cell.
    msg.pt = POINT { 400 + (step & 7), 300 + (step & 3) };
    if (message == WM_KEYDOWN) msg.wParam = 'A';
    // The high word of wParam holds the wheel delta, and 120 is one notch. The low word stays 0,
    // meaning that no key or button is held.
    if (message == WM_MOUSEWHEEL) msg.wParam = static_cast<WPARAM>(120) << 16;
    msg.lParam = MAKELPARAM(msg.pt.x, msg.pt.y);
    return msg;
}

// Calls the frame's pre-translation directly, without a message loop, so no dispatch is included
// in the time.
void PreTranslate(benchmark::State& state, UINT message)
{
    Stage& stage = TheStage();
    int step = 0;
    for (auto _ : state) {
        // A new message for each iteration means that changes made to it by a handler don't reach
        // the next one. Floor builds its messages the same way, so that cost is on both sides.
        MSG msg = MessageOf(stage.desktop->GetSafeHwnd(), message, ++step);
        benchmark::DoNotOptimize(stage.frame->PreTranslateMessage(&msg));
    }
    // The counters are read after the loop and aren't timed. They show whether the frame and page
    // really held their cells, without which the chain would be shorter than intended.
    state.counters["frame cells"] = static_cast<double>(GetFrameRegistry().ListNamedContentWindows().size());
    state.counters["windows"] = static_cast<double>(stage.windows->creations.size());
    // Handles whatever the loop left in the queue, so it doesn't spill into the next benchmark.
    platform::headless::PumpUntilIdle();
}

// Sends the same messages straight to the window procedure of a window with no cells, past the
// whole pre-translation chain. The target in the header is judged against this time.
void Floor(benchmark::State& state, UINT message)
{
    Stage& stage = TheStage();
    int step = 0;
    for (auto _ : state) {
        MSG msg = MessageOf(stage.idle.GetSafeHwnd(), message, ++step);
        benchmark::DoNotOptimize(::DispatchMessageW(&msg));
    }
}

void BM_FrameKeyDown(benchmark::State& state) { PreTranslate(state, WM_KEYDOWN); }
void BM_FrameMouseMove(benchmark::State& state) { PreTranslate(state, WM_MOUSEMOVE); }
void BM_FrameMouseWheel(benchmark::State& state) { PreTranslate(state, WM_MOUSEWHEEL); }
void BM_FloorKeyDown(benchmark::State& state) { Floor(state, WM_KEYDOWN); }
void BM_FloorMouseMove(benchmark::State& state) { Floor(state, WM_MOUSEMOVE); }
void BM_FloorMouseWheel(benchmark::State& state) { Floor(state, WM_MOUSEWHEEL); }
// Each message is registered with its floor right after it, so the pairs to compare are adjacent
// in the results.
BENCHMARK(BM_FrameKeyDown);
BENCHMARK(BM_FloorKeyDown);
BENCHMARK(BM_FrameMouseMove);
BENCHMARK(BM_FloorMouseMove);
BENCHMARK(BM_FrameMouseWheel);
BENCHMARK(BM_FloorMouseWheel);

}  // namespace
