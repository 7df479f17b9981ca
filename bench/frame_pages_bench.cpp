// A navigation-page switch (message 20005) on the page desktop between two user pages of nine
// cells each (a 3 × 3 split, 1600 × 900): the page left is saved, its holders and windows go,
// the next page's nine windows are made, placed and shown. The floor is the provider making
// the same nine windows through the content-window service. Target: at most 5 ms above the
// floor and under 30 ms per switch.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameFakes.h"
#include "ShellStage.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/pages/LayoutCfgStore.h"
#include "platform/headless.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/json/reader.h"
#include "sdk/window/ContentWindow.h"
#include "support/RecordingServices.h"

namespace {

using frametest::Handle;

// Times a page switch on a real page desktop, next to a floor that makes nine windows through the
// same recording service. One static fixture holds the stage, the frame and the desktop for both
// benchmarks; its constructor puts both pages in the layout cache before the desktop is built. A
// switch is a synchronous message carrying a JSON request, after which the fixture counts the
// windows made. Each round also empties the service's record of creations, so it does not grow
// with the iteration count.
class PlainWindow : public Veko::Kernel::ContentWindow {};

class PlainProvider : public Veko::Interface::ContentWindowProviderI {
public:
    Handle<Veko::Interface::ContentWindowI> CreateContentWindow(const std::wstring&,
                                                                Veko::Interface::ContentWindowParams&) override
    {
        return Handle<Veko::Interface::ContentWindowI>(new PlainWindow);
    }
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override { return nullptr; }
};

std::wstring Cell(const std::wstring& type, const wchar_t* percent)
{
    // The share is pasted in as a bare JSON number, while the type is quoted without escaping, so
    // it must hold no quote or backslash.
    return L"{\"WinInfo\": {\"mode\": 1, \"percent\": " + std::wstring(percent) +
           L", \"state\": 0, \"contentWins\": [{\"moduleName\": \"" + type + L"\", \"data\": {}}]}}";
}
std::wstring Split(int mode, const wchar_t* percent, const std::wstring& a, const std::wstring& b)
{
    return L"{\"WinInfo\": {\"mode\": " + std::to_wstring(mode) + L", \"percent\": " + percent +
           L", \"state\": 0, \"contentWins\": null}, \"WinChild1\": " + a + L", \"WinChild2\": " + b + L"}";
}
// Three rows of three cells.
std::wstring Row(const std::wstring& type, const wchar_t* percent)
{
    // Each share is relative to the parent: the first cell takes 0.333, the rest 0.667 and is
    // halved, about 0.333 each. Of 1600 pixels a cell gets about 533.
    return Split(2, percent, Cell(type, L"0.333"), Split(2, L"0.667", Cell(type, L"0.5"), Cell(type, L"0.5")));
}
std::wstring NineCells(const std::wstring& type)
{
    return Split(1, L"1", Row(type, L"0.333"), Split(1, L"0.667", Row(type, L"0.5"), Row(type, L"0.5")));
}

struct Pages {
    Pages()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        // The provider is registered before the desktop exists, so the first page shown already
        // finds it.
        windows->RegisterProvider(Handle<Veko::Interface::ContentWindowProviderI>(new PlainProvider));
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 1600, 900, HWND(), HMENU());
        for (const auto& [file, type] : { std::pair { L"sub_1001.json", L"VekoKLine" }, std::pair { L"sub_1002.json", L"VekoReport" } }) {
            Json::Value page;
            Json::Reader().parse(L"{\"LayoutCfg\": {\"Layout\": " + NineCells(type) + L"}}", page);
            // The keys carry the page ids that Show sends: page 1001 is cached as sub_1001.json.
            GetLayoutCfgStore().pageCache[file] = page;
        }
        desktop = std::make_unique<CDlgDesktop>();
        desktop->CreateAsChild(&frame);
        desktop->MoveWindow(0, 0, 1600, 900);
        platform::headless::PumpUntilIdle();
    }
    ~Pages()
    {
        // The desktop is a child of the frame and goes first; the pump then handles what the
        // teardown left queued.
        desktop.reset();
        frame.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }
    void Show(const wchar_t* id)
    {
        // The message carries only a pointer, so the array is made on the heap and this method
        // does not touch it after the send.
        auto* request = new Json::Value(Json::arrayValue);
        Json::Value element(Json::objectValue);
        element[L"NaviPageID"] = id;
        request->append(element);
        desktop->SendMessage(DesktopNaviPage, 0, reinterpret_cast<LPARAM>(request));
        // SendMessage returns once the handler has run, so the count covers this switch. It must
        // be read before the clear below, or it would be 0.
        made = windows->creations.size();
        // The service keeps every creation: they go with each switch.
        windows->creations.clear();
    }

    // Declaration order matters: the initialiser of the next member calls Add on the stage, and
    // destruction runs in reverse, so the stage goes last.
    frametest::ShellStage stage;
    Handle<frametest::RecordingContentWindowSvc> windows { stage.Add<frametest::RecordingContentWindowSvc>() };
    CWnd frame;
    std::unique_ptr<CDlgDesktop> desktop;
    std::size_t made { 0 };
};

Pages& ThePages()
{
    static Pages pages;
    return pages;
}

void BM_SwitchNavigationPage(benchmark::State& state)
{
    Pages& pages = ThePages();
    bool first = true;
    for (auto _ : state) {
        pages.Show(first ? L"1001" : L"1002");
        first = !first;
    }
    // Show overwrites the count, so this reports the last switch and not a sum.
    state.counters["windows_made"] = static_cast<double>(pages.made);
}
BENCHMARK(BM_SwitchNavigationPage)->Unit(benchmark::kMillisecond);

void BM_FloorProviderMakesNineWindows(benchmark::State& state)
{
    Pages& pages = ThePages();
    for (auto _ : state) {
        // Declared inside the loop, so letting go of the nine handles is part of the timed floor.
        std::vector<Handle<Veko::Interface::ContentWindowI>> made;
        for (int i = 0; i < 9; ++i) {
            Veko::Interface::ContentWindowParams params { { L"PersistentDataID", L"P" + std::to_wstring(i) } };
            made.push_back(pages.windows->CreateContentWindow(L"VekoKLine", params));
        }
        pages.windows->creations.clear();
        benchmark::DoNotOptimize(made.data());
    }
}
BENCHMARK(BM_FloorProviderMakesNineWindows)->Unit(benchmark::kMillisecond);

}  // namespace
