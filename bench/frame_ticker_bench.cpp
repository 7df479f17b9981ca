// The status bar's index ticker fed with quotes: the worker side (CQuoteSubscriber::OnQuoteUpdate:
// the text into the container's table and the post of 1085) against a bare PostMessageW from
// another thread, and the window side (1085, UpdateTickerRow and the item's repaint) for five
// rows. Targets: the worker side within 3x the bare post; the window side under 0.2 ms an update
// (1,000 quotes a second then take under a fifth of the thread). Headless screen.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "ShellStage.h"
#include "frame/bars/DlgStatusBar.h"
#include "frame/bars/StatusQuoteSubscriber.h"
#include "frame/panels/StatebarCfg.h"
#include "frame/panels/StatusBarStatic.h"
#include "frame/theme/FrameTheme.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/util/ItemData.h"
#include "support/base_data_service.h"

namespace {

namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;

// Times the two halves of a ticker update apart: a worker thread handing a quote over, and the
// window handling the resulting message, with a bare post as yardstick. One static fixture holds
// the bar, the fake quote service and a temporary configuration folder for all three benchmarks.
// The two worker benchmarks run a batch on a fresh thread, join it, then empty the queue and the
// string table with the clock stopped. The window benchmark uses no worker: it stores the key
// itself and sends the message directly.
const bool g_headless = [] { return setenv("VEKO_HEADLESS", "1", 1) == 0; }();

// The order is shared by index with the markets array in BM_WindowUpdate, and the IndexCfg rows
// pair the same codes and markets; change them together.
const wchar_t* const Codes[] = { L"rb2705", L"i2705", L"IF2706", L"TA2705", L"sc2704" };

class Quotes : public quotetest::NullBaseQuoteDataSvc {
public:
    std::map<std::wstring, Veko::DynItemData> quotes;
    bool GetItemDataTo(const STKPTR& key, Veko::BaseItemData& out) override
    {
        // Lookup goes by code alone and the market is merely echoed back. An unknown code leaves
        // the output untouched.
        if (!quotes.count(key.VKCode)) return false;
        out.MarketID = key.MarketID;
        out.VKCode = key.VKCode;
        out.PriceRate = 10;
        out.Deci = 1;
        out.VolShowUnit = 1;
        return true;
    }
    std::int32_t CopyQuote(const STKPTR& key, void* dst, std::uint32_t len) override
    {
        const auto found = quotes.find(key.VKCode);
        // An unknown code or a buffer shorter than the whole record yields 0 and writes nothing;
        // otherwise the result is the number of bytes copied.
        if (found == quotes.end() || len < sizeof(Veko::DynItemData)) return 0;
        std::memcpy(dst, &found->second, sizeof(Veko::DynItemData));
        return sizeof(Veko::DynItemData);
    }
};

struct Stage {
    Stage()
    {
        for (const wchar_t* code : Codes) {
            Veko::DynItemData quote;
            quote.Now = 35120;
            quote.Volume = 123456;
            data->quotes[code] = quote;
        }
        const auto cfg = folder / "Cfg" / "UICfg";
        std::filesystem::create_directories(cfg);
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the bar is created. From the program folder set next, the file lies at
        // ../Cfg/UICfg.
        std::ofstream(cfg / "statebarCfg.json") << R"({"LayoutCfg": [], "IndexCfg": [
            {"marketid": 2000, "code": "rb2705", "markname": "螺纹", "combosel": "成交量"},
            {"marketid": 2100, "code": "i2705", "markname": "铁矿", "combosel": "幅度"},
            {"marketid": 2300, "code": "IF2706", "markname": "股指", "combosel": "成交量"},
            {"marketid": 2200, "code": "TA2705", "markname": "PTA", "combosel": "成交量"},
            {"marketid": 2400, "code": "sc2704", "markname": "原油", "combosel": "成交量"}]})";
        platform::SetProgramFolderForTesting((folder / "bin").wstring());
        LoadFrameTheme();
        host = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 24, HWND(), HMENU(),
                                 HINSTANCE(), nullptr);
        bar = std::make_unique<CDlgStatusBar>();
        bar->Create(CWnd::FromHandle(host));
        bar->MoveWindow(0, 0, 1200, 24);
        bar->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
    }
    ~Stage()
    {
        // The bar goes before its host window, and the configuration is released before its folder
        // is deleted.
        bar.reset();
        ::DestroyWindow(host);
        StatebarCfg::Release();
        platform::SetProgramFolderForTesting(L"");
        std::filesystem::remove_all(folder);
    }

    // The process id keeps the folders of two simultaneous runs apart.
    std::filesystem::path folder { std::filesystem::temp_directory_path() / ("ticker_bench_" + std::to_string(::getpid())) };
    frametest::ShellStage stage;
    Handle<Quotes> data { stage.Add<Quotes>() };
    HWND host {};
    std::unique_ptr<CDlgStatusBar> bar;
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

// The posts are drained by the window's thread between batches, outside the timing.
constexpr int Batch = 1000;

void Drain(Stage& stage)
{
    // Pump first, clear second: queued messages refer to strings by id, so the table must last
    // until they are handled.
    hl::PumpUntilIdle();
    stage.stage.kit.container->strings.clear();
}

void BM_BarePost(benchmark::State& state)
{
    Stage& stage = TheStage();
    const HWND window = stage.host;
    for (auto _ : state) {
        // Starting and joining the thread is timed here and in BM_WorkerHandOff alike, spread over
        // 1,000 posts. The join also ensures the whole batch is queued before the drain.
        std::thread worker([&] {
            for (int i = 0; i < Batch; ++i) benchmark::DoNotOptimize(::PostMessageW(window, WM_NULL, i, 0));
        });
        worker.join();
        state.PauseTiming();
        Drain(stage);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}
BENCHMARK(BM_BarePost)->Unit(benchmark::kMicrosecond);

void BM_WorkerHandOff(benchmark::State& state)
{
    Stage& stage = TheStage();
    CQuoteSubscriber* subscriber = stage.bar->Subscriber();
    const HWND bar = stage.bar->m_hWnd;
    for (auto _ : state) {
        std::thread worker([&] {
            Veko::QuotePush push;
            for (int i = 0; i < Batch; ++i) {
                // The codes rotate, so a batch holds 200 updates of each.
                push.Stock = STKPTR(2000, Codes[i % 5]);
                subscriber->OnQuoteUpdate(&push, Json::Value());
            }
        });
        worker.join();
        state.PauseTiming();
        // Only the bare cost of the hand-off is timed: the queued rows go without being shown.
        MSG msg;
        // Equal lower and upper filters take out this one message and leave the others to Drain.
        // It has to run first, since the pump in Drain would otherwise dispatch the rows.
        // PeekMessageW sees only the calling thread's queue, so this stays on the window's thread.
        while (::PeekMessageW(&msg, bar, TickerRowChangedMsg, TickerRowChangedMsg, PM_REMOVE)) {}
        Drain(stage);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}
BENCHMARK(BM_WorkerHandOff)->Unit(benchmark::kMicrosecond);

void BM_WindowUpdate(benchmark::State& state)
{
    Stage& stage = TheStage();
    auto& container = *stage.stage.kit.container;
    const int markets[] = { 2000, 2100, 2300, 2200, 2400 };
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int row = i++ % 5;
        // The counter is already incremented here, so the steps run -2, -1, 0, 1, 2, 3, -3 and sum
        // to zero. As 5 and 7 share no factor, each row meets all seven steps in 35 iterations and
        // its price stays near 35120.
        stage.data->quotes[Codes[row]].Now += (i % 7) - 3;
        // The key is market, comma, code, such as 2000,rb2705. Storing it is kept out of the
        // timing; the message carries just the id.
        const std::int32_t id = container.AddString(std::to_wstring(markets[row]) + L"," + Codes[row]);
        state.ResumeTiming();
        // SendMessage runs the handler before returning, and the UpdateWindow calls force the
        // pending paints now; otherwise they would fall outside the measurement. The items are
        // windows of their own, so each is updated separately.
        stage.bar->SendMessage(TickerRowChangedMsg, static_cast<WPARAM>(id), 0);
        stage.bar->UpdateWindow();
        for (int key : { CDlgStatusBar::Index0, CDlgStatusBar::Index1, CDlgStatusBar::Index2 })
            ::UpdateWindow(stage.bar->GetItem(key)->m_hWnd);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
